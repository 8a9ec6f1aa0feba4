#pragma once

#include "cyclichandler.h"

namespace Vq::Kov3::UI {

// The application's scheduler: its running-time refresh serves the stopwatch program.
class CyclicHandlerEx : public CyclicHandler
{
    Q_OBJECT

public:
    explicit CyclicHandlerEx(QObject *parent = nullptr);

    void enableRunningTimeCyclicEvent(int mode, bool keepIfSame) override;
};

} // namespace Vq::Kov3::UI
