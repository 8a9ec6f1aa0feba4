#pragma once

#include "channelmaps.h"
#include "settingsbiz.h"
#include "timetobeatslot.h"
#include "timetobeatthread.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <boost/optional.hpp>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class QQmlContext;
class QThread;

namespace Vq::Kov3::Entities {
class Event;
class Race;
class Synchronizatione;
}

namespace Vq::Kov3::UI {

class AthletesListModelEx;
class Clima;
class GPS;
class AvailableDisplayboardsListModel;
class DisplayboardsListModelEx;
class EventsListModelEx;
class GroupBibsListModelEx;
class GroupsListModelEx;
class KovNet;
class KovNetListModel;
class Modem;
class NextTosListModelEx;
class ParameterStore;
class PointsListModelEx;
class PrgOBackup;
class PrgOStopwatch;
class PrgDualTimer;
class PrgParallelSlalom;
class PrgPcOnline;
class PrgShowJumping;
class PrgSimpleStopwatch;
class PrgSingleStart;
class PrgTrainingLight;
class Printer;
class RankingsListModelEx;
class ResultsListModel;
class RunDefinitionsListModelEx;
class RunningDisplayboard;
class Sema;
class Serial;
class StartingListsListModelEx;
class TimeToBeatThread;
struct TimeToBeatState;
struct RaceParameter;
struct SemaInterval;
enum class ParameterGroup;

// One automatic start sequence: the bibs fromBib to toBib of a run start one
// after the other, every interval from startTime, or as a pursuit.
struct AutoStartSequence
{
    boost::optional<quint32> fromBib;
    boost::optional<quint32> toBib;
    qint32 increment = 0; // without an interval, 0 is a pursuit with manual start
    boost::optional<qint64> startTime;
    boost::optional<qint64> interval;
    quint32 run = 0;
};

// A reference split of one logical channel: the time since the start and the
// window around it, in whole seconds on each side (0: no bound).
struct ReferenceEntry
{
    qint64 time = 0;
    qint64 lowerGap = 0;
    qint64 upperGap = 0;
};

// The open race: its race entity, its parameters, its channel configuration,
// its models, devices and program object. QML sees it as "currentRace".
class RunningRace : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isExitProgram MEMBER isExitProgram)
    Q_PROPERTY(bool isInMemo READ getIsInMemo WRITE setIsInMemo NOTIFY isInMemoChanged)
    Q_PROPERTY(uint timePrecision READ getTimePrecision WRITE setTimePrecision NOTIFY setTimePrecisionChanged)
    Q_PROPERTY(qint64 timeRounding READ getTimeRounding WRITE setTimeRounding NOTIFY setTimeRoundingChanged)
    Q_PROPERTY(bool isForerunnerEnabled READ getIsForerunnerEnabled WRITE setIsForerunnerEnabled NOTIFY isForerunnerEnabledChanged)
    Q_PROPERTY(bool isCronoCut MEMBER isCronoCut)
    Q_PROPERTY(bool isIaafRule READ getIsIaafRule WRITE setIsIaafRule)
    Q_PROPERTY(bool isGapEnabled MEMBER isGapEnabled)
    Q_PROPERTY(bool isMultibase MEMBER isMultibase NOTIFY isMultibaseChanged)
    Q_PROPERTY(int speedUnit MEMBER speedUnit)
    Q_PROPERTY(int speedMaxRange MEMBER speedMaxRange NOTIFY speedMaxRangeChanged)
    Q_PROPERTY(int displayMode MEMBER displayMode)
    Q_PROPERTY(bool isOnlySeconds READ getIsOnlySeconds WRITE setIsOnlySeconds)
    Q_PROPERTY(int rankType MEMBER rankType)
    Q_PROPERTY(int tieMode MEMBER tieMode)
    Q_PROPERTY(uint bestTimeOfRuns MEMBER bestTimeOfRuns)
    Q_PROPERTY(bool isHandlePenaltiesWithoutTimes MEMBER isHandlePenaltiesWithoutTimes)
    Q_PROPERTY(int penaltyMode MEMBER penaltyMode)
    Q_PROPERTY(int referenceTimeType MEMBER referenceTimeType NOTIFY referenceTimeTypeChanged)
    Q_PROPERTY(int penaltyFactorInTime READ getPenaltyFactorInTime WRITE setPenaltyFactorInTime)
    Q_PROPERTY(qint64 maxReferenceTime MEMBER maxReferenceTime NOTIFY maxReferenceTimeChanged)
    Q_PROPERTY(int precisionReferenceTime MEMBER precisionReferenceTime)
    Q_PROPERTY(bool isTovantiFilterEnabled MEMBER isTovantiFilterEnabled)
    Q_PROPERTY(bool useAveragePenalty MEMBER useAveragePenalty)
    Q_PROPERTY(bool isNoiseFilterStartOn MEMBER isNoiseFilterStartOn)
    Q_PROPERTY(bool isNoiseFilterLapOn MEMBER isNoiseFilterLapOn)
    Q_PROPERTY(bool isNoiseFilterStopOn MEMBER isNoiseFilterStopOn)
    Q_PROPERTY(bool isNoiseFilterAuxOn MEMBER isNoiseFilterAuxOn)
    Q_PROPERTY(bool isUseAthleteReferenceTime MEMBER isUseAthleteReferenceTime)
    Q_PROPERTY(int pointPrecision READ getPointPrecision WRITE setPointPrecision NOTIFY pointPrecisionChanged)
    Q_PROPERTY(int penaltyPointVisualizationMode MEMBER penaltyPointVisualizationMode NOTIFY penaltyPointVisualizationModeChanged)
    Q_PROPERTY(uint currentRun READ getCurrentRun WRITE setCurrentRun NOTIFY currentRunChanged)
    Q_PROPERTY(uint maxRuns READ getMaxRuns WRITE setMaxRuns NOTIFY maxRunsChanged)
    Q_PROPERTY(QVariant idRace READ getIdRace NOTIFY idRaceChanged)
    Q_PROPERTY(uint lapToBeStop MEMBER lapToBeStop NOTIFY lapToBeStopChanged)
    Q_PROPERTY(bool isGroupMode MEMBER isGroupMode NOTIFY isGroupModeChanged)
    Q_PROPERTY(bool lockKeyDeleteEvents MEMBER lockKeyDeleteEvents)
    Q_PROPERTY(bool isPrintDataFromNet MEMBER isPrintDataFromNet)
    Q_PROPERTY(bool isEditFromNetEnabled MEMBER isEditFromNetEnabled)
    Q_PROPERTY(bool isSendConfigurationFromNet MEMBER isSendConfigurationFromNet)
    Q_PROPERTY(bool isSendDisplayboardConfigFromNet MEMBER isSendDisplayboardConfigFromNet)
    Q_PROPERTY(bool isSendStartGroupForAll MEMBER isSendStartGroupForAll)
    Q_PROPERTY(int rankingFormRun MEMBER rankingFormRun NOTIFY rankingFormRunChanged)
    Q_PROPERTY(int rankingFormGroup MEMBER rankingFormGroup NOTIFY rankingFormGroupChanged)
    Q_PROPERTY(int rankingFormLapNumber MEMBER rankingFormLapNumber NOTIFY rankingFormLapNumberChanged)
    Q_PROPERTY(int rankingFormSpeedBase MEMBER rankingFormSpeedBase NOTIFY rankingFormSpeedBaseChanged)
    Q_PROPERTY(int rankingFormBibNumber MEMBER rankingFormBibNumber NOTIFY rankingFormBibNumberChanged)
    Q_PROPERTY(int rankingFormNandbit MEMBER rankingFormNandbit NOTIFY rankingFormNandbitChanged)
    Q_PROPERTY(bool rankingFormIsPrintAllRun MEMBER rankingFormIsPrintAllRun NOTIFY rankingFormIsPrintAllRunChanged)
    Q_PROPERTY(int startingListFormRun MEMBER startingListFormRun NOTIFY startingListFormRunChanged)
    Q_PROPERTY(int disqualifiedFormType MEMBER disqualifiedFormType NOTIFY disqualifiedFormTypeChanged)
    Q_PROPERTY(int rankingType MEMBER rankingType NOTIFY rankingTypeChanged)
    Q_PROPERTY(int rankingSubTypeTime MEMBER rankingSubTypeTime NOTIFY rankingSubTypeTimeChanged)
    Q_PROPERTY(int rankingSubTypeIntermediate MEMBER rankingSubTypeIntermediate NOTIFY rankingSubTypeIntermediateChanged)
    Q_PROPERTY(int rankingSubTypeSpeed MEMBER rankingSubTypeSpeed NOTIFY rankingSubTypeSpeedChanged)
    Q_PROPERTY(int rankingColor MEMBER rankingColor NOTIFY rankingColorChanged)
    Q_PROPERTY(bool isGroupRunEnabled MEMBER isGroupRunEnabled NOTIFY isGroupRunEnabledChanged)
    Q_PROPERTY(int timeToRefreshListView MEMBER timeToRefreshListView NOTIFY timeToRefreshListViewChanged)
    Q_PROPERTY(int isNewRace MEMBER isNewRace NOTIFY isNewRaceChanged)
    Q_PROPERTY(int displayboardNumber READ getDisplayboardNumber WRITE setDisplayboardNumber NOTIFY displayboardNumberChanged)
    Q_PROPERTY(bool isSettingChanged MEMBER isSettingChanged)
    Q_PROPERTY(bool isCreateNewEventAfterChanges MEMBER isCreateNewEventAfterChanges NOTIFY isCreateNewEventAfterChangesChanged)
    Q_PROPERTY(bool isDisplayEventLockedWithPopup MEMBER isDisplayEventLockedWithPopup NOTIFY isDisplayEventLockedWithPopupChanged)
    Q_PROPERTY(int numberOfLaps MEMBER numberOfLaps WRITE setNumberOfLaps NOTIFY numberOfLapsChanged)
    Q_PROPERTY(int emulatorDisplayboardType MEMBER emulatorDisplayboardType WRITE setEmulatorDisplayboardType NOTIFY emulatorDisplayboardTypeChanged)
    Q_PROPERTY(int emulatorDisplayboardRows MEMBER emulatorDisplayboardRows WRITE setEmulatorDisplayboardRows NOTIFY emulatorDisplayboardRowsChanged)
    Q_PROPERTY(int emulatorDisplayboardColumns MEMBER emulatorDisplayboardColumns WRITE setEmulatorDisplayboardColumns NOTIFY emulatorDisplayboardColumnsChanged)
    Q_PROPERTY(float emulatorDisplayboardZoom MEMBER emulatorDisplayboardZoom WRITE setEmulatorDisplayboardZoom NOTIFY emulatorDisplayboardZoomChanged)
    Q_PROPERTY(QVariant referenceBibNumber READ getReferenceBibNumber NOTIFY referenceChanged)
    Q_PROPERTY(QVariant referenceRun READ getReferenceRun NOTIFY referenceChanged)
    Q_PROPERTY(QVariant referenceIsForerunner READ getReferenceIsForerunner NOTIFY referenceChanged)
    Q_PROPERTY(bool isReferenceTimeEnabled MEMBER isReferenceTimeEnabled NOTIFY isReferenceTimeEnabledChanged)
    Q_PROPERTY(bool isReferenceTimeEnabledForFinish MEMBER isReferenceTimeEnabledForFinish NOTIFY isReferenceTimeEnabledForFinishChanged)
    Q_PROPERTY(int memoFilterSource READ getMemoFilterSource WRITE setMemoFilterSource NOTIFY memoFilterSourceChanged)

