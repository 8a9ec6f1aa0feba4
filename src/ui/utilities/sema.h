#pragma once

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSharedPointer>
#include <QVariant>

#include <boost/optional.hpp>

#include <atomic>
#include <functional>
#include <mutex>

namespace Vq::Kov3::Entities {
class Event;
}

namespace Vq::Kov3::UI {

class CyclicHandler;
class EventsListModelEx;
class PendrelDevice;
class Printer;
class RunningDisplayboard;
class RunningRace;
class Serial;

// The start light's enumerations, as QML sees them.
class SemaEnum
{
    Q_GADGET

public:
    enum SemaColor {
        NO_SEMA_COLOR = 0,
        SEMA_COLOR_OFF = 1,
        SEMA_COLOR_RED = 2,
        SEMA_COLOR_YELLOW = 3,
        SEMA_COLOR_GREEN = 4,
        SEMA_COLOR_PIXEL = 5,
        SEMA_COLOR_YELLOW_PIXEL = 6
    };
    Q_ENUM(SemaColor)
    enum SemaSound {
        NO_SEMA_SOUND = 0,
        SEMA_SOUND_BIP = 1,
        SEMA_SOUND_BOOP = 2,
        SEMA_SOUND_LONG_BIP = 3,
        SEMA_SOUND_LONG_BOOP = 4
    };
    Q_ENUM(SemaSound)
    enum SemaOffMode {
        SEMA_OFF_MODE_OFF = 0,
        SEMA_OFF_MODE_ONLY_RED = 1,
        SEMA_OFF_MODE_BLINKING_RED = 2,
        SEMA_OFF_MODE_ON = 3
    };
    Q_ENUM(SemaOffMode)
    enum SemaSequenceMode { SEQUENCE_MODE_MANUAL = 0, SEQUENCE_MODE_AUTO = 1, SEQUENCE_MODE_AUTOSTART = 2 };
    Q_ENUM(SemaSequenceMode)
    enum SemaTabType {
        TAB_BEEPER_NO_TAB = 0,
        TAB_BEEPER_NSAN_2 = 1,
        TAB_BEEPER_NSAN_4 = 2,
        TAB_BEEPER_NDOR = 3,
        TAB_BEEPER_NDORLED = 4
    };
    Q_ENUM(SemaTabType)
    enum SemaSequenceType {
        SEMA_SEQUENCE_ALPINE_SKI = 0,
        SEMA_SEQUENCE_NORDIC_SKI = 1,
        SEMA_SEQUENCE_NORDIC_SKI_15 = 2,
        SEMA_SEQUENCE_RALLY = 3,
        SEMA_SEQUENCE_SHAKEDOWN = 4,
        SEMA_SEQUENCE_PERSONAL_1 = 5,
        SEMA_SEQUENCE_PERSONAL_2 = 6,
        SEMA_SEQUENCE_PERSONAL_3 = 7,
        SEMA_SEQUENCE_UPHILL_NO_COUNTDOWN = 8,
        SEMA_SEQUENCE_UPHILL_COUNTDOWN = 9
    };
    Q_ENUM(SemaSequenceType)
};

// One step of a start-light sequence.
struct SemaInterval
{
    Q_GADGET
    Q_PROPERTY(qint64 time MEMBER time)
    Q_PROPERTY(int sound MEMBER sound)
    Q_PROPERTY(int color MEMBER color)
    Q_PROPERTY(bool isFalseStartWindow MEMBER isFalseStartWindow)

public:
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

// The start light of the open race: plays start sequences from the interval
// tables on a 100 ms cyclic step, drives the lamps, the sounds, the display
// clock and the start-light boards, judges start impulses against the start
// window and stores the automatic starts.
//
// Locks, always in this order: stateMutex (the state; QML's lock()), then
// lampMutex (the lamps), then textMutex (the countdown text). The step only
// tries stateMutex, so whoever holds it may wait for the step to end.
class Sema : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isOff READ getIsOff WRITE setIsOff NOTIFY isOffChanged)
    Q_PROPERTY(bool sequenceStatus READ sequenceStatus WRITE setSequenceStatus NOTIFY sequenceStatusChanged)
    Q_PROPERTY(int sequenceMode READ getSequenceMode WRITE setSequenceMode NOTIFY sequenceModeChanged)
    Q_PROPERTY(int semaTabType READ getSemaTabType WRITE setSemaTabType NOTIFY semaTabTypeChanged)
    Q_PROPERTY(qlonglong setTimeFalseStart READ getSetTimeFalseStart WRITE setSetTimeFalseStart NOTIFY
                   setTimeFalseStartChanged)
    Q_PROPERTY(qlonglong legalTimeFalseStart MEMBER legalTimeFalseStart)
    Q_PROPERTY(uint logicalChannelFalseStart MEMBER logicalChannelFalseStart)
    Q_PROPERTY(uint logicalChannelBlueFalseStart MEMBER logicalChannelBlueFalseStart)
    Q_PROPERTY(bool isCheckFalseStart MEMBER isCheckFalseStart)
    Q_PROPERTY(bool isGenerateStart MEMBER isGenerateStart)
    Q_PROPERTY(bool isSkipOutOfWindow MEMBER isSkipOutOfWindow)
    Q_PROPERTY(bool isRestartWithNextMinute MEMBER isRestartWithNextMinute)
    Q_PROPERTY(int offMode READ getOffMode WRITE setOffMode NOTIFY offModeChanged)
    Q_PROPERTY(QVariant startTime READ getStartTime WRITE setStartTime NOTIFY startTimeChanged)
    Q_PROPERTY(QVariant startDate READ getStartDate WRITE setStartDate NOTIFY startDateChanged)
    Q_PROPERTY(QVariant repetitionTime READ repetitionTime WRITE setRepetitionTime NOTIFY repetitionTimeChanged)
    Q_PROPERTY(QString startTimeString READ startTimeString NOTIFY startTimeChanged)
    Q_PROPERTY(QString repetitionTimeString READ repetitionTimeString NOTIFY repetitionTimeChanged)
    Q_PROPERTY(int numOfPixels READ numOfPixels NOTIFY numOfPixelsChanged)
    Q_PROPERTY(bool isInternalSound MEMBER isInternalSound)

public:
    using IntervalKey = QPair<int, int>; // (index, sequence type)
    using EventPtr = QSharedPointer<Entities::Event>;
    enum { UpHillNoCountdown = 8, UpHillCountdown = 9 };
    static constexpr qint64 TicksPerSecond = 50000;
    static constexpr qint64 TicksPerMinute = 3000000;
    static constexpr qint64 TicksPerDay = 4320000000LL;
    static constexpr int StepEvent = 6; // the handler's cyclic event of the step

