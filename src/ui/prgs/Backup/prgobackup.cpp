#include "prgobackup.h"

#include "application.h"
#include "basedal_qxorm_orvix.h"
#include "configuration.h"
#include "configurationsbiz.h"
#include "cyclichandlerex.h"
#include "eventslistmodelex.h"
#include "obackupthread.h"
#include "printer.h"
#include "programpresets.h"
#include "programthread.h"
#include "race.h"
#include "raweventslistmodel.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "sema.h"
#include "serial.h"
#include "utils.h"
#include "vqexception.h"
#include "vqtimer.h"

#include <QDebug>
#include <QThread>

namespace Vq::Kov3::UI {

namespace {

constexpr int BkStatusSlot = CyclicHandler::ProgramRunningTimeEvent;
// Start-light colours.
constexpr int BkSemaRed = 2;
constexpr int BkSemaYellow = 3;
constexpr int BkSemaGreen = 4;
constexpr int BkSemaPixel = 5;
constexpr int BkSemaYellowPixel = 6;
// The displayboard shows the time of day, overwritten from the right.
constexpr uint BkBoardTimeOfDay = 16416;

} // namespace

PrgOBackup::PrgOBackup(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
    , m_editTimer(std::make_unique<VqTimer>())
{
    try {
        // Both presets of a recalled race use bibs.
        if (m_race && m_race->isNewRace == 2) {
            const QString code = configurationCode();
            if (code == QLatin1String("BK_ST") || code == QLatin1String("BK_NO"))
                configuration = 0;
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

PrgOBackup::~PrgOBackup()
{
    // The race stops the worker first; one left here would outlive its program,
    // and so would a status refresh bound to this object.
    if (m_worker)
        closeThreads();
    stopStatusRefresh();
    for (const auto &c : std::as_const(m_formConnections))
        disconnect(c);
}

QString PrgOBackup::configurationCode() const
{
    if (!m_race || !m_race->getRace())
        return QString();
    const auto configuration = m_race->getRace()->getIdConfiguration();
    return configuration ? configuration->getIdConfiguration() : QString();
}

boost::optional<int> PrgOBackup::currentBib() const
{
    return m_worker ? m_worker->currentBib() : boost::none;
}

// ---- settings ----

#define BK_SETTER(Name, Member, Type, Signal)                                                                  \
    void PrgOBackup::Name(Type value)                                                                          \
    {                                                                                                          \
        if (Member != value) {                                                                                 \
            Member = value;                                                                                    \
            Q_EMIT Signal();                                                                                   \
        }                                                                                                      \
    }

BK_SETTER(setCheckEventExist, checkEventExist, bool, checkEventExistChanged)
BK_SETTER(setIsSTNEnabled, isSTNEnabled, bool, isSTNEnabledChanged)
BK_SETTER(setTimeToConfirm, timeToConfirm, int, timeToConfirmChanged)
BK_SETTER(setIsAlwaysInEdit, isAlwaysInEdit, bool, isAlwaysInEditChanged)
BK_SETTER(setIsPrintTimeImmediately, isPrintTimeImmediately, bool, isPrintTimeImmediatelyChanged)
BK_SETTER(setBibMode, bibMode, int, bibModeChanged)
BK_SETTER(setCurrentUiStatus, currentUiStatus, int, currentUIStatusChanged)
#undef BK_SETTER

void PrgOBackup::resetSetCurrentUiStatus()
{
    setCurrentUiStatus(BKEnum::STATUS_SELECTED_BIB_NUMBER);
}

int PrgOBackup::searchNextRun(int bibNumber)
{
    try {
        EventsListModelEx *events = m_race ? m_race->getEventsModel() : nullptr;
        return events ? events->searchNextRun(bibNumber, 1, {}, 0) : 1;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    return 1;
}

// ---- preset ----

void PrgOBackup::applyPreset()
{
    if (!m_race)
        return;
    RunningDisplayboard *board = m_race->getDisplayboard();
    // The board shows the time of day alone.
    ProgramPresets::applyBoardPreset(m_race, {0});

    m_race->timePrecision = 0;
    m_race->precisionUnit = 5;
    m_race->roundingThreshold = 0;
    if (board)
        board->visualizationMode = BkBoardTimeOfDay;

    ProgramPresets::applyTimingChannels(m_race);

    if (Serial *serial = m_race->serial) {
        for (uint type = 1; type <= 7; ++type) {
            serial->setPcOnlineOn(type, true);
            serial->setPcOfflineOn(type, true);
        }
        serial->setIsTimeOnline(true);
        serial->setIsTotalTimeOnline(false);
        serial->setIsRunTimeOnline(false);
        serial->setIsLapTimeOnline(false);
        serial->setIsSkippedOnline(true);
        serial->setIsSpeedOnline(false);
        serial->setIsTimeOffline(true);
        serial->setIsTotalTimeOffline(false);
        serial->setIsRunTimeOffline(false);
        serial->setIsLapTimeOffline(false);
        serial->setIsNpNaSqOffline(false);
        serial->setIsSkippedOffline(true);
        serial->setIsSpeedOffline(false);
    }
    if (Printer *printer = m_race->printer)
        printer->isPrintCrono = true;
}

void PrgOBackup::applyConfigurationCode(const QString &code)
{
    if (code == QLatin1String("BK_ST") || code == QLatin1String("BK_NO")) {
        configuration = 0;
        Q_EMIT configurationChanged();
    }
}

void PrgOBackup::setConfiguration()
{
    try {
        if (!m_race)
            return;
        const QString code = configurationCode();
        applyPreset();
        applyConfigurationCode(code);
        // A recalled race keeps what it stored over the preset.
        if (m_race->isNewRace == 1)
            m_race->saveRaceParameters(QString(), false);
        else
            m_race->loadRaceParameters(QString(), false);
        Q_EMIT isUsingBibsChanged();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void PrgOBackup::setIdConfiguration(const QString &idConfiguration)
{
    try {
        if (!m_race)
            return;
        ProgramPresets::adoptConfiguration(m_race, idConfiguration);
        applyPreset();
        applyConfigurationCode(idConfiguration);
        m_race->saveRaceParameters(QString(), false);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

// ---- the worker ----

void PrgOBackup::init(QObject *form)
{
    try {
        if (!m_race || m_worker)
            return;
        m_race->isExitProgram = m_race->isNewRace != 1;
        m_race->isRestartPending = m_race->isNewRace == 1;
        m_form = form;

        m_worker = new OBackupThread(this, form, nullptr);
        startProgramThread(m_worker, QStringLiteral("OBackupThread"));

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
        m_worker->resume();

        if (CyclicHandlerEx *cyclic = application ? application->cyclicHandler() : nullptr) {
            cyclic->stopCyclicEvent(BkStatusSlot);
            resetStatusCache();
            const auto slot = cyclic->allocCyclicEvent(
                0, 100, 100, 0, [this](unsigned s) { refreshStatus(s); }, 5000);
            cyclic->setCyclicEvent(BkStatusSlot, slot);
        } else {
            resetStatusCache();
        }
        m_race->isNewRace = 0;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void PrgOBackup::stopStatusRefresh()
{
    if (CyclicHandlerEx *cyclic = application ? application->cyclicHandler() : nullptr)
        cyclic->stopCyclicEvent(BkStatusSlot);
}

void PrgOBackup::closeThreads()
{
    qDebug() << "********Init stopThread PrgOBackup********";
    try {
        // The status refresh reads the worker's program: it stops first.
        stopStatusRefresh();
        if (m_worker) {
            m_worker->saveCurrentBib();
            Q_EMIT m_worker->quit();
            m_worker->resume();
            Utils::stopThread(&m_worker, false, boost::none, true);
        }
        if (m_editTimer)
            m_editTimer->stop();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    qDebug() << "********stopThread PrgOBackup********";
}

void PrgOBackup::onQuitFromSettings()
{
    if (m_worker)
        m_worker->saveCurrentBib();
}

// ---- printouts ----

void PrgOBackup::printRaceHeader(bool withName)
{
    ProgramPresets::printRaceHeader(m_race, configurationCode(), withName, &PrgOBackup::tr);
}

// ---- the displays that follow the clock ----

void PrgOBackup::resetStatusCache()
{
    m_lastLive = -1;
    m_lastLocked = -1;
    m_lastLinesActive = false;
    m_lastGauge.reset();
    m_lastSemaColour.reset();
    m_lastSemaText.reset();
    m_lastSemaPixels.reset();
}

void PrgOBackup::refreshStatus(unsigned slot)
{
    Q_UNUSED(slot)
    try {
        if (!m_race || m_race->isExitProgram)
            return;
        const bool linesActive = m_race->isLogicalChannelActive(0) || m_race->isAnyLapChannelActive()
            || m_race->isLogicalChannelActive(int(Dal::EventFlags::QSTOP));
        const int live = RawEventsListModel::countLiveEvents();
        const int locked = RawEventsListModel::countLockedEvents();
        if (live != m_lastLive || locked != m_lastLocked || linesActive != m_lastLinesActive) {
            m_lastLive = live;
            m_lastLocked = locked;
            m_lastLinesActive = linesActive;
            QString text = live != 0 ? QString::number(live) : QString();
            if (linesActive || locked != 0)
                text += QLatin1Char('#') + QString::number(locked);
            Q_EMIT memoryChanged(text);
        }

        const int maxValue = timeToConfirm * 100;
        int position = maxValue + 1;
        if (m_editTimer && m_editTimer->isRunning()) {
            const qint64 remaining = m_editTimer->remaining();
            if (remaining != 0)
                position = int(remaining);
        }
        if (!m_lastGauge || *m_lastGauge != position) {
            m_lastGauge = position;
            Q_EMIT timerGaugeChanged(maxValue - position, maxValue);
        }

        if (Sema *sema = m_race->getSema()) {
            QString text;
            int colour = 0;
            sema->getDisplayText(text, colour);
            if (!m_lastSemaColour || *m_lastSemaColour != colour) {
                m_lastSemaColour = colour;
                if (colour == BkSemaRed) {
                    Q_EMIT semaRedChanged(true);
                    Q_EMIT semaGreenChanged(false);
                    Q_EMIT semaYellowChanged(false);
                } else if (colour == BkSemaGreen) {
                    Q_EMIT semaGreenChanged(true);
                    Q_EMIT semaRedChanged(false);
                    Q_EMIT semaYellowChanged(false);
                } else {
                    Q_EMIT semaYellowChanged(colour == BkSemaYellow || colour == BkSemaPixel
                                             || colour == BkSemaYellowPixel);
                    Q_EMIT semaRedChanged(false);
                    Q_EMIT semaGreenChanged(false);
                }
            }
            if (!m_lastSemaText || *m_lastSemaText != text) {
                m_lastSemaText = text;
                Q_EMIT semaTimeChanged(text);
            }
            const int pixels = sema->numOfPixels();
            if (!m_lastSemaPixels || *m_lastSemaPixels != pixels) {
                m_lastSemaPixels = pixels;
                Q_EMIT semaPixelsChanged(pixels);
            }
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

} // namespace Vq::Kov3::UI
