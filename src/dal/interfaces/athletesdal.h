#pragma once

#include "athlete.h"
#include "basedal.h"

#include <QVariant>

namespace Vq::Kov3::Dal {

// The athletes of a race. The declaration order of the operations is fixed.
class AthletesDal : public virtual BaseDal<Entities::Athlete, QList<QSharedPointer<Entities::Athlete>>, QVariant>
{
public:
    ~AthletesDal() override = default;

    // The race's athlete with this bib; null when none or when the bib is given twice.
    virtual QSharedPointer<Entities::Athlete> getSingleByBib(const QVariant &idRace, int bibNumber,
                                                             bool withRelations) = 0;
    // The race's athletes by bib, surname and name, with their race and entries.
    virtual QList<QSharedPointer<Entities::Athlete>> listFilter(const QVariant &idRace) = 0;
    virtual void copyFromRace(const QVariant &sourceRace, const QVariant &targetRace) = 0;
    // Deletes the athletes without a bib (NULL or 0), in every race.
    virtual void removeEmptyValues() = 0;
    virtual bool isEmpty(const QVariant &idRace) = 0;
};

} // namespace Vq::Kov3::Dal
