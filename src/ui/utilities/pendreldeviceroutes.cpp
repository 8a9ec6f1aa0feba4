// Where the display clock's frames leave in the running program: the radio
// link while the system hardware has it on, and the open race's displayboard
// channel while its boards include a display clock.
#include "pendreldevice.h"

#include "application.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "serial.h"
#include "systemhw.h"

namespace Vq::Kov3::UI {

namespace {

bool pendrelDeviceLinkOn()
{
    return application && application->systemHw() && application->systemHw()->deviceLinkEnabled;
}

RunningDisplayboard *pendrelRaceBoards(QSharedPointer<RunningRace> &race)
{
    race = application ? application->runningRace() : QSharedPointer<RunningRace>();
    return race ? race->getDisplayboard() : nullptr;
}

} // namespace

PendrelDevice::Routes PendrelDevice::applicationRoutes()
{
    Routes routes;
    // Closed only when a race's boards are known to hold no display clock
    // and the radio link is off: then nothing could reach a clock.
    routes.gateOpen = []() {
        if (!application || !application->systemHw() || pendrelDeviceLinkOn())
            return true;
        QSharedPointer<RunningRace> race;
        RunningDisplayboard *boards = pendrelRaceBoards(race);
        return !boards || boards->hasPendrelBoard;
    };
    routes.deviceLink = &pendrelDeviceLinkOn;
    routes.sendToDevice = [](const QByteArray &bytes, const QString &address) {
        if (application && application->serial())
            application->serial()->sendBTDeviceFrame(bytes, QStringLiteral("PDK"), address);
    };
    routes.sendToBoards = [](const QByteArray &bytes) {
        QSharedPointer<RunningRace> race;
        RunningDisplayboard *boards = pendrelRaceBoards(race);
        if (!boards || !boards->hasPendrelBoard)
            return false;
        boards->sendFrame(bytes, 0, nullptr, true);
        return true;
    };
    return routes;
}

} // namespace Vq::Kov3::UI
