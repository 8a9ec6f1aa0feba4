// The mirroring link: the frame reader and the checks of each message, the
// peers list, and the link of an open race against a peer that speaks the
// wire itself on a loopback socket.

#include "application.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventflags.h"
#include "eventsbiz.h"
#include "eventslistmodelex.h"
#include "kovnet.h"
#include "kovnetframes.h"
#include "kovnetlistmodel.h"
#include "kovnetpeer.h"
#include "kovnetthread.h"
#include "qxsqldatabase.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "../threadnames.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QUuid>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
namespace Flags = Dal::EventFlags;
using EventPtr = QSharedPointer<Entities::Event>;

namespace {

constexpr qint64 S = 50000;
constexpr qint64 T0 = 10 * 3600 * S;

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// count new events shaped like model: bibs 1 to 999 in turn, one a second.
QJsonArray newEventsLike(const QJsonObject &model, int count)
{
    QJsonArray data;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < count; ++i) {
        QJsonObject e = model;
        e.insert("idEvent", newUuid());
        e.insert("BibNumber", 1 + i % 999);
        e.insert("Ticks", T0 + qint64(i) * S);
        e.insert("LastModifiedDate", now);
        data.append(e);
    }
    return data;
}

int storedEvents()
{
    QSqlQuery query(qx::QxSqlDatabase::getDatabase());
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM Events")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

} // namespace

using namespace kovnettest;

class TestKovNet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void frameReader_data();
    void frameReader();
    void frameOverTheCap();
    void envelopes_data();
    void envelopes();
    void checks_data();
    void checks();

    void peersList();
    void properties();

    void masterPushesAndApplies();
    void badFramesChangeNothing_data();
    void badFramesChangeNothing();
    void messageThatNeverStoresIsRefused();
    void longListInSmallReads();
    void closeWhileApplyingLongList();
    void oneMessageOutstanding();
    void slaveRole();

private:
    EventPtr store(int bib, qint64 ticks);
    // The link as master with a peer connected and the push taken.
    void startMaster(Peer &peer);

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_raceId;
    QSharedPointer<RunningRace> m_race;
    EventsListModelEx *m_model = nullptr;
    KovNet *m_net = nullptr;
};

void TestKovNet::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixKovNet"));
    Entities::registerMetaTypes();
    m_engine = new QQmlEngine(this);
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), m_engine->rootContext());
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
}

void TestKovNet::cleanupTestCase()
{
    application->deleteVars();
    application.reset();
}

void TestKovNet::init()
{
    // The checks of frames and messages need no race.
    const QString name = QString::fromLatin1(QTest::currentTestFunction());
    for (const char *plain : {"frame", "envelopes", "checks"}) {
        if (name.startsWith(QLatin1String(plain)))
            return;
    }
    QSettings().remove(KovNet::ActiveSettingKey);
    QSettings().remove(KovNet::MasterSettingKey);
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    m_raceId = daofixture::addRace(QStringLiteral("Net"));
    auto race = Biz::RacesBiz().getSingle(m_raceId, false);
    race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    m_race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), race, true);
    m_race->init(QString(), false, false);
    application->setRunningRace(m_race);
    m_model = m_race->getEventsModel();
    m_net = m_race->getNet();
    QVERIFY(m_model && m_net);
    m_race->setProgramKind(10);
    // Every change in place, so that each makes one message.
    m_race->isCreateNewEventAfterChanges = false;
}

void TestKovNet::cleanup()
{
    if (!m_race)
        return;
    application->setRunningRace({});
    application->setIsRaceClosing(true);
    m_race->closeThreads();
    m_race->closeRace();
    application->setIsRaceClosing(false);
    m_race.reset();
    m_model = nullptr;
    m_net = nullptr;
    for (int k = 0; k < RawEventsListModel::ListCount; ++k)
        application->getRawEventsList(k)->clear();
    m_file.reset();
    Dal_QxORM::closeThreadConnection();
}

EventPtr TestKovNet::store(int bib, qint64 ticks)
{
    const EventPtr e = m_model->store(boost::none, bib, 1, 65535, 3, T0 + ticks, boost::none, boost::none, boost::none,
                                      boost::none, boost::none, quint64(Flags::withKindBits(0, 65535)));
    if (!e)
        qFatal("fixture event not stored");
    return e;
}

