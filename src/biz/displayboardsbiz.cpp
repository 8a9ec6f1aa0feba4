#include "displayboardsbiz.h"

#include "displayboardsdal_qxorm.h"

namespace Vq::Kov3::Biz {

DisplayboardsBiz::DisplayboardsBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::DisplayboardsDal>::create())
{
}

QList<QSharedPointer<Entities::Displayboard>> DisplayboardsBiz::listFilter(const QVariant &idRace)
{
    VQ_BIZ_FORWARD(dal->listFilter(idRace))
}

} // namespace Vq::Kov3::Biz
