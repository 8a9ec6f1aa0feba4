#include "raweventsbiz.h"

#include "raweventsdal_qxorm.h"

namespace Vq::Kov3::Biz {

RawEventsBiz::RawEventsBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::RawEventsDal>::create())
{
}

RawEventsBiz::RawEventsBiz(QSharedPointer<Dal::RawEventsDal> dal)
    : BaseBiz(std::move(dal))
{
}

void RawEventsBiz::clearConfirmed(const QVariant &idRace)
{
    try {
        dal->clearConfirmed(idRace);
    } catch (const std::exception &e) {
        report(e, "clearConfirmed", __LINE__);
        throw;
    }
}

} // namespace Vq::Kov3::Biz
