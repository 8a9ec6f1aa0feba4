#include "application.h"
#include "basedal_qxorm_orvix.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "handleevents.h"
#include "mailbox.h"
#include "msgbox.h"
#include "prgostopwatch.h"
#include "utils.h"
#include "prototimingd.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "radioframe.h"
#include "raweventsbox.h"
#include "raweventslistmodel.h"
#include "result.h"
#include "runningrace.h"
#include "ranking.h"
#include "servicethread.h"
#include "timetobeatthread.h"
#include "startinglist.h"
#include "startinglistslistmodelex.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <cmath>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
namespace Flags = Dal::EventFlags;
using EventPtr = QSharedPointer<Entities::Event>;

namespace {

constexpr qint64 S = 50000;
constexpr qint64 T0 = 10 * 3600 * S;
constexpr int KeyF1 = 0x1000030;
constexpr int KeyF2 = 0x1000031;
constexpr int KeyF3 = 0x1000032;
constexpr int KeyF4 = 0x1000033;
constexpr int KeyF5 = 0x1000034;

QSharedPointer<Entities::Race> loadRace(const QVariant &id)
{
    auto race = Biz::RacesBiz().getSingle(id, false);
    race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    return race;
}

QString describe(const EventPtr &e)
{
    const qint64 f = e->getFlag();
    QStringList marks;
    const QList<QPair<qint64, const char *>> names {{Flags::START_BIT_FLAG, "start"}, {Flags::LAP_BIT_FLAG, "lap"},
                                                    {Flags::STOP_BIT_FLAG, "stop"},   {Flags::ANN_FLAG, "ANN"},
                                                    {Flags::KEYB_FLAG, "KEYB"}};
    for (const auto &n : names) {
        if (f & n.first)
            marks << QLatin1String(n.second);
    }
    const QString ticks = e->getTicks() ? QString::number((*e->getTicks() - T0) / S) : QStringLiteral("-");
    return QStringLiteral("%1 %2 %3 %4 %5").arg(e->getBibNumber()).arg(e->getRun()).arg(e->getLogicalChannel())
        .arg(ticks, marks.join(QLatin1Char('|')));
}

EventPtr rawEvent(qint64 ticks, qint64 flag, qint64 logical = 0)
{
    auto e = EventPtr::create(QVariant(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    e->setTicks(ticks);
    e->setFlag(flag);
    e->setLogicalChannel(logical);
    e->setPhysicalChannel(1);
    return e;
}

} // namespace

// The show-jumping program's settings as the results read them: one time
// penalty point per started second over the maximum time.
class FakeJumping : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isTakePointForPhase2 MEMBER take)

public:
    bool take = false;
    int maxTime = 0;
    int limit = 0;
    int tableC = 0;
    Q_INVOKABLE int getAddPenaltyTableC(int) { return tableC; }
    Q_INVOKABLE int getMaxTime(int) { return maxTime; }
    Q_INVOKABLE int getMaxTime2(int) { return maxTime; }
    Q_INVOKABLE int getTimeLimit(int) { return limit; }
    Q_INVOKABLE int getTimeLimit2(int) { return limit; }
    Q_INVOKABLE double getTimePenalty(qint64 ticks, int)
    {
        const qint64 over = ticks - qint64(maxTime) * S;
        return maxTime == 0 || over <= 0 ? 0.0 : double((over + S - 1) / S);
    }
};

class TestEventEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void qmlEntries_data();
    void qmlEntries();
    void netTimes();
    void showJumping_data();
    void showJumping();
    void lockedHandOver();
    void lockedDialogs();
    void lockedAgainstImpulses();
    void bufferedEvents();
    void rawEventsFromQml();
    void radioFrames_data();
    void radioFrames();
    void radioDispatch();
    void automaticStarts();
    void serviceAcrossRaces();
    void timeToBeat_data();
    void timeToBeat();
    void cronoCutOnTheGrid();

private:
    EventPtr store(int bib, uint run, uint channel, qint64 ticks, qint64 flags = 0,
                   const boost::optional<double> &penalty = boost::none);
    QStringList rows() const;
    void openRace();
    void closeRace();
    void setLines();

    QList<int> m_answers;
    QStringList m_titles;
    QTemporaryDir m_dir;
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_raceId;
    QSharedPointer<RunningRace> m_race;
    EventsListModelEx *m_model = nullptr;
};

void TestEventEntry::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixEventEntry"));
    Entities::registerMetaTypes();
    registerTimingdMetaTypes();
    qApp->setProperty("DATABASE_SCRIPT_RAW_EVENTS", QStringLiteral(":/RawEventsDB.sql"));
    qApp->setProperty("DB_DIR", m_dir.path());
    m_engine = new QQmlEngine(this);
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), m_engine->rootContext());
    application->createRawEventsLists();
    application->createDeviceObjects();
    application->setBeepEnabled(false);
    RunningRace::setPumpInterval(0);
    application->messageBox()->setScript([this](const QString &title, const QStringList &, int escKey, int) {
        m_titles << title;
        return m_answers.isEmpty() ? escKey : m_answers.takeFirst();
    });
}

void TestEventEntry::cleanupTestCase()
{
    application->messageBox()->setScript({});
    application->deleteVars();
    application.reset();
}

