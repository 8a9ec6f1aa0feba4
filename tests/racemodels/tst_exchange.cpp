#include "athlete.h"
#include "basedal_qxorm_orvix.h"
#include "athletes.pb.h"
#include "athletesbiz.h"
#include "athleteslistmodelex.h"
#include "bizfixture.h"
#include "datetime.h"
#include "entitymetatypes.h"
#include "exchangerecords.h"
#include "group.h"
#include "groupbib.h"
#include "groupbibsbiz.h"
#include "groupbibslistmodelex.h"
#include "groupsbiz.h"
#include "groupslistmodelex.h"
#include "kovnet.h"
#include "protobuf_envelope.pb.h"
#include "qxsqldatabase.h"
#include "rankingslistmodelex.h"
#include "resultslistmodel.h"
#include "runningrace.h"
#include "startinglist.h"
#include "startinglistsbiz.h"
#include "startinglistslistmodelex.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include "../testpaths.h"

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
using daofixture::newId;
using daofixture::raceRef;

namespace {

// The rows as "a:b c:d", a NULL as "null".
QString table(const QString &sql)
{
    QSqlQuery query(qx::QxSqlDatabase::getDatabase());
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    QStringList lines;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values << (query.value(i).isNull() ? QStringLiteral("null") : query.value(i).toString());
        lines << values.join(QLatin1Char(':'));
    }
    return lines.join(QLatin1Char(' '));
}

const QString EntriesSql = QStringLiteral(
    "SELECT idStartingList, idAthlete, BibNumber, Run, Heat, Lane, RowIndex, Notes, StartTime FROM StartingLists "
    "ORDER BY Run, RowIndex, idStartingList");
const QString AthletesSql = QStringLiteral(
    "SELECT idAthlete, BibNumber, Surname, Name, AuxiliaryName, Nation, Sex, BirthDate, Category, GroupName, Club, "
    "Code, Notes FROM Athletes ORDER BY idAthlete");
const QString GroupsSql = QStringLiteral(
    "SELECT idGroup, Run, GroupIndex, GroupName, StartTime, IsStartGroup, TotalLaps, Header FROM Groups "
    "ORDER BY Run, GroupIndex");
const QString RangesSql =
    QStringLiteral("SELECT idGroupBib, idGroup, BibFrom, BibTo FROM GroupBibs ORDER BY idGroup, BibFrom");

QVariant addAthlete(const QVariant &race, boost::optional<qlonglong> bib, const QString &surname = QString())
{
    auto athlete = QSharedPointer<Entities::Athlete>::create(QVariant(newId()));
    athlete->setIdRace(raceRef(race));
    athlete->setBibNumber(bib);
    if (!surname.isNull())
        athlete->setSurname(surname);
    return Biz::AthletesBiz().add(athlete)->getIdAthlete();
}

QVariant addEntry(const QVariant &race, qlonglong run, qlonglong bib, qlonglong rowIndex,
                  const QVariant &athlete = QVariant(), const QDateTime &start = QDateTime())
{
    auto entry = QSharedPointer<Entities::StartingList>::create(QVariant(newId()));
    entry->setIdRace(raceRef(race));
    entry->setRun(run);
    entry->setBibNumber(bib);
    entry->setRowIndex(rowIndex);
    if (start.isValid())
        entry->setStartTime(start);
    if (athlete.isValid())
        entry->setIdAthlete(QSharedPointer<Entities::Athlete>::create(athlete));
    return Biz::StartingListsBiz().add(entry)->getIdStartingList();
}

QVariant addGroup(const QVariant &race, qlonglong run, qlonglong index, const QString &name,
                  const QList<QPair<qlonglong, qlonglong>> &ranges = {})
{
    auto group = QSharedPointer<Entities::Group>::create(QVariant(newId()));
    group->setIdRace(raceRef(race));
    group->setRun(run);
    group->setGroupIndex(index);
    group->setGroupName(name);
    const QVariant id = Biz::GroupsBiz().add(group)->getIdGroup();
    for (const auto &range : ranges) {
        auto bib = QSharedPointer<Entities::GroupBib>::create(QVariant(newId()));
        bib->setIdGroup(QSharedPointer<Entities::Group>::create(id));
        bib->setBibFrom(range.first);
        bib->setBibTo(range.second);
        Biz::GroupBibsBiz().add(bib);
    }
    return id;
}

QJsonArray dataOf(const QString &message, const QString &type)
{
    QString read;
    const QJsonArray data = Exchange::readListMessage(message.toUtf8(), read);
    if (read != type)
        qFatal("type %s", qPrintable(read));
    return data;
}

QJsonArray array(const char *json)
{
    return QJsonDocument::fromJson(json).array();
}

// A date text in the application's date format.
QString dateText(const QDate &date)
{
    for (const QChar sep : {QLatin1Char('.'), QLatin1Char('/'), QLatin1Char('-')}) {
        for (const QString &pattern : {QStringLiteral("dd%1MM%1yyyy"), QStringLiteral("MM%1dd%1yyyy")}) {
            const QString text = date.toString(pattern.arg(sep));
            qint64 ticks = 0;
            if (DateTime::stringToDateWithPoint(text, ticks)
                && QDateTime::fromMSecsSinceEpoch(ticks / 50, Qt::UTC).date() == date)
                return text;
        }
    }
    qFatal("no date format");
}

} // namespace

class TestExchange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // starting lists
    void startingListJsonRecords();
    void startingListRoundTrips();
    void startingListReplacedInForerunnerMode();
    void receivedListRefusedWhole_data();
    void receivedListRefusedWhole();
    void startingListProtobufPackets();
    void messageReaderCaps();

    // athletes and group bibs
    void athleteRecordsAndRoundTrip();
    void athleteListKeepsLinkedEntries();
    void athleteProtobufPackets();
    void groupBibListFollowsNamedGroups();

    // groups
    void groupRoundTripWithRanges();
    void groupProtobufTransferInTwoPackets();
    void copyGroupsToAnotherRun();

    // publication and the link's thread
    void sendNetDataThroughTheLink();
    void listsReceivedInTheLinksThread();

    // the peer
    void pythonPeerReadsAndWritesTheSameBytes();

    // automatic start times
    void insertAutoStart_data();
    void insertAutoStart();
    void addTimeAutoStart_data();
    void addTimeAutoStart();
    void nextAutoStartByStartTime();
    void nextAutoStartPursuitFirst();

