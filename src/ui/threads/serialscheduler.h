#pragma once

#include "threadworker.h"

namespace Vq::Kov3::UI {

// The serial output scheduler; for now it only lives and stops with the program.
class SerialScheduler : public ThreadWorker
{
    Q_OBJECT

public:
    explicit SerialScheduler(QObject *parent = nullptr);

    void suspendThread() { suspend(); }
    void resumeThread() { resume(); }
};

} // namespace Vq::Kov3::UI