    explicit Sema(RunningRace *race, QObject *parent = nullptr);
    ~Sema() override;

    RunningRace *race() const { return m_race; }

    // ---- state (sema.cpp) ----
    bool getIsOff() const { return isOff; }
    void setIsOff(bool off);
    bool sequenceStatus() const;
    void setSequenceStatus(bool status);
    int getSequenceMode() const { return sequenceMode; }
    void setSequenceMode(int mode);
    int getSemaTabType() const { return semaTabType; }
    void setSemaTabType(int value);
    qlonglong getSetTimeFalseStart() const { return setTimeFalseStart; }
    void setSetTimeFalseStart(qlonglong value);
    int getOffMode() const { return offMode; }
    void setOffMode(int value);
    void setSequenceActive(bool active, bool off);
    void turnOn();
    Q_INVOKABLE void setSemaOff();
    Q_INVOKABLE void lock() { stateMutex.lock(); }
    Q_INVOKABLE void unlock() { stateMutex.unlock(); }
    Q_INVOKABLE void startSequenceCyclic();
    Q_INVOKABLE void changePause() { setIsOff(!isOff); }
    Q_INVOKABLE void setActivationTime();
    void setActivationTimeAt(qint64 ticks);
    Q_INVOKABLE void pendrelDownloadStartingList(const QVariantList &listStartingList);
    void allocSequenceCyclic();
    void waitSequenceLock();
    int numOfPixels();
    void getDisplayText(QString &text, int &color) const;
    void sendDisplayText(const QString &text);
    void saveIsOff();
    void saveIsActive();
    void blankBoards(uint operation = 128);

