#include "racesfilesystembiz.h"

#include "racesfilesystemdal_qxorm.h"

namespace Vq::Kov3::Biz {

RacesFileSystemBiz::RacesFileSystemBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::RacesFileSystemDal>::create())
{
}

QSharedPointer<Entities::Race> RacesFileSystemBiz::openRace(const QString &fileName)
{
    VQ_BIZ_FORWARD(dal->openRace(fileName))
}

QSharedPointer<Entities::Race> RacesFileSystemBiz::store(QSharedPointer<Entities::Race> race)
{
    VQ_BIZ_FORWARD(dal->store(race))
}

} // namespace Vq::Kov3::Biz
