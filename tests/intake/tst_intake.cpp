// The event intake and its dispatcher over an open race: the impulse filters,
// the routes of an impulse (queued, memo, skipped, locked, printed, journaled
// only), the tones, the hold-off, the journal's replay when the race opens and
// its clearing when the race closes. The worker runs in the test's thread, so
// every call it makes into the lists and the events model is direct.

#include "application.h"
#include "daofixture.h"
#include "dbsession.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "handleevents.h"
#include "kov3enum.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "configurationsbiz.h"
#include "raweventsbiz.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "systemhw.h"

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QRegularExpression>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <limits>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
namespace Flags = Dal::EventFlags;
using EventPtr = QSharedPointer<Entities::Event>;

namespace {

constexpr qint64 T0 = 1000000000;

QSharedPointer<Entities::Race> loadRace(const QVariant &id)
{
    auto race = Biz::RacesBiz().getSingle(id, false);
    race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    return race;
}

protoTimingd::EventInput impulse(int channel, qint64 ticks, bool falling = true,
                                 quint32 id = HandleEvents::NoMessageId)
{
    protoTimingd::EventInput input;
    input.set_eventid(id);
    input.set_ticks(ticks);
    input.set_type(static_cast<protoTimingd::EventType>(channel));
    input.set_edge(falling ? protoTimingd::EDGE_FALLING : protoTimingd::EDGE_RISING);
    return input;
}

QList<EventPtr> journal()
{
    return Biz::RawEventsBiz().list(false);
}

QList<EventPtr> queued(int kind)
{
    return RawEventsListModel::list(kind)->events();
}

} // namespace

class TestIntake : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void routes_data();
    void routes();
    void filters_data();
    void filters();
    void otherCarriers_data();
    void otherCarriers();
    void synchroPulse_data();
    void synchroPulse();
    void holdoff_data();
    void holdoff();
    void replayOnOpen();
    void recoveryImpulsesWaitForTheRace();
    void closeKeepsUnconfirmed();
    void journalSetAsideNotDeleted();

private:
    void openRace();
    void closeRace();
    // One impulse through the intake; the tones it made.
    QList<int> send(const protoTimingd::EventInput &input);

    QQmlEngine *m_engine = nullptr;
    QTemporaryDir m_dir;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_raceId;
    QSharedPointer<RunningRace> m_race;
    std::unique_ptr<HandleEvents> m_intake;
};

void TestIntake::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixIntake"));
    Entities::registerMetaTypes();
    registerTimingdMetaTypes();
    qApp->setProperty("DATABASE_SCRIPT_RAW_EVENTS", QStringLiteral(":/RawEventsDB.sql"));
    qApp->setProperty("DB_DIR", m_dir.path());
    m_engine = new QQmlEngine(this);
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), m_engine->rootContext());
    application->createRawEventsLists();
    application->createDeviceObjects();
    // The tones are still asked for, only not played.
    application->setBeepEnabled(false);
    RunningRace::setPumpInterval(0);
}

void TestIntake::cleanupTestCase()
{
    application->deleteVars();
    application.reset();
}

void TestIntake::init()
{
    qApp->setProperty("DATABASE_NAME_RAW_EVENTS",
                      m_dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".db")));
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    m_raceId = daofixture::addRace(QStringLiteral("Intake"));
    m_intake = std::make_unique<HandleEvents>();
    m_intake->process();
    openRace();
}

void TestIntake::cleanup()
{
    closeRace();
    m_intake->quitHandler();
    m_intake.reset();
    for (int kind = 0; kind < RawEventsListModel::ListCount; ++kind)
        RawEventsListModel::list(kind)->clear();
    application->systemHw()->setAllLineStatusLocked(false);
    application->setRaceRecoveryMember(false);
    m_file.reset();
    Dal_QxORM::closeThreadConnection();
}

