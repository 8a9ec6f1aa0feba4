#pragma once

#include "athleteslistmodel.h"

#include <QJsonArray>

#include <boost/optional.hpp>

namespace google::protobuf {
template <typename T>
class RepeatedPtrField;
}
namespace protoKov3 {
class Athlete;
class Athletes;
}

namespace Vq::Kov3::UI {

class RunningRace;

// The athletes of the open race ("AthletesModel"). The look-ups by bib ask the
// database on every call; a bib that two athletes of the race share names no
// one. A bib of -1 is an athlete without bib: it reads back empty.
class AthletesListModelEx : public Biz::AthletesListModel
{
    Q_OBJECT

public:
    using AthletePtr = QSharedPointer<Entities::Athlete>;

    explicit AthletesListModelEx(RunningRace *race, QObject *parent = nullptr);
    ~AthletesListModelEx() override;

    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // Stores the athlete from any thread; the caller waits for the stored one.
    AthletePtr addEntity(AthletePtr athlete);

    AthletePtr getAthleteByBibNumber(uint bibNumber);
    // "SURNAME Name" as stored; empty when no athlete has the bib.
    QString getNameByBibNumber(boost::optional<uint> bibNumber, boost::optional<uint> run);
    // "SURNAME Name" with the name's first letter in capitals, and the nation.
    bool getNameByBibNumber(boost::optional<uint> bibNumber, boost::optional<uint> run, QString &name,
                            QString &nation);
    Q_INVOKABLE QString getName(const QVariant &bibNumber);

    // Whether the open database holds no athlete of that race id.
    bool isEmpty(const QVariant &idRace);
    // Replaces the rows by the athletes of another race id (nothing stored).
    bool loadFromIdRace(const QVariant &idRace);
    // Makes the rows the current race's athletes in one transaction: athletes
    // are updated or added by id, never deleted and added again, so the
    // starting-list entries that link them stay; an athlete of the race that
    // the rows lack is deleted after its entries lost the link to it.
    void saveListToDatabase();
    // Deletes the athletes without bib (database only; the page refreshes).
    Q_INVOKABLE void removeEmptyValues();

    // ---- exchange with other devices ----
    // The "Athletes" list message of every row; empty on an error.
    QString convertToJSonString(bool framed);
    // Makes the race's athletes those of a received list, in one transaction;
    // an empty list changes nothing. A list with one bad record is refused
    // whole: false, nothing changed.
    bool convertJSonArray(const QJsonArray &array);
    // An app-link packet: added to the athletes, or replacing them when
    // clearData (then an empty packet clears them). All or nothing.
    bool convertProtobufToAthletes(const google::protobuf::RepeatedPtrField<protoKov3::Athlete> &athletes,
                                   bool clearData);
    void convertToProtobuf(protoKov3::Athletes &message);
    // Hands the list message to the mirroring link when it is active.
    Q_INVOKABLE void sendNetData();
    // Makes the race's athletes those of an uploaded list, in one transaction
    // in the model's thread (any caller waits): an athlete whose bib the list
    // holds keeps its id, the starting-list entries linked to it and the
    // fields the list does not carry. False: nothing changed.
    bool replaceByBib(const ListType &athletes);

    RunningRace *race() const { return m_race; }

Q_SIGNALS:
    void netDataReady(const QString &netData);

private:
    static constexpr int BibNumberRole = IndexRole + 2;

    // The athlete behind a bib, through the Gundersen renumbering of the run.
    AthletePtr athleteOf(uint bibNumber, boost::optional<uint> run);
    void refreshStartingLists();
    // Stores the athletes as the race's (replace) or besides them, updating
    // those that exist by id, in one transaction on the calling thread.
    void storeAthletes(const ListType &athletes, bool replace, bool takeOver);
    bool applyReceived(const ListType &athletes, bool replace);

    RunningRace *m_race;
};

} // namespace Vq::Kov3::UI
