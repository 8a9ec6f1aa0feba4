#include "raweventsbiz.h"

#include "raweventsdal_qxorm.h"

namespace Vq::Kov3::Biz {

RawEventsBiz::RawEventsBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::RawEventsDal>::create())
{
}

} // namespace Vq::Kov3::Biz
