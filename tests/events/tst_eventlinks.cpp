// Events to and from other devices (JSON objects and "Events" messages, the
// app link's messages read and written by a Python peer, the merge of a
// received event, the ordered mirroring sender, PC records, copies) and the
// secondary queries: next starter, group furthest passage, lap tables and
// history.

#include "application.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "datetime.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventflags.h"
#include "eventrecords.h"
#include "events.pb.h"
#include "eventsbiz.h"
#include "eventslistmodelex.h"
#include "groupbibslistmodelex.h"
#include "groupslistmodelex.h"
#include "kovnet.h"
#include "pendingcalls.h"
#include "printer.h"
#include "qxsqldatabase.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "serial.h"
#include "serialcapture.h"
#include "startinglist.h"
#include "startinglistslistmodelex.h"
#include "utils.h"

#include <QFile>
#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QProcess>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QThread>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include "../testpaths.h"

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
namespace Flags = Dal::EventFlags;
using EventPtr = QSharedPointer<Entities::Event>;

namespace {

constexpr qint64 S = 50000;
constexpr qint64 T0 = 10 * 3600 * S;

QSharedPointer<Entities::Race> linksLoadRace(const QVariant &id)
{
    auto race = Biz::RacesBiz().getSingle(id, false);
    race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    return race;
}

QString describe(const EventPtr &e)
{
    if (!e)
        return QStringLiteral("none");
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(e->getBibNumber())
        .arg(e->getRun())
        .arg(e->getLogicalChannel())
        .arg(e->getTicks() ? QString::number(*e->getTicks() - T0) : QStringLiteral("-"))
        .arg(QString::number(e->getFlag(), 16));
}

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QJsonObject parseNetData(const QString &text)
{
    QString json = text;
    if (json.startsWith(QLatin1Char('\t')))
        json.remove(0, 1);
    if (json.endsWith(QChar(0x02)))
        json.chop(1);
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

QStringList callsStartingWith(const QStringList &calls, const QString &prefix)
{
    QStringList out;
    for (const QString &c : calls) {
        if (c.startsWith(prefix))
            out << c;
    }
    return out;
}

} // namespace

class TestEventLinks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void jsonObjects_data();
    void jsonObjects();
    void jsonWriter();
    void refusedListStoresNothing();
    void failedWriteRollsTheListBack();
    void mergeOutputs();
    void duplicatePassagesAreMerged();
    void longListMergesLikeSingleEvents();
    void receivedMessagesViaTheLink();
    void listReceivedInALinkThread();

    void protobufMessages();
    void protobufTable_data();
    void protobufTable();
    void pythonPeerReadsAndWritesEvents();
    void speedText_data();
    void speedText();

    void orderedSender();
    void copyEvent();
    void importEvent();
    void importRowNeedsEditsFromTheNetwork();

    void historyAndQueries();
    void referenceDifference_data();
    void referenceDifference();
    void nextStartFromLists();
    void nextStartFromEvents();
    void groupFurthestPassage();
    void lapTables();

private:
    EventPtr store(int bib, uint run, uint channel, qint64 ticks, qint64 flags = 0);
    EventPtr dbEvent(const QVariant &id);

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_raceId;
    QSharedPointer<RunningRace> m_race;
    EventsListModelEx *m_model = nullptr;
    Printer *m_printer = nullptr;
    Serial *m_serial = nullptr;
};

void TestEventLinks::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixEventLinks"));
    Entities::registerMetaTypes();
    m_engine = new QQmlEngine(this);
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), m_engine->rootContext());
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
    m_printer = new Printer(this);
    m_serial = new Serial(this);
    captureSerialRecords(m_serial, this);
}

void TestEventLinks::cleanupTestCase()
{
    application->deleteVars();
    application.reset();
}

void TestEventLinks::init()
{
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    m_raceId = daofixture::addRace(QStringLiteral("Links"));
    m_race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), linksLoadRace(m_raceId), true);
    m_race->init(QString(), false, false);
    application->setRunningRace(m_race);
    m_model = m_race->getEventsModel();
    QVERIFY(m_model);
    m_race->printer = m_printer;
    m_race->serial = m_serial;
    m_serial->setCurrentRace(m_race.data());
    Q_EMIT application->resetModels();
    m_race->setProgramKind(10);
    m_race->publishTimeParametersFor();
    PendingCalls::take();
}

void TestEventLinks::cleanup()
{
    application->setRunningRace({});
    application->setIsRaceClosing(true);
    m_race->closeThreads();
    m_race->closeRace();
    m_serial->setCurrentRace(nullptr);
    m_race.reset();
    m_model = nullptr;
    for (int k = 0; k < RawEventsListModel::ListCount; ++k)
        application->getRawEventsList(k)->clear();
    m_file.reset();
    Dal_QxORM::closeThreadConnection();
}

EventPtr TestEventLinks::store(int bib, uint run, uint channel, qint64 ticks, qint64 flags)
{
    const EventPtr e = m_model->store(boost::none, bib, run, channel, 3, T0 + ticks, boost::none, boost::none,
                                      boost::none, boost::none, boost::none,
                                      quint64(Flags::withKindBits(flags, channel)));
    if (!e)
        qFatal("fixture event not stored");
    return e;
}

EventPtr TestEventLinks::dbEvent(const QVariant &id)
{
    return Biz::EventsBiz().findEvent(id, false);
}

// ---- JSON ----