void TestEventEntry::init()
{
    qApp->setProperty("DATABASE_NAME_RAW_EVENTS",
                      m_dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".db")));
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    m_raceId = daofixture::addRace(QStringLiteral("Entry"));
    openRace();
    m_answers.clear();
    m_titles.clear();
    if (auto *box = application->mailbox(3))
        box->clear();
}

void TestEventEntry::cleanup()
{
    RawEventsBox::setScript({});
    closeRace();
    for (int k = 0; k < RawEventsListModel::ListCount; ++k)
        application->getRawEventsList(k)->clear();
    m_file.reset();
    Dal_QxORM::closeThreadConnection();
}

void TestEventEntry::openRace()
{
    m_race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), loadRace(m_raceId), true);
    m_race->init(QString(), false, false);
    application->setRunningRace(m_race);
    m_model = m_race->getEventsModel();
}

void TestEventEntry::closeRace()
{
    if (!m_race)
        return;
    m_race->otherProgramObjects[4] = nullptr;
    application->setRunningRace({});
    application->setIsRaceClosing(true);
    m_race->closeThreads();
    m_race->closeRace();
    m_race.reset();
    m_model = nullptr;
}

EventPtr TestEventEntry::store(int bib, uint run, uint channel, qint64 ticks, qint64 flags,
                               const boost::optional<double> &penalty)
{
    const EventPtr e = m_model->store(boost::none, bib, run, channel, 3, ticks, boost::none, boost::none, penalty,
                                      boost::none, boost::none, quint64(Flags::withKindBits(flags, channel)));
    if (!e)
        qFatal("fixture event not stored");
    return e;
}

QStringList TestEventEntry::rows() const
{
    QStringList out;
    for (int i = 0; i < m_model->rowCount(); ++i)
        out << describe(m_model->get(i));
    return out;
}

// ---- events typed in on the screens ----

void TestEventEntry::qmlEntries_data()
{
    QTest::addColumn<int>("replaceRow"); // -1: no "idEvent"; 9: an id of no row
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("expected");

    const QStringList fixture {QStringLiteral("5 1 0 0 start"), QStringLiteral("5 1 65535 30 stop"),
                               QStringLiteral("7 1 65535 50 stop")};
    const auto map = [](int bib, int channel, qint64 seconds, qint64 flag = 0) {
        return QVariantMap {{QStringLiteral("BibNumber"), bib},
                            {QStringLiteral("Run"), 1},
                            {QStringLiteral("LogicalChannel"), channel},
                            {QStringLiteral("PhysicalChannel"), 3},
                            {QStringLiteral("Ticks"), T0 + seconds * S},
                            {QStringLiteral("Flag"), flag}};
    };
    QTest::newRow("a lap channel takes the lap bit")
        << -1 << map(5, 3, 20, Flags::START_BIT_FLAG) << QList<int>() << true
        << (fixture + QStringList {QStringLiteral("5 1 3 20 lap")});
    QTest::newRow("an auxiliary channel keeps its bits")
        << -1 << map(5, 65534, 20, Flags::START_BIT_FLAG) << QList<int>() << true
        << (fixture + QStringList {QStringLiteral("5 1 65534 20 start")});
    QTest::newRow("a correction annuls the old event and marks the new")
        << 1 << map(5, 65535, 31) << QList<int>() << true
        << QStringList {fixture.at(0), QStringLiteral("5 1 65535 30 stop|ANN"), fixture.at(2),
                        QStringLiteral("5 1 65535 31 stop|KEYB")};
    QTest::newRow("a correction with the same time adds no keyboard mark")
        << 1 << map(5, 65535, 30) << QList<int>() << true
        << QStringList {fixture.at(0), QStringLiteral("5 1 65535 30 stop|ANN"), fixture.at(2),
                        QStringLiteral("5 1 65535 30 stop")};
    QTest::newRow("an unknown id annuls nothing")
        << 9 << map(8, 65535, 70) << QList<int>() << true
        << (fixture + QStringList {QStringLiteral("8 1 65535 70 stop")});
    QTest::newRow("a copy with bib 0 asks nothing")
        << -1 << map(0, 65535, 30) << QList<int>() << true
        << (fixture + QStringList {QStringLiteral("0 1 65535 30 stop")});
    QTest::newRow("a clash kept by the operator stores nothing")
        << -1 << map(7, 65535, 55) << QList<int> {KeyF2} << false << fixture;
    QTest::newRow("a clash kept during a correction leaves the corrected event valid")
        << 1 << map(7, 65535, 31) << QList<int> {KeyF2} << false << fixture;
    QTest::newRow("a clash annulled by the operator")
        << -1 << map(7, 65535, 55) << QList<int> {KeyF1} << true
        << QStringList {fixture.at(0), fixture.at(1), QStringLiteral("7 1 65535 50 stop|ANN"),
                        QStringLiteral("7 1 65535 55 stop")};
}