void TestIntake::openRace()
{
    m_race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), loadRace(m_raceId), true);
    m_race->init(QString(), false, false);
    // Impulses of the tests come close together unless a test sets a hold-off.
    m_race->setHoldoffTimes(uint(Flags::QNO_LOGICAL_CHANNEL), 0);
    application->setRunningRace(m_race);
    m_intake->onRaceIsOpen();
}

void TestIntake::closeRace()
{
    if (!m_race)
        return;
    application->setRunningRace({});
    application->setIsRaceClosing(true);
    m_race->closeThreads();
    m_race->closeRace();
    m_race.reset();
}

QList<int> TestIntake::send(const protoTimingd::EventInput &input)
{
    QSignalSpy tones(application->systemHw(), &SystemHw::soundRequested);
    m_intake->eventInputReceived(input);
    QList<int> result;
    for (const QList<QVariant> &tone : std::as_const(tones))
        result << tone.at(0).toInt();
    return result;
}

// Where one falling impulse ends: the list it is queued in (-1 none), whether
// the race holds an event of it and with which flags, the journal's row.
void TestIntake::routes_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("list");
    QTest::addColumn<qint64>("eventFlags"); // 0: no event stored
    QTest::addColumn<qint64>("eventRun");
    QTest::addColumn<bool>("journaled");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QList<int>>("tones");

    const qint64 memo = Flags::MEMO_FLAG | Flags::OWNER_FLAG | Flags::RAW_EVENT_CONFIRMED_FLAG;
    const qint64 skip = Flags::SKIP_FLAG | Flags::OWNER_FLAG | Flags::RAW_EVENT_CONFIRMED_FLAG;
    QTest::newRow("start C0 queued") << "" << 560 << 0 << qint64(0) << qint64(0) << true << false << QList<int>{1250};
    QTest::newRow("stop C1 queued") << "" << 561 << 1 << qint64(0) << qint64(0) << true << false << QList<int>{750};
    QTest::newRow("lap C3 queued") << "" << 563 << 2 << qint64(0) << qint64(0) << true << false << QList<int>{1000};
    QTest::newRow("memo from starts stores the start")
        << "memo0" << 560 << -1 << (memo | Flags::START_BIT_FLAG) << qint64(1) << true << true << QList<int>{1250};
    QTest::newRow("memo from starts queues the stop")
        << "memo0" << 561 << 1 << qint64(0) << qint64(0) << true << false << QList<int>{750};
    QTest::newRow("memo from any stores the stop")
        << "memoAny" << 561 << -1 << (memo | Flags::STOP_BIT_FLAG) << qint64(1) << true << true << QList<int>{750};
    QTest::newRow("memo leaves laps queued")
        << "memoAny" << 563 << 2 << qint64(0) << qint64(0) << true << false << QList<int>{1000};
    QTest::newRow("smart filter skips a radio stop without bib")
        << "smart" << 191 << -1 << (skip | Flags::STOP_BIT_FLAG) << qint64(1) << true << true << QList<int>{1250};
    QTest::newRow("smart filter skips a radio lap")
        << "smart" << 177 << -1 << (skip | Flags::LAP_BIT_FLAG) << qint64(1) << true << true << QList<int>{1000};
    QTest::newRow("smart filter off: radio start queued")
        << "" << 176 << 0 << qint64(0) << qint64(0) << true << false << QList<int>{1250};
    QTest::newRow("locked stop line") << "locked" << 561 << 3 << qint64(0) << qint64(0) << true << false
                                      << QList<int>{750};
    QTest::newRow("key on a locked line is not locked")
        << "locked" << 7 << 1 << qint64(0) << qint64(0) << true << false << QList<int>{750};
    QTest::newRow("auxiliary journaled only") << "aux" << 565 << -1 << qint64(0) << qint64(0) << true << false
                                              << QList<int>{};
    QTest::newRow("manual printed only") << "manual" << 562 << -1 << qint64(0) << qint64(0) << true << true
                                         << QList<int>{1000};
}

