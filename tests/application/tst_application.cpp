#include "application.h"
#include "eventgenerator.h"
#include "imageprovider.h"
#include "infobarmessage.h"
#include "keyemitter.h"
#include "handleevents.h"
#include "handleprotobufbtthread.h"
#include "serialpathfinder.h"
#include "serialscheduler.h"
#include "servicethread.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "kov3enum.h"
#include "timecontext.h"
#include "utils.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <thread>

using namespace Vq::Kov3::UI;

class TestApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void rawEventsLists();
    void synchronizationFromAWorker();
    void channelNames_data();
    void channelNames();
    void offeredChannels();
    void radioChannelBit();
    void workersStopAndRestart();
    void helperObjects();
    void generatorReachesEventIntake();
    void closeRaceWithoutRace();
    void deviceTexts_data();
    void deviceTexts();
    void startUpCompletion();
    void closeRaceReentered();
    void notifyEventChanged_data();
    void notifyEventChanged();
};

void TestApplication::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvix"));
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), nullptr);
    application->createRawEventsLists();
}

void TestApplication::cleanupTestCase()
{
    application->closeThreads();
    application->deleteVars();
    application.reset();
}

void TestApplication::rawEventsLists()
{
    for (int i = 0; i < Application::RawEventsListCount; ++i) {
        QVERIFY(application->getRawEventsList(i));
        QCOMPARE(application->getRawEventsList(i)->listKind(), i);
        QCOMPARE(application->getRawEventsList(i)->parent(), application.data());
    }
    QVERIFY(!application->isBufferedEvent());
}

void TestApplication::channelNames_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("name");
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("1") << 1 << QStringLiteral("Line  Start");
    QTest::newRow("12") << 12 << QStringLiteral("Keyb. Stop ");
    QTest::newRow("16") << 16 << QStringLiteral("POD 0 In 1 ");
    QTest::newRow("167") << 167 << QStringLiteral("POD 9 In 8 ");
    QTest::newRow("24") << 24 << QString();
    QTest::newRow("186") << 186 << QStringLiteral("Rad 1 Lap A");
    QTest::newRow("207") << 207 << QStringLiteral("VNT   Stop ");
    QTest::newRow("215") << 215 << QStringLiteral("NET   N 7  ");
    QTest::newRow("217") << 217 << QStringLiteral("PC ");
    QTest::newRow("220") << 220 << QString();
    QTest::newRow("255") << 255 << QStringLiteral("Rad B Stop ");
    QTest::newRow("288") << 288 << QStringLiteral("PODR1  In1 ");
    QTest::newRow("299") << 299 << QStringLiteral("PODR1  In12");
    QTest::newRow("300") << 300 << QString();
    QTest::newRow("539") << 539 << QStringLiteral("PODR16 In12");
    QTest::newRow("544") << 544 << QStringLiteral("BT    Start");
    QTest::newRow("569") << 569 << QStringLiteral("C9         ");
    QTest::newRow("570") << 570 << QString();
}

void TestApplication::channelNames()
{
    QFETCH(int, channel);
    QFETCH(QString, name);
    QCOMPARE(Utils::getPhysicalChannelString(channel), name);
}

void TestApplication::offeredChannels()
{
    const QVariantList offered = application->getPhysicalChannelStrings();
    QCOMPARE(offered.size(), 241);
    QCOMPARE(offered.first().toMap().value(QStringLiteral("Key")), QVariant(QStringLiteral("1")));
    QCOMPARE(offered.first().toMap().value(QStringLiteral("Value")), QVariant(QStringLiteral("Line  Start")));
    QCOMPARE(offered.last().toMap().value(QStringLiteral("Key")), QVariant(QStringLiteral("544")));
    QCOMPARE(offered.last().toMap().value(QStringLiteral("Value")), QVariant(QStringLiteral("BT    Start")));
}

void TestApplication::radioChannelBit()
{
    QCOMPARE(application->getRadioChannelBit(33), int((application->radioChannel() >> 1) & 1u));
}