public:
    using RacePtr = QSharedPointer<Entities::Race>;
    using SynchronizationPtr = QSharedPointer<Entities::Synchronizatione>;

    // Physical channels covered by the channel maps.
    static constexpr int LastPhysicalChannel = 576;
    static constexpr uint NotAssigned = 65533;
    static constexpr int RunsForTotalCount = 1000;

    RunningRace(QQmlContext *context = nullptr, const RacePtr &race = {}, bool isNew = false,
                QObject *parent = nullptr);
    ~RunningRace() override;

    // ---- Opening and closing ----
    // Builds the race's devices, program object and models and publishes them.
    // A failure undoes what was built and is thrown on to the caller.
    void init(const QString &fileName, bool printHeader, bool isLoadApplicationParameters);
    void closeThreads();
    // Saves the parameters and deletes everything init built; the application's
    // isRaceClosing is lowered on every path.
    void closeRace();
    Q_INVOKABLE void setPrgForm(QObject *object);
    std::shared_ptr<void> getNextAutoStart() const;
    void setNextAutoStart(const std::shared_ptr<void> &entry);
    // The time the pumps between the steps of init and the frames sleep; tests
    // that open many races shorten it.
    static void setPumpInterval(unsigned mSec);

    // ---- Race entity and program kind ----
    RacePtr getRace() const { return race; }
    QVariant getIdRace() const;
    QString programCode() const;
    uint getProgramKind() const { return programKind; }
    int programKindAsInt() const { return int(programKind); }
    bool isInitialized() const { return initialized; }
    // For checks of code that asks the program kind without an opened race.
    void setProgramKind(uint kind) { programKind = kind; }
    Q_INVOKABLE bool isSingleStart() const { return programKind == 0; }
    Q_INVOKABLE bool isGroupStart() const { return programKind == 1; }
    Q_INVOKABLE bool isSingleGroupStart() const { return programKind == 0 || programKind == 1; }
    Q_INVOKABLE bool isParallelOrDualTimer() const { return programKind == 3 || programKind == 6; }
    Q_INVOKABLE bool isDualTimer() const { return programKind == 6; }
    Q_INVOKABLE bool isShowJumping() const { return programKind == 4; }
    Q_INVOKABLE bool isParallelSlalom() const { return programKind == 3; }
    Q_INVOKABLE bool isPcOnline() const { return programKind == 7; }
    Q_INVOKABLE bool isSimpleStopwatch() const { return programKind == 2; }
    Q_INVOKABLE bool isSwimming() const { return programKind == 5; }
    Q_INVOKABLE bool isTrainingLight() const { return programKind == 8; }
    Q_INVOKABLE bool isVintageCarsTraining() const { return programKind == 9; }
    Q_INVOKABLE bool isOStopwatch() const { return programKind == 10; }
    Q_INVOKABLE bool isOBackup() const { return programKind == 11; }
    Q_INVOKABLE bool isPcOnlineOrOBackup() const { return programKind == 7 || programKind == 11; }
    // The single-start program object (slot 8), null while another program runs.
    // Slots of otherProgramObjects.
    static constexpr int PcOnlineProgramSlot = 7;
    static constexpr int SingleStartProgramSlot = 8;
    QObject *singleStartProgram() const { return otherProgramObjects[SingleStartProgramSlot]; }
    // The program object of a program kind (0 to 9), null unless that program runs;
    // the other kinds sit in the slot of their number.
    QObject *programObject(int kind) const
    {
        if (kind == 0)
            return otherProgramObjects[SingleStartProgramSlot];
        return kind > 0 && kind < int(otherProgramObjects.size()) && kind != SingleStartProgramSlot
            ? otherProgramObjects[kind]
            : nullptr;
    }
    // Gundersen mode: the single-start program's isGundersen property is on.
    bool isGundersen() const;
    Q_INVOKABLE bool isVintageCarsRace() const { return false; }
    Q_INVOKABLE bool isVintageCarsPcOnline() const { return false; }
    Q_INVOKABLE bool showPenaltyInRanking(int run) const;
    Q_INVOKABLE void setDefaultRankingValues();

    // ---- Properties with logic ----
    uint getTimePrecision() const { return uint(timePrecision); }
    // Unknown precision codes are refused (false) and change nothing.
    bool setTimePrecision(uint precision);
    qint64 getTimeRounding() const;
    void setTimeRounding(qint64 value);
    qint64 getPrecisionUnit() const { return precisionUnit; }
    qint64 getRoundingThreshold() const { return roundingThreshold; }
    void setRoundingThreshold(qint64 value);
    static qint64 precisionUnitOf(int precision);
    bool getIsIaafRule() const { return isIaafRule; }
    void setIsIaafRule(bool value);
    bool getIsOnlySeconds() const { return isOnlySeconds; }
    void setIsOnlySeconds(bool value);
    int getPointPrecision() const { return pointPrecision; }
    void setPointPrecision(int value);
    int getPenaltyFactorInTime() const { return int(penaltyFactorInTime); }
    void setPenaltyFactorInTime(int value) { penaltyFactorInTime = value; }
    uint getCurrentRun() const { return currentRun; }
    void setCurrentRun(uint value);
    uint getMaxRuns() const { return maxRuns; }
    void setMaxRuns(uint value);
    int getDisplayboardNumber() const { return displayboardNumber; }
    void setDisplayboardNumber(int value);
    void setEmulatorDisplayboardType(int value);
    void setEmulatorDisplayboardRows(int value);
    void setEmulatorDisplayboardColumns(int value);
    void setEmulatorDisplayboardZoom(float value);
    // The memo state is set by the screens and read by the event intake's thread.
    bool getIsInMemo() const { return isInMemo.load(); }
    void setIsInMemo(bool value);
    int getMemoFilterSource() const { return memoFilterSource.load(); }
    void setMemoFilterSource(int value);
    void setNumberOfLaps(int value);
    bool getIsForerunnerEnabled() const { return isForerunnerEnabled; }
    void setIsForerunnerEnabled(bool enabled);

    // ---- Channel configuration ----
    // Safe from any thread: a read never inserts, and sees one whole set.
    std::shared_ptr<const ChannelMaps> channelMaps() const { return m_channels.snapshot(); }
    Q_INVOKABLE uint getPhysic2Logic(int index) const;
    Q_INVOKABLE void setPhysic2Logic(int index, uint value);
    Q_INVOKABLE QVariantList getListPhysic2Logic() const;
    Q_INVOKABLE qlonglong getHoldoffTimes(uint logicalChannel) const;
    Q_INVOKABLE qlonglong getHoldoffTimesByPhysicalChannel(uint physicalChannel) const;
    // The hold-off in ticks (0 when none is set).
    qint64 holdoffTicks(int physicalChannel) const;
    Q_INVOKABLE void setHoldoffTimes(uint logicalChannel, qlonglong holdoffMillis);
    Q_INVOKABLE void setHoldoffTimesByPhysicalChannel(uint physicalChannel, qlonglong holdoffMillis);
    Q_INVOKABLE void setHoldoffTimesTubes(qlonglong holdoffMillis);
    Q_INVOKABLE void setHoldoffTimesManuals(qlonglong holdoffMillis);
    void resetAllHoldoffTimes();
    void setRadioHoldoffTimes();
    static bool isRadioChannel(int physicalChannel);
    Q_INVOKABLE int getTriggerDirection(int physicalChannel) const;
    Q_INVOKABLE void setTriggerDirection(int physicalChannel, int value);
    // Whether an impulse of that edge (0 falling, 1 rising, 2 undefined) is taken.
    bool acceptsEdge(int physicalChannel, int edge) const;
    Q_INVOKABLE bool getRadioEventCorrectionEnabled(int physicalChannel) const;
    Q_INVOKABLE void setRadioEventCorrectionEnabled(int physicalChannel, bool value);
    Q_INVOKABLE bool getLineStatusStart(int index) const;
    Q_INVOKABLE bool getLineStatusLap(int index) const;
    Q_INVOKABLE bool getLineStatusStop(int index) const;
    Q_INVOKABLE bool getLineStatusAux(int index) const;
    Q_INVOKABLE void setLineStatusStart(int index, bool value);
    Q_INVOKABLE void setLineStatusLap(int index, bool value);
    Q_INVOKABLE void setLineStatusStop(int index, bool value);
    Q_INVOKABLE void setLineStatusAux(int index, bool value);
    Q_INVOKABLE QVariantList getListLineStatusStart() const;
    Q_INVOKABLE QVariantList getListLineStatusLap() const;
    Q_INVOKABLE QVariantList getListLineStatusStop() const;
    Q_INVOKABLE QVariantList getListLineStatusAux() const;
    Q_INVOKABLE void resetAllLineStatus();
    Q_INVOKABLE void resetLineStatusStart();
    Q_INVOKABLE void resetLineStatusLap();
    Q_INVOKABLE void resetLineStatusStop();
    Q_INVOKABLE void resetLineStatusAux();
    Q_INVOKABLE bool isOrbeloDefined() const;
    bool isLogicalChannelActive(int logicalChannel) const;
    bool isAnyLapChannelActive() const;
    void setLineStatusLockedForChannel(bool locked, int logicalChannel);
    void setLineStatusLockedForLaps(bool locked);
    Q_INVOKABLE void saveLinesStatus();
    Q_INVOKABLE void saveLinesAssignment();
    Q_INVOKABLE void saveHoldoffTimes();
    Q_INVOKABLE void saveTriggerDirection();
    Q_INVOKABLE void saveRadioEventCorrectionEnabled();
    Q_INVOKABLE void saveNoiseFilter();

    // ---- Speed lengths, runs for total, reference data ----
    Q_INVOKABLE uint getAverageSpeedLength(int index) const;
    Q_INVOKABLE void setAverageSpeedLength(int index, uint value);
    Q_INVOKABLE bool isExistAverageSpeedLength() const;
    Q_INVOKABLE QVariantList getListAverageSpeedLength() const;
    Q_INVOKABLE QVariantList getListAverageSpeedLogicalChannel() const;
    Q_INVOKABLE void resetAverageSpeedLength();
    Q_INVOKABLE uint getRadioSpeedLength(int index) const;
    Q_INVOKABLE void setRadioSpeedLength(int index, uint value);
    Q_INVOKABLE bool isExistRadioSpeedLength() const;
    Q_INVOKABLE QVariantList getListRadioSpeedLength() const;
    Q_INVOKABLE QVariantList getListRadioSpeedLogicalChannel() const;
    Q_INVOKABLE void resetRadioSpeedLength();
    Q_INVOKABLE void saveAverageSpeedLeng();
    Q_INVOKABLE void saveRadioSpeedLeng();
    Q_INVOKABLE bool getRunsForTotal(int index) const;
    Q_INVOKABLE void setRunsForTotal(int index, bool value);
    Q_INVOKABLE void resetRunsForTotal(bool value);
    Q_INVOKABLE void resetRunForTotal(int run);
    Q_INVOKABLE void resetRunForTotal();
    Q_INVOKABLE QVariantList getListRunsForTotal() const;
    Q_INVOKABLE void saveRunsForTotal();
    Q_INVOKABLE qlonglong getReferenceTimes(int index) const;
    Q_INVOKABLE void setReferenceTimes(int index, qlonglong value);
    Q_INVOKABLE QVariantList getListReferenceTimes() const;
    Q_INVOKABLE void setListReferenceTimes(const QVariantList &list);
    Q_INVOKABLE void saveReferenceTimes();
    Q_INVOKABLE QVariantList getListReferenceData() const;
    Q_INVOKABLE void setListReferenceData(const QVariantList &list);
    Q_INVOKABLE void clearReferenceData();
    Q_INVOKABLE bool checkInReference(int logicalChannel, qlonglong time) const;
    Q_INVOKABLE bool existsReference(int logicalChannel) const;
    Q_INVOKABLE QVariant getReferenceTime(int logicalChannel) const;
    Q_INVOKABLE QVariant getReferenceMaxTime(int logicalChannel) const;
    Q_INVOKABLE QVariant getReferenceMinTime(int logicalChannel) const;
    Q_INVOKABLE bool importReferenceData(int bibNumber, int run, int seconds);
    Q_INVOKABLE QVariant getReferenceBibNumber() const;
    Q_INVOKABLE QVariant getReferenceRun() const;
    Q_INVOKABLE QVariant getReferenceIsForerunner() const;
    Q_INVOKABLE void saveReferenceData();
    // 00:00 of the race's date in ticks; undefined when the race has no date.
    Q_INVOKABLE QVariant getRaceDate() const;
    std::shared_ptr<const QMap<int, ReferenceEntry>> referenceDataSnapshot() const;
    void setReferenceData(const QMap<int, ReferenceEntry> &data);
    QMap<int, uint> averageSpeedLengths() const;
    void setAverageSpeedLengths(const QMap<int, uint> &lengths);
    QMap<int, uint> radioSpeedLengths() const;
    void setRadioSpeedLengths(const QMap<int, uint> &lengths);
    QMap<int, qint64> referenceTimes() const;
    void setReferenceTimesMap(const QMap<int, qint64> &times);
    // For the parameter table: one edit of the channel set, and the hand-over
    // of the time parameters after a direct member write.
    void editChannelsFor(const std::function<void(ChannelMaps &)> &edit) { m_channels.edit(edit); }
    void publishTimeParametersFor() { publishTimeParameters(); }
    QString configurationId() const;

    // Runs job on Qt's global pool unless the race is closing; false, and
    // nothing run, when it is. Closing waits for the jobs under way, so that
    // none outlives the race's objects.
    // The job gets its own database connection, dropped when it ends.
    bool startPoolJob(std::function<void()> job);

    // ---- Parameter store ----
    QVariant loadValue(const QVariant &idRace, const QString &key);
    template<typename T>
    T loadValue(const QVariant &idRace, const QString &key, T defaultValue);
    QString loadValue(const QVariant &idRace, const QString &key, const QString &defaultValue);
    // Writes one parameter of the open race into the race database; false
    // (after reporting it) when the write failed.
    bool saveValue(const QString &key, const QString &value);
    Q_INVOKABLE bool loadRaceParameters(const QString &fileName = QString(), bool isLoadApplicationParameters = false);
    Q_INVOKABLE bool saveRaceParameters(const QString &fileName = QString(), bool isSaveApplicationParameters = false);
    Q_INVOKABLE bool importConfiguration(const QString &fileName, bool isLoadApplicationParameters = false);
    Q_INVOKABLE bool exportConfiguration(const QString &fileName);
    Q_INVOKABLE bool checkToImportConfiguration(const QString &fileName);
    static bool isXmlSettingsFile(const QString &fileName);
    static bool isRaceDatabaseFile(const QString &fileName);
    Q_INVOKABLE void saveRunningRaceParameters(bool isXmlOrJsonFile = false);
    Q_INVOKABLE void savePrinterParameters();
    Q_INVOKABLE void saveClimaParameters();
    Q_INVOKABLE void saveRealTimeRankingParameters();
    Q_INVOKABLE void saveSemaParameters();
    Q_INVOKABLE void saveModemParameters();
    Q_INVOKABLE void saveDisplayboardParameters();
    Q_INVOKABLE void saveSerialParameters();
    // Asks the operator a yes/no question while parameters are imported from
    // another race file; tests answer it themselves.
    using ConfirmHandler = std::function<bool(const QString &title)>;
    void setConfirmHandler(ConfirmHandler handler) { m_confirm = std::move(handler); }

    // ---- JSON ----
    QString getJsonRaceParameters(bool completeParameters, bool framed);
    // Applies a received parameter object: only members that name a parameter
    // of the section and hold a valid value; everything is checked first.
    bool setJsonRaceParameters(const QJsonObject &parameters, bool isSettings);
    void convertJSonArray(const QString &section, const QJsonArray &data);
    static QString convertToJSonString(const QString &section, const QJsonObject &parameters, bool framed);
    template<typename K, typename V>
    static bool convertJSonToMap(const QString &text, QMap<K, V> &target);
    template<typename K, typename V>
    static QString convertMapToJSon(const QMap<K, V> &source, const boost::optional<V> &skipValue = boost::none);
    static bool convertJSonToReferenceData(const QString &text, QMap<int, ReferenceEntry> &target);
    static QString convertReferenceDataToJSon(const QMap<int, ReferenceEntry> &source);
    // Start-light steps keyed by (step, sequence type). A text that is no
    // such list is refused (false) and leaves target as it was.
    static bool convertJSonToSemaIntervals(const QString &text, QMap<QPair<int, int>, SemaInterval> &target);
    static QString convertSemaIntervalsToJSon(const QMap<QPair<int, int>, SemaInterval> &source);
    // Whether the race's own store holds a value for the key.
    bool existsValue(const QVariant &idRace, const QString &key);

    // ---- Header, clearing, net data, synchronisation ----
    Q_INVOKABLE void printRaceHeaderData();
    Q_INVOKABLE bool clearRaceEvents();
    Q_INVOKABLE void sendNetData(bool completeParameters = false, bool force = false);
    Q_INVOKABLE QString getSpeedString() const;
    void addSynchronization(const SynchronizationPtr &synchronization);
    QList<SynchronizationPtr> getSynchronizationList();
    // The rows added since the race was opened.
    QList<SynchronizationPtr> synchronizations() const;

    // ---- Owned objects ----
    RunningDisplayboard *getDisplayboard() const { return displayboard; }
    KovNet *getNet() const { return net; }
    Sema *getSema() const { return sema; }
    Modem *getModem() const { return modem; }
    PrgOStopwatch *getPrgOStopwatch() const { return prgOStopwatch; }
    PrgOBackup *getPrgOBackup() const { return prgOBackup; }
    EventsListModelEx *getEventsModel() const { return eventsModel; }
    StartingListsListModelEx *getNextStartingListModel() const { return nextStartingListModel; }
    RankingsListModelEx *getRealTimeRankingModel() const { return realTimeRankingModel; }
    // ---- time to beat: written by its worker, read by the displayboard functions ----
    TimeToBeatState getTimeToBeat() const;
    // Stores a changed state (and the counter that announces it); a pending
    // reset request clears the state instead.
    void publishTimeToBeat(const TimeToBeatState &state);
    void requestTimeToBeatReset();
    int timeToBeatCounter() const;
    // The rank lines of a changed time to beat are re-sent on this many
    // refreshes of the running displays.
    static constexpr int TimeToBeatRepeats = 3;
    // One snapshot for the rank-line repetition: while the repeat counter is
    // above 0 it is decremented and the entries copied under the one lock;
    // false (copy untouched) once it has run out. Taken after cyclicMutex.
    bool takeTimeToBeatRepeat(TimeToBeatState &copy);
    // Every object the race has built and owns, for checks.
    QList<QObject *> ownedObjects() const;
    // The context properties that the race publishes.
    static const QStringList &contextPropertyNames();

