#pragma once

#include "threadworker.h"

namespace Vq::Kov3::UI {

// The serial input interpreter; for now it only lives and stops with the program.
class SerialPathFinder : public ThreadWorker
{
    Q_OBJECT

public:
    explicit SerialPathFinder(QObject *parent = nullptr);

    void suspendThread() { suspend(); }
    void resumeThread() { resume(); }
};

} // namespace Vq::Kov3::UI
