#pragma once

#include "threadworker.h"

namespace Vq::Kov3::UI {

// The event-intake worker; for now it only lives and stops with the program.
class HandleEvents : public ThreadWorker
{
    Q_OBJECT

public:
    explicit HandleEvents(QObject *parent = nullptr);

Q_SIGNALS:
    // Empties the raw-events store in the worker's own thread.
    void clearEvents();

public Q_SLOTS:
    void clearEventsHandler() {}
};

} // namespace Vq::Kov3::UI
