#include "pointsbiz.h"

#include "pointsdal_qxorm.h"

namespace Vq::Kov3::Biz {

PointsBiz::PointsBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::PointsDal>::create())
{
}

QList<QSharedPointer<Entities::Point>> PointsBiz::listFilter(const QVariant &idRace)
{
    VQ_BIZ_FORWARD(dal->listFilter(idRace))
}

} // namespace Vq::Kov3::Biz
