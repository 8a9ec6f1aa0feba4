#include "cyclichandlerex.h"

#include "application.h"
#include "vqexception.h"

namespace Vq::Kov3::UI {

CyclicHandlerEx::CyclicHandlerEx(QObject *parent)
    : CyclicHandler(parent)
{
}

void CyclicHandlerEx::enableRunningTimeCyclicEvent(int mode, bool keepIfSame)
{
    Q_UNUSED(mode)
    Q_UNUSED(keepIfSame)
    try {
        // The stopwatch program of the open race hands over the start instant and
        // its running-time display; without it nothing changes.
        if (!application || !application->runningRace())
            return;
    } catch (std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::CyclicHandlerEx::enableRunningTimeCyclicEvent",
                                           __FILE__, __LINE__);
    }
}

} // namespace Vq::Kov3::UI
