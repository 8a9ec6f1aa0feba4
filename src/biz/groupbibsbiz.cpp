#include "groupbibsbiz.h"

#include "groupbibsdal_qxorm.h"

namespace Vq::Kov3::Biz {

GroupBibsBiz::GroupBibsBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::GroupBibsDal>::create())
{
}

QList<QSharedPointer<Entities::GroupBib>> GroupBibsBiz::listFilter(const QVariant &idRace)
{
    VQ_BIZ_FORWARD(dal->listFilter(idRace))
}

void GroupBibsBiz::removeEmptyValues()
{
    VQ_BIZ_FORWARD(dal->removeEmptyValues())
}

} // namespace Vq::Kov3::Biz
