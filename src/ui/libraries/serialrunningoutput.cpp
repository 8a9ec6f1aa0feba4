// The running-time output of the serial link: two tracks that show a chosen
// competitor's running time (or the time of day) on the cyclic handler, and
// the time output through which the displayboard logic sends a time of its own.
//
// Each dynamic output record has its own lock. The cyclic handler is never
// called while a record's lock is held: stopping a slot waits for its
// callback, and the callback takes that lock.
#include "serial.h"

#include "cyclichandlerex.h"
#include "datetime.h"
#include "event.h"
#include "eventslistmodelex.h"
#include "groupslistmodelex.h"
#include "rankingslistmodelex.h"
#include "result.h"
#include "runningrace.h"
#include "vqexception.h"

#include <cstdarg>

namespace Vq::Kov3::UI {

namespace {

constexpr uint RoAnyChannel = 0xFFFB;
constexpr uint RoGroupBibBase = 60000;
constexpr qint64 RoNpNaFlags = 0x180;
constexpr qint64 RoPeriodLead = 5000;

QString roFormat(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QString text = QString::vasprintf(format, args);
    va_end(args);
    return text;
}

uint roBib(const boost::optional<uint> &bib)
{
    if (!bib)
        return 0;
    return *bib > RoGroupBibBase ? *bib - RoGroupBibBase : *bib;
}

struct RoTime
{
    uint hours = 0;
    uint minutes = 0;
    uint seconds = 0;
    uint fraction = 0;
    uint totalSeconds() const { return hours * 3600 + minutes * 60 + seconds; }
};

RoTime roSplit(qint64 ticks)
{
    qint64 r = ticks % DateTime::Day;
    if (r <= 0)
        r = -r;
    RoTime t;
    t.hours = uint(r / DateTime::QH1);
    t.minutes = uint(r % DateTime::QH1 / DateTime::QMIN1);
    t.seconds = uint(r % DateTime::QMIN1 / DateTime::QSEC1);
    t.fraction = uint(r % DateTime::QSEC1 / DateTime::QDMIL1);
    return t;
}

QString roDayField(qint64 time)
{
    if (time < 0)
        return QStringLiteral("-");
    const qint64 days = time / DateTime::Day;
    return days < 10 ? QString::number(days) : QStringLiteral("+");
}

bool roTrigger(const boost::optional<uint> &bib, bool sixtyThousandRule, const boost::optional<uint> &channel,
               const boost::optional<uint> &run, uint eventBib, uint eventChannel, uint eventRun)
{
    if (!bib || !channel || !run)
        return false;
    const uint wanted = sixtyThousandRule ? roBib(bib) : *bib;
    return wanted == eventBib && (*channel == eventChannel || *channel == RoAnyChannel) && *run == eventRun;
}

} // namespace

void Serial::withDynamicOutput(int index, const std::function<void(SerialRunning &)> &edit)
{
    if (index < 0 || index > 2)
        return;
    std::lock_guard<std::recursive_mutex> locker(m_serRunningLock[size_t(index)]);
    edit(m_serRunning[size_t(index)]);
}

SerialRunning Serial::dynamicOutput(int index) const
{
    if (index < 0 || index > 2)
        return SerialRunning();
    std::lock_guard<std::recursive_mutex> locker(m_serRunningLock[size_t(index)]);
    return m_serRunning[size_t(index)];
}

void Serial::clearDynamicOutput(int index)
{
    withDynamicOutput(index, [](SerialRunning &record) {
        record.state = SerialRunning::Off;
        record.active = false;
    });
    if (CyclicHandlerEx *cyclic = cyclicHandler.data())
        cyclic->stopCyclicEvent(index);
}

void Serial::stopTrackOutput(int track)
{
    if (track != 1 && track != 2)
        return;
    if (CyclicHandlerEx *cyclic = cyclicHandler.data())
        cyclic->stopCyclicEvent(track);
    withDynamicOutput(track, [](SerialRunning &record) {
        record.state = SerialRunning::Off;
        record.active = false;
        record.period = boost::none;
    });
}

void Serial::cyclicOutput(int track)
{
    sendTick(track);
}

bool Serial::startTrackOutput(int track)
{
    try {
        if (track != 1 && track != 2)
            return false;
        SerialRunning record = dynamicOutput(track);
        if (!record.bib || *record.bib == RoGroupBibBase || !record.port || (*record.port != 1 && *record.port != 2))
            return false;
        const RunningRace *open = race.load();
        const uint programKind = open ? open->getProgramKind() : 255;
        EventsListModelEx *events = eventsModel.data();
        if (*record.bib != 0) {
            uint bib = *record.bib;
            if (bib > RoGroupBibBase) {
                if (programKind != 1)
                    return false;
                bib -= RoGroupBibBase;
            } else if (programKind == 1 && record.logicalChannel && *record.logicalChannel == 0) {
                GroupsListModelEx *groups = groupsModel.data();
                const auto group = groups ? groups->getGroup(bib, record.run.value_or(1)) : boost::none;
                if (!group)
                    return false;
                bib = uint(*group + 1);
            }
            const quint64 passedOver = programKind == 4 ? 0x1408230 : 0x1408020;
            const auto find = [&](uint wantedBib, const boost::optional<uint> &channel,
                                  const boost::optional<uint> &run) -> EventsListModelEx::EventPtr {
                if (!events)
                    return {};
                EventSearch search;
                events->initEventSearch(search, 0);
                search.BibNumber = wantedBib;
                if (channel)
                    search.LogicalChannel = *channel;
                if (run)
                    search.Run = *run;
                search.nandBits = passedOver;
                return events->findEvent(search, false);
            };
            const auto start = find(bib, record.logicalChannel, record.run);
            if (!start) {
                record.state = SerialRunning::WaitingStart;
                record.start = boost::none;
            } else if (start->getFlag() & RoNpNaFlags) {
                record.state = SerialRunning::Off;
                record.active = false;
            } else {
                record.state = SerialRunning::StartKnown;
                record.start = start->getTicks();
            }
            if (record.stopBib && *record.stopBib != 0 && record.stopRun && *record.stopRun != 0) {
                const auto stop = find(*record.stopBib, record.stopLogicalChannel, record.stopRun);
                if (stop) {
                    if (stop->getFlag() & RoNpNaFlags) {
                        record.state = SerialRunning::Off;
                        record.active = false;
                    } else {
                        record.stop = stop->getTicks();
                        if (record.start)
                            record.state = SerialRunning::Stopped;
                    }
                }
            }
        } else {
            record.state = SerialRunning::Running;
        }
        CyclicHandlerEx *cyclic = cyclicHandler.data();
        if (cyclic)
            cyclic->stopCyclicEvent(track);
        if (!record.period || *record.period < 100) {
            withDynamicOutput(track, [&record](SerialRunning &stored) { stored = record; });
            return false;
        }
        record.period = *record.period >= 1000 ? 1000 : 100;
        withDynamicOutput(track, [&record](SerialRunning &stored) { stored = record; });
        if (record.start) {
            startTick(track);
        } else if (cyclic) {
            const auto slot = cyclic->allocCyclicEvent(
                0, 0, unsigned(*record.period), 0, [this, track](unsigned) { cyclicOutput(track); }, 5000);
            cyclic->setCyclicEvent(track, slot);
        }
        withDynamicOutput(track, [](SerialRunning &stored) { stored.active = true; });
        Q_EMIT serialOutDynamicAsync(track);
        return true;
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Serial::startTrackOutput", __FILE__, __LINE__);
        return false;
    }
}

void Serial::startTick(int track)
{
    if (track != 1 && track != 2)
        return;
    const SerialRunning record = dynamicOutput(track);
    if (!record.start || !record.port || !record.period)
        return;
    qint64 t = *record.start + record.offset.value_or(0);
    if (record.offset && *record.offset >= RoPeriodLead)
        t -= RoPeriodLead;
    CyclicHandlerEx *cyclic = cyclicHandler.data();
    if (!cyclic)
        return;
    cyclic->stopCyclicEvent(track);
    const auto slot = cyclic->allocCyclicEvent(
        t, t, unsigned(*record.period), 1, [this, track](unsigned) { cyclicOutput(track); }, 500);
    cyclic->setCyclicEvent(track, slot);
}

void Serial::onSerialOutDynamicAsync(int serRunning)
{
    sendTick(serRunning);
}

void Serial::clearDynamicOutput(bool async, uint bibNumber, uint logicalChannel, uint run, char kind,
                                const boost::optional<qint64> &ticks)
{
    if (kind == 'S')
        return;
    for (int track = 1; track <= 2; ++track) {
        bool output = false;
        bool restart = false;
        {
            std::lock_guard<std::recursive_mutex> locker(m_serRunningLock[size_t(track)]);
            SerialRunning &r = m_serRunning[size_t(track)];
            if (r.state == SerialRunning::Off)
                continue;
            const bool startTrigger = roTrigger(r.bib, true, r.logicalChannel, r.run, bibNumber, logicalChannel, run);
            const bool stopTrigger
                = roTrigger(r.stopBib, false, r.stopLogicalChannel, r.stopRun, bibNumber, logicalChannel, run);
            if (kind == 'P' || kind == 'A') {
                if (startTrigger || stopTrigger) {
                    r.state = SerialRunning::Off;
                    r.active = false;
                }
                continue;
            }
            const uint state = r.state;
            if (startTrigger) {
                if (kind == 'a') {
                    if (state == 1 || state == 6) {
                        r.active = true;
                    } else {
                        r.state = SerialRunning::WaitingStart;
                        r.start = boost::none;
                        r.active = true;
                        output = true;
                    }
                } else if (state == 1 || state == 6) {
                    r.start = ticks;
                    if (r.stop) {
                        r.state = SerialRunning::Stopped;
                        r.active = false;
                    } else {
                        r.state = SerialRunning::StartKnown;
                        r.active = true;
                        output = output || (r.offset && *r.offset == 0);
                    }
                    if (r.state == SerialRunning::Stopped)
                        output = true;
                    restart = true;
                } else if (state == 2 || state == 3) {
                    CyclicHandlerEx *cyclic = cyclicHandler.data();
                    const bool running = cyclic && cyclic->cyclicEvent(track).has_value();
                    if (!running || r.start != ticks) {
                        r.start = ticks;
                        restart = true;
                    }
                    r.active = true;
                } else {
                    r.start = ticks;
                    r.active = false;
                    r.state = SerialRunning::Stopped;
                    output = true;
                }
            }
            if (stopTrigger) {
                const uint now = r.state;
                if (kind == 'a') {
                    if (now == 1 || now == 6) {
                        r.stop = boost::none;
                        r.active = true;
                    } else if (now == 2 || now == 3) {
                        r.active = true;
                    } else {
                        r.state = SerialRunning::StartKnown;
                        r.stop = boost::none;
                        r.active = true;
                        output = true;
                    }
                } else if (now == 1 || now == 6) {
                    r.stop = ticks;
                    r.active = true;
                } else {
                    r.stop = ticks;
                    r.state = SerialRunning::Stopped;
                    r.active = false;
                    output = true;
                }
            }
            if (r.state != SerialRunning::Stopped && r.state != SerialRunning::FinalShown)
                r.active = true;
        }
        if (output) {
            if (async)
                Q_EMIT serialOutDynamicAsync(track);
            else
                sendTick(track);
        }
        if (restart)
            startTick(track);
    }
}

QString Serial::rankField(const boost::optional<uint> &rank) const
{
    RankingsListModelEx *ranking = realTimeRankingModel.data();
    if (ranking && !ranking->isEmpty() && rank)
        return *rank < 1000 ? roFormat("%03u", *rank) : QStringLiteral("+++");
    return QStringLiteral("---");
}

void Serial::sendTick(int track)
{
    try {
        if (track < 0 || track > 2)
            return;
        SerialRunning record;
        qint64 time = 0;
        char stateLetter = 'd';
        {
            std::lock_guard<std::recursive_mutex> locker(m_serRunningLock[size_t(track)]);
            SerialRunning &r = m_serRunning[size_t(track)];
            const uint b = roBib(r.bib);
            switch (r.state) {
            case SerialRunning::WaitingStart:
                time = 0;
                stateLetter = 'd';
                r.state = SerialRunning::ZeroShown;
                break;
            case SerialRunning::Running:
            case SerialRunning::StartKnown: {
                r.state = SerialRunning::Running;
                if (!r.active)
                    return;
                qint64 now = 0;
                DateTime::getCurrentTicks(now);
                time = now;
                if (b != 0 && r.start)
                    time -= *r.start;
                if (r.offset)
                    time -= *r.offset;
                stateLetter = 'D';
                break;
            }
            case SerialRunning::Stopped: {
                if (!r.start || !r.stop)
                    return;
                qint64 stop = *r.stop;
                const RunningRace *open = race.load();
                if (open && open->isCronoCut)
                    DateTime::roundTimeToRacePrecision(stop);
                time = stop - *r.start;
                DateTime::roundTimeToRacePrecision(time);
                r.state = SerialRunning::FinalShown;
                stateLetter = 'd';
                break;
            }
            default:
                return;
            }
            record = r;
        }
        const uint b = roBib(record.bib);
        const RoTime t = roSplit(time);
        const QString day = roDayField(time);
        const QString rank = rankField(record.rank);
        const auto protocol = outputProtocol.load();
        const uint mask = channelMaskOfPort(record.portInfo.type);
        if (protocol == SerialEnum::ZELK_PROTOCOL || protocol == SerialEnum::ZELK_VEDO_PROTOCOL
            || protocol == SerialEnum::ZELK_TAVEX_PROTOCOL) {
            if (!record.period)
                return;
            const QString line = *record.period <= 100
                                     ? roFormat("%03.3u.    %2u:%02.2u:%02.2u.%1u    \r", b, t.hours, t.minutes,
                                                t.seconds, t.fraction / 1000)
                                     : roFormat("%03.3u.    %2u:%02.2u:%02.2u      \r", b, t.hours, t.minutes,
                                                t.seconds);
            serialOutBytes(mask, record.portInfo.index, line.toLatin1());
            return;
        }
        if (!record.kind)
            return;
        const RunningRace *open = race.load();
        const QString clock = open && open->isOnlySeconds
                                  ? roFormat("%06.6u%04.4u", t.totalSeconds(), t.fraction)
                                  : roFormat("%02.2u%02.2u%02.2u%04.4u", t.hours, t.minutes, t.seconds, t.fraction);
        const QString line = QStringLiteral("\x14 ") + QLatin1Char(*record.kind) + roFormat("%05.5u", b)
                             + QLatin1Char(stateLetter) + clock + day
                             + roFormat("%03.3u%03.3u", record.run.value_or(0), record.secondNumber.value_or(0))
                             + rank + QStringLiteral("  \r\n");
        serialOutBytes(mask, record.portInfo.index, line.toLatin1());
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Serial::sendTick", __FILE__, __LINE__);
    }
}

void Serial::setRunningTimeState(int state)
{
    withDynamicOutput(0, [state](SerialRunning &r) { r.state = uint(std::max(0, state)); });
}

int Serial::runningTimeState() const
{
    return int(dynamicOutput(0).state);
}

bool Serial::hasOutputProtocol(int number) const
{
    return number >= int(SerialEnum::SER_PCA) && number <= int(SerialEnum::SER_USB_2)
        && getSerialTickType(uint(number)) != SerialEnum::SER_TICK_DISABLED;
}

void Serial::serial_outTime(const Result &result, const QString &mode, const QString &second, char track, int flag,
                            bool group)
{
    // Filled and sent under the record's lock, so that a concurrent feed
    // never sends a half-written record.
    std::lock_guard<std::recursive_mutex> locker(m_serRunningLock[0]);
    SerialRunning &record = m_serRunning[0];
    record.time() = result.RunTime;
    record.bib = result.BibNumber;
    record.run = result.Run;
    record.logicalChannel = result.LogicalChannel;
    record.secondNumber = result.LapNumber;
    record.rank = result.Rank && *result.Rank > 0 ? boost::optional<uint>(uint(*result.Rank)) : boost::none;
    record.value1 = result.TotalPenalty;
    record.value2 = result.EventPenalty;
    record.value3 = result.TimePenalty;
    record.value4 = result.TimeCorrection;
    serial_outTime(record, mode, second, track, flag != 0, group);
}

void Serial::serial_outTime(int index, const QString &mode, const QString &text, char value, bool force,
                            bool shortForm)
{
    if (index < 0 || index > 2)
        return;
    std::lock_guard<std::recursive_mutex> locker(m_serRunningLock[size_t(index)]);
    serial_outTime(m_serRunning[size_t(index)], mode, text, value, force, shortForm);
}

void Serial::serial_outTime(SerialRunning &record, const QString &mode, const QString &text, char value, bool force,
                            bool shortForm)
{
    try {
        const RunningRace *open = race.load();
        const uint programKind = open ? open->getProgramKind() : 255;
        const uint b = roBib(record.bib);
        const qint64 time = record.time().value_or(0);
        const RoTime t = roSplit(time);
        QString modeText = mode.left(1);
        QString day;
        if (programKind == 3 || programKind == 6) {
            day = QString(QLatin1Char(value));
            if (time < 0) {
                if (modeText == QLatin1String("T"))
                    modeText = QStringLiteral("S");
                else if (modeText == QLatin1String("t"))
                    modeText = QStringLiteral("s");
            }
        } else {
            day = roDayField(time);
        }
        const QString rank = rankField(record.rank);
        const auto protocol = outputProtocol.load();
        const bool firm = protocol == SerialEnum::ZELK_PROTOCOL || protocol == SerialEnum::ZELK_VEDO_PROTOCOL
                          || protocol == SerialEnum::ZELK_TAVEX_PROTOCOL;
        const QChar m = modeText.isEmpty() ? QLatin1Char(' ') : modeText.at(0);

        if (firm && (m == QLatin1Char('a') || m == QLatin1Char('b'))) {
            if (!record.logicalChannel)
                return;
            const uint lc = *record.logicalChannel;
            char letter = 0;
            if (lc == 1)
                letter = 'A';
            else if (lc == 0)
                letter = '0';
            else if (lc >= 2 && lc <= 61440)
                letter = 'B';
            else if (lc == 0xFFFF)
                letter = m == QLatin1Char('a') ? 'C' : 'D';
            if (letter == 0)
                return;
            const int precision = open ? open->timePrecision : 2;
            uint fraction = t.fraction;
            if (precision == 0 || precision == 1)
                fraction /= 10;
            else if (precision == 2 || precision == 3)
                fraction /= 100;
            else if (precision == 5)
                fraction = 0;
            const uint r = record.rank.value_or(0);
            const bool thousandths = precision == 0 || precision == 1;
            QString line;
            if (t.hours == 0)
                line = thousandths ? roFormat("%03.3u%c       %2u:%02.2u.%03.3u%02.2u\r", b, letter, t.minutes,
                                              t.seconds, fraction, r)
                                   : roFormat("%03.3u%c       %2u:%02.2u.%02.2u %02.2u\r", b, letter, t.minutes,
                                              t.seconds, fraction, r);
            else
                line = thousandths ? roFormat("%03.3u%c    %2u:%02.2u:%02.2u.%03.3u%02.2u\r", b, letter, t.hours,
                                              t.minutes, t.seconds, fraction, r)
                                   : roFormat("%03.3u%c    %2u:%02.2u:%02.2u.%02.2u %02.2u\r", b, letter, t.hours,
                                              t.minutes, t.seconds, fraction, r);
            serialOutBytes(31, 0, line.toLatin1());
            return;
        }
        if (firm) {
            if (m != QLatin1Char('A') && m != QLatin1Char('B'))
                return;
            for (uint port = SerialEnum::SER_PCA; port <= SerialEnum::SER_USB_2; ++port) {
                const int type = getSerialTickType(port);
                QString line;
                if (type == SerialEnum::SER_TICK_SEC)
                    line = t.hours ? roFormat("%03.3u.    %2u:%02.2u:%02.2u      \r", b, t.hours, t.minutes, t.seconds)
                                   : roFormat("%03.3u.       %2u:%02.2u      \r", b, t.minutes, t.seconds);
                else if (type == SerialEnum::SER_TICK_DEC)
                    line = t.hours ? roFormat("%03.3u.    %2u:%02.2u:%02.2u.%1u    \r", b, t.hours, t.minutes,
                                              t.seconds, t.fraction / 1000)
                                   : roFormat("%03.3u.       %2u:%02.2u.%1u    \r", b, t.minutes, t.seconds,
                                              t.fraction / 1000);
                if (!line.isEmpty())
                    serialOutBytes(channelMaskOfPort(port), port, line.toLatin1());
            }
            return;
        }

        const bool tenthsZero = t.fraction / 1000 == 0;
        uint mask = 0;
        for (uint port = SerialEnum::SER_PCA; port <= SerialEnum::SER_USB_2; ++port) {
            const int type = getSerialTickType(port);
            if (type == SerialEnum::SER_TICK_DISABLED)
                continue;
            if (force || type == SerialEnum::SER_TICK_DEC || (type == SerialEnum::SER_TICK_SEC && tenthsZero))
                mask |= channelMaskOfPort(port);
        }
        if (mask == 0)
            return;
        const bool onlySeconds = open && open->isOnlySeconds;
        const auto clockOf = [&](const RoTime &parts, bool seconds) {
            return seconds ? roFormat("%06.6u%04.4u", parts.totalSeconds(), parts.fraction)
                           : roFormat("%02.2u%02.2u%02.2u%04.4u", parts.hours, parts.minutes, parts.seconds,
                                      parts.fraction);
        };
        const QString tail = roFormat("%03.3u%03.3u", record.run.value_or(0), record.secondNumber.value_or(0)) + rank
                             + QStringLiteral("  \r\n");
        const QString bibField = shortForm ? roFormat("    %03.3u", b) : roFormat("  %05.5u", b);
        const QString line = QStringLiteral("\x14") + bibField + m + clockOf(t, onlySeconds) + day + tail;
        serialOutBytes(mask, 0, line.toLatin1());

        const QChar extra = text.isEmpty() ? QLatin1Char(' ') : text.at(0);
        if (extra == QLatin1Char('p') || extra == QLatin1Char('P')) {
            const bool upper = extra == QLatin1Char('P');
            const auto extraRecord = [&](QChar letter, qint64 ticks, const QString &dayField) {
                const QString l = QStringLiteral("\x14") + roFormat("  %05.5u", b) + letter
                                  + clockOf(roSplit(ticks), true) + dayField + tail;
                serialOutBytes(mask, 0, l.toLatin1());
            };
            const auto sign = [](qint64 ticks) { return ticks < 0 ? QStringLiteral("-") : QStringLiteral(" "); };
            const qint64 v1 = qint64(record.value1.value_or(0) * DateTime::QSEC1);
            extraRecord(extra, v1, sign(v1));
            if (checkSerialSpeedMoreThan9600() || force || tenthsZero) {
                const qint64 v4 = record.value4.value_or(0);
                const qint64 v3 = qint64(record.value3.value_or(0) * DateTime::QSEC1);
                const qint64 v2 = qint64(record.value2.value_or(0) * DateTime::QSEC1);
                extraRecord(QLatin1Char(upper ? 'K' : 'k'), v4, sign(v4));
                extraRecord(QLatin1Char(upper ? 'X' : 'x'), v3, QStringLiteral("+"));
                extraRecord(QLatin1Char(upper ? 'J' : 'j'), v2, sign(v2));
            }
        }
        // The pause display of the simple stopwatch comes with that program, which this build lacks.
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Serial::serial_outTime", __FILE__, __LINE__);
    }
}

} // namespace Vq::Kov3::UI
