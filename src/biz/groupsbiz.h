#pragma once

#include "basebiz.h"
#include "group.h"
#include "groupsdal.h"

#include <boost/optional.hpp>

namespace Vq::Kov3::Biz {

// The groups of the open race.
class GroupsBiz : public BaseBiz<Entities::Group, QList<QSharedPointer<Entities::Group>>, QVariant, Dal::GroupsDal>
{
public:
    GroupsBiz();

    void copyFromRun(const QVariant &idRace, int fromRun, int toRun);
    void deleteByRace(const QVariant &idRace);
    void deleteByRun(const QVariant &idRace, int run);
    int getMaxGroupIndexByRun(const QVariant &idRace, int run);
    bool isEmpty(const QVariant &idRace);
    QList<QSharedPointer<Entities::Group>> listFilter(const QVariant &idRace, const boost::optional<int> &run);
    void resetGroupIndex(const QVariant &idRace);
    void swapGroupIndex(int groupIndexA, const QVariant &idGroupA, int groupIndexB, const QVariant &idGroupB);
};

} // namespace Vq::Kov3::Biz
