#include "serialscheduler.h"

#include "application.h"
#include "basedal_qxorm_orvix.h"
#include "cyclichandlerex.h"
#include "datetime.h"
#include "eventslistmodelex.h"
#include "groupslistmodelex.h"
#include "kov3enum.h"
#include "printer.h"
#include "rankingslistmodelex.h"
#include "result.h"
#include "runningrace.h"
#include "serial.h"
#include "serialpathfinder.h"
#include "systemhw.h"
#include "utils.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutexLocker>
#include <QThread>
#include <QVersionNumber>

namespace Vq::Kov3::UI {

namespace {

constexpr char SchedulerCan = 0x18;
constexpr char SchedulerEtb = 0x17;
constexpr char SchedulerEsc = 0x1B;
constexpr quint64 SchedulerLap = 0x2;
constexpr quint64 SchedulerAux = 0x8;
constexpr quint64 SchedulerAnn = 0x20;
constexpr quint64 SchedulerKeyb = 0x40;
constexpr quint64 SchedulerNp = 0x80;
constexpr quint64 SchedulerNa = 0x100;
constexpr quint64 SchedulerSq = 0x200;
constexpr quint64 SchedulerSkip = 0x8000;
constexpr quint64 SchedulerForerunner = 0x80000;
constexpr quint64 SchedulerSkipLap = 0x400000;
constexpr quint64 SchedulerMemo = 0x1000000;
constexpr quint64 SchedulerPcOnlineTube = 0x4000000;
constexpr quint64 SchedulerDefaultNand = 0x14083B0;
constexpr quint64 SchedulerBaseNand = 0x1408010;
constexpr quint64 SchedulerSwimmingManual = 0x2000000;
constexpr quint64 Bit58 = quint64(1) << 58;
constexpr quint64 Bit59 = quint64(1) << 59;
constexpr quint64 Bit60 = quint64(1) << 60;
constexpr quint64 Bit61 = quint64(1) << 61;
constexpr quint64 Bit62 = quint64(1) << 62;
constexpr quint64 Bit63 = quint64(1) << 63;
constexpr uint SchedulerAnyChannel = 0xFFFB;
constexpr uint SchedulerMaxBib = 99999;

// What a DC1 code searches for.
struct SchedulerSearch
{
    bool anyBib = false;
    bool anyChannel = false;
    quint64 andBits = 0;
    quint64 nandBits = SchedulerDefaultNand;
    quint64 orBits = 0;
    quint64 skipBits = 0; // collected marks that the code passes over
    int fixedChannel = -1; // the one logical channel of the code, whatever the request names
};

SchedulerSearch schedulerSearchOf(char code)
{
    SchedulerSearch s;
    const auto flagOnly = [&s](quint64 flag) {
        s.andBits = flag;
        s.nandBits = SchedulerBaseNand | ((SchedulerAnn | SchedulerNp | SchedulerNa | SchedulerSq) & ~flag);
    };
    switch (code) {
    case '*': s.anyChannel = true; s.nandBits = SchedulerBaseNand; break;
    case 'A': flagOnly(SchedulerNa); break;
    case 'P': flagOnly(SchedulerNp); break;
    case 'Q': flagOnly(SchedulerSq); break;
    case 'a': flagOnly(SchedulerAnn); break;
    case 'K': s.andBits = SchedulerKeyb; break;
    case 'L':
    case 't': s.anyChannel = true; s.andBits = SchedulerLap; break;
    case 'b':
    case 'l': s.anyBib = true; s.nandBits = SchedulerBaseNand | Bit58; s.skipBits = Bit58; break;
    case 'c': s.anyBib = true; s.nandBits = SchedulerBaseNand | Bit59; s.skipBits = Bit59; break;
    case 'd': s.anyBib = true; s.nandBits = SchedulerBaseNand | Bit60; s.skipBits = Bit60; break;
    case 'e': s.fixedChannel = 0; break;
    case 'G':
    case 'H':
    case 'I':
    case 'J':
    case 'h':
    case 'i':
    case 'j':
    case 'k':
    case 'p':
        // The show-jumping values of the finish events.
        s.fixedChannel = 0xFFFF;
        s.nandBits = SchedulerAnn | SchedulerNp | SchedulerNa | SchedulerSq;
        break;
    case 'q':
        s.anyBib = true;
        s.nandBits = SchedulerBaseNand;
        s.orBits = Bit61 | Bit62 | Bit63;
        s.skipBits = Bit58 | Bit59 | Bit60;
        break;
    default: break;
    }
    return s;
}

// The show-jumping program's parameters of one run, asked of the program
// object by name: the program is reached through its invokable interface,
// so a race whose program object lacks an operation answers "not available"
// rather than a made-up value.
struct SchedulerShowJumping
{
    int concourseType = 0;
    bool twoPhases = false;
    QString tableFise;
    QString tableFise2;
    int maxTime = 0;
    int timeLimit = 0;
    int maxTime2 = 0;
    int timeLimit2 = 0;
    bool subtractPenaltyIfMaxTime = false;
    bool equalPenaltyEqualRank = false;
};

template <typename T>
bool schedulerAskProgram(QObject *program, const char *name, int run, T &out)
{
    return QMetaObject::invokeMethod(program, name, Qt::DirectConnection,
                                     QReturnArgument<T>(QMetaType::fromType<T>().name(), out), Q_ARG(int, run));
}

boost::optional<SchedulerShowJumping> schedulerShowJumpingOf(QObject *program, int run)
{
    if (!program)
        return boost::none;
    SchedulerShowJumping p;
    const bool all = schedulerAskProgram(program, "getConcourseType", run, p.concourseType)
        && schedulerAskProgram(program, "isTwoPhases", run, p.twoPhases)
        && schedulerAskProgram(program, "getTableFISE", run, p.tableFise)
        && schedulerAskProgram(program, "getTableFISE2", run, p.tableFise2)
        && schedulerAskProgram(program, "getMaxTime", run, p.maxTime)
        && schedulerAskProgram(program, "getTimeLimit", run, p.timeLimit)
        && schedulerAskProgram(program, "getMaxTime2", run, p.maxTime2)
        && schedulerAskProgram(program, "getTimeLimit2", run, p.timeLimit2)
        && schedulerAskProgram(program, "isSubtractPenaltyIfMaxTime", run, p.subtractPenaltyIfMaxTime)
        && schedulerAskProgram(program, "isEqualPenaltyEqualRank", run, p.equalPenaltyEqualRank);
    if (!all)
        return boost::none;
    return p;
}

char schedulerPointPrecisionDigit(int precision)
{
    switch (precision) {
    case Kov3Enum::POINT_PRECISION_MIL: return '2';
    case Kov3Enum::POINT_PRECISION_CEN: return '1';
    case Kov3Enum::POINT_PRECISION_DEC: return '3';
    default: return '0';
    }
}

char schedulerPortLetter(uint type)
{
    if (type >= 1 && type <= 5)
        return char('A' + type - 1);
    return type == SerialEnum::SER_ALL ? 'T' : '0';
}

} // namespace

SerialScheduler::SerialScheduler(QObject *parent)
    : ThreadWorker(parent)
{
    // The loop never returns to its thread's event loop: the stop must run in the caller's thread.
    connect(this, &ThreadWorker::quit, this, &SerialScheduler::quitHandler, Qt::DirectConnection);
}

void SerialScheduler::quitHandler()
{
    m_quit = true;
    {
        QMutexLocker locker(&m_mutex);
        m_suspend = false;
        m_condition.wakeAll();
    }
    Utils::signalSemaphore(SIGNAL_SERIAL_SCHEDULER);
}

void SerialScheduler::suspendThread()
{
    QMutexLocker locker(&m_mutex);
    m_suspend = true;
}

void SerialScheduler::resumeThread()
{
    QMutexLocker locker(&m_mutex);
    m_suspend = false;
    m_condition.wakeAll();
}

void SerialScheduler::releaseRace(const RunningRace *race)
{
    QThread *own = thread();
    while (race && m_raceInUse.load() == race && QThread::currentThread() != own && own && own->isRunning())
        Utils::processEvents(10);
}

void SerialScheduler::process()
{
    qDebug().noquote() << QStringLiteral("Started %1").arg(QThread::currentThread()->objectName());
    while (!m_quit) {
        {
            QMutexLocker locker(&m_mutex);
            if (m_suspend && !m_quit) {
                m_parked = true;
                while (m_suspend && !m_quit)
                    m_condition.wait(&m_mutex);
                m_parked = false;
            }
        }
        if (m_quit)
            break;
        QThread::msleep(10);
        SerialPathFinder *finder = application ? application->serialPathFinder() : nullptr;
        Serial *serial = application ? application->serial() : nullptr;
        if (!finder || !serial) {
            Utils::waitSemaphore(SIGNAL_SERIAL_SCHEDULER, 300);
            continue;
        }
        QSharedPointer<SerialRequest> request;
        if (!finder->requestQueue().popFront(request)) {
            Utils::waitSemaphore(SIGNAL_SERIAL_SCHEDULER, -1);
            continue;
        }
        try {
            const QSharedPointer<RunningRace> race = application->runningRace();
            m_raceInUse = race.data();
            serve(request, race && !application->isRaceClosing() ? race.data() : nullptr, *finder, *serial);
        } catch (const std::exception &e) {
            Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::SerialScheduler::process", __FILE__, __LINE__);
        }
        m_raceInUse = nullptr;
    }
    Dal_QxORM::closeThreadConnection();
    ThreadWorker::quitHandler();
}

void SerialScheduler::serve(const QSharedPointer<SerialRequest> &request, RunningRace *race, SerialPathFinder &finder,
                            Serial &serial)
{
    if (!request)
        return;
    // Forerunners are not the peer's business.
    if (race && race->getIsForerunnerEnabled())
        return;
    if (request->dc1.pending) {
        request->dc1.pending = false;
        if (!request->dc1.handled && race && checkForBreak(0x11, request, finder))
            serveEventData(request->dc1, request, *race, finder, serial);
        request->dc1.handled = true;
    } else if (request->syn.pending) {
        request->syn.pending = false;
        if (!request->syn.handled && checkForBreak(0x16, request, finder)) {
            const auto &slot = request->syn;
            if (race && qstrcmp(slot.code, "9111") == 0) {
                // The ranking is computed and printed in the printer's own thread.
                if (application && application->printer())
                    application->printer()->requestRankingPrintout();
            } else {
                const QByteArray reply = statusReply(slot, race, serial);
                if (!reply.isEmpty())
                    serial.serialOutBytes(Serial::channelMaskOfPort(slot.replyPort.type), slot.replyPort.index, reply);
            }
        }
        request->syn.handled = true;
    } else if (request->sub.pending) {
        request->sub.pending = false;
        if (!request->sub.handled && race && checkForBreak(0x1A, request, finder))
            serveGroups(request->sub, *race, serial);
        request->sub.handled = true;
    } else if (request->nak.pending) {
        request->nak.pending = false;
        if (!request->nak.handled)
            checkForBreak(0x15, request, finder);
        request->nak.handled = true;
    }
}

bool SerialScheduler::checkForBreak(char kind, const QSharedPointer<SerialRequest> &request, SerialPathFinder &finder)
{
    try {
        auto &queue = finder.requestQueue();
        queue.lock();
        const auto unlock = qScopeGuard([&queue] { queue.unlock(); });
        const std::size_t size = queue.size();
        if (kind == 0x15) {
            const uint number = request->nak.number;
            for (std::size_t i = 0; i < size; ++i) {
                QSharedPointer<SerialRequest> other;
                if (!queue.at(i, other) || !other)
                    continue;
                bool *handled = nullptr;
                if (other->dc1.pending && other->dc1.number == number)
                    handled = &other->dc1.handled;
                else if (other->syn.pending && other->syn.number == number)
                    handled = &other->syn.handled;
                else if (other->sub.pending && other->sub.number == number)
                    handled = &other->sub.handled;
                if (handled) {
                    *handled = true;
                    request->nak.handled = true;
                    return false;
                }
            }
            return true;
        }
        const uint number = kind == 0x11 ? request->dc1.number : kind == 0x16 ? request->syn.number : request->sub.number;
        for (std::size_t i = 0; i < size; ++i) {
            QSharedPointer<SerialRequest> other;
            if (!queue.at(i, other) || !other)
                continue;
            if (other->nak.pending && !other->nak.handled && other->nak.number == number) {
                other->nak.handled = true;
                if (kind == 0x11)
                    request->dc1.handled = true;
                else if (kind == 0x16)
                    request->syn.handled = true;
                else
                    request->sub.handled = true;
                return false;
            }
        }
        return true;
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::SerialScheduler::checkForBreak", __FILE__,
                                           __LINE__);
        return false;
    }
}

