#pragma once

#include "basebiz.h"
#include "synchronizationesdal.h"
#include "synchronizatione.h"

namespace Vq::Kov3::Biz {

// The clock synchronisations of the open race database.
class SynchronizationesBiz : public BaseBiz<Entities::Synchronizatione, QList<QSharedPointer<Entities::Synchronizatione>>, qint64, Dal::SynchronizationesDal>
{
public:
    SynchronizationesBiz();
};

} // namespace Vq::Kov3::Biz
