#include "groupslistmodel.h"

namespace Vq::Kov3::Biz {

using Entities::Group;

GroupsListModel::GroupsListModel(QObject *parent, Loader loader, bool refreshNow)
    : Base(parent, std::move(loader), refreshNow)
{
}

GroupsListModel::~GroupsListModel() = default;

const GroupsListModel::Columns &GroupsListModel::columns() const
{
    static const Columns table{
        VQ_MODEL_ID(Group, idGroup, IdGroup),
        VQ_MODEL_COLUMN(Group, Run, Run),
        VQ_MODEL_COLUMN(Group, GroupIndex, GroupIndex),
        VQ_MODEL_COLUMN(Group, GroupName, GroupName),
        VQ_MODEL_COLUMN(Group, StartTime, StartTime),
        VQ_MODEL_COLUMN(Group, IsStartGroup, IsStartGroup),
        VQ_MODEL_COLUMN(Group, TotalLaps, TotalLaps),
        VQ_MODEL_COLUMN(Group, Header, Header),
        VQ_MODEL_COLUMN(Group, idRace, IdRace),
    };
    return table;
}

} // namespace Vq::Kov3::Biz