void TestEventLinks::jsonObjects_data()
{
    QTest::addColumn<QVariantMap>("patch"); // an invalid value removes the key; "new" as idEvent: a fresh id
    QTest::addColumn<bool>("fromLink");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("first"); // the stored event's row afterwards
    QTest::addColumn<QString>("last");

    const QString stored = QStringLiteral("12:1:65535:500:20004");
    const QVariant gone;
    QTest::newRow("identical to the stored row") << QVariantMap{} << false << true << 1 << stored << stored;
    QTest::newRow("new id: added") << QVariantMap{{"idEvent", "new"}, {"BibNumber", 15}} << false << true << 2
                                   << stored << "15:1:65535:500:20004";
    QTest::newRow("id that exists: other time") << QVariantMap{{"Ticks", T0 + 700}} << false << true << 1
                                                << "12:1:65535:700:20004" << "12:1:65535:700:20004";
    QTest::newRow("no id: matched by bib, run and channel")
        << QVariantMap{{"idEvent", gone}, {"Ticks", T0 + 800}} << false << true << 1 << "12:1:65535:800:20004"
        << "12:1:65535:800:20004";
    QTest::newRow("no id, other bib: added") << QVariantMap{{"idEvent", gone}, {"BibNumber", 20}} << false << true
                                             << 2 << stored << "20:1:65535:500:20004";
    QTest::newRow("older than the stored row: kept")
        << QVariantMap{{"Ticks", T0 + 900}, {"LastModifiedDate", 1}} << false << true << 1 << stored << stored;
    QTest::newRow("from the link: not owned") << QVariantMap{{"Flag", 0x20004}, {"Ticks", T0 + 600}} << true << true
                                              << 1 << "12:1:65535:600:4" << "12:1:65535:600:4";
    QTest::newRow("time as decimal text") << QVariantMap{{"Ticks", QString::number(T0 + 650)}} << false << true << 1
                                          << "12:1:65535:650:20004" << "12:1:65535:650:20004";
    for (const char *key : {"BibNumber", "Run", "PhysicalChannel", "LogicalChannel", "Flag"})
        QTest::newRow(qPrintable(QStringLiteral("missing %1").arg(QLatin1String(key))))
            << QVariantMap{{QLatin1String(key), gone}, {"Ticks", T0 + 700}} << false << false << 1 << stored << stored;
    const QList<QPair<const char *, QVariantMap>> refused{
        {"bib as text", {{"BibNumber", "12"}}},
        {"bib beyond 32 bits", {{"BibNumber", 4294967308.0}}},
        {"bib above the bibs", {{"BibNumber", 60000}}},
        {"negative bib", {{"BibNumber", -3}}},
        {"run 0", {{"Run", 0}}},
        {"run above the runs", {{"Run", 1100}}},
        {"run with a fraction", {{"Run", 1.5}}},
        {"channel that only searches use", {{"LogicalChannel", 65531}}},
        {"unknown channel", {{"LogicalChannel", 62000}}},
        {"no time", {{"Ticks", gone}}},
        {"time as a word", {{"Ticks", "soon"}}},
        {"flag as a boolean", {{"Flag", true}}},
        {"penalty as text", {{"Penalty", "2"}}},
        {"id that is no id", {{"idEvent", "row 1"}}},
        {"device type as a number", {{"DeviceType", 3}}},
    };
    for (const auto &[name, patch] : refused) {
        QVariantMap p = patch;
        if (!p.contains(QStringLiteral("Ticks")))
            p.insert(QStringLiteral("Ticks"), T0 + 700);
        QTest::newRow(name) << p << false << false << 1 << stored << stored;
    }
}

void TestEventLinks::jsonObjects()
{
    QFETCH(QVariantMap, patch);
    QFETCH(bool, fromLink);
    QFETCH(bool, accepted);
    QFETCH(int, rows);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const EventPtr stored = store(12, 1, 65535, 500);
    QJsonObject object = m_model->convertEventToJSon(stored);
    for (auto it = patch.cbegin(); it != patch.cend(); ++it) {
        if (!it.value().isValid())
            object.remove(it.key());
        else if (it.key() == QLatin1String("idEvent") && it.value() == QStringLiteral("new"))
            object.insert(it.key(), newUuid());
        else
            object.insert(it.key(), QJsonValue::fromVariant(it.value()));
    }
    PendingCalls::take();
    QCOMPARE(m_model->convertJSonStringToEvent(object, fromLink, true), accepted);
    QCOMPARE(m_model->rowCount(), rows);
    QCOMPARE(describe(m_model->get(0)), first);
    QCOMPARE(describe(m_model->get(rows - 1)), last);
    // The database holds what the list shows.
    for (int i = 0; i < rows; ++i)
        QCOMPARE(describe(dbEvent(m_model->get(i)->getIdEvent())), describe(m_model->get(i)));
    if (describe(m_model->get(0)) == describe(stored) && rows == 1)
        QCOMPARE(PendingCalls::take(), QStringList());
}

void TestEventLinks::jsonWriter()
{
    auto bare = EventPtr::create();
    bare->setIdEvent(newUuid());
    bare->setBibNumber(12);
    bare->setRun(1);
    bare->setLogicalChannel(65535);
    bare->setPhysicalChannel(3);
    bare->setFlag(4);
    const QJsonObject object = m_model->convertEventToJSon(bare);
    QCOMPARE(object.keys(), QStringList({"BibNumber", "Flag", "LastModifiedDate", "LogicalChannel",
                                         "PhysicalChannel", "RowIndex", "Run", "idEvent"}));

    // An empty Extra is written and read back as none; the 64-bit flag survives.
    const EventPtr e = store(7, 2, 1, 250, 0);
    EventModification change;
    change.Extra = QString();
    change.orMask = quint64(0x2000000000000000ULL);
    EventPtr target = e;
    QVERIFY(m_model->modifyEvent(target, change));
    const QString framed = m_model->convertToJSonString(e, true);
    QVERIFY(framed.startsWith(QLatin1Char('\t')));
    QVERIFY(framed.endsWith(QChar(0x02)));
    const QJsonObject root = parseNetData(framed);
    QCOMPARE(root.value("Header").toObject().value("Type").toString(), QStringLiteral("Events"));
    QCOMPARE(root.value("Header").toObject().value("Section").toString(), QString(""));
    QCOMPARE(root.value("Header").toObject().value("ID").toString().size(), 36);
    const QJsonObject written = root.value("Data").toArray().at(0).toObject();
    QCOMPARE(written.value("Extra").toString(QStringLiteral("absent")), QString(""));
    const Exchange::EventRecord back = Exchange::readEventJson(written, false, 0);
    QVERIFY(!back.Extra);
    QCOMPARE(back.Flag, e->getFlag());
    QCOMPARE(back.Ticks, e->getTicks());
    QCOMPARE(*back.idEvent, e->getIdEvent().toString());

    // All events: in a single-start race the rows without bib stay home.
    store(0, 1, 65535, 300);
    QCOMPARE(parseNetData(m_model->convertToJSonString(false, false)).value("Data").toArray().size(), 2);
    m_race->setProgramKind(0);
    const QJsonArray single = parseNetData(m_model->convertToJSonString(false, false)).value("Data").toArray();
    QCOMPARE(single.size(), 1);
    QCOMPARE(single.at(0).toObject().value("BibNumber").toInt(), 7);
}

void TestEventLinks::refusedListStoresNothing()
{
    const EventPtr stored = store(12, 1, 65535, 500);
    QJsonObject good = m_model->convertEventToJSon(stored);
    good.insert(QStringLiteral("idEvent"), newUuid());
    good.insert(QStringLiteral("BibNumber"), 30);
    QJsonObject bad = good;
    bad.insert(QStringLiteral("idEvent"), newUuid());
    bad.insert(QStringLiteral("Run"), 0);
    QVERIFY(!m_model->convertJSonArray(QJsonArray{good, bad}, false, true));
    QVERIFY(!m_model->convertJSonArray(QJsonArray{good, QJsonValue(3)}, false, true));
    QCOMPARE(m_model->rowCount(), 1);
    QVERIFY(!dbEvent(good.value("idEvent").toString()));
    // The empty list is taken and changes nothing.
    QVERIFY(m_model->convertJSonArray(QJsonArray(), false, true));
    QCOMPARE(m_model->rowCount(), 1);
}

