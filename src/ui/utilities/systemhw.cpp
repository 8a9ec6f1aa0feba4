#include "systemhw.h"

#include "audiooutput.h"
#include "tone.h"

#include <QDebug>
#include <QSettings>
#include <QThreadPool>

namespace Vq::Kov3::UI {

namespace {
// The device's tone definitions: frequency in Hz, duration in ms.
constexpr int ToneDefinitions[][2] = {
    {1250, 300}, {1000, 300}, {750, 300}, {3686, 300},  {3686, 1000}, {2800, 300},
    {2800, 1000}, {3000, 300}, {922, 300}, {460, 300}, {1840, 1000}, {460, 1000},
};
} // namespace

SystemHw::SystemHw(QObject *parent)
    : QObject(parent)
{
    for (const auto &definition : ToneDefinitions)
        m_audioOutputs.append(new AudioOutput(&m_mutex, definition[0], definition[1], this));
}

SystemHw::~SystemHw()
{
    // The tone objects stop their threads while the mutex they were handed still exists.
    qDeleteAll(m_audioOutputs);
    m_audioOutputs.clear();
}

void SystemHw::setSound(int freqHz, int durationMs, bool externalSound, bool internalSound)
{
    Q_EMIT soundRequested(freqHz, durationMs, externalSound, internalSound);
    if (!internalSound)
        return;
    QThreadPool::globalInstance()->start([freqHz, durationMs]() { Tone::play(freqHz, durationMs); });
}

void SystemHw::setSynchroOutput(qint64 ticks, int first, int second)
{
    qDebug() << "SystemHw::setSynchroOutput" << ticks << first << second;
    Q_EMIT synchroOutputRequested(ticks, first, second);
}

void SystemHw::clearSynchroOutput()
{
    qDebug() << "SystemHw::clearSynchroOutput";
}

void SystemHw::setNoiseFilter(bool a, bool b, bool c, bool d)
{
    Q_UNUSED(a)
    Q_UNUSED(b)
    Q_UNUSED(c)
    Q_UNUSED(d)
}

void SystemHw::loadSettings()
{
    qDebug() << "SystemHw::loadSettings";
}

void SystemHw::resetToDefault()
{
    qDebug() << "SystemHw::resetToDefault";
}

void SystemHw::setLineLocked(int line, bool value, const char *key)
{
    m_lineLocked[line] = value;
    QSettings().setValue(QLatin1String(key), value);
}

void SystemHw::setLineStatusStartLocked(bool value)
{
    setLineLocked(0, value, "LineStatusStartLocked");
    Q_EMIT lineStatusStartLockedChanged();
}

void SystemHw::setLineStatusLapLocked(bool value)
{
    setLineLocked(1, value, "LineStatusLapLocked");
    Q_EMIT lineStatusLapLockedChanged();
}

void SystemHw::setLineStatusStopLocked(bool value)
{
    setLineLocked(2, value, "LineStatusStopLocked");
    Q_EMIT lineStatusStopLockedChanged();
}

void SystemHw::setLineStatusAuxLocked(bool value)
{
    setLineLocked(3, value, "LineStatusAuxLocked");
    Q_EMIT lineStatusAuxLockedChanged();
}

void SystemHw::loadRaceParameters(ParameterStore &store)
{
    Q_UNUSED(store)
}

void SystemHw::saveRaceParameters(ParameterStore &store)
{
    Q_UNUSED(store)
}

} // namespace Vq::Kov3::UI
