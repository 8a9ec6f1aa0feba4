// Outputs of stored data on demand: the replays of the last events, the
// ranking output and the offline download. The replays and the download run
// as jobs in the global thread pool and read the models through their locks.
#include "serial.h"

#include "application.h"
#include "basedal_qxorm_orvix.h"
#include "clima.h"
#include "datetime.h"
#include "event.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "groupslistmodelex.h"
#include "prgobackup.h"
#include "result.h"
#include "runningrace.h"
#include "utils.h"
#include "vqexception.h"

#include <QThreadPool>

namespace Vq::Kov3::UI {

namespace {

namespace DlFlags = Dal::EventFlags;

const QString DlDoneColour = QStringLiteral("#007743");
const QString DlErrorColour = QStringLiteral("#d12f2f");

// Releases the pool thread's database connection however the job ends.
struct DlConnectionRelease
{
    ~DlConnectionRelease()
    {
        try {
            Dal_QxORM::closeThreadConnection();
        } catch (const std::exception &e) {
            Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Serial::closeThreadConnection", __FILE__,
                                               __LINE__);
        }
    }
};

void dlPause()
{
    if (Utils::isApplicationThread() && application && !application->isClosing())
        Utils::processEvents(1, 0);
}

bool dlClosing()
{
    return application && application->isClosing();
}

QString dlRecords(uint counter)
{
    return QString::asprintf("# RECORDS: %4u", counter);
}

// The letter of a replayed event; 0: not replayed.
char dlReplayLetter(qint64 flag)
{
    if (flag & DlFlags::AUX_BIT_FLAG)
        return 0;
    if ((flag & DlFlags::ANN_FLAG) && (flag & (DlFlags::SKIP_FLAG | DlFlags::SKIP_LAP_FLAG | DlFlags::MEMO_FLAG)))
        return 0;
    if (flag & DlFlags::ANN_FLAG)
        return 'a';
    if (flag & DlFlags::SKIP_FLAG)
        return 'S';
    if (flag & DlFlags::NP_FLAG)
        return 'P';
    if (flag & DlFlags::NA_FLAG)
        return 'A';
    if (flag & DlFlags::SQ_FLAG)
        return 'Q';
    if (flag & DlFlags::KEYB_FLAG)
        return 'K';
    return '0';
}

// One end of a replay window: absent when the time text is empty.
bool dlParseLimit(const QString &timeText, const QString &dateText, boost::optional<qint64> &limit)
{
    limit = boost::none;
    if (timeText.trimmed().isEmpty())
        return true;
    qint64 time = 0;
    qint64 date = 0;
    if (!DateTime::stringToTimeWithPoint(timeText, time, false, QLatin1Char(':'), QLatin1Char('.'))
        || !DateTime::stringToDateWithPoint(dateText, date))
        return false;
    limit = date + time;
    return true;
}

} // namespace

void Serial::changeDownloadInProgress(bool value)
{
    if (downloadInProgress.exchange(value) == value)
        return;
    if (thread() == QThread::currentThread())
        Q_EMIT downloadInProgressChanged();
    else
        QMetaObject::invokeMethod(this, [this]() { Q_EMIT downloadInProgressChanged(); }, Qt::QueuedConnection);
}

// ---- replays ----

void Serial::sendLastEvents(int count)
{
    EventsListModelEx *events = eventsModel.data();
    if (!events || events->isEmpty()) {
        Utils::showInfoMessage(tr("DONE!"), 3000, DlDoneColour);
        return;
    }
    QThreadPool::globalInstance()->start([this, count]() { runLastEventsJob(count); });
}

void Serial::runLastEventsJob(int count)
{
    DlConnectionRelease release;
    try {
        EventsListModelEx *events = eventsModel.data();
        if (events) {
            const int total = events->count(false, boost::none);
            for (int i = count <= 0 ? 0 : std::max(total - count, 0); i < events->count(false, boost::none); ++i) {
                const auto event = events->get(i);
                if (!event)
                    continue;
                const char letter = dlReplayLetter(event->getFlag());
                if (letter != 0)
                    serial_outEvent(true, true, event, letter, false);
                if (dlClosing())
                    break;
            }
        }
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Serial::sendLastEvents", __FILE__, __LINE__);
    }
    Utils::showInfoMessage(tr("DONE!"), 3000, DlDoneColour);
}