private:
    void openModels();
    QString entries() const { return table(EntriesSql); }

    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_race;
    std::unique_ptr<RunningRace> m_open;
    std::unique_ptr<KovNet> m_net;
    std::unique_ptr<AthletesListModelEx> m_athletes;
    std::unique_ptr<GroupBibsListModelEx> m_groupBibs;
    std::unique_ptr<GroupsListModelEx> m_groups;
    std::unique_ptr<StartingListsListModelEx> m_startingList;
    std::unique_ptr<StartingListsListModelEx> m_nextStartingList;
    std::unique_ptr<RankingsListModelEx> m_ranking;
    std::unique_ptr<ResultsListModel> m_results;
};

void TestExchange::initTestCase()
{
    Entities::registerMetaTypes();
}

void TestExchange::init()
{
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    m_race = daofixture::addRace(QStringLiteral("Main"));
    m_open = std::make_unique<RunningRace>(nullptr, raceRef(m_race), false);
}

void TestExchange::cleanup()
{
    if (m_open) {
        m_open->athletesModel = nullptr;
        m_open->groupsModel = nullptr;
        m_open->groupBibsModel = nullptr;
        m_open->startingListModel = nullptr;
        m_open->nextStartingListModel = nullptr;
        m_open->realTimeRankingModel = nullptr;
        m_open->resultsModel = nullptr;
        m_open->net = nullptr;
    }
    m_net.reset();
    m_groups.reset();
    m_groupBibs.reset();
    m_startingList.reset();
    m_nextStartingList.reset();
    m_athletes.reset();
    m_ranking.reset();
    m_results.reset();
    m_open.reset();
    m_file.reset();
}

// The models of the race as the open race holds them.
void TestExchange::openModels()
{
    m_athletes = std::make_unique<AthletesListModelEx>(m_open.get());
    m_open->athletesModel = m_athletes.get();
    m_startingList = std::make_unique<StartingListsListModelEx>(m_open.get(), false);
    m_open->startingListModel = m_startingList.get();
    m_nextStartingList = std::make_unique<StartingListsListModelEx>(m_open.get(), true);
    m_open->nextStartingListModel = m_nextStartingList.get();
    m_groupBibs = std::make_unique<GroupBibsListModelEx>(m_open.get());
    m_open->groupBibsModel = m_groupBibs.get();
    m_groups = std::make_unique<GroupsListModelEx>(m_open.get());
    m_open->groupsModel = m_groups.get();
    m_ranking = std::make_unique<RankingsListModelEx>(m_open.get(), m_race, true, false);
    m_open->realTimeRankingModel = m_ranking.get();
    m_results = std::make_unique<ResultsListModel>(m_open.get());
    m_open->resultsModel = m_results.get();
    m_net = std::make_unique<KovNet>(m_open.get());
    m_open->net = m_net.get();
    for (QObject *model : std::initializer_list<QObject *>{m_athletes.get(), m_startingList.get(), m_groups.get(),
                                                           m_groupBibs.get()})
        connect(model, SIGNAL(netDataReady(QString)), m_net.get(), SLOT(onNetDataReady(QString)));
}

// ---- starting lists ----

void TestExchange::startingListJsonRecords()
{
    const QVariant athlete = addAthlete(m_race, 7);
    const QVariant bare = newId();
    {
        auto entry = QSharedPointer<Entities::StartingList>::create(bare);
        entry->setIdRace(raceRef(m_race));
        entry->setRun(1);
        Biz::StartingListsBiz().add(entry);
    }
    const QVariant full = addEntry(m_race, 2, 7, 1, athlete, QDateTime(QDate(2024, 5, 1), QTime(10, 0, 30)));
    openModels();
    const QString framed = m_startingList->convertToJSonString(true);
    QVERIFY(framed.startsWith(QLatin1Char('\t')));
    QVERIFY(framed.endsWith(QChar(0x02)));
    const QJsonObject root = QJsonDocument::fromJson(framed.mid(1, framed.size() - 2).toUtf8()).object();
    QCOMPARE(root.value("Header").toObject().value("Type").toString(), QStringLiteral("StartingLists"));
    QCOMPARE(root.value("Header").toObject().value("Section").toString(), QString(""));
    QCOMPARE(root.value("Header").toObject().value("ID").toString().size(), 36);
    const QJsonArray data = root.value("Data").toArray();
    QCOMPARE(data.size(), 2);
    QCOMPARE(data.at(0).toObject().keys(), (QStringList{"Run", "idStartingList"}));
    QCOMPARE(data.at(0).toObject().value("idStartingList").toString(), bare.toString());
    const QJsonObject record = data.at(1).toObject();
    QCOMPARE(record.value("StartTime").toString(), QStringLiteral("2024-05-01 10:00:30.000"));
    QCOMPARE(record.value("idAthlete").toString(), athlete.toString());
    QCOMPARE(record.value("BibNumber").toInt(), 7);
    QCOMPARE(record.value("idStartingList").toString(), full.toString());
}

// Out as JSON and as an app-link message, in again: the same rows.
void TestExchange::startingListRoundTrips()
{
    const QVariant athlete = addAthlete(m_race, 3);
    addEntry(m_race, 1, 3, 1, athlete, QDateTime(QDate(2024, 5, 1), QTime(10, 0, 30, 250)));
    addEntry(m_race, 1, 4, 2);
    addEntry(m_race, 2, 4, 1, QVariant(), QDateTime(QDate(2024, 5, 1), QTime(11, 0)));
    openModels();
    const QString before = entries();
    const QString json = m_startingList->convertToJSonString(false);
    protoKov3::StartingList packet;
    m_startingList->convertToProtobuf(packet);
    QCOMPARE(packet.starting_list_items_size(), 3);

    m_startingList->clearStartingLists();
    QCOMPARE(entries(), QString());
    QVERIFY(m_startingList->convertJSonArray(dataOf(json, "StartingLists")));
    QCOMPARE(entries(), before);
    QTRY_COMPARE(m_startingList->rowCount(), 3);

    // The app link's time text has no milliseconds: compare whole seconds there.
    m_startingList->clearStartingLists();
    protoKov3::StartingList received;
    QVERIFY(received.ParseFromString(packet.SerializeAsString()));
    QVERIFY(m_startingList->convertProtobufToStartingLists(received.starting_list_items(), true));
    QCOMPARE(entries(), QString(before).replace(QStringLiteral("10:00:30.250"), QStringLiteral("10:00:30.000")));
    QTRY_COMPARE(m_nextStartingList->rowCount(), 3);
}

