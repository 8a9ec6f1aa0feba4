#include "rundefinitionsbiz.h"

#include "rundefinitionsdal_qxorm.h"

namespace Vq::Kov3::Biz {

RunDefinitionsBiz::RunDefinitionsBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::RunDefinitionsDal>::create())
{
}

QSharedPointer<Entities::RunDefinition> RunDefinitionsBiz::findRunDefinition(const QVariant &idRunDefinition,
                                                                             bool withRelations)
{
    VQ_BIZ_FORWARD(dal->findRunDefinition(idRunDefinition, withRelations))
}

QSharedPointer<Entities::RunDefinition> RunDefinitionsBiz::getSingleByRun(const QVariant &idRace, int run,
                                                                          bool withRelations)
{
    VQ_BIZ_FORWARD(dal->getSingleByRun(idRace, run, withRelations))
}

QList<QSharedPointer<Entities::RunDefinition>> RunDefinitionsBiz::listFilter(const QVariant &idRace)
{
    VQ_BIZ_FORWARD(dal->listFilter(idRace))
}

} // namespace Vq::Kov3::Biz
