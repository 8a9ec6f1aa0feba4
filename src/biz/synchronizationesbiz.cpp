#include "synchronizationesbiz.h"

#include "synchronizationesdal_qxorm.h"

namespace Vq::Kov3::Biz {

SynchronizationesBiz::SynchronizationesBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::SynchronizationesDal>::create())
{
}

} // namespace Vq::Kov3::Biz
