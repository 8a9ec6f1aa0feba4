#pragma once

#include "startinglistslistmodel.h"

#include <QHash>
#include <QJsonArray>

#include <boost/optional.hpp>

namespace google::protobuf {
template <typename T>
class RepeatedPtrField;
}
namespace protoKov3 {
class StartingList;
class StartingListItem;
}

namespace Vq::Kov3::UI {

class RunningRace;

// The starting-list entries of the open race: "StartingListModel" holds every
// entry, "NextStartingListModel" those whose athlete has not started yet in
// the entry's run (of one run, or of all). Besides the entry's columns it
// shows the athlete of the bib (roles from 356), from a table of the race's
// athletes by bib that is rebuilt on every load. While the race runs
// forerunners both are empty.
class StartingListsListModelEx : public Biz::StartingListsListModel
{
    Q_OBJECT
    Q_PROPERTY(QVariant run READ getRun WRITE setRun NOTIFY runChanged)
    Q_PROPERTY(QVariant heat READ getHeat WRITE setHeat NOTIFY heatChanged)

public:
    using StartingListPtr = QSharedPointer<Entities::StartingList>;

    StartingListsListModelEx(RunningRace *race, uint run, bool isNotStartedOnly, QObject *parent = nullptr);
    StartingListsListModelEx(RunningRace *race, bool isNotStartedOnly, QObject *parent = nullptr);
    ~StartingListsListModelEx() override;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVariant getRun() const { return m_run; }
    void setRun(const QVariant &run);
    QVariant getHeat() const { return m_heat; }
    void setHeat(const QVariant &heat);
    bool isNotStartedOnly() const { return m_isNotStartedOnly; }

    // Inserts a new entry at the list position row, making room in its run:
    // the entries from its RowIndex on move one place down. Renumbering and
    // insertion are one transaction: on failure nothing moved.
    Q_INVOKABLE bool insert(int row, const QVariantMap &entityMap);
    // Stores a prepared entry (numbered after the last of its run when it has
    // no RowIndex); any thread. A failure is printed.
    bool addElement(StartingListPtr entry);
    StartingListPtr getElement(uint bibNumber, int run, boost::optional<int> heat);
    // Drops the entry's row from this model only (the stored entry stays).
    Q_INVOKABLE bool removeFromList(::Vq::Kov3::Entities::EntityPtr<Entities::StartingList> entity);
    bool removeElement(uint bibNumber, int run, boost::optional<int> heat);
    Q_INVOKABLE void clearStartingLists();
    Q_INVOKABLE void clearStartingLists(uint run);
    Q_INVOKABLE void removeEmptyValues();

    Q_INVOKABLE int count(uint run);
    Q_INVOKABLE int maxStartListIndex(uint run);
    Q_INVOKABLE bool exist(int bibNumber, int run, const QVariant &heat = QVariant());
    // The first seven bibs, then ",...".
    Q_INVOKABLE QString getStartListString();
    QList<StartingListPtr> getStartingLists() const;
    Q_INVOKABLE void refreshAthleteList();

    // Gundersen renumbering: the athlete's own bib of a start number of a run.
    uint getOldBibNumberGundersen(uint bibNumber, uint run);
    QList<StartingListPtr> getAllBibNumberFromReferenceGundersen(int bibNumber, int run);
    Q_INVOKABLE bool isGundersenRun(uint run);
    // Entries form pairs in list order: the bib at a position (1 or 2) of a challenge.
    boost::optional<int> getBibNumberChallenge(int run, uint challenge, uint position);

    // The athlete shown for an entry (its bib, or its old bib in a renumbered run).
    QSharedPointer<Entities::Athlete> getAthlete(const StartingListPtr &entry) const;

    // ---- automatic start times ----
    // Entries for the bibs from fromNumber to toNumber (either way) in steps
    // of increment, numbered after the run's last; with a start time and date
    // that parse, start times from there, interval seconds apart. Stops at the
    // first entry that cannot be stored (printed); an increment below 1 or a
    // number outside the bibs is refused before anything is stored.
    Q_INVOKABLE bool insertAutoStart(int fromNumber, int toNumber, int run, int increment, const QVariant &interval,
                                     const QString &startTime, const QString &startDate);
    Q_INVOKABLE bool insertAutoStart(int fromNumber, int toNumber, int run, int increment, const QVariant &interval,
                                     const QString &startTime);
    Q_INVOKABLE bool insertAutoStart(int fromNumber, int toNumber, int run, int increment, const QVariant &interval);
    Q_INVOKABLE bool insertAutoStart(int fromNumber, int toNumber, int run, int increment);
    // Moves the start times of a run by a time and a number of days; a null
    // bound or group is no limit (group: the 1-based group number).
    Q_INVOKABLE bool addTimeAutoStart(const QVariant &fromNumber, const QVariant &toNumber, int run,
                                      const QVariant &group, const QString &addTime, const QString &addDate);
    // The entry that starts next automatically (a pursuit start's due tick in Aux).
    void refreshNextAutoStart();
    StartingListPtr getNextAutoStart();

    // ---- exchange with other devices ----
    // The "StartingLists" list message of every row; empty on an error.
    QString convertToJSonString(bool framed);
    // Makes the race's starting list that of a received list, in one
    // transaction (also while forerunners run and the model shows none); an
    // empty list changes nothing. A list with one bad record is refused whole.
    bool convertJSonArray(const QJsonArray &array);
    // An app-link packet: added to the list, or replacing it when clearData
    // (then an empty packet clears it). All or nothing.
    bool convertProtobufToStartingLists(const google::protobuf::RepeatedPtrField<protoKov3::StartingListItem> &items,
                                        bool clearData);
    void convertToProtobuf(protoKov3::StartingList &message);
    // Hands the list message to the mirroring link when it is active.
    Q_INVOKABLE void sendNetData();
    // Uploaded entries (run, bib and start time), in one transaction in the
    // model's thread (any caller waits): each takes the next place after its
    // run's last; an entry of the same run and bib is moved there and keeps
    // its id; the entries of replacedRuns that the upload lacks are deleted.
    // False: nothing changed.
    bool mergeUploaded(const ListType &entries, const QList<uint> &replacedRuns);

    RunningRace *race() const { return m_race; }

Q_SIGNALS:
    void runChanged();
    void heatChanged();
    void netDataReady(const QString &netData);

private Q_SLOTS:
    void onForerunnerEnabledChanged(bool value);

private:
    static constexpr int IdAthleteRole = IndexRole + 13;
    static constexpr int FirstAthleteRole = 356;
    static constexpr int LastAthleteRole = 365;

    void setUp();
    ListType loadRows();
    bool insertInModelThread(int row, const StartingListPtr &entry);
    StartingListPtr addInModelThread(const StartingListPtr &entry);
    void printFailure(const StartingListPtr &entry, bool isUpdate = false);
    void storeEntries(const ListType &entries, bool replace);
    bool applyReceived(const ListType &entries, bool replace);

    RunningRace *m_race;
    QVariant m_run;
    QVariant m_heat;
    bool m_isNotStartedOnly;
    bool m_isForerunnerMode = false;
    QHash<QString, QSharedPointer<Entities::Athlete>> m_athletesByBib;
    StartingListPtr m_nextAutoStart;
};

} // namespace Vq::Kov3::UI
