#include "cyclichandlerex.h"

#include "application.h"
#include "kov3enum.h"
#include "ostopwatchthread.h"
#include "prgostopwatch.h"
#include "runningrace.h"
#include "stenum.h"
#include "vqexception.h"

#include <QDebug>
#include <QPointer>

namespace Vq::Kov3::UI {

CyclicHandlerEx::CyclicHandlerEx(QObject *parent)
    : CyclicHandler(parent)
{
}

void CyclicHandlerEx::enableRunningTimeCyclicEvent(int mode, bool keepIfSame)
{
    try {
        // The stopwatch program of the open race shows the running times; its
        // stop row's start sets the tenths on which the refresh wakes.
        if (!application || !application->runningRace())
            return;
        PrgOStopwatch *program = application->runningRace()->getPrgOStopwatch();
        OStopwatchThread *worker = program ? program->worker() : nullptr;
        if (!worker)
            return;
        // Modes 5 and 6 (and no display) show no running time.
        if (!((mode >= 0 && mode <= 4) || mode == 7))
            return;
        qint64 phase = 2500;
        {
            QMutexLocker rows(&program->rowsMutex);
            const StopwatchRowPtr stop = worker->getRow(OStopwatchThread::StopRow);
            if (stop && (stop->status & (STEnum::ROW_STATUS_RUNNING | STEnum::ROW_STATUS_SHOW_LAP))) {
                if (!stop->startEvent || !stop->startEvent->getTicks()) {
                    qDebug() << "enableRunningTimeCyclicEvent NO EVENT";
                    return;
                }
                phase = *stop->startEvent->getTicks() + 2500;
            }
        }
        const QPointer<PrgOStopwatch> bound(program);
        restartRunningTime(
            phase,
            [bound](unsigned slot) {
                if (PrgOStopwatch *p = bound.data())
                    p->showRunningTimeOStopwatch(slot);
            },
            keepIfSame);
    } catch (std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::CyclicHandlerEx::enableRunningTimeCyclicEvent",
                                           __FILE__, __LINE__);
    }
}

} // namespace Vq::Kov3::UI