void TestIntake::routes()
{
    QFETCH(QString, setup);
    QFETCH(int, channel);
    QFETCH(int, list);
    QFETCH(qint64, eventFlags);
    QFETCH(qint64, eventRun);
    QFETCH(bool, journaled);
    QFETCH(bool, confirmed);
    QFETCH(QList<int>, tones);

    if (setup.startsWith(QLatin1String("memo"))) {
        m_race->setIsInMemo(true);
        m_race->setMemoFilterSource(setup == QLatin1String("memo0") ? 0 : int(Flags::QNO_LOGICAL_CHANNEL));
    } else if (setup == QLatin1String("smart")) {
        m_race->isTovantiFilterEnabled = true;
    } else if (setup == QLatin1String("locked")) {
        application->systemHw()->setAllLineStatusLocked(true);
    } else if (setup == QLatin1String("aux")) {
        m_race->setPhysic2Logic(565, uint(Flags::QAUX));
    } else if (setup == QLatin1String("manual")) {
        m_race->setPhysic2Logic(562, uint(Flags::QMANUAL));
    }
    const int manualBefore = m_race->getEventsModel()->lastManualNumber();

    QCOMPARE(send(impulse(channel, T0 + 3)), tones);

    for (int kind = 0; kind < RawEventsListModel::ListCount; ++kind)
        QCOMPARE(queued(kind).size(), kind == list ? 1 : 0);
    const QList<EventPtr> rows = journal();
    QCOMPARE(rows.size(), journaled ? 1 : 0);
    EventsListModelEx *model = m_race->getEventsModel();
    QCOMPARE(model->rowCount(), eventFlags ? 1 : 0);
    if (journaled) {
        const EventPtr raw = rows.first();
        QCOMPARE(raw->getPhysicalChannel(), qint64(channel));
        QCOMPARE(bool(raw->getFlag() & Flags::RAW_EVENT_CONFIRMED_FLAG), confirmed);
        QCOMPARE(raw->getIdRace()->getIdRace(), m_raceId);
        if (list >= 0)
            QCOMPARE(queued(list).first()->getIdEvent(), raw->getIdEvent());
        if (list == 3) {
            QCOMPARE(queued(3).first()->getFlag() & (Flags::KIND_MASK | Flags::WAS_LOCKED_FLAG),
                     Flags::STOP_BIT_FLAG | Flags::WAS_LOCKED_FLAG);
            QVERIFY(raw->getFlag() & Flags::WAS_LOCKED_FLAG);
        }
        if (eventFlags) {
            const EventPtr stored = model->get(0);
            // The event keeps the impulse's id: a replay finds it.
            QCOMPARE(stored->getIdEvent(), raw->getIdEvent());
            QCOMPARE(stored->getFlag(), eventFlags);
            QCOMPARE(stored->getBibNumber(), qint64(0));
            QCOMPARE(stored->getRun(), eventRun);
            // Truncated to the ten-thousandth.
            QCOMPARE(stored->getTicks().value(), T0);
        }
    }
    if (setup == QLatin1String("manual"))
        QCOMPARE(model->lastManualNumber(), manualBefore + 1);
}

// Impulses that end before the journal, with the acknowledged id remembered.
void TestIntake::filters_data()
{
    QTest::addColumn<QList<int>>("channels");
    QTest::addColumn<QList<bool>>("falling");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("journaled");

    const int none = int(HandleEvents::NoMessageId);
    QTest::newRow("release of a press") << QList<int>{560} << QList<bool>{false} << QList<int>{none} << "" << 0;
    QTest::newRow("rising edge taken with trigger up")
        << QList<int>{560, 560} << QList<bool>{false, true} << QList<int>{none, none} << "up" << 1;
    QTest::newRow("channel 576 dropped, 575 passes")
        << QList<int>{576, 575} << QList<bool>{true, true} << QList<int>{none, none} << "" << 1;
    QTest::newRow("negative channel dropped")
        << QList<int>{-1, 575} << QList<bool>{true, true} << QList<int>{none, none} << "" << 1;
    QTest::newRow("repeated message id") << QList<int>{560, 561} << QList<bool>{true, true} << QList<int>{7, 7}
                                         << "" << 1;
    QTest::newRow("unnumbered impulses never repeat")
        << QList<int>{560, 561} << QList<bool>{true, true} << QList<int>{none, none} << "" << 2;
    QTest::newRow("a dropped release still counts as the last id")
        << QList<int>{560, 560} << QList<bool>{false, true} << QList<int>{9, 9} << "" << 0;
    QTest::newRow("suspended") << QList<int>{560, 561} << QList<bool>{true, true} << QList<int>{1, 2}
                               << "suspended" << 0;
    QTest::newRow("synchronisation check") << QList<int>{560} << QList<bool>{true} << QList<int>{none}
                                           << "checkSynchro" << 0;
}

