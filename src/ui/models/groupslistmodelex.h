#pragma once

#include "exchangerecords.h"
#include "groupslistmodel.h"

#include <QJsonArray>

#include <QMap>
#include <QMutex>
#include <QSet>

#include <boost/optional.hpp>

namespace google::protobuf {
template <typename T>
class RepeatedPtrField;
}
namespace protoKov3 {
class Group;
class Groups;
}

namespace Vq::Kov3::Entities {
class GroupBib;
}

namespace Vq::Kov3::UI {

class RunningRace;

// The groups of the open race ("GroupsModel"), the one place where the group
// of a bib in a run is found. A group is addressed by run and position: its
// place among the groups of the run in GroupIndex order (callers that show
// groups number them from 1). Unless the race has groups per run, every run
// uses the groups of run 1.
//
// Locks: refreshMutex before the rows lock; no holder of the rows lock calls
// refresh. The starting lists' lock comes before the rows lock: a bib is
// mapped back through the starting lists before the rows lock is taken. Row signals are sent only in the model's thread: an edit from a
// worker stores in the database there and hands the row change over.
class GroupsListModelEx : public Biz::GroupsListModel
{
    Q_OBJECT

public:
    using GroupPtr = QSharedPointer<Entities::Group>;
    using GroupBibPtr = QSharedPointer<Entities::GroupBib>;

    explicit GroupsListModelEx(RunningRace *race, QObject *parent = nullptr);
    ~GroupsListModelEx() override;

    // ---- loading ----
    Q_INVOKABLE bool refresh() override;
    bool loadFromIdRace(const QVariant &idRace);
    void createGroupVector();

    // ---- look-ups ----
    Q_INVOKABLE bool exist(uint run);
    Q_INVOKABLE bool exist(uint run, uint groupIndex);
    Q_INVOKABLE bool exist(uint run, uint groupIndex, uint subGroupIndex);
    bool exist(uint run, boost::optional<uint> groupIndex, boost::optional<uint> subGroupIndex);
    Q_INVOKABLE int count(uint run);
    Q_INVOKABLE int maxGroupIndex(uint run);
    boost::optional<int> getGroup(uint bibNumber, uint run);
    boost::optional<int> isOfGroup(uint bibNumber, uint run, boost::optional<int> position);
    void getGroupsOfBib(uint bibNumber, uint run, QList<int> &positions);
    Q_INVOKABLE QString getGroupName(uint run, uint groupIndex);
    Q_INVOKABLE QString getGroupNameByBibNumber(uint bibNumber, uint run);
    uint getBibFrom(uint run, uint position, uint rangeIndex);
    uint getBibTo(uint run, uint position, uint rangeIndex);
    uint getTotalLaps(boost::optional<uint> bibNumber, uint run, boost::optional<uint> groupNumber = boost::none,
                      boost::optional<uint> defaultLaps = boost::none);
    uint nextGroupIndex(uint groupNumber, uint run);
    int previousGroupIndex(uint groupNumber, uint run);
    GroupPtr getGroupAt(int row) const;
    // The groups of a run as the look-ups see them (for checks and printouts).
    QList<GroupPtr> groupsOfRun(uint run);

    // ---- editing ----
    Q_INVOKABLE GroupPtr add(GroupPtr entity) override;
    Q_INVOKABLE GroupPtr update(GroupPtr entity) override;
    Q_INVOKABLE void addGroup(uint run, uint groupIndex, const QString &name, bool isStarGroup = false);
    Q_INVOKABLE void addGroup(uint run, uint groupIndex, uint subGroupIndex, const QString &name, uint from, uint to,
                              bool isStarGroup = false);
    // Puts the bib in the group at the position, creating the groups up to it.
    void addToGroup(uint run, uint position, uint bibNumber);
    // Takes the bib out of every group of the run, then puts it in the group
    // at the position when one is given.
    void setBibGroup(uint run, boost::optional<uint> position, uint bibNumber);
    Q_INVOKABLE void clearGroups();
    Q_INVOKABLE void clearGroups(uint run);
    Q_INVOKABLE void clearGroup(uint run, uint groupIndex);
    void swapGroupIndex(int groupIndex1, const QVariant &idGroup1, int groupIndex2, const QVariant &idGroup2);
    Q_INVOKABLE void resetGroupIndex();
    void resetTotalLaps();
    bool isEmpty(const QVariant &idRace);
    void saveListToDatabase();

    // ---- exchange with other devices and copies ----
    // The "Groups" list message of every row, each group with its ranges.
    QString convertToJSonString(bool framed);
    // Makes the race's groups and ranges those of a received list, in one
    // transaction; an empty list changes nothing. A list with one bad record
    // is refused whole: false, nothing changed.
    bool convertJSonArray(const QJsonArray &data);
    // Makes the race's groups those of an upload, in one transaction in the
    // model's thread (any caller waits); a group of the same run and index
    // keeps its id. An empty list clears them. False: nothing changed.
    bool replaceUploaded(QList<Exchange::GroupRecord> records);
    // An app-link packet of groups with their ranges, stored in one
    // transaction: added (a group that exists is replaced with its ranges),
    // or replacing all when clearData. The views follow with the last packet.
    bool convertProtobufToGroups(const google::protobuf::RepeatedPtrField<protoKov3::Group> &groups, bool clearData,
                                 bool lastPacket);
    void convertToProtobuf(protoKov3::Groups &message);
    // Hands the list message to the mirroring link when it is active; with
    // waitEnd returns only once it was handed over.
    Q_INVOKABLE void sendNetData();
    Q_INVOKABLE void sendNetData(bool waitEnd);
    // Replaces the groups of toRun by copies of those of fromRun with their ranges.
    Q_INVOKABLE bool copyGroups(uint fromRun, uint toRun);
    // add() and the clearing of both group models from any thread.
    GroupPtr addEntity(GroupPtr group);
    void clearModels();

    RunningRace *race() const { return m_race; }

Q_SIGNALS:
    void netDataReady(const QString &netData);
    void changedFromBackground();

private Q_SLOTS:
    void onForerunnerEnabledChanged(bool value);

private:
    uint effectiveRun(uint run) const;
    uint oldBib(uint bibNumber, uint run);
    boost::optional<int> isOfGroupMapped(uint bib, uint run, boost::optional<int> position);
    // groupsByRun and groupVector from a list in row order (the rows lock is held).
    void rebuild(const ListType &groups);
    void swapInRows(ListType fresh);
    GroupPtr newGroup(uint run, qlonglong groupIndex, const QString &name, bool isStartGroup) const;
    static GroupBibPtr newRange(const GroupPtr &group, qlonglong from, qlonglong to);
    // What the group-bibs model stores for a range held in a group's list.
    static GroupBibPtr storedCopy(const GroupBibPtr &range, const GroupPtr &group);
    void refreshRanges();
    void storeRange(const GroupBibPtr &range, const GroupPtr &group, bool isNew);
    void storeGroups(const QList<Exchange::GroupRecord> &records, bool replace);
    // What follows a received list: views, ranges, the live ranking.
    void afterReceived();

    RunningRace *m_race;
    QMap<uint, QList<GroupPtr>> m_groupsByRun;
    QMap<uint, QMap<uint, QSet<uint>>> m_groupVector;
    bool m_isGroupVectorValid = false;
    bool m_forerunnerEnabled = false;
    QMutex m_refreshMutex;
    // Loads from other threads reach the rows in order; an older one is dropped.
    quint64 m_generation = 0;
};

} // namespace Vq::Kov3::UI
