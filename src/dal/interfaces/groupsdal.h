#pragma once

#include "basedal.h"
#include "group.h"

#include <QVariant>

#include <boost/optional.hpp>

namespace Vq::Kov3::Dal {

// The groups of a race, numbered per run by their group index.
class GroupsDal : public virtual BaseDal<Entities::Group, QList<QSharedPointer<Entities::Group>>, QVariant>
{
public:
    // All runs when run is absent.
    virtual QList<QSharedPointer<Entities::Group>> listFilter(const QVariant &idRace,
                                                              const boost::optional<int> &run) = 0;
    virtual void copyFromRace(const QVariant &from, const QVariant &to) = 0;
    // Replaces the groups of toRun by copies of those of fromRun, with their bib ranges.
    virtual void copyFromRun(const QVariant &idRace, int fromRun, int toRun) = 0;
    virtual void deleteByRun(const QVariant &idRace, int run) = 0;
    virtual void deleteByRace(const QVariant &idRace) = 0;
    // -1 when the run has no group.
    virtual int getMaxGroupIndexByRun(const QVariant &idRace, int run) = 0;
    virtual void swapGroupIndex(int firstIndex, const QVariant &firstId, int secondIndex, const QVariant &secondId) = 0;
    virtual bool isEmpty(const QVariant &idRace) = 0;
    // Renumbers the groups of every run 0, 1, 2 ... keeping their order.
    virtual void resetGroupIndex(const QVariant &idRace) = 0;
};

} // namespace Vq::Kov3::Dal