QByteArray SerialScheduler::statusReply(const SerialRequest::Status &slot, RunningRace *race, Serial &serial)
{
    QByteArray out;
    const QByteArray code = QByteArray(slot.code, 4);
    const auto record = [&](char continuation, const QByteArray &payload) {
        out += SchedulerCan;
        out += QByteArray("R ") + slot.id + continuation;
        out += QByteArray::number(slot.number).rightJustified(3, '0');
        out += code + payload + "\r\n";
    };
    const auto negative = [&](char tag) {
        out += SchedulerEtb;
        out += QByteArray("R ") + slot.id + QByteArray::number(slot.number).rightJustified(3, '0') + tag + "\r\n";
    };
    const auto digits = [](qint64 value, int width) { return QByteArray::number(value).rightJustified(width, '0'); };
    SystemHw *hw = application ? application->systemHw() : nullptr;
    switch (code.at(0)) {
    case '0': {
        if (!race)
            break;
        const int mode = race->displayMode;
        // Display modes: 0 by run, 3 countdown, 2 by lap.
        const char c = mode == 0 || mode == 3 ? '1' : mode == 2 ? '2' : '0';
        record('E', QByteArray(1, c) + "000000000");
        break;
    }
    case '1': {
        if (!race)
            break;
        static constexpr char Digits[6] = {'4', '3', '2', '1', '0', '0'};
        const int precision = qBound(0, int(race->getTimePrecision()), 5);
        QByteArray payload(1, Digits[precision]);
        payload += QByteArray::number(race->getTimeRounding() % 10);
        payload += race->isCronoCut ? '1' : '0';
        payload += race->getIsIaafRule() ? '1' : '0';
        record('E', payload + "000000");
        break;
    }
    case '2':
        if (code.at(1) == '0') {
            // The lines of a desktop have no state to report: none answers "closed".
            record('E', "1111000000");
        } else if (code.at(1) == '1') {
            negative('0'); // no analogue values on a desktop
        } else if (code.at(1) == '2') {
            negative('9');
        }
        break;
    case '3': {
        const QVariantMap pods = hw ? hw->orbelos() : QVariantMap();
        const QVariantMap lines = hw ? hw->orbelosLines() : QVariantMap();
        for (int j = 0; j < 10; ++j) {
            QByteArray payload = QByteArray::number(j);
            for (int k = 0; k < 8; ++k) {
                const bool on = pods.value(QString::number(j)).toBool()
                    && lines.value(QString::number(j + 10 * k)).toInt() != 0;
                payload += on ? '1' : '0';
            }
            record(j < 9 ? '0' : 'E', payload + '0');
        }
        break;
    }
    case '4': {
        if (!race)
            break;
        int previous = 0;
        for (int run = 1; run <= 999; ++run) {
            if (race->getRunsForTotal(run))
                continue;
            if (previous != 0)
                record('0', digits(previous, 3) + "0000000");
            previous = run;
        }
        record('E', digits(previous, 3) + "0000000");
        break;
    }
    case '5': {
        if (!race)
            break;
        bool ok = false;
        const uint channel = code.mid(1, 3).toUInt(&ok);
        const qlonglong holdoff = ok ? race->getHoldoffTimesByPhysicalChannel(channel) : 0;
        record('E', code.mid(1, 3) + digits(holdoff, 5) + "00");
        break;
    }
    case '6': {
        if (!race)
            break;
        QByteArray payload;
        for (int k = 1; k <= 4; ++k)
            payload += QByteArray::number(race->getTriggerDirection(k));
        record('E', payload + "000000");
        break;
    }
    case '7': {
        if (!race)
            break;
        CyclicHandlerEx *cyclic = application ? application->cyclicHandler() : nullptr;
        QByteArray payload;
        payload += cyclic && cyclic->cyclicEvent(1) ? '1' : '0';
        payload += cyclic && cyclic->cyclicEvent(2) ? '1' : '0';
        payload += serial.getSerialTickType(1) ? '1' : '0';
        payload += serial.getSerialTickType(2) ? '1' : '0';
        payload += schedulerPortLetter(serial.dynamicOutput(1).portInfo.type);
        payload += schedulerPortLetter(serial.dynamicOutput(2).portInfo.type);
        payload += serial.getSerialTickType(1) ? 'I' : '0';
        payload += serial.getSerialTickType(2) ? 'I' : '0';
        record('E', payload + "00");
        break;
    }
    case '8': {
        if (!race || race->getProgramKind() != 4)
            break;
        const int run = int(race->getCurrentRun());
        boost::optional<SchedulerShowJumping> p;
        bool phase = false;
        // The program object belongs to the GUI thread.
        SerialPathFinder::runInGuiThread([&] {
            QObject *program = race->programObject(4);
            p = schedulerShowJumpingOf(program, run);
            if (program)
                phase = program->property("phase").toBool();
        });
        if (!p) {
            // No show-jumping program to ask: the peer hears so instead of invented parameters.
            qInfo().noquote() << QStringLiteral("Serial input: show-jumping parameters (SYN %1) not available")
                                     .arg(QString::fromLatin1(code));
            negative('0');
            break;
        }
        const QByteArray blanks(8, ' ');
        const auto seconds = [&digits](int value) { return digits(qBound(0, value, 999999), 6) + "000"; };
        char type = char('0' + qBound(0, p->concourseType, 9));
        if (!p->twoPhases && race->penaltyPointVisualizationMode == 1)
            type = phase ? '5' : '4';
        record('0', '0' + blanks + type);
        record('0', '1' + blanks + p->tableFise.toLatin1());
        record('0', '2' + blanks + p->tableFise2.toLatin1());
        record('0', '3' + seconds(p->maxTime));
        record('0', '4' + seconds(p->timeLimit));
        record('0', '5' + seconds(p->maxTime2));
        record('0', '6' + seconds(p->timeLimit2));
        record('0', '7' + blanks + (p->subtractPenaltyIfMaxTime ? '1' : '0'));
        record('0', '8' + blanks + (p->equalPenaltyEqualRank ? '1' : '0'));
        record('0', '9' + blanks + schedulerPointPrecisionDigit(race->getPointPrecision()));
        record('E', 'A' + seconds(run > 99 ? run - 99 : run));
        break;
    }
    case '9':
        if (code == "9000") {
            if (race && race->eventsModel)
                record('E', digits(race->eventsModel->count(false, boost::none), 10));
        } else if (code == "9001") {
            const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
            record('E', digits(version.majorVersion(), 3) + digits(version.minorVersion(), 3)
                       + digits(version.microVersion(), 3) + '0');
        } else if (code == "9002") {
            const qint64 now = DateTime::getDateTime();
            const QByteArray time = DateTime::displayCronoTime(now, 36, true).trimmed().left(6).toLatin1();
            record('E', '0' + time.leftJustified(6, '0') + "000");
            const QByteArray date = DateTime::formatDate(now, true).remove(QLatin1Char('/')).remove(QLatin1Char('.'))
                                        .remove(QLatin1Char('-')).toLatin1();
            record('E', '1' + date.leftJustified(8, '0').left(8) + '0');
        } else if (code == "9999") {
            const int kind = race ? int(race->getProgramKind()) : -1;
            const char program = kind < 0 ? '9' : kind == 8 ? 'A' : kind == 9 ? 'B' : char('0' + kind);
            // No device network link and no device identifier on a desktop.
            record('E', QByteArray("A ") + program + "00" + "0000" + '0');
        }
        break;
    default:
        break;
    }
    return out;
}