// ---- frames ----

void TestKovNet::frameReader_data()
{
    QTest::addColumn<QByteArrayList>("reads");
    QTest::addColumn<QByteArrayList>("frames");
    QTest::addColumn<int>("dropped");

    QTest::newRow("one frame") << QByteArrayList {"\t{a}\x02"} << QByteArrayList {"{a}"} << 0;
    QTest::newRow("two in one read") << QByteArrayList {"\t{a}\x02\t{b}\x02"} << QByteArrayList {"{a}", "{b}"} << 0;
    QTest::newRow("split over reads") << QByteArrayList {"\t{a", "bc", "}", "\x02\t{", "d}\x02"}
                                      << QByteArrayList {"{abc}", "{d}"} << 0;
    QTest::newRow("bytes before the first TAB") << QByteArrayList {"xyz}\x02", "\t{a}\x02"} << QByteArrayList {"{a}"}
                                                << 0;
    QTest::newRow("half frame, then a new one") << QByteArrayList {"\t{half", "\t{b}\x02"} << QByteArrayList {"{b}"}
                                                << 1;
    QTest::newRow("STX outside a frame") << QByteArrayList {"\x02\x02", "\t{a}\x02\x02"} << QByteArrayList {"{a}"}
                                         << 0;
    // UTF-8 cut in the middle of a character still makes one whole frame.
    const QByteArray text = QStringLiteral("{\"n\":\"Müller\"}").toUtf8();
    const int cut = int(text.indexOf("\xc3")) + 1;
    QTest::newRow("character split") << QByteArrayList {"\t" + text.left(cut), text.mid(cut) + "\x02"}
                                     << QByteArrayList {text} << 0;
}

void TestKovNet::frameReader()
{
    QFETCH(QByteArrayList, reads);
    QFETCH(QByteArrayList, frames);
    QFETCH(int, dropped);
    KovNetFrameReader reader;
    QByteArrayList got;
    for (const QByteArray &read : reads)
        got += reader.append(read);
    QCOMPARE(got, frames);
    QCOMPARE(reader.droppedFrames(), dropped);
    // The same bytes one at a time give the same frames.
    KovNetFrameReader byteReader;
    QByteArrayList byByte;
    for (const QByteArray &read : reads) {
        for (char c : read)
            byByte += byteReader.append(QByteArray(1, c));
    }
    QCOMPARE(byByte, frames);
}

void TestKovNet::frameOverTheCap()
{
    KovNetFrameReader reader(16);
    QVERIFY(reader.append("\t0123456789").isEmpty());
    QVERIFY(reader.append("0123456789").isEmpty());
    QCOMPARE(reader.droppedFrames(), 1);
    // Nothing of it is held, and the rest up to the next TAB is skipped.
    QCOMPARE(reader.pendingBytes(), 0);
    QVERIFY(reader.append("more}\x02").isEmpty());
    QCOMPARE(reader.append("\t{ok}\x02"), QByteArrayList {"{ok}"});
}

void TestKovNet::envelopes_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("good");
    QTest::addColumn<QString>("type");

    QTest::newRow("good") << QByteArray(R"({"Data":[],"Header":{"ID":"x1","Section":"","Type":"Events"}})") << true
                          << "Events";
    QTest::newRow("no section") << QByteArray(R"({"Data":[{}],"Header":{"ID":"x1","Type":"ACK"}})") << true << "ACK";
    QTest::newRow("not JSON") << QByteArray("{\"Data\":[") << false << "";
    QTest::newRow("an array") << QByteArray("[1,2]") << false << "";
    QTest::newRow("no header") << QByteArray(R"({"Data":[]})") << false << "";
    QTest::newRow("data not an array") << QByteArray(R"({"Data":{},"Header":{"ID":"x","Type":"Events"}})") << false
                                       << "";
    QTest::newRow("type a number") << QByteArray(R"({"Data":[],"Header":{"ID":"x","Type":5}})") << false << "";
    QTest::newRow("no ID") << QByteArray(R"({"Data":[],"Header":{"Type":"Events"}})") << false << "";
    QTest::newRow("ID too long") << QByteArray(R"({"Data":[],"Header":{"ID":")" + QByteArray(65, 'a')
                                               + R"(","Type":"Events"}})")
                                 << false << "";
    QTest::newRow("section a list") << QByteArray(R"({"Data":[],"Header":{"ID":"x","Section":[],"Type":"Commands"}})")
                                    << false << "";
    QTest::newRow("bad UTF-8") << QByteArray("{\"Data\":[],\"Header\":{\"ID\":\"\xff\xfe\",\"Type\":\"Events\"}}")
                               << false << "";
}

