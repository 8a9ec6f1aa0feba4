#include "athletesbiz.h"

#include "athletesdal_qxorm.h"

namespace Vq::Kov3::Biz {

AthletesBiz::AthletesBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::AthletesDal>::create())
{
}

QSharedPointer<Entities::Athlete> AthletesBiz::getSingleByBib(const QVariant &idRace, int bibNumber,
                                                              bool withRelations)
{
    VQ_BIZ_FORWARD(dal->getSingleByBib(idRace, bibNumber, withRelations))
}

bool AthletesBiz::isEmpty(const QVariant &idRace)
{
    VQ_BIZ_FORWARD(dal->isEmpty(idRace))
}

QList<QSharedPointer<Entities::Athlete>> AthletesBiz::listFilter(const QVariant &idRace)
{
    VQ_BIZ_FORWARD(dal->listFilter(idRace))
}

void AthletesBiz::removeEmptyValues()
{
    VQ_BIZ_FORWARD(dal->removeEmptyValues())
}

} // namespace Vq::Kov3::Biz
