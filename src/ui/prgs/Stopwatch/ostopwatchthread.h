#pragma once

#include "event.h"
#include "result.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QThread>
#include <QVariant>
#include <QWaitCondition>

#include <atomic>

#include <boost/optional.hpp>

namespace Vq::Kov3::UI {

class PrgOStopwatch;
class RunningRace;
class EventsListModelEx;
class RankingsListModelEx;
class RunningDisplayboard;
class Serial;
class Printer;
class CyclicHandlerEx;
class NextTosListModelEx;
class KeyControl;

using EventPtr = QSharedPointer<Entities::Event>;

// One row of the stopwatch screen: a competitor in the start row, on course
// in the list, or expected at the finish in the stop row.
struct StopwatchRow
{
    int status = 1; // STEnum::ROW_STATUS_CLEARED
    boost::optional<quint32> run;
    boost::optional<quint32> bibNumber;
    boost::optional<quint32> prevBibNumber;
    EventPtr lastEvent;
    EventPtr startEvent;
    boost::optional<qint64> baseTime;
    boost::optional<qint64> assignTime;

    bool sameCompetitor(const StopwatchRow &other) const
    {
        return bibNumber == other.bibNumber && run == other.run;
    }
};
using StopwatchRowPtr = QSharedPointer<StopwatchRow>;

// The stopwatch worker: takes impulses from the raw-event lists, credits
// them to the rows' competitors, stores them and publishes every row change.
// Rows are guarded by the program's rowsMutex; the worker's own mutex only
// serves suspend and resume.
class OStopwatchThread : public QObject
{
    Q_OBJECT

public:
    static constexpr int Mailbox = 3;
    static constexpr int StopRow = 65535;
    enum Command { CmdQuit = -1, CmdStartListChanged = 2, CmdAutoStart = 9, CmdEvents = 11, CmdRefresh = 13 };
    enum ImpulseKind { StartImpulse = 0, StopImpulse = 1, LapImpulse = 2 };

    OStopwatchThread(PrgOStopwatch *program, QObject *form, QObject *parent = nullptr);
    ~OStopwatchThread() override;

    // ---- rows (each takes the rows lock) ----
    StopwatchRowPtr getRow(int index) const;
    int rowCount() const;
    int rowIndexOf(int bib, int run) const;
    StopwatchRowPtr insertRow(int index);
    void addRows(int n);
    void clearAllRows();
    void setRowStatus(int index, int status);
    static void resetRowData(StopwatchRow &row);
    void saveRowBibKeys(int index);
    void publishCategory();
    bool anyRowRunning() const;

    // ---- row output ----
    void publishRow(int index, bool force = false);
    void showRowResult(int index, bool output);
    void clearRow(int index, bool cascade, bool full);
    void copyStopRowToRow(int index);
    void loadStopRowFromRow(int index);
    bool hasNextArrival();
    bool isShownOnDisplayboard(const boost::optional<quint32> &bib, const boost::optional<quint32> &run) const;
    void showRowOnDisplayboard(const boost::optional<quint32> &bib, const boost::optional<quint32> &run);
    void showResultOnDisplayboard(const boost::optional<quint32> &bib, const boost::optional<quint32> &run,
                                  int logicalChannel);

    // ---- restore and next competitor ----
    void resetRows();
    void rebuildRows();
    void loadRowBibNumbers(int index);
    void advanceStartRow(bool push, const boost::optional<bool> &up);
    void advanceStopRow();
    void stepStopRow(bool backward);
    void loadCategory();
    void addBibToCategoryGroup(uint bib, uint run);

    // ---- storage ----
    void loadFinishTimeLimit();
    EventPtr storeRowEvent(int index, uint logicalChannel, const EventPtr &impulse, quint64 flags);
    EventPtr storeManualRowEvent(int index, uint logicalChannel, const boost::optional<qint64> &time, quint64 flags);
    void declareRowDnfAtTime(int index, bool automatic);
    void storeSkippedEvent(const EventPtr &impulse, quint64 flags, const boost::optional<quint32> &bib);
    EventPtr storeUnassignedEvent(int index, uint logicalChannel, const EventPtr &impulse, quint64 flags);

    // ---- impulses ----
    boost::optional<int> takeNextImpulse(EventPtr &impulse);
    bool isOutOfReference(int index, const EventPtr &event);
    void handleStart(const EventPtr &impulse);
    void handleStop(const EventPtr &impulse);
    void handleLap(const EventPtr &impulse);