void TestEventLinks::failedWriteRollsTheListBack()
{
    const EventPtr stored = store(12, 1, 65535, 500);
    QSqlQuery trigger(qx::QxSqlDatabase::getDatabase());
    QVERIFY2(trigger.exec(QStringLiteral("CREATE TEMP TRIGGER refuse666 BEFORE INSERT ON Events WHEN NEW.BibNumber = 666 "
                                         "BEGIN SELECT RAISE(ABORT, 'refused'); END")),
             qPrintable(trigger.lastError().text()));
    QJsonObject added = m_model->convertEventToJSon(stored);
    added.insert(QStringLiteral("idEvent"), newUuid());
    added.insert(QStringLiteral("BibNumber"), 31);
    QJsonObject changed = m_model->convertEventToJSon(stored);
    changed.insert(QStringLiteral("Ticks"), T0 + 777);
    QJsonObject failing = added;
    failing.insert(QStringLiteral("idEvent"), newUuid());
    failing.insert(QStringLiteral("BibNumber"), 666);
    QVERIFY(!m_model->convertJSonArray(QJsonArray{added, changed, failing}, false, false));
    QCOMPARE(m_model->rowCount(), 1);
    QCOMPARE(describe(m_model->get(0)), QStringLiteral("12:1:65535:500:20004"));
    QCOMPARE(describe(dbEvent(stored->getIdEvent())), QStringLiteral("12:1:65535:500:20004"));
    QVERIFY(!dbEvent(added.value("idEvent").toString()));
    // Without the failing one the rest is stored.
    QVERIFY(m_model->convertJSonArray(QJsonArray{added, changed}, false, false));
    QCOMPARE(m_model->rowCount(), 2);
    QCOMPARE(describe(dbEvent(stored->getIdEvent())), QStringLiteral("12:1:65535:777:20004"));
    QVERIFY(trigger.exec(QStringLiteral("DROP TRIGGER refuse666")));
}

