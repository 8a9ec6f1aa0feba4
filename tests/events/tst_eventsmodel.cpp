#include "application.h"
#include "clima.h"
#include "configuration.h"
#include "configurationsbiz.h"
#include "dbsession.h"
#include "daofixture.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventflags.h"
#include "eventsbiz.h"
#include "eventslistmodelex.h"
#include "gps.h"
#include "kov3enum.h"
#include "printer.h"
#include "qxsqldatabase.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "serial.h"

#include <QAbstractItemModelTester>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
namespace Flags = Dal::EventFlags;
using EventPtr = QSharedPointer<Entities::Event>;

Q_DECLARE_METATYPE(EventPtr)

namespace {

QSharedPointer<Entities::Race> loadRace(const QVariant &id)
{
    auto race = Biz::RacesBiz().getSingle(id, false);
    race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    return race;
}

// Runs f in a thread of its own and waits for it while the GUI thread keeps
// serving the blocking calls the thread makes into it.
void runInThread(const std::function<void()> &f)
{
    QThread *thread = QThread::create(f);
    thread->start();
    while (!thread->wait(1))
        QCoreApplication::processEvents();
    delete thread;
}

EventPtr rawEvent(qint64 ticks, qint64 flag = 0, qint64 logicalChannel = 0)
{
    auto e = EventPtr::create(QVariant(daofixture::newId()));
    e->setTicks(ticks);
    e->setFlag(flag);
    e->setLogicalChannel(logicalChannel);
    e->setPhysicalChannel(560);
    return e;
}

// One row of the search fixture.
struct FixtureRow
{
    int bib;
    uint run;
    uint logical;
    uint physical;
    qint64 flags;
    boost::optional<qint64> aux;
    boost::optional<qint64> aux2;
};

const QVector<FixtureRow> &fixtureRows()
{
    static const QVector<FixtureRow> rows {
        {5, 1, 0, 1, Flags::START_BIT_FLAG, boost::none, boost::none},                                   // 0
        {5, 1, 1, 2, Flags::LAP_BIT_FLAG, boost::none, boost::none},                                     // 1
        {7, 1, 0, 1, Flags::START_BIT_FLAG, boost::none, boost::none},                                   // 2
        {0, 1, 65535, 3, Flags::STOP_BIT_FLAG, boost::none, boost::none},                                // 3
        {5, 1, 65535, 3, Flags::STOP_BIT_FLAG, boost::none, boost::none},                                // 4
        {7, 1, 65535, 3, Flags::STOP_BIT_FLAG | Flags::ANN_FLAG, boost::none, boost::none},              // 5
        {7, 2, 0, 1, Flags::START_BIT_FLAG, qint64(3), boost::none},                                     // 6
        {8, 2, 1, 2, Flags::LAP_BIT_FLAG | Flags::SPEED_BIT_FLAG, boost::none, qint64(4)},               // 7
        {8, 2, 65535, 3, Flags::STOP_BIT_FLAG | Flags::FORERUNNER_FLAG, boost::none, boost::none},       // 8
        {9, 1, 65535, 3, Flags::STOP_BIT_FLAG | Flags::FORERUNNER_FLAG | Flags::USED_FORERUNNER_FLAG,
         boost::none, boost::none},                                                                     // 9
    };
    return rows;
}

// A search of the table: the criteria, the cursor (a fixture row, -1 for
// none) and the row expected (-1: nothing).
struct SearchCase
{
    const char *name;
    int direction = 0;
    int cursor = -2; // -2: as initEventSearch places it
    int stop = -2;
    bool wrap = false;
    uint bib = 0;
    uint run = 0;
    uint logical = 65531;
    uint physical = 65535;
    quint64 andBits = 0;
    quint64 nandBits = 0;
    quint64 orBits = 0;
    quint64 notAllBits = 0;
    boost::optional<qint64> aux;
    boost::optional<qint64> aux2;
    int identityRow = -1;
    boost::optional<bool> bibRequired;
    int expected = -1;
};

QVector<SearchCase> searchCases()
{
    QVector<SearchCase> cases;
    const auto add = [&cases](const char *name, int expected, const std::function<void(SearchCase &)> &set) {
        SearchCase c;
        c.name = name;
        c.expected = expected;
        set(c);
        cases.append(c);
    };
    add("default finds the first event with a bib", 0, [](SearchCase &) {});
    add("stop channel needs a bib by default", 4, [](SearchCase &c) { c.logical = 65535; });
    add("bib not required finds the bib-less stop", 3, [](SearchCase &c) {
        c.logical = 65535;
        c.bibRequired = false;
    });
    add("bib 7", 2, [](SearchCase &c) { c.bib = 7; });
    add("bib 7 stop is annulled but not excluded", 5, [](SearchCase &c) {
        c.bib = 7;
        c.logical = 65535;
    });
    add("bib 7 stop excluding annulled", -1, [](SearchCase &c) {
        c.bib = 7;
        c.logical = 65535;
        c.nandBits = Flags::ANN_FLAG;
    });
    add("identity finds the annulled event", 5, [](SearchCase &c) {
        c.identityRow = 5;
        c.nandBits = Flags::ANN_FLAG;
    });
    add("identity ignores the bib rule", 3, [](SearchCase &c) { c.identityRow = 3; });
    add("identity with another channel", -1, [](SearchCase &c) {
        c.identityRow = 3;
        c.logical = 0;
    });
    add("run 2", 6, [](SearchCase &c) { c.run = 2; });
    add("run 2 laps", 7, [](SearchCase &c) {
        c.run = 2;
        c.andBits = Flags::LAP_BIT_FLAG;
    });
    add("run 2 laps without speed", -1, [](SearchCase &c) {
        c.run = 2;
        c.andBits = Flags::LAP_BIT_FLAG;
        c.nandBits = Flags::SPEED_BIT_FLAG;
    });
    add("forerunner events are never found outside the mode", -1, [](SearchCase &c) { c.bib = 8; c.logical = 65535; });
    add("forerunner bit in andBits still finds none", -1, [](SearchCase &c) { c.andBits = Flags::FORERUNNER_FLAG; });
    add("orBits backward from the last", 7, [](SearchCase &c) {
        c.direction = 1;
        c.orBits = Flags::START_BIT_FLAG | Flags::LAP_BIT_FLAG;
    });
    add("notAllBits refuses stop and annulled together", -1, [](SearchCase &c) {
        c.bib = 7;
        c.logical = 65535;
        c.notAllBits = Flags::STOP_BIT_FLAG | Flags::ANN_FLAG;
    });
    add("notAllBits lets a plain stop pass", 4, [](SearchCase &c) {
        c.bib = 5;
        c.notAllBits = Flags::STOP_BIT_FLAG | Flags::ANN_FLAG;
        c.logical = 65535;
    });
    add("physical channel 2", 1, [](SearchCase &c) { c.physical = 2; });
    add("aux 3", 6, [](SearchCase &c) { c.aux = 3; });
    add("aux 99", -1, [](SearchCase &c) { c.aux = 99; });
    add("aux2 4", 7, [](SearchCase &c) { c.aux2 = 4; });
    add("lap 1", 1, [](SearchCase &c) { c.logical = 1; });
    add("backward from row 3 for bib 5", 1, [](SearchCase &c) {
        c.direction = 1;
        c.cursor = 3;
        c.stop = 0;
        c.bib = 5;
    });
    add("stop event is examined", 4, [](SearchCase &c) {
        c.cursor = 4;
        c.stop = 4;
        c.bib = 5;
    });
    add("forward from row 6 without wrap", -1, [](SearchCase &c) {
        c.cursor = 6;
        c.bib = 5;
    });
    add("wrap looks back from the cursor", 4, [](SearchCase &c) {
        c.cursor = 6;
        c.bib = 5;
        c.wrap = true;
    });
    add("null cursor without wrap finds nothing", -1, [](SearchCase &c) {
        c.cursor = -1;
        c.bib = 5;
    });
    add("null cursor with wrap walks back from the end", 4, [](SearchCase &c) {
        c.cursor = -1;
        c.bib = 5;
        c.wrap = true;
    });
    add("null cursor backward with wrap walks from the start", 0, [](SearchCase &c) {
        c.direction = 1;
        c.cursor = -1;
        c.bib = 5;
        c.wrap = true;
    });
    return cases;
}

// The row a case finds (-1 for none), or -2 when the event found is not the
// one the list holds at its RowIndex.
int runSearch(EventsListModelEx *model, const SearchCase &c, const QList<EventPtr> &fixture)
{
    EventSearch search;
    if (c.identityRow >= 0)
        search.idEvent = fixture.at(c.identityRow)->getIdEvent();
    if (c.bibRequired) {
        search.overrideBibRequired = true;
        search.bibRequired = *c.bibRequired;
    }
    model->initEventSearch(search, c.direction);
    if (c.cursor == -1) {
        search.current.clear();
    } else if (c.cursor >= 0) {
        search.current = fixture.at(c.cursor);
    }
    if (c.stop >= 0)
        search.stop = fixture.at(c.stop);
    else if (c.cursor >= 0)
        search.stop = c.direction == 1 ? model->first() : model->last();
    search.BibNumber = c.bib;
    search.Run = c.run;
    search.LogicalChannel = c.logical;
    search.PhysicalChannel = c.physical;
    search.andBits = c.andBits;
    search.nandBits = c.nandBits;
    search.orBits = c.orBits;
    search.notAllBits = c.notAllBits;
    if (c.aux) {
        search.hasAux = true;
        search.Aux = *c.aux;
    }
    if (c.aux2) {
        search.hasAux2 = true;
        search.Aux2 = *c.aux2;
    }
    const EventSearch before = search;
    const EventPtr found = model->findEvent(search, c.wrap);
    // The search record is left as it was.
    if (search.current != before.current || search.stop != before.stop)
        return -3;
    if (!found)
        return -1;
    const int row = int(found->getRowIndex());
    return model->get(row) == found ? row : -2;
}

} // namespace

class TestEventsModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void flagWords_data();
    void flagWords();
    void recurringMasks();

    void storedRowsAndRoles();
    void pagedLoad();
    void setterEquality_data();
    void setterEquality();
    void maxLapRule_data();
    void maxLapRule();
    void storeEventFlagsAndConfirmation_data();
    void storeEventFlagsAndConfirmation();
    void storeFromWorkerReturnsStoredEvent();

    void modifyEvent_data();
    void modifyEvent();
    void addPenalty();
    void setDataGoesThroughModifyEvent();

    void searches_data();
    void searches();
    void searchesWhileWriterStores();
    void findEventCached();
    void cursorHelpers();
    void forerunnerSwitch();
    void recoveryReplay_data();
    void recoveryReplay();

    void tenThousandStoresFromWorker();

    void failedStore_data();
    void failedStore();
    void failedChangeRestoresValues_data();
    void failedChangeRestoresValues();

    void oldestEvent_data();
    void oldestEvent();
    void queueMarksAndSingleList();
    void listPrimitives();
    void eventWithoutTicks();
    void resendMessages();
    void workerHandsOverToGuiThread();
    void contextProperties();

private:
    void openRace(bool historyOnChange = false);
    void closeRace();
    QList<EventPtr> storeFixture();
    EventPtr storeOne(int bib, uint run, uint logical, qint64 ticks, qint64 flags = 0, uint physical = 3);
    void clearRawLists();

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_raceId;
    QSharedPointer<RunningRace> m_race;
    EventsListModelEx *m_model = nullptr;
};

void TestEventsModel::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixEventsModel"));
    Entities::registerMetaTypes();
    m_engine = new QQmlEngine(this);
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), m_engine->rootContext());
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
}

void TestEventsModel::cleanupTestCase()
{
    application->deleteVars();
    application.reset();
}

void TestEventsModel::init()
{
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    m_raceId = daofixture::addRace(QStringLiteral("Events"));
    openRace();
}

void TestEventsModel::cleanup()
{
    closeRace();
    clearRawLists();
    application->setRaceRecoveryMember(false);
    application->setIsInTestRadio(false);
    m_file.reset();
    Dal_QxORM::closeThreadConnection();
}

void TestEventsModel::openRace(bool historyOnChange)
{
    m_race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), loadRace(m_raceId), true);
    m_race->init(QString(), false, false);
    m_race->isCreateNewEventAfterChanges = historyOnChange;
    application->setRunningRace(m_race);
    m_model = m_race->getEventsModel();
    QVERIFY(m_model);
}

void TestEventsModel::closeRace()
{
    if (!m_race)
        return;
    application->setRunningRace({});
    application->setIsRaceClosing(true);
    m_race->closeThreads();
    m_race->closeRace();
    m_race.reset();
    m_model = nullptr;
}

void TestEventsModel::clearRawLists()
{
    for (int k = 0; k < RawEventsListModel::ListCount; ++k)
        application->getRawEventsList(k)->clear();
}

EventPtr TestEventsModel::storeOne(int bib, uint run, uint logical, qint64 ticks, qint64 flags, uint physical)
{
    return m_model->storeTime(boost::none, bib, run, logical, physical, ticks, quint64(flags));
}

QList<EventPtr> TestEventsModel::storeFixture()
{
    QList<EventPtr> rows;
    qint64 ticks = 100000;
    for (const FixtureRow &r : fixtureRows()) {
        EventPtr e = m_model->store(boost::none, r.bib, r.run, r.logical, r.physical, ticks += 50000, boost::none,
                                    r.aux, boost::none, boost::none, boost::none, quint64(r.flags), boost::none,
                                    r.aux2);
        rows.append(e);
    }
    return rows;
}

// ---- flag words ----

void TestEventsModel::flagWords_data()
{
    QTest::addColumn<qint64>("flag");
    QTest::addColumn<qint64>("logicalChannel");
    QTest::addColumn<qint64>("withKind");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("own");

    QTest::newRow("lap 3 annulled start") << qint64(0x21) << qint64(3) << qint64(0x22) << false << false;
    QTest::newRow("start") << qint64(0x4) << qint64(0) << qint64(0x1) << true << false;
    QTest::newRow("stop") << qint64(0x3) << qint64(65535) << qint64(0x4) << true << false;
    QTest::newRow("last lap channel") << qint64(0) << qint64(61440) << qint64(0x2) << true << false;
    QTest::newRow("past the laps keeps bits") << qint64(0x5) << qint64(61441) << qint64(0x5) << true << false;
    QTest::newRow("manual keeps bits") << qint64(0x1) << qint64(65525) << qint64(0x1) << true << false;
    QTest::newRow("aux keeps bits") << qint64(0x4 | 0x8) << qint64(65534) << qint64(0xC) << true << false;
    QTest::newRow("negative channel is a lap") << qint64(0x1) << qint64(-1) << qint64(0x2) << true << false;
    QTest::newRow("skipped own") << qint64(0x8000 | 0x20000) << qint64(1) << qint64(0x28002) << false << true;
    QTest::newRow("skipped lap") << qint64(0x400000) << qint64(2) << qint64(0x400002) << false << false;
    QTest::newRow("memo") << qint64(0x1000000) << qint64(0) << qint64(0x1000001) << false << false;
    QTest::newRow("own from the app link is not own")
        << qint64(0x20000 | 0x4000) << qint64(0) << qint64(0x24001) << true << false;
    QTest::newRow("high bits survive") << qint64(0x2000000000LL | qint64(0x8000000000000000ULL)) << qint64(0)
                                       << qint64(0x2000000001LL | qint64(0x8000000000000000ULL)) << true << false;
}

void TestEventsModel::flagWords()
{
    QFETCH(qint64, flag);
    QFETCH(qint64, logicalChannel);
    QFETCH(qint64, withKind);
    QFETCH(bool, valid);
    QFETCH(bool, own);

    QCOMPARE(Flags::withKindBits(flag, logicalChannel), withKind);
    QCOMPARE(Flags::isValidTiming(flag), valid);
    QCOMPARE(Flags::isOwnEvent(flag), own);

    // setKindBits on an event reads the same rule.
    auto e = EventPtr::create();
    e->setFlag(flag);
    e->setLogicalChannel(logicalChannel);
    EventsListModelEx::setKindBits(e);
    QCOMPARE(e->getFlag(), withKind);

    // The "Flag" role reports the low 32 bits only.
    EventPtr stored = storeOne(1, 1, 1, 100, 0);
    QVERIFY(stored);
    stored->setFlag(flag);
    m_model->update(stored);
    const QVariant role = m_model->data(m_model->index(int(stored->getRowIndex()), 0), EventsListModelEx::FlagRole);
    QCOMPARE(role.toLongLong(), qlonglong(quint32(quint64(stored->getFlag()))));
    QCOMPARE(Biz::EventsBiz().findEvent(stored->getIdEvent(), false)->getFlag(), stored->getFlag());
}