// The model shows no entries while forerunners run; a received list still
// replaces the stored one instead of running into it.
void TestExchange::startingListReplacedInForerunnerMode()
{
    for (int bib = 1; bib <= 5; ++bib)
        addEntry(m_race, 1, bib, bib);
    openModels();
    m_open->setIsForerunnerEnabled(true);
    QTRY_COMPARE(m_startingList->rowCount(), 0);
    QVERIFY(m_startingList->convertJSonArray(
        array(R"([{"BibNumber": 2, "Run": 1, "RowIndex": 1}, {"BibNumber": 9, "Run": 1, "RowIndex": 2}])")));
    QCOMPARE(table(QStringLiteral("SELECT BibNumber, length(idStartingList) FROM StartingLists ORDER BY RowIndex")),
             QStringLiteral("2:36 9:36"));
    m_open->setIsForerunnerEnabled(false);
    QTRY_COMPARE(m_startingList->rowCount(), 2);
}

void TestExchange::receivedListRefusedWhole_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("entries: two replace five") << "StartingLists"
                                               << QByteArray(R"([{"BibNumber": 1, "Run": 1}, {"BibNumber": 8, "Run": 1}])")
                                               << true;
    QTest::newRow("entries: empty changes nothing") << "StartingLists" << QByteArray("[]") << true;
    QTest::newRow("entries: bib as text") << "StartingLists" << QByteArray(R"([{"Run": 1}, {"BibNumber": "12", "Run": 1}])")
                                          << false;
    QTest::newRow("entries: bib out of range") << "StartingLists" << QByteArray(R"([{"BibNumber": 60000, "Run": 1}])")
                                               << false;
    QTest::newRow("entries: bib 0") << "StartingLists" << QByteArray(R"([{"BibNumber": 0, "Run": 1}])") << false;
    QTest::newRow("entries: fraction") << "StartingLists" << QByteArray(R"([{"BibNumber": 2.5, "Run": 1}])") << false;
    QTest::newRow("entries: bad time") << "StartingLists"
                                       << QByteArray(R"([{"BibNumber": 2, "Run": 1, "StartTime": "today"}])") << false;
    QTest::newRow("entries: not an object") << "StartingLists" << QByteArray(R"([{"BibNumber": 2, "Run": 1}, 5])")
                                            << false;
    QTest::newRow("entries: unknown athlete") << "StartingLists"
                                              << QByteArray(R"([{"BibNumber": 2, "Run": 1, "idAthlete": "x"}])") << false;
    QTest::newRow("entries: same bib twice") << "StartingLists"
                                             << QByteArray(R"([{"BibNumber": 2, "Run": 1}, {"BibNumber": 2, "Run": 1}])")
                                             << false;
    QTest::newRow("athletes: surname a number") << "Athletes" << QByteArray(R"([{"BibNumber": 1, "Surname": 5}])")
                                                << false;
    QTest::newRow("athletes: empty changes nothing") << "Athletes" << QByteArray("[]") << true;
    QTest::newRow("groups: range out of range")
        << "Groups" << QByteArray(R"([{"Run": 1, "GroupIndex": 0, "Bibs": [{"BibFrom": 1, "BibTo": 70000}]}])") << false;
    QTest::newRow("groups: empty changes nothing") << "Groups" << QByteArray("[]") << true;
    QTest::newRow("groups: all left out changes nothing") << "Groups" << QByteArray(R"([{"GroupIndex": 1}])") << true;
    QTest::newRow("group bibs: unknown group")
        << "GroupBibs" << QByteArray(R"([{"idGroup": "nowhere", "BibFrom": 1, "BibTo": 5}])") << false;
}

// A list with one bad record changes nothing stored and reports failure.
void TestExchange::receivedListRefusedWhole()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, data);
    QFETCH(bool, accepted);
    for (int bib = 1; bib <= 5; ++bib)
        addEntry(m_race, 1, bib, bib, addAthlete(m_race, bib, QStringLiteral("A%1").arg(bib)));
    addGroup(m_race, 1, 0, QStringLiteral("U16"), {{1, 3}});
    openModels();
    const QString before = entries() + table(AthletesSql) + table(GroupsSql) + table(RangesSql);
    const QByteArray message = QJsonDocument(QJsonObject{{"Header", QJsonObject{{"Type", type}}},
                                                         {"Data", QJsonDocument::fromJson(data).array()}})
                                   .toJson();
    const bool result = m_net->receiveList(message);
    QCOMPARE(result, accepted);
    const QString after = entries() + table(AthletesSql) + table(GroupsSql) + table(RangesSql);
    if (!accepted || !data.contains("BibNumber"))
        QCOMPARE(after, before);
    else
        QCOMPARE(table(QStringLiteral("SELECT BibNumber FROM StartingLists ORDER BY BibNumber")), QStringLiteral("1 8"));
}

void TestExchange::startingListProtobufPackets()
{
    addEntry(m_race, 1, 1, 1);
    openModels();
    protoKov3::StartingList packet;
    auto *item = packet.add_starting_list_items();
    item->set_bib_number(5);
    item->set_run(1);
    item->mutable_row_index()->set_value(2);
    QVERIFY(m_startingList->convertProtobufToStartingLists(packet.starting_list_items(), false));
    QCOMPARE(table(QStringLiteral("SELECT BibNumber, RowIndex, length(idStartingList) FROM StartingLists ORDER BY "
                                  "BibNumber")),
             QStringLiteral("1:1:36 5:2:36"));
    QVERIFY(m_startingList->convertProtobufToStartingLists(packet.starting_list_items(), true));
    QCOMPARE(table(QStringLiteral("SELECT BibNumber FROM StartingLists")), QStringLiteral("5"));
    // An item left at bib 0 is no bib of the range: the packet is refused.
    packet.add_starting_list_items()->set_run(1);
    QVERIFY(!m_startingList->convertProtobufToStartingLists(packet.starting_list_items(), true));
    QCOMPARE(table(QStringLiteral("SELECT BibNumber FROM StartingLists")), QStringLiteral("5"));
    // An empty packet that asks for clearing clears.
    QVERIFY(m_startingList->convertProtobufToStartingLists(protoKov3::StartingList().starting_list_items(), true));
    QCOMPARE(entries(), QString());
}