void TestEventEntry::qmlEntries()
{
    QFETCH(int, replaceRow);
    QFETCH(QVariantMap, map);
    QFETCH(QList<int>, answers);
    QFETCH(bool, result);
    QFETCH(QStringList, expected);

    QList<EventPtr> fixture {store(5, 1, 0, T0), store(5, 1, 65535, T0 + 30 * S), store(7, 1, 65535, T0 + 50 * S)};
    if (replaceRow == 9)
        map.insert(QStringLiteral("idEvent"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    else if (replaceRow >= 0)
        map.insert(QStringLiteral("idEvent"), fixture.at(replaceRow)->getIdEvent());
    m_answers = answers;
    QCOMPARE(m_model->newEvent(map), result);
    QCOMPARE(rows(), expected);
    QVERIFY(m_answers.isEmpty());
    if (result && replaceRow >= 0 && replaceRow != 9)
        QVERIFY(m_model->get(m_model->rowCount() - 1)->getIdEvent() != fixture.at(replaceRow)->getIdEvent());
}

void TestEventEntry::netTimes()
{
    const QVariantMap first {{QStringLiteral("BibNumber"), 4}, {QStringLiteral("Run"), 1},
                             {QStringLiteral("LogicalChannel"), 65535}, {QStringLiteral("Ticks"), 65 * S}};
    QVERIFY(m_model->newNetTime(first));
    QCOMPARE(rows().size(), 2);
    QCOMPARE(*m_model->get(0)->getTicks(), qint64(0));
    QCOMPARE(m_model->get(0)->getLogicalChannel(), qlonglong(0));
    QCOMPARE(*m_model->get(1)->getTicks(), 65 * S);

    store(6, 1, 0, T0);
    const QVariantMap second {{QStringLiteral("BibNumber"), 6}, {QStringLiteral("Run"), 1},
                              {QStringLiteral("LogicalChannel"), 65535}, {QStringLiteral("Ticks"), 65 * S}};
    QVERIFY(m_model->newNetTime(second));
    QCOMPARE(describe(m_model->get(m_model->rowCount() - 1)), QStringLiteral("6 1 65535 65 stop"));
}

// ---- show jumping ----

void TestEventEntry::showJumping_data()
{
    QTest::addColumn<int>("run");
    QTest::addColumn<double>("faults");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<qint64>("phaseMark");
    QTest::addColumn<int>("maxTime");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("tableC");
    QTest::addColumn<bool>("take");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<double>("penalty");
    QTest::addColumn<double>("timePenalty");
    QTest::addColumn<quint64>("startMarks");
    QTest::addColumn<quint64>("endMark");

    const qint64 none = 0;
    const qint64 mark1 = Flags::SWIMMING_AUTO_FLAG;
    QTest::newRow("clean") << 1 << 0.0 << 60 * S << none << 70 << 0 << 0 << false << 13 << 60 * S << 0.0 << 0.0
                           << quint64(0) << quint64(0);
    QTest::newRow("faults") << 1 << 4.0 << 60 * S << none << 70 << 0 << 0 << false << 13 << 60 * S << 4.0 << 0.0
                            << quint64(0) << quint64(0);
    QTest::newRow("over the maximum time") << 1 << 0.0 << 72 * S << none << 70 << 0 << 0 << false << 13 << 72 * S
                                           << 2.0 << 2.0 << quint64(0x20000000) << quint64(0);
    QTest::newRow("no maximum time, no mark") << 1 << 0.0 << 72 * S << none << 0 << 0 << 0 << false << 13 << 72 * S
                                              << 0.0 << 0.0 << quint64(0) << quint64(0);
    QTest::newRow("exactly the limit") << 1 << 0.0 << 140 * S << none << 70 << 140 << 0 << false << 13 << 140 * S
                                       << 70.0 << 70.0 << quint64(0x20000000) << quint64(0);
    QTest::newRow("a tenth over the limit") << 1 << 0.0 << 140 * S + S / 10 << none << 70 << 140 << 0 << false << 13
                                             << 140 * S + S / 10 << 71.0 << 71.0 << quint64(0xA0000000)
                                             << quint64(0x80000000);
    QTest::newRow("countdown stopped") << 1 << 4.0 << 72 * S << none << 70 << 0 << 0 << false << 15 << 72 * S << 4.0
                                       << 0.0 << quint64(0) << quint64(0);
    QTest::newRow("table C at once") << 1 << 4.0 << 60 * S << mark1 << 70 << 0 << 1 << false << 10 << 64 * S << 4.0
                                     << 0.0 << quint64(0) << quint64(0);
    QTest::newRow("table C as correction") << 1 << 4.0 << 60 * S << mark1 << 70 << 0 << 2 << false << 13 << 64 * S
                                           << 4.0 << 0.0 << quint64(0) << quint64(0);
    QTest::newRow("phase 2 takes the first phase's points")
        << 100 << 1.0 << 30 * S << none << 70 << 0 << 0 << true << 13 << 30 * S << 5.0 << 0.0 << quint64(0)
        << quint64(0);
    QTest::newRow("phase 2 without them") << 100 << 1.0 << 30 * S << none << 70 << 0 << 0 << false << 13 << 30 * S
                                          << 1.0 << 0.0 << quint64(0) << quint64(0);
}

void TestEventEntry::showJumping()
{
    QFETCH(int, run);
    QFETCH(double, faults);
    QFETCH(qint64, elapsed);
    QFETCH(qint64, phaseMark);
    QFETCH(int, maxTime);
    QFETCH(int, limit);
    QFETCH(int, tableC);
    QFETCH(bool, take);
    QFETCH(int, status);
    QFETCH(qint64, total);
    QFETCH(double, penalty);
    QFETCH(double, timePenalty);
    QFETCH(quint64, startMarks);
    QFETCH(quint64, endMark);

    FakeJumping jumping;
    jumping.maxTime = maxTime;
    jumping.limit = limit;
    jumping.tableC = tableC;
    jumping.take = take;
    m_race->otherProgramObjects[4] = &jumping;
    m_race->setProgramKind(4);

    qint64 startAt = T0;
    if (run > 99) {
        store(5, 1, 0, T0, 0, 4.0);
        store(5, 1, 65535, T0 + 60 * S);
        startAt = T0 + 100 * S;
    }
    EventPtr start = store(5, uint(run), 0, startAt, phaseMark, faults);
    EventPtr end = store(5, uint(run), 65535, startAt + elapsed, phaseMark);
    QVERIFY(end->getFlag() & Flags::OWNER_FLAG);

    Result result;
    boost::optional<qint64> totalOut;
    double penaltyOut = -1;
    EventPtr startOut;
    const EventPtr found = m_model->showJumpingGetResult(0, 0, 0, end, result, true, &totalOut, &penaltyOut, 0, false,
                                                         status, true, nullptr, &startOut);
    QVERIFY(found);
    QCOMPARE(startOut->getIdEvent(), start->getIdEvent());
    QVERIFY(totalOut && result.TotalTime);
    QCOMPARE(*result.TotalTime, total);
    // The total handed out is the one before the penalty seconds, except for
    // table C as a correction, which hands out the final one.
    if (tableC == 2 || total == elapsed)
        QCOMPARE(*totalOut, total);
    else
        QCOMPARE(*totalOut, elapsed);
    QCOMPARE(penaltyOut, penalty);
    QCOMPARE(*result.TotalPenalty, penalty);
    QCOMPARE(*result.TimePenalty, timePenalty);
    QCOMPARE(quint64(m_model->findById(start->getIdEvent())->getFlag()) & 0xE0000000ULL, startMarks);
    QCOMPARE(quint64(m_model->findById(end->getIdEvent())->getFlag()) & 0x80000000ULL, endMark);
    QCOMPARE(m_model->isOverTimeLimit(5, run, {}, nullptr), endMark != 0);
    m_race->setProgramKind(10);
    EventPtr cleared = start;
    QVERIFY(!m_model->isOverTimeLimit(5, run, {}, &cleared));
    QVERIFY(!cleared);
}

// ---- locked impulses ----

void TestEventEntry::setLines()
{
    m_race->setLineStatusStart(0, true);
    m_race->setLineStatusStop(65535, true);
    m_race->setLineStatusLap(1, true);
}

void TestEventEntry::lockedHandOver()
{
    RawEventsListModel *locked = application->getRawEventsList(3);
    const EventPtr both = rawEvent(T0, Flags::START_BIT_FLAG | Flags::LAP_BIT_FLAG);
    const EventPtr none = rawEvent(T0 + S, 0);
    locked->putEvent(both);
    locked->putEvent(none);
    locked->putLockedEventByIdEvent(QUuid::createUuid().toString(QUuid::WithoutBraces));
    QCOMPARE(locked->rowCount(), 2);
    locked->putLockedEventByIdEvent(both->getIdEvent().toString());
    QCOMPARE(locked->rowCount(), 1);
    QCOMPARE(application->getRawEventsList(0)->rowCount(), 1);
    QCOMPARE(application->getRawEventsList(0)->events().first()->getFlag() & Flags::KIND_MASK, qint64(0));
    // Without a kind the event leaves the locked list and goes nowhere.
    locked->putLockedEvent(0);
    QCOMPARE(locked->rowCount(), 0);
    QCOMPARE(RawEventsListModel::countLiveEvents(), 1);
}

void TestEventEntry::lockedDialogs()
{
    setLines();
    RawEventsListModel *locked = application->getRawEventsList(3);
    int boxes = 0;
    RawEventsBox::Answer answer;
    QString title;
    RawEventsBox::setScript([&](const QString &, const QString &t, const QStringList &, int) {
        ++boxes;
        title = t;
        return answer;
    });
    const QMap<int, bool> startLine = m_race->channelMaps()->lineStatusStart;

    // Nothing locked, or the line still locked: no dialog.
    RawEventsListModel::handleLocked(QStringLiteral("START LCK"), startLine, false, {});
    locked->putEvent(rawEvent(T0 + 20 * S, Flags::START_BIT_FLAG));
    locked->putEvent(rawEvent(T0 + 10 * S, Flags::START_BIT_FLAG));
    locked->putEvent(rawEvent(T0 + 30 * S, Flags::START_BIT_FLAG));
    RawEventsListModel::handleLocked(QStringLiteral("START LCK"), startLine, true, {});
    QCOMPARE(boxes, 0);

    // Handle All queues the earliest first.
    answer.value = KeyF3;
    RawEventsListModel::handleLocked(QStringLiteral("START LCK"), startLine, false, {});
    QCOMPARE(boxes, 1);
    QCOMPARE(title, QStringLiteral("Handle 3 START LCK events"));
    QCOMPARE(locked->rowCount(), 0);
    QList<qint64> order;
    for (const EventPtr &e : application->getRawEventsList(0)->events())
        order << (*e->getTicks() - T0) / S;
    QCOMPARE(order, (QList<qint64> {10, 20, 30}));
    QVERIFY(m_engine->rootContext()->contextProperty(QStringLiteral("LockedRawEventsModelSTART")).value<QObject *>()
            == nullptr);
    application->getRawEventsList(0)->clear();

    // More than 50 are handled only after a question; 50 are not asked about.
    for (int n : {51, 50}) {
        for (int i = 0; i < n; ++i)
            locked->putEvent(rawEvent(T0 + i, Flags::START_BIT_FLAG));
        m_titles.clear();
        m_answers = {KeyF2}; // no
        RawEventsListModel::handleLocked(QStringLiteral("START LCK"), startLine, false, {});
        if (n == 51) {
            QCOMPARE(m_titles.size(), 1);
            QVERIFY(m_titles.first().startsWith(QStringLiteral("Handle more than 51 events")));
            QCOMPARE(locked->rowCount(), 51);
            locked->clear();
        } else {
            QVERIFY(m_titles.isEmpty());
            QCOMPARE(locked->rowCount(), 0);
        }
        application->getRawEventsList(0)->clear();
    }

    // All lines with the start filter: only the starts leave.
    locked->putEvent(rawEvent(T0, Flags::START_BIT_FLAG, 0));
    locked->putEvent(rawEvent(T0 + S, Flags::STOP_BIT_FLAG, 65535));
    locked->putEvent(rawEvent(T0 + 2 * S, Flags::LAP_BIT_FLAG, 1));
    answer.aux = 1;
    RawEventsListModel::handleAllLocked({});
    QCOMPARE(locked->rowCount(), 2);
    QCOMPARE(application->getRawEventsList(0)->rowCount(), 1);

    // Delete All removes only what was listed when the operator was asked.
    answer = {KeyF4, 0, 0};
    RawEventsBox::setScript([&](const QString &, const QString &, const QStringList &, int) {
        locked->putEvent(rawEvent(T0 + 9 * S, Flags::STOP_BIT_FLAG, 65535));
        return answer;
    });
    RawEventsListModel::handleAllLocked({});
    QCOMPARE(locked->rowCount(), 1);
    QCOMPARE((*locked->events().first()->getTicks() - T0) / S, qint64(9));

    // Handle Selected: the selected row of the dialog (latest first).
    locked->putEvent(rawEvent(T0 + 3 * S, Flags::STOP_BIT_FLAG, 65535));
    answer = {KeyF2, 0, 0};
    RawEventsBox::setScript([&](const QString &, const QString &, const QStringList &, int) { return answer; });
    RawEventsListModel::handleAllLocked({});
    QCOMPARE(locked->rowCount(), 1);
    QCOMPARE((*application->getRawEventsList(1)->events().first()->getTicks() - T0) / S, qint64(9));

    // Quit, or no box at all, changes nothing.
    RawEventsBox::setScript({});
    RawEventsListModel::handleAllLocked({});
    QCOMPARE(locked->rowCount(), 1);
}

// The operator hands over and deletes locked impulses while a worker keeps
// filing new ones: nothing waits for ever and every impulse ends somewhere.
void TestEventEntry::lockedAgainstImpulses()
{
    setLines();
    RawEventsListModel *locked = application->getRawEventsList(3);
    std::atomic<bool> stop {false};
    std::atomic<int> sent {0};
    QList<EventPtr> all;
    QMutex allMutex;
    QThread *worker = QThread::create([&] {
        while (!stop.load()) {
            const EventPtr e = rawEvent(T0 + sent.load(), Flags::START_BIT_FLAG);
            {
                QMutexLocker locker(&allMutex);
                all << e;
            }
            RawEventsListModel::putEventToList(3, e);
            ++sent;
        }
    });
    worker->start();
    while (sent.load() < 20)
        QCoreApplication::processEvents();
    int round = 0;
    const int keys[] = {KeyF3, KeyF4, KeyF2, KeyF5};
    RawEventsBox::setScript([&](const QString &, const QString &, const QStringList &, int) {
        QCoreApplication::processEvents();
        return RawEventsBox::Answer {keys[round % 4], 0, 0};
    });
    for (round = 0; round < 1000; ++round) {
        RawEventsListModel::handleAllLocked({});
        const int before = sent.load();
        while (sent.load() == before)
            QCoreApplication::processEvents();
    }
    stop = true;
    while (!worker->wait(10))
        QCoreApplication::processEvents();
    delete worker;
    QVERIFY(sent.load() > 0);
    const QList<EventPtr> live = application->getRawEventsList(0)->events();
    const QList<EventPtr> waiting = locked->events();
    for (const EventPtr &e : std::as_const(all)) {
        const bool queued = live.contains(e) || waiting.contains(e);
        const bool deleted = e->getFlag() & Flags::RAW_EVENT_CONFIRMED_FLAG;
        QVERIFY2(queued != deleted, qPrintable(e->getIdEvent().toString()));
    }
}

void TestEventEntry::bufferedEvents()
{
    application->getRawEventsList(3)->putEvent(rawEvent(T0, Flags::START_BIT_FLAG));
    QVERIFY(!RawEventsListModel::isBufferedEvent(true, true));
    QVERIFY(m_titles.isEmpty());

    application->getRawEventsList(0)->putEvent(rawEvent(T0, 0));
    int received = 0;
    connect(application.data(), &Application::eventReceived, this, [&] { ++received; });
    m_answers = {KeyF3}; // Manage
    QVERIFY(RawEventsListModel::isBufferedEvent(true, true));
    QCOMPARE(received, 1);
    QCOMPARE(m_titles.first(), QStringLiteral("Some events acquired\nDelete events?"));

    m_answers = {KeyF2, KeyF2}; // Delete, then no
    QVERIFY(RawEventsListModel::isBufferedEvent(false, true));
    QCOMPARE(RawEventsListModel::countLiveEvents(), 1);
    m_answers = {KeyF2, KeyF1}; // Delete, yes
    QVERIFY(!RawEventsListModel::isBufferedEvent(false, true));
    QCOMPARE(RawEventsListModel::countLiveEvents() + RawEventsListModel::countLockedEvents(), 0);
    disconnect(application.data(), &Application::eventReceived, this, nullptr);
}

void TestEventEntry::rawEventsFromQml()
{
    RawEventsListModel *locked = application->getRawEventsList(3);
    const EventPtr head = rawEvent(T0, Flags::START_BIT_FLAG);
    head->setBibNumber(3);
    locked->putEvent(head);
    locked->putEvent(rawEvent(T0 + S, Flags::START_BIT_FLAG));

    // Replaced in place; an undefined value leaves the field empty.
    QVERIFY(locked->newEvent({{QStringLiteral("idEvent"), head->getIdEvent()},
                              {QStringLiteral("BibNumber"), 12},
                              {QStringLiteral("Ticks"), QVariant()}}));
    QCOMPARE(locked->rowCount(), 2);
    QCOMPARE(locked->events().first()->getBibNumber(), qlonglong(12));
    QVERIFY(!locked->events().first()->getTicks());
    QVERIFY(locked->newEvent({{QStringLiteral("idEvent"), QStringLiteral("elsewhere")}}));
    QCOMPARE(locked->rowCount(), 3);

    QVERIFY(!locked->copy(QStringLiteral("no such id")));
    QCOMPARE(locked->rowCount(), 3);
    QVERIFY(locked->copy(head->getIdEvent().toString()));
    QCOMPARE(locked->rowCount(), 4);
    const EventPtr copied = locked->events().last();
    QCOMPARE(copied->getIdEvent().toString().size(), 36);
    QCOMPARE(copied->getBibNumber(), qlonglong(12));
    QCOMPARE(locked->events().first()->getIdEvent(), head->getIdEvent());

    application->getRawEventsList(2)->putEvent(rawEvent(T0, 0));
    RawEventsListModel::generateEvent(65534, 7);
    QCOMPARE(application->getRawEventsList(2)->events().first()->getPhysicalChannel(), qlonglong(7));
    RawEventsListModel::generateEvent(65535, 8);
    QCOMPARE(application->getRawEventsList(1)->rowCount(), 1);
}

// ---- radio gateway ----

void TestEventEntry::radioFrames_data()
{
    QTest::addColumn<uint>("header");
    QTest::addColumn<int>("input");
    QTest::addColumn<bool>("utc");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected");

    const qint64 rx = T0;
    Q_UNUSED(rx)
    QByteArray pod(30, 0);
    pod[0] = char(204);
    pod[1] = 0x34;
    pod[3] = 0x12;         // low battery, radio channel 3
    pod[4] = 0x05;         // inputs 0 and 2
    pod[5] = char(0x20);   // pod 2
    pod[6] = 10;           // input 0: 20 ticks
    pod[11] = 1;           // input 2: 512 ticks
    QTest::newRow("pod, two inputs") << 165u << 1 << false << pod
                                     << QStringLiteral("pod dev52 low | 320/-1 -20 bib0 | 322/-1 -512 bib0");

    QByteArray two(30, 0);
    two[0] = char(205);
    two[4] = 9;
    two[5] = char(0xF1);
    two[6] = 7;
    two[13] = char(0xB3); // absolute, holdoff, both times, gateway
    two[14] = 0x10;       // first time 16
    two[15] = 0x20;       // second time 32
    QTest::newRow("two times, absolute") << 165u << 1 << false << two
                                         << QStringLiteral("two dev9 gw | 177/1 abs16 bib7 | 191/65535 abs32 bib7");
    QByteArray twoUtc = two;
    twoUtc[13] = char(0x10);
    QTest::newRow("two times, relative, utc")
        << 165u << 1 << true << twoUtc << QStringLiteral("two dev9 | 177/1 +180000000-16 bib7");
    QByteArray none = two;
    none[13] = 0;
    QTest::newRow("two times, none present") << 165u << 1 << false << none << QStringLiteral("two dev9 nosync");
    QByteArray one(30, 0);
    one[0] = char(206);
    one[5] = 0x02;
    one[13] = 0x01;
    one[14] = 0x40;
    QTest::newRow("one time") << 165u << 3 << false << one << QStringLiteral("one dev0 | 226/2 abs64 bib0");
    const QByteArray impulse = QByteArray::fromHex("41030000050122" "14");
    QTest::newRow("impulse, radio port, delay 0")
        << 170u << 2 << false << impulse << QStringLiteral("impulse dev95 | 275/3 -3356 bib1058 pen5");
    QTest::newRow("impulse, bluetooth keeps the time")
        << 170u << 6 << false << impulse << QStringLiteral("impulse dev95 | 547/3 -0 bib1058 pen5");
    const QByteArray status = QByteArray::fromHex("400155050000" "0000");
    QTest::newRow("status") << 173u << 1 << false << status << QStringLiteral("status dev95 low");
    QTest::newRow("short frame reads zeros") << 165u << 1 << false << QByteArray(1, char(205))
                                             << QStringLiteral("two dev0 nosync");
    QByteArray longFrame(500, char(0xFF));
    longFrame[0] = char(206);
    QTest::newRow("long frame is cut") << 165u << 1 << false << longFrame
                                       << QStringLiteral("one dev127 gw low nosync");
    QTest::newRow("garbage header") << 999u << 1 << false << QByteArray("junk") << QStringLiteral("unknown dev0");
}

void TestEventEntry::radioFrames()
{
    QFETCH(uint, header);
    QFETCH(int, input);
    QFETCH(bool, utc);
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);

    const RadioFrame frame = decodeRadioFrame(header, reinterpret_cast<const uint8_t *>(data.constData()),
                                              size_t(data.size()), input, T0, utc, 60);
    static const char *kinds[] = {"unknown", "pod", "two", "one", "impulse", "status"};
    QStringList parts {QStringLiteral("%1 dev%2").arg(QLatin1String(kinds[frame.kind])).arg(frame.deviceNumber)};
    if (frame.kind == RadioFrame::Pod)
        parts.first() = QStringLiteral("pod dev%1").arg(frame.deviceId);
    if (frame.gatewayMark)
        parts.first() += QStringLiteral(" gw");
    if (frame.lowBattery)
        parts.first() += QStringLiteral(" low");
    if (frame.notSynchronized)
        parts.first() += QStringLiteral(" nosync");
    for (const RadioImpulse &i : frame.impulses) {
        QString time;
        if (i.ticks <= T0 && i.ticks > T0 - 10000000)
            time = QStringLiteral("-%1").arg(T0 - i.ticks);
        else if (i.ticks > T0)
            time = QStringLiteral("+180000000-%1").arg(T0 + 180000000 - i.ticks);
        else
            time = QStringLiteral("abs%1").arg(i.ticks);
        QString text = QStringLiteral("%1/%2 %3 bib%4").arg(i.physicalChannel).arg(i.logicalChannel).arg(time).arg(i.bib);
        if (i.penalty)
            text += QStringLiteral(" pen%1").arg(*i.penalty);
        parts << text;
    }
    QCOMPARE(parts.join(QStringLiteral(" | ")), expected);
}

// Frames through the intake: an impulse reaches the start list with the
// gateway's mark, another device is filtered out, garbage changes nothing.
void TestEventEntry::radioDispatch()
{
    HandleEvents intake;
    intake.process();
    intake.onRaceIsOpen();
    m_race->setHoldoffTimes(uint(Flags::QNO_LOGICAL_CHANNEL), 0);
    const auto frame = [](uint header, const QByteArray &data) {
        protoTimingd::EventStavik m;
        m.set_eventid(1);
        m.set_ticks(T0);
        m.set_radio_input(protoTimingd::EventStavik::RADIO_PORT1);
        m.set_header_code(header);
        m.set_data(data.toStdString());
        return m;
    };
    QByteArray two(30, 0);
    two[0] = char(205);
    two[4] = 9;
    two[5] = 0x00;
    two[13] = char(0x90);
    two[14] = 0x10;
    intake.eventStavikReceived(frame(165, two));
    // The impulse is queued for the program or stored at once, never both.
    QList<EventPtr> arrived;
    for (int k = 0; k < RawEventsListModel::ListCount; ++k)
        arrived += application->getRawEventsList(k)->events();
    for (int i = 0; i < m_model->rowCount(); ++i)
        arrived << m_model->get(i);
    QCOMPARE(arrived.size(), 1);
    const EventPtr e = arrived.first();
    QVERIFY(e->getFlag() & Flags::RADIO_GATEWAY_FLAG);
    QCOMPARE(e->getPhysicalChannel(), qlonglong(176));
    QCOMPARE(e->getDeviceId().value_or(-1), qlonglong(0));
    const int queued = RawEventsListModel::countLiveEvents() + RawEventsListModel::countLockedEvents()
        + m_model->rowCount();

    application->setIsRadioChannelEnabled(true);
    application->setRadioChannel(4);
    two[14] = 0x20;
    intake.eventStavikReceived(frame(165, two));
    const auto count = [this] {
        return RawEventsListModel::countLiveEvents() + RawEventsListModel::countLockedEvents() + m_model->rowCount();
    };
    QCOMPARE(count(), queued);
    application->setIsRadioChannelEnabled(false);
    intake.eventStavikReceived(frame(4242, QByteArray("garbage")));
    QCOMPARE(count(), queued);
    intake.quitHandler();
}

// ---- the service loop ----

void TestEventEntry::automaticStarts()
{
    StartingListsListModelEx *next = m_race->getNextStartingListModel();
    QVERIFY(next);
    QVERIFY(m_race->getPrgOStopwatch());
    auto entry = QSharedPointer<Entities::StartingList>::create();
    entry->setIdRace(daofixture::raceRef(m_raceId));
    entry->setBibNumber(qlonglong(5));
    entry->setRun(qlonglong(1));
    entry->setStartTime(QDateTime::currentDateTime().addSecs(-1));
    QVERIFY(next->addElement(entry));
    next->refreshNextAutoStart();
    QVERIFY(next->getNextAutoStart());

    ServiceThread::autoStart(m_race.data());
    QCOMPARE(m_model->rowCount(), 1);
    const EventPtr start = m_model->get(0);
    QCOMPARE(start->getBibNumber(), qlonglong(5));
    QCOMPARE(start->getPhysicalChannel(), qlonglong(9));
    QCOMPARE(start->getFlag() & 0x801, qint64(0x801));
    QCOMPARE(m_race->getPrgOStopwatch()->autoStartedBibs().size(), 1);
    const auto posted = Utils::takeMailbox(3, 0);
    QVERIFY(posted);
    QCOMPARE(posted->command, 9);

    // Already started: not stored again.
    next->refreshNextAutoStart();
    ServiceThread::autoStart(m_race.data());
    QCOMPARE(m_model->rowCount(), 1);
}

// Races opened and closed while the service loop runs: each close returns,
// and the loop stops when asked.
void TestEventEntry::serviceAcrossRaces()
{
    closeRace();
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("Service thread"));
    auto *service = new ServiceThread;
    service->moveToThread(thread);
    connect(thread, &QThread::started, service, &ServiceThread::process);
    connect(service, &ThreadWorker::finished, thread, &QThread::quit, Qt::DirectConnection);
    thread->start();
    for (int i = 0; i < 50; ++i) {
        openRace();
        QTest::qWait(i % 5 == 0 ? 30 : 1);
        service->releaseRace(m_race.data());
        closeRace();
        service->allowRace();
    }
    service->suspend();
    QVERIFY(service->isParked());
    service->resume();
    Q_EMIT service->quit();
    QVERIFY(thread->wait(3000));
    delete service;
    delete thread;
    openRace();
}