void Serial::sendLastEventsWithTimeLimits(int count, const QString &fromTimeString, const QString &fromDateString,
                                          const QString &toTimeString, const QString &toDateString)
{
    boost::optional<qint64> from;
    boost::optional<qint64> to;
    if (!dlParseLimit(fromTimeString, fromDateString, from) || !dlParseLimit(toTimeString, toDateString, to)) {
        Utils::showInfoMessage(tr("TIME OR DATE NOT VALID"), 3000, DlErrorColour);
        return;
    }
    QThreadPool::globalInstance()->start([this, count, from, to]() { runLastEventsWindowJob(count, from, to); });
}

void Serial::runLastEventsWindowJob(int count, boost::optional<qint64> from, boost::optional<qint64> to)
{
    DlConnectionRelease release;
    try {
        EventsListModelEx *events = eventsModel.data();
        if (events) {
            const int total = events->count(false, boost::none);
            for (int i = count <= 0 ? 0 : std::max(total - count, 0); i < total; ++i) {
                const auto event = events->get(i);
                if (!event || !event->getTicks())
                    continue;
                const qint64 time = *event->getTicks();
                if ((from && time < *from) || (to && time > *to))
                    continue;
                serial_outEvent(true, true, event, (event->getFlag() & DlFlags::ANN_FLAG) ? 'a' : '0', false);
                if (dlClosing())
                    break;
            }
        }
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Serial::sendLastEventsWithTimeLimits", __FILE__,
                                           __LINE__);
    }
    Utils::showInfoMessage(tr("DONE!"), 3000, DlDoneColour);
}

// ---- ranking output ----

bool Serial::serialOutRanking(QAbstractItemModel *proxyModel, int rankingSubTypeTime)
{
    if (application)
        application->showWaitPlease(false, true);
    try {
        if (proxyModel) {
            const QHash<int, QByteArray> names = proxyModel->roleNames();
            const auto role = [&names](const char *name) { return names.key(QByteArray(name), -1); };
            const int positionRole = role("RankingPosition");
            const int bibRole = role("BibNumber");
            const int runRole = role("Run");
            const int netTimeRole = role("NetTime");
            const int groupRole = role("Group");
            const int flagRole = role("Flag");
            for (int i = 0; i < proxyModel->rowCount() && !dlClosing(); ++i) {
                const QModelIndex index = proxyModel->index(i, 0);
                const uint bib = proxyModel->data(index, bibRole).toUInt();
                const uint run = proxyModel->data(index, runRole).toUInt();
                if (bib != 0 && run != 0) {
                    const QVariant groupValue = proxyModel->data(index, groupRole);
                    bool isNumber = false;
                    const int groupNumber = groupValue.toInt(&isNumber);
                    boost::optional<uint> group;
                    if (groupValue.isValid() && isNumber && groupNumber != -1)
                        group = uint(groupNumber + 1);
                    const char letter = rankingSubTypeTime != 0 || run == 1 ? '1' : '2';
                    serial_outRecord(getOfflineChannels(), proxyModel->data(index, netTimeRole).toLongLong(), 0.0,
                                     bib, group, run, 0xFFFF, 0xFFFF, letter, boost::none,
                                     proxyModel->data(index, positionRole).toUInt(),
                                     proxyModel->data(index, flagRole).toLongLong(), QString());
                }
                Q_EMIT showSubTitleFormMessage(dlRecords(uint(i + 1)));
                dlPause();
            }
        }
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Serial::serialOutRanking", __FILE__, __LINE__);
        if (application)
            application->hideWaitPlease();
        return false;
    }
    if (application)
        application->hideWaitPlease();
    return true;
}

// ---- offline download ----

void Serial::sendOfflineData()
{
    // One download at a time: a second request would interleave its records with the first.
    bool idle = false;
    if (!downloadInProgress.compare_exchange_strong(idle, true)) {
        Utils::showInfoMessage(tr("DOWNLOAD ALREADY IN PROGRESS"), 3000, DlErrorColour);
        return;
    }
    Q_EMIT downloadInProgressChanged();
    Q_EMIT openWaitPlease(tr("Press ESC to quit"));
    QThreadPool::globalInstance()->start([this]() { runOfflineJob(); });
}

