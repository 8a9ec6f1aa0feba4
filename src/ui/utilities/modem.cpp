#include "modem.h"

#include "runningrace.h"

namespace Vq::Kov3::UI {

Modem::Modem(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
}

Modem::~Modem() = default;

void Modem::saveToRace()
{
    if (m_race)
        m_race->saveModemParameters();
}

void Modem::setModemType(int value)
{
    if (modemType == value)
        return;
    modemType = value;
    saveToRace();
    Q_EMIT modemTypeChanged();
}

void Modem::setModemSerialType(int value)
{
    if (modemSerialType == value)
        return;
    modemSerialType = value;
    saveToRace();
    Q_EMIT modemSerialTypeChanged();
}

void Modem::setPrintNetTimeModem(bool value)
{
    if (printNetTimeModem == value)
        return;
    printNetTimeModem = value;
    saveToRace();
    Q_EMIT printNetTimeModemChanged();
}

void Modem::setForceDisplayboardOnStopModem(bool value)
{
    if (forceDisplayboardOnStopModem == value)
        return;
    forceDisplayboardOnStopModem = value;
    saveToRace();
    Q_EMIT forceDisplayboardOnStopModemChanged();
}

} // namespace Vq::Kov3::UI