void TestKovNet::envelopes()
{
    QFETCH(QByteArray, frame);
    QFETCH(bool, good);
    QFETCH(QString, type);
    KovNetMessage message;
    QString error;
    QCOMPARE(KovNetMessages::read(frame, message, error), good);
    QCOMPARE(error.isEmpty(), good);
    if (good)
        QCOMPARE(message.type, type);
}

void TestKovNet::checks_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("passes");

    QTest::newRow("event with text ticks") << "Events" << "" << QByteArray(R"([{"BibNumber":1,"Ticks":"abc"}])")
                                           << false;
    QTest::newRow("event not an object") << "Events" << "" << QByteArray("[1]") << false;
    QTest::newRow("athlete bib out of range") << "Athletes" << "" << QByteArray(R"([{"BibNumber":70000}])") << false;
    QTest::newRow("athlete") << "Athletes" << "" << QByteArray(R"([{"BibNumber":7,"Surname":"A"}])") << true;
    QTest::newRow("commands, unknown section") << "Commands" << "Other" << QByteArray("[{}]") << false;
    QTest::newRow("commands") << "Commands" << "RaceSettings" << QByteArray("[{}]") << true;
    QTest::newRow("commands, not an object") << "Commands" << "Settings" << QByteArray("[3]") << false;
    QTest::newRow("displayboards, not objects") << "Displayboards" << "" << QByteArray("[\"x\"]") << false;
    QTest::newRow("dual timer items pass unread") << "DualTimerItems" << "" << QByteArray("[1,2]") << true;
    QTest::newRow("lower case kind passes unread") << "events" << "" << QByteArray("[1]") << true;
}

void TestKovNet::checks()
{
    QFETCH(QString, type);
    QFETCH(QString, section);
    QFETCH(QByteArray, data);
    QFETCH(bool, passes);
    KovNetMessage message {type, section, QStringLiteral("id"), QJsonDocument::fromJson(data).array()};
    bool passed = true;
    try {
        KovNetMessages::check(message);
    } catch (const std::exception &) {
        passed = false;
    }
    QCOMPARE(passed, passes);
    QCOMPARE(KovNetMessages::isAppliedKind(type), type != QLatin1String("DualTimerItems") && type != "events");
}

// ---- peers list ----

void TestKovNet::peersList()
{
    KovNetListModel model(m_race.data());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(model.empty());
    model.add({QStringLiteral("NetThread-10.0.0.2"), true, QStringLiteral("tcp://10.0.0.2:21969"), 5});
    model.add({QStringLiteral("B"), false, QStringLiteral("b"), 0});
    model.insert(1, KovNetPeer {QStringLiteral("C"), false, QStringLiteral("c:1"), 0});
    model.insert(9, KovNetPeer {QStringLiteral("D"), false, QString(), 0});
    QCOMPARE(model.rowCount(), 3);
    const QModelIndex first = model.index(0);
    QCOMPARE(model.data(first, KovNetListModel::NameRole).toString(), QStringLiteral("10.0.0.2"));
    QCOMPARE(model.data(first, KovNetListModel::EndPointRole).toString(), QStringLiteral("10.0.0.2"));
    QCOMPARE(model.data(first, KovNetListModel::BytesReceivedRole).toInt(), 5);
    QCOMPARE(model.data(model.index(1), KovNetListModel::EndPointRole).toString(), QStringLiteral("c"));
    QVERIFY(!model.data(first, Qt::DisplayRole).isValid());
    QCOMPARE(model.roleNames().value(KovNetListModel::IsConnectedRole), QByteArray("IsConnected"));
    model.update({QStringLiteral("C"), true, QStringLiteral("c"), 1});
    QVERIFY(model.data(model.index(1), KovNetListModel::IsConnectedRole).toBool());
    model.update({QStringLiteral("E"), true, QStringLiteral("e"), 1});
    QCOMPARE(model.rowCount(), 4);
    QVERIFY(model.removeRows(1, 5));
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(model.removeRows(-1, 1));
    QCOMPARE(model.rowCount(), 1);

    // The link is inactive: refresh takes every row away.
    model.refresh();
    QVERIFY(model.empty());
    // A master with a slave connected: one row, the link's address.
    m_net->setIsMaster(true);
    m_net->setIsActive(true);
    Peer peer;
    QVERIFY(peer.connectToLink());
    QTRY_COMPARE(m_net->getKovNetList().size(), 1);
    model.add({QStringLiteral("gone"), true, QString(), 0});
    model.refresh();
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.data(model.index(0), KovNetListModel::NameRole).toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(model.data(model.index(0), KovNetListModel::EndPointRole).toString(), QStringLiteral("127.0.0.1"));
    QVERIFY(model.data(model.index(0), KovNetListModel::IsConnectedRole).toBool());
    QVERIFY(model.clear());
    QVERIFY(model.clear());
}