void TestEventsModel::recurringMasks()
{
    QCOMPARE(Flags::KIND_MASK, qint64(0x7));
    QCOMPARE(Flags::NOT_VALID_MASK, qint64(0x1408020));
    QCOMPARE(Flags::DEFAULT_EXCLUDED_MASK, qint64(0x1408030));
    QCOMPARE(Flags::SWIMMING_EXCLUDED_MASK, qint64(0x3408030));
    QCOMPARE(Flags::SILENT_ANNULLED_MASK, qint64(0x1408000));
    QCOMPARE(Flags::RESULT_RELEVANT_MASK, qint64(0x140b3a0));
    QCOMPARE(Flags::PLAIN_OUTPUT_MASK, qint64(0x83a0));
    QCOMPARE(Flags::OWN_EVENT_TEST_MASK, qint64(0x24000));
    QCOMPARE(Flags::KEEP_WITHOUT_SCHEDULER_MASK, qint64(0x3ffffffffffffffLL));
    QCOMPARE(Flags::COUNT_EXCLUDED_MASK, qint64(0x188020));
    QCOMPARE(Flags::SWIMMING_AUTO_FLAG, Flags::PC_ONLINE_AUTO_TUBE_FLAG);
    // The names QML sees carry the same values.
    QCOMPARE(qint64(UI::Kov3Enum::QWAS_LOCKED), Flags::WAS_LOCKED_FLAG);
    QCOMPARE(qint64(UI::Kov3Enum::QSKIP), Flags::SKIP_FLAG);
    QCOMPARE(qint64(UI::Kov3Enum::QPISTA_B), Flags::PISTA_B_FLAG);
}

// ---- stores ----

void TestEventsModel::storedRowsAndRoles()
{
    QSignalSpy bt(m_model, &EventsListModelEx::btDataReady);
    const EventPtr a = storeOne(12, 1, 0, 1000);
    const EventPtr b = m_model->storeTime(boost::none, 13, 1, 65535, 9, 2000, 0);
    QVERIFY(a && b);
    QCOMPARE(a->getRowIndex(), 0);
    QCOMPARE(b->getRowIndex(), 1);
    QCOMPARE(m_model->rowCount(), 2);
    QCOMPARE(m_model->get(1), b);
    QVERIFY(a->getFlag() & Flags::OWNER_FLAG);
    QVERIFY(!(a->getFlag() & Flags::AUTO_FLAG));
    QVERIFY(b->getFlag() & Flags::AUTO_FLAG);
    QCOMPARE(a->getIdEvent().toString().size(), 36);
    QVERIFY(a->getLastModifiedDate() != 0);
    QCOMPARE(bt.count(), 2);

    // The row as stored in the race database.
    const EventPtr stored = Biz::EventsBiz().findEvent(b->getIdEvent(), false);
    QVERIFY(stored);
    QCOMPARE(stored->getRowIndex(), 1);
    QCOMPARE(stored->getBibNumber(), 13);
    QCOMPARE(stored->getTicks(), boost::optional<qlonglong>(2000));

    // update writes back at the same position.
    b->setTicksAux(qint64(77));
    m_model->update(b);
    QCOMPARE(m_model->rowCount(), 2);
    QCOMPARE(Biz::EventsBiz().findEvent(b->getIdEvent(), false)->getTicksAux(), boost::optional<qlonglong>(77));

    // -1 reads as no value, 0 as 0.
    const QModelIndex first = m_model->index(0, 0);
    a->setBibNumber(-1);
    QVERIFY(!m_model->data(first, EventsListModelEx::BibNumberRole).isValid());
    a->setBibNumber(0);
    QCOMPARE(m_model->data(first, EventsListModelEx::BibNumberRole).toLongLong(), 0);
    QCOMPARE(m_model->data(first, EventsListModelEx::IndexRole).toInt(), 1);

    const QVariantMap map = m_model->getQmlObject(1);
    QCOMPARE(map.value(QStringLiteral("BibNumber")).toLongLong(), 13);
    QCOMPARE(map.value(QStringLiteral("idEvent")), b->getIdEvent());
    QVERIFY(!map.contains(QStringLiteral("Penalty")));
    QVERIFY(m_model->getQmlObject(-1).isEmpty());
    QVERIFY(m_model->getQmlObject(m_model->rowCount()).isEmpty());

    // A fresh model over the same race reads the same rows, in order.
    EventsListModelEx reread(m_race.data());
    QCOMPARE(reread.rowCount(), 2);
    QCOMPARE(reread.get(1)->getIdEvent(), b->getIdEvent());
    QCOMPARE(reread.count(false, boost::none), 2);
    QCOMPARE(reread.count(true, boost::none), 2);
}

void TestEventsModel::pagedLoad()
{
    // More rows than one page, stored behind the model's back, read in order.
    constexpr int Count = 2345;
    {
        Dal_QxORM::DbSession session;
        Biz::EventsBiz biz;
        for (int i = 0; i < Count; ++i) {
            auto e = EventPtr::create(QVariant(daofixture::newId()));
            e->setIdRace(m_race->getRace());
            e->setRowIndex(i);
            e->setBibNumber(1 + i % 50);
            e->setRun(1);
            e->setLogicalChannel(i % 3 == 0 ? 0 : 65535);
            e->setTicks(qint64(i) * 100);
            biz.add(e);
        }
        session.commit();
    }
    EventsListModelEx reread(m_race.data());
    QCOMPARE(reread.rowCount(), Count);
    for (int i = 0; i < Count; ++i)
        QCOMPARE(reread.get(i)->getRowIndex(), qint64(i));
    // The next event takes the next position.
    const EventPtr next = reread.storeTime(boost::none, 3, 1, 0, 3, 1, 0);
    QVERIFY(next);
    QCOMPARE(next->getRowIndex(), qint64(Count));
}

void TestEventsModel::setterEquality_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second");
    QTest::addColumn<bool>("notifies");

    QTest::newRow("same bib") << "BibNumber" << QVariant(5) << QVariant(5) << false;
    QTest::newRow("other bib") << "BibNumber" << QVariant(5) << QVariant(6) << true;
    QTest::newRow("aux absent twice") << "Aux" << QVariant() << QVariant() << false;
    QTest::newRow("aux absent to 0") << "Aux" << QVariant() << QVariant(0) << true;
    QTest::newRow("aux same value") << "Aux" << QVariant(3) << QVariant(3) << false;
    QTest::newRow("penalty equal") << "Penalty" << QVariant(1.5) << QVariant(1.5) << false;
    QTest::newRow("penalty NaN always signals") << "Penalty" << QVariant(qQNaN()) << QVariant(qQNaN()) << true;
    QTest::newRow("extra same text") << "Extra" << QVariant(QStringLiteral("x")) << QVariant(QStringLiteral("x"))
                                     << false;
    QTest::newRow("extra absent to empty") << "Extra" << QVariant() << QVariant(QString()) << true;
    QTest::newRow("id same") << "idEvent" << QVariant(QStringLiteral("a")) << QVariant(QStringLiteral("a")) << false;
}

void TestEventsModel::setterEquality()
{
    QFETCH(QString, field);
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    QFETCH(bool, notifies);

    Entities::Event e;
    const auto write = [&e, &field](const QVariant &v) {
        if (field == QLatin1String("BibNumber"))
            e.setBibNumber(v.toLongLong());
        else if (field == QLatin1String("Aux"))
            e.setAux(v.isValid() ? boost::optional<qlonglong>(v.toLongLong()) : boost::none);
        else if (field == QLatin1String("Penalty"))
            e.setPenalty(v.isValid() ? boost::optional<double>(v.toDouble()) : boost::none);
        else if (field == QLatin1String("Extra"))
            e.setExtra(v.isValid() ? boost::optional<QString>(v.toString()) : boost::none);
        else
            e.setIdEvent(v);
    };
    write(first);
    const QByteArray signal = QByteArray("2") + (field == QLatin1String("idEvent") ? "idEvent" : field.toLatin1())
        + "Changed()";
    QSignalSpy spy(&e, signal.constData());
    QVERIFY(spy.isValid());
    write(second);
    QCOMPARE(spy.count(), notifies ? 1 : 0);
}

