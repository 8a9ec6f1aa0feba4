#include "handleevents.h"

namespace Vq::Kov3::UI {

HandleEvents::HandleEvents(QObject *parent)
    : ThreadWorker(parent)
{
    connect(this, &HandleEvents::clearEvents, this, &HandleEvents::clearEventsHandler);
}

} // namespace Vq::Kov3::UI