void TestEventLinks::mergeOutputs()
{
    const EventPtr stored = store(12, 1, 65535, 500);
    const auto received = [&](qint64 bib, qint64 flag) {
        QJsonObject o = m_model->convertEventToJSon(m_model->get(0));
        o.insert(QStringLiteral("BibNumber"), bib);
        o.insert(QStringLiteral("Flag"), flag);
        return o;
    };
    // Only OWNER and the app's bit change: written, no outputs.
    PendingCalls::take();
    QVERIFY(m_model->convertJSonStringToEvent(received(12, 0x24004), false, true));
    QCOMPARE(m_model->get(0)->getFlag(), qint64(0x24004));
    QCOMPARE(callsStartingWith(PendingCalls::take(), QStringLiteral("Serial::")), QStringList());

    // Two running-time tracks show what the merge tells them: one runs for
    // bib 12, the other waits for bib 15 (and shows its start at once).
    const auto arm = [this](int track, uint bib, uint state) {
        m_serial->withDynamicOutput(track, [=](SerialRunning &r) {
            r = SerialRunning();
            r.kind = 'A';
            r.bib = bib;
            r.logicalChannel = 65535;
            r.run = 1;
            r.offset = 0;
            r.period = 100;
            r.port = uint(track);
            r.portInfo.index = SerialEnum::SER_PCA;
            r.portInfo.type = SerialEnum::SER_PCA;
            r.state = state;
            r.start = T0 + 500;
            r.active = true;
        });
    };
    arm(1, 12, SerialRunning::Running);
    arm(2, 15, SerialRunning::WaitingStart);

    // The finish moves from bib 12 to bib 15: 12's outputs are withdrawn, 15's follow.
    QVERIFY(m_model->convertJSonStringToEvent(received(15, 0x20004), false, true));
    QCOMPARE(m_model->get(0)->getBibNumber(), qint64(15));
    // The merge asks for these outputs in the link's own thread.
    QCoreApplication::processEvents();
    QCOMPARE(callsStartingWith(PendingCalls::take(), QStringLiteral("Serial::track")),
             QStringList({QStringLiteral("Serial::track 12 d"), QStringLiteral("Serial::track 15 D")}));
    arm(1, 16, SerialRunning::Running);
    arm(2, 15, SerialRunning::Off);

    // An auxiliary event in the stopwatch: no letter and no outputs of its own.
    QJsonObject aux = received(15, 0x20008);
    aux.insert(QStringLiteral("idEvent"), newUuid());
    aux.insert(QStringLiteral("LogicalChannel"), 65534);
    QVERIFY(m_model->convertJSonStringToEvent(aux, false, true));
    QCOMPARE(m_model->rowCount(), 2);
    QCOMPARE(callsStartingWith(PendingCalls::take(), QStringLiteral("Serial::")), QStringList());

    // A new event from the other device: its letter, then its outputs.
    QJsonObject annulled = received(16, 0x20024);
    annulled.insert(QStringLiteral("idEvent"), newUuid());
    QVERIFY(m_model->convertJSonStringToEvent(annulled, false, true));
    QCoreApplication::processEvents();
    QCOMPARE(callsStartingWith(PendingCalls::take(), QStringLiteral("Serial::track")),
             QStringList({QStringLiteral("Serial::track 16 d")}));
    // A bare merge of an event that lacks its time stops at the outputs, after the write.
    auto timeless = EventPtr::create();
    timeless->setIdEvent(newUuid());
    timeless->setIdRace(m_race->getRace());
    timeless->setBibNumber(17);
    timeless->setRun(1);
    timeless->setLogicalChannel(65535);
    timeless->setFlag(4);
    bool thrown = false;
    try {
        m_model->mergeReceivedEvent(timeless, {}, 1, 1);
    } catch (const std::exception &) {
        thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(m_model->rowCount(), 4);
}

void TestEventLinks::duplicatePassagesAreMerged()
{
    // The same finish timed by two devices: the older of the two becomes history.
    const EventPtr own = store(12, 1, 65535, 500);
    QJsonObject newer = m_model->convertEventToJSon(own);
    newer.insert(QStringLiteral("idEvent"), newUuid());
    newer.insert(QStringLiteral("Ticks"), T0 + 510);
    newer.insert(QStringLiteral("LastModifiedDate"), own->getLastModifiedDate() + 1000);
    QVERIFY(m_model->convertJSonStringToEvent(newer, true, true));
    QCOMPARE(m_model->rowCount(), 2);
    QVERIFY(m_model->get(0)->getFlag() & Flags::ANN_FLAG);
    QVERIFY(!(m_model->get(1)->getFlag() & Flags::ANN_FLAG));
    QVERIFY(dbEvent(own->getIdEvent())->getFlag() & Flags::ANN_FLAG);

    QJsonObject older = newer;
    older.insert(QStringLiteral("idEvent"), newUuid());
    older.insert(QStringLiteral("LastModifiedDate"), 5);
    QVERIFY(m_model->convertJSonStringToEvent(older, true, true));
    QCOMPARE(m_model->rowCount(), 3);
    QVERIFY(m_model->get(2)->getFlag() & Flags::ANN_FLAG);
    QVERIFY(!(m_model->get(1)->getFlag() & Flags::ANN_FLAG));
}

// A list long enough to be merged against the stored keys read once keeps
// every lookup a single event makes: a stored id is updated, a stored
// passage and one earlier in the same list are twins, a row without id
// finds its stored event, and the rest are added.
void TestEventLinks::longListMergesLikeSingleEvents()
{
    const EventPtr moved = store(12, 1, 65535, 500);
    const EventPtr twin = store(13, 1, 65535, 600);
    const EventPtr byPassage = store(14, 1, 65535, 700);
    const qint64 later = moved->getLastModifiedDate() + 1000;
    QJsonArray list;
    QJsonObject o = m_model->convertEventToJSon(moved);
    o.insert(QStringLiteral("Ticks"), T0 + 1500);
    o.insert(QStringLiteral("LastModifiedDate"), later);
    list.append(o);
    o = m_model->convertEventToJSon(twin);
    o.insert(QStringLiteral("idEvent"), newUuid());
    o.insert(QStringLiteral("Ticks"), T0 + 610);
    o.insert(QStringLiteral("LastModifiedDate"), later);
    list.append(o);
    o = m_model->convertEventToJSon(byPassage);
    o.remove(QStringLiteral("idEvent"));
    o.insert(QStringLiteral("Ticks"), T0 + 1700);
    o.insert(QStringLiteral("LastModifiedDate"), later);
    list.append(o);
    for (int i = 0; i < 2; ++i) {
        o = m_model->convertEventToJSon(twin);
        o.insert(QStringLiteral("idEvent"), newUuid());
        o.insert(QStringLiteral("BibNumber"), 200);
        o.insert(QStringLiteral("Ticks"), T0 + 2000 + i);
        o.insert(QStringLiteral("LastModifiedDate"), later + i);
        list.append(o);
    }
    for (int bib = 300; bib < 336; ++bib) {
        o = m_model->convertEventToJSon(twin);
        o.insert(QStringLiteral("idEvent"), newUuid());
        o.insert(QStringLiteral("BibNumber"), bib);
        list.append(o);
    }
    QVERIFY(list.size() >= 40);
    QVERIFY(m_model->convertJSonArray(list, false, true));

    QCOMPARE(m_model->rowCount(), 3 + 1 + 2 + 36);
    QCOMPARE(describe(m_model->get(0)).section(QLatin1Char(':'), 0, 3), QStringLiteral("12:1:65535:1500"));
    QCOMPARE(m_model->get(0)->getIdEvent(), moved->getIdEvent());
    QCOMPARE(describe(dbEvent(moved->getIdEvent())), describe(m_model->get(0)));
    QVERIFY(m_model->get(1)->getFlag() & Flags::ANN_FLAG);
    QVERIFY(dbEvent(twin->getIdEvent())->getFlag() & Flags::ANN_FLAG);
    QVERIFY(!(m_model->get(3)->getFlag() & Flags::ANN_FLAG));
    QCOMPARE(describe(m_model->get(2)).section(QLatin1Char(':'), 0, 3), QStringLiteral("14:1:65535:1700"));
    QVERIFY(m_model->get(4)->getFlag() & Flags::ANN_FLAG);
    QVERIFY(!(m_model->get(5)->getFlag() & Flags::ANN_FLAG));
    QCOMPARE(m_model->get(5)->getBibNumber(), 200);
    for (int row = 6; row < m_model->rowCount(); ++row)
        QVERIFY(!(m_model->get(row)->getFlag() & Flags::ANN_FLAG));
}

void TestEventLinks::receivedMessagesViaTheLink()
{
    const EventPtr own = store(12, 1, 65535, 500);
    QJsonObject moved = m_model->convertEventToJSon(own);
    moved.insert(QStringLiteral("Ticks"), T0 + 1500);
    const QByteArray message = Utils::createJsonData(QStringLiteral("Events"), QStringLiteral(""), QString(),
                                                     QJsonArray{moved}, true)
                                   .toUtf8();
    QVERIFY(m_race->getNet()->receiveList(message));
    QCOMPARE(describe(m_model->get(0)), QStringLiteral("12:1:65535:1500:4"));
    QVERIFY(!m_race->getNet()->receiveList(QByteArray("\t{\"Header\":{\"Type\":\"Events\"},\"Data\":[{}]}\x02")));
}

// The link's worker hands the list over and waits; the rows change, and
// the views hear of it, in the model's thread only.
void TestEventLinks::listReceivedInALinkThread()
{
    const EventPtr own = store(12, 1, 65535, 500);
    QAbstractItemModelTester tester(m_model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QJsonArray list;
    for (int bib = 100; bib < 150; ++bib) {
        QJsonObject o = m_model->convertEventToJSon(own);
        o.insert(QStringLiteral("idEvent"), newUuid());
        o.insert(QStringLiteral("BibNumber"), bib);
        list.append(o);
    }
    QObject *gui = QThread::currentThread();
    bool wrongThread = false;
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [&] { wrongThread = wrongThread || QThread::currentThread() != gui; }, Qt::DirectConnection);
    bool stored = false;
    QThread *worker = QThread::create([&] {
        stored = m_model->convertJSonArray(list, false, true);
        Dal_QxORM::closeThreadConnection();
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    QSignalSpy done(worker, &QThread::finished);
    worker->start();
    QVERIFY(done.wait(30000));
    QVERIFY(stored);
    QVERIFY(!wrongThread);
    QCOMPARE(m_model->rowCount(), 51);
    QCOMPARE(m_model->get(50)->getBibNumber(), qint64(149));
    QCOMPARE(Biz::EventsBiz().count(m_raceId, false, boost::none), 51);
}

// ---- app link ----

void TestEventLinks::protobufMessages()
{
    auto wide = EventPtr::create();
    wide->setIdEvent(newUuid());
    wide->setBibNumber(qint64(0x100000000LL) + 5);
    wide->setRun(1);
    wide->setLogicalChannel(1);
    wide->setPhysicalChannel(3);
    wide->setFlag(2);
    protoKov3::EvtRaceEvent message;
    QVERIFY(m_model->convertEventToProtobuf(wide, message));
    QCOMPARE(message.bib_number(), 5);
    QVERIFY(!message.has_ticks() && !message.has_extra() && !message.has_text_radio_speed());

    const EventPtr stored = store(12, 1, 65535, 500);
    protoKov3::EvtRaceEvent in;
    QVERIFY(m_model->convertEventToProtobuf(stored, in));
    // The app's flag 0x4 becomes the app's event that this device mirrors.
    in.set_id_event(newUuid().toStdString());
    in.set_bib_number(14);
    in.set_flag(0x4);
    in.mutable_extra()->set_value("");
    in.mutable_text_radio_speed()->set_value("099.000kmh");
    QVERIFY(m_model->convertProtobufToEvent(in, false));
    QCOMPARE(m_model->rowCount(), 2);
    QCOMPARE(m_model->get(1)->getFlag(), qint64(0x24004));
    QCOMPARE(m_model->get(1)->getExtra(), boost::optional<QString>(QString()));
    QVERIFY(!m_model->get(1)->getRadioSpeed());
    // The same id again, unchanged: nothing written; with another time: in place.
    QVERIFY(m_model->convertProtobufToEvent(in, false));
    QCOMPARE(m_model->rowCount(), 2);
    in.mutable_ticks()->set_value(T0 + 900);
    QVERIFY(m_model->convertProtobufToEvent(in, true));
    QCOMPARE(describe(m_model->get(1)), QStringLiteral("14:1:65535:900:24004"));
    // Refusals: no id, no time, bib or run outside.
    for (int refusal = 0; refusal < 4; ++refusal) {
        protoKov3::EvtRaceEvent bad = in;
        bad.set_id_event(newUuid().toStdString());
        if (refusal == 0)
            bad.clear_id_event();
        else if (refusal == 1)
            bad.clear_ticks();
        else if (refusal == 2)
            bad.set_bib_number(70000);
        else
            bad.set_run(0);
        QVERIFY(!m_model->convertProtobufToEvent(bad, false));
    }
    QCOMPARE(m_model->rowCount(), 2);
}

void TestEventLinks::protobufTable_data()
{
    // Changes to the message of the stored event (bib 12, run 1, finish at
    // 500): field=value, "new-id", "no-id", "no-time", "older".
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    const QString stored = QStringLiteral("12:1:65535:500:20004");
    const QString asApp = QStringLiteral("12:1:65535:500:24004");
    QTest::newRow("identical: marked as the app's") << QStringList() << true << 1 << asApp << asApp;
    QTest::newRow("new id: added") << QStringList{"new-id", "bib=15"} << true << 2 << stored
                                   << "15:1:65535:500:24004";
    QTest::newRow("id that exists: other time") << QStringList{"ticks=700"} << true << 1
                                                << "12:1:65535:700:24004" << "12:1:65535:700:24004";
    QTest::newRow("older than the stored row") << QStringList{"ticks=700", "older"} << true << 1 << stored << stored;
    QTest::newRow("lap channel") << QStringList{"new-id", "channel=3"} << true << 2 << stored << "12:1:3:500:24004";
    const QList<QPair<const char *, QStringList>> refused{
        {"no id", {"no-id"}},
        {"id that is no id", {"id=17"}},
        {"no time", {"no-time"}},
        {"negative time", {"ticks=-5"}},
        {"bib above the bibs", {"bib=60000"}},
        {"negative bib", {"bib=-1"}},
        {"run 0", {"run=0"}},
        {"run above the runs", {"run=1100"}},
        {"channel that only searches use", {"channel=65531"}},
        {"negative channel", {"channel=-2"}},
    };
    for (const auto &[name, changes] : refused)
        QTest::newRow(name) << (QStringList{"new-id"} + changes) << false << 1 << stored << stored;
}

void TestEventLinks::protobufTable()
{
    QFETCH(QStringList, changes);
    QFETCH(bool, accepted);
    QFETCH(int, rows);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const EventPtr stored = store(12, 1, 65535, 500);
    protoKov3::EvtRaceEvent message;
    QVERIFY(m_model->convertEventToProtobuf(stored, message));
    for (const QString &change : changes) {
        const QString value = change.section(QLatin1Char('='), 1);
        if (change == QLatin1String("new-id"))
            message.set_id_event(newUuid().toStdString());
        else if (change == QLatin1String("no-id"))
            message.clear_id_event();
        else if (change == QLatin1String("no-time"))
            message.clear_ticks();
        else if (change == QLatin1String("older"))
            message.set_last_modified_date(stored->getLastModifiedDate() - 1);
        else if (change.startsWith(QLatin1String("id=")))
            message.set_id_event(value.toStdString());
        else if (change.startsWith(QLatin1String("ticks=")))
            message.mutable_ticks()->set_value(value.toLongLong() < 0 ? value.toLongLong() : T0 + value.toLongLong());
        else if (change.startsWith(QLatin1String("bib=")))
            message.set_bib_number(value.toInt());
        else if (change.startsWith(QLatin1String("run=")))
            message.set_run(value.toInt());
        else if (change.startsWith(QLatin1String("channel=")))
            message.set_logical_channel(value.toInt());
    }
    QCOMPARE(m_model->convertProtobufToEvent(message, false), accepted);
    QCOMPARE(m_model->rowCount(), rows);
    QCOMPARE(describe(m_model->get(0)), first);
    QCOMPARE(describe(m_model->get(rows - 1)), last);
    for (int i = 0; i < rows; ++i)
        QCOMPARE(describe(dbEvent(m_model->get(i)->getIdEvent())), describe(m_model->get(i)));
}

void TestEventLinks::pythonPeerReadsAndWritesEvents()
{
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
                            QStringLiteral("--python_out=") + dir.path(), QStringLiteral("events.proto")});
    QVERIFY(generate.waitForFinished(60000));
    QCOMPARE(generate.exitCode(), 0);

    const EventPtr stored = store(12, 1, 65535, 500);
    EventModification change;
    change.Penalty = 2.5;
    change.Aux = 7;
    EventPtr target = stored;
    QVERIFY(m_model->modifyEvent(target, change));
    protoKov3::EvtRaceEvent out;
    QVERIFY(m_model->convertEventToProtobuf(stored, out));
    const QString sent = dir.filePath(QStringLiteral("sent.bin"));
    {
        QFile file(sent);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(out.SerializeAsString()));
    }
    const QString script = dir.filePath(QStringLiteral("peer.py"));
    {
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"(import sys, uuid
sys.path.insert(0, sys.argv[1])
import events_pb2 as pb
e = pb.EvtRaceEvent()
e.ParseFromString(open(sys.argv[2], 'rb').read())
assert e.id_event == '%1', e.id_event
assert e.bib_number == 12 and e.run == 1 and e.logical_channel == 65535 and e.physical_channel == 3
assert e.ticks.value == %2 and e.penalty.value == 2.5 and e.aux.value == 7
assert (e.flag & 0x20004) == 0x20004
assert not e.HasField('ticks_aux') and not e.HasField('extra')
changed = pb.EvtRaceEvent()
changed.CopyFrom(e)
changed.ticks.value = e.ticks.value + 50
changed.last_modified_date = e.last_modified_date + 1
added = pb.EvtRaceEvent()
added.CopyFrom(e)
added.id_event = str(uuid.uuid4())
added.bib_number = 15
added.ClearField('penalty')
refused = pb.EvtRaceEvent()
refused.CopyFrom(added)
refused.id_event = str(uuid.uuid4())
refused.bib_number = 70000
for name, m in (('changed', changed), ('added', added), ('refused', refused)):
    open(sys.argv[1] + '/' + name + '.bin', 'wb').write(m.SerializeToString())
)")
                       .arg(stored->getIdEvent().toString())
                       .arg(T0 + 500)
                       .toUtf8());
    }
    QProcess peer;
    peer.start(python, {script, dir.path(), sent});
    QVERIFY(peer.waitForFinished(60000));
    QVERIFY2(peer.exitCode() == 0, peer.readAllStandardError().constData());

    const auto read = [&](const char *name) {
        QFile file(dir.filePath(QLatin1String(name) + QStringLiteral(".bin")));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.readAll();
        protoKov3::EvtRaceEvent message;
        return message.ParseFromArray(bytes.constData(), int(bytes.size()))
            && m_model->convertProtobufToEvent(message, false);
    };
    QVERIFY(read("changed"));
    QVERIFY(read("added"));
    QVERIFY(!read("refused"));
    QCOMPARE(m_model->rowCount(), 2);
    QCOMPARE(describe(m_model->get(0)), QStringLiteral("12:1:65535:550:24004"));
    QCOMPARE(m_model->get(0)->getPenalty(), boost::optional<double>(2.5));
    QCOMPARE(describe(m_model->get(1)), QStringLiteral("15:1:65535:500:24004"));
    QVERIFY(!m_model->get(1)->getPenalty());
    QCOMPARE(describe(dbEvent(m_model->get(1)->getIdEvent())), describe(m_model->get(1)));
}