void TestExchange::messageReaderCaps()
{
    QString type;
    const auto refused = [&type](const QByteArray &text) {
        try {
            Exchange::readListMessage(text, type);
            return false;
        } catch (const std::exception &) {
            return true;
        }
    };
    QVERIFY(refused(QByteArray(Exchange::MaxMessageBytes + 1, ' ')));
    QVERIFY(refused("not json"));
    QVERIFY(refused(R"({"Header": {"Type": "Athletes"}})"));
    QVERIFY(refused(R"({"Header": {"Type": 5}, "Data": []})"));
    QJsonArray many;
    for (int i = 0; i <= Exchange::MaxRecords; ++i)
        many.append(QJsonObject());
    QVERIFY(refused(QJsonDocument(QJsonObject{{"Header", QJsonObject{{"Type", "Athletes"}}}, {"Data", many}}).toJson(
        QJsonDocument::Compact)));
    QVERIFY(refused(QByteArray(R"({"Header": {"Type": "Athletes"}, "Data": [{"Notes": ")")
                    + QByteArray(Exchange::MaxTextChars + 1, 'x') + "\"}]}")
            == false); // the envelope is fine; the record reader refuses the text
    QVERIFY_THROWS_EXCEPTION(Exceptions::VqException,
                             Exchange::readAthletes(array((QByteArray(R"([{"Notes": ")")
                                                           + QByteArray(Exchange::MaxTextChars + 1, 'x') + "\"}]")
                                                              .constData())));
    QVERIFY(!refused("\t{\"Header\": {\"Type\": \"Groups\"}, \"Data\": []}\x02"));
    QCOMPARE(type, QStringLiteral("Groups"));
}

// ---- athletes and group bibs ----

void TestExchange::athleteRecordsAndRoundTrip()
{
    const QVariant withBib = addAthlete(m_race, 12, QStringLiteral("Rossi"));
    const QVariant minusOne = addAthlete(m_race, qlonglong(-1), QString(""));
    const QVariant noBib = addAthlete(m_race, boost::none);
    openModels();
    const QString json = m_athletes->convertToJSonString(false);
    const QJsonArray data = dataOf(json, "Athletes");
    QHash<QString, QJsonObject> byId;
    for (const QJsonValue &value : data)
        byId.insert(value.toObject().value("idAthlete").toString(), value.toObject());
    QCOMPARE(byId.value(withBib.toString()).value("Surname").toString(), QStringLiteral("Rossi"));
    QCOMPARE(byId.value(minusOne.toString()).value("BibNumber").toInt(), -1);
    QVERIFY(byId.value(minusOne.toString()).value("Surname").isString());
    QVERIFY(!byId.value(noBib.toString()).contains("BibNumber"));
    QVERIFY(!byId.value(noBib.toString()).contains("Surname"));

    const QString before = table(AthletesSql);
    QVERIFY(m_athletes->convertJSonArray(array(R"([{"BibNumber": 40}])")));
    QCOMPARE(table(QStringLiteral("SELECT BibNumber, length(idAthlete) FROM Athletes")), QStringLiteral("40:36"));
    QVERIFY(m_athletes->convertJSonArray(data));
    QCOMPARE(table(AthletesSql), before);
    QTRY_COMPARE(m_athletes->rowCount(), 3);
    QVERIFY(m_ranking->redoCount() >= 2);
    QVERIFY(m_results->athleteRefreshes() >= 2);

    // The app link cannot tell a bib left out from none: both come back as -1.
    protoKov3::Athletes packet;
    m_athletes->convertToProtobuf(packet);
    protoKov3::Athletes received;
    QVERIFY(received.ParseFromString(packet.SerializeAsString()));
    QVERIFY(m_athletes->convertProtobufToAthletes(received.athletes(), true));
    QCOMPARE(table(AthletesSql),
             QString(before).replace(noBib.toString() + QStringLiteral(":null:"), noBib.toString() + QStringLiteral(":-1:")));
}

// Athletes are updated in place: the entries that link them stay (the link
// would otherwise take them with it when the athlete row goes).
void TestExchange::athleteListKeepsLinkedEntries()
{
    const QVariant kept = addAthlete(m_race, 1, QStringLiteral("Old"));
    const QVariant dropped = addAthlete(m_race, 2);
    addEntry(m_race, 1, 1, 1, kept);
    addEntry(m_race, 1, 2, 2, dropped);
    openModels();
    const QJsonArray data{QJsonObject{{"idAthlete", kept.toString()}, {"BibNumber", 1}, {"Surname", "New"}}};
    QVERIFY(m_athletes->convertJSonArray(data));
    QCOMPARE(table(QStringLiteral("SELECT Surname FROM Athletes")), QStringLiteral("New"));
    QCOMPARE(table(QStringLiteral("SELECT BibNumber, idAthlete FROM StartingLists ORDER BY BibNumber")),
             QStringLiteral("1:%1 2:null").arg(kept.toString()));
    // A peer does not take over an athlete of another race in the file.
    const QVariant other = daofixture::addRace(QStringLiteral("Other"));
    const QVariant foreign = addAthlete(other, 5);
    QVERIFY(!m_athletes->convertJSonArray(QJsonArray{QJsonObject{{"idAthlete", foreign.toString()}, {"BibNumber", 5}}}));
    QCOMPARE(table(QStringLiteral("SELECT idRace, BibNumber FROM Athletes WHERE idAthlete = '%1'").arg(foreign.toString())),
             QStringLiteral("%1:5").arg(other.toString()));
    QCOMPARE(table(QStringLiteral("SELECT Surname FROM Athletes WHERE idRace = '%1'").arg(m_race.toString())),
             QStringLiteral("New"));
}

void TestExchange::athleteProtobufPackets()
{
    addAthlete(m_race, 1);
    openModels();
    protoKov3::Athletes packet;
    protoKov3::Athlete *athlete = packet.add_athletes();
    athlete->mutable_surname()->set_value("Müller");
    QVERIFY(m_athletes->convertProtobufToAthletes(packet.athletes(), false));
    // Left at 0, the bib is the "no bib" of the program.
    QCOMPARE(table(QStringLiteral("SELECT BibNumber, Surname FROM Athletes ORDER BY BibNumber")),
             QStringLiteral("-1:Müller 1:null"));
    athlete->set_bib_number(70000);
    QVERIFY(!m_athletes->convertProtobufToAthletes(packet.athletes(), true));
    QCOMPARE(table(QStringLiteral("SELECT COUNT(*) FROM Athletes")), QStringLiteral("2"));
    athlete->set_bib_number(9);
    QVERIFY(m_athletes->convertProtobufToAthletes(packet.athletes(), true));
    QCOMPARE(table(QStringLiteral("SELECT BibNumber, Surname FROM Athletes")), QStringLiteral("9:Müller"));
}

