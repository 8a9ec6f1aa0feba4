#pragma once

#include "event.h"

#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QWaitCondition>

#include <atomic>

#include <boost/optional.hpp>

namespace Vq::Kov3::UI {

class PrgOBackup;
class RunningRace;
class EventsListModelEx;
class KeyControl;
class Serial;
class Printer;

// The backup worker: takes impulses from the raw-event lists and stores each
// at once with the current bib; the time stays shown for the confirmation
// window, within which the operator may type the bib that time belongs to.
// Mailbox 3 brings its commands: 11 impulses, 2 close the window, 1 bib
// entry, -1 quit, 18 and 23 annul, 24 and 25 skip (others are ignored).
class OBackupThread : public QObject
{
    Q_OBJECT

public:
    using EventPtr = QSharedPointer<Entities::Event>;
    static constexpr int Mailbox = 3;
    static constexpr int MaxBib = 59999;
    enum Command {
        CmdQuit = -1,
        CmdBibEntry = 1,
        CmdCloseWindow = 2,
        CmdEvents = 11,
        CmdAnnul = 18,
        CmdAnnulAll = 23,
        CmdSkip = 24,
        CmdSkipAll = 25
    };
    enum ImpulseList { StartList = 0, StopList = 1, LapList = 2 };

    OBackupThread(PrgOBackup *prg, QObject *form, QObject *parent = nullptr);
    ~OBackupThread() override;

    void resume();
    void saveCurrentBib();
    boost::optional<int> currentBib() const;
    bool isTimeShown() const { return m_isTimeShown.load(); }
    quint64 loopIterations() const { return m_iterations.load(); }

public Q_SLOTS:
    void process();
    void quitHandler();
    void eventReceived();
    void onBibNumberCheckFocus();
    void onTimeCheckFocus();
    void timeOutEditTimer();
    void onKeyPressed(int key, int modifiers);
    void onDeclareDNF(int bibNumber, int run);
    void onDeclareDNS();
    void onAnnulEvent();
    void onSkipEvent();
    void onAnnulAllEvents();
    void onSkipAllEvents();

Q_SIGNALS:
    void quit();
    void finished();
    void timeChanged(QString text);
    void runChanged(QString text);
    void timeWithTimerChanged(QString text);
    void bibNumberChanged(QString text);
    void logicalChannelChanged(int logicalChannel);

private:
    void connectSignals(PrgOBackup *program, QObject *formObject);
    void runCommand(int command);
    void takeAndStore();
    bool storeImpulse(const EventPtr &impulse, int list);
    void closeWindow();
    void endShownTime();
    void setCurrentBib(const boost::optional<int> &bib);
    void showCurrentBib();
    void applyBibMode();
    bool editTimerRunning() const;
    void startEditTimer();
    void stopEditTimer();
    void outputEvent(const EventPtr &event, char kind);
    void printEvent(const EventPtr &event, const boost::optional<uint> &forcedKind = boost::none);
    void printClima(const EventPtr &event);
    void printSeparator();
    void warnEventExists();
    void postUnlessQueued(int command);
    EventPtr lastEvent() const;
    static quint64 listFlag(int list);

    // ---- bib entry ----
    void bibEntry();
    // The key ending an entry with a time shown: true when the entry ends.
    bool confirmEnteredBib();
    bool skipShownFromEntry(bool all);
    bool annulShownFromEntry(bool all);

    // ---- annul and skip ----
    void annulShown(bool all);
    void skipShown(bool all);
    void annulWaitingImpulses();
    void skipWaitingImpulses(bool print);
    int askAll(bool annul);
    bool isConfirming(int answer) const;
    bool canAnnul() const;
    bool canSkip() const;

    PrgOBackup *prg = nullptr;
    QPointer<QObject> form;
    QPointer<QObject> inputNumber;
    QPointer<QObject> txtTime;
    RunningRace *race = nullptr;
    EventsListModelEx *eventsModel = nullptr;
    Serial *serial = nullptr;
    Printer *printer = nullptr;
    KeyControl *keyControl = nullptr;
    QList<QMetaObject::Connection> connections;
    QMutex mutex;
    QWaitCondition condition;
    bool isSuspended = false;
    bool isParked = false;
    std::atomic_bool isQuit {false};
    std::atomic_bool m_isTimeShown {false};
    bool stnMark = false;
    bool pendingImpulse = false;
    // 0: no current bib.
    std::atomic<int> m_currentBib {0};
    EventPtr shownEvent;
    std::atomic<quint64> m_iterations {0};
};

} // namespace Vq::Kov3::UI