void TestEventLinks::speedText_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("text");
    QTest::newRow("padded") << 12.5 << "kmh" << "012.500kmh";
    QTest::newRow("rounded") << 123.4567 << "m/s" << "123.457m/s";
    QTest::newRow("seven is a minimum") << 1234.5678 << "m/s" << "1234.568m/s";
    QTest::newRow("short unit") << 1.0 << "ms" << "001.000 ms";
    QTest::newRow("long unit cut") << 1.0 << "knots" << "001.000kno";
    // Whole characters only, so the text stays valid UTF-8.
    QTest::newRow("multi-byte unit") << 2.0 << QString::fromUtf8("\xC2\xB5m/s") << QString::fromUtf8("002.000\xC2\xB5m/");
    QTest::newRow("astral unit") << 2.0 << QString::fromUtf8("\xF0\x9D\x84\x9Ex") << QString::fromUtf8("002.000 \xF0\x9D\x84\x9Ex");
    QTest::newRow("negative") << -1.5 << "kmh" << "-01.500kmh";
}

void TestEventLinks::speedText()
{
    QFETCH(double, speed);
    QFETCH(QString, unit);
    QFETCH(QString, text);
    QCOMPARE(Exchange::speedText(speed, unit), text);
}

// ---- mirroring link ----

void TestEventLinks::orderedSender()
{
    KovNet *net = m_race->getNet();
    QVERIFY(net);
    // Every change in place, so that each makes one message.
    m_race->isCreateNewEventAfterChanges = false;
    net->setActive(true);
    EventPtr event = store(12, 1, 65535, 0);
    constexpr int Runs = 100;
    for (int i = 1; i <= Runs; ++i) {
        for (qint64 t : {qint64(4 * i), qint64(4 * i + 1)}) {
            EventModification change;
            change.Ticks = T0 + t;
            QVERIFY(m_model->modifyEvent(event, change));
        }
    }
    QTRY_COMPARE_WITH_TIMEOUT(net->sentData().size(), 1 + 2 * Runs, 20000);
    qint64 previousTicks = -1;
    qint64 previousModified = 0;
    for (const QString &text : net->sentData()) {
        const QJsonObject object = parseNetData(text).value("Data").toArray().at(0).toObject();
        const qint64 ticks = object.value("Ticks").toInteger() - T0;
        QVERIFY2(ticks > previousTicks, qPrintable(QStringLiteral("%1 after %2").arg(ticks).arg(previousTicks)));
        QVERIFY(object.value("LastModifiedDate").toInteger() >= previousModified);
        previousTicks = ticks;
        previousModified = object.value("LastModifiedDate").toInteger();
    }
    // A receiver given the two last messages the wrong way round keeps the newer one.
    const QStringList sent = net->sentData();
    const QJsonObject newest = parseNetData(sent.last()).value("Data").toArray().at(0).toObject();
    QJsonObject overtaken = parseNetData(sent.at(sent.size() - 2)).value("Data").toArray().at(0).toObject();
    overtaken.insert(QStringLiteral("LastModifiedDate"), newest.value("LastModifiedDate").toInteger() - 1);
    QVERIFY(m_model->convertJSonStringToEvent(overtaken, true, true));
    QCOMPARE(*m_model->get(0)->getTicks(), T0 + 4 * Runs + 1);
    // The whole list for a peer that connects; nothing while the link is down.
    m_model->sendNetData();
    QTRY_COMPARE(net->sentData().size(), 2 + 2 * Runs);
    QCOMPARE(parseNetData(net->sentData().last()).value("Data").toArray().size(), 1);
    net->setActive(false);
    m_model->sendNetData();
    QTest::qWait(50);
    QCOMPARE(net->sentData().size(), 2 + 2 * Runs);
}