void TestExchange::groupBibListFollowsNamedGroups()
{
    const QVariant a = addGroup(m_race, 1, 0, QStringLiteral("A"), {{1, 9}});
    const QVariant b = addGroup(m_race, 1, 1, QStringLiteral("B"));
    openModels();
    QCOMPARE(m_groupBibs->convertToJSonString(b, true), QStringLiteral("[]"));
    const QJsonArray data{
        QJsonObject{{"BibFrom", 90}, {"BibTo", 99}}, // before any group: left out
        QJsonObject{{"idGroup", b.toString()}, {"BibFrom", 20}, {"BibTo", 29}},
        QJsonObject{{"BibFrom", 40}, {"BibTo", 49}}, // follows B
        QJsonObject{{"idGroup", a.toString()}, {"BibFrom", 1}}, // one bound: left out
        QJsonObject{{"idGroup", a.toString()}, {"BibFrom", 5}, {"BibTo", 6}},
    };
    QVERIFY(m_groupBibs->convertJSonArray(data, Entities::EntityPtr<Entities::Group>()));
    QCOMPARE(table(QStringLiteral("SELECT g.GroupName, b.BibFrom, b.BibTo FROM GroupBibs b JOIN Groups g "
                                  "ON g.idGroup = b.idGroup ORDER BY b.BibFrom")),
             QStringLiteral("A:5:6 B:20:29 B:40:49"));
    QTRY_COMPARE(m_groups->getGroupNameByBibNumber(45, 1), QStringLiteral("B"));
    QTRY_COMPARE(m_groupBibs->rowCount(), 3);
    const QString rangesOfB = m_groupBibs->convertToJSonString(b, false);
    QCOMPARE(QJsonDocument::fromJson(rangesOfB.toUtf8()).array().size(), 2);

    const QString all = m_groupBibs->convertToJSonString(QVariant(), false);
    const QString before = table(RangesSql);
    QVERIFY(m_groupBibs->convertJSonArray(array(R"([{"idGroup": ")" + a.toString().toUtf8() + R"(", "BibFrom": 1, "BibTo": 2}])"),
                                          Entities::EntityPtr<Entities::Group>()));
    QCOMPARE(table(QStringLiteral("SELECT COUNT(*) FROM GroupBibs")), QStringLiteral("1"));
    QVERIFY(m_groupBibs->convertJSonArray(dataOf(all, "GroupBibs"), Entities::EntityPtr<Entities::Group>()));
    QCOMPARE(table(RangesSql), before);
}

// ---- groups ----

void TestExchange::groupRoundTripWithRanges()
{
    openModels();
    const QJsonArray sent = array(R"([
        {"Run": 1, "GroupIndex": 0, "GroupName": "U16", "StartTime": "2024-05-01 10:00:30.125",
         "IsStartGroup": true, "TotalLaps": 3, "Header": 2,
         "Bibs": [{"idGroupBib": "r1", "BibFrom": 1, "BibTo": 20}, {"BibFrom": 30, "BibTo": 40}]},
        {"GroupIndex": 1, "GroupName": "no run"},
        {"Run": null, "GroupIndex": 2},
        {"idGroup": "g2", "Run": 2, "GroupIndex": 0}
    ])");
    QVERIFY(m_groups->convertJSonArray(sent));
    QCOMPARE(table(QStringLiteral("SELECT Run, GroupIndex, GroupName, IsStartGroup, TotalLaps, Header, length(idGroup) "
                                  "FROM Groups ORDER BY Run")),
             QStringLiteral("1:0:U16:1:3:2:36 2:0:null:null:null:null:2"));
    QCOMPARE(table(QStringLiteral("SELECT BibFrom, BibTo FROM GroupBibs ORDER BY BibFrom")), QStringLiteral("1:20 30:40"));
    QTRY_COMPARE(m_groups->getGroupNameByBibNumber(35, 1), QStringLiteral("U16"));
    QTRY_COMPARE(m_groupBibs->rowCount(), 2);

    const QString json = m_groups->convertToJSonString(false);
    const QJsonArray data = dataOf(json, "Groups");
    QCOMPARE(data.at(0).toObject().value("StartTime").toString(), QStringLiteral("2024-05-01 10:00:30.125"));
    QCOMPARE(data.at(0).toObject().value("IsStartGroup").toBool(), true);
    QVERIFY(!data.at(1).toObject().contains("IsStartGroup"));
    QCOMPARE(data.at(0).toObject().value("Bibs").toArray().size(), 2);
    const QString before = table(GroupsSql) + table(RangesSql);
    m_groups->clearGroups();
    QCOMPARE(table(GroupsSql), QString());
    QVERIFY(m_groups->convertJSonArray(data));
    QCOMPARE(table(GroupsSql) + table(RangesSql), before);
    QVERIFY(m_ranking->redoCount() >= 2);

    protoKov3::Groups packet;
    m_groups->convertToProtobuf(packet);
    m_groups->clearGroups();
    protoKov3::Groups received;
    QVERIFY(received.ParseFromString(packet.SerializeAsString()));
    QVERIFY(m_groups->convertProtobufToGroups(received.groups(), true, true));
    // The app link's time text has no milliseconds.
    QCOMPARE(table(GroupsSql) + table(RangesSql), QString(before).replace(QStringLiteral("30.125"), QStringLiteral("30.000")));
}

void TestExchange::groupProtobufTransferInTwoPackets()
{
    addGroup(m_race, 1, 0, QStringLiteral("Old"), {{1, 5}});
    openModels();
    QSignalSpy changed(m_groups.get(), &GroupsListModelEx::changedFromBackground);
    protoKov3::Groups first;
    protoKov3::Group *group = first.add_groups();
    group->set_run(1);
    group->set_group_index(0);
    group->mutable_group_name()->set_value("A");
    protoKov3::GroupBib *range = group->add_bibs();
    range->set_bib_from(10);
    range->set_bib_to(19);
    protoKov3::Groups second;
    group = second.add_groups();
    group->set_run(1);
    group->set_group_index(1);
    group->mutable_group_name()->set_value("B");
    group->mutable_is_start_group()->set_value(false);
    QVERIFY(m_groups->convertProtobufToGroups(first.groups(), true, false));
    QCOMPARE(changed.count(), 0);
    QVERIFY(m_groups->convertProtobufToGroups(second.groups(), false, true));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(table(QStringLiteral("SELECT GroupName, IsStartGroup FROM Groups ORDER BY GroupIndex")),
             QStringLiteral("A:null B:0"));
    QCOMPARE(table(QStringLiteral("SELECT BibFrom, BibTo FROM GroupBibs")), QStringLiteral("10:19"));
    QTRY_COMPARE(m_groups->getGroupNameByBibNumber(15, 1), QStringLiteral("A"));
    // A range outside the bibs refuses its packet.
    range = second.mutable_groups(0)->add_bibs();
    range->set_bib_from(0);
    range->set_bib_to(5);
    QVERIFY(!m_groups->convertProtobufToGroups(second.groups(), true, true));
    QCOMPARE(table(QStringLiteral("SELECT COUNT(*) FROM Groups")), QStringLiteral("2"));
}