void Serial::runOfflineJob()
{
    DlConnectionRelease release;
    bool cancelled = false;
    try {
        boost::optional<uint> run = runOfflineValue();
        uint counter = 0;
        Q_EMIT showSubTitleFormMessage(dlRecords(0));
        const RunningRace *open = race.load();
        const uint programKind = open ? open->getProgramKind() : 255;
        while (!cancelled) {
            changeDownloadInProgress(true);
            const bool timesOnly = outputProtocol.load() == SerialEnum::ZELK_PROTOCOL;
            const auto events = [&](bool choice, quint64 orBits, quint64 nandBits) {
                if (cancelled || !choice)
                    return;
                Q_EMIT showTitleFormMessage(tr("Download times of day in progress"));
                cancelled = !serial_outDownloadEvents(run, groupOfflineValue(), orBits, nandBits, counter);
            };
            if (!timesOnly) {
                quint64 timeNand;
                switch (programKind) {
                case 4:
                    timeNand = 0x80328;
                    break;
                case 7:
                    timeNand = 0x4488398;
                    break;
                case 11:
                    timeNand = 0x488398;
                    break;
                case 5:
                    timeNand = 0x24883B8;
                    break;
                default:
                    timeNand = 0x4883B8;
                    break;
                }
                events(isTimeOffline, 0, timeNand);
                events(isSkippedOffline, quint64(DlFlags::SKIP_FLAG), 0x3B0);
                events(isNpNaSqOffline, 0x380, programKind == 4 ? 0x28 : programKind == 5 ? 0x3408020 : 0x1408020);
            }
            const auto times = [&](bool choice, char kind) {
                if (!cancelled && choice)
                    cancelled = !serial_outDownloadTimes(run, groupOfflineValue(), kind, counter);
            };
            times(isTotalTimeOffline, '2');
            times(isRunTimeOffline, '1');
            times(isLapTimeOffline, '3');
            if (!timesOnly) {
                times(isSpeedOffline, '4');
                if (!cancelled && programKind == 4)
                    cancelled = !serial_outDownloadJumping(run, counter);
            }
            if (cancelled)
                break;
            // The second phase of show-jumping run n is stored as run n + 99;
            // without a run filter (or with 0, all runs) every run is sent already.
            if (programKind == 4 && run && *run != 0 && *run <= 99) {
                *run += 99;
                continue;
            }
            break;
        }
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Serial::sendOfflineData", __FILE__, __LINE__);
    }
    Q_EMIT closeWaitPlease();
    changeDownloadInProgress(false);
}