// ---- copies and PC records ----

void TestEventLinks::copyEvent()
{
    const EventPtr stored = store(12, 1, 65535, 500);
    QVERIFY(!m_model->copy(newUuid()));
    QVERIFY(m_model->copy(stored->getIdEvent().toString()));
    QCOMPARE(m_model->rowCount(), 2);
    const EventPtr copy = m_model->get(1);
    QVERIFY(copy->getIdEvent() != stored->getIdEvent());
    QCOMPARE(describe(copy), describe(stored));
    QVERIFY(copy->getFlag() & Flags::OWNER_FLAG);
}

void TestEventLinks::importEvent()
{
    m_race->isCreateNewEventAfterChanges = false;
    QVERIFY(!m_model->importEvent('0', 0, 1, 65535, T0, 217, 0, true));
    // A new stop, then the same record again: nothing to do.
    const EventPtr stop = m_model->importEvent('0', 12, 1, 65535, T0 + 500, 217, 0, true);
    QVERIFY(stop);
    QCOMPARE(describe(stop), QStringLiteral("12:1:65535:500:20004"));
    QVERIFY(!m_model->importEvent('0', 12, 1, 65535, T0 + 500, 217, 0, true));
    QCOMPARE(m_model->rowCount(), 1);
    // Another time changes the stop; 'a' with the same time annuls it.
    QVERIFY(m_model->importEvent('0', 12, 1, 65535, T0 + 600, 217, 0, true));
    QCOMPARE(*m_model->get(0)->getTicks(), T0 + 600);
    QVERIFY(m_model->importEvent('a', 12, 1, 65535, T0 + 600, 217, 0, true));
    bool annulled = false;
    for (int i = 0; i < m_model->rowCount(); ++i)
        annulled = annulled || m_model->get(i)->getFlag() == (Flags::STOP_BIT_FLAG | Flags::ANN_FLAG | Flags::OWNER_FLAG);
    QVERIFY(annulled);
    // Run 0: the bib's next free run.
    const EventPtr next = m_model->importEvent('0', 20, 0, 65535, T0 + 700, 217, 0, true);
    QVERIFY(next);
    QCOMPARE(next->getRun(), qint64(1));
    const EventPtr second = m_model->importEvent('0', 20, 0, 65535, T0 + 800, 217, 0, true);
    QVERIFY(second);
    QCOMPARE(second->getRun(), qint64(2));
    // Not taken: bibs, runs and channels outside, the simple stopwatch, penalties outside show jumping.
    const int rows = m_model->rowCount();
    QVERIFY(!m_model->importEvent('0', 60000, 1, 65535, T0, 217, 0, true));
    QVERIFY(!m_model->importEvent('0', 12, 1200, 65535, T0, 217, 0, true));
    QVERIFY(!m_model->importEvent('0', 12, 1, 65531, T0, 217, 0, true));
    QVERIFY(!m_model->importEvent('p', 12, 1, 0, 250000, 217, 0, true));
    m_race->setProgramKind(2);
    QVERIFY(!m_model->importEvent('0', 30, 1, 65535, T0, 217, 0, true));
    QCOMPARE(m_model->rowCount(), rows);
}

