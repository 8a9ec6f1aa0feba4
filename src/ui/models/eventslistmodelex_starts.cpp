#include "eventslistmodelex.h"

#include "datetime.h"
#include "vqexception.h"

#include <QMutexLocker>

namespace Vq::Kov3::UI {

void EventsListModelEx::changeAllTimesCronoCut()
{
    try {
        QMutexLocker locker(&m_lock);
        for (int row = 0; row < rowCount(); ++row) {
            EventPtr event = get(row);
            if (!event)
                continue;
            DateTime::OptionalTicks ticks = event->getTicks();
            DateTime::OptionalTicks ticksAux = event->getTicksAux();
            DateTime::roundOptionalTimeToRacePrecision(ticks);
            DateTime::roundOptionalTimeToRacePrecision(ticksAux);
            if (!ticks && !ticksAux)
                continue;
            EventModification change;
            change.Ticks = ticks;
            change.TicksAux = ticksAux;
            // modifyEvent writes only what changed.
            modifyEvent(event, change);
            applicationHook();
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

} // namespace Vq::Kov3::UI
