#pragma once

#include "athlete.h"
#include "athletesdal.h"
#include "basebiz.h"

namespace Vq::Kov3::Biz {

// The athletes of the open race.
class AthletesBiz
    : public BaseBiz<Entities::Athlete, QList<QSharedPointer<Entities::Athlete>>, QVariant, Dal::AthletesDal>
{
public:
    AthletesBiz();

    QSharedPointer<Entities::Athlete> getSingleByBib(const QVariant &idRace, int bibNumber, bool withRelations);
    bool isEmpty(const QVariant &idRace);
    QList<QSharedPointer<Entities::Athlete>> listFilter(const QVariant &idRace);
    // In every race of the database.
    void removeEmptyValues();
};

} // namespace Vq::Kov3::Biz