void TestExchange::copyGroupsToAnotherRun()
{
    const QVariant source = addGroup(m_race, 1, 0, QStringLiteral("A"), {{1, 5}, {8, 9}});
    addGroup(m_race, 2, 0, QStringLiteral("Old"), {{50, 60}});
    openModels();
    QVERIFY(m_groups->copyGroups(1, 2));
    QCOMPARE(table(QStringLiteral("SELECT Run, GroupName FROM Groups ORDER BY Run")), QStringLiteral("1:A 2:A"));
    QCOMPARE(table(QStringLiteral("SELECT COUNT(*) FROM Groups WHERE idGroup = '%1'").arg(source.toString())),
             QStringLiteral("1"));
    QCOMPARE(table(QStringLiteral("SELECT g.Run, b.BibFrom, b.BibTo FROM GroupBibs b JOIN Groups g ON g.idGroup = "
                                  "b.idGroup ORDER BY g.Run, b.BibFrom")),
             QStringLiteral("1:1:5 1:8:9 2:1:5 2:8:9"));
    QTRY_COMPARE(m_groups->rowCount(), 2);
    QTRY_COMPARE(m_groupBibs->rowCount(), 4);
}

// ---- publication ----

void TestExchange::sendNetDataThroughTheLink()
{
    addAthlete(m_race, 1);
    addEntry(m_race, 1, 1, 1);
    addGroup(m_race, 1, 0, QStringLiteral("A"), {{1, 5}});
    openModels();
    m_athletes->sendNetData();
    m_startingList->sendNetData();
    m_groups->sendNetData(true);
    m_net->sendLists();
    QTest::qWait(100);
    QCOMPARE(m_net->sentData().size(), 0);

    m_net->setActive(true);
    m_groups->sendNetData(true);
    QTRY_COMPARE(m_net->sentData().size(), 1);
    m_net->sendLists();
    m_groupBibs->sendNetData();
    // The race's complete parameters follow the lists (the race sends its configuration).
    QTRY_COMPARE(m_net->sentData().size(), 7);
    QStringList types;
    for (const QString &text : m_net->sentData()) {
        QVERIFY(text.startsWith(QLatin1Char('\t')) && text.endsWith(QChar(0x02)));
        QString type;
        Exchange::readListMessage(text.toUtf8(), type);
        types << type;
    }
    QCOMPARE(types.removeAll(QStringLiteral("Commands")), 1);
    QCOMPARE(types, (QStringList{"Groups", "Athletes", "StartingLists", "Groups", "GroupBibs", "GroupBibs"}));
}

// The link applies what it receives in its own thread; the rows reach the
// views in theirs, checked by the model testers meanwhile.
void TestExchange::listsReceivedInTheLinksThread()
{
    for (int bib = 1; bib <= 3; ++bib)
        addEntry(m_race, 1, bib, bib, addAthlete(m_race, bib));
    addGroup(m_race, 1, 0, QStringLiteral("Old"), {{1, 3}});
    openModels();
    QAbstractItemModelTester athletesTester(m_athletes.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester entriesTester(m_startingList.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester groupsTester(m_groups.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester rangesTester(m_groupBibs.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QVariant athlete = newId();
    const QList<QByteArray> messages{
        R"({"Header": {"Type": "Athletes"}, "Data": [{"idAthlete": ")" + athlete.toString().toUtf8()
            + R"(", "BibNumber": 10}, {"BibNumber": 11}]})",
        R"({"Header": {"Type": "StartingLists"}, "Data": [{"idAthlete": ")" + athlete.toString().toUtf8()
            + R"(", "BibNumber": 10, "Run": 1, "RowIndex": 1}, {"BibNumber": 11, "Run": 1, "RowIndex": 2}]})",
        R"({"Header": {"Type": "Groups"}, "Data": [{"Run": 1, "GroupIndex": 0, "GroupName": "New",
            "Bibs": [{"BibFrom": 10, "BibTo": 11}]}]})",
    };
    QList<bool> results;
    std::unique_ptr<QThread> link(QThread::create([&] {
        for (const QByteArray &message : messages)
            results << m_net->receiveList(message);
        Dal_QxORM::closeThreadConnection();
    }));
    link->start();
    QTRY_VERIFY(link->isFinished());
    // Joins the thread: what it wrote is seen from here on.
    link->wait();
    QCOMPARE(results, (QList<bool>{true, true, true}));
    QTRY_COMPARE(m_athletes->rowCount(), 2);
    QTRY_COMPARE(m_startingList->rowCount(), 2);
    QTRY_COMPARE(m_groups->rowCount(), 1);
    QTRY_COMPARE(m_groupBibs->rowCount(), 1);
    QTRY_COMPARE(m_groups->getGroupNameByBibNumber(11, 1), QStringLiteral("New"));
    QCOMPARE(m_startingList->at(0)->getBibNumber(), boost::optional<qlonglong>(10));
    QCOMPARE(m_startingList->at(0)->thread(), m_startingList->thread());
}

// ---- the peer ----

