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

uint Modem::toSerialChannel() const
{
    switch (modemSerialType) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 128;
    default:
        return 0;
    }
}

void Modem::enqueueSms(char kind, uint bib, uint run, uint logicalChannel, uint physicalChannel, qint64 ticks,
                       qint64 flags)
{
    Q_UNUSED(kind)
    Q_UNUSED(bib)
    Q_UNUSED(run)
    Q_UNUSED(logicalChannel)
    Q_UNUSED(physicalChannel)
    Q_UNUSED(ticks)
    Q_UNUSED(flags)
}

} // namespace Vq::Kov3::UI
