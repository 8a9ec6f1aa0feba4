// Built, never run by ctest: a 10,000-competitor list uploaded to the serial
// input over a loopback socket, from the first byte sent to the list stored,
// beside the same athletes applied directly through the athletes model's
// one-transaction replace.

#include "application.h"
#include "athleteslistmodelex.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "entitymetatypes.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "runningrace.h"
#include "serial.h"
#include "serialpathfinder.h"

#include <QQmlEngine>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;

namespace {

constexpr int Count = 10000;

} // namespace

class BenchSerialLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void competitorList();

private:
    QQmlEngine *m_engine = nullptr;
};

void BenchSerialLists::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixSerialListsBench"));
    Entities::registerMetaTypes();
    m_engine = new QQmlEngine(this);
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), m_engine->rootContext());
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
}

void BenchSerialLists::cleanupTestCase()
{
    application->deleteVars();
    application.reset();
}

void BenchSerialLists::competitorList()
{
    racefixture::RaceFile file;
    file.open();
    const QVariant raceId = daofixture::addRace(QStringLiteral("Bench"));
    auto entity = Biz::RacesBiz().getSingle(raceId, false);
    entity->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    auto race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), entity, true);
    race->init(QString(), false, false);
    application->setRunningRace(race);
    AthletesListModelEx *model = race->athletesModel;
    QVERIFY(model);

    QByteArray text = "$STARTL\r\n";
    QList<SerialUploadedAthlete> list;
    for (int i = 1; i <= Count; ++i) {
        SerialUploadedAthlete athlete;
        athlete.bib = uint(i);
        athlete.nation = QStringLiteral("ITA");
        athlete.surname = QStringLiteral("SURNAME%1").arg(i);
        athlete.name = QStringLiteral("Name %1").arg(i);
        list.append(athlete);
        text += QByteArray::number(i) + "\r\nITA\r\nSURNAME" + QByteArray::number(i) + "\r\nName_"
            + QByteArray::number(i) + "\r\n";
    }
    text += "$STOPL\r\n";

    // The serial input's worker, as the program runs it.
    Serial serial;
    serial.close();
    QThread thread;
    auto *finder = new SerialPathFinder(&serial);
    finder->moveToThread(&thread);
    connect(&thread, &QThread::started, finder, &SerialPathFinder::process);
    thread.start();

    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QTcpSocket sender;
    QElapsedTimer clock;
    clock.start();
    sender.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 5000));
    QTcpSocket *receiver = server.nextPendingConnection();
    connect(receiver, &QTcpSocket::readyRead, this, [&] { serial.receiveSocketData(receiver->readAll()); });
    sender.write(text);
    QVERIFY(QTest::qWaitFor([&] { return model->rowCount() == Count; }, 600000));
    const qint64 uploadMs = clock.elapsed();

    Q_EMIT finder->quit();
    thread.quit();
    QVERIFY(thread.wait(30000));
    delete finder;

    // The same athletes on an empty list, straight into the model.
    QVERIFY(model->replaceByBib({}));
    QCOMPARE(model->rowCount(), 0);
    clock.restart();
    QVERIFY(model->replaceByBib(SerialPathFinder::athletesOf(list)));
    const qint64 directMs = clock.elapsed();
    QCOMPARE(model->rowCount(), Count);

    qInfo().noquote() << QStringLiteral("%1 competitors, %2 bytes: upload over loopback %3 ms; direct replace %4 ms; "
                                        "ratio %5")
                             .arg(Count)
                             .arg(text.size())
                             .arg(uploadMs)
                             .arg(directMs)
                             .arg(double(uploadMs) / double(std::max<qint64>(1, directMs)), 0, 'f', 2);

    application->setRunningRace({});
    application->setIsRaceClosing(true);
    race->closeThreads();
    race->closeRace();
    application->setIsRaceClosing(false);
    race.reset();
    Dal_QxORM::closeThreadConnection();
}

QTEST_MAIN(BenchSerialLists)
#include "bench_seriallists.moc"
