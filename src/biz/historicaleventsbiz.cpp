#include "historicaleventsbiz.h"

#include "historicaleventsdal_qxorm.h"

namespace Vq::Kov3::Biz {

HistoricalEventsBiz::HistoricalEventsBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::HistoricalEventsDal>::create())
{
}

int HistoricalEventsBiz::count(const QVariant &idRace)
{
    VQ_BIZ_FORWARD(dal->count(idRace))
}

QSharedPointer<Entities::HistoricalEvent> HistoricalEventsBiz::getSingleByIdRace(const QString &idRace, int index,
                                                                                 bool withRelations)
{
    VQ_BIZ_FORWARD(dal->getSingleByIdRace(idRace, index, withRelations))
}

QList<QSharedPointer<Entities::HistoricalEvent>> HistoricalEventsBiz::getRangeByIdRace(const QString &idRace, int index,
                                                                                      int count)
{
    VQ_BIZ_FORWARD(dal->getRangeByIdRace(idRace, index, count))
}

} // namespace Vq::Kov3::Biz