void TestIntake::filters()
{
    QFETCH(QList<int>, channels);
    QFETCH(QList<bool>, falling);
    QFETCH(QList<int>, ids);
    QFETCH(QString, setup);
    QFETCH(int, journaled);

    if (setup == QLatin1String("up"))
        m_race->setTriggerDirection(560, Kov3Enum::TRIGGER_UP);
    if (setup == QLatin1String("suspended"))
        m_intake->suspend();
    if (setup == QLatin1String("checkSynchro"))
        application->setIsCheckSynchro(true);
    QSignalSpy synchro(application.data(), &Application::synchroEvent);
    for (int i = 0; i < channels.size(); ++i)
        send(impulse(channels.at(i), T0 + 50000 * i, falling.at(i), quint32(ids.at(i))));
    m_intake->resume();
    application->setIsCheckSynchro(false);
    QCOMPARE(journal().size(), journaled);
    QCOMPARE(synchro.size(), setup == QLatin1String("checkSynchro") ? 1 : 0);
    QCOMPARE(m_race->getEventsModel()->rowCount(), 0);
}

// The gateway's, the radio quality's and the Bluetooth carriers: the quality
// reaches the screens as its whole part; none of them stores an event.
void TestIntake::otherCarriers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("quality");
    QTest::addColumn<QList<int>>("shown");

    QTest::newRow("quality 87.9") << 0 << 87.9f << QList<int>{87};
    QTest::newRow("quality -0.5 toward zero") << 0 << -0.5f << QList<int>{0};
    QTest::newRow("quality -3.7") << 0 << -3.7f << QList<int>{-3};
    QTest::newRow("quality not a number") << 0 << std::numeric_limits<float>::quiet_NaN() << QList<int>{0};
    QTest::newRow("quality beyond int") << 0 << 1e20f << QList<int>{0};
    QTest::newRow("bluetooth connect") << 1 << 0.0f << QList<int>{};
    QTest::newRow("gateway frame") << 2 << 0.0f << QList<int>{};
}

void TestIntake::otherCarriers()
{
    QFETCH(int, kind);
    QFETCH(float, quality);
    QFETCH(QList<int>, shown);

    QSignalSpy radioQuality(application.data(), &Application::testRadioQuality);
    if (kind == 0) {
        protoTimingd::EventRadioSignalQuality message;
        message.set_eventid(4);
        message.set_quality(quality);
        m_intake->eventRadioSignalQualityReceived(message);
    } else if (kind == 1) {
        protoTimingd::EventBTConnect message;
        message.set_eventid(5);
        message.set_device_address("00:11:22:33:44:55");
        m_intake->eventBTConnectReceived(message);
    } else {
        protoTimingd::EventStavik message;
        message.set_eventid(6);
        message.set_header_code(165);
        m_intake->eventStavikReceived(message);
    }
    QList<int> values;
    for (const QList<QVariant> &signal : std::as_const(radioQuality))
        values << signal.at(0).toInt();
    QCOMPARE(values, shown);
    QCOMPARE(journal().size(), 0);
    QCOMPARE(m_race->getEventsModel()->rowCount(), 0);
}

