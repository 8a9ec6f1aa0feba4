// Built, never run by ctest: the push of 20,000 events to a slave, from the
// connection to the acknowledgement of the stored list, beside the bare
// transfer of the same bytes over a loopback socket and a bare upsert of the
// same rows in one transaction.

#include "application.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "entitymetatypes.h"
#include "kovnetpeer.h"
#include "qxsqldatabase.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "runningrace.h"

#include <QQmlEngine>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QUuid>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
using namespace kovnettest;

namespace {

constexpr int Count = 20000;
constexpr qint64 T0 = 10LL * 3600 * 50000;

} // namespace

class BenchKovNet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void push();

private:
    QQmlEngine *m_engine = nullptr;
};

void BenchKovNet::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixKovNetBench"));
    Entities::registerMetaTypes();
    m_engine = new QQmlEngine(this);
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), m_engine->rootContext());
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
}

void BenchKovNet::cleanupTestCase()
{
    application->deleteVars();
    application.reset();
}

void BenchKovNet::push()
{
    racefixture::RaceFile file;
    file.open();
    const QVariant raceId = daofixture::addRace(QStringLiteral("Bench"));
    auto entity = Biz::RacesBiz().getSingle(raceId, false);
    entity->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    auto race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), entity, true);
    race->init(QString(), false, false);
    application->setRunningRace(race);

    QJsonArray data;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < Count; ++i) {
        data.append(QJsonObject {{"idEvent", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                 {"RowIndex", 0}, {"BibNumber", 1 + i}, {"Run", 1}, {"PhysicalChannel", 3},
                                 {"LogicalChannel", 65535}, {"Flag", 0}, {"Ticks", T0 + qint64(i) * 50000},
                                 {"LastModifiedDate", now}});
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray frame = frameOf(QStringLiteral("Events"), QString(), id, data);

    // The link: this process is the master, the race's link the slave.
    QTcpServer master;
    QVERIFY(master.listen(QHostAddress::LocalHost, KovNet::Port));
    QElapsedTimer clock;
    clock.start();
    race->getNet()->setIsMaster(false);
    race->getNet()->setIsActive(true);
    QVERIFY(QTest::qWaitFor([&] { return master.hasPendingConnections(); }, 5000));
    Peer peer(master.nextPendingConnection());
    peer.write(frame);
    QVERIFY(!peer.nextAck(id, 600000).isEmpty());
    const qint64 linkMs = clock.elapsed();

    // The bare transfer of the same bytes.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QTcpSocket sender;
    clock.restart();
    sender.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 5000));
    QTcpSocket *receiver = server.nextPendingConnection();
    qsizetype received = 0;
    connect(receiver, &QTcpSocket::readyRead, this, [&] { received += receiver->readAll().size(); });
    sender.write(frame);
    QVERIFY(QTest::qWaitFor([&] { return received >= frame.size(); }, 60000));
    const qint64 transferMs = clock.elapsed();

    // The bare upsert of the same rows, read from the same text.
    clock.restart();
    const QJsonArray rows = QJsonDocument::fromJson(frame.mid(1, frame.size() - 2)).object().value("Data").toArray();
    QSqlDatabase db = qx::QxSqlDatabase::getDatabase();
    QVERIFY(db.transaction());
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO Events (idEvent, idRace, LastModifiedDate, RowIndex, BibNumber, "
                                 "Run, Ticks, PhysicalChannel, LogicalChannel, Flag) VALUES (:id, :race, :modified, "
                                 ":row, :bib, :run, :ticks, :physical, :logical, :flag)"));
    for (const QJsonValue &value : rows) {
        const QJsonObject o = value.toObject();
        query.bindValue(":id", o.value("idEvent").toString());
        query.bindValue(":race", raceId);
        query.bindValue(":modified", o.value("LastModifiedDate").toInteger());
        query.bindValue(":row", o.value("RowIndex").toInteger());
        query.bindValue(":bib", o.value("BibNumber").toInteger());
        query.bindValue(":run", o.value("Run").toInteger());
        query.bindValue(":ticks", o.value("Ticks").toInteger());
        query.bindValue(":physical", o.value("PhysicalChannel").toInteger());
        query.bindValue(":logical", o.value("LogicalChannel").toInteger());
        query.bindValue(":flag", o.value("Flag").toInteger());
        QVERIFY(query.exec());
    }
    QVERIFY(db.commit());
    const qint64 upsertMs = clock.elapsed();

    const qint64 bare = std::max<qint64>(1, transferMs + upsertMs);
    qInfo().noquote() << QStringLiteral("%1 events, %2 bytes: link %3 ms; bare transfer %4 ms + bare upsert %5 ms; "
                                        "ratio %6")
                             .arg(Count)
                             .arg(frame.size())
                             .arg(linkMs)
                             .arg(transferMs)
                             .arg(upsertMs)
                             .arg(double(linkMs) / double(bare), 0, 'f', 1);

    application->setRunningRace({});
    application->setIsRaceClosing(true);
    race->closeThreads();
    race->closeRace();
    application->setIsRaceClosing(false);
    race.reset();
    Dal_QxORM::closeThreadConnection();
}

QTEST_MAIN(BenchKovNet)
#include "bench_kovnet.moc"