    // ---- tables, presets, repetition and start time (semaintervals.cpp) ----
    Q_INVOKABLE int getSequenceType(int index);
    Q_INVOKABLE void setSequenceType(int index, int value);
    Q_INVOKABLE void clearSequenceType();
    Q_INVOKABLE QVariantList getListSequenceType();
    Q_INVOKABLE QString getStringListSequenceType();
    Q_INVOKABLE QString getStringSequenceType(int sequence) const;
    Q_INVOKABLE QString getIdSequenceType(int sequence) const;
    Q_INVOKABLE SemaInterval getInterval(int index, int sequence);
    Q_INVOKABLE void setInterval(int index, int sequence, const SemaInterval &value);
    Q_INVOKABLE void resetListInterval(int sequence);
    Q_INVOKABLE qint64 getIntervalTime(int index, int sequence);
    Q_INVOKABLE QVariantList getListIntervalTime(int sequence);
    Q_INVOKABLE void setIntervalTime(int index, int sequence, qint64 value);
    Q_INVOKABLE int getIntervalColor(int index, int sequence);
    Q_INVOKABLE QVariantList getListIntervalColor(int sequence);
    Q_INVOKABLE void setIntervalColor(int index, int sequence, int value);
    Q_INVOKABLE int getIntervalSound(int index, int sequence);
    Q_INVOKABLE QVariantList getListIntervalSound(int sequence);
    Q_INVOKABLE void setIntervalSound(int index, int sequence, int value);
    Q_INVOKABLE bool getIntervalIsFalseStartWindow(int index, int sequence);
    Q_INVOKABLE QVariantList getListIntervalIsFalseStartWindow(int sequence);
    Q_INVOKABLE void setIntervalIsFalseStartWindow(int index, int sequence, bool value);
    QList<SemaInterval> getListInterval(int sequence);
    Q_INVOKABLE void configurationAlpineSki(int sequenceMode);
    Q_INVOKABLE void configurationNordicSki(int sequenceMode);
    Q_INVOKABLE void configurationNordicSki_15(int sequenceMode);
    Q_INVOKABLE void configurationRally(int sequenceMode);
    Q_INVOKABLE void configurationShakedown(int sequenceMode);
    Q_INVOKABLE void configurationUpHillNoCountdown(int sequenceMode);
    Q_INVOKABLE void configurationUpHillCountdown(int sequenceMode);

    QVariant getStartTime();
    void setStartTime(const QVariant &value);
    QVariant getStartDate();
    void setStartDate(const QVariant &value);
    QString startTimeString();
    // The repetition time of the current sequence type; invalid when it has none.
    QVariant repetitionTime();
    void setRepetitionTime(const QVariant &value);
    QString repetitionTimeString();
    Q_INVOKABLE void changeRepetitionTimeWhenIsOff(const QVariant &value = QVariant());
    Q_INVOKABLE qint64 getMinRepetitionTime();
    Q_INVOKABLE void calculateRepetitionTime();
    Q_INVOKABLE bool checkStartDate(const QVariant &value);
    void setRepetitionTimeOf(int sequenceType, qint64 ticks);
    bool hasRepetitionTimes();

    boost::optional<uint> nextExpectedStarter();
    boost::optional<qint64> nextAutoStartTime();

