#pragma once

#include "threadworker.h"

namespace Vq::Kov3::UI {

// The app-link handler; for now it only lives and stops with the program.
class HandleProtobufBTThread : public ThreadWorker
{
    Q_OBJECT

public:
    explicit HandleProtobufBTThread(QObject *parent = nullptr);

    void suspendThread() { suspend(); }
    void resumeThread() { resume(); }
};

} // namespace Vq::Kov3::UI