bool Serial::serial_outDownloadEvents(const boost::optional<uint> &run, const boost::optional<uint> &group,
                                      quint64 orBits, quint64 nandBits, uint &counter)
{
    EventsListModelEx *events = eventsModel.data();
    const RunningRace *open = race.load();
    if (!events || !open)
        return true;
    const uint programKind = open->getProgramKind();
    const bool showJumping = programKind == 4;
    const auto protocol = outputProtocol.load();
    EventSearch search;
    events->initEventSearch(search, 0);
    search.orBits = orBits;
    search.nandBits = nandBits;
    if (protocol == SerialEnum::ZELK_PROTOCOL || protocol == SerialEnum::ZELK_VEDO_PROTOCOL
        || protocol == SerialEnum::ZELK_TAVEX_PROTOCOL) {
        search.overrideBibRequired = true;
        search.bibRequired = false;
    }
    if (run && *run != 0)
        search.Run = *run;
    search.stop = events->last();
    auto cursor = events->findEvent(search, false);
    if (!cursor)
        return true;
    GroupsListModelEx *groups = groupsModel.data();
    const uint mask = getOfflineChannels();
    while (true) {
        search.stop = events->last();
        if (!downloadInProgress.load())
            return false;
        search.current = cursor;
        const auto e = events->findEvent(search, false);
        if (!e)
            return true;
        cursor = events->move(e, 1);
        const uint eventRun = uint(e->getRun());
        const qint64 flag = e->getFlag();
        bool skip = false;
        boost::optional<uint> recordGroup;
        bool expand = false;
        if (!open->isGroupMode || e->getLogicalChannel() != 0) {
            if (group && *group != 0)
                skip = !groups || !groups->isOfGroup(uint(e->getBibNumber()), eventRun, int(*group) - 1).has_value();
            if (groups) {
                const auto g = groups->getGroup(uint(e->getBibNumber()), eventRun);
                if (g)
                    recordGroup = uint(*g + 1);
            }
        } else {
            recordGroup = uint(e->getBibNumber());
            if (group && *group != 0)
                skip = uint(e->getBibNumber()) != *group;
            expand = !(flag & (DlFlags::SKIP_FLAG | DlFlags::SQ_FLAG | DlFlags::NP_FLAG))
                     && open->isSendStartGroupForAll;
        }
        // An event without a time has nothing to download.
        if (!skip && e->getTicks()) {
            char kind = '0';
            if ((flag & DlFlags::SKIP_FLAG) && !showJumping)
                kind = 'S';
            else if (flag & DlFlags::ANN_FLAG)
                kind = 'a';
            else if (flag & DlFlags::NA_FLAG)
                kind = 'A';
            else if ((flag & DlFlags::NP_FLAG) && !showJumping)
                kind = 'P';
            else if (flag & DlFlags::SQ_FLAG)
                kind = 'Q';
            if (expand) {
                const uint groupNumber = uint(e->getBibNumber());
                for (uint k = 0; groups && groupNumber > 0 && !dlClosing(); ++k) {
                    const uint from = groups->getBibFrom(eventRun, groupNumber - 1, k);
                    if (from == 0)
                        break;
                    const uint to = groups->getBibTo(eventRun, groupNumber - 1, k);
                    for (uint bib = from; bib <= to && !dlClosing(); ++bib) {
                        serial_outRecord(mask, *e->getTicks(), 0.0, bib, recordGroup, eventRun,
                                         uint(e->getPhysicalChannel()), uint(e->getLogicalChannel()),
                                         (flag & DlFlags::ANN_FLAG) ? 'a' : '0', e->getAux(), 0, flag, QString());
                        ++counter;
                        Q_EMIT showSubTitleFormMessage(dlRecords(counter));
                        dlPause();
                    }
                }
            } else {
                const uint bib = recordBibOf(open, *e);
                if (programKind == 11 || (programKind == 7 && open->programObject(7)))
                    recordCounter = uint(e->getRowIndex() + 1);
                serial_outRecord(mask, *e->getTicks(), 0.0, bib, recordGroup, eventRun, uint(e->getPhysicalChannel()),
                                 uint(e->getLogicalChannel()), kind, e->getAux(), 0, flag, QString());
                ++counter;
                Q_EMIT showSubTitleFormMessage(dlRecords(counter));
                dlPause();
            }
        }
        if (dlClosing() || !cursor)
            return true;
    }
}

bool Serial::serial_outDownloadJumping(const boost::optional<uint> &run, uint &counter)
{
    EventsListModelEx *events = eventsModel.data();
    const RunningRace *open = race.load();
    if (!events || !open || events->isEmpty())
        return true;
    EventSearch search;
    events->initEventSearch(search, 0);
    search.orBits = quint64(DlFlags::STOP_BIT_FLAG);
    QObject *program = open->programObject(4);
    search.nandBits = program && program->property("isTakeDisqualified").toBool() ? quint64(DlFlags::ANN_FLAG)
                                                                                   : 0x1408330;
    if (run && *run != 0)
        search.Run = *run;
    auto cursor = events->first();
    while (cursor) {
        search.stop = events->last();
        if (!downloadInProgress.load())
            return false;
        search.current = cursor;
        const auto e = events->findEvent(search, false);
        if (!e)
            return true;
        serial_outEvent(false, false, e, '@', false);
        cursor = events->move(e, 1);
        ++counter;
        Q_EMIT showSubTitleFormMessage(dlRecords(counter));
        dlPause();
        if (dlClosing())
            return true;
    }
    return true;
}