    // ---- sequence engine (semaengine.cpp) ----
    void activateSequence(const boost::optional<qint64> &at = boost::none);
    void countdownStep(unsigned char unused);
    void sendLampOutputs(bool output1, bool output2, bool output3, bool output4);
    void sendStartSequence();
    void sendSequence();
    struct Lamps
    {
        bool red = false, green = false, yellow = false;
        int pixelStep = 0;
    };
    Lamps lamps();

    // ---- start checks (semachecks.cpp) ----
    bool refreshNextBib();
    void checkNextBibNumber(int bib);
    bool checkStartEvent(const EventPtr &impulse);
    bool checkFalseStart(const EventPtr &impulse, const boost::optional<uint> &bib, uint run,
                         EventPtr *reference = nullptr, bool *out1 = nullptr, bool *out2 = nullptr);
    void playFalseStartAlarm();
    // What one fired interval's job reads: taken under the state lock by the step.
    struct JobSnapshot
    {
        boost::optional<qint64> nextStart;
        boost::optional<uint> nextBib;
        boost::optional<uint> nextRun;
    };
    void startEventJob(bool waiting, const boost::optional<SemaInterval> &fired,
                       const boost::optional<SemaInterval> &previous, const JobSnapshot &snapshot);

    // ---- the automatic sequence dialog (semadialog.cpp) ----
    Q_INVOKABLE void modifyAutoSequence();
    // Where the dialog gets its box; the main item's addSemaBox by default.
    using BoxFactory = std::function<QObject *()>;
    void setBoxFactory(BoxFactory factory) { m_boxFactory = std::move(factory); }

    // ---- hooks of the tests ----
    void setCyclicHandler(CyclicHandler *handler) { m_handler = handler; }
    void setPrinter(Printer *target) { printer = target; }
    // Runs each fired interval's job at once on the step's thread instead of the pool.
    void setRunJobsInline(bool inline_) { m_jobsInline = inline_; }
    void setModels(RunningDisplayboard *board, EventsListModelEx *events);
    boost::optional<qint64> getNextStart();
    boost::optional<int> getCurrentInterval();
    QString getDisplayTextOnly() const;

    // Settings and tables (race parameters read and write them directly).
    int sequenceMode = 0;
    int semaTabType = 0;
    qint64 setTimeFalseStart = 0;
    qint64 legalTimeFalseStart = 0;
    uint logicalChannelFalseStart = 1;
    uint logicalChannelBlueFalseStart = 65531;
    bool isCheckFalseStart = false;
    bool isGenerateStart = false;
    bool isSkipOutOfWindow = false;
    bool isInternalSound = true;
    int offMode = 0;
    bool isRestartWithNextMinute = true;
    boost::optional<qint64> startTime;
    boost::optional<qint64> startDate;
    QMap<int, int> sequenceTypes;
    QMap<IntervalKey, SemaInterval> intervals;
    QMap<int, qint64> repetitionTimes; // per sequence type

public Q_SLOTS:
    void onResetModels();

Q_SIGNALS:
    void isOffChanged();
    void sequenceStatusChanged();
    void sequenceModeChanged();
    void semaTabTypeChanged();
    void frequencyChanged();
    void offModeChanged();
    void startTimeChanged();
    void startDateChanged();
    void repetitionTimeChanged();
    void numOfPixelsChanged();
    void setTimeFalseStartChanged();
    void statusChanged(bool newStatus);
    void someError(const QString &err);
    void someMessage(const QString &msg);
    void lastMinRepetitionTimeChanged();
    // The lamp record and the tones, for whoever listens (the tests among them).
    void soundPlayed(uint frequency, uint duration);

private:
    friend class SemaTestAccess;
    void initialise();
    void stopLight(); // stops step, sequence, display and clock; stateMutex held
    void stopStepAndClear(bool stopClock);
    int currentType();
    int runningType();
    boost::optional<SemaInterval> intervalAt(int index, int type) const;
    int countIntervals(int type) const;
    void writePreset(int type, const SemaInterval *steps, int count);
    void showMessage(const QString &text, int ms, const QString &color);
    void postSingleStartStop();
    PendrelDevice *pendrel() const;
    CyclicHandler *handler() const;

