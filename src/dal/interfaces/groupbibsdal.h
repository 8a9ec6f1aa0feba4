#pragma once

#include "basedal.h"
#include "groupbib.h"

#include <QVariant>

namespace Vq::Kov3::Dal {

// The bib ranges that make up the groups of a race.
class GroupBibsDal : public virtual BaseDal<Entities::GroupBib, QList<QSharedPointer<Entities::GroupBib>>, QVariant>
{
public:
    virtual QList<QSharedPointer<Entities::GroupBib>> listFilter(const QVariant &idRace) = 0;
    // Drops ranges without a start and closes ranges without an end on their start.
    virtual void removeEmptyValues() = 0;
};

} // namespace Vq::Kov3::Dal