// ---- time to beat ----

void TestEventEntry::timeToBeat_data()
{
    QTest::addColumn<qint64>("runningSeconds");
    QTest::addColumn<int>("group"); // 0: every group
    QTest::addColumn<QString>("expected"); // position/to beat/ahead/leader, or "none"

    // Ranked: bib 1 at 10 s (group 1), bib 2 at 20 s (group 2), bib 3 at 30 s (group 1), bib 9 at 40 s.
    QTest::newRow("between two times") << qint64(25) << 0 << QStringLiteral("3/3/2/1");
    QTest::newRow("before everybody") << qint64(5) << 0 << QStringLiteral("1/1/0/0");
    QTest::newRow("beyond every other time") << qint64(35) << 0 << QStringLiteral("none");
    QTest::newRow("own row is never the time to beat") << qint64(45) << 0 << QStringLiteral("none");
    QTest::newRow("group filter") << qint64(15) << 1 << QStringLiteral("3/3/1/1");
}

void TestEventEntry::timeToBeat()
{
    QFETCH(qint64, runningSeconds);
    QFETCH(int, group);
    QFETCH(QString, expected);
    QList<TimeToBeatState::RankingPtr> rows;
    const QList<QPair<int, int>> ranked {{1, 1}, {2, 2}, {3, 1}, {9, 1}};
    for (int i = 0; i < ranked.size(); ++i) {
        auto row = TimeToBeatState::RankingPtr::create();
        row->setBibNumber(ranked.at(i).first);
        row->setRankingGroup(qlonglong(ranked.at(i).second));
        row->setRankingNetTime((i + 1) * 10 * S);
        rows << row;
    }
    const TimeToBeatState state = TimeToBeatThread::scan(rows, 9, runningSeconds * S, [group](const auto &row) {
        return group == 0 || row->getRankingGroup().value_or(-1) == group;
    });
    const auto bib = [](const TimeToBeatState::RankingPtr &r) { return r ? r->getBibNumber() : 0; };
    const QString got = state.valid ? QStringLiteral("%1/%2/%3/%4").arg(state.position).arg(bib(state.toBeat))
                                          .arg(bib(state.ahead)).arg(bib(state.leader))
                                    : QStringLiteral("none");
    QCOMPARE(got, expected);

    // The race keeps a changed state once, and a reset request clears it.
    const int before = m_race->timeToBeatCounter();
    m_race->publishTimeToBeat(state);
    m_race->publishTimeToBeat(state);
    QCOMPARE(m_race->timeToBeatCounter() - before, state.valid ? 1 : 0);
    m_race->requestTimeToBeatReset();
    m_race->publishTimeToBeat(state);
    QVERIFY(!m_race->getTimeToBeat().valid);
}

void TestEventEntry::cronoCutOnTheGrid()
{
    store(5, 1, 0, T0);
    store(5, 1, 65535, T0 + 30 * S);
    QList<qint64> stamps;
    for (int i = 0; i < m_model->rowCount(); ++i)
        stamps << m_model->get(i)->getLastModifiedDate();
    const QStringList before = rows();
    QTest::qWait(5);
    m_model->changeAllTimesCronoCut();
    QCOMPARE(rows(), before);
    for (int i = 0; i < m_model->rowCount(); ++i)
        QCOMPARE(m_model->get(i)->getLastModifiedDate(), stamps.at(i));
}

QTEST_MAIN(TestEventEntry)
#include "tst_evententry.moc"
