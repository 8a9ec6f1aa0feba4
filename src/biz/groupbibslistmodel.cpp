#include "groupbibslistmodel.h"

namespace Vq::Kov3::Biz {

using Entities::GroupBib;

GroupBibsListModel::GroupBibsListModel(QObject *parent, Loader loader, bool refreshNow)
    : Base(parent, std::move(loader), refreshNow)
{
}

GroupBibsListModel::~GroupBibsListModel() = default;

const GroupBibsListModel::Columns &GroupBibsListModel::columns() const
{
    static const Columns table{
        VQ_MODEL_ID(GroupBib, idGroupBib, IdGroupBib),
        VQ_MODEL_COLUMN(GroupBib, BibFrom, BibFrom),
        VQ_MODEL_COLUMN(GroupBib, BibTo, BibTo),
        VQ_MODEL_COLUMN(GroupBib, idGroup, IdGroup),
    };
    return table;
}

} // namespace Vq::Kov3::Biz
