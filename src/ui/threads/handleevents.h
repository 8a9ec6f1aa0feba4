#pragma once

#include "prototimingd.h"
#include "threadworker.h"

namespace Vq::Kov3::UI {

// The event-intake worker; for now it only lives and stops with the program,
// and takes the generator's impulses without turning them into events yet.
class HandleEvents : public ThreadWorker
{
    Q_OBJECT

public:
    explicit HandleEvents(QObject *parent = nullptr);

    // How many impulses have arrived so far.
    int receivedEventInputs() const { return m_receivedEventInputs.loadRelaxed(); }

Q_SIGNALS:
    // Empties the raw-events store in the worker's own thread.
    void clearEvents();

public Q_SLOTS:
    void clearEventsHandler() {}
    // One impulse of the event generator, queued into this thread.
    void eventInputReceived(protoTimingd::EventInput eventInput);

private:
    QAtomicInt m_receivedEventInputs;
};

} // namespace Vq::Kov3::UI
