#pragma once

#include "basemodel.h"
#include "group.h"
#include "groupsbiz.h"
#include "race.h"

namespace Vq::Kov3::Biz {

// The groups of the open race: a group's bibs are its ranges in the group-bibs model.
class GroupsListModel
    : public BaseListModel<Entities::Group, QList<QSharedPointer<Entities::Group>>, QVariant,
                           Dal::GroupsDal, GroupsBiz>
{
    Q_OBJECT

public:
    using Base = BaseListModel<Entities::Group, QList<QSharedPointer<Entities::Group>>, QVariant,
                               Dal::GroupsDal, GroupsBiz>;

    explicit GroupsListModel(QObject *parent = nullptr, Loader loader = Loader(), bool refreshNow = true);
    ~GroupsListModel() override;

    VQ_LIST_MODEL_INVOKABLES(Entities::Group, QVariant)

protected:
    const Columns &columns() const override;
};

} // namespace Vq::Kov3::Biz
