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
    // Over a journal already opened, e.g. by RawEventsDal::createRecovering.
    explicit RawEventsBiz(QSharedPointer<Dal::RawEventsDal> dal);

    // Deletes the handled rows of that race; the others stay for the next open.
    void clearConfirmed(const QVariant &idRace);
};

} // namespace Vq::Kov3::Biz
