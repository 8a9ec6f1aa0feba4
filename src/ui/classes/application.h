#pragma once

#include "mailbox.h"
#include "timersoftware.h"

#include <QJSEngine>
#include <QJSValue>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QSharedPointer>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QVariantList>

#include <boost/optional.hpp>

#include <array>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>

class QGuiApplication;
class QQmlApplicationEngine;
class QQmlContext;
class QQuickWindow;

namespace Vq::Kov3::Entities {
class Race;
class Synchronizatione;
}

namespace Vq::Kov3::Biz {
class ConfigurationsListModel;
class RacesFileSystemListModel;
class RacesListModel;
}

namespace Vq::Kov3::UI {

class BTDevices;
class Clima;
class EventGenerator;
class GPS;
class ImageProvider;
class InfoBarMessage;
class KeyEmitter;
class MsgBox;
class InputBox;
class InputComboBox;
class PendrelDevice;
class Printer;
class Serial;
class SystemHw;

class CyclicHandlerEx;
class HandleEvents;
class HandleProtobufBTThread;
class RawEventsListModel;
class RunningRace;
class SerialPathFinder;
class SerialScheduler;
class ServiceThread;

// The one object that holds the running system together: settings, workers,
// mailboxes and semaphores, the open race and the user-facing state. QML sees
// it as "application".
class Application : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLogEnabled READ isLogEnabled WRITE setIsLogEnabled NOTIFY isLogEnabledChanged)
    Q_PROPERTY(bool isClosingBySigterm READ isClosingBySigterm WRITE setIsClosingBySigterm NOTIFY isClosingBySigtermChanged)
    Q_PROPERTY(bool isClosing READ isClosing WRITE setIsClosing NOTIFY isClosingChanged)
    Q_PROPERTY(bool isRaceClosing READ isRaceClosing WRITE setIsRaceClosing NOTIFY isRaceClosingChanged)
    Q_PROPERTY(bool raceCorrectlyClosed READ raceCorrectlyClosed WRITE setRaceCorrectlyClosed NOTIFY raceCorrectlyClosedChanged)
    Q_PROPERTY(QString databaseDirectory READ databaseDirectory NOTIFY databaseDirectoryChanged)
    Q_PROPERTY(QString databaseName READ databaseName)
    Q_PROPERTY(QString databaseFileName READ databaseFileName)
    Q_PROPERTY(bool isRaceExist READ isRaceExist)
    Q_PROPERTY(QVariant idRace READ idRace)

    // Settings kept in the settings store, written as soon as they change.
    Q_PROPERTY(int versionType READ versionType WRITE setVersionType NOTIFY versionTypeChanged)
    Q_PROPERTY(QString currentLanguage READ currentLanguage WRITE setCurrentLanguage NOTIFY currentLanguageChanged)
    Q_PROPERTY(QString languageChanged READ languageChanged WRITE setLanguageChanged NOTIFY currentLanguageChanged)
    Q_PROPERTY(int dateFormat READ dateFormat WRITE setDateFormat NOTIFY dateFormatChanged)
    Q_PROPERTY(int timeFormat READ timeFormat WRITE setTimeFormat NOTIFY timeFormatChanged)
    Q_PROPERTY(QString dateFormatString READ dateFormatString NOTIFY dateFormatStringChanged)
    Q_PROPERTY(QString dateFormatStringReduced READ dateFormatStringReduced NOTIFY dateFormatStringChanged)
    Q_PROPERTY(QString timeFormatString READ timeFormatString NOTIFY timeFormatStringChanged)
    Q_PROPERTY(QString dateTimeFormatString READ dateTimeFormatString NOTIFY dateTimeFormatStringChanged)
    Q_PROPERTY(QString lastRaceDB READ lastRaceDB WRITE setLastRaceDBMember NOTIFY lastRaceDBChanged)
    Q_PROPERTY(QString settingsExportDirectory READ settingsExportDirectory WRITE setSettingsExportDirectory)
    Q_PROPERTY(QString displayboardTypeName READ displayboardTypeName WRITE setDisplayboardTypeName NOTIFY displayboardTypeNameChanged)
    Q_PROPERTY(QString databaseExportDirectory MEMBER m_databaseExportDirectory)
    Q_PROPERTY(uint radioChannel READ radioChannel WRITE setRadioChannel NOTIFY radioChannelChanged)
    Q_PROPERTY(bool isRadioChannelEnabled READ isRadioChannelEnabled WRITE setIsRadioChannelEnabled NOTIFY isRadioChannelEnabledChanged)
    Q_PROPERTY(uint radioFrequency READ radioFrequency WRITE setRadioFrequency NOTIFY radioFrequencyChanged)
    Q_PROPERTY(bool isTVMTriggerEnabled READ isTVMTriggerEnabled WRITE setIsTVMTriggerEnabled NOTIFY isTVMTriggerEnabledChanged)
    Q_PROPERTY(int pin READ pin WRITE setPin NOTIFY pinChanged)
    Q_PROPERTY(bool isHighContrastTimingMenu READ isHighContrastTimingMenu WRITE setIsHighContrastTimingMenu NOTIFY isHighContrastTimingMenuChanged)
    Q_PROPERTY(bool isTapHandlerEnabled READ isTapHandlerEnabled WRITE setIsTapHandlerEnabled NOTIFY isTapHandlerEnabledChanged)
    Q_PROPERTY(bool useHDReadyResolution READ useHDReadyResolution WRITE setUseHDReadyResolution NOTIFY useHDReadyResolutionChanged)
    Q_PROPERTY(int secondsReferenceData READ secondsReferenceData WRITE setSecondsReferenceData NOTIFY secondsReferenceDataChanged)
    Q_PROPERTY(bool askToSynchronizeAtBegin READ askToSynchronizeAtBegin WRITE setAskToSynchronizeAtBegin NOTIFY askToSynchronizeAtBeginChanged)
    Q_PROPERTY(bool beepEnabled READ beepEnabled WRITE setBeepEnabled NOTIFY beepEnabledChanged)
    Q_PROPERTY(QVariant biboInversion READ biboInversion WRITE setBiboInversion NOTIFY biboInversionChanged)

    // Run-time marks, never stored.
    Q_PROPERTY(bool raceRecovery READ raceRecovery WRITE setRaceRecoveryMember NOTIFY raceRecoveryChanged)
    // Set by the interface once start-up has finished (the end of the splash).
    Q_PROPERTY(bool isCompleted READ isCompleted WRITE setIsCompleted NOTIFY isCompletedChanged)
    Q_PROPERTY(bool isInStatusLine READ isInStatusLine WRITE setIsInStatusLine NOTIFY isInStatusLineChanged)
    Q_PROPERTY(bool isInTestRadio READ isInTestRadio WRITE setIsInTestRadio NOTIFY isInTestRadioChanged)
    Q_PROPERTY(bool isInSynchroMenu READ isInSynchroMenu WRITE setIsInSynchroMenu NOTIFY isInSynchroMenuChanged)
    Q_PROPERTY(bool isCheckSynchro READ isCheckSynchro WRITE setIsCheckSynchro NOTIFY isCheckSynchroChanged)
    Q_PROPERTY(bool isTestSynchro READ isTestSynchro WRITE setIsTestSynchro NOTIFY isTestSynchroChanged)

    // The last synchronisation and the synchronisation output schedule.
    Q_PROPERTY(int synchronizationOrigin READ synchronizationOrigin NOTIFY synchronizationOriginChanged)
    Q_PROPERTY(QString synchroAtTime READ synchroAtTime WRITE setSynchroAtTime NOTIFY synchroAtTimeChanged)
    Q_PROPERTY(QString repetitionSynchroAtTime READ repetitionSynchroAtTime WRITE setRepetitionSynchroAtTime NOTIFY repetitionSynchroAtTimeChanged)

