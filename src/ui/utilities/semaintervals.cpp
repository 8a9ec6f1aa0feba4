#include "sema.h"

#include "application.h"
#include "datetime.h"
#include "msgbox.h"
#include "prgobackup.h"
#include "runningrace.h"

#include <QMutexLocker>

namespace Vq::Kov3::UI {

namespace {

using E = SemaEnum;
constexpr qint64 semaSecond = Sema::TicksPerSecond;

struct SemaSequenceName
{
    const char *name;
    const char *id;
};

const SemaSequenceName semaSequenceNames[10] = {
    {QT_TRANSLATE_NOOP("Sema", "Alpine ski"), "FB5BC35B-EAF3-4E19-BB64-F5387B230522"},
    {QT_TRANSLATE_NOOP("Sema", "Nordic ski"), "26DED030-6120-417C-934F-468598800AEC"},
    {QT_TRANSLATE_NOOP("Sema", "Nordic ski 15\""), "99a229cb-3366-44f3-a29f-de19136cbc34"},
    {QT_TRANSLATE_NOOP("Sema", "Rally"), "51F4980F-C131-44F2-9AB7-EA948759482F"},
    {QT_TRANSLATE_NOOP("Sema", "Shakedown"), "3CAA1A00-A880-40DF-9B95-D96568193981"},
    {QT_TRANSLATE_NOOP("Sema", "Personal 1"), "14550648-6CD3-4216-A132-4350379EE69A"},
    {QT_TRANSLATE_NOOP("Sema", "Personal 2"), "EA5541DD-58B5-493A-9675-0E6103F0044E"},
    {QT_TRANSLATE_NOOP("Sema", "Personal 3"), "CA1E5D48-244D-44C1-AB24-53FCFC415613"},
    {QT_TRANSLATE_NOOP("Sema", "Up hill no Countdown"), "03BFBD71-E2A3-41A0-8803-5EF1B5CC5508"},
    {QT_TRANSLATE_NOOP("Sema", "Up hill Countdown"), "F4268BDE-BCDB-4D41-B764-08B70CE3813E"},
};

// Rally, Shakedown and Up hill Countdown differ only in the last interval's time.
void semaPixelCountdown(SemaInterval *steps, qint64 last)
{
    const SemaInterval common[8] = {{-10 * semaSecond, E::SEMA_SOUND_LONG_BOOP, E::SEMA_COLOR_RED, false},
                                    {-5 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_YELLOW_PIXEL, false},
                                    {-4 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_PIXEL, false},
                                    {-3 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_PIXEL, false},
                                    {-2 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_PIXEL, false},
                                    {-1 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_PIXEL, false},
                                    {0, E::SEMA_SOUND_LONG_BIP, E::SEMA_COLOR_GREEN, true},
                                    {last * semaSecond, E::NO_SEMA_SOUND, E::SEMA_COLOR_OFF, false}};
    std::copy(common, common + 8, steps);
}

QString semaHhmmss(qint64 ticks)
{
    return DateTime::displayCronoTime(ticks, 37);
}

} // namespace

int Sema::currentType()
{
    QMutexLocker locker(&stateMutex);
    return sequenceTypes.value(0, 0);
}

int Sema::runningType()
{
    QMutexLocker locker(&stateMutex);
    return sequenceTypes.value(sequencePosition, 0);
}

boost::optional<SemaInterval> Sema::intervalAt(int index, int type) const
{
    QMutexLocker locker(&stateMutex);
    const auto it = intervals.constFind({index, type});
    if (it == intervals.cend())
        return boost::none;
    return *it;
}

int Sema::countIntervals(int type) const
{
    QMutexLocker locker(&stateMutex);
    int n = 0;
    while (intervals.contains({n, type}))
        ++n;
    return n;
}

void Sema::writePreset(int type, const SemaInterval *steps, int count)
{
    QMutexLocker locker(&stateMutex);
    for (int i = 0; i < count; ++i)
        intervals.insert({i, type}, steps[i]);
}

// ---- sequence-type list ----

int Sema::getSequenceType(int index)
{
    QMutexLocker locker(&stateMutex);
    if (!sequenceTypes.contains(index))
        sequenceTypes.insert(index, 0);
    return sequenceTypes.value(index);
}

void Sema::setSequenceType(int index, int value)
{
    {
        QMutexLocker locker(&stateMutex);
        if (getSequenceType(index) == value)
            return;
        stopLight();
        sequenceTypes.insert(index, value);
    }
    saveIsActive();
    saveIsOff();
}

void Sema::clearSequenceType()
{
    QMutexLocker locker(&stateMutex);
    sequenceTypes.clear();
}

QVariantList Sema::getListSequenceType()
{
    QMutexLocker locker(&stateMutex);
    QVariantList list;
    for (int type : std::as_const(sequenceTypes))
        list << type;
    return list;
}

QString Sema::getStringListSequenceType()
{
    QMutexLocker locker(&stateMutex);
    QString text;
    for (int type : std::as_const(sequenceTypes)) {
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += getStringSequenceType(type);
    }
    return text;
}

QString Sema::getStringSequenceType(int sequence) const
{
    if (sequence < 0 || sequence > 9)
        return QString();
    return tr(semaSequenceNames[sequence].name);
}

QString Sema::getIdSequenceType(int sequence) const
{
    if (sequence < 0 || sequence > 9)
        return QString();
    return QString::fromLatin1(semaSequenceNames[sequence].id);
}

// ---- interval table ----

SemaInterval Sema::getInterval(int index, int sequence)
{
    return intervalAt(index, sequence).value_or(SemaInterval());
}

void Sema::setInterval(int index, int sequence, const SemaInterval &value)
{
    QMutexLocker locker(&stateMutex);
    intervals.insert({index, sequence}, value);
}

void Sema::resetListInterval(int sequence)
{
    QMutexLocker locker(&stateMutex);
    for (auto it = intervals.begin(); it != intervals.end();) {
        if (it.key().second == sequence)
            it = intervals.erase(it);
        else
            ++it;
    }
}

QList<SemaInterval> Sema::getListInterval(int sequence)
{
    QMutexLocker locker(&stateMutex);
    QList<SemaInterval> list;
    for (auto it = intervals.cbegin(); it != intervals.cend(); ++it) {
        if (it.key().second == sequence)
            list << it.value();
    }
    return list;
}

namespace {

template<typename Get>
QVariantList semaListOf(const QList<SemaInterval> &list, Get get)
{
    QVariantList out;
    for (const SemaInterval &interval : list)
        out << QVariant::fromValue(get(interval));
    return out;
}

} // namespace

// The single-member getters add an absent key with the default record, as the
// settings page relies on when it edits a new row.
qint64 Sema::getIntervalTime(int index, int sequence)
{
    QMutexLocker locker(&stateMutex);
    return intervals[{index, sequence}].time;
}
int Sema::getIntervalColor(int index, int sequence)
{
    QMutexLocker locker(&stateMutex);
    return intervals[{index, sequence}].color;
}
int Sema::getIntervalSound(int index, int sequence)
{
    QMutexLocker locker(&stateMutex);
    return intervals[{index, sequence}].sound;
}
bool Sema::getIntervalIsFalseStartWindow(int index, int sequence)
{
    QMutexLocker locker(&stateMutex);
    return intervals[{index, sequence}].isFalseStartWindow;
}
void Sema::setIntervalTime(int index, int sequence, qint64 value)
{
    QMutexLocker locker(&stateMutex);
    intervals[{index, sequence}].time = value;
}
void Sema::setIntervalColor(int index, int sequence, int value)
{
    QMutexLocker locker(&stateMutex);
    intervals[{index, sequence}].color = value;
}
void Sema::setIntervalSound(int index, int sequence, int value)
{
    QMutexLocker locker(&stateMutex);
    intervals[{index, sequence}].sound = value;
}
void Sema::setIntervalIsFalseStartWindow(int index, int sequence, bool value)
{
    QMutexLocker locker(&stateMutex);
    intervals[{index, sequence}].isFalseStartWindow = value;
}
QVariantList Sema::getListIntervalTime(int sequence)
{
    return semaListOf(getListInterval(sequence), [](const SemaInterval &i) { return qlonglong(i.time); });
}
QVariantList Sema::getListIntervalColor(int sequence)
{
    return semaListOf(getListInterval(sequence), [](const SemaInterval &i) { return i.color; });
}
QVariantList Sema::getListIntervalSound(int sequence)
{
    return semaListOf(getListInterval(sequence), [](const SemaInterval &i) { return i.sound; });
}
QVariantList Sema::getListIntervalIsFalseStartWindow(int sequence)
{
    return semaListOf(getListInterval(sequence), [](const SemaInterval &i) { return i.isFalseStartWindow; });
}

// ---- presets: the argument is the type key the preset is written under ----

void Sema::configurationAlpineSki(int sequenceMode)
{
    const SemaInterval steps[9] = {{-10 * semaSecond, E::SEMA_SOUND_LONG_BOOP, E::SEMA_COLOR_RED, false},
                                   {-5 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_GREEN, true},
                                   {-4 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_GREEN, true},
                                   {-3 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_GREEN, true},
                                   {-2 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_GREEN, true},
                                   {-1 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_GREEN, true},
                                   {0, E::SEMA_SOUND_LONG_BIP, E::SEMA_COLOR_GREEN, true},
                                   {5 * semaSecond, E::NO_SEMA_SOUND, E::SEMA_COLOR_RED, false},
                                   {10 * semaSecond, E::NO_SEMA_SOUND, E::SEMA_COLOR_OFF, false}};
    writePreset(sequenceMode, steps, 9);
}

void Sema::configurationNordicSki(int sequenceMode)
{
    const SemaInterval steps[9] = {{-10 * semaSecond, E::SEMA_SOUND_LONG_BOOP, E::SEMA_COLOR_RED, false},
                                   {-5 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_RED, false},
                                   {-4 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_RED, true},
                                   {-3 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_GREEN, true},
                                   {-2 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_GREEN, true},
                                   {-1 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_GREEN, true},
                                   {0, E::SEMA_SOUND_LONG_BIP, E::SEMA_COLOR_GREEN, true},
                                   {3 * semaSecond, E::NO_SEMA_SOUND, E::SEMA_COLOR_RED, false},
                                   {10 * semaSecond, E::NO_SEMA_SOUND, E::SEMA_COLOR_OFF, false}};
    writePreset(sequenceMode, steps, 9);
}

void Sema::configurationNordicSki_15(int sequenceMode)
{
    const SemaInterval steps[9] = {{-12 * semaSecond, E::NO_SEMA_SOUND, E::SEMA_COLOR_RED, false},
                                   {-10 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_RED, false},
                                   {-5 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_RED, false},
                                   {-4 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_RED, true},
                                   {-3 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_GREEN, true},
                                   {-2 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_GREEN, true},
                                   {-1 * semaSecond, E::SEMA_SOUND_BIP, E::SEMA_COLOR_GREEN, true},
                                   {0, E::SEMA_SOUND_LONG_BIP, E::SEMA_COLOR_GREEN, true},
                                   {2 * semaSecond, E::NO_SEMA_SOUND, E::SEMA_COLOR_GREEN, true}};
    writePreset(sequenceMode, steps, 9);
}

void Sema::configurationRally(int sequenceMode)
{
    SemaInterval steps[8];
    semaPixelCountdown(steps, 21);
    writePreset(sequenceMode, steps, 8);
}

void Sema::configurationShakedown(int sequenceMode)
{
    SemaInterval steps[8];
    semaPixelCountdown(steps, 16);
    writePreset(sequenceMode, steps, 8);
}

void Sema::configurationUpHillCountdown(int sequenceMode)
{
    SemaInterval steps[8];
    semaPixelCountdown(steps, 11);
    writePreset(sequenceMode, steps, 8);
}

void Sema::configurationUpHillNoCountdown(int sequenceMode)
{
    const SemaInterval steps[3] = {{-10 * semaSecond, E::SEMA_SOUND_LONG_BOOP, E::SEMA_COLOR_RED, false},
                                   {0, E::SEMA_SOUND_LONG_BIP, E::SEMA_COLOR_GREEN, true},
                                   {11 * semaSecond, E::NO_SEMA_SOUND, E::SEMA_COLOR_OFF, false}};
    writePreset(sequenceMode, steps, 3);
}

// ---- repetition time ----

QVariant Sema::repetitionTime()
{
    QMutexLocker locker(&stateMutex);
    const auto it = repetitionTimes.constFind(currentType());
    return it == repetitionTimes.cend() ? QVariant() : QVariant(qlonglong(*it));
}

QString Sema::repetitionTimeString()
{
    QMutexLocker locker(&stateMutex);
    if (sequenceMode != E::SEQUENCE_MODE_AUTO)
        return QString();
    const qint64 value = repetitionTimes.value(currentType(), 0);
    return value != 0 ? semaHhmmss(value) : QStringLiteral("--:--:--");
}

void Sema::setRepetitionTimeOf(int sequenceType, qint64 ticks)
{
    QMutexLocker locker(&stateMutex);
    repetitionTimes.insert(sequenceType, ticks);
}

bool Sema::hasRepetitionTimes()
{
    QMutexLocker locker(&stateMutex);
    return !repetitionTimes.isEmpty();
}

namespace {

// The no-change test of a repetition-time write; it adds an absent entry of
// the current type as 0, as the comparison always did.
bool semaSameRepetition(QMap<int, qint64> &times, int current, const QVariant &value)
{
    if (value.isNull() && times.isEmpty())
        return true;
    if (!value.isNull() && !times.isEmpty() && times[current] == value.toLongLong())
        return true;
    return false;
}

void semaWriteRepetition(QMap<int, qint64> &times, int current, const QVariant &value)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        times.remove(current);
    else
        times.insert(current, value.toLongLong());
}

} // namespace