void TestEventsModel::maxLapRule_data()
{
    QTest::addColumn<uint>("currentRun");
    QTest::addColumn<uint>("run");
    QTest::addColumn<uint>("logical");
    QTest::addColumn<qint64>("flags");
    QTest::addColumn<uint>("maxLap");

    QTest::newRow("lap 3 of the current run") << 1u << 1u << 3u << qint64(0) << 3u;
    QTest::newRow("past the laps") << 1u << 1u << 61441u << qint64(0) << 0u;
    QTest::newRow("generic lap") << 1u << 1u << 65526u << qint64(0) << 0u;
    QTest::newRow("annulled lap") << 1u << 1u << 4u << qint64(Flags::ANN_FLAG) << 0u;
    QTest::newRow("lap of another run") << 2u << 1u << 4u << qint64(0) << 0u;
    QTest::newRow("last lap channel") << 1u << 1u << 61440u << qint64(0) << 61440u;
}

void TestEventsModel::maxLapRule()
{
    QFETCH(uint, currentRun);
    QFETCH(uint, run);
    QFETCH(uint, logical);
    QFETCH(qint64, flags);
    QFETCH(uint, maxLap);

    m_race->currentRun = currentRun;
    QCOMPARE(m_model->getMaxLap(), 0u);
    QVERIFY(storeOne(3, run, logical, 1000, flags | Flags::LAP_BIT_FLAG));
    QCOMPARE(m_model->getMaxLap(), maxLap);
}

void TestEventsModel::storeEventFlagsAndConfirmation_data()
{
    QTest::addColumn<qint64>("rawFlag");
    QTest::addColumn<bool>("withId");
    QTest::addColumn<qint64>("physical");
    QTest::addColumn<qint64>("extra");
    QTest::addColumn<qint64>("kindStored");
    QTest::addColumn<bool>("confirms");

    QTest::newRow("start impulse stored as lap") << qint64(0x1) << true << qint64(560) << qint64(0x2) << qint64(0x2)
                                                  << true;
    QTest::newRow("stop keeps its bit") << qint64(0x4) << true << qint64(561) << qint64(0) << qint64(0x4) << true;
    QTest::newRow("impulse without id keeps its bits") << qint64(0x1) << false << qint64(560) << qint64(0x2)
                                                        << qint64(0x3) << false;
    QTest::newRow("automatic start is not confirmed") << qint64(0x1) << true << qint64(9) << qint64(0)
                                                      << qint64(0x0) << false;
    QTest::newRow("confirmed once") << qint64(0x1 | Flags::RAW_EVENT_CONFIRMED_FLAG) << true << qint64(560)
                                    << qint64(0) << qint64(0x0) << false;
}

void TestEventsModel::storeEventFlagsAndConfirmation()
{
    QFETCH(qint64, rawFlag);
    QFETCH(bool, withId);
    QFETCH(qint64, physical);
    QFETCH(qint64, extra);
    QFETCH(qint64, kindStored);
    QFETCH(bool, confirms);

    auto raw = EventPtr::create(withId ? QVariant(daofixture::newId()) : QVariant());
    raw->setFlag(rawFlag);
    raw->setTicks(5000);
    raw->setPhysicalChannel(physical);
    raw->setLogicalChannel(1);
    QSignalSpy confirmed(m_model, &EventsListModelEx::confirmRawEvent);
    const EventPtr stored = m_model->storeEvent(4, raw, 1, quint64(extra));
    QVERIFY(stored);
    QCOMPARE(stored->getFlag() & Flags::KIND_MASK, kindStored);
    QVERIFY(stored->getIdEvent() != raw->getIdEvent());
    QCOMPARE(stored->getTicks(), raw->getTicks());
    QCOMPARE(confirmed.count(), confirms ? 1 : 0);
    if (confirms) {
        QCOMPARE(confirmed.at(0).at(0), raw->getIdEvent());
        QVERIFY(raw->getFlag() & Flags::RAW_EVENT_CONFIRMED_FLAG);
        m_model->setConfirmed(raw);
        QCOMPARE(confirmed.count(), 1);
    }
}

void TestEventsModel::storeFromWorkerReturnsStoredEvent()
{
    QThread *gui = QThread::currentThread();
    QList<QThread *> insertThreads;
    QObject context;
    connect(m_model, &QAbstractItemModel::rowsInserted, &context, [&] { insertThreads << QThread::currentThread(); },
            Qt::DirectConnection);
    EventPtr fromWorker;
    int rowsSeen = -1;
    runInThread([&] {
        fromWorker = m_model->storeTime(boost::none, 21, 1, 0, 3, 4242, 0);
        rowsSeen = m_model->rowCount();
    });
    QVERIFY(fromWorker);
    // The worker went on only once its row was in the list.
    QCOMPARE(rowsSeen, 1);
    QCOMPARE(m_model->get(0), fromWorker);
    QCOMPARE(insertThreads, QList<QThread *>{gui});
    QCOMPARE(fromWorker->thread(), gui);

    // A change from a worker is written before the worker goes on, and the
    // views hear of it in the GUI thread.
    QList<QThread *> changeThreads;
    connect(m_model, &QAbstractItemModel::dataChanged, &context, [&] { changeThreads << QThread::currentThread(); },
            Qt::DirectConnection);
    bool modified = false;
    boost::optional<qlonglong> storedTicks;
    runInThread([&] {
        EventPtr target = fromWorker;
        EventModification m;
        m.Ticks = qint64(5000);
        modified = m_model->modifyEvent(target, m);
        storedTicks = Biz::EventsBiz().findEvent(fromWorker->getIdEvent(), false)->getTicks();
        Dal_QxORM::closeThreadConnection();
    });
    QVERIFY(modified);
    QCOMPARE(storedTicks, boost::optional<qlonglong>(5000));
    QVERIFY(!changeThreads.isEmpty());
    for (QThread *t : changeThreads)
        QCOMPARE(t, gui);

    // Without an open race nothing is stored.
    application->setRunningRace({});
    QVERIFY(!storeOne(1, 1, 0, 1));
    application->setRunningRace(m_race);
    QCOMPARE(m_model->rowCount(), 1);
}

// ---- changes ----

void TestEventsModel::modifyEvent_data()
{
    QTest::addColumn<bool>("history");
    QTest::addColumn<int>("bib");
    QTest::addColumn<qint64>("flags");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("schedulerKept");

    const qint64 scheduler = qint64(0x0400000000000000LL);
    QTest::newRow("ticks with history") << true << 7 << scheduler << "ticks" << true << true << false;
    QTest::newRow("ticks in place") << false << 7 << scheduler << "ticks" << false << true << false;
    QTest::newRow("bib to an unassigned event") << true << 0 << qint64(0) << "bib" << false << true << false;
    QTest::newRow("bib changed with history") << true << 7 << qint64(0) << "bib" << true << true << false;
    QTest::newRow("unskip with a bib stays in place")
        << true << 7 << qint64(Flags::SKIP_FLAG) << "unskip+bib" << false << true << false;
    QTest::newRow("ticks aux keeps scheduler marks") << false << 7 << scheduler << "ticksaux" << false << true
                                                     << true;
    QTest::newRow("aux keeps scheduler marks") << true << 7 << scheduler << "aux" << false << true << true;
    QTest::newRow("run clears scheduler marks") << false << 7 << scheduler << "run" << false << true << false;
    QTest::newRow("nothing new") << true << 7 << scheduler << "same" << false << false << true;
    QTest::newRow("no serial output mark is cleared")
        << true << 7 << qint64(Flags::NO_SERIAL_OUTPUT_FLAG) << "same" << false << true << true;
    QTest::newRow("penalty within tolerance") << false << 7 << scheduler << "penalty-same" << false << false << true;
    QTest::newRow("annul clears scheduler marks") << true << 7 << scheduler << "annul" << false << true << false;
}