// ---- the link of an open race ----

void TestKovNet::properties()
{
    QSignalSpy active(m_net, &KovNet::isActiveChanged);
    QSignalSpy master(m_net, &KovNet::isMasterChanged);
    // The role changes while the link is off: stored and told, nothing started.
    m_net->setIsMaster(true);
    QCOMPARE(master.count(), 1);
    QCOMPARE(m_net->threadCount(), 0);
    QVERIFY(!m_net->isConnected());
    m_net->setIsActive(true);
    m_net->setIsActive(true);
    QCOMPARE(active.count(), 1);
    QCOMPARE(m_net->threadCount(), 1);
    QVERIFY(m_net->isConnected());
    QVERIFY(m_net->getKovNetList().isEmpty());
    m_net->setIsActive(false);
    QCOMPARE(m_net->threadCount(), 0);

    // The application settings switch it on when a race opens.
    QSettings().setValue(KovNet::ActiveSettingKey, true);
    QSettings().setValue(KovNet::MasterSettingKey, false);
    m_net->loadApplicationSettings();
    QVERIFY(m_net->isActive());
    QVERIFY(!m_net->isMaster());
    QCOMPARE(m_net->threadCount(), 1);
    QSettings().remove(KovNet::ActiveSettingKey);
}

void TestKovNet::startMaster(Peer &peer)
{
    m_net->setIsMaster(true);
    m_net->setIsActive(true);
    QVERIFY(peer.connectToLink());
}

