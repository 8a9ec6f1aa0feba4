#include "servicethread.h"

#include "application.h"
#include "clima.h"
#include "datetime.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "modem.h"
#include "printer.h"
#include "prgostopwatch.h"
#include "basedal_qxorm_orvix.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "sema.h"
#include "serial.h"
#include "startinglist.h"
#include "startinglistslistmodelex.h"
#include "utils.h"
#include "vqexception.h"

#include <QDebug>
#include <QMetaObject>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QThread>

namespace Vq::Kov3::UI {

namespace Flags = Dal::EventFlags;

namespace {

constexpr int ServiceIdlePeriod = 2000;
constexpr int ServiceRacePeriod = 500;
constexpr int ServiceDuePeriod = 50;
constexpr uint ServiceAutoPhysicalChannel = 9;
constexpr quint64 ServiceAutoFlags = 0x801; // START_BIT and AUTO
constexpr quint64 ServiceStartExcluded = 0x1488030;
constexpr int ServiceStopwatchKind = 10;
constexpr int ServicePcOnlineKind = 7;
constexpr int ServicePcOnlineStartMode = 3;
constexpr int ServiceStartWorkerIdle = 2;
constexpr int ServiceProgramMailbox = 3;
constexpr int ServiceAutoStartCommand = 9;
constexpr int ServicePrintMode = 11;

// Whether a program that starts athletes automatically runs.
bool serviceUsesAutoStart(RunningRace *race)
{
    if (QObject *single = race->singleStartProgram()) {
        // The start worker's status, when the program reports one; 2 is a worker that is not there.
        const QVariant status = single->property("startThreadStatus");
        if (!status.isValid() || status.toInt() != ServiceStartWorkerIdle)
            return true;
    }
    if (QObject *pcOnline = race->programObject(ServicePcOnlineKind)) {
        if (pcOnline->property("configuration").toInt() == ServicePcOnlineStartMode)
            return true;
    }
    return race->getPrgOStopwatch() != nullptr;
}

boost::optional<qint64> serviceDueTicks(const StartingListsListModelEx::StartingListPtr &next)
{
    if (!next)
        return boost::none;
    if (next->getStartTime() && next->getStartTime()->isValid())
        return DateTime::qDateTimeToTicks(*next->getStartTime());
    if (next->getAux())
        return qint64(*next->getAux());
    return boost::none;
}

void serviceHandToRace(RunningRace *race, const StartingListsListModelEx::StartingListPtr &next)
{
    race->setNextAutoStart(next ? std::make_shared<StartingListsListModelEx::StartingListPtr>(next)
                                : std::shared_ptr<void>());
}

} // namespace

ServiceThread::ServiceThread(QObject *parent)
    : ThreadWorker(parent)
{
    // The loop never returns to its thread's event loop: the stop must run in the caller's thread.
    connect(this, &ThreadWorker::quit, this, &ServiceThread::quitHandler, Qt::DirectConnection);
}

void ServiceThread::quitHandler()
{
    QMutexLocker locker(&m_mutex);
    m_quit = true;
    m_suspended = false;
    m_condition.wakeAll();
}

void ServiceThread::suspend()
{
    {
        QMutexLocker locker(&m_mutex);
        if (m_quit)
            return;
        m_suspended = true;
    }
    // A loop that has not started yet parks at its first step.
    QThread *own = thread();
    while (!isParked() && own && own->isRunning() && QThread::currentThread() != own)
        Utils::processEvents(100);
}

void ServiceThread::resume()
{
    QMutexLocker locker(&m_mutex);
    m_suspended = false;
    m_condition.wakeAll();
}

bool ServiceThread::isParked() const
{
    QMutexLocker locker(&m_mutex);
    return m_parked;
}

void ServiceThread::releaseRace(const RunningRace *race)
{
    {
        QMutexLocker locker(&m_mutex);
        m_barredRace = race;
    }
    // The cycle may be waiting for the GUI thread (a stored start): keep it served.
    QThread *own = thread();
    while (QThread::currentThread() != own) {
        {
            QMutexLocker locker(&m_mutex);
            if (!m_inRace)
                return;
        }
        Utils::processEvents(10);
    }
}

void ServiceThread::allowRace()
{
    QMutexLocker locker(&m_mutex);
    m_barredRace = nullptr;
}

void ServiceThread::process()
{
    qDebug().noquote() << QStringLiteral("Started %1").arg(QThread::currentThread()->objectName());
    for (;;) {
        {
            QMutexLocker locker(&m_mutex);
            if (m_suspended && !m_quit) {
                m_parked = true;
                while (m_suspended && !m_quit)
                    m_condition.wait(&m_mutex);
                m_parked = false;
            }
            if (m_quit)
                break;
        }
        int period = ServiceIdlePeriod;
        try {
            if (application && application->clima())
                application->clima()->serviceStep();
            QSharedPointer<RunningRace> race = application ? application->runningRace() : nullptr;
            bool entered = false;
            if (race && race->isInitialized() && !application->isRaceClosing()) {
                QMutexLocker locker(&m_mutex);
                entered = m_barredRace != race.data();
                m_inRace = entered;
            }
            if (entered) {
                const auto leave = qScopeGuard([this] {
                    QMutexLocker locker(&m_mutex);
                    m_inRace = false;
                });
                period = serviceRace(race.data());
            }
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
        }
        QMutexLocker locker(&m_mutex);
        if (!m_quit)
            m_condition.wait(&m_mutex, period);
        if (m_quit)
            break;
    }
    Dal_QxORM::closeThreadConnection();
    // The common end of a worker, in this thread: the stop is logged under the
    // thread's own name, then finished.
    ThreadWorker::quitHandler();
}

int ServiceThread::serviceRace(RunningRace *race)
{
    RunningDisplayboard *board = race->getDisplayboard();
    if (board)
        board->refreshLockedCompetitor();
    int period = ServiceRacePeriod;
    if (race->getNextStartingListModel() && serviceUsesAutoStart(race))
        period = autoStart(race);
    if (board)
        board->executeScroll();
    if (Modem *modem = race->getModem())
        modem->serviceStep();
    return period;
}

int ServiceThread::autoStart(RunningRace *race)
{
    StartingListsListModelEx *starting = race->getNextStartingListModel();
    StartingListsListModelEx::StartingListPtr next = starting->getNextAutoStart();
    serviceHandToRace(race, next);
    const boost::optional<qint64> due = serviceDueTicks(next);
    if (due && DateTime::getDateTime() >= *due) {
        const int bib = int(next->getBibNumber().value_or(0));
        const int run = int(next->getRun().value_or(0));
        EventsListModelEx *events = race->getEventsModel();
        if (events && !events->findLastEvent(QVariant(), bib, run, int(Flags::QSTART), {}, 0, ServiceStartExcluded)) {
            if (QObject *single = race->singleStartProgram())
                QMetaObject::invokeMethod(single, "addBibToCategoryGroup", Qt::DirectConnection,
                                          Q_ARG(qlonglong, bib), Q_ARG(qlonglong, run));
            if (race->getProgramKind() == ServiceStopwatchKind && race->getPrgOStopwatch())
                race->getPrgOStopwatch()->addBibToCategoryGroup(bib, run);
            if (Sema *sema = race->getSema())
                sema->checkNextBibNumber(bib);
            const EventsListModelEx::EventPtr stored = events->storeTime(boost::none, bib, uint(run), uint(Flags::QSTART),
                                                      ServiceAutoPhysicalChannel, *due, ServiceAutoFlags);
            if (stored) {
                if (race->printer)
                    race->printer->printEventLine(stored, Printer::EventLineKind(ServicePrintMode));
                if (race->serial)
                    race->serial->serial_outEvent(true, false, stored, '0', false);
            }
        }
        starting->removeElement(uint(bib), run, boost::none);
        starting->refreshNextAutoStart();
        Utils::postMailbox(ServiceProgramMailbox, ServiceAutoStartCommand, QVariant(qint64(bib)),
                           QVariant(qint64(run)));
    }
    next = starting->getNextAutoStart();
    serviceHandToRace(race, next);
    const boost::optional<qint64> nextDue = serviceDueTicks(next);
    return nextDue && DateTime::getDateTime() >= *nextDue ? ServiceDuePeriod : ServiceRacePeriod;
}

} // namespace Vq::Kov3::UI
