#include "modelvalues.h"
#include "groupslistmodelex.h"

#include "application.h"
#include "athletes.pb.h"
#include "dbsession.h"
#include "groupbib.h"
#include "groupbibsbiz.h"
#include "kovnet.h"
#include "modelsql.h"
#include "nexttoslistmodelex.h"
#include "protobuf_envelope.pb.h"
#include "rankingslistmodelex.h"
#include "groupbibslistmodelex.h"
#include "race.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "startinglistslistmodelex.h"
#include "utils.h"

#include <QPointer>
#include <QUuid>

namespace Vq::Kov3::UI {

using Entities::Group;
using Entities::GroupBib;

namespace {

uint low32(qlonglong value)
{
    return uint(quint64(value) & 0xFFFFFFFFu);
}

Exchange::GroupRecord groupRecordOf(const Group &group)
{
    Exchange::GroupRecord record;
    record.id = group.getIdGroup().toString();
    record.run = group.getRun();
    record.groupIndex = group.getGroupIndex();
    record.groupName = group.getGroupName();
    record.startTime = group.getStartTime();
    record.isStartGroup = group.getIsStartGroup();
    record.totalLaps = group.getTotalLaps();
    record.header = group.getHeader();
    return record;
}

} // namespace

GroupsListModelEx::GroupsListModelEx(RunningRace *race, QObject *parent)
    : Biz::GroupsListModel(parent, Loader(), false)
    , m_race(race)
{
    m_loader = [this] { return m_biz.listFilter(m_race ? m_race->getIdRace() : QVariant(), boost::none); };
    m_forerunnerEnabled = m_race && m_race->isForerunnerEnabled;
    refresh();
    if (m_race)
        connect(m_race, &RunningRace::isForerunnerEnabledChanged, this, &GroupsListModelEx::onForerunnerEnabledChanged);
}

GroupsListModelEx::~GroupsListModelEx() = default;

void GroupsListModelEx::onForerunnerEnabledChanged(bool value)
{
    if (value == m_forerunnerEnabled)
        return;
    m_forerunnerEnabled = value;
    refresh();
}

uint GroupsListModelEx::effectiveRun(uint run) const
{
    return m_race && !m_race->isGroupRunEnabled ? 1u : run;
}

uint GroupsListModelEx::oldBib(uint bibNumber, uint run)
{
    StartingListsListModelEx *startingLists = m_race ? m_race->startingListModel : nullptr;
    return startingLists ? startingLists->getOldBibNumberGundersen(bibNumber, run) : bibNumber;
}

// ---- loading ----

bool GroupsListModelEx::refresh()
{
    QMutexLocker refreshLock(&m_refreshMutex);
    try {
        QMutexLocker locker(&m_lock);
        ListType fresh = m_loader();
        adopt(fresh);
        rebuild(fresh);
        locker.unlock();
        swapInRows(fresh);
        if (m_race && m_race->getDisplayboard())
            m_race->getDisplayboard()->refreshRunningGroup();
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

// The look-ups answer from groupsByRun at once; the rows follow in the
// model's thread, where the views are told.
void GroupsListModelEx::swapInRows(ListType fresh)
{
    quint64 generation = 0;
    {
        QMutexLocker locker(&m_lock);
        generation = ++m_generation;
    }
    inModelThreadDo([this, fresh, generation]() mutable {
        QMutexLocker locker(&m_lock);
        if (generation != m_generation)
            return;
        beginResetModel();
        m_rows.swap(fresh);
        endResetModel();
    });
}

bool GroupsListModelEx::loadFromIdRace(const QVariant &idRace)
{
    try {
        QMutexLocker locker(&m_lock);
        ListType fresh = m_biz.listFilter(idRace, boost::none);
        adopt(fresh);
        rebuild(fresh);
        locker.unlock();
        swapInRows(fresh);
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

void GroupsListModelEx::rebuild(const ListType &groups)
{
    m_groupsByRun.clear();
    for (const GroupPtr &group : groups)
        m_groupsByRun[low32(group->getRun())].append(group);
    QMap<uint, QMap<uint, QSet<uint>>> vector;
    QMap<uint, uint> positions;
    try {
        for (const GroupPtr &group : groups) {
            const uint run = low32(group->getRun());
            const uint position = positions.value(run, 0);
            for (const GroupBibPtr &range : group->getGroupBibs()) {
                qint32 from = qint32(range->getBibFrom());
                qint32 to = qint32(range->getBibTo());
                // A range with one bound not entered holds the bib of the other.
                if (from == -1)
                    from = to;
                if (to == -1)
                    to = from;
                if (from == -1 || from > to)
                    continue;
                QSet<uint> &bibs = vector[run][position];
                for (qint64 bib = from; bib <= to; ++bib)
                    bibs.insert(uint(bib));
            }
            positions[run] = position + 1;
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    m_groupVector.swap(vector);
    m_isGroupVectorValid = true;
}

void GroupsListModelEx::createGroupVector()
{
    QMutexLocker locker(&m_lock);
    ListType ordered;
    for (const QList<GroupPtr> &groups : std::as_const(m_groupsByRun))
        ordered += groups;
    rebuild(ordered);
}

// ---- look-ups ----

bool GroupsListModelEx::exist(uint run)
{
    return exist(run, boost::none, boost::none);
}

bool GroupsListModelEx::exist(uint run, uint groupIndex)
{
    return exist(run, groupIndex, boost::none);
}

bool GroupsListModelEx::exist(uint run, uint groupIndex, uint subGroupIndex)
{
    return exist(run, boost::optional<uint>(groupIndex), boost::optional<uint>(subGroupIndex));
}

bool GroupsListModelEx::exist(uint run, boost::optional<uint> groupIndex, boost::optional<uint> subGroupIndex)
{
    QMutexLocker locker(&m_lock);
    const QList<GroupPtr> groups = m_groupsByRun.value(effectiveRun(run));
    if (!groupIndex) {
        // Groups without ranges hold no one: the run counts as without groups.
        return std::any_of(groups.begin(), groups.end(),
                           [](const GroupPtr &group) { return !group->getGroupBibs().isEmpty(); });
    }
    if (*groupIndex >= uint(groups.size()))
        return false;
    return !subGroupIndex || *subGroupIndex < uint(groups.at(int(*groupIndex))->getGroupBibs().size());
}

int GroupsListModelEx::count(uint run)
{
    QMutexLocker locker(&m_lock);
    return int(m_groupsByRun.value(effectiveRun(run)).size());
}

int GroupsListModelEx::maxGroupIndex(uint run)
{
    try {
        QMutexLocker locker(&m_lock);
        return m_biz.getMaxGroupIndexByRun(m_race ? m_race->getIdRace() : QVariant(), int(effectiveRun(run)));
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return 0;
    }
}

boost::optional<int> GroupsListModelEx::getGroup(uint bibNumber, uint run)
{
    const uint bib = oldBib(bibNumber, run);
    const uint r = effectiveRun(run);
    QMutexLocker locker(&m_lock);
    if (!exist(r) || m_forerunnerEnabled)
        return boost::none;
    const uint groups = uint(count(r));
    if (m_isGroupVectorValid) {
        try {
            const QMap<uint, QSet<uint>> byPosition = m_groupVector.value(r);
            for (auto it = byPosition.begin(); it != byPosition.end() && it.key() < groups; ++it) {
                if (it.value().contains(bib))
                    return int(it.key());
            }
            return boost::none;
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
        }
    }
    for (uint p = 0; p < groups; ++p) {
        for (uint j = 0;; ++j) {
            const uint from = getBibFrom(r, p, j);
            if (from == 0)
                break;
            if (bib >= from && bib <= getBibTo(r, p, j))
                return int(p);
        }
    }
    return boost::none;
}

boost::optional<int> GroupsListModelEx::isOfGroup(uint bibNumber, uint run, boost::optional<int> position)
{
    return isOfGroupMapped(oldBib(bibNumber, run), run, position);
}

// The bib is already the athlete's own. The starting lists are asked before
// the rows lock is taken: their lock comes first.
boost::optional<int> GroupsListModelEx::isOfGroupMapped(uint bib, uint run, boost::optional<int> position)
{
    uint r = effectiveRun(run);
    // Phase 2 of a show-jumping run n is stored as run n + 99.
    if (m_race && m_race->isShowJumping() && r > 99)
        r -= 99;
    QMutexLocker locker(&m_lock);
    if (!exist(r) || !position || m_forerunnerEnabled || *position < 0)
        return boost::none;
    const uint p = uint(*position);
    if (m_isGroupVectorValid) {
        if (exist(r, p, boost::none) && m_groupVector.value(r).value(p).contains(bib))
            return position;
        return boost::none;
    }
    for (uint j = 0;; ++j) {
        const uint from = getBibFrom(r, p, j);
        if (from == 0)
            return boost::none;
        if (bib >= from && bib <= getBibTo(r, p, j))
            return position;
    }
}

// The bib is mapped back once, with the run given.
void GroupsListModelEx::getGroupsOfBib(uint bibNumber, uint run, QList<int> &positions)
{
    const uint bib = oldBib(bibNumber, run);
    const uint r = effectiveRun(run);
    QMutexLocker locker(&m_lock);
    const int groups = int(m_groupsByRun.value(r).size());
    for (int p = 0; p < groups; ++p) {
        if (isOfGroupMapped(bib, r, p))
            positions.append(p);
    }
}

QString GroupsListModelEx::getGroupName(uint run, uint groupIndex)
{
    QMutexLocker locker(&m_lock);
    const QList<GroupPtr> groups = m_groupsByRun.value(effectiveRun(run));
    if (groupIndex >= uint(groups.size()))
        return QString();
    return groups.at(int(groupIndex))->getGroupName_();
}

QString GroupsListModelEx::getGroupNameByBibNumber(uint bibNumber, uint run)
{
    const boost::optional<int> group = getGroup(bibNumber, run);
    return group ? getGroupName(run, uint(*group)) : QString();
}

uint GroupsListModelEx::getBibFrom(uint run, uint position, uint rangeIndex)
{
    QMutexLocker locker(&m_lock);
    const QList<GroupPtr> groups = m_groupsByRun.value(effectiveRun(run));
    if (position >= uint(groups.size()))
        return 0;
    const auto ranges = groups.at(int(position))->getGroupBibs();
    return rangeIndex < uint(ranges.size()) ? uint(ranges.at(int(rangeIndex))->getBibFrom()) : 0;
}

uint GroupsListModelEx::getBibTo(uint run, uint position, uint rangeIndex)
{
    QMutexLocker locker(&m_lock);
    const QList<GroupPtr> groups = m_groupsByRun.value(effectiveRun(run));
    if (position >= uint(groups.size()))
        return 0;
    const auto ranges = groups.at(int(position))->getGroupBibs();
    return rangeIndex < uint(ranges.size()) ? uint(ranges.at(int(rangeIndex))->getBibTo()) : 0;
}

uint GroupsListModelEx::getTotalLaps(boost::optional<uint> bibNumber, uint run, boost::optional<uint> groupNumber,
                                     boost::optional<uint> defaultLaps)
{
    if (!m_race || m_race->lapToBeStop == 0)
        return 0;
    const uint r = effectiveRun(run);
    qint64 position = -1;
    if (groupNumber) {
        position = qint64(*groupNumber) - 1;
    } else if (bibNumber) {
        const boost::optional<int> group = getGroup(*bibNumber, run);
        if (!group)
            return defaultLaps.value_or(0);
        position = *group;
    } else {
        return 0;
    }
    QMutexLocker locker(&m_lock);
    const QList<GroupPtr> groups = m_groupsByRun.value(r);
    if (position < 0 || position >= groups.size())
        return 0;
    const auto laps = groups.at(int(position))->getTotalLaps();
    if (laps && *laps != 0)
        return uint(*laps);
    return defaultLaps.value_or(0);
}

uint GroupsListModelEx::nextGroupIndex(uint groupNumber, uint run)
{
    const uint c = uint(count(run));
    if (groupNumber == 0)
        return c > 0 ? 1 : 0;
    return groupNumber < c ? groupNumber + 1 : c;
}

int GroupsListModelEx::previousGroupIndex(uint groupNumber, uint run)
{
    if (groupNumber == 0)
        return count(run);
    return groupNumber == 1 ? 1 : int(groupNumber) - 1;
}

GroupsListModelEx::GroupPtr GroupsListModelEx::getGroupAt(int row) const
{
    return at(row);
}

QList<GroupsListModelEx::GroupPtr> GroupsListModelEx::groupsOfRun(uint run)
{
    QMutexLocker locker(&m_lock);
    return m_groupsByRun.value(effectiveRun(run));
}

// ---- editing ----

GroupsListModelEx::GroupPtr GroupsListModelEx::add(GroupPtr entity)
{
    try {
        QMutexLocker locker(&m_lock);
        const GroupPtr stored = m_biz.add(entity);
        const GroupPtr readBack = stored ? m_biz.getSingle(stored->getIdGroup(), true) : GroupPtr();
        if (!readBack)
            throw Exceptions::VqException(QStringLiteral("The stored group could not be read back"));
        locker.unlock();
        postAdded(readBack);
        return readBack;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return GroupPtr();
    }
}

GroupsListModelEx::GroupPtr GroupsListModelEx::update(GroupPtr entity)
{
    try {
        if (!entity)
            return GroupPtr();
        QMutexLocker locker(&m_lock);
        m_biz.update(entity);
        const GroupPtr readBack = m_biz.getSingle(entity->getIdGroup(), true);
        if (!readBack)
            throw Exceptions::VqException(QStringLiteral("The stored group could not be read back"));
        locker.unlock();
        // A group that no row holds is stored; the rows stay as they are.
        postUpdated(readBack);
        return readBack;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return GroupPtr();
    }
}

GroupsListModelEx::GroupPtr GroupsListModelEx::newGroup(uint run, qlonglong groupIndex, const QString &name,
                                                       bool isStartGroup) const
{
    auto group = GroupPtr::create(QVariant(Application::generateGUID()));
    if (m_race)
        group->setIdRace(m_race->getRace());
    group->setRun(run);
    group->setGroupIndex(groupIndex);
    group->setGroupName(name);
    group->setIsStartGroup(isStartGroup);
    return group;
}

GroupsListModelEx::GroupBibPtr GroupsListModelEx::newRange(const GroupPtr &group, qlonglong from, qlonglong to)
{
    auto range = GroupBibPtr::create(QVariant(Application::generateGUID()));
    range->setBibFrom(from);
    range->setBibTo(to);
    Q_UNUSED(group)
    return range;
}

// The range in a group's list does not point back to its group (that would
// be a cycle of shared pointers): the store gets a copy that names it.
GroupsListModelEx::GroupBibPtr GroupsListModelEx::storedCopy(const GroupBibPtr &range, const GroupPtr &group)
{
    auto copy = GroupBibPtr::create(range->getIdGroupBib());
    copy->setBibFrom(range->getBibFrom());
    copy->setBibTo(range->getBibTo());
    copy->setIdGroup(GroupPtr::create(group->getIdGroup()));
    return copy;
}

void GroupsListModelEx::storeRange(const GroupBibPtr &range, const GroupPtr &group, bool isNew)
{
    GroupBibsListModelEx *ranges = m_race ? m_race->groupBibsModel : nullptr;
    if (!ranges)
        throw Exceptions::VqException(QStringLiteral("The race has no group-bibs model"));
    const GroupBibPtr copy = storedCopy(range, group);
    if (!(isNew ? ranges->add(copy) : ranges->update(copy)))
        throw Exceptions::VqException(QStringLiteral("Range %1-%2 of group %3 was not stored")
                                          .arg(range->getBibFrom())
                                          .arg(range->getBibTo())
                                          .arg(group->getKey()));
    if (isNew)
        group->getGroupBibsRef().append(range);
}

void GroupsListModelEx::addGroup(uint run, uint groupIndex, const QString &name, bool isStarGroup)
{
    try {
        QMutexLocker locker(&m_lock);
        const uint r = effectiveRun(run);
        QList<GroupPtr> &groups = m_groupsByRun[r];
        if (groupIndex < uint(groups.size())) {
            const GroupPtr group = groups.at(int(groupIndex));
            group->setGroupName(name);
            if (!update(group))
                throw Exceptions::VqException(QStringLiteral("Group %1 was not stored").arg(group->getKey()));
            return;
        }
        const GroupPtr group = newGroup(r, groupIndex, name, isStarGroup);
        if (!add(group))
            throw Exceptions::VqException(QStringLiteral("Group %1 of run %2 was not stored").arg(groupIndex).arg(r));
        m_groupsByRun[r].append(group);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        refresh();
    }
}

void GroupsListModelEx::addGroup(uint run, uint groupIndex, uint subGroupIndex, const QString &name, uint from,
                                 uint to, bool isStarGroup)
{
    try {
        QMutexLocker locker(&m_lock);
        const uint r = effectiveRun(run);
        const QList<GroupPtr> groups = m_groupsByRun.value(r);
        if (groupIndex < uint(groups.size())) {
            const GroupPtr group = groups.at(int(groupIndex));
            const auto ranges = group->getGroupBibs();
            group->setGroupName(name);
            if (!update(group))
                throw Exceptions::VqException(QStringLiteral("Group %1 was not stored").arg(group->getKey()));
            if (subGroupIndex < uint(ranges.size())) {
                const GroupBibPtr range = ranges.at(int(subGroupIndex));
                range->setBibFrom(from);
                range->setBibTo(to);
                storeRange(range, group, false);
            } else {
                storeRange(newRange(group, from, to), group, true);
            }
            return;
        }
        // The group first, so that its range has a group to belong to.
        const GroupPtr group = newGroup(r, groupIndex, name, isStarGroup);
        if (!add(group))
            throw Exceptions::VqException(QStringLiteral("Group %1 of run %2 was not stored").arg(groupIndex).arg(r));
        m_groupsByRun[r].append(group);
        storeRange(newRange(group, from, to), group, true);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        refresh();
    }
}

void GroupsListModelEx::addToGroup(uint run, uint position, uint bibNumber)
{
    bool mustRefresh = false;
    try {
        QMutexLocker locker(&m_lock);
        const uint r = effectiveRun(run);
        if (m_isGroupVectorValid)
            m_groupVector[r][position].insert(bibNumber);
        while (uint(m_groupsByRun.value(r).size()) <= position) {
            const QList<GroupPtr> groups = m_groupsByRun.value(r);
            // After the highest index of the run: indexes with gaps never collide.
            qlonglong groupIndex = 0;
            for (const GroupPtr &group : groups)
                groupIndex = qMax(groupIndex, group->getGroupIndex() + 1);
            const int number = int(groups.size()) + 1;
            const GroupPtr group = newGroup(r, groupIndex, tr("Group ") + QString::number(number), true);
            if (!add(group)) {
                Utils::showInfoMessage(tr("Group %1 could not be created: bib %2 is in no group")
                                           .arg(number)
                                           .arg(bibNumber),
                                       3000, QStringLiteral("#d29730"));
                throw Exceptions::VqException(QStringLiteral("Group %1 of run %2 was not stored").arg(number).arg(r));
            }
            m_groupsByRun[r].append(group);
        }
        const GroupPtr group = m_groupsByRun.value(r).at(int(position));
        for (const GroupBibPtr &range : group->getGroupBibs()) {
            const uint from = uint(range->getBibFrom());
            const uint to = uint(range->getBibTo());
            if (bibNumber >= from && bibNumber <= to)
                return;
            // Only the first adjacent range grows; two ranges are never merged.
            if (bibNumber == from - 1) {
                range->setBibFrom(bibNumber);
                storeRange(range, group, false);
                return;
            }
            if (bibNumber == to + 1) {
                range->setBibTo(bibNumber);
                storeRange(range, group, false);
                return;
            }
        }
        mustRefresh = true;
        storeRange(newRange(group, bibNumber, bibNumber), group, true);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        mustRefresh = true;
    }
    if (mustRefresh)
        refresh();
}

void GroupsListModelEx::setBibGroup(uint run, boost::optional<uint> position, uint bibNumber)
{
    const uint r = effectiveRun(run);
    {
        QMutexLocker locker(&m_lock);
        GroupBibsListModelEx *rangesModel = m_race ? m_race->groupBibsModel : nullptr;
        for (const GroupPtr &group : m_groupsByRun.value(r)) {
            auto &ranges = group->getGroupBibsRef();
            for (int j = 0; j < ranges.size();) {
                const GroupBibPtr range = ranges.at(j);
                const uint from = uint(range->getBibFrom());
                const uint to = uint(range->getBibTo());
                if (bibNumber < from || bibNumber > to) {
                    ++j;
                    continue;
                }
                if (from == to) {
                    if (!rangesModel || !rangesModel->remove(range->getIdGroupBib()))
                        throw Exceptions::VqException(QStringLiteral("Range %1 was not deleted").arg(range->getKey()));
                    ranges.removeAt(j);
                    continue;
                }
                if (bibNumber == from) {
                    range->setBibFrom(qlonglong(from) + 1);
                    storeRange(range, group, false);
                } else if (bibNumber == to) {
                    range->setBibTo(qlonglong(to) - 1);
                    storeRange(range, group, false);
                } else {
                    range->setBibTo(qlonglong(bibNumber) - 1);
                    storeRange(range, group, false);
                    storeRange(newRange(group, qlonglong(bibNumber) + 1, to), group, true);
                }
                ++j;
            }
        }
    }
    if (position)
        addToGroup(r, *position, bibNumber);
    // The group vector still lists the bib where it was taken out.
    refresh();
}

void GroupsListModelEx::clearGroups()
{
    try {
        QMutexLocker locker(&m_lock);
        m_groupsByRun.clear();
        m_biz.deleteByRace(m_race ? m_race->getIdRace() : QVariant());
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    refresh();
    refreshRanges();
}

void GroupsListModelEx::clearGroups(uint run)
{
    try {
        QMutexLocker locker(&m_lock);
        const uint r = effectiveRun(run);
        m_groupsByRun.remove(r);
        m_biz.deleteByRun(m_race ? m_race->getIdRace() : QVariant(), int(r));
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    refresh();
    refreshRanges();
}

void GroupsListModelEx::clearGroup(uint run, uint groupIndex)
{
    {
        QMutexLocker locker(&m_lock);
        const uint r = effectiveRun(run);
        if (groupIndex >= uint(m_groupsByRun.value(r).size()))
            return;
        try {
            const GroupPtr group = m_groupsByRun[r].takeAt(int(groupIndex));
            m_biz.remove(group);
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
        }
    }
    refresh();
    refreshRanges();
}

void GroupsListModelEx::swapGroupIndex(int groupIndex1, const QVariant &idGroup1, int groupIndex2,
                                       const QVariant &idGroup2)
{
    {
        // A worker may be reading the groups of this run while the operator reorders them.
        QMutexLocker locker(&m_lock);
        m_biz.swapGroupIndex(groupIndex1, idGroup1, groupIndex2, idGroup2);
    }
    refresh();
}

// The ranges of deleted groups went with them in the database.
void GroupsListModelEx::refreshRanges()
{
    if (m_race && m_race->groupBibsModel)
        m_race->groupBibsModel->refresh();
}

void GroupsListModelEx::resetGroupIndex()
{
    try {
        QMutexLocker locker(&m_lock);
        m_biz.resetGroupIndex(m_race ? m_race->getIdRace() : QVariant());
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void GroupsListModelEx::resetTotalLaps()
{
    QMutexLocker locker(&m_lock);
    for (const QList<GroupPtr> &groups : std::as_const(m_groupsByRun)) {
        for (const GroupPtr &group : groups) {
            if (group->getTotalLaps())
                group->setTotalLaps(boost::none);
        }
    }
}

bool GroupsListModelEx::isEmpty(const QVariant &idRace)
{
    try {
        return m_biz.isEmpty(idRace);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return true;
    }
}

// One transaction: the groups are replaced all together or not at all.
void GroupsListModelEx::saveListToDatabase()
{
    try {
        QMutexLocker locker(&m_lock);
        const ListType copy = m_rows;
        // Nothing loaded: the table stays as it is.
        if (copy.isEmpty())
            return;
        {
            Dal_QxORM::DbSession session;
            m_biz.clear();
            for (const GroupPtr &group : copy) {
                if (m_race)
                    group->setIdRace(m_race->getRace());
                m_biz.add(group);
            }
            session.commit();
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    refresh();
}

// ---- exchange with other devices and copies ----

QString GroupsListModelEx::convertToJSonString(bool framed)
{
    try {
        // The ranges first, under the ranges' lock alone: no two model locks at once.
        QHash<QString, QJsonArray> rangesOf;
        if (m_race && m_race->groupBibsModel) {
            const QJsonArray all = m_race->groupBibsModel->convertToJSonArray(QVariant());
            for (const QJsonValue &range : all)
                rangesOf[range.toObject().value(QStringLiteral("idGroup")).toString()].append(range);
        }
        QJsonArray data;
        QMutexLocker locker(&m_lock);
        for (const GroupPtr &group : std::as_const(m_rows)) {
            QJsonObject object = Exchange::groupJson(groupRecordOf(*group));
            object.insert(QStringLiteral("Bibs"), rangesOf.value(group->getIdGroup().toString()));
            data.append(object);
        }
        locker.unlock();
        return Utils::createJsonData(QStringLiteral("Groups"), QStringLiteral(""), QString(), data, framed);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return QString();
    }
}

// The groups of the records with their ranges, in one transaction on the
// calling thread. Replacing deletes the race's groups first (their ranges go
// with them); otherwise a group that is there already is written over and
// gets the received ranges in place of its own.
void GroupsListModelEx::storeGroups(const QList<Exchange::GroupRecord> &records, bool replace)
{
    if (!m_race)
        throw Exceptions::VqException(QStringLiteral("No race is open"));
    const QVariant idRace = m_race->getIdRace();
    Biz::GroupBibsBiz ranges;
    Dal_QxORM::DbSession session;
    QSqlDatabase &db = *session.database();
    if (replace)
        m_biz.deleteByRace(idRace);
    for (const Exchange::GroupRecord &record : records) {
        QList<QVariant> owner;
        execSql(db, QStringLiteral("SELECT idRace FROM Groups WHERE idGroup = :id"),
                {{QStringLiteral(":id"), record.id}}, &owner);
        if (!owner.isEmpty() && owner.first().toString() != idRace.toString())
            throw Exceptions::VqException(QStringLiteral("The group %1 belongs to another race").arg(record.id));
        auto group = GroupPtr::create(QVariant(record.id));
        group->setIdRace(m_race->getRace());
        group->setRun(record.run);
        group->setGroupIndex(record.groupIndex);
        group->setGroupName(record.groupName);
        group->setStartTime(record.startTime);
        group->setIsStartGroup(record.isStartGroup);
        group->setTotalLaps(record.totalLaps);
        group->setHeader(record.header);
        if (owner.isEmpty()) {
            m_biz.add(group);
        } else {
            execSql(db, QStringLiteral("DELETE FROM GroupBibs WHERE idGroup = :id"),
                    {{QStringLiteral(":id"), record.id}});
            m_biz.update(group);
        }
        for (const Exchange::GroupBibRecord &bibs : record.bibs) {
            auto range = GroupBibPtr::create(QVariant(bibs.id));
            range->setIdGroup(GroupPtr::create(QVariant(record.id)));
            range->setBibFrom(bibs.bibFrom);
            range->setBibTo(bibs.bibTo);
            ranges.add(range);
        }
    }
    session.commit();
}

void GroupsListModelEx::afterReceived()
{
    refresh();
    refreshRanges();
    if (m_race) {
        if (m_race->getRealTimeRankingModel())
            m_race->getRealTimeRankingModel()->redoRanking(false, false);
        if (m_race->isGroupMode && m_race->nextTosModel)
            m_race->nextTosModel->refresh();
    }
    Q_EMIT changedFromBackground();
}

bool GroupsListModelEx::replaceUploaded(QList<Exchange::GroupRecord> records)
{
    if (!inModelThread()) {
        bool done = false;
        QMetaObject::invokeMethod(this, [&] { done = replaceUploaded(records); }, Qt::BlockingQueuedConnection);
        return done;
    }
    try {
        if (!m_race)
            throw Exceptions::VqException(QStringLiteral("No race is open"));
        QHash<QPair<qlonglong, qlonglong>, QString> ids;
        for (const GroupPtr &group : m_biz.listFilter(m_race->getIdRace(), boost::none))
            ids.insert({group->getRun(), group->getGroupIndex()}, group->getIdGroup().toString());
        for (Exchange::GroupRecord &record : records) {
            record.id = ids.value({record.run, record.groupIndex}, Application::generateGUID());
            for (Exchange::GroupBibRecord &range : record.bibs)
                range.id = Application::generateGUID();
        }
        storeGroups(records, true);
        afterReceived();
        sendNetData(false);
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool GroupsListModelEx::convertJSonArray(const QJsonArray &data)
{
    try {
        const QList<Exchange::GroupRecord> records = Exchange::readGroups(data);
        // An empty list (or one whose every record was left out) is no order
        // to delete every group.
        if (records.isEmpty()) {
            qInfo().noquote() << QStringLiteral("An empty group list changes nothing");
            return true;
        }
        storeGroups(records, true);
        afterReceived();
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool GroupsListModelEx::convertProtobufToGroups(const google::protobuf::RepeatedPtrField<protoKov3::Group> &groups,
                                                bool clearData, bool lastPacket)
{
    try {
        Exchange::checkCount(groups.size());
        QList<Exchange::GroupRecord> records;
        for (int i = 0; i < groups.size(); ++i)
            records.append(Exchange::readGroup(groups.Get(i), i));
        for (Exchange::GroupRecord &record : records) {
            // The ranges of a group message belong to it.
            for (Exchange::GroupBibRecord &range : record.bibs)
                range.idGroup = record.id;
        }
        if (!records.isEmpty() || clearData)
            storeGroups(records, clearData);
        if (lastPacket)
            afterReceived();
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

void GroupsListModelEx::convertToProtobuf(protoKov3::Groups &message)
{
    QHash<QString, QList<Exchange::GroupBibRecord>> rangesOf;
    if (m_race && m_race->groupBibsModel) {
        for (const QJsonValue &value : m_race->groupBibsModel->convertToJSonArray(QVariant())) {
            const QJsonObject object = value.toObject();
            Exchange::GroupBibRecord range;
            range.id = object.value(QStringLiteral("idGroupBib")).toString();
            range.idGroup = object.value(QStringLiteral("idGroup")).toString();
            range.bibFrom = object.value(QStringLiteral("BibFrom")).toInteger();
            range.bibTo = object.value(QStringLiteral("BibTo")).toInteger();
            rangesOf[*range.idGroup].append(range);
        }
    }
    QMutexLocker locker(&m_lock);
    for (const GroupPtr &group : std::as_const(m_rows)) {
        Exchange::GroupRecord record = groupRecordOf(*group);
        record.bibs = rangesOf.value(record.id);
        Exchange::writeGroup(record, *message.add_groups());
    }
}

void GroupsListModelEx::sendNetData()
{
    sendNetData(false);
}

void GroupsListModelEx::sendNetData(bool waitEnd)
{
    KovNet *net = m_race ? m_race->getNet() : nullptr;
    if (!net)
        return;
    const KovNet::Done done =
        net->publish(this, [](GroupsListModelEx *model) { return model->convertToJSonString(true); });
    while (waitEnd && done && !done->load())
        Utils::processEvents(5);
}

bool GroupsListModelEx::copyGroups(uint fromRun, uint toRun)
{
    try {
        {
            QMutexLocker locker(&m_lock);
            m_groupsByRun.remove(toRun);
            m_biz.copyFromRun(m_race ? m_race->getIdRace() : QVariant(), int(fromRun), int(toRun));
        }
        refresh();
        refreshRanges();
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        refresh();
        return false;
    }
}

GroupsListModelEx::GroupPtr GroupsListModelEx::addEntity(GroupPtr group)
{
    if (inModelThread())
        return add(group);
    // The caller waits while the model's thread stores and appends.
    GroupPtr result;
    QMetaObject::invokeMethod(
        this, [&] { result = add(group); }, Qt::BlockingQueuedConnection);
    return result;
}

void GroupsListModelEx::clearModels()
{
    m_isGroupVectorValid = false;
    const auto clearIn = [](auto *model) {
        if (!model)
            return;
        if (QThread::currentThread() == model->thread())
            model->clear();
        else
            QMetaObject::invokeMethod(
                model, [model] { model->clear(); }, Qt::BlockingQueuedConnection);
    };
    clearIn(this);
    clearIn(m_race ? m_race->groupBibsModel : nullptr);
}

} // namespace Vq::Kov3::UI
