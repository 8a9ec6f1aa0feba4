#pragma once

#include <atomic>

#include <QMap>
#include <QObject>
#include <QPair>
#include <QRecursiveMutex>
#include <QVariant>

#include <boost/optional.hpp>

namespace Vq::Kov3::UI {

class RunningRace;

// One step of a start-light sequence.
struct SemaInterval
{
    qint64 time = 0; // ticks relative to the start moment
    int sound = 0;
    int color = 0;
    bool isFalseStartWindow = false;
    bool operator==(const SemaInterval &other) const
    {
        return time == other.time && sound == other.sound && color == other.color
            && isFalseStartWindow == other.isFalseStartWindow;
    }
};

// The start light of the open race. Stands in for the start-light work: it
// keeps the sequence state and the light's race settings.
class Sema : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int sequenceMode MEMBER sequenceMode)
    Q_PROPERTY(int semaTabType MEMBER semaTabType)
    Q_PROPERTY(int offMode MEMBER offMode)
    Q_PROPERTY(qint64 setTimeFalseStart MEMBER setTimeFalseStart)
    Q_PROPERTY(qint64 legalTimeFalseStart MEMBER legalTimeFalseStart)
    Q_PROPERTY(uint logicalChannelFalseStart MEMBER logicalChannelFalseStart)
    Q_PROPERTY(uint logicalChannelBlueFalseStart MEMBER logicalChannelBlueFalseStart)
    Q_PROPERTY(bool isCheckFalseStart MEMBER isCheckFalseStart)
    Q_PROPERTY(bool isGenerateStart MEMBER isGenerateStart)
    Q_PROPERTY(bool isSkipOutOfWindow MEMBER isSkipOutOfWindow)
    Q_PROPERTY(bool isRestartWithNextMinute MEMBER isRestartWithNextMinute)
    Q_PROPERTY(bool isInternalSound MEMBER isInternalSound)
    Q_PROPERTY(QVariant startTime READ getStartTime)
    Q_PROPERTY(QVariant startDate READ getStartDate)
    Q_PROPERTY(QVariant repetitionTime READ repetitionTime NOTIFY repetitionTimeChanged)

public:
    using IntervalKey = QPair<int, int>; // (step, sequence type)
    // The sequence types whose default steps a loaded table always has.
    enum { UpHillNoCountdown = 8, UpHillCountdown = 9 };

    explicit Sema(RunningRace *race, QObject *parent = nullptr);
    ~Sema() override;

    RunningRace *race() const { return m_race; }
    // ---- placeholder: the start light told the bib of an automatic start; records it ----
    void checkNextBibNumber(int bibNumber) { m_lastCheckedBib = bibNumber; }
    int lastCheckedBib() const { return m_lastCheckedBib; }
    // ---- placeholder: the light's display (text, colour, lit pixels); the sequence display comes with the start-light work ----
    void getDisplayText(QString &text, int &color) const
    {
        text.clear();
        color = 0;
    }
    int numOfPixels() const { return 0; }
    void setSequenceStatus(int status) { m_status = status; }
    int sequenceStatus() const { return m_status; }
    void setSequenceActive(bool on, bool isOff)
    {
        m_active = on;
        m_off = isOff;
    }
    bool isSequenceActive() const { return m_active; }

    QVariant getStartTime() const { return startTime ? QVariant(*startTime) : QVariant(); }
    QVariant getStartDate() const { return startDate ? QVariant(*startDate) : QVariant(); }
    Q_INVOKABLE int getSequenceType(int index) const { return sequenceTypes.value(index, 0); }
    Q_INVOKABLE void setSequenceType(int index, int value) { sequenceTypes.insert(index, value); }
    SemaInterval getInterval(int index, int sequence) const { return intervals.value({index, sequence}); }
    void setInterval(int index, int sequence, const SemaInterval &value) { intervals.insert({index, sequence}, value); }

    // The repetition time of the current sequence type; invalid when it has none.
    QVariant repetitionTime() const;
    void setRepetitionTimeOf(int sequenceType, qint64 ticks) { repetitionTimes.insert(sequenceType, ticks); }
    bool hasRepetitionTimes() const { return !repetitionTimes.isEmpty(); }
    // Takes a repetition time read from the race's parameters: a null or empty
    // value removes the current one. Nothing happens when nothing changes.
    Q_INVOKABLE void changeRepetitionTimeWhenIsOff(const QVariant &value = QVariant());
    void calculateRepetitionTime();
    // The default steps of the two up-hill sequences, under that sequence type.
    void configurationUpHillNoCountdown(int sequenceType);
    void configurationUpHillCountdown(int sequenceType);

    int sequenceMode = 0;
    int semaTabType = 1;
    qint64 setTimeFalseStart = 0;
    qint64 legalTimeFalseStart = 0;
    uint logicalChannelFalseStart = 1;
    uint logicalChannelBlueFalseStart = 65531;
    bool isCheckFalseStart = false;
    bool isGenerateStart = false;
    int offMode = 0;
    boost::optional<qint64> startTime;
    boost::optional<qint64> startDate;
    bool isSkipOutOfWindow = false;
    bool isRestartWithNextMinute = true;
    bool isInternalSound = true;
    QMap<int, int> sequenceTypes;
    QMap<IntervalKey, SemaInterval> intervals;
    QMap<int, qint64> repetitionTimes; // per sequence type

Q_SIGNALS:
    void repetitionTimeChanged();

private:
    RunningRace *m_race;
    QRecursiveMutex m_mutex;
    int m_status = 0;
    bool m_active = false;
    bool m_off = true;
    std::atomic<int> m_lastCheckedBib {0};
};

} // namespace Vq::Kov3::UI
