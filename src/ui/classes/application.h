#pragma once

#include "mailbox.h"
#include "timersoftware.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QSharedPointer>
#include <QString>
#include <QThread>
#include <QVariantList>

#include <array>
#include <atomic>
#include <memory>

class QGuiApplication;
class QQmlApplicationEngine;
class QQmlContext;
class QQuickWindow;

namespace Vq::Kov3::UI {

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
    void loadDevicesSettings();
    void loadSettings();
    void saveSettings();

    // Workers.
    void startAllThreads();
    Q_INVOKABLE void startThreads();
    Q_INVOKABLE void suspendThreads();
    Q_INVOKABLE void resumeThreads();
    Q_INVOKABLE void closeThreads();
    Q_INVOKABLE void closeRaceThreads();
    Q_INVOKABLE void closeRace();
    Q_INVOKABLE void closeRace(bool deleteFile);
    // The ordered shutdown, run once from the quit handler.
    void aboutToQuit();
    void deleteVars();

    // Raw-event lists, mailboxes and channel names.
    void createRawEventsLists();
    RawEventsListModel *getRawEventsList(int index) const;
    Q_INVOKABLE QVariantList getPhysicalChannelStrings() const;
    Q_INVOKABLE int getRadioChannelBit(uint index) const;
    Q_INVOKABLE bool isBufferedEvent(bool resendAllMessage = false, bool askToDelete = true);
    QString physicalChannelString(int physicalChannel) const;
    const QMap<int, int> &defaultPhysic2Logic() const { return m_defaultPhysic2Logic; }

    Q_INVOKABLE static QString generateGUID();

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
    uint radioChannel() const { return m_radioChannel; }
    QString databaseDirectory() const { return m_databaseDirectory; }
    QString databaseFileName() const { return m_databaseFileName; }

    Q_INVOKABLE void resetLogFile();

    QQmlApplicationEngine *engine() const { return m_engine; }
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

private:
    // Creates a worker in a new thread of that name, not yet started.
    template<typename T>
    T *createWorkerThread(const QString &name);
    void setContextProperty(const QString &name, QObject *object);
    void buildPhysicalChannelStrings();
    void removeRaceFile();

    QGuiApplication *m_guiApplication;
    QQmlApplicationEngine *m_engine;
    QQmlContext *m_rootContext;
    QMutex m_raceMutex;
    // The thread inside closeRace, so that a nested call there returns at once.
    std::atomic<QThread *> m_closeRaceThread {nullptr};
    QQuickWindow *m_mainWindow = nullptr;
    ServiceThread *m_serviceThread = nullptr;
    HandleProtobufBTThread *m_handleProtobufBTThread = nullptr;
    QString m_databaseDirectory;
    QString m_databaseName;
    QString m_databaseFileName;
    QMap<int, QString> m_physicalChannelStrings;
    QMap<int, int> m_defaultPhysic2Logic;
    uint m_radioChannel = 0;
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
    QSettings m_settings;
    QPointer<QObject> m_componentObject;
    bool m_raceCorrectlyClosed = true;
    std::array<RawEventsListModel *, RawEventsListCount> m_rawEventsLists {};
    HandleEvents *m_handleEventsThread = nullptr;
    bool m_quitDone = false;
};

// The process-wide application object: set by main before any worker starts,
// dropped by the quit handler after every worker has stopped.
extern QSharedPointer<Application> application;

} // namespace Vq::Kov3::UI
