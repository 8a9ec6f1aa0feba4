// The modem alone: the application, its printer, the serial link and the
// race are absent (the modem falls back to its own timers and to the output
// the fuzz target gives it), so their few entry points the modem names do
// nothing here.
#include "application.h"
#include "printer.h"
#include "runningrace.h"
#include "serial.h"
#include "systemhw.h"
#include "utils.h"

namespace Vq::Kov3::UI {

QSharedPointer<Application> application;

TimerSoftware *Application::timer(int)
{
    return nullptr;
}

void Printer::print(uint, uint, const char *, ...) {}
void Printer::printText(uint, uint, const QString &, bool, bool) {}
void RunningRace::saveModemParameters() {}
void SystemHw::setSound(uint, uint, bool, bool) {}
void Serial::serialOutBytes(uint, uint, const QByteArray &) {}
QString Serial::channelCode(uint physicalChannel) const
{
    return physicalChannel < 16 ? QStringLiteral("%1").arg(physicalChannel, 3, 10, QLatin1Char('0')) : QString();
}
void Utils::showInfoMessage(const QString &, int, const QString &) {}
QString Utils::getLogicalChannelString(uint, qint64, const QVariant &)
{
    return QString();
}
void Utils::processEvents(unsigned, unsigned) {}

} // namespace Vq::Kov3::UI