    // engine
    void armStep();
    void stopStep();
    void followAutoStart(qint64 nowRounded);
    void applyActivationTime();
    void showNextStart();
    void refreshCountdownDisplay(qint64 nowRounded);
    void applyOffMode(qint64 now, bool force);
    void playSound(int sound);
    void setLampColor(int color, qint64 time);
    void setRedLamp(qint64 time);
    void setGreenLamp(qint64 time);
    void setYellowLamp(qint64 time);
    void setPixelLamp(qint64 time, bool yellow);
    void clearGreenLamp();
    void clearYellowLamp();
    void drainPixelLamp();
    void resetStatus(qint64 time);
    void setDisplayColor(int color);
    void setDisplayText(const QString &text);
    void resetTextAndPixels();
    void stepLocked();
    void startJob(bool waiting, const boost::optional<SemaInterval> &fired,
                  const boost::optional<SemaInterval> &previous);
    bool softwareTimer4Expired();
    bool softwareTimer4Stopped();
    bool softwareTimer4Active();
    int boardMode() const { return semaTabType == 3 ? 1 : 13; }

    // checks
    bool sequenceCheck(const EventPtr &impulse, const boost::optional<uint> &bib, uint run);
    bool trackCheck(const EventPtr &impulse, EventPtr *reference, bool *out1, bool *out2);
    EventPtr findStartOf(uint bib, uint run, quint64 andBits);
    EventsListModelEx *lockedEventsModel() const;
    quint64 forbiddenBits() const;
    bool isPcSa() const;
    bool isDragster() const;
    void programBibAndRun(const boost::optional<uint> &bib, boost::optional<uint> &outBib, uint &outRun);

    // dialog
    QObject *showSemaBox();

    RunningRace *m_race = nullptr;
    // Plain pointers: a light of a race that is not the open one may hear
    // another race's model reset and copies pointers it never uses.
    RunningDisplayboard *displayboard = nullptr;
    EventsListModelEx *eventsModel = nullptr;
    Printer *printer = nullptr;
    Serial *serial = nullptr;
    CyclicHandler *m_handler = nullptr;
    bool m_jobsInline = false;
    BoxFactory m_boxFactory;
    QObject *mainItem = nullptr;

    // The standard library's locks: ThreadSanitizer sees them, whereas Qt's
    // live in its uninstrumented library and would leave every member they
    // guard looking unguarded.
    mutable std::recursive_mutex stateMutex;
    mutable std::recursive_mutex lampMutex;
    mutable std::mutex textMutex;

    bool lampRed = false, lampGreen = false, lampYellow = false;
    int pixelStep = 0;
    // Written under the state lock; read without it by the screen and the saves.
    std::atomic<bool> isOff {true};
    boost::optional<int> currentInterval;
    int sequencePosition = 0;
    int m_numOfPixels = 0;
    boost::optional<qint64> redTrackStart, blueTrackStart;
    boost::optional<qint64> activationTime;
    boost::optional<qint64> nextStart;
    boost::optional<qint64> lastMinRepetitionTime;
    QString displayText;
    int displayColor = 0;
    boost::optional<uint> nextBib, nextRun;
    boost::optional<qint64> pendingFireTime;
    boost::optional<qint64> lastSecondMark;
    boost::optional<qint64> lastBlinkToggle;
    bool blinkPhase = false;
    QString boardText, lastBoardText;
    bool boardsBlanked = true;
    boost::optional<int> lastOffMode;
    qint64 lastFiredTime = 0;
    QString bibText;
    bool bibFrozen = false;
    QString lastSequenceId;
};

} // namespace Vq::Kov3::UI

Q_DECLARE_METATYPE(Vq::Kov3::UI::SemaInterval)
