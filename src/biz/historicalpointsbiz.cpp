#include "historicalpointsbiz.h"

#include "historicalpointsdal_qxorm.h"

namespace Vq::Kov3::Biz {

HistoricalPointsBiz::HistoricalPointsBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::HistoricalPointsDal>::create())
{
}

} // namespace Vq::Kov3::Biz
