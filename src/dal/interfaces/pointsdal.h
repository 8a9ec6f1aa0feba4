#pragma once

#include "basedal.h"
#include "point.h"

#include <QVariant>

namespace Vq::Kov3::Dal {

// The judges' points of a race.
class PointsDal : public virtual BaseDal<Entities::Point, QList<QSharedPointer<Entities::Point>>, QVariant>
{
public:
    virtual QList<QSharedPointer<Entities::Point>> listFilter(const QVariant &idRace) = 0;
    virtual void copyFromRace(const QVariant &from, const QVariant &to) = 0;
};

} // namespace Vq::Kov3::Dal
