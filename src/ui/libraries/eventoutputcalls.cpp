// The serial link's entry point for result records that its work will fill
// in; until then it notes its call.

#include "displayboardcommand.h"
#include "event.h"
#include "pendingcalls.h"
#include "result.h"
#include "runningdisplayboard.h"
#include "serial.h"

namespace Vq::Kov3::UI {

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

} // namespace Vq::Kov3::UI