// The peer's own classes, generated by protoc from our .proto files, read the
// bytes we write and write them again; we read those back.
void TestExchange::pythonPeerReadsAndWritesTheSameBytes()
{
    // Debian's python3-protobuf serves the system's interpreter.
    const QString protoc = QStandardPaths::findExecutable(QStringLiteral("protoc"));
    const QString python = QStringLiteral("/usr/bin/python3");
    if (protoc.isEmpty() || !QFile::exists(python))
        QSKIP("protoc or python3 missing");
    {
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import google.protobuf")});
        if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
            QSKIP("python3-protobuf is not installed");
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess generate;
    generate.start(protoc, {QStringLiteral("-I") + testsupport::testPath("ORVIX_PROTO_DIR"),
                            QStringLiteral("--python_out=") + dir.path(), QStringLiteral("athletes.proto"),
                            QStringLiteral("events.proto"), QStringLiteral("protobuf_envelope.proto")});
    QVERIFY(generate.waitForFinished(60000));
    QCOMPARE(generate.exitCode(), 0);

    const QVariant athlete = addAthlete(m_race, 4, QStringLiteral("Rossi"));
    addEntry(m_race, 1, 4, 1, athlete, QDateTime(QDate(2024, 5, 1), QTime(9, 30)));
    addGroup(m_race, 1, 0, QStringLiteral("U16"), {{1, 9}});
    openModels();
    const QString before = table(AthletesSql) + entries() + table(GroupsSql) + table(RangesSql);
    protoKov3::Envelope athletes, startingList, groups;
    m_athletes->convertToProtobuf(*athletes.mutable_athletes());
    athletes.mutable_athletes()->set_clear_data(true);
    m_startingList->convertToProtobuf(*startingList.mutable_starting_list());
    startingList.mutable_starting_list()->set_clear_data(true);
    m_groups->convertToProtobuf(*groups.mutable_groups());
    groups.mutable_groups()->set_clear_data(true);
    groups.mutable_groups()->set_last_packet(true);
    QList<QByteArray> sent;
    for (const protoKov3::Envelope *envelope : {&athletes, &startingList, &groups})
        sent << QByteArray::fromStdString(envelope->SerializeAsString());

    const QString script = dir.filePath(QStringLiteral("peer.py"));
    {
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"(import sys
sys.path.insert(0, sys.argv[1])
import protobuf_envelope_pb2 as pb
out = []
for name in sys.argv[2:]:
    envelope = pb.Envelope()
    envelope.ParseFromString(open(name, 'rb').read())
    kind = envelope.WhichOneof('msg')
    if kind == 'athletes':
        a = envelope.athletes.athletes[0]
        assert a.bib_number == 4 and a.surname.value == 'Rossi' and not a.HasField('name')
    elif kind == 'starting_list':
        s = envelope.starting_list.starting_list_items[0]
        assert s.bib_number == 4 and s.run == 1 and s.id_athlete.value and s.start_time.value
    elif kind == 'groups':
        g = envelope.groups.groups[0]
        assert g.group_name.value == 'U16' and g.bibs[0].bib_from == 1 and g.bibs[0].bib_to == 9
    else:
        raise SystemExit('unexpected ' + str(kind))
    copy = pb.Envelope()
    copy.CopyFrom(envelope)
    open(name + '.back', 'wb').write(copy.SerializeToString())
)");
    }
    QStringList arguments{script, dir.path()};
    for (int i = 0; i < sent.size(); ++i) {
        const QString name = dir.filePath(QStringLiteral("m%1.bin").arg(i));
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sent.at(i));
        arguments << name;
    }
    QProcess peer;
    peer.start(python, arguments);
    QVERIFY(peer.waitForFinished(60000));
    QVERIFY2(peer.exitCode() == 0, peer.readAllStandardError().constData());

    m_groups->clearGroups();
    m_startingList->clearStartingLists();
    for (int i = 0; i < sent.size(); ++i) {
        QFile file(dir.filePath(QStringLiteral("m%1.bin.back").arg(i)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray back = file.readAll();
        QCOMPARE(back, sent.at(i));
        protoKov3::Envelope envelope;
        QVERIFY(envelope.ParseFromArray(back.constData(), int(back.size())));
        if (envelope.has_athletes())
            QVERIFY(m_athletes->convertProtobufToAthletes(envelope.athletes().athletes(), envelope.athletes().clear_data()));
        else if (envelope.has_starting_list())
            QVERIFY(m_startingList->convertProtobufToStartingLists(envelope.starting_list().starting_list_items(),
                                                                   envelope.starting_list().clear_data()));
        else
            QVERIFY(m_groups->convertProtobufToGroups(envelope.groups().groups(), envelope.groups().clear_data(),
                                                      envelope.groups().last_packet()));
    }
    QCOMPARE(table(AthletesSql) + entries() + table(GroupsSql) + table(RangesSql), before);
}

// ---- automatic start times ----

void TestExchange::insertAutoStart_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("increment");
    QTest::addColumn<QVariant>("interval");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("withDate");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("stored"); // bib:RowIndex:start time of day

    QTest::newRow("upwards with interval") << 1 << 5 << 2 << QVariant(30) << "10:00:00" << true << true
                                           << "1:1:10:00:00 3:2:10:00:30 5:3:10:01:00";
    QTest::newRow("downwards without start") << 5 << 1 << 2 << QVariant() << QString() << false << true
                                             << "5:1:null 3:2:null 1:3:null";
    QTest::newRow("no interval: one start") << 1 << 3 << 1 << QVariant() << "10:00:00" << true << true
                                            << "1:1:10:00:00 2:2:10:00:00 3:3:10:00:00";
    QTest::newRow("time without date") << 1 << 2 << 1 << QVariant(10) << "10:00:00" << false << true
                                       << "1:1:null 2:2:null";
    QTest::newRow("step 0 refused") << 1 << 3 << 0 << QVariant(10) << "10:00:00" << true << false << "";
    QTest::newRow("beyond the bibs refused") << 59999 << 60001 << 1 << QVariant() << QString() << false << false
                                             << "";
    QTest::newRow("bib taken: stops there") << 6 << 8 << 1 << QVariant() << QString() << false << false
                                            << "6:3:null";
}

void TestExchange::insertAutoStart()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, increment);
    QFETCH(QVariant, interval);
    QFETCH(QString, time);
    QFETCH(bool, withDate);
    QFETCH(bool, result);
    QFETCH(QString, stored);
    if (QByteArray(QTest::currentDataTag()) == "bib taken: stops there") {
        addEntry(m_race, 1, 1, 1);
        addEntry(m_race, 1, 7, 2);
    }
    openModels();
    const QDate today = QDate::currentDate();
    QCOMPARE(m_startingList->insertAutoStart(from, to, 1, increment, interval, time,
                                             withDate ? dateText(today) : QString()),
             result);
    QStringList rows;
    for (const auto &entry : Biz::StartingListsBiz().listFilter(m_race, 1, boost::none, false)) {
        if (*entry->getBibNumber() == 1 && *entry->getRowIndex() == 1 && !result && increment > 0)
            continue;
        if (*entry->getBibNumber() == 7)
            continue;
        const auto start = entry->getStartTime();
        if (start)
            QCOMPARE(start->date(), today);
        rows << QStringLiteral("%1:%2:%3")
                    .arg(*entry->getBibNumber())
                    .arg(*entry->getRowIndex())
                    .arg(start ? start->time().toString(QStringLiteral("hh:mm:ss")) : QStringLiteral("null"));
    }
    QCOMPARE(rows.join(QLatin1Char(' ')), stored);
    QTRY_COMPARE(m_startingList->rowCount(), int(Biz::StartingListsBiz().listFilter(m_race, 1, boost::none, false).size()));
}