void TestKovNet::masterPushesAndApplies()
{
    EventPtr a = store(1, 10 * S);
    store(2, 20 * S);
    Peer peer;
    startMaster(peer);
    // Everything the race holds, each message acknowledged before the next.
    const QStringList pushed = peer.drain();
    for (const char *type : {"Athletes", "StartingLists", "Groups", "GroupBibs", "Events", "Commands"})
        QVERIFY2(pushed.contains(QLatin1String(type)), qPrintable(pushed.join(',')));
    QCOMPARE(pushed.count(QStringLiteral("Events")), 1);
    const QJsonArray events = peer.last(QStringLiteral("Events")).value("Data").toArray();
    QCOMPARE(events.size(), 2);

    // A second device is refused while the first is connected.
    Peer second;
    second.socket()->connectToHost(QStringLiteral("127.0.0.1"), KovNet::Port);
    QTRY_COMPARE(second.socket()->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(m_net->getKovNetList().size(), 1);

    // An event from the peer: stored, then acknowledged, and not sent back.
    const int sentBefore = m_net->sentMessages();
    QJsonObject received = events.at(0).toObject();
    const QString newId = newUuid();
    received.insert("idEvent", newId);
    received.insert("BibNumber", 7);
    received.insert("Ticks", T0 + 30 * S);
    received.insert("LastModifiedDate", QDateTime::currentMSecsSinceEpoch());
    const QString messageId = newUuid();
    const QByteArray frame = frameOf(QStringLiteral("Events"), QString(), messageId, {received});
    peer.write(frame);
    QJsonObject ack = peer.next();
    QCOMPARE(Peer::typeOf(ack), QStringLiteral("ACK"));
    QCOMPARE(Peer::idOf(ack), messageId);
    QVERIFY(ack.value("Data").toArray().isEmpty());
    const EventPtr stored = Biz::EventsBiz().findEvent(newId, false);
    QVERIFY(stored);
    QCOMPARE(stored->getBibNumber(), 7);
    QVERIFY(!(stored->getFlag() & Flags::OWNER_FLAG));
    QCOMPARE(storedEvents(), 3);
    QCOMPARE(m_net->appliedMessages(), 1);

    // The same message again (its acknowledgement was lost): acknowledged, not applied twice.
    peer.write(frame);
    QCOMPARE(Peer::idOf(peer.next()), messageId);
    QCOMPARE(m_net->appliedMessages(), 1);
    QCOMPARE(storedEvents(), 3);

    // Neither message went back to the peer.
    QTest::qWait(300);
    QVERIFY(!peer.hasFrame());
    QCOMPARE(m_net->sentMessages(), sentBefore);

    // A change made here crosses once.
    EventModification change;
    change.Ticks = T0 + 11 * S;
    QVERIFY(m_model->modifyEvent(a, change));
    const QJsonObject changed = peer.next();
    QCOMPARE(Peer::typeOf(changed), QStringLiteral("Events"));
    QCOMPARE(changed.value("Data").toArray().at(0).toObject().value("Ticks").toInteger(), T0 + 11 * S);
    peer.ack(Peer::idOf(changed));
    QCOMPARE(m_net->sentMessages(), sentBefore + 1);

    // The peer goes; a new one gets everything again.
    peer.socket()->abort();
    QTRY_VERIFY(m_net->getKovNetList().isEmpty());
    Peer again;
    QVERIFY(again.connectToLink());
    QVERIFY(again.drain().contains(QStringLiteral("Events")));
    QCOMPARE(again.last(QStringLiteral("Events")).value("Data").toArray().size(), 3);
}

void TestKovNet::badFramesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("acknowledged");

    const QString id = QStringLiteral("bad-1");
    QTest::newRow("garbage") << QByteArray("\x01\xff garbage \x7f") << false;
    QTest::newRow("half frame") << QByteArray("\t{\"Data\":[{\"BibNumber\":") << false;
    QTest::newRow("invalid JSON") << QByteArray("\t{\"Data\":[}\x02") << false;
    QTest::newRow("no envelope") << QByteArray("\t{\"a\":1}\x02") << false;
    QTest::newRow("wrong types") << frameOf("Events", "", id, {QJsonObject {{"BibNumber", "x"}, {"Ticks", true}}})
                                 << true;
    QTest::newRow("event bib out of range") << frameOf("Events", "", id,
                                                       {QJsonObject {{"idEvent", newUuid()}, {"BibNumber", -5},
                                                                     {"Run", 1}, {"LogicalChannel", 65535},
                                                                     {"Ticks", T0}}})
                                            << true;
    QTest::newRow("athletes with one bad record")
        << frameOf("Athletes", "", id, {QJsonObject {{"BibNumber", 3}}, QJsonObject {{"BibNumber", "three"}}}) << true;
    QTest::newRow("commands of another section") << frameOf("Commands", "Other", id, {QJsonObject {}}) << true;
    QTest::newRow("dual timer items") << frameOf("DualTimerItems", "", id, {QJsonObject {{"a", 1}}}) << true;
    QTest::newRow("unknown kind") << frameOf("events", "", id, {QJsonObject {{"a", 1}}}) << true;
    QTest::newRow("empty data") << frameOf("Athletes", "", id, {}) << true;
}

