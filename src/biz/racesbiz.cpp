#include "racesbiz.h"

#include "racesdal_qxorm.h"

namespace Vq::Kov3::Biz {

RacesBiz::RacesBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::RacesDal>::create())
{
}

} // namespace Vq::Kov3::Biz