void TestEventsModel::modifyEvent()
{
    QFETCH(bool, history);
    QFETCH(int, bib);
    QFETCH(qint64, flags);
    QFETCH(QString, change);
    QFETCH(bool, replaced);
    QFETCH(bool, written);
    QFETCH(bool, schedulerKept);

    m_race->isCreateNewEventAfterChanges = history;
    storeOne(1, 1, 0, 500);
    EventPtr e = m_model->store(boost::none, bib, 1, 1, 3, qint64(1000), boost::none, boost::none, 2.0,
                                boost::none, boost::none, 0);
    QVERIFY(e);
    // As received from the app link, with the marks under test.
    e->setFlag(e->getFlag() | flags | Flags::FROM_APP_LINK_FLAG | Flags::LAP_BIT_FLAG);
    m_model->update(e);
    const EventPtr original = e;
    const qint64 row = e->getRowIndex();
    const int rowsBefore = m_model->rowCount();
    QSignalSpy changed(m_model, &QAbstractItemModel::dataChanged);

    EventModification m;
    if (change == QLatin1String("ticks"))
        m.Ticks = qint64(2000);
    else if (change == QLatin1String("bib"))
        m.BibNumber = qint64(8);
    else if (change == QLatin1String("unskip+bib")) {
        m.BibNumber = qint64(9);
        m.andMask = ~quint64(Flags::SKIP_FLAG);
    } else if (change == QLatin1String("ticksaux"))
        m.TicksAux = qint64(33);
    else if (change == QLatin1String("aux"))
        m.Aux = qint64(4);
    else if (change == QLatin1String("run"))
        m.Run = qint64(2);
    else if (change == QLatin1String("penalty-same"))
        m.Penalty = 2.0 + 1e-17;
    else if (change == QLatin1String("annul"))
        m.orMask = quint64(Flags::ANN_FLAG);

    QVERIFY(m_model->modifyEvent(e, m));
    QCOMPARE(e != original, replaced);
    QCOMPARE(m_model->rowCount(), rowsBefore + (replaced ? 1 : 0));
    QCOMPARE(changed.isEmpty(), !written);
    const EventPtr storedOriginal = Biz::EventsBiz().findEvent(original->getIdEvent(), false);
    if (replaced) {
        // The old event is history: annulled, at its place; the new one at the end.
        QVERIFY(original->getFlag() & Flags::ANN_FLAG);
        QVERIFY(storedOriginal->getFlag() & Flags::ANN_FLAG);
        QCOMPARE(e->getRowIndex(), qint64(rowsBefore));
        QVERIFY(e->getIdEvent() != original->getIdEvent());
        QVERIFY(!(e->getFlag() & Flags::ANN_FLAG));
        QCOMPARE(m_model->get(int(row)), original);
        QCOMPARE(m_model->get(rowsBefore), e);
        QCOMPARE(Biz::EventsBiz().findEvent(e->getIdEvent(), false)->getRowIndex(), qint64(rowsBefore));
    } else {
        QCOMPARE(e->getRowIndex(), row);
        QCOMPARE(m_model->get(int(row)), e);
    }
    if (written) {
        const EventPtr stored = Biz::EventsBiz().findEvent(e->getIdEvent(), false);
        QCOMPARE(stored->getFlag(), e->getFlag());
        QCOMPARE(stored->getTicks(), e->getTicks());
        QCOMPARE(stored->getBibNumber(), e->getBibNumber());
        QVERIFY(!(e->getFlag() & Flags::NO_SERIAL_OUTPUT_FLAG));
    }
    if (written && change != QLatin1String("same")) {
        QVERIFY(e->getFlag() & Flags::OWNER_FLAG);
        QVERIFY(!(e->getFlag() & Flags::FROM_APP_LINK_FLAG));
    }
    if (!written)
        QVERIFY(e->getFlag() & Flags::FROM_APP_LINK_FLAG);
    QCOMPARE(bool(e->getFlag() & Flags::SERIAL_SCHEDULER_MASK), schedulerKept && (flags & Flags::SERIAL_SCHEDULER_MASK));
}

void TestEventsModel::addPenalty()
{
    EventPtr with = m_model->store(boost::none, 3, 1, 65535, 3, qint64(100), boost::none, boost::none, 1.0,
                                   boost::none, boost::none, 0);
    EventPtr without = storeOne(4, 1, 65535, 200);
    QVERIFY(m_model->addPenalty(with, 2.5));
    QVERIFY(m_model->addPenalty(without, 2.5));
    QVERIFY(m_model->addPenalty(EventPtr(), 1.0));
    QCOMPARE(Biz::EventsBiz().findEvent(with->getIdEvent(), false)->getPenalty(), boost::optional<double>(3.5));
    QCOMPARE(Biz::EventsBiz().findEvent(without->getIdEvent(), false)->getPenalty(), boost::optional<double>(2.5));
}

void TestEventsModel::setDataGoesThroughModifyEvent()
{
    EventPtr e = storeOne(6, 3, 1, 100);
    e->setFlag(e->getFlag() | Flags::FROM_APP_LINK_FLAG);
    m_model->update(e);
    QSignalSpy bt(m_model, &EventsListModelEx::btDataReady);
    const QModelIndex at = m_model->index(0, 0);

    // The stored value again: nothing written.
    QVERIFY(m_model->setData(at, 3, EventsListModelEx::RunRole));
    QCOMPARE(bt.count(), 0);

    // Null stores -1, read back as no value; the change is this device's own.
    QVERIFY(m_model->setData(at, QVariant(), EventsListModelEx::RunRole));
    QCOMPARE(e->getRun(), -1);
    QVERIFY(!m_model->data(at, EventsListModelEx::RunRole).isValid());
    QVERIFY(e->getFlag() & Flags::OWNER_FLAG);
    QVERIFY(!(e->getFlag() & Flags::FROM_APP_LINK_FLAG));
    QCOMPARE(bt.count(), 1);
    QCOMPARE(Biz::EventsBiz().findEvent(e->getIdEvent(), false)->getRun(), -1);

    QVERIFY(m_model->setData(at, 9, EventsListModelEx::BibNumberRole));
    QCOMPARE(Biz::EventsBiz().findEvent(e->getIdEvent(), false)->getBibNumber(), 9);
    QVERIFY(!m_model->setData(m_model->index(5, 0), 1, EventsListModelEx::RunRole));

    // A time written through its role is a change like any other.
    QVERIFY(m_model->setData(at, 777, EventsListModelEx::TicksRole));
    QCOMPARE(Biz::EventsBiz().findEvent(e->getIdEvent(), false)->getTicks(), boost::optional<qlonglong>(777));
    QCOMPARE(bt.count(), 3);

    // The role shows the low 32 bits; writing it keeps the high ones.
    e->setFlag(e->getFlag() | Flags::NO_SERIAL_OUTPUT_FLAG | qint64(0x100000000LL));
    QVERIFY(m_model->setData(at, qlonglong(Flags::KEYB_FLAG), EventsListModelEx::FlagRole));
    QCOMPARE(e->getFlag() & qint64(0x100000000LL), qint64(0x100000000LL));
    QCOMPARE(e->getFlag() & 0xffffffffLL, qint64(Flags::KEYB_FLAG | Flags::OWNER_FLAG));

    // Position, id and race stay the list's own.
    QVERIFY(!m_model->setData(at, 5, EventsListModelEx::RowIndexRole));
    QVERIFY(!m_model->setData(at, QStringLiteral("x"), EventsListModelEx::IdEventRole));
    QCOMPARE(e->getRowIndex(), qint64(0));
}

// ---- searches ----

void TestEventsModel::searches_data()
{
    QTest::addColumn<int>("index");
    const QVector<SearchCase> cases = searchCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases.at(i).name) << i;
}

void TestEventsModel::searches()
{
    QFETCH(int, index);
    const SearchCase c = searchCases().at(index);
    const QList<EventPtr> fixture = storeFixture();
    QCOMPARE(fixture.size(), fixtureRows().size());
    QCOMPARE(runSearch(m_model, c, fixture), c.expected);
    // The same record twice gives the same event.
    QCOMPARE(runSearch(m_model, c, fixture), c.expected);
}