void TestEventLinks::importRowNeedsEditsFromTheNetwork()
{
    store(12, 1, 65535, 500);
    store(13, 1, 65535, 600);
    QVERIFY(!m_race->isEditFromNetEnabled);
    QVERIFY(!m_model->importEvent('0', 15, 1, 65535, T0 + 650, 217, 0, true, 2));
    QCOMPARE(describe(m_model->get(1)), QStringLiteral("13:1:65535:600:20004"));
    m_race->isEditFromNetEnabled = true;
    const EventPtr changed = m_model->importEvent('0', 15, 1, 65535, T0 + 650, 217, 0, true, 2);
    QVERIFY(changed);
    QCOMPARE(changed->getBibNumber(), qint64(15));
    QCOMPARE(*changed->getTicks(), T0 + 650);
    // Row 0 names no event: the record is a new one.
    const int rows = m_model->rowCount();
    QVERIFY(m_model->importEvent('0', 18, 1, 65535, T0 + 700, 217, 0, true, 0));
    QCOMPARE(m_model->rowCount(), rows + 1);
}

// ---- history and queries ----

void TestEventLinks::historyAndQueries()
{
    m_race->isCreateNewEventAfterChanges = false;
    QCOMPARE(m_model->getMaxRun(), 0u);
    QVERIFY(!m_model->getHistoricalEvent(0));
    const EventPtr a = store(12, 1, 0, 100);
    const EventPtr b = store(12, 3, 65535, 900);
    store(14, 2, 65535, 950);
    QCOMPARE(m_model->getMaxRun(), 3u);
    QCOMPARE(m_model->getMaxRun(14u), 2u);
    EventModification change;
    change.Ticks = T0 + 990;
    EventPtr target = b;
    QVERIFY(m_model->modifyEvent(target, change));
    const int history = m_model->getHistoricalEventsCount();
    QVERIFY(history > 0);
    const EventPtr rebuilt = m_model->getHistoricalEvent(uint(history));
    QVERIFY(rebuilt);
    QVERIFY(!m_model->getHistoricalEvent(uint(history) + 1));
    QCOMPARE(m_model->listStoredEvents(boost::none, 65535u, true).size(), 2);
    QCOMPARE(m_model->listStoredEvents(1u, 0u, true).size(), 1);

    QCOMPARE(m_model->getEventByRowIndex(1), m_model->get(1));
    QVERIFY(!m_model->getEventByRowIndex(3));
    QVERIFY(!m_model->getEventByRowIndex(-1));

    auto info = EventPtr::create();
    QCOMPARE(EventsListModelEx::getInfo(info), QString());
    info->setExtra(QStringLiteral("{\"Info\":\"wind\"}"));
    QCOMPARE(EventsListModelEx::getInfo(info), QStringLiteral("wind"));
    info->setExtra(QStringLiteral("{\"Info\":3}"));
    QCOMPARE(EventsListModelEx::getInfo(info), QString());
    info->setExtra(QStringLiteral("not json"));
    QCOMPARE(EventsListModelEx::getInfo(info), QString());
    // No PC-online program here.
    QCOMPARE(m_model->getLastTubeNumber(), 0);
    QCOMPARE(m_model->getLastNumberInTubes(), 0);
    QCOMPARE(m_model->getMaxAuxValue(1, 12, 0, 0), 1);
    Q_UNUSED(a)
}

void TestEventLinks::referenceDifference_data()
{
    QTest::addColumn<qint64>("time");
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<bool>("capped");
    QTest::addColumn<qint64>("maxReference"); // ticks
    QTest::addColumn<double>("expected");
    const qint64 late = 61 * S + 11700; // 61.234 s
    QTest::newRow("late, absolute") << late << true << false << qint64(0) << 123.4;
    QTest::newRow("early, signed") << 59 * S << false << false << qint64(0) << -100.0;
    QTest::newRow("early, absolute") << 59 * S << true << false << qint64(0) << 100.0;
    // The cap is in ticks: 0.5 s is 50 points of 500 ticks.
    QTest::newRow("capped") << 60 * S + 40000 << true << true << qint64(25000) << 50.0;
    QTest::newRow("capped early, signed") << 60 * S - 40000 << false << true << qint64(25000) << -50.0;
    QTest::newRow("below the cap") << 60 * S + 20000 << false << true << qint64(25000) << 40.0;
    QTest::newRow("cap 0: none") << 60 * S + 40000 << true << true << qint64(0) << 80.0;
}

void TestEventLinks::referenceDifference()
{
    QFETCH(qint64, time);
    QFETCH(bool, absolute);
    QFETCH(bool, capped);
    QFETCH(qint64, maxReference);
    QFETCH(double, expected);
    m_race->setReferenceTimesMap({{1, 60 * S}});
    m_race->precisionReferenceTime = 500;
    m_race->pointPrecision = 500;
    m_race->maxReferenceTime = maxReference;
    QCOMPARE(m_model->calcReferenceDifference(1, time, absolute, capped), expected);
}

void TestEventLinks::nextStartFromLists()
{
    StartingListsListModelEx *all = m_race->startingListModel;
    QVERIFY(all && m_race->getNextStartingListModel());
    int index = 1;
    for (int bib : {10, 12, 14, 16}) {
        auto entry = QSharedPointer<Entities::StartingList>::create();
        entry->setRun(1);
        entry->setBibNumber(bib);
        entry->setRowIndex(index++);
        entry->setStartTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0, bib)));
        QVERIFY(all->addElement(entry));
    }
    store(12, 1, 0, 100);
    store(14, 1, 0, 200);
    boost::optional<qint64> start;
    // Without a bib: the first of the athletes still to start.
    QCOMPARE(m_model->nextStart(true, boost::none, 0, true, &start), 10);
    QVERIFY(start);
    QCOMPARE(m_model->nextStart(false, 12, 0, true, &start), 16);
    QCOMPARE(*start, DateTime::qDateTimeToTicks(QDateTime(QDate(2024, 5, 1), QTime(10, 0, 16))));
    QCOMPARE(m_model->nextStart(false, 12, 1, true), 10);
    // 16 has not started: it stays.
    QCOMPARE(m_model->nextStart(false, 16, 0, true), 16);
    store(16, 1, 0, 300);
    QCOMPARE(m_model->nextStart(true, 16, 0, true), 10);
}

