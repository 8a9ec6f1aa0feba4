// The swimming pages: lanes and places of a heat on the text tabs and the
// graphic boards, and the leader's time beside the rolling lanes.
//
// Every call takes one copy of the heat through the swimming program's
// getHeatStatus and reads only that copy: the swimming worker rewrites its
// table while the track workers draw.

#include "availabledisplayboards.h"

#include "rankingslistmodelex.h"
#include "runningrace.h"

#include <QCoreApplication>

namespace Vq::Kov3::UI {

namespace Op = DisplayboardOperation;

namespace {

constexpr int SwimKind = 5;
constexpr quint32 SwimNoLaps = 0xFFFF;
constexpr qint32 SwimStopChannel = 0xFFFF;
constexpr quint32 SwimPresent = 1;
constexpr quint32 SwimEnabled = 2;
constexpr quint32 SwimStarted = 4;
constexpr quint32 SwimArrived = 16;
constexpr quint32 SwimArmed = 0x2000;
// The text-tab pages: the arrival row, one row per lane, one row per place.
enum SwimTextKind { SwimArrival, SwimLaneRows, SwimPlaceRows };

quint32 swimUInt(const QVariantMap &map, const char *key, quint32 fallback = 0)
{
    bool ok = false;
    const qlonglong value = map.value(QLatin1String(key)).toLongLong(&ok);
    return ok && value >= 0 && value <= 0xFFFFFFFFLL ? quint32(value) : fallback;
}

QByteArray swimBlanks(int count)
{
    return QByteArray(count, ' ');
}

QString swimNumber(const char *format, unsigned value)
{
    return QString::asprintf(format, value);
}

QString swimLaneLetter()
{
    return QCoreApplication::translate("Vq::Kov3::UI::AvailableDisplayboards", "L", "Lane");
}

QString swimRankLetter()
{
    return QCoreApplication::translate("Vq::Kov3::UI::AvailableDisplayboards", "R", "Rank");
}

// The graphic labels: a narrow separator after the number.
QString swimLabelA(unsigned value)
{
    return swimNumber("%-2.1u", value) + QChar(0xFF);
}

QString swimLabelB(unsigned value)
{
    return swimLabelA(value) + QStringLiteral("    ");
}

DisplayboardNameField swimTabNameField(unsigned row)
{
    DisplayboardNameField field;
    field.subRow = row * 3;
    field.font = 1;
    field.displayType = 0;
    field.x = 18;
    field.width = 18;
    field.narrowWidth = 14;
    field.clear = 1;
    field.clearWidth = 18;
    field.op = 0;
    return field;
}

DisplayboardNameField swimGraphicNameField(unsigned row, unsigned sub, unsigned lanes, int type)
{
    DisplayboardNameField field;
    field.subRow = row * 3 + sub;
    field.font = lanes == 2 ? 2 : 1;
    field.displayType = type;
    field.x = 95;
    field.yOffset = int(sub * (24 / lanes));
    field.nationX = lanes == 2 ? 156 : 165;
    field.width = lanes == 2 ? 85 : 14;
    field.narrowWidth = lanes == 2 ? 58 : 10;
    field.clear = 1;
    field.clearWidth = 90;
    field.op = 128;
    return field;
}

boost::optional<quint32> swimBib(const std::optional<quint32> &bib)
{
    return bib ? boost::optional<quint32>(*bib) : boost::none;
}

bool swimBibMatches(const std::optional<quint32> &received, quint32 laneBib)
{
    return !received || *received == 0 || *received == laneBib;
}

} // namespace

// ---------------------------------------------------------------------------
// The heat copy

int AvailableDisplayboards::SwimmingHeat::side(int lane) const
{
    if (oneSided || !validLane(lane))
        return 0;
    const SwimmingLane &l = lanes[size_t(lane)];
    const quint32 laps = std::max(l.laps[0], l.laps[1]);
    return laps != SwimNoLaps && (laps % 2) != (totalLaps % 2) ? 1 : 0;
}

bool AvailableDisplayboards::SwimmingHeat::shown(int lane) const
{
    const quint32 f = flagsOf(lane);
    return validLane(lane) && (f & SwimPresent) && (f & SwimEnabled);
}

bool AvailableDisplayboards::SwimmingHeat::running(int lane) const
{
    const quint32 f = flagsOf(lane);
    return validLane(lane) && (f & SwimStarted) && !(f & SwimArmed);
}

unsigned AvailableDisplayboards::SwimmingHeat::laneValue(int lane) const
{
    if (lane <= 0)
        return 0;
    return unsigned(fromZero ? lane - 1 : lane);
}

bool AvailableDisplayboards::SwimmingHeat::firstArmed() const
{
    // Before the first swimming ranking there is no first lane: not armed.
    return validLane(laneOfFirst) && (flagsOf(laneOfFirst) & SwimArmed);
}

bool AvailableDisplayboards::SwimmingHeat::passesResultGate(int lane, qint32 logicalChannel) const
{
    return lapsOf(lane) == leaderLaps && !rankEmpty && !(firstArmed() && logicalChannel != SwimStopChannel);
}

bool AvailableDisplayboards::SwimmingHeat::takesLaneResult(DisplayboardCommand &command, int lane) const
{
    const quint32 bib = record(lane).bib;
    if (command.operation == Op::ThirdResultPage)
        command.bib = bib;
    // In static ranking a lane row changes only while its swimmer swims.
    if (staticRanking && !running(lane))
        return false;
    if (command.bib && *command.bib != 0 && *command.bib != bib)
        return false;
    command.bib = bib;
    return true;
}

unsigned AvailableDisplayboards::SwimmingHeat::shownPlace(quint32 place)
{
    if (place == 0)
        return 0;
    return place % 10 == 0 ? 10 : place % 10;
}

AvailableDisplayboards::SwimmingRanking AvailableDisplayboards::swimmingRanking()
{
    SwimmingRanking ranking;
    if (RankingsListModelEx *model = rankingModel.data()) {
        ranking.count = model->count();
        ranking.empty = model->isEmpty();
        ranking.computed = model->rankingReady();
        ranking.laneOfFirst = model->laneOfFirst();
        RankingsListModelEx::RankingPtr leader;
        if (model->getRankData(0, leader) && leader)
            ranking.leaderLap = leader->getLap();
    }
    return ranking;
}

AvailableDisplayboards::SwimmingHeat AvailableDisplayboards::swimmingHeat(int run)
{
    SwimmingHeat heat;
    QObject *swimming = programObjectOf(SwimKind);
    if (!swimming)
        return heat;
    heat.staticRanking = swimming->property("isStaticRankingOnDisplayboard").toBool();
    heat.fromZero = swimming->property("isLaneNumberFrom0").toBool();
    const QVariant lanes = swimming->property("totalLanes");
    if (lanes.isValid())
        heat.totalLanes = lanes.toInt();
    QVariantMap status;
    // The program hands out a copy of the run's heat (or of its current heat).
    if (!QMetaObject::invokeMethod(swimming, "getHeatStatus", Qt::DirectConnection, Q_RETURN_ARG(QVariantMap, status),
                                   Q_ARG(int, run))
        && !QMetaObject::invokeMethod(swimming, "getHeatStatus", Qt::DirectConnection,
                                      Q_RETURN_ARG(QVariantMap, status)))
        return heat;
    heat.present = true;
    heat.leaderLaps = swimUInt(status, "leaderLaps");
    heat.totalLaps = swimUInt(status, "totalLaps");
    heat.oneSided = status.value(QStringLiteral("oneSided")).toBool();
    heat.runningDisplayHeld = status.value(QStringLiteral("runningDisplayHeld")).toBool();
    const QVariantList records = status.value(QStringLiteral("lanes")).toList();
    for (int lane = 1; lane <= 10 && lane < records.size(); ++lane) {
        const QVariantMap record = records.at(lane).toMap();
        SwimmingLane &l = heat.lanes[size_t(lane)];
        l.place = swimUInt(record, "place");
        l.rankPosition = swimUInt(record, "rankPosition");
        l.bib = swimUInt(record, "bib");
        l.laps = {swimUInt(record, "laps", SwimNoLaps), swimUInt(record, "laps1", SwimNoLaps)};
        l.flags = {swimUInt(record, "flags"), swimUInt(record, "flags1")};
    }
    const SwimmingRanking ranking = swimmingRanking();
    heat.rankCount = ranking.count;
    heat.rankEmpty = ranking.empty;
    heat.rankComputed = ranking.computed;
    heat.laneOfFirst = ranking.laneOfFirst;
    heat.leaderLap = ranking.leaderLap;
    return heat;
}

void AvailableDisplayboards::sendSwimLabel(unsigned row, int column, const QString &text)
{
    // Composed first and sent as a value: a translated piece never becomes a format.
    sendText(int(row) * 256 + column, "%s", text.toUtf8().constData());
}

// ---------------------------------------------------------------------------
// Text tabs

QVariant AvailableDisplayboards::describeSwimmingText(const DisplayboardCommand &command, unsigned row, int kind,
                                                      unsigned elements)
{
    const bool four = elements == 4;
    const unsigned laneNumber = [&] {
        if (QObject *swimming = programObjectOf(SwimKind))
            return swimming->property("isLaneNumberFrom0").toBool() && row > 0 ? row - 1 : row;
        return row;
    }();
    switch (command.operation) {
    case Op::BoardModel: return QStringLiteral("Sanvel");
    case Op::Number: return QString::asprintf(" %u", elements);
    case Op::Kind: return kind == SwimLaneRows ? QStringLiteral("Static") : QStringLiteral("Dynamic");
    case Op::SecondSampleRow: return QString();
    case Op::ProgramKinds: return QVariantList {SwimKind};
    case Op::WidthQuery: {
        const quint32 width = four ? 51 : 28;
        widthSum += int(width);
        widthMax = std::max(widthMax, width);
        return QVariant();
    }
    case Op::Name:
        if (kind == SwimArrival)
            return translated(elements == 1 ? "Lane Time" : four ? "Lane Rank Time Name" : "LLane RRank Time");
        if (kind == SwimLaneRows)
            return fillCatalogueName(catalogueFormat(four ? "Lane%2.1u Rank Time Name" : "Lane%2.1u RRank Time"), {},
                                     {}, {laneNumber});
        return fillCatalogueName(catalogueFormat(four ? "R%2.1u Lane Time Name" : "R%2.1u LLane Time", "Ranking"), {},
                                 {}, {row});
    case Op::FirstSampleRow:
        if (elements == 1)
            return fillCatalogueName(kind == SwimArrival ? QStringLiteral("%2.1d %s") : QStringLiteral("%2.1u %s"), {},
                                     {sampleTime(6, true)}, {kind == SwimArrival ? 34u : row});
        if (kind == SwimArrival)
            return fillCatalogueName(
                catalogueFormat(four ? "L%2.1d R34 %s Name" : "L12 R%2.1d  %s", "Lane & Ranking"), {},
                {sampleTime(9)}, {four ? 12u : 34u});
        if (kind == SwimLaneRows)
            return fillCatalogueName(catalogueFormat(four ? "Lane%2.1u R34 %s Name" : "Lane%2.1u R34 %s"), {},
                                     {sampleTime(9)}, {laneNumber});
        return fillCatalogueName(catalogueFormat(four ? "R%2.1u L34  %s Name" : "R%2.1u L34  %s", "Ranking & Lane"),
                                 {}, {sampleTime(9)}, {row});
    default: return QVariant();
    }
}

QVariant AvailableDisplayboards::displayLaneRank(DisplayboardCommand command, unsigned row, unsigned elements)
{
    if (command.track != 0)
        return QVariant();
    if (Op::isDescribe(command.operation) || command.operation == Op::WidthQuery)
        return describeSwimmingText(command, row, SwimArrival, elements);
    const SwimmingHeat heat = swimmingHeat(command.run);
    if (!heat.present)
        return QVariant();
    const bool one = elements == 1;
    const QString L = swimLaneLetter();
    const QString R = swimRankLetter();
    const QString noLane = L + QStringLiteral("   ") + R + QStringLiteral("    ");
    switch (command.operation) {
    case Op::BeforeStart:
    case Op::Result: {
        OptionalTicks time;
        displayResult(command, &time, 0, row, one ? 3 : 9, one ? boost::optional<unsigned>(0x600u) : boost::none,
                      nullptr, nullptr, nullptr, nullptr);
        if (!time) {
            zeroTrack0Pause();
            sendText(int(row) * 256, "%s", swimBlanks(9).constData());
            break;
        }
        int found = 0;
        for (int lane = 1; lane <= 10 && command.bib && !found; ++lane) {
            if (heat.record(lane).bib == *command.bib)
                found = lane;
        }
        if (found) {
            const unsigned place = SwimmingHeat::shownPlace(heat.record(found).place);
            const unsigned value = heat.laneValue(found);
            if (one)
                sendSwimLabel(row, 0, place ? swimNumber("%2.1u", value) : QStringLiteral("  "));
            else if (place)
                sendSwimLabel(row, 0, L + swimNumber("%2.1u ", value) + R + swimNumber("%2.1u  ", place));
            else
                sendSwimLabel(row, 0, L + swimNumber("%2.1u ", value) + R + QStringLiteral("    "));
        } else {
            sendSwimLabel(row, 0, one ? QStringLiteral("  ") : noLane);
        }
        if (elements == 4)
            displayName(command.displayMode, swimBib(command.bib), quint32(command.run), swimTabNameField(row));
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor:
    case Op::ClearNamesKept:
        stopCyclicDisplay(0);
        sendText(int(row) * 256, "%s", swimBlanks(36).constData());
        break;
    case Op::StartRunningTime: {
        if (swimmingStopsAtFirstArrival())
            break;
        const int started = startCyclicDisplay(
            command, 0, row, boundMember(one ? Refresh::ShowTabNumTime : Refresh::ShowTabTimeAfterName), 0,
            TrackCyclicIdBase, true);
        sendSwimLabel(row, 0, one ? QStringLiteral("  ") : noLane);
        if (started == 0) {
            stopCyclicDisplay(0);
            clearDoubleTabRow(row);
        }
        sendText(int(row) * 256 + 18, "%s", swimBlanks(18).constData());
        dropRowNames(row, true, false, false);
        break;
    }
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::displayStaticLaneRank(DisplayboardCommand command, unsigned row, unsigned elements)
{
    if (row < 1 || row > 10)
        return command.operation == Op::ProgramKinds ? QVariant(QVariantList()) : QVariant();
    if (command.track == 0 && (Op::isDescribe(command.operation) || command.operation == Op::WidthQuery))
        return describeSwimmingText(command, row, SwimLaneRows, elements);
    if (command.track != 1)
        return QVariant();
    if (Op::isDescribe(command.operation))
        return describeSwimmingText(command, row, SwimLaneRows, elements);
    const SwimmingHeat heat = swimmingHeat(command.run);
    if (!heat.present)
        return QVariant();
    const int lane = int(row);
    const SwimmingLane &record = heat.record(lane);
    const bool one = elements == 1;
    const QString L = swimLaneLetter();
    const QString R = swimRankLetter();
    const unsigned value = heat.laneValue(lane);
    const QString laneNoPlace = L + swimNumber("%2.1u ", value) + R + QStringLiteral("    ");
    const bool otherBib = command.bib && *command.bib != 0 && *command.bib != record.bib;
    switch (command.operation) {
    case Op::Clear:
    case Op::ClearCompetitor:
        sendText(int(row) * 256, "%s", swimBlanks(36).constData());
        dropRowNames(row, true, false, false);
        break;
    case Op::ClearNamesKept:
        if (heat.staticRanking && (otherBib || heat.running(lane)))
            break;
        if (one) {
            sendText(int(row) * 256, "%s", swimBlanks(heat.staticRanking ? 9 : 18).constData());
        } else {
            sendSwimLabel(row, 0, laneNoPlace);
            sendText(int(row) * 256 + 9, "%s", swimBlanks(9).constData());
        }
        break;
    case Op::Result:
    case Op::ThirdResultPage:
    case Op::AlternativeResult: {
        if (!heat.takesLaneResult(command, lane))
            break;
        if (!heat.shown(lane)) {
            sendText(int(row) * 256, "%s", swimBlanks(36).constData());
            dropRowNames(row, true, false, false);
            break;
        }
        if (!heat.staticRanking && !heat.passesResultGate(lane, command.logicalChannel))
            break;
        if (heat.rankComputed) {
            const unsigned place = SwimmingHeat::shownPlace(record.place);
            if (one)
                sendSwimLabel(row, 0, place ? swimNumber("%2.1u", place) : QStringLiteral("  "));
            else
                sendSwimLabel(row, 0, L + swimNumber("%2.1u ", value) + R + swimNumber("%2.1u  ", place));
        }
        OptionalTicks time;
        displayResult(command, &time, 0, row, one ? 3 : 9, one ? boost::optional<unsigned>(0x600u) : boost::none,
                      nullptr, nullptr, nullptr, nullptr);
        if (!time) {
            sendSwimLabel(row, 0, laneNoPlace);
            sendText(int(row) * 256 + 9, "%s", swimBlanks(9).constData());
        }
        if (elements == 4)
            displayName(command.displayMode, swimBib(command.bib), quint32(command.run), swimTabNameField(row));
        break;
    }
    case Op::BeforeStart:
    case Op::StartRunningTime:
        if (command.operation == Op::StartRunningTime && heat.staticRanking && heat.running(lane))
            break;
        if (!heat.shown(lane) || one) {
            sendText(int(row) * 256, "%s", swimBlanks(36).constData());
        } else {
            sendSwimLabel(row, 0, laneNoPlace);
            if (elements == 4)
                displayName(0, boost::optional<quint32>(record.bib), quint32(command.run), swimTabNameField(row));
        }
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::displayRankLane(DisplayboardCommand command, unsigned row, unsigned elements)
{
    if (row < 1 || row > 10)
        return command.operation == Op::ProgramKinds ? QVariant(QVariantList()) : QVariant();
    if (Op::isDescribe(command.operation) || (command.track == 0 && command.operation == Op::WidthQuery)) {
        if (command.track != 0 && command.track != 1)
            return QVariant();
        return describeSwimmingText(command, row, SwimPlaceRows, elements);
    }
    if (command.track == 0) {
        if (command.operation == Op::Clear || command.operation == Op::ClearNamesKept
            || command.operation == Op::StopRunningTime)
            stopCyclicDisplay(0);
        return QVariant();
    }
    if (command.track != 1)
        return QVariant();
    const SwimmingHeat heat = swimmingHeat(command.run);
    if (!heat.present)
        return QVariant();
    const bool one = elements == 1;
    const bool four = elements == 4;
    const QString L = swimLaneLetter();
    const QString R = swimRankLetter();
    const QString placeholder = R + swimNumber("%2.1u ", row) + L + QStringLiteral("   ");
    const bool beyondLanes = int(row) > heat.totalLanes;
    const std::optional<quint32> bibIn = command.bib;
    switch (command.operation) {
    case Op::BeforeStart:
        if (beyondLanes)
            break;
        sendSwimLabel(row, 0, one ? QStringLiteral("  ") : placeholder);
        if (row == 1)
            displayResult(command, nullptr, 0, row, one ? 3 : 9,
                          one ? boost::optional<unsigned>(0x600u) : boost::none, nullptr, nullptr, nullptr, nullptr);
        break;
    case Op::Clear:
    case Op::ClearCompetitor:
        if (one || beyondLanes)
            sendText(int(row) * 256, "%s", swimBlanks(9).constData());
        else
            sendSwimLabel(row, 0, placeholder);
        sendText(int(row) * 256 + 9, "%s", swimBlanks(27).constData());
        break;
    case Op::ClearNamesKept:
        if (beyondLanes) {
            sendText(int(row) * 256, "%s", swimBlanks(36).constData());
            if (four)
                dropRowNames(row, true, false, false);
            break;
        }
        if (heat.staticRanking) {
            for (int lane = 1; lane <= 10; ++lane) {
                const SwimmingLane &l = heat.record(lane);
                const unsigned position = SwimmingHeat::shownPlace(l.rankPosition);
                if (l.place > 20 || position == 0 || position != row || !swimBibMatches(bibIn, l.bib)
                    || heat.running(lane))
                    continue;
                if (one) {
                    sendText(int(row) * 256, "%s", swimBlanks(9).constData());
                } else {
                    sendSwimLabel(row, 0, placeholder);
                    sendText(int(row) * 256 + 9, "%s", swimBlanks(27).constData());
                    if (four)
                        dropRowNames(row, true, false, false);
                }
            }
            break;
        }
        if (one) {
            sendText(int(row) * 256, "%s", swimBlanks(9).constData());
        } else {
            sendSwimLabel(row, 0, placeholder);
            sendText(int(row) * 256 + 9, "%s", swimBlanks(27).constData());
        }
        if (four)
            dropRowNames(row, true, false, false);
        break;
    case Op::Result: {
        if (!heat.staticRanking && heat.firstArmed() && command.logicalChannel != SwimStopChannel)
            break;
        if (heat.rankCount < int(row))
            break;
        int found = 0;
        for (int lane = 1; lane <= 10 && !found; ++lane) {
            const SwimmingLane &l = heat.record(lane);
            if (SwimmingHeat::shownPlace(l.rankPosition) == row && swimBibMatches(bibIn, l.bib))
                found = lane;
        }
        if (!found)
            break;
        const SwimmingLane &l = heat.record(found);
        command.bib = l.bib;
        const QString emptyRow = QCoreApplication::translate("Vq::Kov3::UI::AvailableDisplayboards", "R   L             ",
                                                             "Ranking & Lane");
        if (heat.staticRanking) {
            const quint32 laps = heat.lapsOf(found);
            command.logicalChannel = laps == heat.totalLaps ? SwimStopChannel : qint32(laps);
            if (laps != heat.totalLaps && laps != SwimNoLaps && !heat.running(found)) {
                sendSwimLabel(row, 0, emptyRow);
                break;
            }
        } else {
            command.logicalChannel = heat.totalLaps == heat.leaderLaps ? SwimStopChannel : qint32(heat.leaderLaps);
        }
        OptionalTicks time;
        displayResult(command, &time, 0, row, one ? 3 : 9, one ? boost::optional<unsigned>(0x600u) : boost::none,
                      nullptr, nullptr, nullptr, nullptr);
        if (!time) {
            sendSwimLabel(row, 0, one ? QStringLiteral("  ") : emptyRow);
        } else if (heat.rankComputed) {
            if (one)
                sendSwimLabel(row, 0, swimNumber("%2.1u", heat.laneValue(found)));
            else
                sendSwimLabel(row, 0,
                              R + swimNumber("%2.1u ", SwimmingHeat::shownPlace(l.place)) + L
                                  + swimNumber("%2.1u  ", heat.laneValue(found)));
        }
        if (four)
            displayName(command.displayMode, swimBib(command.bib), quint32(command.run), swimTabNameField(row));
        break;
    }
    case Op::StartRunningTime:
        if (!one && !beyondLanes)
            sendSwimLabel(row, 0, R + swimNumber("%2.1u ", row) + L);
        startCyclicDisplay(command, command.displayType, row,
                           boundMember(one ? Refresh::ShowSwimRunningRowNarrow : Refresh::ShowSwimRunningRow), 1,
                           TrackCyclicIdBase + 1, true);
        break;
    case Op::StopRunningTime: stopCyclicDisplay(1); break;
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// Graphic boards

namespace {

// The describe answers of the three graphic lane renderers.
enum SwimGraphicKind { SwimStatic, SwimDynamic, SwimRanking };

QVariant swimGraphicDescribe(AvailableDisplayboards &board, const AvailableDisplayboards::SwimmingHeat &heat,
                           const DisplayboardCommand &command, unsigned row, int kind, unsigned names, unsigned lanes,
                           const QString &sample9, const QString &sample13)
{
    using AD = AvailableDisplayboards;
    const bool wide = names == 2;
    switch (command.operation) {
    case Op::BoardModel: return QStringLiteral("Dorgan");
    case Op::Number: return QString::number(names);
    case Op::Kind: return kind == SwimStatic ? QStringLiteral("Static") : QStringLiteral("Dynamic");
    case Op::ProgramKinds: return QVariantList {SwimKind};
    case Op::WidthQuery: {
        const quint32 width = kind == SwimDynamic ? (wide ? 102 : 67) : (wide ? 77 : 42);
        board.widthSum += int(width);
        board.widthMax = std::max(board.widthMax, width);
        return QVariant();
    }
    default: break;
    }
    const int r = int(row);
    if (kind == SwimStatic) {
        const unsigned first = heat.laneValue(lanes == 2 ? 2 * r - 1 : 3 * r - 1);
        const unsigned last = heat.laneValue(lanes == 2 ? 2 * r : 3 * r + 1);
        switch (command.operation) {
        case Op::Name:
        case Op::FirstSampleRow:
            return AD::fillCatalogueName(
                AD::catalogueFormat(wide ? "L%1.1u-%-2.1u Rank Time Name" : "L%1.1u-%-2.1u Rank Time", "Lane"), {}, {},
                {first, last});
        case Op::SecondSampleRow:
            return AD::fillCatalogueName(
                AD::catalogueFormat(wide ? "L%2.1u R34 %s Name" : "L%2.1u R34 %s", "Lane & Ranking"), {}, {sample9},
                {lanes == 2 ? 12u : heat.laneValue(r + 1)});
        default: return QVariant();
        }
    }
    if (kind == SwimDynamic) {
        switch (command.operation) {
        case Op::Name:
            return AD::fillCatalogueName(
                AD::catalogueFormat(wide ? "L%2.1u Rank Time Name" : "L%2.1u RRank Time", "Lane"), {}, {},
                {heat.laneValue(r + 1)});
        case Op::FirstSampleRow: return sample13;
        case Op::SecondSampleRow:
            return AD::fillCatalogueName(
                AD::catalogueFormat(wide ? "L%2.1u R34 %s Name" : "L%2.1u R34 Time", "Lane & Ranking"), {}, {sample9},
                {heat.laneValue(r + 1)});
        default: return QVariant();
        }
    }
    const unsigned first = lanes == 2 ? unsigned(2 * r - 1) : unsigned(3 * r - 2);
    const unsigned last = lanes == 2 ? unsigned(2 * r) : std::min(unsigned(3 * r), 10u);
    const QString name = AD::fillCatalogueName(
        AD::catalogueFormat(wide ? "R%1.1u-%-2.1u Lane Time Name" : "R%1.1u-%-2.1u Lane Time", "Ranking"), {}, {},
        {first, last});
    switch (command.operation) {
    case Op::Name: return name;
    case Op::FirstSampleRow:
        if (lanes == 2 && !wide)
            return AD::fillCatalogueName(AD::catalogueFormat("Ranking %1.1u-%-2.1u"), {}, {}, {first, last});
        return name;
    case Op::SecondSampleRow: {
        const char *source = wide ? "R%2.1u L34 %s Name" : lanes == 2 ? "R%2.1u L34 Time" : "R%2.1u L34 %s";
        return AD::fillCatalogueName(AD::catalogueFormat(source, "Ranking & Lane"), {}, {sample9}, {12u});
    }
    default: return QVariant();
    }
}

} // namespace

QVariant AvailableDisplayboards::displayGraphicLaneRankStatic(DisplayboardCommand command, unsigned row,
                                                              unsigned names, unsigned lanes)
{
    if (row < 1 || row > (lanes == 2 ? 5u : 3u))
        return QVariant();
    if (command.displayType == 255)
        command.displayType = 1;
    const SwimmingHeat heat = swimmingHeat(command.run);
    if (Op::isDescribe(command.operation) || (command.track != 1 && command.operation == Op::WidthQuery))
        return swimGraphicDescribe(*this, heat, command, row, SwimStatic, names, lanes, sampleTime(9, false),
                                 sampleTime(13, false));
    if (command.track != 1 || !heat.present)
        return QVariant();
    const int type = command.displayType;
    const int s = 24 / int(lanes);
    const uint font = lanes == 2 ? 2 : 1;
    const int width = int(names) * 90;
    const int r = int(row);
    const auto laneOf = [&](int i) { return lanes == 2 ? 2 * r - 1 + i : 3 * r - 1 + i; };
    const auto yOf = [&](int i) { return 24 * r + i * s; };
    const auto markSubRow = [&](int i) {
        if (names == 2)
            dropRowNames(row, i == 0, i == 1, lanes == 3 && i == 2);
    };
    const std::optional<quint32> bibIn = command.bib;
    switch (command.operation) {
    case Op::BeforeStart:
    case Op::StartRunningTime:
        for (int i = 0; i < int(lanes); ++i) {
            const int lane = laneOf(i);
            if (command.operation == Op::StartRunningTime && heat.staticRanking && heat.running(lane))
                continue;
            if (heat.shown(lane)) {
                drawGraphicText(type, 0, yOf(i), 128, font, "%s", swimLabelA(heat.laneValue(lane)).toUtf8().constData());
                if (names == 2)
                    displayName(0, boost::optional<quint32>(heat.record(lane).bib), quint32(command.run),
                                swimGraphicNameField(row, unsigned(i), lanes, type));
            } else {
                clearGraphicRect(type, 0, yOf(i), width, s, 0);
                markSubRow(i);
            }
        }
        drawGraphicText(type, 0, 0, 0, 0, "");
        break;
    case Op::Clear:
    case Op::ClearCompetitor:
        clearGraphicRect(type, 0, 24 * r, width, 24, 0);
        if (names == 2)
            dropRowNames(row, true, true, true);
        break;
    case Op::ClearNamesKept:
        if (heat.staticRanking) {
            for (int i = 0; i < int(lanes); ++i) {
                if (!heat.running(laneOf(i)))
                    clearGraphicRect(type, 12, yOf(i), 78, s, 0);
            }
        } else {
            clearGraphicRect(type, 12, 24 * r, 78, 24, 0);
        }
        break;
    case Op::Result:
    case Op::ThirdResultPage:
        for (int i = 0; i < int(lanes); ++i) {
            const int lane = laneOf(i);
            const SwimmingLane &l = heat.record(lane);
            if (heat.staticRanking && !heat.running(lane))
                continue;
            if (bibIn && *bibIn != 0 && *bibIn != l.bib)
                continue;
            DisplayboardCommand c = command;
            c.bib = l.bib;
            const int y = yOf(i);
            if (!heat.shown(lane)) {
                clearGraphicRect(type, 0, y, width, s, 128);
                markSubRow(i);
                continue;
            }
            if (!heat.staticRanking && !heat.passesResultGate(lane, command.logicalChannel))
                continue;
            if (heat.rankComputed)
                drawGraphicText(type, 0, y, 128, font, "%s",
                                (swimLabelA(heat.laneValue(lane)) + swimRankLetter()
                                 + swimNumber("%2.1u", SwimmingHeat::shownPlace(l.place)))
                                    .toUtf8()
                                    .constData());
            OptionalTicks time;
            displayResult(c, &time, type, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
            if (time)
                drawGraphicTime(type, 42, y, 128, racePrecision(), font, 48, time, 0, boost::none);
            else
                drawGraphicText(type, 0, y, 128, font, "%s", swimLabelB(heat.laneValue(lane)).toUtf8().constData());
            if (names == 2)
                displayName(c.displayMode, swimBib(c.bib), quint32(c.run), swimGraphicNameField(row, unsigned(i), lanes, type));
        }
        drawGraphicText(type, 0, 0, 0, 0, "");
        break;
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::displayGraphicLaneRankDynamic(DisplayboardCommand command, unsigned row,
                                                               unsigned names, unsigned lanes)
{
    Q_UNUSED(lanes)
    if (row > 9)
        return QVariant();
    if (command.displayType == 255)
        command.displayType = 1;
    const SwimmingHeat heat = swimmingHeat(command.run);
    if (Op::isDescribe(command.operation) || (command.track != 1 && command.operation == Op::WidthQuery))
        return swimGraphicDescribe(*this, heat, command, row, SwimDynamic, names, 3, sampleTime(9, false),
                                 sampleTime(13, false));
    if (!heat.present)
        return QVariant();
    const int type = command.displayType;
    const int r = int(row);
    const int lane = r + 1;
    const SwimmingLane &l = heat.record(lane);
    const int y = 24 * r + 16;
    const int width = int(names) * 90;
    const auto nameField = [&] {
        DisplayboardNameField field = swimGraphicNameField(row, 2, 3, type);
        field.op = 0;
        return field;
    };
    if (command.track != 1) {
        switch (command.operation) {
        case Op::BeforeStart: drawGraphicTime(type, 10, 24 * r + 3, 0, racePrecision(), 2, 0, qint64(0), 0, boost::none); break;
        case Op::Result:
        case Op::AlternativeResult: {
            OptionalTicks time;
            displayResult(command, &time, type, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
            if (time) {
                drawGraphicTime(type, 10, 24 * r + 3, 0, racePrecision(), 2, 0, time, 0, boost::none);
            } else {
                zeroTrack0Pause();
                clearGraphicRect(type, 0, 24 * r + 12, 90, 12, 0);
            }
            break;
        }
        case Op::StartRunningTime:
            if (startCyclicDisplay(command, type, row, boundMember(Refresh::DrawGraphicRunningTimeTop), 0,
                                   TrackCyclicIdBase, true)
                == 0) {
                stopCyclicDisplay(0);
                clearGraphicRect(type, 0, 24 * r + 3, 90, 11, 0);
            }
            drawGraphicText(type, 0, y, 0, 1, "%s", swimLabelA(heat.laneValue(lane)).toUtf8().constData());
            break;
        case Op::StopRunningTime: stopCyclicDisplay(0); break;
        case Op::Clear:
        case Op::ClearCompetitor:
            stopCyclicDisplay(0);
            clearGraphicRect(type, 0, 24 * r, width, 16, 0);
            break;
        default: break;
        }
        return QVariant();
    }
    const std::optional<quint32> bibIn = command.bib;
    const bool otherBib = bibIn && *bibIn != 0 && *bibIn != l.bib;
    switch (command.operation) {
    case Op::BeforeStart:
    case Op::StartRunningTime:
        if (command.operation == Op::StartRunningTime && heat.staticRanking && heat.running(lane))
            break;
        clearGraphicRect(type, 0, y, 90, 8, 128);
        drawGraphicText(type, 0, y, 0, 1, "%s", swimLabelB(heat.laneValue(lane)).toUtf8().constData());
        if (heat.shown(lane) && names == 2)
            displayName(0, boost::optional<quint32>(l.bib), quint32(command.run), nameField());
        break;
    case Op::Clear:
    case Op::ClearCompetitor:
        clearGraphicRect(type, 0, y, width, 8, 0);
        if (names == 2)
            dropRowNames(row, true, true, true);
        break;
    case Op::ClearNamesKept:
        if (heat.staticRanking && otherBib)
            break;
        if (!heat.staticRanking || !heat.running(lane))
            clearGraphicRect(type, 0, y, 90, 8, heat.shown(lane) ? 128 : 0);
        if (heat.shown(lane)) {
            drawGraphicText(type, 0, y, 0, 1, "%s", swimLabelB(heat.laneValue(lane)).toUtf8().constData());
            if (names == 2)
                displayName(command.displayMode, boost::optional<quint32>(l.bib), quint32(command.run), nameField());
        }
        break;
    case Op::ThirdResultPage:
    case Op::Result: {
        if (!heat.takesLaneResult(command, lane))
            break;
        if (!heat.shown(lane)) {
            clearGraphicRect(type, 0, y, width, 8, 128);
            if (names == 2)
                dropRowNames(row, false, false, true);
            break;
        }
        if (!heat.staticRanking && !heat.passesResultGate(lane, command.logicalChannel))
            break;
        if (heat.rankComputed)
            drawGraphicText(type, 0, y, 128, 1, "%s",
                            (swimLabelA(heat.laneValue(lane)) + swimRankLetter()
                             + swimNumber("%2.1u", SwimmingHeat::shownPlace(l.place)))
                                .toUtf8()
                                .constData());
        OptionalTicks time;
        displayResult(command, &time, type, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
        if (time) {
            drawGraphicTime(type, 42, y, 0, racePrecision(), 1, 48, time, 0, boost::none);
        } else {
            clearGraphicRect(type, 0, y, width, 8, 128);
            drawGraphicText(type, 0, y, 0, 1, "%s", swimLabelB(heat.laneValue(lane)).toUtf8().constData());
        }
        if (names == 2)
            displayName(command.displayMode, swimBib(command.bib), quint32(command.run), nameField());
        break;
    }
    default: break;
    }
    return QVariant();
}

std::function<void(unsigned)> AvailableDisplayboards::swimPlaceRunning(unsigned lanes)
{
    // The running time on the place the next arrival takes, in its sub-row.
    return [this, lanes](unsigned row) {
        const RunningRace *race = runningRace();
        if (!race || !race->isRunningTimeShownA)
            return;
        const int place = swimmingRunningRow(1);
        if (place < 1)
            return;
        const int n = int(lanes);
        if (unsigned((place - 1) / n + 1) != row)
            return;
        qint64 time = 0;
        int precision = racePrecision();
        bool isRunning = false;
        if (!getRunningTime(row, &time, nullptr, nullptr, &precision, nullptr, &isRunning, true))
            return;
        const int type = runningRow(row).displayType == 13 ? 13 : 1;
        const int y = int(row) * 24 + ((place - 1) % n) * (24 / n);
        const uint font = lanes == 2 ? 2 : 1;
        if (isRunning)
            drawGraphicRunningTime(type, 42, y, 0, precision, font, 48, time, 0, boost::none);
        else
            drawGraphicTime(type, 42, y, 0, precision, font, 48, time, 0, boost::none);
    };
}

std::function<void(unsigned)> AvailableDisplayboards::swimTimeRunning(uint font, int width)
{
    // The heat's time at the left of the row.
    return [this, font, width](unsigned row) {
        const RunningRace *race = runningRace();
        if (!race || !race->isRunningTimeShownA || applicationTimerActive(0))
            return;
        qint64 time = 0;
        int precision = racePrecision();
        bool isRunning = false;
        if (!getRunningTime(row, &time, nullptr, nullptr, &precision, nullptr, &isRunning, true))
            return;
        const int type = runningRow(row).displayType == 13 ? 13 : 1;
        if (isRunning)
            drawGraphicRunningTime(type, 0, int(row) * 24, 0, precision, font, width, time, 0, boost::none);
        else
            drawGraphicTime(type, 0, int(row) * 24, 0, precision, font, width, time, 0, boost::none);
    };
}

QVariant AvailableDisplayboards::displayGraphicRankingLane(DisplayboardCommand command, unsigned row, unsigned names,
                                                           unsigned lanes)
{
    if (row < 1 || row > (lanes == 2 ? 5u : 4u))
        return QVariant();
    if (command.displayType == 255)
        command.displayType = 1;
    const SwimmingHeat heat = swimmingHeat(command.run);
    if (Op::isDescribe(command.operation) || (command.track != 1 && command.operation == Op::WidthQuery))
        return swimGraphicDescribe(*this, heat, command, row, SwimRanking, names, lanes, sampleTime(9, false),
                                 sampleTime(13, false));
    if (command.track != 1) {
        if (command.operation == Op::Clear || command.operation == Op::ClearCompetitor
            || command.operation == Op::ClearNamesKept || command.operation == Op::StopRunningTime)
            stopCyclicDisplay(0);
        return QVariant();
    }
    if (!heat.present)
        return QVariant();
    const int type = command.displayType;
    const int n = int(lanes);
    const int s = 24 / n;
    const uint font = lanes == 2 ? 2 : 1;
    const int width = int(names) * 90;
    const int r = int(row);
    const auto placeOf = [&](int i) { return lanes == 2 ? 2 * r - 1 + i : 3 * r - 2 + i; };
    const auto yOf = [&](int i) { return 24 * r + i * s; };
    const std::optional<quint32> bibIn = command.bib;
    const auto matchingLane = [&](int place) {
        for (int lane = 1; lane <= 10; ++lane) {
            const SwimmingLane &l = heat.record(lane);
            if (l.place <= 20 && int(SwimmingHeat::shownPlace(l.rankPosition)) == place && swimBibMatches(bibIn, l.bib))
                return lane;
        }
        return 0;
    };
    const auto blankPlace = [&](int i, int place) {
        drawGraphicText(type, 0, yOf(i), 128, font, "%s", swimLabelB(unsigned(place)).toUtf8().constData());
        clearGraphicRect(type, 42, yOf(i), 148, s, 128);
    };
    switch (command.operation) {
    case Op::BeforeStart:
        clearGraphicRect(type, 0, 24 * r, width, 24, 128);
        for (int i = 0; i < n && placeOf(i) <= 10; ++i) {
            if (placeOf(i) <= heat.totalLanes)
                drawGraphicText(type, 0, yOf(i), 128, font, "%s", swimLabelA(unsigned(placeOf(i))).toUtf8().constData());
        }
        if (row == 1)
            drawGraphicTime(type, 42, 24, 128, racePrecision(), font, 48, qint64(0), 0, boost::none);
        if (names == 2)
            dropRowNames(row, true, true, n == 3);
        drawGraphicText(type, 0, 0, 0, 0, "");
        break;
    case Op::Clear:
    case Op::ClearCompetitor:
        clearGraphicRect(type, 0, 24 * r, width, 24, 0);
        if (names == 2)
            dropRowNames(row, true, true, n == 3);
        break;
    case Op::ClearNamesKept:
        for (int i = 0; i < n && placeOf(i) <= 10; ++i) {
            const int place = placeOf(i);
            if (place > heat.totalLanes) {
                clearGraphicRect(type, 0, yOf(i), width, s, 128);
                continue;
            }
            const auto clearPlace = [&] {
                drawGraphicText(type, 0, yOf(i), 128, font, "%s", swimLabelB(unsigned(place)).toUtf8().constData());
                clearGraphicRect(type, 42, yOf(i), 138, s, 128);
                if (names == 2)
                    dropRowNames(row, i == 0, i == 1, i == 2);
            };
            if (!heat.staticRanking) {
                clearPlace();
                continue;
            }
            for (int lane = 1; lane <= 10; ++lane) {
                const SwimmingLane &l = heat.record(lane);
                if (l.place <= 20 && int(SwimmingHeat::shownPlace(l.rankPosition)) == place
                    && swimBibMatches(bibIn, l.bib) && !heat.running(lane))
                    clearPlace();
            }
        }
        drawGraphicText(type, 0, 0, 0, 0, "");
        break;
    case Op::Result:
    case Op::ThirdResultPage:
        for (int i = 0; i < n && placeOf(i) <= 10; ++i) {
            const int place = placeOf(i);
            if (!heat.staticRanking && heat.firstArmed() && command.logicalChannel != SwimStopChannel)
                continue;
            if (heat.rankCount < place)
                continue;
            const int lane = matchingLane(place);
            if (!lane)
                continue;
            DisplayboardCommand c = command;
            c.bib = heat.record(lane).bib;
            if (heat.staticRanking) {
                const quint32 laps = heat.lapsOf(lane);
                c.logicalChannel = laps == heat.totalLaps ? SwimStopChannel : qint32(laps);
                if (laps != heat.totalLaps && laps != SwimNoLaps && !heat.running(lane)) {
                    blankPlace(i, place);
                    continue;
                }
            } else {
                c.logicalChannel = heat.leaderLaps == heat.totalLaps ? SwimStopChannel : qint32(heat.leaderLaps);
            }
            OptionalTicks time;
            displayResult(c, &time, type, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
            if (time) {
                if (heat.rankComputed)
                    drawGraphicText(type, 0, yOf(i), 128, font, "%s",
                                    (swimLabelA(unsigned(place)) + swimLaneLetter() + swimNumber("%2.1u", heat.laneValue(lane)))
                                        .toUtf8()
                                        .constData());
                drawGraphicTime(type, 42, yOf(i), 128, racePrecision(), font, 48, time, 0, boost::none);
            } else {
                blankPlace(i, place);
            }
            if (names == 2)
                displayName(c.displayMode, swimBib(c.bib), quint32(c.run), swimGraphicNameField(row, unsigned(i), lanes, type));
        }
        drawGraphicText(type, 0, 0, 0, 0, "");
        break;
    case Op::StartRunningTime: {
        bool started = false;
        for (int i = 0; i < n && placeOf(i) <= 10; ++i) {
            const int place = placeOf(i);
            int lane = 0;
            for (int j = 1; j <= 10 && !lane; ++j) {
                if (int(SwimmingHeat::shownPlace(heat.record(j).rankPosition)) == place)
                    lane = j;
            }
            if (place <= heat.totalLanes)
                drawGraphicText(type, 0, yOf(i), 128, font, "%s", swimLabelA(unsigned(place)).toUtf8().constData());
            if ((heat.staticRanking && place != 1) || started)
                continue;
            if (heat.rankEmpty || (lane && !(heat.flagsOf(lane) & SwimArrived))) {
                DisplayboardCommand c = command;
                if (!heat.rankEmpty && lane)
                    c.bib = heat.record(lane).bib;
                startCyclicDisplay(c, type, row, swimPlaceRunning(lanes), 1, TrackCyclicIdBase + 1, true);
                started = true;
            }
        }
        drawGraphicText(type, 0, 0, 0, 0, "");
        break;
    }
    case Op::StopRunningTime: stopCyclicDisplay(1); break;
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// One lane or one place per row, in the large font

bool AvailableDisplayboards::answerLargeSwimRow(const DisplayboardCommand &command, bool place, QVariant &answer)
{
    answer = QVariant();
    switch (command.operation) {
    case Op::BoardModel: answer = QStringLiteral("Dorgan"); return true;
    case Op::Number: answer = QStringLiteral("1"); return true;
    case Op::Kind: answer = place ? QStringLiteral("Dynamic") : QStringLiteral("Static"); return true;
    case Op::ProgramKinds: answer = QVariantList {SwimKind}; return true;
    case Op::SecondSampleRow: answer = sampleTime(13, false); return true;
    case Op::WidthQuery:
        if (command.track != 1) {
            widthSum += 97;
            widthMax = std::max(widthMax, quint32(97));
        }
        return true;
    default: return false;
    }
}

void AvailableDisplayboards::clearLargeSwimRowTime(int displayType, int y)
{
    // The labels' numbers and the time line; the letters stay.
    clearGraphicRect(displayType, 8, y, 32, 12, 128);
    clearGraphicRect(displayType, 48, y, 42, 12, 128);
    clearGraphicRect(displayType, 0, y + 12, 90, 12, 0);
}

QVariant AvailableDisplayboards::graphicLaneRow(DisplayboardCommand command, unsigned row)
{
    if (row < 1 || row > 10)
        return QVariant();
    if (command.displayType == 255)
        command.displayType = 1;
    const SwimmingHeat heat = swimmingHeat(command.run);
    const int lane = int(row);
    const bool track1 = command.track == 1;
    QVariant answer;
    if (answerLargeSwimRow(command, false, answer))
        return answer;
    switch (command.operation) {
    case Op::Name:
        return fillCatalogueName(catalogueFormat(track1 ? "L%2.1u RRank Time  " : "L%2.1u RRank Time", "Lane"), {}, {},
                                 {heat.laneValue(lane)});
    case Op::FirstSampleRow:
        return fillCatalogueName(catalogueFormat(track1 ? "L%2.1u  R12      " : "L%2.1u R12", "Lane & Ranking"), {},
                                 {}, {heat.laneValue(lane)});
    default: break;
    }
    if (!track1 || !heat.present || Op::isDescribe(command.operation))
        return QVariant();
    const int type = command.displayType;
    const int y = 24 * lane;
    const SwimmingLane &l = heat.record(lane);
    const QString laneLabel = swimLaneLetter() + QChar(0xFF) + swimNumber("%3.1u", heat.laneValue(lane));
    switch (command.operation) {
    case Op::BeforeStart:
    case Op::StartRunningTime:
        if (command.operation == Op::StartRunningTime && heat.staticRanking && heat.running(lane))
            break;
        if (heat.shown(lane)) {
            clearGraphicRect(type, 0, y, 90, 24, 128);
            drawGraphicText(type, 0, y, 0, 2, "%s", laneLabel.toUtf8().constData());
        } else {
            clearGraphicRect(type, 0, y, 90, 24, 0);
        }
        break;
    case Op::Clear:
    case Op::ClearCompetitor: clearGraphicRect(type, 0, y, 90, 24, 0); break;
    case Op::ClearNamesKept:
        if (heat.staticRanking && command.bib && *command.bib != 0 && *command.bib != l.bib)
            break;
        if (!heat.staticRanking || !heat.running(lane))
            clearGraphicRect(type, 0, y, 90, 24, heat.shown(lane) ? 128 : 0);
        if (heat.shown(lane))
            drawGraphicText(type, 0, y, 0, 2, "%s", laneLabel.toUtf8().constData());
        break;
    case Op::ThirdResultPage:
    case Op::Result:
    case Op::AlternativeResult: {
        if (!heat.takesLaneResult(command, lane))
            break;
        if (!heat.shown(lane)) {
            clearGraphicRect(type, 0, y, 90, 24, 0);
            break;
        }
        if (!heat.staticRanking && !heat.passesResultGate(lane, command.logicalChannel))
            break;
        if (heat.rankComputed) {
            drawGraphicText(type, 0, y, 128, 2, "%s", laneLabel.toUtf8().constData());
            drawGraphicText(type, 40, y, 128, 2, "%s",
                            (swimRankLetter() + QChar(0xFF) + swimNumber("%3.1u", SwimmingHeat::shownPlace(l.place)))
                                .toUtf8()
                                .constData());
        }
        OptionalTicks time;
        displayResult(command, &time, type, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
        if (time) {
            drawGraphicTime(type, 10, y + 12, 0, racePrecision(), 2, 0, time, 0, boost::none);
        } else {
            clearLargeSwimRowTime(type, y);
        }
        break;
    }
    default: break;
    }
    return QVariant();
}

QVariant AvailableDisplayboards::graphicPlaceRow(DisplayboardCommand command, unsigned row)
{
    if (row < 1 || row > 10)
        return QVariant();
    if (command.displayType == 255)
        command.displayType = 1;
    const bool track1 = command.track == 1;
    QVariant answer;
    if (answerLargeSwimRow(command, true, answer))
        return answer;
    switch (command.operation) {
    case Op::Name: return fillCatalogueName(catalogueFormat("R%2.1u LLane Time", "Ranking"), {}, {}, {row});
    case Op::FirstSampleRow: return fillCatalogueName(catalogueFormat("R%2.1u L12", "Ranking & Lane"), {}, {}, {row});
    default: break;
    }
    if (Op::isDescribe(command.operation))
        return QVariant();
    if (!track1) {
        if (command.operation == Op::Clear || command.operation == Op::ClearNamesKept
            || command.operation == Op::StopRunningTime)
            stopCyclicDisplay(0);
        return QVariant();
    }
    const SwimmingHeat heat = swimmingHeat(command.run);
    if (!heat.present)
        return QVariant();
    const int type = command.displayType;
    const int place = int(row);
    const int y = 24 * place;
    const auto placeLabel = [](unsigned value) {
        return (swimRankLetter() + QChar(0xFF) + swimNumber("%3.1u", value)).toUtf8();
    };
    const std::optional<quint32> bibIn = command.bib;
    const auto noTime = [&] { clearLargeSwimRowTime(type, y); };
    switch (command.operation) {
    case Op::BeforeStart:
        if (row == 1)
            drawGraphicTime(type, 10, 36, 0, racePrecision(), 2, 0, qint64(0), 0, boost::none);
        if (place <= heat.totalLanes)
            drawGraphicText(type, 0, y, 0, 2, "%s", placeLabel(unsigned(place)).constData());
        break;
    case Op::StartRunningTime:
        if (place <= heat.totalLanes)
            drawGraphicText(type, 0, y, 0, 2, "%s", placeLabel(unsigned(place)).constData());
        startCyclicDisplay(command, type, row, boundMember(Refresh::DrawGraphicSwimRunningRow), 1,
                           TrackCyclicIdBase + 1, true);
        break;
    case Op::StopRunningTime: stopCyclicDisplay(1); break;
    case Op::Clear:
    case Op::ClearCompetitor: clearGraphicRect(type, 0, y, 90, 24, 0); break;
    case Op::ClearNamesKept:
        if (place > heat.totalLanes)
            break;
        if (!heat.staticRanking) {
            clearGraphicRect(type, 0, y, 90, 24, 0);
            drawGraphicText(type, 0, y, 0, 2, "%s", placeLabel(unsigned(place)).constData());
            break;
        }
        for (int lane = 1; lane <= 10; ++lane) {
            const SwimmingLane &l = heat.record(lane);
            if (l.place <= 20 && l.rankPosition != 0 && int(SwimmingHeat::shownPlace(l.rankPosition)) == place
                && swimBibMatches(bibIn, l.bib) && !heat.running(lane)) {
                clearGraphicRect(type, 0, y, 90, 24, 0);
                drawGraphicText(type, 0, y, 0, 2, "%s", placeLabel(unsigned(place)).constData());
            }
        }
        break;
    case Op::Result: {
        if (!heat.staticRanking && heat.firstArmed() && command.logicalChannel != SwimStopChannel)
            break;
        if (heat.rankCount < place)
            break;
        int lane = 0;
        for (int j = 1; j <= 10 && !lane; ++j) {
            const SwimmingLane &l = heat.record(j);
            if (l.rankPosition != 0 && int(SwimmingHeat::shownPlace(l.rankPosition)) == place
                && swimBibMatches(bibIn, l.bib))
                lane = j;
        }
        if (!lane)
            break;
        const SwimmingLane &l = heat.record(lane);
        command.bib = l.bib;
        if (heat.staticRanking) {
            const quint32 laps = heat.lapsOf(lane);
            command.logicalChannel = laps == heat.totalLaps ? SwimStopChannel : qint32(laps);
            if (laps != heat.totalLaps && laps != SwimNoLaps && !heat.running(lane)) {
                noTime();
                break;
            }
        } else {
            command.logicalChannel = heat.leaderLaps == heat.totalLaps ? SwimStopChannel : qint32(heat.leaderLaps);
        }
        OptionalTicks time;
        displayResult(command, &time, type, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
        if (time) {
            if (heat.rankComputed) {
                drawGraphicText(type, 0, y, 128, 2, "%s", placeLabel(SwimmingHeat::shownPlace(l.place)).constData());
                drawGraphicText(type, 40, y, 128, 2, "%s",
                                (swimLaneLetter() + QChar(0xFF) + swimNumber("%3.1u", heat.laneValue(lane)))
                                    .toUtf8()
                                    .constData());
            }
            drawGraphicTime(type, 10, y + 12, 0, racePrecision(), 2, 0, time, 0, boost::none);
        } else {
            noTime();
        }
        break;
    }
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// The leader's time on track 0, the rolling lanes on track 1

QVariant AvailableDisplayboards::timeRollingTwo(DisplayboardCommand command, unsigned row)
{
    return timeAndRolling(std::move(command), row, 60);
}

QVariant AvailableDisplayboards::timeRollingThree(DisplayboardCommand command, unsigned row)
{
    return timeAndRolling(std::move(command), row, 61);
}

QVariant AvailableDisplayboards::timeRollingTwoNames(DisplayboardCommand command, unsigned row)
{
    return timeAndRolling(std::move(command), row, 62);
}

QVariant AvailableDisplayboards::timeRollingThreeNames(DisplayboardCommand command, unsigned row)
{
    return timeAndRolling(std::move(command), row, 63);
}

QVariant AvailableDisplayboards::timeAndRolling(DisplayboardCommand command, unsigned row, int page)
{
    const bool three = page == 61 || page == 63;
    const bool names = page == 62 || page == 63;
    const int width = names ? 180 : 90;
    const uint font = names ? 4 : 6;
    const int fit = names ? 0 : 90;
    if (command.displayType == 255)
        command.displayType = 1;
    const int type = command.displayType;
    if (command.track != 0 && command.track != 1)
        return QVariant();
    switch (command.operation) {
    case Op::BoardModel: return QStringLiteral("Dorgan");
    case Op::Number: return names ? QStringLiteral("2") : QStringLiteral("1");
    case Op::Kind: return QStringLiteral("Dynamic");
    case Op::ProgramKinds: return QVariantList {SwimKind};
    case Op::Name:
        return translated(page == 60 || page == 62 ? "Time & Rol 2 Rank" : page == 61 ? "Time & Rol 3Rank"
                                                                                       : "Time & Rol 3 Rank");
    case Op::FirstSampleRow: return names ? getSampleTime(27, racePrecision(), false) : translated("Time G");
    case Op::SecondSampleRow:
        return translated(page == 60   ? "Rt 2R L Time"
                          : page == 61 ? "Rt 3R L Time"
                          : page == 62 ? "Time & Rol 2 Rank L Time N."
                                       : "Time & Rol 3 Rank L Time N.");
    case Op::AskDataPrompt:
    case Op::NameWithData: return QVariant();
    case Op::RotationReset: startRolling(); return QVariant();
    default: break;
    }
    if (command.track == 1) {
        // The rolling lines: the lanes that hold the rotating positions.
        const size_t slot = size_t(page == 61 ? 0 : page == 60 ? 1 : page == 62 ? 2 : 3);
        switch (command.operation) {
        case Op::Clear:
            restartRolling();
            rotatingShown[slot] = 0;
            return QVariant();
        case Op::Result:
        case Op::RotationStep:
        case Op::ListsRefresh:
            // Only the rolling step's channel draws; a lap result leaves the lines.
            if (command.logicalChannel == SwimStopChannel)
                rollingPageStep(command, row, rotatingPosition, three ? 3 : 2, slot, names);
            return QVariant();
        default: return QVariant();
        }
    }
    const auto clearRow = [&] {
        clearGraphicRect(type, 0, 24 * int(row), width, 24, 0);
        if (names)
            dropRowNames(row, true, true, three);
    };
    switch (command.operation) {
    case Op::WidthQuery: {
        const quint32 w = page == 60 ? 84 : page == 61 ? 126 : page == 62 ? 154 : 231;
        widthSum += int(w);
        widthMax = std::max(widthMax, w);
        break;
    }
    case Op::BeforeStart:
        drawGraphicTime(type, 0, 24 * int(row), 0, racePrecision(), font, fit, qint64(0), 0, boost::none);
        break;
    case Op::StartRunningTime: {
        const SwimmingHeat heat = swimmingHeat(command.run);
        if (!heat.present || heat.runningDisplayHeld)
            break;
        if (startCyclicDisplay(command, type, row, swimTimeRunning(font, fit), 0, TrackCyclicIdBase, true) == 0) {
            stopCyclicDisplay(0);
            clearRow();
        }
        break;
    }
    case Op::StopRunningTime: stopCyclicDisplay(0); break;
    case Op::Result: {
        bool leads = false;
        if (command.bib && *command.bib != 0) {
            boost::optional<unsigned> kind;
            RankingPtr own;
            RankingPtr leader;
            getRankingPosition(*command.bib, unsigned(command.logicalChannel), unsigned(command.run),
                               command.group ? QVariant(*command.group) : QVariant(), boost::none, &kind, &own,
                               &leader, nullptr, nullptr);
            leads = own && own == leader && (!three || (kind && *kind == 0));
        }
        if (!leads) {
            zeroTrack0Pause();
            break;
        }
        if (command.logicalChannel == SwimStopChannel) {
            zeroTrack0Pause();
            clearRow();
            break;
        }
        OptionalTicks time;
        displayResult(command, &time, type, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
        if (time) {
            drawGraphicTime(type, 0, 24 * int(row), 0, racePrecision(), font, fit, time, 0, boost::none);
        } else {
            zeroTrack0Pause();
            clearRow();
        }
        break;
    }
    case Op::Clear:
    case Op::ClearCompetitor:
    case Op::ClearNamesKept:
        stopCyclicDisplay(0);
        clearRow();
        break;
    default: break;
    }
    return QVariant();
}

// ---------------------------------------------------------------------------
// The swimming lines of the rotating ranking pages

bool AvailableDisplayboards::aimAtSwimmingLane(DisplayboardCommand &command, const SwimmingHeat &heat, int lane)
{
    command.bib = heat.record(lane).bib;
    const quint32 laps = heat.lapsOf(lane);
    if (laps == SwimNoLaps)
        return false;
    command.logicalChannel = laps == heat.totalLaps ? SwimStopChannel : qint32(laps);
    return true;
}

void AvailableDisplayboards::getSwimmingWinnerResult(DisplayboardCommand command, unsigned row, OptionalTicks *time)
{
    const SwimmingHeat heat = swimmingHeat(command.run);
    const OptionalTicks winner = swimmingWinnerTime(std::move(command), row, heat);
    if (time)
        *time = winner;
}

AvailableDisplayboards::OptionalTicks AvailableDisplayboards::swimmingWinnerTime(DisplayboardCommand command,
                                                                                 unsigned row,
                                                                                 const SwimmingHeat &heat)
{
    for (int lane = 1; lane <= 10; ++lane) {
        const quint32 code = heat.record(lane).rankPosition;
        if (code == 0 || code % 10 != 1)
            continue;
        OptionalTicks time;
        if (aimAtSwimmingLane(command, heat, lane))
            displayResult(command, &time, command.displayType, row, 0, boost::none, nullptr, nullptr, nullptr,
                          nullptr);
        return time;
    }
    return boost::none;
}

bool AvailableDisplayboards::displaySwimmingLane(DisplayboardCommand command, unsigned position, unsigned row,
                                                 unsigned third, bool wide, uint op, unsigned highest)
{
    return drawSwimmingRankedLane(std::move(command), position, row, third, 3, wide, op, highest);
}

bool AvailableDisplayboards::displaySwimmingLaneRank(DisplayboardCommand command, unsigned position, unsigned row,
                                                     unsigned half, bool wide, uint op, unsigned highest)
{
    return drawSwimmingRankedLane(std::move(command), position, row, half, 2, wide, op, highest);
}

bool AvailableDisplayboards::drawSwimmingRankedLane(DisplayboardCommand command, unsigned position, unsigned row,
                                                    unsigned subRow, int lines, bool wide, uint op, unsigned highest)
{
    const int type = command.displayType;
    const int height = 24 / lines;
    const uint font = lines == 3 ? 1 : 2;
    const int y = int(row) * 24 + height * int(subRow);
    const SwimmingHeat heat = swimmingHeat(command.run);
    // Fewer ranked swimmers than the position: an empty line, not the end of the roll.
    if (heat.rankCount < int(position)) {
        clearSwimmingLine(type, row, subRow, lines, wide, op);
        return true;
    }
    const OptionalTicks winner = isRankingTimeInGap ? swimmingWinnerTime(command, row, heat) : OptionalTicks();
    for (int lane = 1; lane <= 10; ++lane) {
        const unsigned rank = SwimmingHeat::shownPlace(heat.record(lane).rankPosition);
        if (rank == 0 || rank != position)
            continue;
        if (highest != 0 && rank > highest) {
            clearSwimmingLine(type, row, subRow, lines, wide, op);
            return false;
        }
        // In static ranking a follower shows only once it swam the leader's laps.
        if (lines == 2 && rank != 1 && heat.staticRanking && heat.leaderLap
            && *heat.leaderLap != qlonglong(heat.lapsOf(lane))) {
            clearSwimmingLine(type, row, subRow, lines, wide, op);
            return false;
        }
        OptionalTicks time;
        if (aimAtSwimmingLane(command, heat, lane))
            displayResult(command, &time, type, row, 0, boost::none, nullptr, nullptr, nullptr, nullptr);
        if (time) {
            if (heat.rankComputed)
                drawGraphicText(type, 0, y, op, font, "%s",
                                (swimNumber("%-2.1u", rank) + swimLaneLetter() + swimNumber("%-2.1u", heat.laneValue(lane)))
                                    .toUtf8()
                                    .constData());
            const bool gap = rank != 1 && isRankingTimeInGap && winner;
            drawGraphicTime(type, 42, y, op, racePrecision(), font, 48, gap ? OptionalTicks(*time - *winner) : time,
                            gap ? '+' : 0, boost::none);
        } else {
            clearGraphicRect(type, 0, y, 90, height, op);
        }
        if (wide) {
            DisplayboardNameField field = swimGraphicNameField(row, subRow, unsigned(lines), type);
            field.nationX = 165;
            field.op = op;
            displayName(command.displayMode, swimBib(command.bib), quint32(command.run), field);
        }
        return true;
    }
    return true;
}

} // namespace Vq::Kov3::UI
