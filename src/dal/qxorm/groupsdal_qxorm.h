#pragma once

#include "basedal_qxorm.h"
#include "groups.h"
#include "groupsdal.h"

namespace Vq::Kov3::Dal_QxORM {

class GroupsDal : public BaseDal<Entities::Group, QList<QSharedPointer<Entities::Group>>, QVariant, Groups>,
                  public Dal::GroupsDal
{
public:
    using GroupPtr = QSharedPointer<Entities::Group>;
    using GroupList = QList<GroupPtr>;

    std::shared_ptr<Groups> toPersistent(GroupPtr entity) override;
    GroupPtr toEntity(std::shared_ptr<Groups> row) override;
    void applyDefaultOrder(qx::QxSqlQuery &query) override;

    GroupList listFilter(const QVariant &idRace, const boost::optional<int> &run) override;
    void copyFromRace(const QVariant &from, const QVariant &to) override;
    void copyFromRun(const QVariant &idRace, int fromRun, int toRun) override;
    void deleteByRun(const QVariant &idRace, int run) override;
    void deleteByRace(const QVariant &idRace) override;
    int getMaxGroupIndexByRun(const QVariant &idRace, int run) override;
    void swapGroupIndex(int firstIndex, const QVariant &firstId, int secondIndex, const QVariant &secondId) override;
    bool isEmpty(const QVariant &idRace) override;
    void resetGroupIndex(const QVariant &idRace) override;
};

} // namespace Vq::Kov3::Dal_QxORM