    // ---- declarations and bib entry ----
    void declareDNS(int bib, int run);
    bool declareDNF(int bib, int run);
    bool declareRowDNF(int index, bool automatic);
    bool declareDSQ(int bib, int run);
    bool declareRowDSQ(int index);
    bool declareAnnul(int bib, int run, bool ask, bool moveToStop);
    bool declareRowAnnul(int index, bool ask, bool moveToStop);
    bool applyBibNumber(int index, int bib, int run, int *accepted = nullptr);
    void setBibNumberToRow(int index, int bib, int run);
    void renumberRow(int index, int bib, int run);
    void swapRows(int a, int b);
    // The keypad entry on a row's number field (the bib-entry worker's
    // thread): blocks until the operator ends it or the race closes.
    void setBibNumber(int index, QObject *inputItem, KeyControl *keyControl);

    // ---- control ----
    void suspend();
    void resume();
    void saveCategory();
    // Lets go of a question the worker is waiting for (the race closes).
    void releaseOperatorWait();
    quint64 loopIterations() const { return m_iterations.load(); }
    qint64 finishTimeLimit = 0;

public Q_SLOTS:
    void process();
    void quitHandler();
    void eventReceived();
    void onDeclareRowDNF(int row);
    void onDeclareRowAnnul(int row, bool ask);
    void onRecoverLastAnnulledEvent(int row);
    void onAnnullLastEvent(int row);
    void onDeclareDNS(int bibNumber, int run);
    void onDeclareRowDSQ(int row);
    void onSetCategory();
    void onKeyPressed(int key, int modifiers);
    void onSetDispBibNumber(const QString &bibNumberString);
    void onEnableConfirmGauge();
    void onForerunnerChanged(bool enabled);
    void onCurrentRunChanged();
    void refreshBoard();

Q_SIGNALS:
    void quit();
    void finished();
    void bibNumberChanged(int index, int bibNumber);
    void runChanged(int index, int run);
    void timeChanged(int index, QVariant time, QString timeString);
    void lapDataChanged(int index, int logicalChannel, int flag, QVariant time, QString timeString);
    void speedDataChanged(int index, QString text);
    void statusChanged(int index, int status);
    void stopRankChanged(int index, int rank, QString gap);
    void categoryChanged(QString text);

private:
    void connectSignals(PrgOStopwatch *program, QObject *form);
    void crnOStopwatch();
    void confirmHandled(const EventPtr &impulse);
    void handleAutoStart(const QVariant &bibValue, const QVariant &runValue);
    void closeConfirmWindows();
    void startRowStarted(const EventPtr &start);
    void stopRowFollowsStart(uint bib, const EventPtr &start);
    boost::optional<quint32> nextStopCompetitor(bool *found);
    QList<quint32> finishQueue() const;
    int displayMode() const;
    uint currentRun() const;
    bool askOperator(const QString &question);
    void outputEvent(const EventPtr &event, char kind);
    void sendBoard(int track, int operation, const boost::optional<quint32> &bib, int run, int logicalChannel);
    void sendSerialLine(char prefix, quint32 bib);
    void setUiStatus(int status);
    // Emptying the start or stop row's number: a timed row gives its impulse
    // back (true: the entry ends there), an untimed one loses its bib.
    bool clearTimedStartStopRow(int index, const boost::optional<quint32> &initial, uint run);

    PrgOStopwatch *prg = nullptr;
    QPointer<QObject> form;
    RunningRace *race = nullptr;
    EventsListModelEx *eventsModel = nullptr;
    RunningDisplayboard *displayboard = nullptr;
    RankingsListModelEx *rankings = nullptr;
    Serial *serial = nullptr;
    Printer *printer = nullptr;
    CyclicHandlerEx *cyclicHandler = nullptr;
    NextTosListModelEx *nextTos = nullptr;
    QList<QMetaObject::Connection> connections;
    QMutex mutex;
    QWaitCondition condition;
    boost::optional<quint32> dispBibNumber;
    EventPtr lastStartEvent, lastStopEvent, lastAnnulledStartEvent, lastAnnulledStopEvent;
    boost::optional<quint32> startSerialMemory, stopSerialMemory;
    QList<StopwatchRowPtr> rows;
    int category = 0;
    bool isSuspended = false;
    bool isParked = false;
    std::atomic_bool isQuit {false};
    std::atomic_bool m_releaseWait {false};
    std::atomic<quint64> m_iterations {0};
    StopwatchRowPtr startRow, stopRow;
    // The result the stop row showed last, with its rank and gap (under the
    // rows lock); the list row of the same competitor takes it over while
    // the thread named here copies the stop row into it.
    struct ShownResult
    {
        EventPtr last;
        Result result;
        int rank = 0;
        QString gap;
    } m_stopShown;
    std::atomic<QThread *> m_reuseStopResultIn {nullptr};
    // The start and stop rows' bib keys as last written, by key.
    QHash<QString, QString> m_savedBibKeys;
};

} // namespace Vq::Kov3::UI