void TestIntake::synchroPulse_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<bool>("passes");
    QTest::newRow("C0 4 ticks after") << 560 << qint64(4) << false;
    QTest::newRow("C0 4 ticks before") << 560 << qint64(-4) << false;
    QTest::newRow("C0 5 ticks after") << 560 << qint64(5) << true;
    QTest::newRow("start line at the same tick") << 1 << qint64(0) << true;
}

void TestIntake::synchroPulse()
{
    QFETCH(int, channel);
    QFETCH(qint64, offset);
    QFETCH(bool, passes);
    application->setSynchroAtTime(QStringLiteral("23:59:59.000"));
    const auto at = application->synchroAtTicks();
    QVERIFY(at);
    send(impulse(channel, *at + offset));
    application->setSynchroAtTime(QString());
    QCOMPARE(journal().size(), passes ? 1 : 0);
}

// A hold-off of 10000 ticks on C1: the impulses that are refused as repeats.
void TestIntake::holdoff_data()
{
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<int>("taken");
    QTest::newRow("inside") << QList<qint64>{T0, T0 + 10000} << 1;
    // Times are cut to the ten-thousandth (5 ticks) before the hold-off compares them.
    QTest::newRow("just outside") << QList<qint64>{T0, T0 + 10005} << 2;
    QTest::newRow("one tick outside is cut back inside") << QList<qint64>{T0, T0 + 10004} << 1;
    QTest::newRow("repeat of a refused one counts from the taken one")
        << QList<qint64>{T0, T0 + 6000, T0 + 12000} << 2;
    QTest::newRow("clock went back") << QList<qint64>{T0, T0 - 50001} << 2;
    QTest::newRow("slightly back is a repeat") << QList<qint64>{T0, T0 - 100} << 1;
}

void TestIntake::holdoff()
{
    QFETCH(QList<qint64>, times);
    QFETCH(int, taken);
    m_race->setHoldoffTimesByPhysicalChannel(561, 200); // milliseconds
    for (qint64 t : times)
        send(impulse(561, t));
    QCOMPARE(queued(1).size(), taken);
    QCOMPARE(journal().size(), taken);
}