Q_SIGNALS:
    void currentRunChanged();
    void isInMemoChanged();
    void maxRunsChanged();
    void idRaceChanged();
    void isGroupRunEnabledChanged();
    void lapToBeStopChanged();
    void isGroupModeChanged();
    void isForerunnerEnabledChanged(bool value);
    void rankingFormRunChanged();
    void rankingFormGroupChanged();
    void rankingFormLapNumberChanged();
    void rankingFormSpeedBaseChanged();
    void rankingFormBibNumberChanged();
    void rankingFormNandbitChanged();
    void rankingFormIsPrintAllRunChanged();
    void rankingTypeChanged();
    void rankingSubTypeTimeChanged();
    void rankingSubTypeIntermediateChanged();
    void rankingSubTypeBibNumberChanged();
    void rankingSubTypeSpeedChanged();
    void rankingColorChanged();
    void startingListFormRunChanged();
    void disqualifiedFormTypeChanged();
    void speedMaxRangeChanged();
    void isMultibaseChanged();
    void triggerDirectionChanged(int index, int value);
    void radioEventCorrectionEnabledChanged(int index, bool value);
    void pointPrecisionChanged();
    void penaltyPointVisualizationModeChanged();
    void timeToRefreshListViewChanged();
    void setTimeRoundingChanged();
    void setTimePrecisionChanged();
    void isNewRaceChanged();
    void displayboardNumberChanged();
    void isCreateNewEventAfterChangesChanged();
    void isDisplayEventLockedWithPopupChanged();
    void referenceTimeTypeChanged();
    void maxReferenceTimeChanged();
    void netDataReady(const QString &netData);
    void referenceChanged();
    void newSynchronization();
    void numberOfLapsChanged();
    void memoFilterSourceChanged();
    void emulatorDisplayboardTypeChanged();
    void emulatorDisplayboardRowsChanged();
    void emulatorDisplayboardColumnsChanged();
    void emulatorDisplayboardZoomChanged();
    void isReferenceTimeEnabledChanged();
    void isReferenceTimeEnabledForFinishChanged();

