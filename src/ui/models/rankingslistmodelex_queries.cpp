// The reading side of the rankings model: filters, roles, rank and gap
// queries, row accessors and the replacement of the rows.

#include "rankingslistmodelex.h"

#include "athlete.h"
#include "datetime.h"
#include "eventflags.h"
#include "groupslistmodelex.h"
#include "runningrace.h"
#include "startinglistslistmodelex.h"
#include "vqexception.h"

#include <QMutexLocker>

#include <cfloat>
#include <cmath>

namespace Vq::Kov3::UI {

using Entities::Ranking;
namespace Flags = Dal::EventFlags;

namespace {

constexpr quint64 QueryDefaultNandBits = 0x0148A3A9;
constexpr quint64 QuerySwimmingNandBits = 0x0348A3A9;
constexpr qint64 QueryExcludedFlags = 0xF8;

bool queryExcluded(const QSharedPointer<Ranking> &row)
{
    return row && (row->getRankingFlag() & QueryExcludedFlags) != 0;
}

QVariant queryText(const boost::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant(QString());
}

QVariant queryNumber(const boost::optional<qlonglong> &value)
{
    return value ? QVariant(*value) : QVariant();
}

bool querySameOptional(const boost::optional<qlonglong> &a, const boost::optional<qlonglong> &b)
{
    return bool(a) == bool(b) && (!a || *a == *b);
}

} // namespace

// ---- filters ----

// The setters are called from the GUI thread and, for the real-time model,
// from the thread that prepares a recompute: the filter changes under the
// rows lock, which every reader of it holds.
void RankingsListModelEx::setRankRun(uint value)
{
    {
        QMutexLocker locker(&m_lock);
        if (value == m_rankSearch.Run)
            return;
        // Run n + 99 holds the second phase of run n.
        m_rankSearch.Run = programKind() == 4 && value >= 100 ? value - 99 : value;
    }
    Q_EMIT rankRunChanged();
}

void RankingsListModelEx::setRankLogicalChannel(uint value)
{
    {
        QMutexLocker locker(&m_lock);
        if (value == m_rankSearch.LogicalChannel)
            return;
        const bool auxCondition = program(2) && !simpleStopwatchHandlesBibs() && value == uint(Flags::QSTOP);
        m_rankSearch.hasAux = auxCondition;
        m_rankSearch.Aux = auxCondition ? 1 : 0;
        m_rankSearch.LogicalChannel = value;
        rankLogicalChannel = int(value);
    }
    Q_EMIT rankLogicalChannelChanged();
}

void RankingsListModelEx::setRankNandbit(uint value)
{
    {
        QMutexLocker locker(&m_lock);
        if (quint64(value) == m_rankSearch.nandBits)
            return;
        m_rankSearch.nandBits = quint64(value);
    }
    Q_EMIT rankNandbitChanged();
}

QVariant RankingsListModelEx::getRankGroup() const
{
    if (!m_rankGroup)
        return QVariant();
    return *m_rankGroup == -1 ? QVariant(-1) : QVariant(*m_rankGroup + 1);
}

void RankingsListModelEx::setRankGroup(const QVariant &value)
{
    boost::optional<int> group;
    if (value.isValid() && !value.isNull()) {
        const int n = value.toInt();
        group = n == -1 ? -1 : n - 1;
    }
    {
        QMutexLocker locker(&m_lock);
        if (group == m_rankGroup)
            return;
        m_rankGroup = group;
    }
    Q_EMIT rankGroupChanged();
}

void RankingsListModelEx::setRankBibNumber(uint value)
{
    {
        QMutexLocker locker(&m_lock);
        if (value == m_rankSearch.BibNumber)
            return;
        m_rankSearch.BibNumber = value;
    }
    Q_EMIT rankBibNumberChanged();
}

void RankingsListModelEx::setRankResultType(Kov3Enum::RankDisplayMode value)
{
    {
        QMutexLocker locker(&m_lock);
        if (value == m_rankResultType)
            return;
        m_rankResultType = value;
    }
    Q_EMIT rankResultTypeChanged();
}

void RankingsListModelEx::resetFilter()
{
    EventSearch search;
    if (EventsListModelEx *ev = events())
        ev->initEventSearch(search, 0);
    search.LogicalChannel = isRealTime ? uint(Flags::QNO_LOGICAL_CHANNEL) : uint(Flags::QSTOP);
    search.nandBits = programKind() == 5 ? QuerySwimmingNandBits : QueryDefaultNandBits;
    search.Run = 1;
    if (program(2) && !simpleStopwatchHandlesBibs()) {
        search.hasAux = true;
        search.Aux = 1;
    }
    QMutexLocker locker(&m_lock);
    m_rankSearch = search;
    rankLogicalChannel = int(search.LogicalChannel);
    m_rankGroup = boost::none;
    m_countGroupFilter = boost::none;
    isTakeOtherRun = false;
    if (programKind() == 10 && isRealTime) {
        GroupsListModelEx *gr = groups();
        if (gr && gr->exist(search.Run == 0 ? 1u : search.Run))
            m_rankGroup = -1;
        else if (m_rankGroup && *m_rankGroup == -1)
            m_rankGroup = boost::none;
    }
}

bool RankingsListModelEx::setGroupFilter(const boost::optional<int> &group)
{
    if (programKind() == 10) {
        m_countGroupFilter = group;
        return false;
    }
    if (group == m_rankGroup)
        return false;
    {
        QMutexLocker locker(&m_lock);
        m_rankGroup = group;
        m_countGroupFilter = group;
        isGroupFilterChanged = true;
    }
    notifyRankingChanged();
    return true;
}

// ---- roles ----

QHash<int, QByteArray> RankingsListModelEx::roleNames() const
{
    QHash<int, QByteArray> names = RankingsListModel::roleNames();
    // Sex and Category are served by the athlete-aware roles; each name once.
    for (auto it = names.begin(); it != names.end();) {
        if (it.value() == "Sex" || it.value() == "Category")
            it = names.erase(it);
        else
            ++it;
    }
    names.insert(RankingPositionRole, "RankingPosition");
    names.insert(SurnameRole, "Surname");
    names.insert(NameRole, "Name");
    names.insert(AuxiliaryNameRole, "AuxiliaryName");
    names.insert(NationRole, "Nation");
    names.insert(SexRole, "Sex");
    names.insert(BirthDateRole, "BirthDate");
    names.insert(CategoryRole, "Category");
    names.insert(GroupNameRole, "GroupName");
    names.insert(GroupRole, "Group");
    names.insert(AthleteGroupNameRole, "AthleteGroupName");
    names.insert(ClubRole, "Club");
    names.insert(NotesRole, "Notes");
    names.insert(TimeGapRole, "TimeGap");
    names.insert(PenaltyGapRole, "PenaltyGap");
    names.insert(RunAndRankingGroupRole, "RunAndRankingGroup");
    return names;
}

RankingsListModelEx::AthletePtr RankingsListModelEx::athleteOfRow(const RankingPtr &row) const
{
    if (!row)
        return {};
    uint bib = uint(row->getBibNumber());
    if (m_race && m_race->isGundersen() && row->getRun() >= 2 && startingLists())
        bib = startingLists()->getOldBibNumberGundersen(bib, uint(row->getRun()));
    QMutexLocker locker(&m_lock);
    return athletesByBib.value(QString::number(bib));
}

QVariant RankingsListModelEx::data(const QModelIndex &index, int role) const
{
    try {
        if (index.row() < 0 || index.row() >= rowCount())
            return QVariant();
        QMutexLocker locker(&m_lock);
        if (index.row() >= m_rows.size())
            return QVariant();
        const RankingPtr row = m_rows.at(index.row());
        const bool showJumping = m_race && m_race->programObject(4);
        const qlonglong shownRun = showJumping && row->getRun() >= 100 ? row->getRun() - 99 : row->getRun();
        switch (role) {
        case IndexRole:
            return index.row() + 1;
        case IndexRole + 1:
            return row->getIdRanking();
        case IndexRole + 2:
            return row->getIdRankingSet();
        case IndexRole + 3:
            return row->getBibNumber();
        case IndexRole + 4:
            return shownRun;
        case IndexRole + 5:
            return row->getLogicalChannel();
        case IndexRole + 6:
            return queryNumber(row->getHeat());
        case IndexRole + 9:
            return queryNumber(row->getChallenge());
        case IndexRole + 10:
            return queryNumber(row->getRankingGroup());
        case IndexRole + 11:
            return row->getLap();
        case IndexRole + 12:
            return row->getPenalty();
        case IndexRole + 13:
            return row->getNetTime();
        case IndexRole + 15:
            return queryNumber(row->getEventIndex());
        case IndexRole + 16:
            return row->getRankingFlag();
        case IndexRole + 17:
            return row->getFlag();
        case RankingPositionRole:
            return row->property("Rank");
        case GroupNameRole:
            if (!row->getRankingGroup() || !m_race || !m_race->groupsModel)
                return QVariant();
            locker.unlock();
            return m_race->groupsModel->getGroupName(uint(row->getRun()), uint(*row->getRankingGroup()));
        case GroupRole:
            return queryNumber(row->getRankingGroup());
        case TimeGapRole:
        case PenaltyGapRole: {
            if (row->property("Rank").toInt() == 1)
                return QString();
            for (int i = index.row() - 1; i >= 0; --i) {
                const RankingPtr above = m_rows.at(i);
                if (above->property("Rank").toInt() == 1) {
                    if (role == TimeGapRole)
                        return qlonglong(row->getNetTime() - above->getNetTime());
                    return row->getPenalty() - above->getPenalty();
                }
            }
            return QVariant();
        }
        case RunAndRankingGroupRole: {
            QString text = QString::number(shownRun);
            if (row->getRankingGroup())
                text += QLatin1Char('/') + QString::number(*row->getRankingGroup());
            return text;
        }
        default:
            break;
        }
        if (role < SurnameRole || role > NotesRole)
            return QVariant();
        locker.unlock();
        const AthletePtr athlete = athleteOfRow(row);
        switch (role) {
        case SurnameRole:
            return athlete ? queryText(athlete->getSurname()) : QVariant(QString());
        case NameRole:
            return athlete ? queryText(athlete->getName()) : QVariant(QString());
        case AuxiliaryNameRole:
            return athlete ? queryText(athlete->getAuxiliaryName()) : QVariant(QString());
        case NationRole:
            return athlete ? queryText(athlete->getNation()) : QVariant(QString());
        case SexRole:
            if (row->getSex())
                return *row->getSex();
            return athlete ? queryText(athlete->getSex()) : QVariant(QString());
        case BirthDateRole:
            return athlete && athlete->getBirthDate() ? QVariant(*athlete->getBirthDate()) : QVariant();
        case CategoryRole:
            if (row->getCategory())
                return *row->getCategory();
            return athlete ? queryText(athlete->getCategory()) : QVariant(QString());
        case AthleteGroupNameRole:
            return athlete ? queryText(athlete->getGroupName()) : QVariant(QString());
        case ClubRole:
            return athlete ? queryText(athlete->getClub()) : QVariant(QString());
        case NotesRole:
            return athlete ? queryText(athlete->getNotes()) : QVariant(QString());
        default:
            return QVariant();
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return QVariant();
    }
}

// ---- rank and gap of one athlete ----

bool RankingsListModelEx::getRankAndRow(uint bibNumber, uint run, uint logicalChannel, RankingPtr &row,
                                        RankingPtr *leader, int &position, boost::optional<int> &group)
{
    group = boost::none;
    if (m_rankGroup && *m_rankGroup == -1 && groups())
        group = groups()->getGroup(bibNumber, run);
    position = rankingPosition(bibNumber, run, logicalChannel, group, &row, leader);
    return row && !queryExcluded(row);
}

int RankingsListModelEx::getRank(uint bibNumber, uint run, uint logicalChannel)
{
    RankingPtr row;
    int position = 0;
    boost::optional<int> group;
    return getRankAndRow(bibNumber, run, logicalChannel, row, nullptr, position, group) ? position : 0;
}

QString RankingsListModelEx::getGap(uint bibNumber, uint run, uint logicalChannel)
{
    RankingPtr row, leader;
    int position = 0;
    boost::optional<int> group;
    if (!getRankAndRow(bibNumber, run, logicalChannel, row, &leader, position, group) || position <= 1 || !leader)
        return QString();
    return DateTime::displayTimeGap(row->getNetTime() - leader->getNetTime(), 0,
                                    m_race ? QVariant(m_race->isOnlySeconds) : QVariant(), false);
}

QVariantMap RankingsListModelEx::getRankAndGap(uint bibNumber, uint run, uint logicalChannel)
{
    QVariantMap map;
    RankingPtr row, leader;
    int position = 0;
    boost::optional<int> group;
    if (!getRankAndRow(bibNumber, run, logicalChannel, row, &leader, position, group)) {
        map.insert(QStringLiteral("Rank"), 0);
        map.insert(QStringLiteral("Gap"), QString());
        map.insert(QStringLiteral("Group"), QString());
        return map;
    }
    const QString groupText = group ? QString::number(*group + 1) : QString();
    QString gap;
    if (position != 1 && leader)
        gap = DateTime::displayTimeGap(row->getNetTime() - leader->getNetTime(), 0,
                                       m_race ? QVariant(m_race->isOnlySeconds) : QVariant(), false);
    map.insert(QStringLiteral("Rank"), position);
    map.insert(QStringLiteral("Gap"), gap);
    map.insert(QStringLiteral("Group"), groupText);
    return map;
}

// ---- row accessors ----

bool RankingsListModelEx::getRankData(int index, RankingPtr &row) const
{
    try {
        QMutexLocker locker(&m_lock);
        if (!m_rows.isEmpty() && index >= 0 && index < m_rows.size()) {
            row = m_rows.at(index);
            return true;
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    row.clear();
    return false;
}

bool RankingsListModelEx::getNthRankData(uint n, bool atMaxLogicalChannel, const boost::optional<int> &group,
                                         RankingPtr &row, RankingPtr *leader)
{
    const uint rows = uint(count());
    row.clear();
    if (leader)
        leader->clear();
    if (n == 0 || n > rows)
        return false;
    if (!isRealTime && !group) {
        const bool found = getRankData(int(n - 1), row);
        if (found && leader)
            getRankData(0, *leader);
        return found;
    }
    uint matched = 0;
    for (int i = 0;; ++i) {
        RankingPtr r;
        if (!getRankData(i, r)) {
            row.clear();
            return false;
        }
        bool matches = true;
        if (group)
            matches = r->getRankingGroup() && *r->getRankingGroup() == *group;
        if (isRealTime) {
            const qlonglong channel = atMaxLogicalChannel ? qlonglong(maxLogicalChannel) : qlonglong(Flags::QSTOP);
            matches = matches && r->getLogicalChannel() == channel && !queryExcluded(r);
        }
        if (!matches)
            continue;
        if (leader && !*leader)
            *leader = r;
        if (++matched == n) {
            row = r;
            return true;
        }
    }
}

uint RankingsListModelEx::countAll()
{
    QMutexLocker locker(&m_lock);
    if (!isRankingReady.load())
        return 0;
    if (isRealTime)
        return uint(m_biz.count(idRankingSet, boost::none, m_countGroupFilter));
    return uint(m_rows.size());
}

RankingsListModelEx::RankingPtr RankingsListModelEx::findRankingRow(const QVariant &set, int bibNumber) const
{
    QMutexLocker locker(&m_lock);
    for (const RankingPtr &row : m_rows) {
        if (row->getIdRankingSet() == set && row->getBibNumber() == bibNumber)
            return row;
    }
    return {};
}

// ---- replacing the rows ----

void RankingsListModelEx::updateList(const Entities::EntityList<Ranking> &list)
{
    updateRows(list, false);
}

void RankingsListModelEx::updateSwimmingList(const Entities::EntityList<Ranking> &list, uint channel,
                                             uint laneOfFirst)
{
    {
        QMutexLocker locker(&m_lock);
        EventSearch search;
        if (EventsListModelEx *ev = events())
            ev->initEventSearch(search, 0);
        search.LogicalChannel = channel;
        m_rankSearch = search;
        rankLogicalChannel = int(channel);
        m_laneOfFirst = int(laneOfFirst);
    }
    updateRows(list, true);
}

void RankingsListModelEx::updateRows(const RankingList &list, bool swimming)
{
    const auto swimmingChanged = [](const RankingPtr &a, const RankingPtr &b) {
        return a->getBibNumber() != b->getBibNumber() || a->getRun() != b->getRun()
            || a->getLogicalChannel() != b->getLogicalChannel() || a->getLap() != b->getLap()
            || a->getNetTime() != b->getNetTime() || a->getRankingNetTime() != b->getRankingNetTime()
            || !querySameOptional(a->getHeat(), b->getHeat()) || a->getSex() != b->getSex()
            || !querySameOptional(a->getEventIndex(), b->getEventIndex()) || a->getFlag() != b->getFlag()
            || a->getRankingFlag() != b->getRankingFlag();
    };
    int first = -1;
    int last = -1;
    try {
        QMutexLocker locker(&m_lock);
        const int oldCount = int(m_rows.size());
        const int newCount = int(list.size());
        for (int i = 0; i < newCount && i < oldCount; ++i) {
            const bool changed =
                swimming ? swimmingChanged(m_rows.at(i), list.at(i)) : isRankingRowChanged(m_rows.at(i), list.at(i));
            if (!changed)
                continue;
            m_rows[i] = list.at(i);
            if (first < 0)
                first = i;
            last = i;
        }
        for (int i = oldCount; i < newCount; ++i) {
            beginInsertRows(QModelIndex(), i, i);
            m_rows.append(list.at(i));
            endInsertRows();
        }
        while (m_rows.size() > newCount) {
            const int end = int(m_rows.size()) - 1;
            beginRemoveRows(QModelIndex(), end, end);
            m_rows.removeLast();
            endRemoveRows();
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return;
    }
    // The replaced rows form one span: one notification for all of them.
    if (first >= 0)
        Q_EMIT dataChanged(index(first, 0), index(last, 0), {});
}

// ---- show jumping ----

void RankingsListModelEx::showJumpingGetResultForRanking(Result &result, EventPtr event)
{
    try {
        if (!event)
            return;
        EventsListModelEx *ev = events();
        if (!ev)
            return;
        const uint run = uint(event->getRun());
        const int concourse = showJumpingInt("getConcourseType", run, 0);
        const int phase = showJumpingInt("getPhaseRankType", run, 0);
        const bool twoPhases = concourse == 1 || concourse == 2 || concourse == 3;
        if (twoPhases && phase == 1) {
            boost::optional<qint64> base;
            ev->calcBaseTime(QVariant(), uint(event->getBibNumber()), run, event,
                             m_race ? boost::optional<uint>(m_race->bestTimeOfRuns) : boost::none, base);
            if (result.TotalTime || result.RunTime) {
                if (!base)
                    throw std::runtime_error("no base time for the two-phase total");
                if (result.TotalTime)
                    *result.TotalTime += *base;
                else
                    *result.RunTime += *base;
            }
        } else if (twoPhases && (phase == 2 || phase == 3)) {
            const uint r1 = run >= 100 ? run - 99 : run;
            const boost::optional<double> penaltyBefore = result.TotalPenalty;
            const uint runBefore = result.Run;
            boost::optional<qint64> total;
            boost::optional<double> penalty;
            ev->showJumpingGetResult(event, result, false, showJumpingInt("getAddPreviousRuns", r1, 0), 13, total,
                                     penalty);
            if (phase == 3)
                result.TotalPenalty = penaltyBefore;
            else
                result.TotalPenalty = penalty;
            result.Run = runBefore;
        }
        if (EventsListModelEx::hasRunPhaseFlag(event))
            result.TotalPenalty = boost::none;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

} // namespace Vq::Kov3::UI
