#include "nexttosbiz.h"

#include "nexttosdal_qxorm.h"

namespace Vq::Kov3::Biz {

NextTosBiz::NextTosBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::NextTosDal>::create())
{
}

QSharedPointer<Entities::NextTo> NextTosBiz::getNextTo(const QVariant &idRace,
                                                       const boost::optional<int> &logicalChannel,
                                                       bool lapChannelsOnly, const boost::optional<int> &bibNumber,
                                                       const boost::optional<bool> &next)
{
    VQ_BIZ_FORWARD(dal->getNextTo(idRace, logicalChannel, lapChannelsOnly, bibNumber, next))
}

QSharedPointer<Entities::NextTo> NextTosBiz::existsNextTo(const QVariant &idRace, int bibNumber, int run,
                                                          int logicalChannel)
{
    VQ_BIZ_FORWARD(dal->existsNextTo(idRace, bibNumber, run, logicalChannel))
}

qint64 NextTosBiz::setRowIndex(const QVariant &idRace, const QSharedPointer<Entities::NextTo> &nextTo)
{
    VQ_BIZ_FORWARD(dal->setRowIndex(idRace, nextTo))
}

} // namespace Vq::Kov3::Biz