private:
    friend class RaceParameters;

    void pump() const;
    void publish(const char *name, QObject *object);
    // Hands the time parameters to the time code.
    void publishTimeParameters();
    void deleteOwnedObjects();
    void printHeaderLines(bool forInit);
    void printForerunnerBanner(bool enabled);
    void updateRaceRow();
    void startTimeToBeatThread();
    void emptyMailboxes();

    // Refuses new pool jobs and waits, serving events, for those under way.
    void finishPoolJobs();

    // Parameter frames: read or write the groups through one store.
    bool loadGroups(ParameterStore &store, const QVector<ParameterGroup> &groups);
    // What loadGroups would write into the race, parameter by parameter, with
    // the race left as it is.
    QVector<std::pair<const RaceParameter *, QVariant>> collectGroups(ParameterStore &store,
                                                                      const QVector<ParameterGroup> &groups) const;
    bool saveGroups(ParameterStore &store, const QVector<ParameterGroup> &groups);
    // What a group does once its keys are read or written: signals, and the
    // devices that read or write keys of their own.
    void afterGroupLoaded(ParameterGroup group, ParameterStore *store);
    void afterGroupSaved(ParameterGroup group, ParameterStore &store);
    QVector<ParameterGroup> allGroups(bool withApplication) const;
    ParameterGroup programGroup() const;
    void saveGroup(ParameterGroup group, bool isXmlOrJsonFile = false);
    void saveKeys(const QStringList &keys);
    bool loadFromRaceDatabase(const QString &fileName);
    void refreshImportedModels();

    void editChannels(const std::function<void(ChannelMaps &)> &edit) { m_channels.edit(edit); }
    static QVariantList trueKeys(const QMap<int, bool> &map);

