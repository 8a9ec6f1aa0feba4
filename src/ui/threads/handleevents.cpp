#include "handleevents.h"

#include "application.h"
#include "eventgenerator.h"

namespace Vq::Kov3::UI {

HandleEvents::HandleEvents(QObject *parent)
    : ThreadWorker(parent)
{
    connect(this, &HandleEvents::clearEvents, this, &HandleEvents::clearEventsHandler);
    // Connected as the worker is made, before its thread starts, so that no
    // impulse is lost in between. Queued: the generator returns at once and
    // the impulse, stamped at the press, is taken in the intake's own thread.
    if (application && application->eventGenerator())
        connect(application->eventGenerator(), &EventGenerator::signalEvent, this,
                &HandleEvents::eventInputReceived, Qt::QueuedConnection);
}

void HandleEvents::eventInputReceived(protoTimingd::EventInput eventInput)
{
    // Recorded only until the intake's filters and the race's channels take it.
    m_receivedEventInputs.fetchAndAddRelaxed(1);
    qDebug().noquote() << QStringLiteral("Impulse received: id %1 ticks %2 type %3 edge %4")
                              .arg(eventInput.eventid())
                              .arg(eventInput.ticks())
                              .arg(eventInput.type())
                              .arg(eventInput.edge());
}

} // namespace Vq::Kov3::UI
