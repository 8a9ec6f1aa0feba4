#include "sema.h"

#include <QMutexLocker>

namespace Vq::Kov3::UI {

namespace {

constexpr qint64 TicksPerSecond = 50000;
// Sounds and colours of the steps.
enum { NoSound = 0, LongBip = 3, LongBoop = 4 };
enum { ColorOff = 1, Red = 2, Green = 4, Pixel = 5, YellowPixel = 6 };

} // namespace

Sema::Sema(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
    // Every light has the up-hill sequences, as a loaded table always has them.
    configurationUpHillNoCountdown(UpHillNoCountdown);
    configurationUpHillCountdown(UpHillCountdown);
}

Sema::~Sema() = default;

QVariant Sema::repetitionTime() const
{
    const int current = getSequenceType(0);
    const auto it = repetitionTimes.constFind(current);
    return it == repetitionTimes.cend() ? QVariant() : QVariant(*it);
}

void Sema::changeRepetitionTimeWhenIsOff(const QVariant &value)
{
    const int current = getSequenceType(0);
    if (value.isNull() && repetitionTimes.isEmpty())
        return;
    if (!value.isNull() && !repetitionTimes.isEmpty() && repetitionTimes.value(current, 0) == value.toLongLong())
        return;
    QMutexLocker locker(&m_mutex);
    // The cyclic slot of the sequence stops with the start-light work; nothing runs here yet.
    if (value.isNull() || value.toString().trimmed().isEmpty())
        repetitionTimes.remove(current);
    else
        repetitionTimes.insert(current, value.toLongLong());
    calculateRepetitionTime();
    Q_EMIT repetitionTimeChanged();
}

void Sema::calculateRepetitionTime()
{
}

void Sema::configurationUpHillNoCountdown(int sequenceType)
{
    QMutexLocker locker(&m_mutex);
    const SemaInterval steps[] = {{-10 * TicksPerSecond, LongBoop, Red, false},
                                  {0, LongBip, Green, true},
                                  {11 * TicksPerSecond, NoSound, ColorOff, false}};
    for (int i = 0; i < 3; ++i)
        intervals.insert({i, sequenceType}, steps[i]);
}

void Sema::configurationUpHillCountdown(int sequenceType)
{
    QMutexLocker locker(&m_mutex);
    const int Bip = 1;
    const SemaInterval steps[] = {{-10 * TicksPerSecond, LongBoop, Red, false},
                                  {-5 * TicksPerSecond, Bip, YellowPixel, false},
                                  {-4 * TicksPerSecond, Bip, Pixel, false},
                                  {-3 * TicksPerSecond, Bip, Pixel, false},
                                  {-2 * TicksPerSecond, Bip, Pixel, false},
                                  {-1 * TicksPerSecond, Bip, Pixel, false},
                                  {0, LongBip, Green, true},
                                  {11 * TicksPerSecond, NoSound, ColorOff, false}};
    for (int i = 0; i < 8; ++i)
        intervals.insert({i, sequenceType}, steps[i]);
}

} // namespace Vq::Kov3::UI