void TestApplication::helperObjects()
{
    // Owned for the whole run, in the GUI thread, without a QML parent.
    for (QObject *helper : {static_cast<QObject *>(application->keyEmitter()),
                            static_cast<QObject *>(application->eventGenerator()),
                            static_cast<QObject *>(application->infoBarMessage())}) {
        QVERIFY(helper);
        QCOMPARE(helper->thread(), QThread::currentThread());
    }
    // Without a QML engine there is no picture provider.
    QCOMPARE(application->imageProvider(), nullptr);
}

void TestApplication::generatorReachesEventIntake()
{
    application->startThreads();
    HandleEvents *intake = application->handleEventsThread();
    QVERIFY(intake);
    const int before = intake->receivedEventInputs();
    // On the line-test screen the intake reports each edge of the status
    // channels: the press arrives as C0 falling, the release as C0 rising.
    application->setIsInStatusLine(true);
    const auto leave = qScopeGuard([] { application->setIsInStatusLine(false); });
    QSignalSpy edges(application.data(), &Application::statusLineEvent);
    application->eventGenerator()->generateEvent(EventGenerator::EVT_GEN_TYPE_C0, true);
    application->eventGenerator()->generateEvent(EventGenerator::EVT_GEN_TYPE_C0, false);
    QTRY_COMPARE(intake->receivedEventInputs(), before + 2);
    QTRY_COMPARE(edges.size(), 2);
    QCOMPARE(edges.at(0), (QList<QVariant>{560u, true}));
    QCOMPARE(edges.at(1), (QList<QVariant>{560u, false}));
}

void TestApplication::workersStopAndRestart()
{
    application->startThreads();
    QVERIFY(application->handleEventsThread() && application->serviceThread());
    QCOMPARE(application->handleProtobufBTThread()->thread()->objectName(), QStringLiteral("Handle Bt Protobuf Thread"));
    application->suspendThreads();
    QVERIFY(application->handleEventsThread()->isSuspended());
    application->resumeThreads();
    QVERIFY(!application->handleEventsThread()->isSuspended());
    application->closeThreads();
    QVERIFY(!application->handleEventsThread() && !application->serialPathFinder() && !application->serialScheduler()
            && !application->serviceThread() && !application->handleProtobufBTThread());
    // A second close finds nothing to do; a start brings all five back.
    application->closeThreads();
    application->startThreads();
    QVERIFY(application->handleEventsThread() && application->serialPathFinder() && application->serialScheduler()
            && application->serviceThread() && application->handleProtobufBTThread());
    QVERIFY(!application->cyclicHandler());
    application->closeThreads();
}

// The interface reads these by name; a desktop has none of them.
void TestApplication::deviceTexts_data()
{
    QTest::addColumn<QByteArray>("method");
    for (const char *method : {"getSerialNumber", "getHostname", "getAppBuildInfo", "getOsBuildDate",
                               "getTuVersionNumber"})
        QTest::newRow(method) << QByteArray(method);
}

void TestApplication::deviceTexts()
{
    QFETCH(QByteArray, method);
    QString text = QStringLiteral("unset");
    QVERIFY(QMetaObject::invokeMethod(application.data(), method.constData(), Q_RETURN_ARG(QString, text)));
    QCOMPARE(text, QString());
}

// Written once by the interface when start-up has finished; each change is notified once.
void TestApplication::startUpCompletion()
{
    QSignalSpy spy(application.data(), &Application::isCompletedChanged);
    QCOMPARE(application->property("isCompleted").toBool(), false);
    QVERIFY(application->setProperty("isCompleted", true));
    QVERIFY(application->setProperty("isCompleted", true));
    QCOMPARE(application->isCompleted(), true);
    QCOMPARE(spy.count(), 1);
    application->setIsCompleted(false);
    QCOMPARE(spy.count(), 2);
}

void TestApplication::closeRaceWithoutRace()
{
    QSignalSpy closed(application.data(), &Application::raceIsClosed);
    application->closeRace();
    QCOMPARE(closed.count(), 0);
    QVERIFY(!application->isRaceClosing());
}

void TestApplication::closeRaceReentered()
{
    application->setRunningRace(QSharedPointer<RunningRace>::create());
    QSignalSpy closed(application.data(), &Application::raceIsClosed);
    // A close reached again from inside the close returns at once instead of
    // waiting for the lock its own thread holds.
    int nested = 0;
    auto connection = connect(application.data(), &Application::raceIsClosing, this, [&]() {
        ++nested;
        application->closeRace(false);
    });
    QTest::ignoreMessage(QtDebugMsg, "closeRace already running");
    application->closeRace(false);
    disconnect(connection);
    QCOMPARE(nested, 1);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!application->runningRace());
    QVERIFY(!application->isRaceClosing());
}

