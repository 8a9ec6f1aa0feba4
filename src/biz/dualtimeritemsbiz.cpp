#include "dualtimeritemsbiz.h"

#include "dualtimeritemsdal_qxorm.h"

namespace Vq::Kov3::Biz {

DualTimerItemsBiz::DualTimerItemsBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::DualTimerItemsDal>::create())
{
}

QList<QSharedPointer<Entities::DualTimerItem>> DualTimerItemsBiz::listFilter(const QVariant &idRace, int queueIndex)
{
    VQ_BIZ_FORWARD(dal->listFilter(idRace, queueIndex))
}

int DualTimerItemsBiz::getMaxRowIndex(const QVariant &idRace)
{
    VQ_BIZ_FORWARD(dal->getMaxRowIndex(idRace))
}

} // namespace Vq::Kov3::Biz