void Sema::setRepetitionTime(const QVariant &value)
{
    {
        QMutexLocker locker(&stateMutex);
        const int current = currentType();
        if (semaSameRepetition(repetitionTimes, current, value))
            return;
        stopLight();
        semaWriteRepetition(repetitionTimes, current, value);
    }
    Q_EMIT repetitionTimeChanged();
    saveIsActive();
    saveIsOff();
}

void Sema::changeRepetitionTimeWhenIsOff(const QVariant &value)
{
    {
        QMutexLocker locker(&stateMutex);
        const int current = currentType();
        if (semaSameRepetition(repetitionTimes, current, value))
            return;
        stopStep();
        semaWriteRepetition(repetitionTimes, current, value);
        calculateRepetitionTime();
    }
    Q_EMIT repetitionTimeChanged();
}

qint64 Sema::getMinRepetitionTime()
{
    boost::optional<qint64> minimum;
    bool changed = false;
    {
        QMutexLocker locker(&stateMutex);
        if (sequenceMode == E::SEQUENCE_MODE_AUTO) {
            qint64 m = 0;
            if (sequenceTypes.contains(0)) {
                const int t = sequenceTypes.value(0);
                const int n = countIntervals(t);
                const SemaInterval first = intervalAt(0, t).value_or(SemaInterval());
                const SemaInterval last = intervalAt(n - 1, t).value_or(SemaInterval());
                m = last.time - first.time;
                if (last.color > E::SEMA_COLOR_OFF || last.sound != E::NO_SEMA_SOUND)
                    m += semaSecond;
            }
            minimum = m;
        }
        changed = lastMinRepetitionTime != minimum;
        lastMinRepetitionTime = minimum;
    }
    if (changed)
        Q_EMIT lastMinRepetitionTimeChanged();
    return minimum.value_or(0);
}