// Every open takes up the journal's unhandled impulses of the race: once, in
// store order, without tones, with their kind bits cleared; an impulse whose
// event was stored before its confirmation reached the journal is only confirmed.
void TestIntake::replayOnOpen()
{
    m_race->setIsInMemo(true);
    m_race->setMemoFilterSource(int(Flags::QNO_LOGICAL_CHANNEL));
    send(impulse(560, T0)); // stored as memo, confirmed
    m_race->setIsInMemo(false);
    send(impulse(561, T0 + 100)); // queued, unconfirmed; its raw copy keeps the falling edge in bit 0
    send(impulse(563, T0 + 200)); // queued, unconfirmed
    // Stored, but the program ended before the journal was told.
    m_race->setIsInMemo(true);
    send(impulse(561, T0 + 400));
    m_race->setIsInMemo(false);
    Biz::RawEventsBiz biz;
    EventPtr late;
    for (const EventPtr &raw : biz.list(false)) {
        if (raw->getTicks() == T0 + 400) {
            raw->setFlag(raw->getFlag() & ~Flags::RAW_EVENT_CONFIRMED_FLAG);
            biz.update(raw);
            late = raw;
        }
    }
    QVERIFY(late);
    // A row of another race stays as it is.
    auto other = EventPtr::create(QVariant(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    other->setIdRace(QSharedPointer<Entities::Race>::create(QVariant(QStringLiteral("other-race"))));
    other->setTicks(T0);
    other->setPhysicalChannel(560);
    other->setFlag(1);
    biz.add(other);
    QCOMPARE(m_race->getEventsModel()->rowCount(), 2);

    closeRace();
    for (int kind = 0; kind < RawEventsListModel::ListCount; ++kind)
        RawEventsListModel::list(kind)->clear();
    // The lines are locked by the time the race is back.
    application->systemHw()->setAllLineStatusLocked(true);
    QSignalSpy tones(application->systemHw(), &SystemHw::soundRequested);
    openRace();

    QCOMPARE(tones.size(), 0);
    QCOMPARE(m_race->getEventsModel()->rowCount(), 2);
    for (int kind = 0; kind < 3; ++kind)
        QCOMPARE(queued(kind).size(), 0);
    const QList<EventPtr> locked = queued(3);
    QCOMPARE(locked.size(), 2);
    // Each carries the kind of its channel, not the edge bit of its raw copy.
    QCOMPARE(locked.at(0)->getFlag() & Flags::KIND_MASK, Flags::STOP_BIT_FLAG);
    QCOMPARE(locked.at(1)->getFlag() & Flags::KIND_MASK, Flags::LAP_BIT_FLAG);
    for (const EventPtr &raw : biz.list(false)) {
        if (raw->getIdEvent() == late->getIdEvent())
            QVERIFY(raw->getFlag() & Flags::RAW_EVENT_CONFIRMED_FLAG);
        else if (raw->getIdEvent() == other->getIdEvent())
            QCOMPARE(raw->getFlag(), qint64(1));
        else if (raw->getTicks() != T0)
            QVERIFY(raw->getFlag() & Flags::WAS_LOCKED_FLAG);
    }

    // Opened again: the same impulses are taken up once more, not twice.
    closeRace();
    for (int kind = 0; kind < RawEventsListModel::ListCount; ++kind)
        RawEventsListModel::list(kind)->clear();
    openRace();
    QCOMPARE(queued(3).size(), 2);
    QCOMPARE(m_race->getEventsModel()->rowCount(), 2);
}

// While the race of an abrupt end is not back, impulses wait in the journal
// and are dispatched once it opens.
void TestIntake::recoveryImpulsesWaitForTheRace()
{
    closeRace();
    application->setRaceRecoveryMember(true);
    send(impulse(561, T0));
    send(impulse(561, T0 + 1000, false)); // a release is still no impulse
    QCOMPARE(journal().size(), 1);
    QVERIFY(!journal().first()->getIdRace() || !journal().first()->getIdRace()->getIdRace().isValid()
            || journal().first()->getIdRace()->getIdRace().toString().isEmpty());
    openRace();
    QCOMPARE(queued(1).size(), 1);
    QCOMPARE(journal().first()->getIdRace()->getIdRace(), m_raceId);
    application->setRaceRecoveryMember(false);
}

// Closing keeps what no program took; it drops what was handled.
void TestIntake::closeKeepsUnconfirmed()
{
    m_race->setIsInMemo(true);
    m_race->setMemoFilterSource(0);
    send(impulse(560, T0));       // confirmed
    send(impulse(561, T0 + 100)); // queued
    QCOMPARE(journal().size(), 2);
    application->clearRawEvents(m_raceId);
    m_intake->clearEventsHandler(m_raceId);
    const QList<EventPtr> rows = journal();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first()->getPhysicalChannel(), qint64(561));
}

void TestIntake::journalSetAsideNotDeleted()
{
    closeRace();
    m_intake->quitHandler();
    m_intake.reset();
    Dal_QxORM::closeThreadConnection();
    const QString path = qApp->property("DATABASE_NAME_RAW_EVENTS").toString();
    QFile::remove(path);
    {
        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(4096, 'x'));
    }
    m_intake = std::make_unique<HandleEvents>();
    m_intake->process();
    QStringList aside = QDir(QFileInfo(path).path()).entryList({QFileInfo(path).fileName() + QStringLiteral(".*")});
    aside = aside.filter(QRegularExpression(QStringLiteral("\\.\\d{8}-\\d{6}-\\d{3}$")));
    QCOMPARE(aside.size(), 1);
    QFile kept(QFileInfo(path).dir().filePath(aside.first()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray(4096, 'x'));
    // The new journal works.
    openRace();
    send(impulse(561, T0));
    QCOMPARE(journal().size(), 1);
}

QTEST_MAIN(TestIntake)
#include "tst_intake.moc"