public:
    static constexpr int SoftwareTimerCount = 35;
    static constexpr int MailboxCount = 6;
    static constexpr int RawEventsListCount = 6;
    // How long closeRace waits for the open race to report its end.
    static constexpr int RaceClosingWaitMs = 10000;

    // engine and rootContext may be null where no QML is loaded.
    Application(QGuiApplication *guiApplication, QQmlApplicationEngine *engine, const QString &dataDirectory,
                QQmlContext *rootContext, QObject *parent = nullptr);
    ~Application() override;

    // The second half of start-up. False when the window "MainForm" could not be created.
    bool init();
    // The system hardware, GPS and peripheral objects (made by init).
    void createDeviceObjects();

    // ---- Settings ----
    // The radio PIN that a fresh store and a reset give, unless the store
    // holds another one under "DefaultPIN".
    static constexpr int BuiltInDefaultPin = 0;
    // Name of the quick-start file in the work folder.
    static const QString QuickStartFileName;

    void loadDevicesSettings();
    Q_INVOKABLE bool loadSettings();
    Q_INVOKABLE void saveSettings();
    Q_INVOKABLE void resetToDefault();
    Q_INVOKABLE void saveIsInTimingMenu(bool value);
    Q_INVOKABLE void saveDefaultConfiguration();
    Q_INVOKABLE QString getFileNameDefaultConfiguration();
    Q_INVOKABLE QString getSpecialConfigFileName();
    int pdfResultType() const;
    void setPdfResultType(int type);
    // The PIN a reset gives.
    int defaultPin() const;
    // The settings store of the whole program.
    QSettings &settings() { return m_settings; }

    // ---- Languages and formats ----
    void loadLanguage();
    Q_INVOKABLE static bool existTranslationFile(const QString &file);
    Q_INVOKABLE QString getAppBuildDate() const;
    Q_INVOKABLE static int getMaxScreenWidth();
    QString dateFormatString() const;
    QString dateFormatStringReduced() const;
    QString timeFormatString() const;
    QString dateTimeFormatString() const;

    // ---- Notifications ----
    Q_INVOKABLE void showWaitPlease(bool showEsc = false, bool showGauge = true);
    Q_INVOKABLE void hideWaitPlease();
    Q_INVOKABLE void showInfo1WaitPlease(const QString &message);
    Q_INVOKABLE void showInfo2WaitPlease(const QString &message);
    void sound1000Hz();
    void sound1250Hz();
    void sound750Hz();
    InfoBarMessage *infoBarMessage() const { return m_infoBarMessage; }
    KeyEmitter *keyEmitter() const { return m_keyEmitter.get(); }
    EventGenerator *eventGenerator() const { return m_eventGenerator.get(); }
    // The "images" provider of the QML engine (owned by the engine); null without QML.
    ImageProvider *imageProvider() const { return m_imageProvider; }
    MsgBox *messageBox() const { return m_messageBox.get(); }
    InputBox *inputBox() const { return m_inputBox.get(); }
    InputComboBox *inputComboBox() const { return m_inputComboBox.get(); }
    SystemHw *systemHw() const { return m_systemHw; }
    GPS *gps() const { return m_gps; }
    PendrelDevice *pendrelDevice() const { return m_pendrelDevice; }
    Printer *printer() const { return m_printer; }
    Serial *serial() const { return m_serial; }
    Clima *clima() const { return m_clima; }
    BTDevices *btDevices() const { return m_btDevices; }

    // ---- Last synchronisation and synchronisation output ----
    using OptionalTicks = boost::optional<qint64>;
    void setLastSynchronization(int origin, qint64 timestamp, const OptionalTicks &offset,
                                const OptionalTicks &sourceOrigin);
    void loadLastSynchronization(qint64 timestamp);
    OptionalTicks getLastSynchronizationId() const;
    QSharedPointer<Entities::Synchronizatione> lastSynchronization() const { return m_lastSynchronization; }
    Q_INVOKABLE void resetSynchronization();
    Q_INVOKABLE QVariant getSecondsFromSynchroAtTime() const;
    int synchronizationOrigin() const;
    QString synchroAtTime() const;
    void setSynchroAtTime(const QString &text);
    QString repetitionSynchroAtTime() const;
    void setRepetitionSynchroAtTime(const QString &text);
    // One step of the synchronisation output, run every 100 ms while a pulse is armed.
    void synchroTimerTick();
    bool isSynchroTimerActive() const { return m_synchroTimer.isActive(); }
    // The planned synchronisation as an absolute tick; safe from any thread.
    OptionalTicks synchroAtTicks() const;

    // Workers.
    void startAllThreads();
    Q_INVOKABLE void startThreads();
    Q_INVOKABLE void suspendThreads();
    Q_INVOKABLE void resumeThreads();
    Q_INVOKABLE void closeThreads();
    Q_INVOKABLE void closeRaceThreads();
    Q_INVOKABLE void closeRace();
    Q_INVOKABLE void closeRace(bool deleteFile);
    // Makes a race of the current race file the open race: a race just stored
    // there (newRace) or one chosen from the file (loadRace).
    void newRace(const QSharedPointer<Entities::Race> &race, const QString &configFile, bool printData,
                 bool isLoadApplicationParameters);
    void loadRace(const QSharedPointer<Entities::Race> &race);
    // The ordered shutdown, run once from the quit handler.
    void aboutToQuit();
    void deleteVars();

    // ---- Race database files and the open race ----
    Q_INVOKABLE QString getNewDatabaseFileName() const;
    // A name inside the race folder; an empty text for a name that is not a
    // plain file name (a folder part or "..").
    Q_INVOKABLE QString getNewDatabaseFilePath(const QString &fileName = QString()) const;
    // False, with the reason in getLastDatabaseError, when no new file is current.
    Q_INVOKABLE bool newDatabase();
    Q_INVOKABLE bool loadDatabase(const QString &path);
    Q_INVOKABLE void closeDatabase();
    Q_INVOKABLE void deleteDatabase();
    Q_INVOKABLE QJSValue getLastRace();
    Q_INVOKABLE QJSValue getLastRaceByIdConfiguration(const QString &idConfiguration);
    Q_INVOKABLE bool checkLastRaceDB();
    Q_INVOKABLE void recoveryOldLastRaceDB();
    Q_INVOKABLE QString getDefaultRaceConfig(const QString &idProgram) const;
    Q_INVOKABLE QString getRaceName(const QString &idProgram) const;
    Q_INVOKABLE void generateEvent(uint logicalChannel, uint physicalChannel = 0);
    // Opens the race of the current file with that id, as the race list does
    // when it shows a stored race; false when the file holds no such race.
    Q_INVOKABLE bool loadRaceFromId(const QVariant &idRace);
    // Drops the journal rows of that race (of the open race when none is
    // given) whose impulses were handled; unconfirmed rows stay for the next open.
    void clearRawEvents(const QVariant &idRace = QVariant());
    void createRaceModels();
    bool isRaceExist() const { return !m_runningRace.isNull(); }
    QVariant idRace() const;
    QString databaseName() const { return m_databaseName; }
    QSharedPointer<Biz::RacesListModel> racesModel() const { return m_racesModel; }
    QSharedPointer<Biz::ConfigurationsListModel> configurationsModel() const { return m_configurationsModel; }
    // The stored races of the race folder; made on first use.
    Biz::RacesFileSystemListModel *racesFileSystemListModel();

    // ---- Export and import of race databases ----
    Q_INVOKABLE bool exportDB(const QString &destFileName);
    Q_INVOKABLE bool exportDB(const QString &sourceFileName, const QString &destFileName);
    Q_INVOKABLE bool importDB(const QString &fileName);
    Q_INVOKABLE QString importIdConfiguration(const QString &fileName);
    Q_INVOKABLE QString importIdProgram(const QString &fileName);
    Q_INVOKABLE bool copyLogFile(const QString &destFileName);
    // Why the last database operation above failed; empty after a success.
    Q_INVOKABLE QString getLastDatabaseError() const { return m_lastDatabaseError; }

    // Raw-event lists, mailboxes and channel names.
    void createRawEventsLists();
    RawEventsListModel *getRawEventsList(int index) const;
    // Called by the event searches and the bulk loops over events between
    // steps, in this thread only; nothing to do here.
    void eventHook() {}
    // ---- the QML root context, for the dialogs that publish their models ----
    QQmlContext *rootContext() const { return m_rootContext; }
    // Called by the serial event output after the result records of an
    // event, in this thread only; nothing to do on the desktop.
    void eventOutputHook() {}
    Q_INVOKABLE QVariantList getPhysicalChannelStrings() const;
    Q_INVOKABLE int getRadioChannelBit(uint index) const;
    Q_INVOKABLE bool isBufferedEvent(bool resendAllMessage = false, bool askToDelete = true);
    QString physicalChannelString(int physicalChannel) const;
    const QMap<int, int> &defaultPhysic2Logic() const { return m_defaultPhysic2Logic; }

    Q_INVOKABLE static QString generateGUID();
    // A desktop has no device serial number and no device identifier: both are empty.
    Q_INVOKABLE QString getSerialNumber() const { return QString(); }
    // The device's host name, build and OS texts and timing-unit version: none on a desktop.
    Q_INVOKABLE QString getHostname() const { return QString(); }
    Q_INVOKABLE QString getAppBuildInfo() const { return QString(); }
    Q_INVOKABLE QString getOsBuildDate() const { return QString(); }
    Q_INVOKABLE QString getTuVersionNumber() const { return QString(); }
    QString deviceIdentifier() const { return QString(); }

    Mailbox<MailboxCommand> *mailbox(int index) const;
    Mailbox<SignalToken> *semaphore(SignalSema sema);
    TimerSoftware *timer(int index);
    CyclicHandlerEx *cyclicHandler() const { return m_cyclicHandler; }
    HandleEvents *handleEventsThread() const { return m_handleEventsThread; }
    SerialPathFinder *serialPathFinder() const { return m_serialPathFinder; }
    SerialScheduler *serialScheduler() const { return m_serialSchedulerFinder; }
    ServiceThread *serviceThread() const { return m_serviceThread; }
    HandleProtobufBTThread *handleProtobufBTThread() const { return m_handleProtobufBTThread; }
    QSharedPointer<RunningRace> runningRace() const { return m_runningRace; }
    void setRunningRace(const QSharedPointer<RunningRace> &race) { m_runningRace = race; }

    bool isLogEnabled() const;
    void setIsLogEnabled(bool value);
    bool isClosingBySigterm() const { return m_isClosingBySigterm; }
    void setIsClosingBySigterm(bool value);
    bool isClosing() const { return m_isClosing; }
    void setIsClosing(bool value);
    bool isRaceClosing() const { return m_isRaceClosing; }
    void setIsRaceClosing(bool value);
    bool raceCorrectlyClosed() const { return m_raceCorrectlyClosed; }
    void setRaceCorrectlyClosed(bool value);
    bool applicationCorrectlyClosed() const { return m_applicationCorrectlyClosed; }

    int versionType() const { return m_versionType; }
    void setVersionType(int value);
    QString currentLanguage() const { return m_currentLanguage; }
    void setCurrentLanguage(const QString &value);
    QString languageChanged() const { return m_languageChanged; }
    void setLanguageChanged(const QString &value) { m_languageChanged = value; }
    int dateFormat() const { return m_dateFormat; }
    void setDateFormat(int value);
    int timeFormat() const { return m_timeFormat; }
    void setTimeFormat(int value);
    QString lastRaceDB() const { return m_lastRaceDB; }
    void setLastRaceDBMember(const QString &value);
    QString settingsExportDirectory() const { return m_settingsExportDirectory; }
    void setSettingsExportDirectory(const QString &path);
    QString displayboardTypeName() const { return m_displayboardTypeName; }
    void setDisplayboardTypeName(const QString &value);
    QString databaseExportDirectory() const { return m_databaseExportDirectory; }
    uint radioChannel() const { return m_radioChannel; }
    void setRadioChannel(uint value);
    bool isRadioChannelEnabled() const { return m_isRadioChannelEnabled; }
    void setIsRadioChannelEnabled(bool value);
    uint radioFrequency() const { return m_radioFrequency; }
    void setRadioFrequency(uint value);
    bool isTVMTriggerEnabled() const { return m_isTVMTriggerEnabled; }
    void setIsTVMTriggerEnabled(bool value);
    int pin() const { return m_pin; }
    void setPin(int value);
    bool isHighContrastTimingMenu() const { return m_isHighContrastTimingMenu; }
    void setIsHighContrastTimingMenu(bool value);
    bool isTapHandlerEnabled() const { return m_isTapHandlerEnabled; }
    void setIsTapHandlerEnabled(bool value);
    bool useHDReadyResolution() const { return m_useHDReadyResolution; }
    void setUseHDReadyResolution(bool value);
    int secondsReferenceData() const { return m_secondsReferenceData; }
    void setSecondsReferenceData(int value);
    bool askToSynchronizeAtBegin() const { return m_askToSynchronizeAtBegin; }
    void setAskToSynchronizeAtBegin(bool value);
    bool beepEnabled() const { return m_beepEnabled; }
    void setBeepEnabled(bool value);
    QVariant biboInversion() const { return m_biboInversion; }
    void setBiboInversion(const QVariant &value);

    bool raceRecovery() const { return m_raceRecovery; }
    bool isCompleted() const { return m_isCompleted; }
    void setIsCompleted(bool value);
    void setRaceRecoveryMember(bool value);
    bool isInStatusLine() const { return m_isInStatusLine; }
    void setIsInStatusLine(bool value);
    bool isInTestRadio() const { return m_isInTestRadio; }
    void setIsInTestRadio(bool value);
    bool isInSynchroMenu() const { return m_isInSynchroMenu; }
    void setIsInSynchroMenu(bool value);
    bool isCheckSynchro() const { return m_isCheckSynchro; }
    void setIsCheckSynchro(bool value);
    bool isTestSynchro() const { return m_isTestSynchro; }
    void setIsTestSynchro(bool value);
    // The intake ends a synchronisation test by itself, without the change signal.
    void clearIsTestSynchroSilently() { m_isTestSynchro = false; }
    QString databaseDirectory() const { return m_databaseDirectory; }
    QString databaseFileName() const { return m_databaseFileName; }

    Q_INVOKABLE void resetLogFile();

    QQmlApplicationEngine *engine() const { return m_engine; }
    QQuickWindow *mainWindow() const { return m_mainWindow; }
    Q_INVOKABLE static QString getVersionNumber();
    QString dataDirectory() const { return m_databaseDirectory; }

