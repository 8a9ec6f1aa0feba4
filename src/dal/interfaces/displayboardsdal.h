#pragma once

#include "basedal.h"
#include "displayboard.h"

#include <QVariant>

namespace Vq::Kov3::Dal {

// The displayboard rows configured for a race.
class DisplayboardsDal
    : public virtual BaseDal<Entities::Displayboard, QList<QSharedPointer<Entities::Displayboard>>, QVariant>
{
public:
    ~DisplayboardsDal() override = default;

    virtual QList<QSharedPointer<Entities::Displayboard>> listFilter(const QVariant &idRace) = 0;
    virtual void copyFromRace(const QVariant &sourceRace, const QVariant &targetRace) = 0;
};

} // namespace Vq::Kov3::Dal