void TestEventsModel::searchesWhileWriterStores()
{
    const QList<EventPtr> fixture = storeFixture();
    const QVector<SearchCase> cases = searchCases();
    std::atomic<bool> writing {true};
    QStringList failures;
    int rounds = 0;
    QThread *writer = QThread::create([&] {
        for (int i = 0; i < 400; ++i)
            m_model->storeTime(boost::none, 900 + i % 3, 9, 65535, 3, 10000000 + i, Flags::STOP_BIT_FLAG);
        writing = false;
    });
    QThread *reader = QThread::create([&] {
        while (writing || rounds == 0) {
            for (const SearchCase &c : cases) {
                const int found = runSearch(m_model, c, fixture);
                if (found != c.expected)
                    failures << QStringLiteral("%1: %2").arg(QLatin1String(c.name)).arg(found);
            }
            ++rounds;
        }
    });
    writer->start();
    reader->start();
    while (!writer->isFinished() || !reader->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    delete writer;
    delete reader;
    QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 5).join(QLatin1Char('\n'))));
    QVERIFY(rounds > 1);
    QCOMPARE(m_model->rowCount(), fixture.size() + 400);
}

void TestEventsModel::findEventCached()
{
    const QList<EventPtr> fixture = storeFixture();
    EventSearch search;
    m_model->initEventSearch(search, 1);
    search.BibNumber = 5;
    search.Run = 1;
    search.LogicalChannel = 0;
    search.nandBits = Flags::ANN_FLAG;
    // The athlete's stop is the reference: the search looks back for its start.
    const EventPtr reference = fixture.at(4);
    search.current = reference;
    search.stop = m_model->first();
    QCOMPARE(m_model->findEventCached(search, reference), fixture.at(0));
    QCOMPARE(m_model->findEventCached(search, reference), fixture.at(0));

    // Annulled meanwhile: the cache misses and the search finds nothing.
    EventPtr start = fixture.at(0);
    EventModification annul;
    annul.orMask = quint64(Flags::ANN_FLAG);
    QVERIFY(m_model->modifyEvent(start, annul));
    QVERIFY(!m_model->findEventCached(search, reference));
    // A reference of another run does not use the cache.
    QVERIFY(!m_model->findEventCached(search, fixture.at(6)));
}

void TestEventsModel::cursorHelpers()
{
    QVERIFY(!m_model->first());
    QVERIFY(!m_model->last());
    QVERIFY(m_model->isEmpty());
    EventSearch empty;
    m_model->initEventSearch(empty, 0);
    QVERIFY(!m_model->findEvent(empty, true));
    QVERIFY(!m_model->findEvent(empty, false));

    const QList<EventPtr> fixture = storeFixture();
    QCOMPARE(m_model->first(), fixture.first());
    QCOMPARE(m_model->last(), fixture.last());
    QVERIFY(!m_model->move(fixture.first(), -1));
    QVERIFY(!m_model->move(fixture.last(), 1));
    QVERIFY(!m_model->move(EventPtr(), 1));
    QCOMPARE(m_model->move(fixture.at(2), 3), fixture.at(5));
    EventPtr out = fixture.first();
    QVERIFY(!m_model->getEventAtIndex(-1, out));
    QVERIFY(!out);
    QVERIFY(!m_model->getEventAtIndex(fixture.size(), out));
    QVERIFY(m_model->getEventAtIndex(3, out));
    QCOMPARE(out, fixture.at(3));
    QVERIFY(!m_model->get(fixture.size()));
    QCOMPARE(m_model->count(false, boost::none), fixture.size());
    // Stored rows without ANN, SKIP and the forerunner marks.
    QCOMPARE(m_model->count(true, boost::none), fixture.size() - 3);
    QCOMPARE(m_model->count(false, 2), 3);

    // startEventSearch positions only the cursor.
    EventSearch search;
    search.BibNumber = 8;
    m_model->startEventSearch(search, 1);
    QCOMPARE(search.current, fixture.last());
    QCOMPARE(search.stop, fixture.first());
    QCOMPARE(search.BibNumber, 8u);
}

void TestEventsModel::forerunnerSwitch()
{
    const QList<EventPtr> fixture = storeFixture();
    Q_EMIT m_race->isForerunnerEnabledChanged(true);
    QVERIFY(m_model->forerunnerMode());
    const EventPtr stored = storeOne(11, 1, 65535, 9000000, Flags::STOP_BIT_FLAG);
    QVERIFY(stored->getFlag() & Flags::FORERUNNER_FLAG);
    const EventPtr bibless = storeOne(0, 1, 65535, 9100000, Flags::STOP_BIT_FLAG);

    // Only the current series is found while the mode is on.
    EventSearch search;
    m_model->initEventSearch(search, 0);
    QCOMPARE(m_model->findEvent(search, false), fixture.at(8));

    QList<qint64> flagsBefore;
    for (int i = 0; i < m_model->rowCount(); ++i)
        flagsBefore << m_model->get(i)->getFlag();
    Q_EMIT m_race->isForerunnerEnabledChanged(false);
    QVERIFY(!m_model->forerunnerMode());
    for (int i = 0; i < m_model->rowCount(); ++i) {
        const EventPtr e = m_model->get(i);
        const bool marked = e == fixture.at(8) || e == stored;
        QCOMPARE(bool(e->getFlag() & Flags::USED_FORERUNNER_FLAG), marked || e == fixture.at(9));
        if (!marked)
            QCOMPARE(e->getFlag(), flagsBefore.at(i));
    }
    QVERIFY(!(bibless->getFlag() & Flags::USED_FORERUNNER_FLAG));
    QVERIFY(Biz::EventsBiz().findEvent(stored->getIdEvent(), false)->getFlag() & Flags::USED_FORERUNNER_FLAG);
    // Switching on marks nothing and starts a fresh series: nothing of the
    // earlier ones is found.
    Q_EMIT m_race->isForerunnerEnabledChanged(true);
    m_model->initEventSearch(search, 0);
    QVERIFY(!m_model->findEvent(search, false));
    QVERIFY(!(bibless->getFlag() & Flags::USED_FORERUNNER_FLAG));
}

void TestEventsModel::recoveryReplay_data()
{
    QTest::addColumn<uint>("programKind");
    QTest::addColumn<bool>("replays");
    QTest::newRow("single start") << 0u << true;
    QTest::newRow("stopwatch") << 10u << false;
    QTest::newRow("backup") << 11u << false;
    QTest::newRow("pc online") << 7u << false;
}

void TestEventsModel::recoveryReplay()
{
    QFETCH(uint, programKind);
    QFETCH(bool, replays);

    const EventPtr start = storeOne(0, 1, 0, 1000, Flags::START_BIT_FLAG, 560);
    const EventPtr lap = storeOne(0, 1, 2, 2000, Flags::LAP_BIT_FLAG, 563);
    const EventPtr assigned = storeOne(5, 1, 65535, 3000, Flags::STOP_BIT_FLAG, 561);
    clearRawLists();

    const uint openKind = m_race->getProgramKind();
    m_race->setProgramKind(programKind);
    application->setRaceRecoveryMember(true);
    EventsListModelEx reopened(m_race.data());
    application->setRaceRecoveryMember(false);
    m_race->setProgramKind(openKind);

    QCOMPARE(reopened.rowCount(), 3);
    const auto flagOf = [](const EventPtr &e) { return Biz::EventsBiz().findEvent(e->getIdEvent(), false)->getFlag(); };
    QCOMPARE(bool(flagOf(start) & Flags::ANN_FLAG), replays);
    QCOMPARE(bool(flagOf(lap) & Flags::ANN_FLAG), replays);
    QVERIFY(!(flagOf(assigned) & Flags::ANN_FLAG));
    QCOMPARE(bool(reopened.get(0)->getFlag() & Flags::ANN_FLAG), replays);
    QCOMPARE(RawEventsListModel::countEvents(0), replays ? 1 : 0);
    QCOMPARE(RawEventsListModel::countEvents(1), 0);
    QCOMPARE(RawEventsListModel::countEvents(2), replays ? 1 : 0);
    if (replays) {
        const EventPtr copy = application->getRawEventsList(2)->events().first();
        QCOMPARE(copy->getTicks(), lap->getTicks());
        QCOMPARE(copy->getLogicalChannel(), lap->getLogicalChannel());
        QCOMPARE(copy->getPhysicalChannel(), lap->getPhysicalChannel());
        QCOMPARE(copy->getBibNumber(), 0);
    }
}

// ---- threads ----