void TestApplication::notifyEventChanged_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("notifyOthers");
    QTest::addColumn<quint32>("flag");
    QTest::addColumn<QVariant>("aux");
    QTest::addColumn<int>("posted");   // commands in mailbox 3 after two calls
    QTest::addColumn<int>("command");  // of the first one
    QTest::addColumn<QVariant>("value1");
    const QVariant handle(QStringLiteral("event-1"));
    QTest::newRow("stopwatch: one refresh") << 10 << true << 0u << QVariant() << 1 << 13 << QVariant();
    QTest::newRow("backup: one refresh") << 11 << true << 0u << QVariant() << 1 << 13 << QVariant();
    QTest::newRow("stopwatch: not told") << 10 << false << 0u << QVariant() << 0 << 0 << QVariant();
    QTest::newRow("single start: not here") << 0 << true << 0u << QVariant() << 0 << 0 << QVariant();
    QTest::newRow("swimming with aux") << 5 << true << 0u << QVariant(4) << 2 << 13 << QVariant(4);
    QTest::newRow("swimming without aux") << 5 << true << 0u << QVariant() << 2 << 14 << QVariant(2);
    QTest::newRow("swimming, annulled skip") << 5 << true << 0x8020u << QVariant() << 0 << 0 << QVariant();
    // The refresh posted carries no event, so it never matches the next look-up.
    QTest::newRow("simple stopwatch") << 2 << true << 0u << QVariant() << 2 << 13 << QVariant();
    QTest::newRow("simple stopwatch annulled") << 2 << true << 0x20u << QVariant() << 2 << 13 << handle;
    QTest::newRow("training light") << 8 << true << 0u << QVariant() << 1 << 13 << handle;
    QTest::newRow("training light annulled") << 8 << true << 0x20u << QVariant() << 2 << 13 << QVariant();
}

void TestApplication::notifyEventChanged()
{
    QFETCH(int, kind);
    QFETCH(bool, notifyOthers);
    QFETCH(quint32, flag);
    QFETCH(QVariant, aux);
    QFETCH(int, posted);
    while (Utils::takeMailbox(3, 0)) {
    }
    auto race = QSharedPointer<RunningRace>::create();
    race->setProgramKind(kind);
    application->setRunningRace(race);
    EventChange event;
    event.run = 2;
    event.flag = flag;
    if (aux.isValid())
        event.aux = aux.toInt();
    event.event = QStringLiteral("event-1");
    Utils::notifyEventChanged(&event, false, notifyOthers);
    Utils::notifyEventChanged(&event, false, notifyOthers);
    application->setRunningRace({});

    QCOMPARE(application->mailbox(3)->count(), posted);
    if (posted) {
        const auto first = Utils::takeMailbox(3, 0);
        QVERIFY(first);
        QTEST(first->command, "command");
        QTEST(first->value1, "value1");
    }
    while (Utils::takeMailbox(3, 0)) {
    }
}

// The record of a synchronisation made in a worker reaches the application
// in its own thread, by a queued call.
void TestApplication::synchronizationFromAWorker()
{
    QThread *changedIn = nullptr;
    int changes = 0;
    const auto connection = connect(application.data(), &Application::synchronizationOriginChanged,
                                    application.data(), [&] {
                                        changedIn = QThread::currentThread();
                                        ++changes;
                                    }, Qt::DirectConnection);
    std::thread worker([] {
        TimeContext::setLastSynchronization(Kov3Enum::SYNC_LINE_ORIGIN, 4321, TimeContext::OptionalTicks(7), boost::none);
    });
    worker.join();
    QCOMPARE(changes, 0);
    QTRY_COMPARE(changes, 1);
    QCOMPARE(changedIn, QThread::currentThread());
    QCOMPARE(application->synchronizationOrigin(), int(Kov3Enum::SYNC_LINE_ORIGIN));
    disconnect(connection);
}

QTEST_GUILESS_MAIN(TestApplication)
#include "tst_application.moc"
