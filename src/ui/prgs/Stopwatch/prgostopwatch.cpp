#include "prgostopwatch.h"

#include "programpresets.h"
#include "programthread.h"
#include "application.h"
#include "basedal_qxorm_orvix.h"
#include "configuration.h"
#include "configurationsbiz.h"
#include "cyclichandlerex.h"
#include "datetime.h"
#include "displayboardcommand.h"
#include "eventflags.h"
#include "handlebibnumberthread.h"
#include "kov3enum.h"
#include "ostopwatchthread.h"
#include "printer.h"
#include "race.h"
#include "raweventslistmodel.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "serial.h"
#include "utils.h"
#include "vqexception.h"

#include <QDebug>
#include <QThread>

#include <mutex>

namespace Vq::Kov3::UI {

namespace {

constexpr int SwStatusSlot = CyclicHandler::ProgramRunningTimeEvent;
constexpr int SwRunningTimeSlot = CyclicHandler::RunningTimeEvent;
constexpr int SwInfoColourMs = 3000;
const char *const SwInfoColour = "#d29730";

template<typename T>
bool swAssign(T &member, T value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

PrgOStopwatch::PrgOStopwatch(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
    try {
        // A recalled race shows its preset by name; the values come with its parameters.
        if (m_race && m_race->isNewRace == 2) {
            const QString code = configurationCode();
            if (code == QLatin1String("ST_ST"))
                configuration = STEnum::STANDARD;
            else if (code == QLatin1String("ST_AS"))
                configuration = STEnum::ALPINE_SKI;
            else if (code == QLatin1String("ST_NS"))
                configuration = STEnum::NORDIC_SKI;
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

PrgOStopwatch::~PrgOStopwatch()
{
    qDebug() << "********Init ~PrgOStopwatch********";
    // The race stops the workers first; a worker left here would outlive its program.
    if (m_worker)
        closeThreads();
    for (const auto &c : std::as_const(m_formConnections))
        disconnect(c);
    qDebug() << "********~PrgOStopwatch********";
}

QString PrgOStopwatch::configurationCode() const
{
    if (!m_race || !m_race->getRace())
        return QString();
    const auto configuration = m_race->getRace()->getIdConfiguration();
    return configuration ? configuration->getIdConfiguration() : QString();
}

// ---- settings ----

#define SW_SETTER(Name, Member, Type, Signal)                                                                  \
    void PrgOStopwatch::Name(Type value)                                                                       \
    {                                                                                                          \
        if (swAssign(Member, value))                                                                           \
            Q_EMIT Signal();                                                                                   \
    }

SW_SETTER(setIsPrintAllNetTimesAtStop, isPrintAllNetTimesAtStop, bool, isPrintAllNetTimesAtStopChanged)
SW_SETTER(setCurrentUiStatus, currentUiStatus, int, currentUIStatusChanged)
SW_SETTER(setStartAutoSearch, startAutoSearch, int, startAutoSearchChanged)
SW_SETTER(setIsBlockStartEvents, isBlockStartEvents, bool, isBlockStartEventsChanged)
SW_SETTER(setIsBlockStopEvents, isBlockStopEvents, bool, isBlockStopEventsChanged)
SW_SETTER(setStopAutoSearch, stopAutoSearch, int, stopAutoSearchChanged)
SW_SETTER(setIsStopAutoStore, isStopAutoStore, bool, isStopAutoStoreChanged)
SW_SETTER(setIsLapModeAuto, isLapModeAuto, bool, isLapModeAutoChanged)
SW_SETTER(setIsSkipIsOutAcceptanceWindow, isSkipIsOutAcceptanceWindow, bool, isSkipIsOutAcceptanceWindowChanged)
SW_SETTER(setPrintStartTimeMode, printStartTimeMode, int, printStartTimeModeChanged)
SW_SETTER(setPrintIntermediateTimeMode, printIntermediateTimeMode, int, printIntermediateTimeModeChanged)
SW_SETTER(setIsFirstCompetitorForReferenceTime, isFirstCompetitorForReferenceTime, bool,
          isFirstCompetitorForReferenceTimeChanged)
#undef SW_SETTER

// The confirm times travel as 64-bit values and are kept in 32 bits.
void PrgOStopwatch::setConfirmTimeStart(qint64 ticks)
{
    if (ticks != qint64(confirmTimeStart)) {
        confirmTimeStart = int(ticks);
        Q_EMIT confirmTimeStartChanged();
    }
}

void PrgOStopwatch::setConfirmTimeLap(qint64 ticks)
{
    if (ticks != qint64(confirmTimeLap)) {
        confirmTimeLap = int(ticks);
        Q_EMIT confirmTimeLapChanged();
    }
}

void PrgOStopwatch::setConfirmTimeStop(qint64 ticks)
{
    if (ticks != qint64(confirmTimeStop)) {
        confirmTimeStop = int(ticks);
        Q_EMIT confirmTimeStopChanged();
    }
}

void PrgOStopwatch::setIsConfirmGaugeDisabled(bool value)
{
    if (!m_worker)
        return;
    QMutexLocker locker(&rowsMutex);
    isConfirmGaugeDisabled = value;
}

void PrgOStopwatch::resetSetCurrentUiStatus()
{
    if (currentUiStatus != STEnum::STATUS_SELECTED_BIB_NUMBER) {
        currentUiStatus = STEnum::STATUS_SELECTED_BIB_NUMBER;
        Q_EMIT currentUIStatusChanged();
    }
}

// ---- presets ----

void PrgOStopwatch::applyPresetRaceValues(int precision, int unit)
{
    m_race->timePrecision = precision;
    m_race->precisionUnit = unit;
    m_race->roundingThreshold = 0;
    m_race->displayMode = Kov3Enum::SHOW_TOTAL;
    if (Printer *printer = application ? application->printer() : nullptr)
        printer->isPrintCrono = true;
}

void PrgOStopwatch::applyBaseConfiguration()
{
    if (!m_race)
        return;
    RunningDisplayboard *board = m_race->getDisplayboard();
    // The line-protocol board shows the running time.
    ProgramPresets::applyBoardPreset(m_race, {83});
    applyPresetRaceValues(2, 500);
    if (board)
        board->isRunningTimeWithDecimal = true;

    ProgramPresets::applyTimingChannels(m_race);

    if (Serial *serial = application ? application->serial() : nullptr) {
        for (uint key = 1; key <= 7; ++key)
            serial->setPcOfflineOn(key, true);
        for (const char *name : {"isTimeOnline", "isTotalTimeOnline", "isRunTimeOnline", "isLapTimeOnline",
                                 "isSkippedOnline", "isSpeedOnline", "isTimeOffline", "isTotalTimeOffline",
                                 "isRunTimeOffline", "isLapTimeOffline", "isNpNaSqOffline", "isSkippedOffline",
                                 "isSpeedOffline"}) {
            if (serial->metaObject()->indexOfProperty(name) >= 0)
                serial->setProperty(name, true);
        }
    }

}

void PrgOStopwatch::configStandard()
{
    configuration = STEnum::STANDARD;
    if (m_race) {
        applyPresetRaceValues(2, 500);
        m_race->isGapEnabled = false;
        m_race->tieMode = 0;
        m_race->lapToBeStop = 0;
    }
    isPrintAllNetTimesAtStop = true;
    isStopAutoStore = true;
    confirmTimeStart = 0;
    confirmTimeLap = 0;
    confirmTimeStop = 0;
    startAutoSearch = STEnum::SEARCH_START_MANUAL;
    stopAutoSearch = STEnum::SEARCH_STOP_MANUAL;
    isSkipIsOutAcceptanceWindow = false;
}

void PrgOStopwatch::configAlpineSki()
{
    configuration = STEnum::ALPINE_SKI;
    if (m_race) {
        applyPresetRaceValues(2, 500);
        m_race->isGapEnabled = false;
        m_race->tieMode = 0;
        m_race->lapToBeStop = 0;
    }
    isPrintAllNetTimesAtStop = true;
    isStopAutoStore = true;
    confirmTimeStart = 0;
    confirmTimeLap = 150000;
    confirmTimeStop = 300000;
    startAutoSearch = STEnum::SEARCH_START_AUTO_UP;
    stopAutoSearch = STEnum::SEARCH_STOP_LAST_ARRIVED;
    isSkipIsOutAcceptanceWindow = true;
    isBlockStartEvents = true;
    isBlockStopEvents = true;
}

void PrgOStopwatch::configNordicSki()
{
    configuration = STEnum::NORDIC_SKI;
    if (m_race) {
        applyPresetRaceValues(3, 5000);
        m_race->isGapEnabled = false;
        m_race->tieMode = 1;
        m_race->lapToBeStop = 0;
    }
    isPrintAllNetTimesAtStop = false;
    isStopAutoStore = true;
    confirmTimeStart = 0;
    confirmTimeLap = 150000;
    confirmTimeStop = 300000;
    startAutoSearch = STEnum::SEARCH_START_AUTO_UP;
    stopAutoSearch = STEnum::SEARCH_STOP_AUTO_FINISH;
    isSkipIsOutAcceptanceWindow = true;
}

void PrgOStopwatch::applyPresetByCode(const QString &code)
{
    if (code == QLatin1String("ST_ST"))
        configStandard();
    else if (code == QLatin1String("ST_AS"))
        configAlpineSki();
    else if (code == QLatin1String("ST_NS"))
        configNordicSki();
}

void PrgOStopwatch::setConfiguration()
{
    try {
        if (!m_race)
            return;
        const QString code = configurationCode();
        applyBaseConfiguration();
        applyPresetByCode(code);
        // A recalled race keeps what it stored over the preset.
        if (m_race->isNewRace == 1)
            m_race->saveRaceParameters(QString(), false);
        else
            m_race->loadRaceParameters(QString(), false);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void PrgOStopwatch::setIdConfiguration(const QString &idConfiguration)
{
    try {
        if (!m_race)
            return;
        ProgramPresets::adoptConfiguration(m_race, idConfiguration);
        applyBaseConfiguration();
        applyPresetByCode(idConfiguration);
        m_race->saveRaceParameters(QString(), false);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

// ---- workers ----

void PrgOStopwatch::init(QObject *form)
{
    try {
        if (!m_race)
            return;
        m_race->isExitProgram = m_race->isNewRace != 1;
        m_race->isRestartPending = m_race->isNewRace == 1;
        m_form = form;

        m_worker = new OStopwatchThread(this, form, nullptr);
        startProgramThread(m_worker, QStringLiteral("OStopwatchThread"));

        if (form) {
            m_formConnections << connect(form, SIGNAL(destroyed(QObject *)), this, SLOT(onQmlDestroyed(QObject *)));
            if (form->metaObject()->indexOfSignal("quitFromSettings()") >= 0)
                m_formConnections << connect(form, SIGNAL(quitFromSettings()), this, SLOT(onQuitFromSettings()));
        }

        if (application) {
            if (application->raceRecovery())
                RawEventsListModel::resendAllEventsMessages();
            else
                RawEventsListModel::isBufferedEvent(true, true);
        }
        resumeThread();

        if (CyclicHandlerEx *cyclic = cyclicHandler()) {
            cyclic->stopCyclicEvent(SwStatusSlot);
            const auto slot = cyclic->allocCyclicEvent(
                0, 100, 100, 0, [this](unsigned s) { refreshProgramStatus(s); }, 5000);
            cyclic->setCyclicEvent(SwStatusSlot, slot);
        }
        m_race->isNewRace = 0;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

CyclicHandlerEx *PrgOStopwatch::cyclicHandler() const
{
    if (m_cyclicHandler)
        return m_cyclicHandler;
    return application ? application->cyclicHandler() : nullptr;
}

void PrgOStopwatch::closeThreads()
{
    qDebug() << "********Init stopThread PrgOStopwatch********";
    try {
        if (m_worker)
            m_worker->saveCategory();
        if (CyclicHandlerEx *cyclic = cyclicHandler()) {
            cyclic->stopCyclicEvent(SwStatusSlot);
            cyclic->stopRunningTime();
        }
        // A worker waiting for the operator is let go first: a bib entry
        // ends (changing nothing) before the stopwatch worker is told to quit.
        if (m_worker)
            m_worker->releaseOperatorWait();
        if (m_bibWorker)
            Utils::stopThread(&m_bibWorker, true, boost::none, true);
        if (m_worker) {
            Q_EMIT m_worker->quit();
            m_worker->resume();
            Utils::stopThread(&m_worker, false, boost::none, true);
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    qDebug() << "********stopThread PrgOStopwatch********";
}

void PrgOStopwatch::suspendThread()
{
    if (m_worker)
        m_worker->suspend();
}

void PrgOStopwatch::resumeThread()
{
    if (m_worker) {
        startBibEntryWorker();
        m_worker->resume();
    }
}

void PrgOStopwatch::startBibEntryWorker()
{
    // The screen's first resume (at its init) brings the bib entry along
    // with the stopwatch worker; later resumes find it running.
    if (m_bibWorker || !m_worker)
        return;
    m_bibWorker = HandleBibNumberThread::create(m_form, this);
    m_bibWorker->thread()->start(QThread::InheritPriority);
}

void PrgOStopwatch::saveCategory()
{
    if (m_worker)
        m_worker->saveCategory();
}

void PrgOStopwatch::refresh()
{
    Utils::postMailbox(OStopwatchThread::Mailbox, OStopwatchThread::CmdRefresh);
}

void PrgOStopwatch::refreshNextToStart()
{
    Utils::postMailbox(OStopwatchThread::Mailbox, OStopwatchThread::CmdStartListChanged);
}

bool PrgOStopwatch::lockRows()
{
    // The worker may hold the rows for a while; the GUI keeps turning meanwhile.
    for (int i = 0; i < 400; ++i) {
        if (rowsMutex.tryLock(50))
            return true;
        Utils::processEvents(50);
    }
    return false;
}

int PrgOStopwatch::getDisplayMode() const
{
    if (!m_race)
        return Kov3Enum::NO_DISPLAY_MODE;
    if (m_race->getIsForerunnerEnabled())
        return Kov3Enum::SHOW_FORERUNNER;
    return m_race->displayMode;
}

void PrgOStopwatch::checkEnableForerunner()
{
    try {
        if (!(currentUiStatus & STEnum::STATUS_SELECTED) || !m_race)
            return;
        if (!m_race->getIsForerunnerEnabled() && m_worker && m_worker->anyRowRunning()) {
            Utils::showInfoMessage(tr("Athletes still running!"), SwInfoColourMs, QLatin1String(SwInfoColour));
            return;
        }
        if (CyclicHandlerEx *cyclic = cyclicHandler())
            cyclic->stopRunningTime();
        m_race->displayFlag = false;
        suspendThread();
        m_race->setIsForerunnerEnabled(!m_race->getIsForerunnerEnabled());
        resumeThread();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

// ---- operator entries that go to the worker's rows ----

bool PrgOStopwatch::checkStartNumber(const QString &bibNumberText, bool setIfReady)
{
    Q_UNUSED(setIfReady)
    bool ok = false;
    const int bib = bibNumberText.trimmed().toInt(&ok);
    if (!m_worker || !ok || bib < 0 || !lockRows())
        return false;
    std::unique_lock<QRecursiveMutex> locker(rowsMutex, std::adopt_lock);
    return m_worker->applyBibNumber(0, bib, int(m_race->getCurrentRun()));
}

bool PrgOStopwatch::checkStopNumber(const QString &bibNumberText, bool setIfReady)
{
    Q_UNUSED(setIfReady)
    bool ok = false;
    const int bib = bibNumberText.trimmed().toInt(&ok);
    if (!m_worker || !ok || bib < 0 || !lockRows())
        return false;
    std::unique_lock<QRecursiveMutex> locker(rowsMutex, std::adopt_lock);
    return m_worker->applyBibNumber(OStopwatchThread::StopRow, bib, int(m_race->getCurrentRun()));
}

bool PrgOStopwatch::confirmStartNumberEvent()
{
    if (!m_worker || !lockRows())
        return false;
    std::unique_lock<QRecursiveMutex> locker(rowsMutex, std::adopt_lock);
    m_worker->advanceStartRow(true, boost::none);
    return true;
}

bool PrgOStopwatch::confirmStopNumberEvent()
{
    if (!m_worker || !lockRows())
        return false;
    std::unique_lock<QRecursiveMutex> locker(rowsMutex, std::adopt_lock);
    m_worker->advanceStopRow();
    return true;
}

bool PrgOStopwatch::changeBibNumber(int fromBibNumber, int toBibNumber)
{
    if (!m_worker || !m_race || !lockRows())
        return false;
    std::unique_lock<QRecursiveMutex> locker(rowsMutex, std::adopt_lock);
    const int run = int(m_race->getCurrentRun());
    const int row = m_worker->rowIndexOf(fromBibNumber, run);
    if (row < 0) {
        // Nobody on the screen holds that bib.
        return false;
    }
    return m_worker->applyBibNumber(row, toBibNumber, run);
}

bool PrgOStopwatch::declareAnnul(int bibNumber, int run, bool ask)
{
    if (!m_worker || !lockRows())
        return false;
    std::unique_lock<QRecursiveMutex> locker(rowsMutex, std::adopt_lock);
    const int row = m_worker->rowIndexOf(bibNumber, run);
    return row >= 0 && m_worker->declareRowAnnul(row, ask, false);
}

bool PrgOStopwatch::declareDSQ(int bibNumber, int run)
{
    if (!m_worker || !lockRows())
        return false;
    std::unique_lock<QRecursiveMutex> locker(rowsMutex, std::adopt_lock);
    const int row = m_worker->rowIndexOf(bibNumber, run);
    if (row < 0) {
        Utils::showInfoMessage(tr("Athlete is not started"), 1500, QLatin1String(SwInfoColour));
        return false;
    }
    return m_worker->declareRowDSQ(row);
}

bool PrgOStopwatch::declareDNF(int bibNumber, int run)
{
    if (!m_worker || !lockRows())
        return false;
    std::unique_lock<QRecursiveMutex> locker(rowsMutex, std::adopt_lock);
    const int row = m_worker->rowIndexOf(bibNumber, run);
    if (row < 0) {
        Utils::showInfoMessage(tr("Athlete is not started"), 1500, QLatin1String(SwInfoColour));
        return false;
    }
    return m_worker->declareRowDNF(row, false);
}

int PrgOStopwatch::getRowStatus(int bibNumber, int run)
{
    if (!m_worker)
        return 0;
    QMutexLocker locker(&rowsMutex);
    const int row = m_worker->rowIndexOf(bibNumber, run);
    const auto r = row >= 0 ? m_worker->getRow(row) : StopwatchRowPtr();
    return r ? r->status : 0;
}

int PrgOStopwatch::getRowIndex(int row)
{
    if (!m_worker)
        return -1;
    QMutexLocker locker(&rowsMutex);
    const auto r = m_worker->getRow(row);
    if (!r || !r->bibNumber)
        return -1;
    return int(*r->bibNumber);
}

void PrgOStopwatch::clearDisplayboard()
{
    if (m_race && m_race->getDisplayboard())
        m_race->getDisplayboard()->clear(true, false);
}

void PrgOStopwatch::lockDisplayboard()
{
    if (m_worker)
        QMetaObject::invokeMethod(m_worker, "onSetDispBibNumber", Qt::QueuedConnection,
                                  Q_ARG(QString, QString()));
}

void PrgOStopwatch::addToDisplayboard(int bibNumber)
{
    if (m_worker)
        QMetaObject::invokeMethod(m_worker, "onSetDispBibNumber", Qt::QueuedConnection,
                                  Q_ARG(QString, QString::number(bibNumber)));
}

void PrgOStopwatch::refreshDisplayboard()
{
    if (m_worker)
        QMetaObject::invokeMethod(m_worker, "refreshBoard", Qt::QueuedConnection);
}

// ---- printouts ----

void PrgOStopwatch::printRaceHeader(bool printName)
{
    ProgramPresets::printRaceHeader(m_race, configurationCode(), printName, &PrgOStopwatch::tr);
}

// ---- the displays that follow the clock ----

void PrgOStopwatch::refreshProgramStatus(unsigned slot)
{
    Q_UNUSED(slot)
    try {
        if (!m_race || m_race->isExitProgram)
            return;
        const int startCount = RawEventsListModel::countEvents(0);
        const int stopCount = RawEventsListModel::countEvents(1);

        RunningDisplayboard *board = m_race->getDisplayboard();
        QString boardNumber;
        if (board) {
            const auto last = board->lastCommand(0);
            if (last.bib && !(last.operation & 0x40))
                boardNumber = QString::number(*last.bib);
        }
        if (!m_lastBoardNumber || *m_lastBoardNumber != boardNumber) {
            m_lastBoardNumber = boardNumber;
            Q_EMIT numberDisplayboardChanged(boardNumber);
        }
        if (!m_lastBoardGauge || *m_lastBoardGauge != -1) {
            m_lastBoardGauge = -1;
            Q_EMIT gaugeDisplayboardChanged(-1);
        }

        QMutexLocker locker(&rowsMutex);
        if (startCount != m_lastStartMemory) {
            m_lastStartMemory = startCount;
            Q_EMIT startMemoryChanged(QString::number(startCount));
        }
        if (stopCount != m_lastStopMemory) {
            m_lastStopMemory = stopCount;
            Q_EMIT stopMemoryChanged(QString::number(stopCount));
        }
        if (!m_worker)
            return;
        qint64 now = 0;
        DateTime::getCurrentTicks(now);
        const auto start = m_worker->getRow(0);
        const auto stop = m_worker->getRow(OStopwatchThread::StopRow);
        boost::optional<int> startGauge;
        if (start && currentUiStatus != STEnum::STATUS_EDIT_START_BIB_NUMBER && start->startEvent
            && (start->status & STEnum::ROW_STATUS_STARTED) && start->assignTime && confirmTimeStart != 0
            && now < *start->assignTime + confirmTimeStart)
            startGauge = int(now - *start->assignTime);
        boost::optional<int> stopGauge;
        if (stop && currentUiStatus != STEnum::STATUS_EDIT_STOP_BIB_NUMBER && stop->lastEvent && stop->assignTime) {
            if ((stop->status & STEnum::ROW_STATUS_SHOW_STOP) && isStopAutoStore && confirmTimeStop != 0
                && now < *stop->assignTime + confirmTimeStop)
                stopGauge = int(now - *stop->assignTime);
            if ((stop->status & STEnum::ROW_STATUS_SHOW_LAP) && confirmTimeLap != 0
                && now < *stop->assignTime + confirmTimeLap)
                stopGauge = int(now - *stop->assignTime);
        }
        const int startValue = startGauge.value_or(-1);
        if (!m_lastStartGauge || *m_lastStartGauge != startValue) {
            const int shown = isConfirmGaugeDisabled ? -1 : startValue;
            m_lastStartGauge = shown;
            Q_EMIT timerStartGaugeChanged(shown, confirmTimeStart);
        }
        const int stopValue = stopGauge.value_or(-1);
        if (!m_lastStopGauge || *m_lastStopGauge != stopValue) {
            m_lastStopGauge = stopValue;
            const bool lap = stop && (stop->status & STEnum::ROW_STATUS_SHOW_LAP);
            Q_EMIT timerStopGaugeChanged(stopValue, lap ? confirmTimeLap : confirmTimeStop);
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void PrgOStopwatch::showRunningTimeOStopwatch(unsigned slot)
{
    Q_UNUSED(slot)
    if (!m_race || !m_worker)
        return;
    if (!rowsMutex.tryLock())
        return;
    try {
        qint64 now = 0;
        DateTime::getCurrentTicks(now);
        now -= 5000;
        const uint format = 8195;
        const bool totals = m_race->displayMode == Kov3Enum::SHOW_TOTAL;
        auto runningOf = [&](const StopwatchRowPtr &row, const EventPtr &reference) -> boost::optional<qint64> {
            if (!reference || !reference->getTicks() || now < *reference->getTicks())
                return boost::none;
            qint64 value = now - *reference->getTicks();
            if (totals && row->run && *row->run > 1 && row->baseTime)
                value += *row->baseTime;
            return value;
        };
        auto referenceOf = [&](const StopwatchRowPtr &row) {
            if (m_race->displayMode == Kov3Enum::SHOW_LAP && row->lastEvent)
                return row->lastEvent;
            return row->startEvent;
        };
        const auto start = m_worker->getRow(0);
        const auto stop = m_worker->getRow(OStopwatchThread::StopRow);
        const bool same = start && stop && (start->status & STEnum::ROW_STATUS_STARTED)
            && !(stop->status & STEnum::ROW_STATUS_SHOW_STOP)
            && !(confirmTimeLap != 0 && (stop->status & STEnum::ROW_STATUS_SHOW_LAP))
            && start->bibNumber == stop->bibNumber && start->run == stop->run;
        if (start && start->startEvent && (start->status & STEnum::ROW_STATUS_STARTED)) {
            if (const auto t = runningOf(start, start->startEvent))
                Q_EMIT dummyTimeChanged(QVariant(*t), DateTime::displayRunningTime(*t, format));
        }
        const bool mark = m_race->displayFlag;
        for (int i = m_worker->rowCount() - 1; i >= 1; --i) {
            const auto row = m_worker->getRow(i);
            if (!row || !row->startEvent
                || !(row->status & (STEnum::ROW_STATUS_RUNNING | STEnum::ROW_STATUS_SHOW_LAP)))
                continue;
            const auto t = runningOf(row, referenceOf(row));
            if (!t)
                continue;
            const QString text = DateTime::displayRunningTime(*t, format);
            const bool lap = row->status & STEnum::ROW_STATUS_SHOW_LAP;
            if (lap)
                Q_EMIT runningTimeChanged(i, QVariant(*t));
            else
                Q_EMIT timeChanged(i, QVariant(*t), text);
            if (mark && !same && stop && stop->bibNumber == row->bibNumber && stop->run == row->run) {
                if (currentUiStatus == STEnum::STATUS_EDIT_STOP_BIB_NUMBER
                    && stop->status == STEnum::ROW_STATUS_RUNNING)
                    Q_EMIT timeChanged(OStopwatchThread::StopRow, QVariant(), QString());
                else if (lap)
                    Q_EMIT runningTimeChanged(OStopwatchThread::StopRow, QVariant(*t));
                else
                    Q_EMIT timeChanged(OStopwatchThread::StopRow, QVariant(*t), text);
            }
        }
        if (mark && same) {
            if (currentUiStatus == STEnum::STATUS_EDIT_STOP_BIB_NUMBER && stop->status == STEnum::ROW_STATUS_RUNNING) {
                Q_EMIT timeChanged(OStopwatchThread::StopRow, QVariant(), QString());
            } else if (const auto t = runningOf(start, referenceOf(start))) {
                Q_EMIT timeChanged(OStopwatchThread::StopRow, QVariant(*t), DateTime::displayRunningTime(*t, format));
            }
        }
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "PrgOStopwatch::showRunningTimeOStopwatch", __FILE__, __LINE__);
    }
    rowsMutex.unlock();
}

void PrgOStopwatch::addBibToCategoryGroup(qint64 bibNumber, qint64 run)
{
    m_autoStarted.append({bibNumber, run});
    if (m_worker)
        m_worker->addBibToCategoryGroup(uint(bibNumber), uint(run));
}

} // namespace Vq::Kov3::UI