void TestEventsModel::tenThousandStoresFromWorker()
{
    constexpr int Count = 10000;
    QAbstractItemModelTester tester(m_model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QThread *gui = QThread::currentThread();
    std::atomic<int> foreignNotifications {0};
    QObject context;
    connect(
        m_model, &QAbstractItemModel::rowsInserted, &context,
        [&] {
            if (QThread::currentThread() != gui)
                ++foreignNotifications;
        },
        Qt::DirectConnection);
    std::atomic<int> failures {0};
    QThread *worker = QThread::create([&] {
        for (int i = 0; i < Count; ++i) {
            if (!m_model->storeTime(boost::none, 1 + i % 500, 1, 65535, 3, 100000 + i, Flags::STOP_BIT_FLAG))
                ++failures;
        }
    });
    // The GUI thread reads the rows while the worker stores.
    int reads = 0;
    QTimer reader;
    connect(&reader, &QTimer::timeout, &context, [&] {
        const int n = m_model->rowCount();
        if (n == 0)
            return;
        const int row = int(QRandomGenerator::global()->bounded(n));
        const QModelIndex at = m_model->index(row, 0);
        if (m_model->data(at, EventsListModelEx::RowIndexRole).toInt() != row)
            ++failures;
        ++reads;
    });
    reader.start(1);
    worker->start();
    while (!worker->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    reader.stop();
    delete worker;

    QCOMPARE(failures.load(), 0);
    QCOMPARE(foreignNotifications.load(), 0);
    QVERIFY(reads > 0);
    QCOMPARE(m_model->rowCount(), Count);
    QSet<QString> ids;
    for (int i = 0; i < Count; ++i) {
        const EventPtr e = m_model->get(i);
        QCOMPARE(e->getRowIndex(), qint64(i));
        QCOMPARE(e->getTicks(), boost::optional<qlonglong>(100000 + i));
        ids.insert(e->getKey());
    }
    QCOMPARE(ids.size(), Count);
    QCOMPARE(Biz::EventsBiz().count(m_race->getIdRace(), false, boost::none), Count);
}

// ---- failures ----

namespace {

// Makes the race file refuse writes: from this connection, or by another
// connection holding the write lock.
class StoreBlocker
{
public:
    StoreBlocker(const QString &how, const QString &path)
        : m_how(how)
    {
        if (how == QLatin1String("read-only")) {
            QSqlQuery(qx::QxSqlDatabase::getDatabase()).exec(QStringLiteral("PRAGMA query_only = 1"));
        } else {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
            db.setDatabaseName(path);
            db.open();
            QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
        }
    }
    ~StoreBlocker()
    {
        if (m_how == QLatin1String("read-only")) {
            QSqlQuery(qx::QxSqlDatabase::getDatabase()).exec(QStringLiteral("PRAGMA query_only = 0"));
        } else {
            {
                QSqlDatabase db = QSqlDatabase::database(QStringLiteral("locker"));
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("locker"));
        }
    }

private:
    QString m_how;
};

} // namespace

void TestEventsModel::failedStore_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("fromWorker");
    QTest::newRow("read-only, GUI thread") << "read-only" << false;
    QTest::newRow("read-only, worker") << "read-only" << true;
    QTest::newRow("locked, worker") << "locked" << true;
}

void TestEventsModel::failedStore()
{
    QFETCH(QString, how);
    QFETCH(bool, fromWorker);

    QVERIFY(storeOne(1, 1, 0, 100));
    QAbstractItemModelTester tester(m_model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy confirmed(m_model, &EventsListModelEx::confirmRawEvent);
    QSignalSpy inserted(m_model, &QAbstractItemModel::rowsInserted);
    auto raw = rawEvent(5000, Flags::STOP_BIT_FLAG, 65535);
    EventPtr stored = raw;
    {
        StoreBlocker blocker(how, m_file->path());
        const auto call = [&] { stored = m_model->storeEvent(3, raw, 1, 0); };
        if (fromWorker)
            runInThread(call);
        else
            call();
    }
    QVERIFY(!stored);
    QCOMPARE(confirmed.count(), 0);
    QVERIFY(!(raw->getFlag() & Flags::RAW_EVENT_CONFIRMED_FLAG));
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(m_model->rowCount(), 1);
    QCOMPARE(Biz::EventsBiz().count(m_race->getIdRace(), false, boost::none), 1);

    // Once the file takes writes again the same impulse is stored and confirmed.
    stored = m_model->storeEvent(3, raw, 1, 0);
    QVERIFY(stored);
    QCOMPARE(stored->getRowIndex(), 1);
    QCOMPARE(confirmed.count(), 1);
}

void TestEventsModel::failedChangeRestoresValues_data()
{
    QTest::addColumn<bool>("history");
    QTest::newRow("in place") << false;
    QTest::newRow("with history") << true;
}

void TestEventsModel::failedChangeRestoresValues()
{
    QFETCH(bool, history);
    m_race->isCreateNewEventAfterChanges = history;
    EventPtr e = storeOne(4, 1, 65535, 1000, Flags::STOP_BIT_FLAG);
    const EventPtr original = e;
    const qint64 flag = e->getFlag();
    bool ok = true;
    {
        StoreBlocker blocker(QStringLiteral("read-only"), m_file->path());
        EventModification m;
        m.Ticks = qint64(2000);
        m.BibNumber = qint64(6);
        ok = m_model->modifyEvent(e, m);
    }
    QVERIFY(!ok);
    QCOMPARE(e, original);
    QCOMPARE(e->getTicks(), boost::optional<qlonglong>(1000));
    QCOMPARE(e->getBibNumber(), 4);
    QCOMPARE(e->getFlag(), flag);
    QCOMPARE(m_model->rowCount(), 1);
    const EventPtr stored = Biz::EventsBiz().findEvent(e->getIdEvent(), false);
    QCOMPARE(stored->getFlag(), flag);
    QCOMPARE(stored->getTicks(), boost::optional<qlonglong>(1000));
}

// ---- raw-event lists ----

void TestEventsModel::oldestEvent_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("stop");
    QTest::addColumn<qint64>("lap");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("left");
    QTest::addColumn<bool>("radioTest");

    // -1: no event in that list; 0: an event without a time.
    QTest::newRow("equal start and stop: the stop") << qint64(100) << qint64(100) << qint64(-1) << 1
                                                    << QList<int>{1, 0, 0} << false;
    QTest::newRow("earlier start before a lap") << qint64(90) << qint64(-1) << qint64(100) << 0
                                                << QList<int>{0, 0, 1} << false;
    // Only the radio test takes impulses without a time out of the lists.
    QTest::newRow("start without time first") << qint64(0) << qint64(50) << qint64(-1) << 0 << QList<int>{0, 1, 0}
                                              << true;
    QTest::newRow("start without time dropped") << qint64(0) << qint64(50) << qint64(-1) << 1
                                                << QList<int>{0, 0, 0} << false;
    QTest::newRow("lap wins ties") << qint64(70) << qint64(70) << qint64(70) << 2 << QList<int>{1, 1, 0} << false;
    QTest::newRow("earliest stop of three") << qint64(80) << qint64(60) << qint64(90) << 1 << QList<int>{1, 0, 1}
                                            << false;
}

void TestEventsModel::oldestEvent()
{
    QFETCH(qint64, start);
    QFETCH(qint64, stop);
    QFETCH(qint64, lap);
    QFETCH(int, kind);
    QFETCH(QList<int>, left);
    QFETCH(bool, radioTest);

    application->setIsInTestRadio(radioTest);
    const qint64 times[] = {start, stop, lap};
    QList<EventPtr> queued;
    for (int k = 0; k < 3; ++k) {
        if (times[k] < 0) {
            queued << EventPtr();
            continue;
        }
        auto e = rawEvent(times[k]);
        if (times[k] == 0)
            e->setTicks(boost::none);
        RawEventsListModel::putEventToList(k, e);
        queued << e;
    }
    EventPtr taken;
    QCOMPARE(RawEventsListModel::getOldestEvent(taken), boost::optional<int>(kind));
    QCOMPARE(taken, queued.at(kind));
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(RawEventsListModel::countEvents(k), left.at(k));
        if (left.at(k))
            QCOMPARE(application->getRawEventsList(k)->events().first(), queued.at(k));
    }

    clearRawLists();
    EventPtr untouched = taken;
    QVERIFY(!RawEventsListModel::getOldestEvent(untouched));
    QCOMPARE(untouched, taken);
}