void Sema::calculateRepetitionTime()
{
    QMutexLocker locker(&stateMutex);
    if (sequenceMode != E::SEQUENCE_MODE_AUTO || !repetitionTimes.contains(currentType()))
        return;
    const qint64 m = getMinRepetitionTime();
    const qint64 entry = repetitionTimes.value(currentType());
    if (entry == 0 || entry < m) {
        const QString text = tr("Repetition time is not valid\nThe minimum time is %1").arg(semaHhmmss(m));
        if (application)
            Q_EMIT application->showMessageBox(text, 2000);
        setRepetitionTime(QVariant());
    }
}

// ---- start time and date ----

QVariant Sema::getStartTime()
{
    QMutexLocker locker(&stateMutex);
    return startTime ? QVariant(qlonglong(*startTime)) : QVariant();
}

QVariant Sema::getStartDate()
{
    QMutexLocker locker(&stateMutex);
    return startDate ? QVariant(qlonglong(*startDate)) : QVariant();
}

QString Sema::startTimeString()
{
    QMutexLocker locker(&stateMutex);
    if (sequenceMode != E::SEQUENCE_MODE_AUTO)
        return QString();
    return startTime ? semaHhmmss(*startTime) : QStringLiteral("--:--:--");
}

namespace {

// One write of the start time or date: true when something changed.
bool semaWriteOptionalTicks(boost::optional<qint64> &member, const QVariant &value, qint64 (*normalise)(qint64))
{
    const bool empty = value.isNull() || value.toString().trimmed().isEmpty();
    if (value.isNull() && !member)
        return false;
    if (!value.isNull() && member && *member == value.toLongLong())
        return false;
    member = empty ? boost::optional<qint64>() : boost::optional<qint64>(normalise(value.toLongLong()));
    return true;
}

qint64 semaTimeOfDay(qint64 ticks)
{
    return DateTime::getTimeOfDay(ticks);
}

qint64 semaDayStart(qint64 ticks)
{
    return (ticks / Sema::TicksPerDay) * Sema::TicksPerDay;
}

} // namespace

