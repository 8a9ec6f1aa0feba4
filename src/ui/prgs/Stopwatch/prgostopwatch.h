#pragma once

#include "stenum.h"

#include <QMetaObject>
#include <QObject>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <QVariant>

#include <boost/optional.hpp>

namespace Vq::Kov3::UI {

class RunningRace;
class RunningDisplayboard;
class EventsListModelEx;
class CyclicHandlerEx;
class OStopwatchThread;
class HandleBibNumberThread;

// The stopwatch program: its settings, its presets, its worker and the
// signals its form follows. The worker does the timing in its own thread and
// shares the rows with this object under rowsMutex.
class PrgOStopwatch : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int configuration READ getConfiguration WRITE setConfigurationValue NOTIFY configurationChanged)
    Q_PROPERTY(bool isPrintAllNetTimesAtStop READ getIsPrintAllNetTimesAtStop WRITE setIsPrintAllNetTimesAtStop NOTIFY isPrintAllNetTimesAtStopChanged)
    Q_PROPERTY(qint64 confirmTimeStart READ getConfirmTimeStart WRITE setConfirmTimeStart NOTIFY confirmTimeStartChanged)
    Q_PROPERTY(qint64 confirmTimeLap READ getConfirmTimeLap WRITE setConfirmTimeLap NOTIFY confirmTimeLapChanged)
    Q_PROPERTY(qint64 confirmTimeStop READ getConfirmTimeStop WRITE setConfirmTimeStop NOTIFY confirmTimeStopChanged)
    Q_PROPERTY(int currentUiStatus READ getCurrentUiStatus WRITE setCurrentUiStatus NOTIFY currentUIStatusChanged)
    Q_PROPERTY(int startAutoSearch READ getStartAutoSearch WRITE setStartAutoSearch NOTIFY startAutoSearchChanged)
    Q_PROPERTY(bool isBlockStartEvents READ getIsBlockStartEvents WRITE setIsBlockStartEvents NOTIFY isBlockStartEventsChanged)
    Q_PROPERTY(bool isBlockStopEvents READ getIsBlockStopEvents WRITE setIsBlockStopEvents NOTIFY isBlockStopEventsChanged)
    Q_PROPERTY(int stopAutoSearch READ getStopAutoSearch WRITE setStopAutoSearch NOTIFY stopAutoSearchChanged)
    Q_PROPERTY(bool isStopAutoStore READ getIsStopAutoStore WRITE setIsStopAutoStore NOTIFY isStopAutoStoreChanged)
    Q_PROPERTY(bool isLapModeAuto READ getIsLapModeAuto WRITE setIsLapModeAuto NOTIFY isLapModeAutoChanged)
    Q_PROPERTY(bool isSkipIsOutAcceptanceWindow READ getIsSkipIsOutAcceptanceWindow WRITE setIsSkipIsOutAcceptanceWindow NOTIFY isSkipIsOutAcceptanceWindowChanged)
    Q_PROPERTY(int printStartTimeMode READ getPrintStartTimeMode WRITE setPrintStartTimeMode NOTIFY printStartTimeModeChanged)
    Q_PROPERTY(int printIntermediateTimeMode READ getPrintIntermediateTimeMode WRITE setPrintIntermediateTimeMode NOTIFY printIntermediateTimeModeChanged)
    Q_PROPERTY(bool isFirstCompetitorForReferenceTime READ getIsFirstCompetitorForReferenceTime WRITE setIsFirstCompetitorForReferenceTime NOTIFY isFirstCompetitorForReferenceTimeChanged)
    Q_PROPERTY(bool isConfirmGaugeDisabled READ getIsConfirmGaugeDisabled WRITE setIsConfirmGaugeDisabled NOTIFY isConfirmGaugeDisabledChanged)

