#include "softwaresbiz.h"

#include "softwaresdal_qxorm.h"

namespace Vq::Kov3::Biz {

SoftwaresBiz::SoftwaresBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::SoftwaresDal>::create())
{
}

} // namespace Vq::Kov3::Biz