Q_SIGNALS:
    void isLogEnabledChanged();
    void isClosingBySigtermChanged();
    void isClosingChanged();
    void isRaceClosingChanged();
    void raceCorrectlyClosedChanged();
    void databaseDirectoryChanged();
    void eventReceived();
    void raceIsOpen();
    void raceIsClosing();
    void raceIsClosed();
    void resetModels();

    void versionTypeChanged();
    void currentLanguageChanged();
    void dateFormatChanged();
    void timeFormatChanged();
    void dateFormatStringChanged();
    void timeFormatStringChanged();
    void dateTimeFormatStringChanged();
    void lastRaceDBChanged();
    void displayboardTypeNameChanged();
    void radioChannelChanged();
    void isRadioChannelEnabledChanged();
    void radioFrequencyChanged();
    void isTVMTriggerEnabledChanged();
    void pinChanged();
    void isHighContrastTimingMenuChanged();
    void isTapHandlerEnabledChanged();
    void useHDReadyResolutionChanged();
    void secondsReferenceDataChanged();
    void askToSynchronizeAtBeginChanged();
    void beepEnabledChanged();
    void biboInversionChanged();
    void raceRecoveryChanged();
    void isCompletedChanged();
    void isInStatusLineChanged();
    void isInTestRadioChanged();
    void isInSynchroMenuChanged();
    void isCheckSynchroChanged();
    void isTestSynchroChanged();

    void waitPleaseChanged(bool show, bool showEsc, bool showGauge);
    void info1WaitPleaseChanged(const QString &message);
    void info2WaitPleaseChanged(const QString &message);
    void showMessageBox(const QString &text, int timeout);
    void showFormMessage(const QString &message);
    void radioLowBatteryEvent(uint physicalChannel);
    void radioInterruptedEvent(uint physicalChannel);
    // ---- the radio-test screens, from the event intake's thread ----
    void testRadioEvent1(int radioChannel, int logicalChannel, int physicalChannel, qint64 ticks,
                         int actualFrameNumber, int totalFrameCount, qint64 deviceId);
    void testRadioEvent2(bool isLongDuration, bool isDurationTypeReduced, qint64 bibNumber, double penalty,
                         int eventLine, int deviceRadioType);
    void testRadioStatusEvent(int radioChannel, int physicalChannel, bool lowBattery, bool greenStatus,
                              bool redStatus, bool interrupted, bool tizzaro, int percBattery);
    // Emitted by the event intake from its own thread.
    void synchroEvent(uint physicalChannel, qint64 ticks);
    void statusLineEvent(uint physicalChannel, bool isFalling);
    void testRadioQuality(int quality);

    void synchronizationOriginChanged();
    void synchroAtTimeChanged();
    void repetitionSynchroAtTimeChanged();
    void synchSent();
    void reloadMenuModel(const QString &name);

