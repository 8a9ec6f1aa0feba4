// Entry points of the event output that the serial records and the result
// printouts will fill in; until then each notes its call.

#include "displayboardcommand.h"
#include "event.h"
#include "pendingcalls.h"
#include "printer.h"
#include "result.h"
#include "runningdisplayboard.h"
#include "serial.h"

namespace Vq::Kov3::UI {

void Serial::serial_outEvent(bool first, bool second, const QSharedPointer<Entities::Event> &event, char letter,
                             bool marked)
{
    if (!event)
        return;
    PendingCalls::record(QStringLiteral("Serial::serial_outEvent %1 %2 %3 %4 %5 %6 %7")
                             .arg(int(first))
                             .arg(int(second))
                             .arg(event->getBibNumber())
                             .arg(event->getLogicalChannel())
                             .arg(QLatin1Char(letter))
                             .arg(int(marked))
                             .arg(event->getIdEvent().toString()));
}

void Serial::serial_outLive(const QSharedPointer<Entities::Event> &event, char letter)
{
    if (!event)
        return;
    PendingCalls::record(QStringLiteral("Serial::serial_outLive %1 %2 %3")
                             .arg(event->getBibNumber())
                             .arg(event->getLogicalChannel())
                             .arg(QLatin1Char(letter)));
}

void Serial::clearDynamicOutput(int flag, uint bibNumber, uint logicalChannel, uint run, char letter, qint64 ticks)
{
    PendingCalls::record(QStringLiteral("Serial::clearDynamicOutput %1 %2 %3 %4 %5 %6")
                             .arg(flag)
                             .arg(bibNumber)
                             .arg(logicalChannel)
                             .arg(run)
                             .arg(QLatin1Char(letter))
                             .arg(ticks));
}

void Serial::serial_outTime(const Result &record, const QString &mode, const QString &second, char track, int flag,
                            bool group)
{
    PendingCalls::record(QStringLiteral("Serial::serial_outTime %1 %2 %3 %4 %5 %6 %7 %8")
                             .arg(record.BibNumber)
                             .arg(record.Run)
                             .arg(record.RunTime ? QString::number(*record.RunTime) : QStringLiteral("-"))
                             .arg(mode, second)
                             .arg(track ? QString(QLatin1Char(track)) : QStringLiteral("0"))
                             .arg(flag)
                             .arg(int(group)));
}

void Printer::printAllLaps(uint bibNumber, uint run, bool flag)
{
    PendingCalls::record(QStringLiteral("Printer::printAllLaps %1 %2 %3").arg(bibNumber).arg(run).arg(int(flag)));
}

void Printer::printNetTimes(uint bibNumber, bool isFinish, const Result &result)
{
    PendingCalls::record(QStringLiteral("Printer::printNetTimes %1 %2 %3")
                             .arg(bibNumber)
                             .arg(int(isFinish))
                             .arg(result.RunTime ? QString::number(*result.RunTime) : QStringLiteral("-")));
}

} // namespace Vq::Kov3::UI