void Sema::setStartTime(const QVariant &value)
{
    {
        QMutexLocker locker(&stateMutex);
        boost::optional<qint64> next = startTime;
        if (!semaWriteOptionalTicks(next, value, semaTimeOfDay))
            return;
        stopLight();
        startTime = next;
    }
    Q_EMIT startTimeChanged();
    saveIsActive();
    saveIsOff();
}

void Sema::setStartDate(const QVariant &value)
{
    {
        QMutexLocker locker(&stateMutex);
        boost::optional<qint64> next = startDate;
        if (!semaWriteOptionalTicks(next, value, semaDayStart))
            return;
        stopLight();
        startDate = next;
    }
    Q_EMIT startDateChanged();
    saveIsActive();
    saveIsOff();
}

bool Sema::checkStartDate(const QVariant &value)
{
    {
        QMutexLocker locker(&stateMutex);
        if (value.isNull() || value.toString().isEmpty())
            return true;
        if (startDate && *startDate == value.toLongLong())
            return true;
        if (value.toLongLong() >= DateTime::getDate())
            return true;
    }
    MsgBox *box = application ? application->messageBox() : nullptr;
    return box && box->sure(QStringLiteral("The date is earlier than the current date"));
}

// ---- lookups of the engine ----

boost::optional<uint> Sema::nextExpectedStarter()
{
    if (!m_race)
        return boost::none;
    // The programs that know their next starter publish it as the properties
    // "nextBib" and "nextRun" of their program object; the stopwatch is not asked.
    static const int order[] = {0, 2, 7, 11, 4, 8};
    for (int kind : order) {
        QObject *program = kind == 11 ? static_cast<QObject *>(m_race->getPrgOBackup()) : m_race->programObject(kind);
        if (!program)
            continue;
        const QVariant bib = program->property("nextBib");
        const QVariant run = program->property("nextRun");
        if (!bib.isValid() && !run.isValid())
            continue;
        QMutexLocker locker(&stateMutex);
        if (run.isValid() && !run.isNull())
            nextRun = run.toUInt();
        else if (kind != 8)
            nextRun = m_race->getCurrentRun();
        else
            nextRun = boost::none;
        if (!bib.isValid() || bib.isNull() || bib.toUInt() == 0)
            return boost::none;
        return bib.toUInt();
    }
    return boost::none;
}

boost::optional<qint64> Sema::nextAutoStartTime()
{
    // The single-start program keeps its next automatic start; until it lands
    // the race holds none to read a time from.
    if (!m_race || !m_race->getNextAutoStart())
        return boost::none;
    return boost::none;
}

} // namespace Vq::Kov3::UI