void TestEventLinks::nextStartFromEvents()
{
    QCOMPARE(m_model->nextStart(false, boost::none, 0, false), 1);
    store(5, 1, 0, 100);
    store(6, 1, 0, 200);
    store(9, 1, 0, 250, Flags::ANN_FLAG);
    QCOMPARE(m_model->nextStart(false, boost::none, 0, true), 7);
    QCOMPARE(m_model->nextStart(false, 5, 0, true), 7);
    QCOMPARE(m_model->nextStart(false, 6, 1, true), 4);
    QCOMPARE(m_model->nextStart(false, 9, 0, true), 9);
    QCOMPARE(m_model->nextStart(false, 5, 0, false), 6);
    QCOMPARE(m_model->nextStart(false, 59999, 0, false), 0);
    store(59999, 1, 0, 300);
    QCOMPARE(m_model->nextStart(false, 59999, 0, true), 59999);
}

void TestEventLinks::groupFurthestPassage()
{
    GroupsListModelEx *groups = m_race->groupsModel;
    QVERIFY(groups && m_race->groupBibsModel);
    const QList<QPair<int, int>> ranges{{1, 9}, {10, 19}, {20, 29}};
    for (int k = 0; k < ranges.size(); ++k) {
        const QString id = daofixture::newId();
        QVERIFY(groups->addQmlObject({{"idGroup", id}, {"Run", 1}, {"GroupIndex", k}, {"idRace", m_raceId}}));
        QVERIFY(m_race->groupBibsModel->addQmlObject({{"idGroupBib", daofixture::newId()},
                                                      {"BibFrom", ranges.at(k).first},
                                                      {"BibTo", ranges.at(k).second},
                                                      {"idGroup", id}}));
    }
    groups->refresh();
    store(3, 1, 0, 0);
    store(3, 1, 1, 100 * S);
    store(3, 1, 2, 200 * S);
    store(3, 1, 65535, 300 * S);
    store(4, 1, 0, 10);
    store(4, 1, 1, 90 * S);
    store(12, 1, 0, 20);
    store(12, 1, 1, 150 * S);
    store(12, 1, 2, 160 * S, Flags::SQ_FLAG); // never a furthest passage
    const auto list = m_model->searchMaxLogicChForGroup(1, 0, 0x181);
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0)->lapCount, 3u);
    QCOMPARE(list.at(0)->logicalChannel, 65535u);
    QCOMPARE(list.at(0)->referenceTicks, boost::optional<qint64>(T0 + 300 * S));
    QVERIFY(list.at(0)->startEvent);
    QCOMPARE(list.at(1)->logicalChannel, 1u);
    QCOMPARE(list.at(1)->referenceTicks, boost::optional<qint64>(T0 + 150 * S));
    QVERIFY(!list.at(2)->furthestEvent && !list.at(2)->startEvent && !list.at(2)->referenceTicks);
    QCOMPARE(list.at(2)->lapCount, 0u);
    QVERIFY(m_model->searchMaxLogicChForGroup(0, 0, 0).isEmpty());
}

void TestEventLinks::lapTables()
{
    store(12, 1, 0, 0);
    store(12, 1, 1, 10 * S);
    store(12, 1, 2, 25 * S);
    store(12, 1, 65535, 40 * S);
    const auto laps = [](const QVariantList &rows) {
        QStringList out;
        for (const QVariant &row : rows) {
            const QVariantMap map = row.toMap();
            out << QStringLiteral("%1/%2/%3/%4")
                       .arg(map.value("LapValue").toInt())
                       .arg(map.contains("TimeValue") ? QString::number(map.value("TimeValue").toLongLong() - T0)
                                                      : QStringLiteral("-"))
                       .arg(map.contains("SplitTimeValue") ? QString::number(map.value("SplitTimeValue").toLongLong())
                                                           : QStringLiteral("-"))
                       .arg(map.contains("LapTimeValue") ? QString::number(map.value("LapTimeValue").toLongLong())
                                                         : QStringLiteral("-"));
        }
        return out;
    };
    QCOMPARE(laps(m_model->getListLapTimes(12, 1, 65535, true)),
             QStringList({"0/0/-/-", QStringLiteral("1/%1/%1/%1").arg(10 * S),
                          QStringLiteral("2/%1/%1/%2").arg(25 * S).arg(15 * S),
                          QStringLiteral("65535/%1/%1/%2").arg(40 * S).arg(15 * S)}));
    QCOMPARE(m_model->getListLapTimes(12, 1, 65535, true).last().toMap().value("Lap").toString(), QStringLiteral("F"));
    QCOMPARE(laps(m_model->getListLapTimes(12, 1, 2, false)),
             QStringList({QStringLiteral("1/%1/%1/%1").arg(10 * S), QStringLiteral("2/%1/%1/%2").arg(25 * S).arg(15 * S)}));
    const QVariantMap map = m_model->getMapLapTimes(12, 1, 65535);
    QCOMPARE(map.keys(), QStringList({"0", "1", "2", "65535"}));
    QVERIFY(!map.value("1").toMap().contains("TimeValue") && !map.value("1").toMap().contains("RowIndex"));

    // An annulled lap keeps its row, without a time.
    store(30, 1, 0, 0);
    store(30, 1, 1, 10 * S);
    EventPtr target = store(30, 1, 2, 20 * S);
    store(30, 1, 3, 30 * S);
    store(30, 1, 65535, 40 * S);
    EventModification annul;
    annul.orMask = quint64(Flags::ANN_FLAG);
    QVERIFY(m_model->modifyEvent(target, annul));
    const QVariantList rows = m_model->getListLapTimes(30, 1, 65535, false);
    QCOMPARE(rows.size(), 4);
    const QVariantMap missing = rows.at(1).toMap();
    QCOMPARE(missing.value("Lap").toString(), QStringLiteral("2"));
    QVERIFY(!missing.contains("TimeValue") && !missing.contains("SplitTime"));
    QCOMPARE(missing.value("LapTime").toString(), QString());

    // A finish without laps and without start; a run without events.
    store(20, 1, 65535, 50 * S);
    QCOMPARE(laps(m_model->getListLapTimes(20, 1, 65535, true)), QStringList({"0/-/-/-"}));
    QVERIFY(!m_model->getMapLapTimes(20, 1, 65535).contains("0"));
    QVERIFY(m_model->getListLapTimes(21, 1, 65535, true).isEmpty());
    // A finish after a start, not arrived: a "Final" row without split.
    store(22, 1, 0, 0);
    store(22, 1, 65535, 60 * S, Flags::NA_FLAG);
    QCOMPARE(laps(m_model->getListLapTimes(22, 1, 65535, false)), QStringList({QStringLiteral("65535/%1/-/-").arg(60 * S)}));
}

QTEST_MAIN(TestEventLinks)
#include "tst_eventlinks.moc"
