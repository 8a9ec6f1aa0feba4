// Entry points of the result printouts that the printer work will fill in;
// until then each notes its call.

#include "displayboardcommand.h"
#include "event.h"
#include "pendingcalls.h"
#include "printer.h"
#include "result.h"
#include "runningdisplayboard.h"

namespace Vq::Kov3::UI {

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