public Q_SLOTS:
    void onShowMessageBox(const QString &text, int timeout);

private:
    // Creates a worker in a new thread of that name, not yet started.
    template<typename T>
    T *createWorkerThread(const QString &name);
    void setContextProperty(const QString &name, QObject *object);
    void buildPhysicalChannelStrings();
    void removeRaceFile();
    // Drops the race models, closes the pool and forgets the current file,
    // deleting it first when asked.
    void releaseDatabase(bool deleteFile);
    bool isInRaceFolder(const QString &path) const;
    // Records why an operation failed, reports it and returns false.
    bool databaseFailure(const QString &reason, const char *function, int line);
    QJSEngine *jsEngine();
    QJSValue lastRaceRow(bool fromEnd, bool checkFile);
    // Opens the race and then runs `opened`; an opening that fails leaves no
    // race behind. Refused while another race opens or one closes.
    void openRunningRace(const QSharedPointer<Entities::Race> &race, bool isNewRace, const QString &configFile,
                         bool printData, bool isLoadApplicationParameters, const std::function<void()> &opened);
    void setDatabaseExportDirectory(const QString &fileName);
    // Operator actions that the end-to-end tests ask for through ORVIX_TEST_ACTION.
    void runTestAction();
    void sendDisplayboardTestFrames();
    void visitBoardPageOnRequest();
    // Stores a few events and prints their lines for the printer port's test.
    void printTestEvents();
    // Stores a few events and sends them through the serial event output.
    void sendSerialTestEvents();
    // The test's impulses (ORVIX_TEST_IMPULSES) through the event generator.
    void generateTestImpulses();
    // The race settings a test asks for (ORVIX_TEST_RACE), set as the race opens.
    void applyTestRaceSettings();

    // Settings: compare, assign, write the key at once, emit.
    template<typename T>
    bool writeSetting(T &member, const T &value, const QString &key);
    // Every setting reaches the disk at once: the marks that decide recovery
    // after a power loss must not wait in memory for the next event loop pass.
    void storeSetting(const QString &key, const QVariant &value);
    void removeSetting(const QString &key);
    // Reads a stored value of the member's type into member; a value that is
    // not of that type leaves member as it was and is reported.
    template<typename T>
    void readSetting(const QString &key, T &member);
    void decideRaceRecovery();
    void removeQuickStartFile();
    // The work folder in the documents location; empty when it cannot be made.
    QString workFolder(bool create);
    void connectNotifications();
    void onRadioLowBattery(uint physicalChannel);
    void onRadioInterrupted(uint physicalChannel);
    void sound(int frequency);
    void armSynchroAt(qint64 ticks);

    QGuiApplication *m_guiApplication;
    QQmlApplicationEngine *m_engine;
    QQmlContext *m_rootContext;
    QMutex m_raceMutex;
    // The thread inside closeRace, so that a nested call there returns at once.
    std::atomic<QThread *> m_closeRaceThread {nullptr};
    // Set while a race opens: its init serves events, and a call that closes or
    // opens a race then must not touch the race being built.
    std::atomic<bool> m_isRaceOpening {false};
    QQuickWindow *m_mainWindow = nullptr;
    ServiceThread *m_serviceThread = nullptr;
    HandleProtobufBTThread *m_handleProtobufBTThread = nullptr;
    QString m_databaseDirectory;
    QString m_databaseName;
    QString m_databaseFileName;
    QMap<int, QString> m_physicalChannelStrings;
    QMap<int, int> m_defaultPhysic2Logic;
    bool m_applicationCorrectlyClosed = true;
    bool m_isClosing = false;
    bool m_isClosingBySigterm = false;
    bool m_isRaceClosing = false;
    std::array<TimerSoftware, SoftwareTimerCount> m_timers;
    std::array<std::unique_ptr<Mailbox<MailboxCommand>>, MailboxCount> m_mailboxes;
    std::array<Mailbox<SignalToken>, SIGNAL_SEMA_COUNT> m_semaphores;
    CyclicHandlerEx *m_cyclicHandler = nullptr;
    SerialPathFinder *m_serialPathFinder = nullptr;
    SerialScheduler *m_serialSchedulerFinder = nullptr;
    QSharedPointer<RunningRace> m_runningRace;
    QSharedPointer<Biz::RacesListModel> m_racesModel;
    QSharedPointer<Biz::ConfigurationsListModel> m_configurationsModel;
    Biz::RacesFileSystemListModel *m_racesFileSystemListModel = nullptr;
    std::unique_ptr<QJSEngine> m_ownJsEngine;
    QString m_lastDatabaseError;
    QSettings m_settings;
    QPointer<QObject> m_componentObject;
    bool m_raceCorrectlyClosed = true;
    std::array<RawEventsListModel *, RawEventsListCount> m_rawEventsLists {};
    HandleEvents *m_handleEventsThread = nullptr;
    bool m_quitDone = false;

    // Settings with their values for an empty store.
    int m_versionType = 0;
    QString m_currentLanguage;
    QString m_languageChanged;
    int m_dateFormat = 0;
    int m_timeFormat = 0;
    QString m_lastRaceDB;
    QString m_settingsExportDirectory;
    QString m_displayboardTypeName = QStringLiteral("ZELK");
    QString m_databaseExportDirectory;
    uint m_radioChannel = 0;
    bool m_isRadioChannelEnabled = false;
    uint m_radioFrequency = 47;
    bool m_isTVMTriggerEnabled = false;
    int m_pin = BuiltInDefaultPin;
    bool m_isHighContrastTimingMenu = false;
    bool m_isTapHandlerEnabled = false;
    bool m_useHDReadyResolution = false;
    int m_secondsReferenceData = 5;
    bool m_askToSynchronizeAtBegin = true;
    bool m_beepEnabled = true;
    QVariant m_biboInversion;
    bool m_raceRecovery = false;
    bool m_isCompleted = false;
    bool m_isInStatusLine = false;
    bool m_isInTestRadio = false;
    bool m_isInSynchroMenu = false;
    bool m_isCheckSynchro = false;
    bool m_isTestSynchro = false;
    QString m_quickStartFileName;

    QTranslator m_translator;

    // Helper and device objects.
    InfoBarMessage *m_infoBarMessage = nullptr;
    std::unique_ptr<MsgBox> m_messageBox;
    std::unique_ptr<InputBox> m_inputBox;
    std::unique_ptr<InputComboBox> m_inputComboBox;
    std::unique_ptr<KeyEmitter> m_keyEmitter;
    std::unique_ptr<EventGenerator> m_eventGenerator;
    ImageProvider *m_imageProvider = nullptr;
    SystemHw *m_systemHw = nullptr;
    GPS *m_gps = nullptr;
    PendrelDevice *m_pendrelDevice = nullptr;
    Printer *m_printer = nullptr;
    Serial *m_serial = nullptr;
    Clima *m_clima = nullptr;
    BTDevices *m_btDevices = nullptr;

    QSharedPointer<Entities::Synchronizatione> m_lastSynchronization;
    OptionalTicks m_synchroAtTime;
    // m_synchroAtTime for other threads; NoSynchroAt while none is planned.
    static constexpr qint64 NoSynchroAt = std::numeric_limits<qint64>::min();
    std::atomic<qint64> m_synchroAtShared {NoSynchroAt};
    OptionalTicks m_repetitionSynchroAtTime;
    QTimer m_synchroTimer;
    bool m_synchroPulseSent = false;
};

// The process-wide application object: set by main before any worker starts,
// dropped by the quit handler after every worker has stopped.
extern QSharedPointer<Application> application;

} // namespace Vq::Kov3::UI
