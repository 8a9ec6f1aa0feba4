#include "raceslistmodel.h"

namespace Vq::Kov3::Biz {

using Entities::Race;

RacesListModel::RacesListModel(QObject *parent, Loader loader, bool refreshNow)
    : Base(parent, std::move(loader), refreshNow)
{
}

RacesListModel::~RacesListModel() = default;

const RacesListModel::Columns &RacesListModel::columns() const
{
    static const Columns table{
        VQ_MODEL_ID(Race, idRace, IdRace),
        VQ_MODEL_COLUMN(Race, Category, Category),
        VQ_MODEL_COLUMN(Race, RaceName, RaceName),
        VQ_MODEL_COLUMN(Race, Sex, Sex),
        VQ_MODEL_COLUMN(Race, RaceDate, RaceDate),
        VQ_MODEL_COLUMN(Race, Place, Place),
        VQ_MODEL_COLUMN(Race, SessionId, SessionId),
        VQ_MODEL_COLUMN(Race, Operator, Operator),
        VQ_MODEL_COLUMN(Race, idConfiguration, IdConfiguration),
    };
    return table;
}

} // namespace Vq::Kov3::Biz