void TestEventsModel::queueMarksAndSingleList()
{
    auto confirmedRaw = rawEvent(10, Flags::RAW_EVENT_CONFIRMED_FLAG | Flags::START_BIT_FLAG);
    RawEventsListModel::putEventToList(0, confirmedRaw);
    QCOMPARE(confirmedRaw->getFlag(), Flags::START_BIT_FLAG);
    auto locked = rawEvent(20, Flags::RAW_EVENT_CONFIRMED_FLAG);
    RawEventsListModel::pushEventToList(4, locked);
    QCOMPARE(locked->getFlag(), Flags::WAS_LOCKED_FLAG);
    QCOMPARE(RawEventsListModel::countEvents(4), 1);
    QCOMPARE(RawEventsListModel::countLockedEvents(), 1);

    // The PC-online program's single-list configuration folds stops and laps into the start list.
    QObject pcOnline;
    pcOnline.setProperty("configuration", 2);
    m_race->otherProgramObjects[7] = &pcOnline;
    RawEventsListModel::putEventToList(2, rawEvent(30));
    RawEventsListModel::putEventToList(1, rawEvent(31));
    auto lockedStop = rawEvent(32);
    RawEventsListModel::putEventToList(4, lockedStop);
    m_race->otherProgramObjects[7] = nullptr;
    QCOMPARE(RawEventsListModel::countEvents(0), 3);
    QCOMPARE(RawEventsListModel::countEvents(1), 0);
    QCOMPARE(RawEventsListModel::countEvents(2), 0);
    QCOMPARE(RawEventsListModel::countEvents(4), 2);
    QVERIFY(lockedStop->getFlag() & Flags::WAS_LOCKED_FLAG);
    QCOMPARE(RawEventsListModel::countLiveEvents(), 3);
    QVERIFY(RawEventsListModel::hasLiveEvents());

    // Closing the race's threads empties the queues.
    closeRace();
    QCOMPARE(RawEventsListModel::countLiveEvents() + RawEventsListModel::countLockedEvents(), 0);
}

void TestEventsModel::listPrimitives()
{
    RawEventsListModel list(nullptr);
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto a = rawEvent(1);
    auto b = rawEvent(2);
    list.pushEvent(a); // on an empty list: appended
    list.pushEvent(b); // at the head
    QCOMPARE(list.events(), (QList<EventPtr>{b, a}));

    auto aCopy = EventPtr::create(a->getIdEvent());
    list.update(aCopy);
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.events().at(1), aCopy);
    auto c = rawEvent(3);
    list.update(c);
    QCOMPARE(list.rowCount(), 3);

    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    list.remove(daofixture::newId());
    QCOMPARE(removed.count() + changed.count(), 0);
    list.remove(c->getIdEvent().toString());
    QCOMPARE(list.rowCount(), 2);

    QVERIFY(list.removeRows(-1, 1));
    QVERIFY(list.removeRows(0, 0));
    QCOMPARE(list.rowCount(), 2);
    QVERIFY(list.removeRows(1, 3));
    QCOMPARE(list.events(), QList<EventPtr>{b});

    const QModelIndex head = list.index(0);
    QVERIFY(!list.setData(head, 5, RawEventsListModel::IndexRole));
    QVERIFY(!list.setData(head, 5, RawEventsListModel::NetTimeRole));
    QVERIFY(!list.setData(list.index(3), 5, RawEventsListModel::BibNumberRole));
    QVERIFY(list.setData(head, 17, RawEventsListModel::BibNumberRole));
    QVERIFY(list.setData(head, QVariant(), RawEventsListModel::TicksRole));
    QCOMPARE(b->getBibNumber(), 17);
    QVERIFY(!b->getTicks());
    QVERIFY(!list.data(head, RawEventsListModel::TicksRole).isValid());
    QCOMPARE(list.data(head, RawEventsListModel::IndexRole).toInt(), 1);
    QCOMPARE(list.data(head, RawEventsListModel::IdEventRole), b->getIdEvent());
    QVERIFY(!list.data(head, RawEventsListModel::NetTimeRole).isValid());
    QVERIFY(!list.data(list.index(1), RawEventsListModel::BibNumberRole).isValid());

    // A dialog's list measures from its reference event.
    list.setReferenceEvent(rawEvent(0));
    b->setTicks(50000 * 12);
    QVERIFY(list.data(head, RawEventsListModel::NetTimeRole).isValid());
    QCOMPARE(list.roleNames().value(RawEventsListModel::NetTimeRole), QByteArray("NetTime"));
    QCOMPARE(list.roleNames().value(RawEventsListModel::FlagRole), QByteArray("Flag"));

    QCOMPARE(list.pop(), b);
    QVERIFY(!list.pop());
    QVERIFY(list.clear());
}

void TestEventsModel::eventWithoutTicks()
{
    auto noTime = rawEvent(0);
    noTime->setTicks(boost::none);
    RawEventsListModel::putEventToList(1, noTime);
    EventPtr out;
    QVERIFY(!RawEventsListModel::getEventFromList(1, out));
    QVERIFY(!out);
    QCOMPARE(RawEventsListModel::countEvents(1), 0);

    application->setIsInTestRadio(true);
    RawEventsListModel::putEventToList(1, noTime);
    QVERIFY(RawEventsListModel::getEventFromList(1, out));
    QCOMPARE(out, noTime);
    QVERIFY(!application->getRawEventsList(1)->data(application->getRawEventsList(1)->index(0),
                                                      RawEventsListModel::NetTimeRole)
                 .isValid());
}

void TestEventsModel::resendMessages()
{
    RawEventsListModel::putEventToList(0, rawEvent(1));
    RawEventsListModel::putEventToList(0, rawEvent(2));
    for (int i = 0; i < 3; ++i)
        RawEventsListModel::putEventToList(2, rawEvent(3 + i));
    QSignalSpy received(application.data(), &Application::eventReceived);
    RawEventsListModel::resendAllEventsMessages();
    QCOMPARE(received.count(), 5);
}

void TestEventsModel::workerHandsOverToGuiThread()
{
    QThread *gui = QThread::currentThread();
    RawEventsListModel *start = application->getRawEventsList(0);
    QList<QThread *> notified;
    QObject context;
    connect(start, &QAbstractItemModel::rowsInserted, &context, [&] { notified << QThread::currentThread(); },
            Qt::DirectConnection);
    connect(start, &QAbstractItemModel::rowsRemoved, &context, [&] { notified << QThread::currentThread(); },
            Qt::DirectConnection);
    QSignalSpy received(application.data(), &Application::eventReceived);
    auto first = rawEvent(100);
    auto second = rawEvent(200);
    int countAfterPut = -1;
    boost::optional<int> channel;
    EventPtr taken;
    runInThread([&] {
        RawEventsListModel::putEventToList(0, first);
        RawEventsListModel::pushEventToList(0, second);
        countAfterPut = RawEventsListModel::countEvents(0);
        channel = RawEventsListModel::getEventFromList(0, taken);
    });
    QCOMPARE(countAfterPut, 2);
    QCOMPARE(taken, second);
    QCOMPARE(channel, boost::optional<int>(0));
    QCOMPARE(received.count(), 2);
    QCOMPARE(notified, (QList<QThread *>{gui, gui, gui}));
    QCOMPARE(start->events(), QList<EventPtr>{first});
}

void TestEventsModel::contextProperties()
{
    QQmlContext *context = m_engine->rootContext();
    QCOMPARE(context->contextProperty(QStringLiteral("EventsModel")).value<QObject *>(), m_model);
    const char *names[] = {"StartRawEventsList",       "StopRawEventsList",       "LapRawEventsList",
                           "LockedStartRawEventsList", "LockedStopRawEventsList", "LockedLapRawEventsList"};
    for (int k = 0; k < RawEventsListModel::ListCount; ++k) {
        auto *list = qobject_cast<RawEventsListModel *>(
            context->contextProperty(QString::fromLatin1(names[k])).value<QObject *>());
        QVERIFY2(list, names[k]);
        QCOMPARE(list, application->getRawEventsList(k));
        QCOMPARE(list->listKind(), k);
    }
    closeRace();
    QVERIFY(!context->contextProperty(QStringLiteral("EventsModel")).value<QObject *>());
}

QTEST_GUILESS_MAIN(TestEventsModel)
#include "tst_eventsmodel.moc"