bool Serial::serial_outDownloadTimes(const boost::optional<uint> &run, const boost::optional<uint> &group,
                                     char kindLetter, uint &counter)
{
    EventsListModelEx *events = eventsModel.data();
    const RunningRace *open = race.load();
    if (!events || !open)
        return true;
    const uint programKind = open->getProgramKind();
    EventSearch search;
    events->initEventSearch(search, 0);
    if (run && *run != 0)
        search.Run = *run;
    search.nandBits = programKind == 4 ? 0x1408330 : 0x1408220;
    search.orBits = 524310;
    if (programKind == 2)
        search.orBits |= quint64(DlFlags::PISTA_R_FLAG);
    GroupsListModelEx *groups = groupsModel.data();
    const uint mask = getOfflineChannels();
    auto cursor = events->first();
    while (cursor) {
        search.stop = events->last();
        search.current = cursor;
        const auto e = events->findEvent(search, false);
        if (!e || dlClosing())
            return true;
        if (!downloadInProgress.load())
            return false;
        cursor = events->move(e, 1);
        const uint eventRun = uint(e->getRun());
        if (group && (!groups || !groups->isOfGroup(uint(e->getBibNumber()), eventRun, int(*group) - 1).has_value()))
            continue;
        Result result;
        if (programKind == 4) {
            boost::optional<qint64> total;
            boost::optional<double> penalty;
            events->showJumpingGetResult(e, result, false, 0, 0, total, penalty);
        } else {
            events->calcRunResult(QVariant(), uint(e->getBibNumber()), eventRun, uint(e->getLogicalChannel()), e, 0,
                                  result, nullptr, 0,
                                  programKind == 5 ? quint64(DlFlags::SWIMMING_MANUAL_FLAG) : 0);
        }
        QObject *simple = open->programObject(2);
        const uint bib = programKind == 2 && simple && simple->property("isHandleBibNumber").toBool()
                             ? uint(e->getAux2().value_or(0))
                             : uint(e->getBibNumber());
        const auto record = [&](char kind, qint64 ticks, double measurement) {
            serial_outRecord(mask, ticks, measurement, bib, group, eventRun, uint(e->getPhysicalChannel()),
                             uint(e->getLogicalChannel()), kind, e->getAux(), 0, 0, QString());
            ++counter;
        };
        if (kindLetter == '1' || kindLetter == '2' || kindLetter == '3') {
            Q_EMIT showTitleFormMessage(kindLetter == '1'   ? tr("Download run times in progress")
                                        : kindLetter == '2' ? tr("Download total times in progress")
                                                            : tr("Download lap times in progress"));
            dlPause();
            const boost::optional<qint64> &value = kindLetter == '1'   ? result.RunTime
                                                   : kindLetter == '2' ? result.TotalTime
                                                                       : result.LapTime;
            if (value)
                record(kindLetter, *value, 0.0);
            Clima *probe = clima.data();
            if (kindLetter == '1' && e->getLogicalChannel() == 0xFFFF && probe && probe->isUsingClimaProbe()
                && e->getExtra() && e->getTicks()) {
                for (const WeatherMeasure &measure : weatherMeasuresOf(e))
                    serial_outRecord(mask, *e->getTicks(), measure.value, uint(e->getBibNumber()), group, eventRun,
                                     uint(e->getPhysicalChannel()), uint(e->getLogicalChannel()), measure.kind,
                                     e->getAux(), 0, 0, QString());
            }
        } else if (kindLetter == '4') {
            Q_EMIT showTitleFormMessage(tr("Download speed in progress"));
            dlPause();
            if (e->getRadioSpeed() && e->getLogicalChannel() != 0) {
                if (result.RadioSpeed)
                    record('4', *e->getRadioSpeed(), *result.RadioSpeed);
                else
                    record('5', *e->getRadioSpeed(), 0.0);
            }
            if (result.AverageSpeed)
                record('9', 0, *result.AverageSpeed);
            if (result.AverageSpeedStSp && result.RunTime)
                record('T', *result.RunTime, *result.AverageSpeedStSp);
        }
        Q_EMIT showSubTitleFormMessage(dlRecords(counter));
        dlPause();
    }
    return true;
}

} // namespace Vq::Kov3::UI
