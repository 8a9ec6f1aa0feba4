#include "groupsbiz.h"

#include "groupsdal_qxorm.h"

namespace Vq::Kov3::Biz {

GroupsBiz::GroupsBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::GroupsDal>::create())
{
}

void GroupsBiz::copyFromRun(const QVariant &idRace, int fromRun, int toRun)
{
    VQ_BIZ_FORWARD(dal->copyFromRun(idRace, fromRun, toRun))
}

void GroupsBiz::deleteByRace(const QVariant &idRace)
{
    VQ_BIZ_FORWARD(dal->deleteByRace(idRace))
}

void GroupsBiz::deleteByRun(const QVariant &idRace, int run)
{
    VQ_BIZ_FORWARD(dal->deleteByRun(idRace, run))
}

int GroupsBiz::getMaxGroupIndexByRun(const QVariant &idRace, int run)
{
    VQ_BIZ_FORWARD(dal->getMaxGroupIndexByRun(idRace, run))
}

bool GroupsBiz::isEmpty(const QVariant &idRace)
{
    VQ_BIZ_FORWARD(dal->isEmpty(idRace))
}

QList<QSharedPointer<Entities::Group>> GroupsBiz::listFilter(const QVariant &idRace, const boost::optional<int> &run)
{
    VQ_BIZ_FORWARD(dal->listFilter(idRace, run))
}

void GroupsBiz::resetGroupIndex(const QVariant &idRace)
{
    VQ_BIZ_FORWARD(dal->resetGroupIndex(idRace))
}

void GroupsBiz::swapGroupIndex(int groupIndexA, const QVariant &idGroupA, int groupIndexB, const QVariant &idGroupB)
{
    VQ_BIZ_FORWARD(dal->swapGroupIndex(groupIndexA, idGroupA, groupIndexB, idGroupB))
}

} // namespace Vq::Kov3::Biz