void TestKovNet::badFramesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, acknowledged);
    store(1, 10 * S);
    Peer peer;
    startMaster(peer);
    peer.drain();
    const int events = storedEvents();
    QSqlQuery query(qx::QxSqlDatabase::getDatabase());
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM Athletes")) && query.next());
    const int athletes = query.value(0).toInt();

    peer.write(bytes);
    const QJsonObject reply = peer.next(acknowledged ? 10000 : 700);
    QCOMPARE(!reply.isEmpty(), acknowledged);
    if (acknowledged)
        QCOMPARE(Peer::typeOf(reply), QStringLiteral("ACK"));
    QCOMPARE(m_net->appliedMessages(), 0);
    QCOMPARE(storedEvents(), events);
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM Athletes")) && query.next());
    QCOMPARE(query.value(0).toInt(), athletes);

    // The link goes on: a good message after the bad one is applied.
    QJsonObject good = peer.last(QStringLiteral("Events")).value("Data").toArray().at(0).toObject();
    good.insert("idEvent", newUuid());
    good.insert("LastModifiedDate", QDateTime::currentMSecsSinceEpoch());
    const QString id = newUuid();
    peer.write(frameOf(QStringLiteral("Events"), QString(), id, {good}));
    QCOMPARE(Peer::idOf(peer.next()), id);
    QCOMPARE(storedEvents(), events + 1);
}

void TestKovNet::messageThatNeverStoresIsRefused()
{
    store(1, 10 * S);
    Peer peer;
    startMaster(peer);
    peer.drain();
    // Ranges of a group this race does not have: every attempt to store them fails the same way.
    const QString id = newUuid();
    const QByteArray frame = frameOf(QStringLiteral("GroupBibs"), QString(), id,
                                     {QJsonObject {{"idGroupBib", newUuid()}, {"idGroup", newUuid()},
                                                   {"BibFrom", 1}, {"BibTo", 5}}});
    // Resends are waited for a while, as a busy database would be...
    for (int attempt = 1; attempt < KovNetThread::StoreAttempts; ++attempt) {
        peer.write(frame);
        QVERIFY2(peer.next(300).isEmpty(), qPrintable(QString::number(attempt)));
    }
    // ...then the message is refused: acknowledged, nothing stored, and again if it comes again.
    peer.write(frame);
    QCOMPARE(Peer::idOf(peer.next()), id);
    peer.write(frame);
    QCOMPARE(Peer::idOf(peer.next()), id);
    QSqlQuery query(qx::QxSqlDatabase::getDatabase());
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM GroupBibs")) && query.next());
    QCOMPARE(query.value(0).toInt(), 0);
    QCOMPARE(m_net->appliedMessages(), 0);

    // The link goes on: what comes behind it is applied.
    const int events = storedEvents();
    QJsonObject good = peer.last(QStringLiteral("Events")).value("Data").toArray().at(0).toObject();
    good.insert("idEvent", newUuid());
    good.insert("LastModifiedDate", QDateTime::currentMSecsSinceEpoch());
    const QString next = newUuid();
    peer.write(frameOf(QStringLiteral("Events"), QString(), next, {good}));
    QCOMPARE(Peer::idOf(peer.next()), next);
    QCOMPARE(storedEvents(), events + 1);
}

void TestKovNet::longListInSmallReads()
{
    store(1, 10 * S);
    Peer peer;
    startMaster(peer);
    peer.drain();
    const QJsonObject model = peer.last(QStringLiteral("Events")).value("Data").toArray().at(0).toObject();
    constexpr int Count = 20000;
    const QJsonArray data = newEventsLike(model, Count);
    const QString id = newUuid();
    const QByteArray frame = frameOf(QStringLiteral("Events"), QString(), id, data);
    const int before = storedEvents();
    for (qsizetype at = 0; at < frame.size(); at += 1400) {
        peer.socket()->write(frame.mid(at, 1400));
        peer.socket()->flush();
        if ((at / 1400) % 200 == 0)
            QTest::qWait(1);
    }
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!peer.nextAck(id, 120000).isEmpty());
    qInfo() << Count << "events applied in" << clock.elapsed() << "ms";
    QCOMPARE(storedEvents(), before + Count);
    QCOMPARE(m_net->appliedMessages(), 1);
    // A resend that crossed the acknowledgement stores nothing more.
    peer.write(frame);
    QVERIFY(!peer.nextAck(id, 60000).isEmpty());
    QCOMPARE(storedEvents(), before + Count);
    QCOMPARE(m_net->appliedMessages(), 1);
}

