// The serial link's ties to the application and the open race.
#include "serial.h"

#include "application.h"
#include "clima.h"
#include "cyclichandlerex.h"
#include "eventslistmodelex.h"
#include "groupslistmodelex.h"
#include "modem.h"
#include "rankingslistmodelex.h"
#include "runningrace.h"

namespace Vq::Kov3::UI {

void Serial::connectApplication()
{
    if (!application)
        return;
    Application *app = application.data();
    connect(app, &Application::resetModels, this, &Serial::refreshReferences);
    connect(app, &Application::raceIsClosed, this, &Serial::onRaceIsClosed);
    connect(app, &Application::raceIsOpen, this, &Serial::onRaceIsOpen);
}

TimerSoftware *Serial::readTimer(uint type) const
{
    const int index = readTimerIndex(type);
    return index >= 0 && application ? application->timer(index) : nullptr;
}

void Serial::refreshReferences()
{
    RunningRace *open = race.load();
    if (!open)
        return;
    eventsModel = open->eventsModel;
    groupsModel = open->groupsModel;
    realTimeRankingModel = open->realTimeRankingModel;
    modem = open->modem;
    if (application) {
        clima = application->clima();
        cyclicHandler = application->cyclicHandler();
    }
}

} // namespace Vq::Kov3::UI
