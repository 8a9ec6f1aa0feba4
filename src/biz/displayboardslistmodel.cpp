#include "displayboardslistmodel.h"

namespace Vq::Kov3::Biz {

using Entities::Displayboard;

DisplayboardsListModel::DisplayboardsListModel(QObject *parent, Loader loader, bool refreshNow)
    : Base(parent, std::move(loader), refreshNow)
{
}

DisplayboardsListModel::~DisplayboardsListModel() = default;

const DisplayboardsListModel::Columns &DisplayboardsListModel::columns() const
{
    static const Columns table{
        VQ_MODEL_ID(Displayboard, idDisplayboard, IdDisplayboard),
        VQ_MODEL_COLUMN(Displayboard, RowIndex, RowIndex),
        VQ_MODEL_COLUMN(Displayboard, DisplayboardIndex, DisplayboardIndex),
        VQ_MODEL_COLUMN(Displayboard, IPAddress, IPAddress),
        VQ_MODEL_COLUMN(Displayboard, Data, Data),
        VQ_MODEL_COLUMN(Displayboard, idRace, IdRace),
    };
    return table;
}

} // namespace Vq::Kov3::Biz