public:
    explicit PrgOStopwatch(RunningRace *race, QObject *parent = nullptr);
    ~PrgOStopwatch() override;

    RunningRace *race() const { return m_race; }
    OStopwatchThread *worker() const { return m_worker; }
    HandleBibNumberThread *bibEntryWorker() const { return m_bibWorker; }
    // The scheduler of the displays that follow the clock: the application's,
    // unless another is handed over before init.
    CyclicHandlerEx *cyclicHandler() const;
    void setCyclicHandler(CyclicHandlerEx *handler) { m_cyclicHandler = handler; }
    QRecursiveMutex rowsMutex;

    Q_INVOKABLE void init(QObject *form);
    Q_INVOKABLE void setIdConfiguration(const QString &idConfiguration);
    Q_INVOKABLE void setConfiguration();
    Q_INVOKABLE void configStandard();
    Q_INVOKABLE void configAlpineSki();
    Q_INVOKABLE void configNordicSki();
    Q_INVOKABLE bool checkQuit() { return true; }
    Q_INVOKABLE void resetSetCurrentUiStatus();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void refreshNextToStart();
    Q_INVOKABLE bool checkStartNumber(const QString &bibNumberText, bool setIfReady);
    Q_INVOKABLE bool checkStopNumber(const QString &bibNumberText, bool setIfReady);
    Q_INVOKABLE bool confirmStartNumberEvent();
    Q_INVOKABLE bool confirmStopNumberEvent();
    Q_INVOKABLE bool changeBibNumber(int fromBibNumber, int toBibNumber);
    Q_INVOKABLE void checkEnableForerunner();
    Q_INVOKABLE bool declareAnnul(int bibNumber, int run, bool ask);
    Q_INVOKABLE bool declareDSQ(int bibNumber, int run);
    Q_INVOKABLE bool declareDNF(int bibNumber, int run);
    Q_INVOKABLE int getRowStatus(int bibNumber, int run);
    Q_INVOKABLE int getRowIndex(int row);
    Q_INVOKABLE void clearDisplayboard();
    Q_INVOKABLE void lockDisplayboard();
    Q_INVOKABLE void addToDisplayboard(int bibNumber);
    Q_INVOKABLE void suspendThread();
    Q_INVOKABLE void resumeThread();

    void closeThreads();
    void saveCategory();
    // An automatic start of the service worker: the worker files the bib in
    // its category group; the program keeps the list of those it was handed.
    void addBibToCategoryGroup(qint64 bibNumber, qint64 run);
    QList<QPair<qint64, qint64>> autoStartedBibs() const { return m_autoStarted; }
    void printRaceHeader(bool printName);
    int getDisplayMode() const;
    // The displays that follow the clock: the status refresh (memories, gauges,
    // displayboard number) and the running times of the rows.
    void refreshProgramStatus(unsigned slot);
    void showRunningTimeOStopwatch(unsigned slot);
    // Called by the displayboard's running displays: the board shows again what the rows hold.
    void refreshDisplayboard();

    int getConfiguration() const { return configuration; }
    void setConfigurationValue(int value) { configuration = value; }
    bool getIsPrintAllNetTimesAtStop() const { return isPrintAllNetTimesAtStop; }
    void setIsPrintAllNetTimesAtStop(bool value);
    qint64 getConfirmTimeStart() const { return confirmTimeStart; }
    void setConfirmTimeStart(qint64 ticks);
    qint64 getConfirmTimeLap() const { return confirmTimeLap; }
    void setConfirmTimeLap(qint64 ticks);
    qint64 getConfirmTimeStop() const { return confirmTimeStop; }
    void setConfirmTimeStop(qint64 ticks);
    int getCurrentUiStatus() const { return currentUiStatus; }
    void setCurrentUiStatus(int value);
    int getStartAutoSearch() const { return startAutoSearch; }
    void setStartAutoSearch(int value);
    bool getIsBlockStartEvents() const { return isBlockStartEvents; }
    void setIsBlockStartEvents(bool value);
    bool getIsBlockStopEvents() const { return isBlockStopEvents; }
    void setIsBlockStopEvents(bool value);
    int getStopAutoSearch() const { return stopAutoSearch; }
    void setStopAutoSearch(int value);
    bool getIsStopAutoStore() const { return isStopAutoStore; }
    void setIsStopAutoStore(bool value);
    bool getIsLapModeAuto() const { return isLapModeAuto; }
    void setIsLapModeAuto(bool value);
    bool getIsSkipIsOutAcceptanceWindow() const { return isSkipIsOutAcceptanceWindow; }
    void setIsSkipIsOutAcceptanceWindow(bool value);
    int getPrintStartTimeMode() const { return printStartTimeMode; }
    void setPrintStartTimeMode(int value);
    int getPrintIntermediateTimeMode() const { return printIntermediateTimeMode; }
    void setPrintIntermediateTimeMode(int value);
    bool getIsFirstCompetitorForReferenceTime() const { return isFirstCompetitorForReferenceTime; }
    void setIsFirstCompetitorForReferenceTime(bool value);
    bool getIsConfirmGaugeDisabled() const { return isConfirmGaugeDisabled; }
    void setIsConfirmGaugeDisabled(bool value);

    // The program's settings; the open race loads and saves the stored ones
    // directly as race parameters.
    int configuration = STEnum::STANDARD;
    bool isPrintAllNetTimesAtStop = false;
    int confirmTimeStart = 300000;
    int confirmTimeLap = 150000;
    int confirmTimeStop = 300000;
    int currentUiStatus = STEnum::STATUS_SELECTED_BIB_NUMBER;
    int startAutoSearch = STEnum::SEARCH_START_AUTO_UP;
    bool isBlockStartEvents = false;
    bool isBlockStopEvents = false;
    int stopAutoSearch = STEnum::SEARCH_STOP_AUTO_FINISH;
    bool isStopAutoStore = false;
    bool isLapModeAuto = true;
    bool isSkipIsOutAcceptanceWindow = false;
    int printStartTimeMode = STEnum::PRINT_TOD_AT_FINISH;
    int printIntermediateTimeMode = STEnum::PRINT_TOD_AT_EVENT;
    bool isFirstCompetitorForReferenceTime = false;
    bool isConfirmGaugeDisabled = false;