public:
    // Members the parameter table and the program objects read and write.
    RacePtr race;
    bool initialized = false;
    int isNewRace = 1;
    std::array<bool, 8> programFlags {};
    int timePrecision = 2;
    qint64 precisionUnit = 500;
    qint64 roundingThreshold = 0;
    bool isCronoCut = false;
    bool isIaafRule = false;
    bool isGapEnabled = true;
    int speedUnit = 1;
    int speedMaxRange = 0;
    int displayMode = 0;
    bool isMultibase = true;
    bool isOnlySeconds = false;
    QMutex programMutex;
    bool programMutexFlag = false;
    std::array<QSharedPointer<Entities::Event>, 3> displayedEvents;
    int pendingDisplays = 0;
    QMutex displayLock;
    bool displayFlag = false;
    int rankType = 1;
    int tieMode = 0;
    uint bestTimeOfRuns = 0;
    bool isHandlePenaltiesWithoutTimes = false;
    bool isTovantiFilterEnabled = false;
    bool useAveragePenalty = false;
    int penaltyMode = 1;
    int penaltyOrder = 0;
    qint64 penaltyFactorInTime = 0;
    int referenceTimeType = 0;
    qint64 maxReferenceTime = 0;
    int precisionReferenceTime = 50000;
    bool isUseAthleteReferenceTime = false;
    int pointPrecision = 50000;
    int penaltyPointVisualizationMode = 0;
    bool isGroupMode = false;
    bool isRestartPending = true;
    bool isExitProgram = false;
    bool isForerunnerEnabled = false;
    // A running time may be shown on track A (red, 0) and track B (blue, 1);
    // written by the displayboard, the programs and the cyclic tick.
    std::atomic_bool isRunningTimeShownA {false};
    std::atomic_bool isRunningTimeShownB {false};
    uint currentRun = 1;
    uint maxRuns = 1;
    bool runFlag = false;
    uint lapToBeStop = 0;
    bool lockKeyDeleteEvents = false;
    bool isPrintDataFromNet = true;
    // PC records that name a list row may change that row; off unless the
    // operator opens it, since any peer on the line could rewrite times.
    bool isEditFromNetEnabled = false;
    bool isSendConfigurationFromNet = true;
    bool isSendDisplayboardConfigFromNet = true;
    bool isSendStartGroupForAll = false;
    bool isGroupRunEnabled = false;
    bool isNoiseFilterStartOn = true;
    bool isNoiseFilterLapOn = true;
    bool isNoiseFilterStopOn = true;
    bool isNoiseFilterAuxOn = true;
    int timeToRefreshListView = 0;
    bool isSettingChanged = false;
    bool isCreateNewEventAfterChanges = true;
    bool isDisplayEventLockedWithPopup = false;
    bool isReferenceTimeEnabled = false;
    bool isReferenceTimeEnabledForFinish = true;
    boost::optional<uint> referenceBibNumber;
    boost::optional<int> referenceRun;
    boost::optional<bool> referenceIsForerunner;
    QRecursiveMutex parametersMutex;
    mutable QMutex nextAutoStartMutex;
    std::shared_ptr<void> nextAutoStart;
    QVariantList autoStartList;
    std::atomic<bool> isInMemo {false};
    std::atomic<int> memoFilterSource {0xFFFF};
    int rankingFormRun = 1;
    int rankingFormGroup = -1;
    int rankingFormNandbit = 0;
    int rankingFormLapNumber = 1;
    int rankingFormSpeedBase = 1;
    int rankingFormBibNumber = 1;
    bool rankingFormIsPrintAllRun = false;
    int startingListFormRun = 1;
    RunningDisplayboard *displayboard = nullptr;
    KovNet *net = nullptr;
    // The pool jobs under way and whether new ones are refused.
    QMutex m_poolJobsMutex;
    int m_poolJobs = 0;
    bool m_poolJobsClosed = false;
    Sema *sema = nullptr;
    Modem *modem = nullptr;
    Printer *printer = nullptr;
    Serial *serial = nullptr;
    Clima *clima = nullptr;
    GPS *gps = nullptr;
    TimeToBeatThread *timeToBeatWorker = nullptr;
    TimeToBeatSlot<TimeToBeatState> timeToBeat;
    uint programKind = 255;
    AthletesListModelEx *athletesModel = nullptr;
    EventsListModelEx *eventsModel = nullptr;
    GroupsListModelEx *groupsModel = nullptr;
    GroupBibsListModelEx *groupBibsModel = nullptr;
    StartingListsListModelEx *startingListModel = nullptr;
    StartingListsListModelEx *nextStartingListModel = nullptr;
    RunDefinitionsListModelEx *runDefinitionsModel = nullptr;
    RankingsListModelEx *realTimeRankingModel = nullptr;
    RankingsListModelEx *rankingModel = nullptr;
    PointsListModelEx *pointsModel = nullptr;
    DisplayboardsListModelEx *displayboardsModel = nullptr;
    AvailableDisplayboardsListModel *availableDisplayboardsModel = nullptr;
    KovNetListModel *kovNetModel = nullptr;
    ResultsListModel *resultsModel = nullptr;
    NextTosListModelEx *nextTosModel = nullptr;
    // One slot per program class; only the stopwatch and backup are built here.
    std::array<QObject *, 12> otherProgramObjects {};
    PrgOStopwatch *prgOStopwatch = nullptr;
    PrgOBackup *prgOBackup = nullptr;
    // The programs that cannot be opened in this build: always null in a running
    // race, set by tests that print their configuration.
    PrgSingleStart *prgSingleStart = nullptr;
    PrgDualTimer *prgDualTimer = nullptr;
    PrgParallelSlalom *prgParallelSlalom = nullptr;
    PrgPcOnline *prgPcOnline = nullptr;
    PrgShowJumping *prgShowJumping = nullptr;
    PrgSimpleStopwatch *prgSimpleStopwatch = nullptr;
    PrgTrainingLight *prgTrainingLight = nullptr;
    // The automatic start sequences, in order; empty with a new race.
    QList<AutoStartSequence> autoStartSequences;
    int rankingType = 0;
    int rankingSubTypeTime = 0;
    int rankingSubTypeIntermediate = 0;
    int rankingSubTypeSpeed = 0;
    int rankingColor = 0;
    int emulatorDisplayboardType = 0;
    int emulatorDisplayboardRows = 1;
    int emulatorDisplayboardColumns = 1;
    float emulatorDisplayboardZoom = 1.0f;
    int numberOfLaps = 0;
    // Always on the race database: frames that read or write a file or a
    // message use stores of their own.
    Biz::SettingsBiz settings;
    QPointer<QObject> prgForm;
    QQmlContext *context = nullptr;
    QMap<int, QString> speedUnitText;
    int disqualifiedFormType = 512;
    bool threadsClosed = false;
    int displayboardNumber = 1;
    mutable QRecursiveMutex runsForTotalMutex;
    QMap<int, bool> runsForTotal;

private:
    ChannelMapsHolder m_channels;
    mutable QMutex m_configMutex; // speed lengths and reference times
    QMap<int, uint> m_averageSpeedLength;
    QMap<int, uint> m_radioSpeedLength;
    QMap<int, qint64> m_referenceTimes;
    mutable QMutex m_referenceMutex;
    std::shared_ptr<const QMap<int, ReferenceEntry>> m_referenceData;
    ConfirmHandler m_confirm;
    bool m_closed = false;
    QList<SynchronizationPtr> m_sessionSynchronizations;
};

} // namespace Vq::Kov3::UI

#include "runningrace_impl.h"
