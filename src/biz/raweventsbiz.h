#pragma once

#include "basebiz.h"
#include "raweventsdal.h"
#include "event.h"

namespace Vq::Kov3::Biz {

// The impulses as received, in the raw-events database. Each object opens that
// database on a connection of its own, so it is used on the thread that made it.
class RawEventsBiz : public BaseBiz<Entities::Event, QList<QSharedPointer<Entities::Event>>, QVariant, Dal::RawEventsDal>
{
public:
    RawEventsBiz();
};

} // namespace Vq::Kov3::Biz