public Q_SLOTS:
    void onQuitFromSettings() { refresh(); }
    void onQmlDestroyed(QObject *obj) { Q_UNUSED(obj) }

Q_SIGNALS:
    void bibNumberChanged(int index, int bibNumber = 0);
    void runChanged(int index, int run = 0);
    void timeChanged(int index, QVariant time = QVariant(), QString timeString = QString());
    void dummyTimeChanged(QVariant time = QVariant(), QString timeString = QString());
    void runningTimeChanged(int index, QVariant time = QVariant());
    void lapDataChanged(int index, int logicalChannel = 0, int flag = 0, QVariant time = QVariant(),
                        QString timeString = QString());
    void speedDataChanged(int index, QString text);
    void statusChanged(int index, int status);
    void stopRankChanged(int index, int rank = 0, QString gap = QString());
    void categoryChanged(QString text);
    void currentUIStatusChanged();
    void closing();
    void configurationChanged();
    void addRow(int row);
    void addRows(int rowToAdd);
    void removeRow(int index);
    void clearRows();
    void isEmptyRows(bool isEmpty);
    void startMemoryChanged(QString text);
    void stopMemoryChanged(QString text);
    void timerStartGaugeChanged(int value, int maxValue);
    void timerStopGaugeChanged(int value, int maxValue);
    void numberDisplayboardChanged(QString text);
    void gaugeDisplayboardChanged(int value);
    void isPrintAllNetTimesAtStopChanged();
    void confirmTimeStartChanged();
    void confirmTimeLapChanged();
    void confirmTimeStopChanged();
    void startAutoSearchChanged();
    void isBlockStartEventsChanged();
    void isBlockStopEventsChanged();
    void stopAutoSearchChanged();
    void isStopAutoStoreChanged();
    void isLapModeAutoChanged();
    void isSkipIsOutAcceptanceWindowChanged();
    void printStartTimeModeChanged();
    void printIntermediateTimeModeChanged();
    void isFirstCompetitorForReferenceTimeChanged();
    void isConfirmGaugeDisabledChanged();

private:
    QString configurationCode() const;
    void applyBaseConfiguration();
    void applyPresetRaceValues(int precision, int unit);
    void applyPresetByCode(const QString &code);
    // GUI-thread side of the rows lock: polls it, keeping the GUI alive.
    bool lockRows();
    // Starts the bib-entry worker beside the stopwatch worker, once.
    void startBibEntryWorker();

    RunningRace *m_race = nullptr;
    QPointer<QObject> m_form;
    OStopwatchThread *m_worker = nullptr;
    HandleBibNumberThread *m_bibWorker = nullptr;
    CyclicHandlerEx *m_cyclicHandler = nullptr;
    QList<QMetaObject::Connection> m_formConnections;
    int m_lastStartMemory = -1;
    int m_lastStopMemory = -1;
    boost::optional<int> m_lastStartGauge;
    boost::optional<int> m_lastStopGauge;
    boost::optional<QString> m_lastBoardNumber;
    boost::optional<int> m_lastBoardGauge;
    QList<QPair<qint64, qint64>> m_autoStarted;
};

} // namespace Vq::Kov3::UI