// The race closes while the link still works through the outputs of a long
// list it has stored: the link's thread ends before the race's models go,
// and every stored event stays.
void TestKovNet::closeWhileApplyingLongList()
{
    store(1, 10 * S);
    Peer peer;
    startMaster(peer);
    peer.drain();
    const QJsonObject model = peer.last(QStringLiteral("Events")).value("Data").toArray().at(0).toObject();
    constexpr int Count = 12000;
    const QJsonArray data = newEventsLike(model, Count);
    const int before = storedEvents();
    peer.write(frameOf(QStringLiteral("Events"), QString(), newUuid(), data));
    QTRY_VERIFY_WITH_TIMEOUT(storedEvents() == before + Count, 120000);

    application->setRunningRace({});
    application->setIsRaceClosing(true);
    m_race->closeThreads();
    m_race->closeRace();
    application->setIsRaceClosing(false);
    QVERIFY2(!testsupport::threadNames().contains(QStringLiteral("NetThread-127.0")),
             "the link's thread outlived its race");
    m_race.reset();
    m_model = nullptr;
    m_net = nullptr;
    QCOMPARE(storedEvents(), before + Count);
}

void TestKovNet::oneMessageOutstanding()
{
    EventPtr a = store(1, 10 * S);
    Peer peer;
    startMaster(peer);
    peer.drain();
    EventModification first;
    first.Ticks = T0 + 12 * S;
    QVERIFY(m_model->modifyEvent(a, first));
    EventModification second;
    second.Ticks = T0 + 13 * S;
    QVERIFY(m_model->modifyEvent(a, second));
    const QJsonObject one = peer.next();
    QCOMPARE(one.value("Data").toArray().at(0).toObject().value("Ticks").toInteger(), T0 + 12 * S);
    // Unacknowledged: the same frame again after the resend interval, nothing behind it.
    QElapsedTimer clock;
    clock.start();
    const QJsonObject resent = peer.next(6000);
    QVERIFY(clock.elapsed() >= 2500);
    QCOMPARE(Peer::idOf(resent), Peer::idOf(one));
    // An acknowledgement of another message removes nothing.
    peer.ack(newUuid());
    QCOMPARE(Peer::idOf(peer.next(6000)), Peer::idOf(one));
    peer.ack(Peer::idOf(one));
    const QJsonObject two = peer.next(2000);
    QVERIFY(Peer::idOf(two) != Peer::idOf(one));
    QCOMPARE(two.value("Data").toArray().at(0).toObject().value("Ticks").toInteger(), T0 + 13 * S);
    peer.ack(Peer::idOf(two));
    QTest::qWait(3500);
    QVERIFY(!peer.hasFrame());
}

void TestKovNet::slaveRole()
{
    EventPtr a = store(1, 10 * S);
    QTcpServer master;
    QVERIFY(master.listen(QHostAddress::LocalHost, KovNet::Port));
    m_net->setIsMaster(false);
    m_net->setIsActive(true);
    QTRY_VERIFY(master.hasPendingConnections());
    Peer peer(master.nextPendingConnection());
    QTRY_COMPARE(m_net->getKovNetList().size(), 1);
    // A slave pushes nothing when it connects.
    QVERIFY(peer.next(700).isEmpty());
    // What the master sends is applied.
    QJsonObject event {{"idEvent", newUuid()}, {"BibNumber", 9}, {"Run", 1}, {"PhysicalChannel", 3},
                       {"LogicalChannel", 65535}, {"Flag", 0}, {"Ticks", T0 + 40 * S},
                       {"LastModifiedDate", QDateTime::currentMSecsSinceEpoch()}};
    const QString id = newUuid();
    peer.write(frameOf(QStringLiteral("Events"), QString(), id, {event}));
    QCOMPARE(Peer::idOf(peer.next()), id);
    QVERIFY(Biz::EventsBiz().findEvent(event.value("idEvent").toString(), false));
    QVERIFY(peer.next(500).isEmpty());
    // An event made on the slave reaches the master.
    EventModification change;
    change.Ticks = T0 + 14 * S;
    QVERIFY(m_model->modifyEvent(a, change));
    const QJsonObject sent = peer.next();
    QCOMPARE(Peer::typeOf(sent), QStringLiteral("Events"));
    QCOMPARE(sent.value("Data").toArray().at(0).toObject().value("idEvent").toString(), a->getIdEvent().toString());
}

QTEST_MAIN(TestKovNet)
#include "tst_kovnet.moc"