void SerialScheduler::serveGroups(const SerialRequest::Groups &slot, RunningRace &race, Serial &serial)
{
    GroupsListModelEx *groups = race.groupsModel;
    if (!groups)
        return;
    const uint run = race.getCurrentRun();
    QByteArray lines;
    uint total = 0;
    for (uint index = 0; groups->exist(run, index); ++index) {
        for (uint range = 0;; ++range) {
            const uint from = groups->getBibFrom(run, index, range);
            if (from == 0)
                break;
            const uint to = groups->getBibTo(run, index, range);
            lines += QByteArray::number(index + 1).rightJustified(3, '0')
                + QByteArray::number(range + 1).rightJustified(3, '0')
                + QByteArray::number(from).rightJustified(5, '0') + QByteArray::number(to).rightJustified(5, '0');
            ++total;
        }
    }
    QByteArray out(1, SchedulerEsc);
    out += QByteArray("R ") + slot.id + QByteArray::number(slot.number).rightJustified(3, '0')
        + QByteArray::number(total).rightJustified(5, '0') + lines + "\r\n";
    serial.serialOutBytes(Serial::channelMaskOfPort(slot.replyPort.type), slot.replyPort.index, out);
}

void SerialScheduler::serveEventData(SerialRequest::EventData &slot, const QSharedPointer<SerialRequest> &request,
                                     RunningRace &race, SerialPathFinder &finder, Serial &serial)
{
    EventsListModelEx *events = race.eventsModel;
    if (!events)
        return;
    const int kind = int(race.getProgramKind());
    const char code = slot.code;
    // The bibs of a group's start exist only in a group-start race.
    if (code == 'e' && kind != 1)
        return;
    SchedulerSearch search = schedulerSearchOf(code);
    search.nandBits |= SchedulerForerunner | SchedulerAux | (kind == 7 ? SchedulerPcOnlineTube : 0);
    GroupsListModelEx *groups = race.groupsModel;
    const auto matches = [&](const QSharedPointer<Entities::Event> &e) {
        if (!e)
            return false;
        const quint64 flag = quint64(e->getFlag());
        if (!search.anyBib && slot.bib != 0 && uint(e->getBibNumber()) != slot.bib)
            return false;
        if (slot.run != 0 && uint(e->getRun()) != slot.run)
            return false;
        if (search.fixedChannel >= 0) {
            if (e->getLogicalChannel() != search.fixedChannel)
                return false;
        } else if (!search.anyChannel && slot.logicalChannel != SchedulerAnyChannel
                   && uint(e->getLogicalChannel()) != slot.logicalChannel) {
            return false;
        }
        if ((flag & search.andBits) != search.andBits || (flag & search.nandBits) != 0)
            return false;
        if (search.orBits && !(flag & search.orBits))
            return false;
        if (code != 'q' && (flag & search.skipBits))
            return false;
        if (kind == 5 && (flag & SchedulerNp) && e->getBibNumber() > 59999)
            return false;
        if (kind != 7 && kind != 11 && slot.index) {
            const auto group = groups ? groups->isOfGroup(uint(e->getBibNumber()), uint(e->getRun()),
                                                          int(*slot.index))
                                      : boost::none;
            if (!group || uint(*group) != *slot.index)
                return false;
        }
        return true;
    };
    const int count = events->count(false, boost::none);
    const auto nextMatch = [&](int from) {
        for (int i = from; i < count; ++i) {
            QSharedPointer<Entities::Event> e;
            if (events->getEventAtIndex(i, e) && matches(e))
                return i;
        }
        return -1;
    };
    int index = nextMatch(0);
    const boost::optional<uint> group = slot.index;
    if (index < 0) {
        serial.serial_outScheduled(slot.id, slot.number, slot.replyPort, 0, 0, 0, 0u, 0, 0, 0, code, 'Z', 0,
                                   qint64(0), 0, QString());
        return;
    }
    const bool counted = slot.bib != 0 && (code == 'b' || code == 'l' || code == 'c' || code == 'd');
    uint left = slot.bib;
    const auto store = [&](QSharedPointer<Entities::Event> &e, quint64 bits) {
        EventModification change;
        change.orMask = bits;
        change.andMask = ~quint64(0);
        events->modifyEvent(e, change);
    };
    while (index >= 0) {
        QThread::msleep(10);
        // A long answer stops when the race starts closing.
        if ((application && application->isRaceClosing()) || !checkForBreak(0x11, request, finder))
            return;
        QSharedPointer<Entities::Event> e;
        if (!events->getEventAtIndex(index, e) || !e)
            break;
        const int next = nextMatch(index + 1);
        char mark = next < 0 ? 'E' : 'R';
        if (counted) {
            --left;
            if (left == 0)
                mark = 'E';
        }
        const quint64 flag = quint64(e->getFlag());
        const uint sequence = kind == 7 || kind == 11 ? uint(e->getRowIndex() + 1) : slot.number;
        const auto write = [&](char letter, qint64 ticks, uint value, bool withText, double measure = 0) {
            serial.serial_outScheduled(slot.id, sequence, slot.replyPort, ticks, measure, Serial::recordBibOf(&race, *e), group,
                                       uint(e->getRun()), uint(e->getPhysicalChannel()),
                                       uint(e->getLogicalChannel()), letter, mark, value, e->getAux(),
                                       qint64(flag), withText ? EventsListModelEx::getInfo(e) : QString());
        };
        const auto resultOf = [&](const QSharedPointer<Entities::Event> &of) {
            Result r;
            if (kind == 4) {
                boost::optional<qint64> total;
                boost::optional<double> penalty;
                events->showJumpingGetResult(of, r, false, 0, 0, total, penalty);
                return r;
            }
            events->calcRunResult(QVariant(), uint(of->getBibNumber()), uint(of->getRun()),
                                  uint(of->getLogicalChannel()), of, 0, r, nullptr, 0,
                                  kind == 5 ? SchedulerSwimmingManual : 0);
            return r;
        };
        const auto result = [&]() { return resultOf(e); };
        switch (code) {
        case '*':
        case '0': {
            char letter = '0';
            if (flag & SchedulerAnn)
                letter = (flag & (SchedulerSkip | SchedulerSkipLap | SchedulerMemo)) ? 0 : 'a';
            else if (flag & SchedulerNa)
                letter = 'A';
            else if (flag & SchedulerNp)
                letter = 'P';
            else if (flag & SchedulerSq)
                letter = 'Q';
            if (letter && e->getTicks())
                write(letter, *e->getTicks(), 0, true);
            break;
        }
        case 'A':
        case 'P':
        case 'Q':
        case 'a':
        case 'S':
        case 's':
            if (e->getTicks())
                write(code, *e->getTicks(), 0, true);
            break;
        case '1':
        case 'K': {
            const Result r = result();
            if (r.RunTime)
                write(code == 'K' ? 'K' : '1', *r.RunTime, 0, code == 'K');
            break;
        }
        case '2': {
            const Result r = result();
            if (r.TotalTime && kind != 2 && kind != 5)
                write('2', *r.TotalTime, 0, false);
            break;
        }
        case '3':
        case 't': {
            const Result r = result();
            if (r.LapTime && (code == '3' || kind != 4))
                write('3', *r.LapTime, 0, false);
            break;
        }
        case 'L': {
            // The lap time of the bib's last lap in that run.
            const auto lastLap = events->searchLastLap(int(e->getBibNumber()), int(e->getRun()), SchedulerLap,
                                                       SchedulerDefaultNand);
            if (lastLap) {
                const Result r = resultOf(lastLap);
                if (r.LapTime)
                    write('3', *r.LapTime, 0, false);
            }
            break;
        }
        case '4': {
            const Result r = result();
            if (e->getRadioSpeed() && e->getLogicalChannel() != 0 && r.RadioSpeed && kind != 4)
                write('4', *e->getRadioSpeed(), 0, false, *r.RadioSpeed);
            break;
        }
        case '5':
            if (e->getRadioSpeed())
                write('5', *e->getRadioSpeed(), 0, false);
            break;
        case '9': {
            const Result r = result();
            if (r.AverageSpeed)
                write('9', 0, 0, false, *r.AverageSpeed);
            break;
        }
        case 'T': {
            const Result r = result();
            if (r.AverageSpeedStSp && r.RunTime)
                write('T', *r.RunTime, 0, false, *r.AverageSpeedStSp);
            break;
        }
        case 'R': {
            const Result r = result();
            if (r.TotalTime) {
                // Ranking positions are read in the thread that owns the ranking models.
                int position = 0;
                const uint bib = uint(e->getBibNumber());
                const uint run = uint(e->getRun());
                const uint channel = uint(e->getLogicalChannel());
                RankingsListModelEx *rankings = race.realTimeRankingModel;
                if (rankings)
                    SerialPathFinder::runInGuiThread([&] {
                        position = rankings->rankingPosition(bib, run, channel, boost::none, nullptr);
                    });
                write('R', *r.TotalTime, uint(qMax(position, 0)), false);
            }
            break;
        }
        case 'e': {
            // A group's start (its bib is the group's number) for every bib of
            // the group's ranges in that run; only the very last record ends the answer.
            if (!groups || !e->getTicks() || e->getBibNumber() < 1)
                break;
            const uint run = uint(e->getRun());
            const uint position = uint(e->getBibNumber() - 1);
            QList<uint> bibs;
            for (uint range = 0;; ++range) {
                const uint from = groups->getBibFrom(run, position, range);
                if (from == 0)
                    break;
                // A record has five digits for the bib.
                const uint to = qMin(groups->getBibTo(run, position, range), SchedulerMaxBib);
                for (uint bib = from; bib <= to; ++bib)
                    bibs.append(bib);
            }
            for (qsizetype i = 0; i < bibs.size(); ++i)
                serial.serial_outScheduled(slot.id, sequence, slot.replyPort, *e->getTicks(), 0, bibs.at(i), group,
                                           run, uint(e->getPhysicalChannel()), uint(e->getLogicalChannel()), '0',
                                           mark == 'E' && i + 1 == bibs.size() ? 'E' : 'R', 0, e->getAux(),
                                           qint64(0), QString());
            break;
        }
        case 'G':
        case 'H':
        case 'I':
        case 'J':
        case 'h':
        case 'i':
        case 'j':
        case 'k':
        case 'p':
        case 'u': {
            if (kind != 4)
                break;
            const QList<Serial::ShowJumpingValue> values = Serial::showJumpingValuesOf(*events, e);
            const auto valueOf = [&values](char kind) -> boost::optional<qint64> {
                for (const Serial::ShowJumpingValue &value : values) {
                    if (value.kind == kind)
                        return value.ticks;
                }
                return boost::none;
            };
            const boost::optional<qint64> value = valueOf(code);
            // The penalties of the second phase go only with its total.
            if (value && ((code != 'i' && code != 'j') || valueOf('k')))
                write(code, *value, 0, false);
            break;
        }
        case 'g': {
            // The Gundersen variant of the result, in every kind of race.
            Result r;
            events->calcRunResult(QVariant(), uint(e->getBibNumber()), uint(e->getRun()),
                                  uint(e->getLogicalChannel()), e, 0, r, nullptr, 0, 0, true);
            if (r.RunTime)
                write('g', *r.RunTime, 0, false);
            break;
        }
        case '6':
        case '7':
        case '8':
        case 'W':
        case 'w': {
            // The weather stored with the event; a wind direction only goes with its speed.
            const QList<Serial::WeatherMeasure> measures = Serial::weatherMeasuresOf(e);
            const auto valueOf = [&measures](char kind) -> boost::optional<double> {
                for (const Serial::WeatherMeasure &measure : measures) {
                    if (measure.kind == kind)
                        return measure.value;
                }
                return boost::none;
            };
            const boost::optional<double> value = valueOf(code);
            if (value && (code != 'w' || valueOf('W')))
                write(code, e->getTicks().value_or(0), 0, false, *value);
            break;
        }
        case 'b':
        case 'l': {
            char letter = '0';
            if (flag & SchedulerAnn)
                letter = 'a';
            else if (flag & SchedulerSkip)
                letter = 'S';
            else if (flag & SchedulerNp)
                letter = 'P';
            else if (flag & SchedulerNa)
                letter = 'A';
            else if (flag & SchedulerSq)
                letter = 'Q';
            else if (flag & SchedulerKeyb)
                letter = 'K';
            store(e, code == 'b' ? Bit61 : Bit58);
            if (e->getTicks())
                write(letter, *e->getTicks(), 0, true);
            break;
        }
        case 'c': {
            store(e, Bit62);
            const Result r = result();
            if (r.RunTime)
                write('1', *r.RunTime, 0, true);
            break;
        }
        case 'd': {
            store(e, Bit63);
            const Result r = result();
            if (r.RunTime && r.TotalTime)
                write('2', *r.TotalTime, 0, false);
            break;
        }
        case 'q': {
            quint64 bits = 0;
            if (flag & Bit61)
                bits |= Bit58;
            if (flag & Bit62)
                bits |= Bit59;
            if (flag & Bit63)
                bits |= Bit60;
            if (bits)
                store(e, bits);
            break;
        }
        default:
            break;
        }
        if (mark == 'E')
            break;
        index = next;
    }
}

} // namespace Vq::Kov3::UI