void TestExchange::addTimeAutoStart_data()
{
    QTest::addColumn<QVariant>("from");
    QTest::addColumn<QVariant>("to");
    QTest::addColumn<QVariant>("group");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("days");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("starts"); // bib:run:start of entries with a start

    const QString unchanged = "9:1:01 10:00:00 20:1:01 10:00:10 21:1:01 10:00:20 22:2:01 10:00:00";
    QTest::newRow("one minute") << QVariant() << QVariant() << QVariant() << "00:01:00" << "" << true
                                << "9:1:01 10:01:00 20:1:01 10:01:10 21:1:01 10:01:20 22:2:01 10:00:00";
    QTest::newRow("one day") << QVariant() << QVariant() << QVariant() << "00:00:00" << "1" << true
                             << "9:1:02 10:00:00 20:1:02 10:00:10 21:1:02 10:00:20 22:2:01 10:00:00";
    QTest::newRow("bibs 10 to 20") << QVariant(10) << QVariant(20) << QVariant() << "00:00:05" << "" << true
                                   << "9:1:01 10:00:00 20:1:01 10:00:15 21:1:01 10:00:20 22:2:01 10:00:00";
    QTest::newRow("group 2") << QVariant() << QVariant() << QVariant(2) << "00:00:05" << "" << true
                             << "9:1:01 10:00:00 20:1:01 10:00:10 21:1:01 10:00:25 22:2:01 10:00:00";
    QTest::newRow("nothing to add") << QVariant() << QVariant() << QVariant() << "soon" << "" << false << unchanged;
}

void TestExchange::addTimeAutoStart()
{
    QFETCH(QVariant, from);
    QFETCH(QVariant, to);
    QFETCH(QVariant, group);
    QFETCH(QString, time);
    QFETCH(QString, days);
    QFETCH(bool, result);
    QFETCH(QString, starts);
    const QDate may(2024, 5, 1);
    addEntry(m_race, 1, 9, 1, QVariant(), QDateTime(may, QTime(10, 0)));
    addEntry(m_race, 1, 20, 2, QVariant(), QDateTime(may, QTime(10, 0, 10)));
    addEntry(m_race, 1, 21, 3, QVariant(), QDateTime(may, QTime(10, 0, 20)));
    addEntry(m_race, 1, 30, 4);
    addEntry(m_race, 2, 22, 1, QVariant(), QDateTime(may, QTime(10, 0)));
    addGroup(m_race, 1, 0, QStringLiteral("A"), {{1, 20}});
    addGroup(m_race, 1, 1, QStringLiteral("B"), {{21, 40}});
    openModels();
    QCOMPARE(m_startingList->addTimeAutoStart(from, to, 1, group, time, days), result);
    QCOMPARE(table(QStringLiteral("SELECT BibNumber, Run, strftime('%d %H:%M:%S', StartTime) FROM StartingLists "
                                  "WHERE StartTime IS NOT NULL ORDER BY BibNumber")),
             starts);
    QCOMPARE(table(QStringLiteral("SELECT COUNT(*) FROM StartingLists WHERE StartTime IS NULL")), QStringLiteral("1"));
}

void TestExchange::nextAutoStartByStartTime()
{
    const QDate may(2024, 5, 1);
    addEntry(m_race, 1, 5, 1, QVariant(), QDateTime(may, QTime(10, 1)));
    addEntry(m_race, 1, 3, 2, QVariant(), QDateTime(may, QTime(10, 0)));
    addEntry(m_race, 1, 4, 3);
    openModels();
    StartingListsListModelEx::StartingListPtr next = m_nextStartingList->getNextAutoStart();
    QVERIFY(next);
    QCOMPARE(*next->getBibNumber(), 3);
    QCOMPARE(next->getStartTime()->time(), QTime(10, 0));
    // A copy: changing it changes nothing the model keeps.
    next->setBibNumber(99);
    QCOMPARE(*m_nextStartingList->getNextAutoStart()->getBibNumber(), 3);
    m_startingList->clearStartingLists();
    m_nextStartingList->refreshNextAutoStart();
    QVERIFY(!m_nextStartingList->getNextAutoStart());
}

// A pursuit entry starts its gap after its leader's start, before the
// entries with a start time.
void TestExchange::nextAutoStartPursuitFirst()
{
    const qint64 leaderStart = 1000000000;
    addEntry(m_race, 1, 1, 1, QVariant(), QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    addEntry(m_race, 1, 3, 3, QVariant(), QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
    auto pursuit = QSharedPointer<Entities::StartingList>::create(QVariant(newId()));
    pursuit->setIdRace(raceRef(m_race));
    pursuit->setRun(1);
    pursuit->setBibNumber(2);
    pursuit->setRowIndex(2);
    pursuit->setReference(1);
    pursuit->setGap(QDateTime(QDate(1970, 1, 1), QTime(0, 0, 30)));
    Biz::StartingListsBiz().add(pursuit);
    openModels();
    // Before the leader starts, the earliest start time is next.
    QCOMPARE(*m_nextStartingList->getNextAutoStart()->getBibNumber(), 3);
    QSqlQuery insert(qx::QxSqlDatabase::getDatabase());
    insert.prepare(QStringLiteral("INSERT INTO Events (idEvent, idRace, RowIndex, BibNumber, Run, Ticks, "
                                  "PhysicalChannel, LogicalChannel, Flag) VALUES (:id, :race, 1, 1, 1, :ticks, 0, 0, 0)"));
    insert.bindValue(QStringLiteral(":id"), newId());
    insert.bindValue(QStringLiteral(":race"), m_race);
    insert.bindValue(QStringLiteral(":ticks"), leaderStart);
    QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    m_nextStartingList->refreshNextAutoStart();
    const StartingListsListModelEx::StartingListPtr next = m_nextStartingList->getNextAutoStart();
    QVERIFY(next);
    QCOMPARE(*next->getBibNumber(), 2);
    QCOMPARE(next->getAux(), boost::optional<qlonglong>(leaderStart + 1500000));
}

QTEST_MAIN(TestExchange)
#include "tst_exchange.moc"
