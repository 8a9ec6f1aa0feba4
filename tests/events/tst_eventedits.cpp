#include "application.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "inputbox.h"
#include "keycontrol.h"
#include "mailbox.h"
#include "msgbox.h"
#include "pendingcalls.h"
#include "printer.h"
#include "qxsqldatabase.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "rankingslistmodelex.h"
#include "runningdisplayboard.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "serial.h"
#include "serialcapture.h"

#include <QQmlEngine>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <functional>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
namespace Flags = Dal::EventFlags;
using EventPtr = QSharedPointer<Entities::Event>;

namespace {

constexpr qint64 S = 50000;
constexpr qint64 T0 = 10 * 3600 * S;
constexpr qint64 Day = 4320000000LL;

QSharedPointer<Entities::Race> loadRace(const QVariant &id)
{
    auto race = Biz::RacesBiz().getSingle(id, false);
    race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    return race;
}

struct Row
{
    int bib;
    uint run;
    uint channel;
    qint64 seconds;
    qint64 flags = 0;
};

// The fixture race: two athletes with start and finish, and a finish without a bib.
const QVector<Row> &fixture()
{
    static const QVector<Row> rows {
        {5, 1, 0, 0},        // 0
        {5, 1, 65535, 30},   // 1
        {7, 1, 0, 10},       // 2
        {7, 1, 65535, 50},   // 3
        {0, 1, 65535, 60},   // 4
    };
    return rows;
}

// An operator action on the model; its answer.
using Action = std::function<bool(EventsListModelEx *)>;

// The marks a row shows: kind and the flags an edit may change.
QString describe(const EventPtr &e)
{
    const qint64 f = e->getFlag();
    QStringList marks;
    const QList<QPair<qint64, const char *>> names {
        {Flags::START_BIT_FLAG, "start"}, {Flags::LAP_BIT_FLAG, "lap"},   {Flags::STOP_BIT_FLAG, "stop"},
        {Flags::ANN_FLAG, "ANN"},         {Flags::KEYB_FLAG, "KEYB"},     {Flags::NP_FLAG, "NP"},
        {Flags::NA_FLAG, "NA"},           {Flags::SQ_FLAG, "SQ"},         {Flags::SWAPPING_FLAG, "SWAP"},
        {Flags::SKIP_FLAG, "SKIP"},       {Flags::SKIP_LAP_FLAG, "SKIPLAP"}, {Flags::MEMO_FLAG, "MEMO"},
        {Flags::FORERUNNER_FLAG, "FR"}};
    for (const auto &n : names) {
        if (f & n.first)
            marks << QLatin1String(n.second);
    }
    return QStringLiteral("%1 %2 %3 %4").arg(e->getBibNumber()).arg(e->getRun()).arg(e->getLogicalChannel())
        .arg(marks.join(QLatin1Char('|')));
}

// The outputs in a short form: serial letters, printer lines and what the
// ranking and the program's worker are told.
QStringList shortOutputs(const QStringList &calls)
{
    QStringList out;
    for (const QString &call : calls) {
        const QStringList p = call.split(QLatin1Char(' '));
        if (p.at(0) == QLatin1String("Serial::record"))
            out << QStringLiteral("record %1 %2/%3").arg(p.at(1), p.at(2), p.at(3));
        else if (p.at(0) == QLatin1String("Serial::track"))
            out << QStringLiteral("track %1 %2").arg(p.at(1), p.at(2));
        else if (p.at(0) == QLatin1String("Serial::line"))
            out << QStringLiteral("line %1 %2/%3").arg(p.at(1), p.at(2), p.at(3));
        else if (p.at(0) == QLatin1String("Printer::printEventLine"))
            out << QStringLiteral("print %1 %2/%3").arg(p.at(3), p.at(1), p.at(2));
        else if (p.at(0) == QLatin1String("Printer::printNetTimes"))
            out << QStringLiteral("net %1 %2").arg(p.at(1), p.at(2));
        else if (p.at(0) == QLatin1String("Printer::printAllLaps"))
            out << QStringLiteral("laps %1 %2").arg(p.at(1), p.at(2));
        else if (p.at(0) == QLatin1String("RankingsListModelEx::rankPurge"))
            out << QStringLiteral("purge %1 %2 %3").arg(p.at(1), p.at(2), p.at(3));
        else if (p.at(0) == QLatin1String("RankingsListModelEx::rankDisplay"))
            out << QStringLiteral("rank %1").arg(p.at(1));
        else if (p.at(0).startsWith(QLatin1String("Swimming::")))
            out << call.mid(10);
    }
    return out;
}

// A swimming heat (bib, heat, channel, seconds, lane, flags).
struct LaneRow
{
    int bib;
    uint heat;
    uint channel;
    qint64 seconds;
    qint64 lane;
    qint64 flags = 0;
};

// Two heats, each with its start; heat 1 has two swimmers home in lanes 1
// and 2.
const QVector<LaneRow> &heats()
{
    static const QVector<LaneRow> rows {
        {0, 1, 0, 0, 0},      // 0: start of heat 1
        {11, 1, 65535, 30, 1}, // 1
        {12, 1, 65535, 31, 2}, // 2
        {0, 2, 0, 100, 0},    // 3: start of heat 2
    };
    return rows;
}

QString describeLane(const EventPtr &e)
{
    const QString row = describe(e);
    return e->getAux() && *e->getAux() ? row + QStringLiteral(" L%1").arg(*e->getAux()) : row;
}

// The swimming program as the events model reaches it: the heat table and
// the worker's calls, which are recorded among the outputs.
class FakeSwimming : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasWorker MEMBER hasWorker)
    Q_PROPERTY(bool isUsingBibNumbers MEMBER isUsingBibNumbers)

public:
    bool hasWorker = true;
    bool isUsingBibNumbers = true;
    QMap<QPair<qint64, qint64>, qint64> lanes;

    Q_INVOKABLE QVariant getLaneBibNumber(const QVariant &heat, const QVariant &lane) const
    {
        const auto it = lanes.constFind({heat.toLongLong(), lane.toLongLong()});
        return it == lanes.cend() ? QVariant() : QVariant(*it);
    }
    Q_INVOKABLE void setLaneBibNumber(const QVariant &heat, const QVariant &lane, const QVariant &bib)
    {
        lanes.insert({heat.toLongLong(), lane.toLongLong()}, bib.toLongLong());
        PendingCalls::record(QStringLiteral("Swimming::setLaneBibNumber %1 %2 %3")
                                 .arg(heat.toLongLong()).arg(lane.toLongLong()).arg(bib.toLongLong()));
    }
    Q_INVOKABLE void calcRanking(const QVariant &heat)
    {
        PendingCalls::record(QStringLiteral("Swimming::calcRanking %1").arg(heat.toLongLong()));
    }
    Q_INVOKABLE void printResults(const QVariant &event)
    {
        PendingCalls::record(QStringLiteral("Swimming::printResults %1").arg(event.value<EventPtr>()->getBibNumber()));
    }
    Q_INVOKABLE void recoverStartTime(const QVariant &event)
    {
        const EventPtr e = event.value<EventPtr>();
        PendingCalls::record(QStringLiteral("Swimming::recoverStartTime %1/%2").arg(e->getBibNumber()).arg(e->getLogicalChannel()));
    }
};

// The simple stopwatch's set-up as the start-time entry reads it.
class FakeSimpleStopwatch : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isHippodromes MEMBER isHippodromes)
    Q_PROPERTY(int configuration MEMBER configuration)

public:
    bool isHippodromes = false;
    int configuration = 0;
};

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(QList<int>)

class TestEventEdits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void operatorEdits_data();
    void operatorEdits();
    void annulSilentAndProtocols_data();
    void annulSilentAndProtocols();
    void questionTitles();
    void disqualifyToggles();
    void copyEventEntries_data();
    void copyEventEntries();
    void boardShowingTheAthlete();
    void duplicateQueuesImpulse();
    void questionFromWorkerThread();
    void swimmingEdits_data();
    void swimmingEdits();
    void simpleStopwatchStart_data();
    void simpleStopwatchStart();

private:
    QList<EventPtr> store(const QVector<Row> &rows);
    QStringList events() const;
    QStringList outputs();
    QStringList laneEvents() const;
    QStringList m_titles;
    QList<int> m_answers;

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QSharedPointer<RunningRace> m_race;
    EventsListModelEx *m_model = nullptr;
    Printer *m_printer = nullptr;
    // Everything printed since the last look, as one text.
    QString m_printed;
    Serial *m_serial = nullptr;
    int m_redo = 0;
};

void TestEventEdits::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixEventEdits"));
    Entities::registerMetaTypes();
    m_engine = new QQmlEngine(this);
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), m_engine->rootContext());
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
    m_printer = new Printer(this);
    // Event lines join the other outputs in call order; the text on paper is kept apart.
    connect(m_printer, &Printer::eventLinePrinted, this, [](qlonglong bib, qlonglong channel, int kind) {
        PendingCalls::record(QStringLiteral("Printer::printEventLine %1 %2 %3").arg(bib).arg(channel).arg(kind));
    });
    connect(m_printer, &Printer::newText, this, [this](const QString &text, bool) { m_printed += text; });
    // The result printouts asked of the printer, in call order.
    connect(m_printer, &Printer::resultBlockPrinted, this, [](qlonglong bib, qlonglong run, bool numberLine) {
        PendingCalls::record(QStringLiteral("Printer::printAllLaps %1 %2 %3").arg(bib).arg(run).arg(int(numberLine)));
    }, Qt::DirectConnection);
    connect(m_printer, &Printer::netTimesPrinted, this, [](qlonglong bib, bool isStop, const QVariant &runTime) {
        PendingCalls::record(QStringLiteral("Printer::printNetTimes %1 %2 %3")
                                 .arg(bib)
                                 .arg(int(isStop))
                                 .arg(runTime.isValid() ? runTime.toString() : QStringLiteral("-")));
    }, Qt::DirectConnection);
    m_serial = new Serial(this);
    captureSerialRecords(m_serial, this);
    // The operator: each box takes the next answer (a key); none left is Escape.
    application->messageBox()->setScript([this](const QString &title, const QStringList &, int escKey, int) {
        m_titles << title;
        return m_answers.isEmpty() ? escKey : m_answers.takeFirst();
    });
}

void TestEventEdits::cleanupTestCase()
{
    application->messageBox()->setScript({});
    application->deleteVars();
    application.reset();
}

void TestEventEdits::init()
{
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    const QVariant raceId = daofixture::addRace(QStringLiteral("Edits"));
    m_race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), loadRace(raceId), true);
    m_race->init(QString(), false, false);
    application->setRunningRace(m_race);
    m_model = m_race->getEventsModel();
    QVERIFY(m_model);
    m_race->printer = m_printer;
    m_race->serial = m_serial;
    m_serial->setCurrentRace(m_race.data());
    // Skipped events leave as records of their own.
    m_serial->setIsSkippedOnline(true);
    Q_EMIT application->resetModels();
    m_redo = m_race->getRealTimeRankingModel()->redoCount();
    m_titles.clear();
    m_answers.clear();
    if (auto *box = application->mailbox(3))
        box->clear();
    PendingCalls::take();
}

void TestEventEdits::cleanup()
{
    m_race->otherProgramObjects.fill(nullptr);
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

QList<EventPtr> TestEventEdits::store(const QVector<Row> &rows)
{
    QList<EventPtr> stored;
    for (const Row &r : rows) {
        stored.append(m_model->store(boost::none, r.bib, r.run, r.channel, 3, T0 + r.seconds * S, boost::none,
                                     boost::none, boost::none, boost::none, boost::none,
                                     quint64(Flags::withKindBits(r.flags, r.channel))));
        if (!stored.last())
            qFatal("fixture event not stored");
    }
    return stored;
}

QStringList TestEventEdits::events() const
{
    QStringList rows;
    for (int i = 0; i < m_model->rowCount(); ++i)
        rows << describe(m_model->get(i));
    return rows;
}

QStringList TestEventEdits::laneEvents() const
{
    QStringList rows;
    for (int i = 0; i < m_model->rowCount(); ++i)
        rows << describeLane(m_model->get(i));
    return rows;
}

// The outputs since the last call, with the ranking recomputes and the posts
// to the program's mailbox.
QStringList TestEventEdits::outputs()
{
    QStringList out = shortOutputs(PendingCalls::take());
    const int redo = m_race->getRealTimeRankingModel()->redoCount();
    for (; m_redo < redo; ++m_redo)
        out << QStringLiteral("redo");
    if (auto *box = application->mailbox(3)) {
        while (const auto item = box->take(0))
            out << QStringLiteral("mailbox %1").arg(item->command);
    }
    return out;
}

// ---- the table of operator edits ----

void TestEventEdits::operatorEdits_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("history");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("outputs");

    const int Yes = Qt::Key_F1;
    const int No = Qt::Key_F2;
    const QStringList untouched {QStringLiteral("5 1 0 start"), QStringLiteral("5 1 65535 stop"),
                                 QStringLiteral("7 1 0 start"), QStringLiteral("7 1 65535 stop"),
                                 QStringLiteral("0 1 65535 stop")};
    const auto with = [&untouched](int row, const QString &replacement, const QStringList &appended = {}) {
        QStringList rows = untouched;
        rows[row] = replacement;
        return rows + appended;
    };

    // Annulling from the list.
    QTest::newRow("annul a finish, confirmed")
        << Action([](EventsListModelEx *m) { return m->annEventFromListView(1, true); }) << true << QList<int> {Yes}
        << true << with(1, QStringLiteral("5 1 65535 stop|ANN"))
        << QStringList {QStringLiteral("record a 5/255"), QStringLiteral("print 1 5/65535"), QStringLiteral("mailbox 17"), QStringLiteral("mailbox 13")};
    QTest::newRow("annul a finish, refused")
        << Action([](EventsListModelEx *m) { return m->annEventFromListView(1, true); }) << true << QList<int> {No}
        << false << untouched << QStringList();
    QTest::newRow("annul a start: the finish is withdrawn first")
        << Action([](EventsListModelEx *m) { return m->annEventFromListView(0, false); }) << true << QList<int>()
        << true << with(0, QStringLiteral("5 1 0 start|ANN"))
        << QStringList {QStringLiteral("record a 5/0"), QStringLiteral("print 1 5/0"), QStringLiteral("mailbox 17"), QStringLiteral("mailbox 13")};
    QTest::newRow("annul a row that does not exist")
        << Action([](EventsListModelEx *m) { return m->annEventFromListView(99, false); }) << true << QList<int>()
        << false << untouched << QStringList();

    // Skipping.
    QTest::newRow("skip from the list keeps the bib")
        << Action([](EventsListModelEx *m) { return m->skipEventFromListView(3); }) << true << QList<int>() << true
        << with(3, QStringLiteral("7 1 65535 stop|SKIP"))
        << QStringList {QStringLiteral("record a 7/255"), QStringLiteral("print 1 7/65535"), QStringLiteral("record S 7/255"), QStringLiteral("print 6 7/65535"), QStringLiteral("mailbox 13")};
    QTest::newRow("skipped lap")
        << Action([](EventsListModelEx *m) { return m->skipLap(m->get(1)); }) << true << QList<int>() << true
        << with(1, QStringLiteral("5 1 65535 stop|SKIPLAP"))
        << QStringList {QStringLiteral("print 1 5/65535"), QStringLiteral("print 8 5/65535")};
    QTest::newRow("new skip beyond the laps has no kind bit")
        << Action([](EventsListModelEx *m) { return m->newSkip(1, 61441); }) << true << QList<int>() << true
        << untouched + QStringList {QStringLiteral("0 1 61441 SKIP")}
        << QStringList {QStringLiteral("print 6 0/61441")};

    QTest::newRow("annul all events of a run")
        << Action([](EventsListModelEx *m) { return m->askAnnulAllEvents(5, 1, {}); }) << true << QList<int> {Yes}
        << true << with(0, QStringLiteral("5 1 0 start|ANN")).replaceInStrings(QRegularExpression(QStringLiteral("^5 1 65535 stop$")), QStringLiteral("5 1 65535 stop|ANN"))
        << QStringList();
    QTest::newRow("annul all events of bib 0 is refused")
        << Action([](EventsListModelEx *m) { return m->askAnnulAllEvents(0, 1, {}); }) << true << QList<int>()
        << false << untouched << QStringList();
    QTest::newRow("forerunner mark follows the athlete's start")
        << Action([](EventsListModelEx *m) {
               const EventPtr lap = m->store(boost::none, 5, 1, 1, 3, T0 + 20 * S, boost::none, boost::none, boost::none,
                                             boost::none, boost::none, quint64(Flags::LAP_BIT_FLAG | Flags::FORERUNNER_FLAG));
               PendingCalls::take();
               m->checkForerunner(0, 0, 0, lap);
               return !(lap->getFlag() & Flags::FORERUNNER_FLAG);
           })
        << false << QList<int>() << true << untouched + QStringList {QStringLiteral("5 1 1 lap")} << QStringList();

    // DNS and DNF.
    QTest::newRow("DNF over a finish, refused")
        << Action([](EventsListModelEx *m) { m->setDNF(5, 1); return true; }) << true << QList<int> {No} << true
        << untouched << QStringList();
    QTest::newRow("DNF over a finish, confirmed")
        << Action([](EventsListModelEx *m) { m->setDNF(5, 1); return true; }) << true << QList<int> {Yes} << true
        << with(1, QStringLiteral("5 1 65535 stop|ANN"), {QStringLiteral("5 1 65535 stop|NA")})
        << QStringList {QStringLiteral("record a 5/255"), QStringLiteral("print 1 5/65535"), QStringLiteral("record A 5/255"), QStringLiteral("print 3 5/65535"), QStringLiteral("mailbox 17"), QStringLiteral("mailbox 13")};
    QTest::newRow("DNS of an athlete without a start")
        << Action([](EventsListModelEx *m) { m->setDNS(9, 1); return true; }) << true << QList<int>() << true
        << untouched + QStringList {QStringLiteral("9 1 0 start|NP")}
        << QStringList {QStringLiteral("record P 9/0"), QStringLiteral("print 2 9/0"), QStringLiteral("mailbox 13")};
    QTest::newRow("DNS with bib 0 is refused")
        << Action([](EventsListModelEx *m) { m->setDNS(0, 1); return true; }) << true << QList<int>() << true
        << untouched << QStringList();
    QTest::newRow("DNF reset annuls the mark")
        << Action([](EventsListModelEx *m) {
               m->setDNF(9, 1);
               PendingCalls::take();
               if (auto *box = application->mailbox(3))
                   box->clear();
               m->resetDNF(9, 1);
               return true;
           })
        << true << QList<int>() << true << untouched + QStringList {QStringLiteral("9 1 65535 stop|ANN|NA")}
        << QStringList {QStringLiteral("record a 9/255"), QStringLiteral("print 1 9/65535"), QStringLiteral("mailbox 17"), QStringLiteral("mailbox 13")};
    QTest::newRow("DNF reset without a mark")
        << Action([](EventsListModelEx *m) { m->resetDNF(5, 1); return true; }) << true << QList<int>() << true
        << untouched << QStringList();

    // Bib edits.
    QTest::newRow("bib text that is no number")
        << Action([](EventsListModelEx *m) { return m->changeBibNumberFromListView(4, QStringLiteral("1x")); }) << true
        << QList<int>() << false << untouched << QStringList();
    QTest::newRow("bib above the range")
        << Action([](EventsListModelEx *m) { return m->changeBibNumberFromListView(4, QStringLiteral("60000")); })
        << true << QList<int>() << false << untouched << QStringList();
    QTest::newRow("same bib on a valid event")
        << Action([](EventsListModelEx *m) { return m->changeBibNumberFromListView(1, QStringLiteral("5")); }) << true
        << QList<int>() << false << untouched << QStringList();
    QTest::newRow("bib given to a finish without one")
        << Action([](EventsListModelEx *m) { return m->changeBibNumberFromListView(4, QStringLiteral("9")); }) << true
        << QList<int>() << true << with(4, QStringLiteral("9 1 65535 stop|KEYB"))
        << QStringList {QStringLiteral("record a 0/255"), QStringLiteral("print 1 0/65535"), QStringLiteral("record C 9/255"), QStringLiteral("print 4 9/65535"), QStringLiteral("laps 9 1"), QStringLiteral("redo")};
    QTest::newRow("bib 0 skips the event; the history keeps the old one")
        << Action([](EventsListModelEx *m) { return m->changeBibNumberFromListView(1, QStringLiteral("0")); }) << true
        << QList<int>() << true << with(1, QStringLiteral("5 1 65535 stop|ANN"), {QStringLiteral("0 1 65535 stop|SKIP")})
        << QStringList {QStringLiteral("record S 0/255"), QStringLiteral("print 6 0/65535")};
    QTest::newRow("existing bib, Escape continues")
        << Action([](EventsListModelEx *m) { return m->changeBibNumberFromListView(4, QStringLiteral("5")); }) << true
        << QList<int>() << false << untouched << QStringList();
    QTest::newRow("existing bib, CONTINUE")
        << Action([](EventsListModelEx *m) { return m->changeBibNumberFromListView(4, QStringLiteral("5")); }) << true
        << QList<int> {Qt::Key_F3} << false << untouched << QStringList();
    QTest::newRow("existing bib, ANNUL")
        << Action([](EventsListModelEx *m) { return m->changeBibNumberFromListView(4, QStringLiteral("5")); }) << false
        << QList<int> {Qt::Key_F1} << true
        << QStringList {QStringLiteral("5 1 0 start"), QStringLiteral("5 1 65535 stop|ANN"), QStringLiteral("7 1 0 start"),
                        QStringLiteral("7 1 65535 stop"), QStringLiteral("5 1 65535 stop")}
        << QStringList {QStringLiteral("record a 0/255"), QStringLiteral("print 1 0/65535"), QStringLiteral("record C 5/255"), QStringLiteral("record 1 5/255"), QStringLiteral("record 2 5/255"), QStringLiteral("print 4 5/65535"), QStringLiteral("laps 5 1"), QStringLiteral("laps 5 1"), QStringLiteral("redo")};
    QTest::newRow("existing bib, exchange")
        << Action([](EventsListModelEx *m) { return m->changeBibNumberFromListView(4, QStringLiteral("5")); }) << false
        << QList<int> {Qt::Key_F2} << true
        << QStringList {QStringLiteral("5 1 0 start"), QStringLiteral("0 1 65535 stop"), QStringLiteral("7 1 0 start"),
                        QStringLiteral("7 1 65535 stop"), QStringLiteral("5 1 65535 stop")}
        << QStringList {QStringLiteral("record C 0/255"), QStringLiteral("record C 5/255"), QStringLiteral("record 1 5/255"), QStringLiteral("record 2 5/255"), QStringLiteral("print 4 0/65535"), QStringLiteral("print 4 5/65535"), QStringLiteral("laps 5 1"), QStringLiteral("redo")};
    QTest::newRow("existing bib with history, exchange")
        << Action([](EventsListModelEx *m) { return m->changeBibNumberFromListView(4, QStringLiteral("5")); }) << true
        << QList<int> {Qt::Key_F2} << true
        << QStringList {QStringLiteral("5 1 0 start"), QStringLiteral("5 1 65535 stop|ANN"), QStringLiteral("7 1 0 start"),
                        QStringLiteral("7 1 65535 stop"), QStringLiteral("5 1 65535 stop"), QStringLiteral("0 1 65535 stop")}
        << QStringList {QStringLiteral("record a 5/255"), QStringLiteral("record C 0/255"), QStringLiteral("record C 5/255"), QStringLiteral("record 1 5/255"), QStringLiteral("record 2 5/255"), QStringLiteral("print 4 0/65535"), QStringLiteral("print 4 5/65535"), QStringLiteral("laps 5 1"), QStringLiteral("redo")};

    // Run, channel, Aux2 and time edits.
    QTest::newRow("run text that is no number")
        << Action([](EventsListModelEx *m) { return m->changeRunFromListView(1, QStringLiteral("x"), QString()); })
        << true << QList<int>() << false << untouched << QStringList();
    QTest::newRow("phase 2 of run 3")
        << Action([](EventsListModelEx *m) { return m->changeRunFromListView(1, QStringLiteral("3"), QStringLiteral("2")); })
        << false << QList<int>() << true << with(1, QStringLiteral("5 102 65535 stop|KEYB"))
        << QStringList {QStringLiteral("record a 5/255"), QStringLiteral("print 1 5/65535"), QStringLiteral("record C 5/255"), QStringLiteral("print 4 5/65535"), QStringLiteral("redo")};
    QTest::newRow("run edit that collides, refused")
        << Action([](EventsListModelEx *m) {
               m->store(boost::none, 5, 2, 65535, 3, T0 + 90 * S, boost::none, boost::none, boost::none, boost::none,
                        boost::none, quint64(Flags::STOP_BIT_FLAG));
               PendingCalls::take();
               return m->changeRunFromListView(1, QStringLiteral("2"), QString());
           })
        << true << QList<int> {No} << false << untouched + QStringList {QStringLiteral("5 2 65535 stop")}
        << QStringList();
    QTest::newRow("channel text out of range")
        << Action([](EventsListModelEx *m) { return m->changeLogicalChannelFromListView(1, QStringLiteral("65533")); })
        << true << QList<int>() << false << untouched << QStringList();
    QTest::newRow("finish made lap 1")
        << Action([](EventsListModelEx *m) { return m->changeLogicalChannelFromListView(3, QStringLiteral("1")); })
        << false << QList<int>() << true << with(3, QStringLiteral("7 1 1 lap|KEYB"))
        << QStringList {QStringLiteral("record a 7/255"), QStringLiteral("print 1 7/65535"), QStringLiteral("record C 7/1"), QStringLiteral("record 1 7/1"), QStringLiteral("record 2 7/1"), QStringLiteral("print 4 7/1"), QStringLiteral("redo")};
    QTest::newRow("Aux2 text that is no number")
        << Action([](EventsListModelEx *m) { return m->changeAux2FromListView(1, QStringLiteral("abc")); }) << true
        << QList<int>() << false << untouched << QStringList();
    QTest::newRow("time of a finish corrected")
        << Action([](EventsListModelEx *m) {
               return m->changeTicksFromListView(1, QStringLiteral("10:00:45.00"), QString());
           })
        << false << QList<int>() << true << with(1, QStringLiteral("5 1 65535 stop|KEYB"))
        << QStringList {QStringLiteral("record K 5/255"), QStringLiteral("record 1 5/255"), QStringLiteral("record 2 5/255"), QStringLiteral("print 5 5/65535"), QStringLiteral("net 5 1")};
    QTest::newRow("time text that does not parse")
        << Action([](EventsListModelEx *m) { return m->changeTicksFromListView(1, QStringLiteral("ab:cd"), QString()); })
        << true << QList<int>() << false << untouched << QStringList();
    QTest::newRow("net time without a start")
        << Action([](EventsListModelEx *m) {
               return m->changeNetTimeFromListView(4, QStringLiteral("00:00:20.00"), QString());
           })
        << true << QList<int>() << false << untouched << QStringList();
    QTest::newRow("net time of a finish")
        << Action([](EventsListModelEx *m) {
               return m->changeNetTimeFromListView(3, QStringLiteral("00:00:20.00"), QString());
           })
        << false << QList<int>() << true << with(3, QStringLiteral("7 1 65535 stop|KEYB"))
        << QStringList {QStringLiteral("record K 7/255"), QStringLiteral("record 1 7/255"), QStringLiteral("record 2 7/255"), QStringLiteral("print 5 7/65535"), QStringLiteral("net 7 1")};

    // Exchanges of whole runs.
    QTest::newRow("swap two athletes' runs")
        << Action([](EventsListModelEx *m) { m->swapAllEvents(5, 1, 7, 1); return true; }) << false << QList<int>()
        << true
        << QStringList {QStringLiteral("7 1 0 start"), QStringLiteral("7 1 65535 stop"), QStringLiteral("5 1 0 start"),
                        QStringLiteral("5 1 65535 stop"), QStringLiteral("0 1 65535 stop")}
        << QStringList {QStringLiteral("record a 5/0"), QStringLiteral("print 1 5/0"), QStringLiteral("record a 5/255"), QStringLiteral("print 1 5/65535"), QStringLiteral("record a 7/0"), QStringLiteral("print 1 7/0"), QStringLiteral("record a 7/255"), QStringLiteral("print 1 7/65535"), QStringLiteral("record C 7/0"), QStringLiteral("print 4 7/0"), QStringLiteral("record C 7/255"), QStringLiteral("record 1 7/255"), QStringLiteral("record 2 7/255"), QStringLiteral("print 4 7/65535"), QStringLiteral("record C 5/0"), QStringLiteral("print 4 5/0"), QStringLiteral("record C 5/255"), QStringLiteral("record 1 5/255"), QStringLiteral("record 2 5/255"), QStringLiteral("print 4 5/65535")};
    QTest::newRow("swap with nobody annuls the run")
        << Action([](EventsListModelEx *m) { m->swapAllEvents(5, 1, 0, 0); return true; }) << true << QList<int>()
        << true << with(0, QStringLiteral("5 1 0 start|ANN")).replaceInStrings(QStringLiteral("5 1 65535 stop"), QStringLiteral("5 1 65535 stop|ANN"))
        << QStringList {QStringLiteral("record a 5/0"), QStringLiteral("print 1 5/0"), QStringLiteral("record a 5/255"), QStringLiteral("print 1 5/65535")};
}

void TestEventEdits::operatorEdits()
{
    QFETCH(Action, action);
    QFETCH(bool, history);
    QFETCH(QList<int>, answers);
    QFETCH(bool, result);
    QFETCH(QStringList, events);
    QFETCH(QStringList, outputs);
    m_race->isCreateNewEventAfterChanges = history;
    store(fixture());
    this->outputs();
    m_answers = answers;
    QCOMPARE(action(m_model), result);
    const QStringList madeEvents = this->events();
    const QStringList made = this->outputs();
    if (madeEvents != events || made != outputs)
        qDebug().noquote() << "EVENTS" << madeEvents.join(QStringLiteral("; ")) << "OUTPUTS" << made.join(QStringLiteral("; "));
    QCOMPARE(madeEvents, events);
    QCOMPARE(made, outputs);
    QVERIFY2(m_answers.isEmpty(), "every scripted answer was asked for");
}

// ---- annulment outputs by mark and protocol ----

void TestEventEdits::annulSilentAndProtocols_data()
{
    QTest::addColumn<qint64>("flags");
    QTest::addColumn<uint>("kind");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QStringList>("outputs");

    QTest::newRow("already annulled: nothing") << qint64(Flags::ANN_FLAG) << 10u << 5 << QStringList();
    QTest::newRow("skipped: cleared line only") << qint64(Flags::SKIP_FLAG) << 10u << 5
                                                << QStringList {QStringLiteral("print 16 5/65535"),
                                                                QStringLiteral("mailbox 17")};
    QTest::newRow("memo: no line") << qint64(Flags::MEMO_FLAG) << 10u << 5 << QStringList {QStringLiteral("mailbox 17")};
    QTest::newRow("other protocol: letter after the change")
        << qint64(0) << 10u << 0
        << QStringList {QStringLiteral("record a 5/65535"), QStringLiteral("print 1 5/65535"), QStringLiteral("mailbox 17")};
    QTest::newRow("backup: letter after the change")
        << qint64(0) << 11u << 5
        << QStringList {QStringLiteral("line c 5/C1"), QStringLiteral("line c 5/C1"), QStringLiteral("print 1 5/65535"),
                        QStringLiteral("mailbox 17")};
}

void TestEventEdits::annulSilentAndProtocols()
{
    QFETCH(qint64, flags);
    QFETCH(uint, kind);
    QFETCH(int, protocol);
    QFETCH(QStringList, outputs);
    m_race->setProgramKind(kind);
    const auto saved = m_serial->getOutputProtocol();
    m_serial->setOutputProtocol(SerialEnum::ProtocolType(protocol));
    const auto rows = store({{5, 1, 65535, 30, flags}});
    this->outputs();
    QVERIFY(m_model->annulEvent(rows.at(0), false, true, true));
    m_serial->setOutputProtocol(saved);
    QVERIFY(rows.at(0)->getFlag() & Flags::ANN_FLAG);
    const QStringList made = this->outputs();
    if (made != outputs)
        qDebug().noquote() << "OUTPUTS" << made.join(QStringLiteral("; "));
    QCOMPARE(made, outputs);
}

void TestEventEdits::questionTitles()
{
    const auto rows = store({{0, 1, 65535, 30}, {12, 1, 1, 40}, {12, 1, 65535, 50, Flags::NA_FLAG}});
    m_answers = {Qt::Key_F2, Qt::Key_F2, Qt::Key_F2};
    QVERIFY(!m_model->askAnnulEvent(rows.at(0)));
    QVERIFY(!m_model->askAnnulEvent(rows.at(1)));
    QVERIFY(!m_model->askAnnulEvent(rows.at(2)));
    QCOMPARE(m_titles.size(), 3);
    QVERIFY2(m_titles.at(0).startsWith(QStringLiteral("Annul C1\n")), qPrintable(m_titles.at(0)));
    QVERIFY2(m_titles.at(1).startsWith(QStringLiteral("Annul N.12 C3\nC3: ")), qPrintable(m_titles.at(1)));
    QVERIFY2(m_titles.at(2).startsWith(QStringLiteral("Annul N.12 C1 (DNF)\n")), qPrintable(m_titles.at(2)));
    for (const QString &t : std::as_const(m_titles))
        QVERIFY(t.endsWith(QStringLiteral("Are you sure?")));
    // The "exists" question names the bib and the exchange.
    m_titles.clear();
    QStringList captions;
    application->messageBox()->setScript([&](const QString &title, const QStringList &c, int escKey, int) {
        m_titles << title;
        captions = c;
        return escKey;
    });
    EventPtr edited = rows.at(0);
    EventPtr existing = m_model->get(2);
    QCOMPARE(m_model->askAlreadyExists(edited, existing), 0);
    QCOMPARE(m_titles, QStringList {QStringLiteral("12 exists!")});
    QCOMPARE(captions.mid(0, 3), (QStringList {QStringLiteral("ANNUL"), QStringLiteral("0<>12"), QStringLiteral("CONTINUE")}));
    application->messageBox()->setScript([this](const QString &title, const QStringList &, int escKey, int) {
        m_titles << title;
        return m_answers.isEmpty() ? escKey : m_answers.takeFirst();
    });
}

// Two toggles bring the run back; each prints one line.
void TestEventEdits::disqualifyToggles()
{
    store(fixture());
    this->outputs();
    m_printed.clear();
    m_model->setQualifiedDisqualified(5, 1);
    QCOMPARE(events().mid(0, 2), (QStringList {QStringLiteral("5 1 0 start|SQ"), QStringLiteral("5 1 65535 stop|SQ")}));
    QCOMPARE(outputs(), (QStringList {QStringLiteral("record Q 5/0"), QStringLiteral("record Q 5/255")}));
    QVERIFY2(m_printed.contains(QStringLiteral("N5 R1 is disqualified")), qPrintable(m_printed));
    m_printed.clear();
    m_model->setQualifiedDisqualified(5, 1);
    QCOMPARE(events().mid(0, 2), (QStringList {QStringLiteral("5 1 0 start"), QStringLiteral("5 1 65535 stop")}));
    // Qualified again: the finish sends its results again.
    QCOMPARE(outputs(), (QStringList {QStringLiteral("record 0 5/0"), QStringLiteral("record 0 5/255"),
                                      QStringLiteral("record 1 5/255"), QStringLiteral("record 2 5/255")}));
    QVERIFY2(m_printed.contains(QStringLiteral("N5 R1 is qualified")), qPrintable(m_printed));
    // Nobody else was touched.
    QCOMPARE(events().mid(2), (QStringList {QStringLiteral("7 1 0 start"), QStringLiteral("7 1 65535 stop"),
                                            QStringLiteral("0 1 65535 stop")}));
}

// ---- the keypad time entry ----

void TestEventEdits::copyEventEntries_data()
{
    QTest::addColumn<int>("row");           // -1: a new event
    QTest::addColumn<int>("endKey");        // the key that ends the time entry
    QTest::addColumn<qint64>("typed");      // seconds after 10:00
    QTest::addColumn<QStringList>("entries"); // what the value boxes answer: key and text
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("outputs");

    const QStringList untouched {QStringLiteral("5 1 0 start"), QStringLiteral("5 1 65535 stop"),
                                 QStringLiteral("7 1 0 start"), QStringLiteral("7 1 65535 stop"),
                                 QStringLiteral("0 1 65535 stop")};
    QTest::newRow("Escape ends the entry") << 1 << int(Qt::Key_Escape) << qint64(31) << QStringList() << QList<int>()
                                           << false << untouched << QStringList();
    QTest::newRow("Enter without a change") << 1 << int(Qt::Key_Return) << qint64(30) << QStringList()
                                            << QList<int>() << false << untouched << QStringList();
    QTest::newRow("corrected finish")
        << 1 << int(Qt::Key_Return) << qint64(31) << QStringList() << QList<int>() << true
        << (QStringList(untouched) << QStringLiteral("5 1 65535 stop|KEYB")).replaceInStrings(QRegularExpression(QStringLiteral("^5 1 65535 stop$")), QStringLiteral("5 1 65535 stop|ANN"))
        << QStringList {QStringLiteral("record K 5/255"), QStringLiteral("record 1 5/255"), QStringLiteral("record 2 5/255"), QStringLiteral("print 5 5/65535"), QStringLiteral("laps 5 1")};
    QTest::newRow("new keyboard lap")
        << -1 << int(Qt::Key_Return) << qint64(20) << QStringList() << QList<int>() << true
        << untouched + QStringList {QStringLiteral("7 1 1 lap|KEYB")}
        << QStringList {QStringLiteral("record 0 7/1"), QStringLiteral("record 1 7/1"), QStringLiteral("record 2 7/1"), QStringLiteral("print 0 7/1"), QStringLiteral("laps 7 1")};
    QTest::newRow("F2 moves the athlete's other events to the new run")
        << 1 << int(Qt::Key_F2) << qint64(31) << QStringList {QStringLiteral("16777265"), QStringLiteral("2")}
        << QList<int> {Qt::Key_F1} << true
        << QStringList {QStringLiteral("5 1 0 start|ANN"), QStringLiteral("5 1 65535 stop|ANN"), QStringLiteral("7 1 0 start"),
                        QStringLiteral("7 1 65535 stop"), QStringLiteral("0 1 65535 stop"),
                        QStringLiteral("5 2 65535 stop|ANN|KEYB"), QStringLiteral("5 2 0 start|KEYB"),
                        QStringLiteral("5 2 65535 stop|KEYB")}
        << QStringList {QStringLiteral("print 1 5/65535"), QStringLiteral("record 0 5/255"), QStringLiteral("print 0 5/65535"), QStringLiteral("record a 5/0"), QStringLiteral("print 1 5/0"), QStringLiteral("record 0 5/0"), QStringLiteral("record 1 5/255"), QStringLiteral("record 2 5/255"), QStringLiteral("print 0 5/0"), QStringLiteral("net 5 1"), QStringLiteral("record K 5/255"), QStringLiteral("record 1 5/255"), QStringLiteral("record 2 5/255"), QStringLiteral("print 5 5/65535"), QStringLiteral("laps 5 2"), QStringLiteral("mailbox 17")};
    QTest::newRow("F2 run text that is no number")
        << 1 << int(Qt::Key_F2) << qint64(31) << QStringList {QStringLiteral("16777265"), QStringLiteral("2x")}
        << QList<int>() << false << untouched << QStringList();
    QTest::newRow("F3 number box cancelled")
        << 3 << int(Qt::Key_F3) << qint64(51) << QStringList {QStringLiteral("16777264"), QStringLiteral("")}
        << QList<int>() << false << untouched << QStringList();
    QTest::newRow("F3 empty number refused")
        << 3 << int(Qt::Key_F3) << qint64(51) << QStringList {QStringLiteral("16777265"), QString()}
        << QList<int>() << false << untouched << QStringList();
    QTest::newRow("F3 copy to another athlete, source kept")
        << 3 << int(Qt::Key_F3) << qint64(50)
        << QStringList {QStringLiteral("16777265"), QStringLiteral("9"), QStringLiteral("16777265"), QStringLiteral("1")}
        << QList<int> {Qt::Key_F2} << false << untouched + QStringList {QStringLiteral("9 1 65535 stop|KEYB")}
        << QStringList {QStringLiteral("net 9 1"), QStringLiteral("record 0 9/255"), QStringLiteral("print 0 9/65535"), QStringLiteral("net 9 1")};
}

void TestEventEdits::copyEventEntries()
{
    QFETCH(int, row);
    QFETCH(int, endKey);
    QFETCH(qint64, typed);
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, answers);
    QFETCH(bool, result);
    QFETCH(QStringList, events);
    QFETCH(QStringList, outputs);
    m_race->isCreateNewEventAfterChanges = true;
    store(fixture());
    this->outputs();
    m_answers = answers;
    KeyControl keys;
    keys.setTimeScript([&](const boost::optional<qint64> &, quint64, int &key) {
        key = endKey;
        return T0 + typed * S;
    });
    InputBox::shared()->setScript([&](const QString &, QString &text, const QStringList &) {
        if (entries.size() < 2)
            return int(Qt::Key_Escape);
        const int key = entries.takeFirst().toInt();
        text = entries.takeFirst();
        return key;
    });
    const EventPtr event = row < 0 ? EventPtr() : m_model->get(row);
    const bool done = m_model->copyEvent(&keys, nullptr, event, 7, 1, 11, 1, quint64(Flags::LAP_BIT_FLAG), false,
                                         true, true);
    InputBox::shared()->setScript({});
    QCOMPARE(done, result);
    const QStringList madeEvents = this->events();
    const QStringList made = this->outputs();
    if (madeEvents != events || made != outputs)
        qDebug().noquote() << "EVENTS" << madeEvents.join(QStringLiteral("; ")) << "OUTPUTS" << made.join(QStringLiteral("; "));
    QCOMPARE(madeEvents, events);
    QCOMPARE(made, outputs);
}

// A board that shows the athlete's running time is told of the corrected result.
void TestEventEdits::boardShowingTheAthlete()
{
    store(fixture());
    RunningDisplayboard *board = m_race->displayboard;
    QVERIFY(board);
    board->sendCommand(0, 512, 5u, 1, 65535, 0, std::nullopt, std::nullopt);
    QCOMPARE(board->lastCommand(0).operation, 512);
    QVERIFY(m_model->changeTicksFromListView(1, QStringLiteral("10:00:44.00"), QString()));
    const DisplayboardCommand shown = board->lastCommand(0);
    QCOMPARE(shown.operation, 128);
    QCOMPARE(shown.bib, std::optional<quint32>(5));
    QCOMPARE(shown.logicalChannel, 65535);
    // Another athlete's edit leaves the board alone.
    QVERIFY(m_model->changeTicksFromListView(3, QStringLiteral("10:00:55.00"), QString()));
    QCOMPARE(board->lastCommand(0).bib, std::optional<quint32>(5));
}

void TestEventEdits::duplicateQueuesImpulse()
{
    const auto rows = store({{5, 1, 65535, 30}, {5, 1, 65534, 40, Flags::AUX_BIT_FLAG}});
    RawEventsListModel *stops = application->getRawEventsList(1);
    const int before = stops->rowCount();
    QVERIFY(m_model->duplicateEvent(0));
    QCOMPARE(stops->rowCount(), before + 1);
    EventPtr queued;
    QVERIFY(RawEventsListModel::getEventFromList(1, queued));
    QCOMPARE(queued->getTicks(), rows.at(0)->getTicks());
    QCOMPARE(queued->getPhysicalChannel(), qint64(0));
    // An auxiliary event has no kind bit: nothing is queued.
    QVERIFY(!m_model->duplicateEvent(1));
    for (int k = 0; k < 3; ++k)
        QCOMPARE(application->getRawEventsList(k)->rowCount(), 0);
    QVERIFY(!m_model->duplicateEvent(99));
}

// A worker that asks waits for the answer given in the GUI thread, and the
// change it then makes reaches the list there.
void TestEventEdits::questionFromWorkerThread()
{
    store(fixture());
    this->outputs();
    QThread *asked = nullptr;
    application->messageBox()->setScript([&](const QString &, const QStringList &, int, int) {
        asked = QThread::currentThread();
        return int(Qt::Key_F1);
    });
    bool answer = false;
    QThread *worker = QThread::create([&] { answer = m_model->askAnnulEvent(m_model->get(3)); });
    worker->start();
    while (!worker->wait(1))
        QCoreApplication::processEvents();
    delete worker;
    application->messageBox()->setScript([this](const QString &title, const QStringList &, int escKey, int) {
        m_titles << title;
        return m_answers.isEmpty() ? escKey : m_answers.takeFirst();
    });
    QVERIFY(answer);
    QCOMPARE(asked, QThread::currentThread());
    QCOMPARE(events().at(3), QStringLiteral("7 1 65535 stop|ANN"));
}

// ---- swimming heats and the simple stopwatch's start ----

void TestEventEdits::swimmingEdits_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QStringList>("posts"); // to the program's worker: command, value 1, value 2

    const int Yes = Qt::Key_F1;
    const int No = Qt::Key_F2;
    const QStringList untouched {QStringLiteral("0 1 0 start"), QStringLiteral("11 1 65535 stop L1"),
                                 QStringLiteral("12 1 65535 stop L2"), QStringLiteral("0 2 0 start")};
    const auto with = [&untouched](const QMap<int, QString> &changes) {
        QStringList rows = untouched;
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            rows[it.key()] = it.value();
        return rows;
    };
    const auto lane = [](int row, const char *text) {
        return Action([row, text](EventsListModelEx *m) {
            return m->changeSwimmingLaneFromListView(row, QString::fromLatin1(text));
        });
    };

    for (const char *text : {"0", "11", "x", "1"}) {
        QTest::newRow(qPrintable(QStringLiteral("lane \"%1\" refused").arg(QLatin1String(text))))
            << lane(1, text) << QList<int>() << false << untouched << QStringList() << QStringList();
    }
    QTest::newRow("lane of a row that does not exist")
        << lane(9, "3") << QList<int>() << false << untouched << QStringList() << QStringList();
    QTest::newRow("into a free lane")
        << lane(1, "3") << QList<int>() << true << with({{1, QStringLiteral("13 1 65535 stop L3")}})
        << QStringList {QStringLiteral("record 0 13/255"), QStringLiteral("calcRanking 1"),
                        QStringLiteral("printResults 13")}
        << QStringList {QStringLiteral("13 1 1"), QStringLiteral("13 3 1")};
    QTest::newRow("into an occupied lane, confirmed: the two swap")
        << lane(1, "2") << QList<int> {Yes} << true
        << with({{1, QStringLiteral("12 1 65535 stop L2")}, {2, QStringLiteral("11 1 65535 stop L1")}})
        << QStringList {QStringLiteral("record C 11/255"), QStringLiteral("record C 12/255"),
                        QStringLiteral("calcRanking 1"), QStringLiteral("printResults 11"),
                        QStringLiteral("printResults 12")}
        << QStringList {QStringLiteral("13 1 1"), QStringLiteral("13 2 1")};
    QTest::newRow("into an occupied lane, refused")
        << lane(1, "2") << QList<int> {No} << false << untouched << QStringList() << QStringList();

    const auto moveStart = [](int row, int run) {
        return Action([row, run](EventsListModelEx *m) { return m->changeSwimmingStartRunFromListView(row, run); });
    };
    QTest::newRow("start to a heat with a start, refused")
        << moveStart(0, 2) << QList<int> {No} << false << untouched << QStringList() << QStringList();
    QTest::newRow("start to a heat with a start, confirmed")
        << moveStart(0, 2) << QList<int> {Yes} << true
        << with({{0, QStringLiteral("0 2 0 start|KEYB")}, {3, QStringLiteral("0 2 0 start|ANN")}})
        << QStringList {QStringLiteral("print 14 0/0"), QStringLiteral("record a 0/0"),
                        QStringLiteral("record a 0/0"), QStringLiteral("record C 0/0"),
                        QStringLiteral("print 0 0/0")}
        << QStringList {QStringLiteral("14 1 "), QStringLiteral("14 2 ")};
    QTest::newRow("start to an empty heat: nothing asked")
        << moveStart(3, 3) << QList<int>() << true << with({{3, QStringLiteral("0 3 0 start|KEYB")}})
        << QStringList {QStringLiteral("record a 0/0"), QStringLiteral("record C 0/0"), QStringLiteral("print 0 0/0")}
        << QStringList {QStringLiteral("14 2 "), QStringLiteral("14 3 ")};
    QTest::newRow("start already in the heat")
        << moveStart(0, 1) << QList<int>() << true << untouched << QStringList() << QStringList();

    const auto startTime = [](int row, const char *text) {
        return Action([row, text](EventsListModelEx *m) {
            return m->changeSwimmingStartTicksFromListView(row, QString::fromLatin1(text));
        });
    };
    QTest::newRow("new start time: the heat's finishes are sent again")
        << startTime(0, "10:00:02.000") << QList<int>() << true << with({{0, QStringLiteral("0 1 0 start|KEYB")}})
        << QStringList {QStringLiteral("record K 0/0"), QStringLiteral("record 0 11/255"),
                        QStringLiteral("record 0 12/255"), QStringLiteral("print 0 0/0")}
        << QStringList {QStringLiteral("14 1 ")};
    QTest::newRow("new start time of a start taken by hand: the finishes are not sent")
        << Action([](EventsListModelEx *m) {
               EventPtr start = m->get(0);
               EventModification manual;
               manual.orMask = quint64(Flags::SWIMMING_MANUAL_FLAG);
               return m->modifyEvent(start, manual) && m->changeSwimmingStartTicksFromListView(0, QStringLiteral("10:00:02.000"));
           })
        << QList<int>() << true << with({{0, QStringLiteral("0 1 0 start|KEYB")}})
        << QStringList {QStringLiteral("record K 0/0"), QStringLiteral("print 0 0/0")}
        << QStringList {QStringLiteral("14 1 ")};
    QTest::newRow("the same start time changes nothing")
        << startTime(0, "10:00:00.000") << QList<int>() << true << untouched << QStringList() << QStringList();
    QTest::newRow("a start time that does not parse")
        << startTime(0, "ab:cd") << QList<int>() << false << untouched << QStringList() << QStringList();

    const auto recover = [](int row, int run) {
        return Action([row, run](EventsListModelEx *m) { return m->recoverySwimmingStartTimeFromListView(row, run); });
    };
    QTest::newRow("recovered start, the heat's own annulled")
        << recover(2, 2) << QList<int> {Yes} << true << with({{3, QStringLiteral("0 2 0 start|ANN")}})
        << QStringList {QStringLiteral("print 14 0/0"), QStringLiteral("record a 0/0"),
                        QStringLiteral("recoverStartTime 12/65535")}
        << QStringList {QStringLiteral("14 2 "), QStringLiteral("14 2 ")};
    QTest::newRow("recovery refused")
        << recover(2, 2) << QList<int> {No} << false << untouched << QStringList() << QStringList();
}

void TestEventEdits::swimmingEdits()
{
    QFETCH(Action, action);
    QFETCH(QList<int>, answers);
    QFETCH(bool, result);
    QFETCH(QStringList, events);
    QFETCH(QStringList, outputs);
    QFETCH(QStringList, posts);
    FakeSwimming swimming;
    swimming.lanes = {{{1, 1}, 11}, {{1, 2}, 12}, {{1, 3}, 13}, {{2, 1}, 21}, {{2, 2}, 22}};
    m_race->setProgramKind(5);
    m_race->otherProgramObjects[5] = &swimming;
    m_race->isCreateNewEventAfterChanges = false;
    for (const LaneRow &r : heats()) {
        if (!m_model->store(boost::none, r.bib, r.heat, r.channel, 3, T0 + r.seconds * S, boost::none,
                            r.lane ? boost::optional<qint64>(r.lane) : boost::none, boost::none, boost::none,
                            boost::none, quint64(Flags::withKindBits(r.flags, r.channel))))
            QFAIL("fixture event not stored");
    }
    this->outputs();
    m_answers = answers;
    QCOMPARE(action(m_model), result);
    QCOMPARE(laneEvents(), events);
    QStringList posted;
    if (auto *box = application->mailbox(3)) {
        while (const auto item = box->take(0))
            posted << QStringLiteral("%1 %2 %3").arg(item->command).arg(item->value1.toString(), item->value2.toString());
    }
    QCOMPARE(this->outputs(), outputs);
    QCOMPARE(posted, posts);
    m_race->otherProgramObjects[5] = nullptr;
}

// A start typed in for a bib's run: OK applies it and sends the run's
// passages again; CANCEL, Escape or a text that is no time leave it.
void TestEventEdits::simpleStopwatchStart_data()
{
    QTest::addColumn<int>("bib");
    QTest::addColumn<QStringList>("entry"); // the key and the text the box answers
    QTest::addColumn<bool>("result");
    QTest::addColumn<qint64>("startSeconds");
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<int>("posts");

    QTest::newRow("OK") << 5 << QStringList {QString::number(Qt::Key_F2), QStringLiteral("10:00:02.0000")} << true
                        << qint64(2)
                        << QStringList {QStringLiteral("record 0 5/0"), QStringLiteral("record 1 5/255"),
                                        QStringLiteral("record 2 5/255"), QStringLiteral("print 0 5/0"),
                                        QStringLiteral("record K 5/255"), QStringLiteral("record 1 5/255"),
                                        QStringLiteral("record 2 5/255"), QStringLiteral("print 0 5/0")}
                        << 1;
    QTest::newRow("Enter") << 7 << QStringList {QString::number(Qt::Key_Return), QStringLiteral("10:00:12.0000")}
                           << true << qint64(12)
                           << QStringList {QStringLiteral("record 0 7/0"), QStringLiteral("record 1 7/255"),
                                        QStringLiteral("record 2 7/255"), QStringLiteral("print 0 7/0"),
                                        QStringLiteral("record K 7/255"), QStringLiteral("record 1 7/255"),
                                        QStringLiteral("record 2 7/255"), QStringLiteral("print 0 7/0")}
                           << 1;
    QTest::newRow("CANCEL") << 5 << QStringList {QString::number(Qt::Key_F1), QStringLiteral("10:00:02.0000")}
                            << true << qint64(0) << QStringList() << 0;
    QTest::newRow("Escape") << 5 << QStringList {QString::number(Qt::Key_Escape), QStringLiteral("10:00:02.0000")}
                            << true << qint64(0) << QStringList() << 0;
    QTest::newRow("no time") << 5 << QStringList {QString::number(Qt::Key_F2), QStringLiteral("ab")} << false
                             << qint64(0) << QStringList() << 0;
    QTest::newRow("a bib without start") << 9 << QStringList() << false << qint64(0) << QStringList() << 0;
}

void TestEventEdits::simpleStopwatchStart()
{
    QFETCH(int, bib);
    QFETCH(QStringList, entry);
    QFETCH(bool, result);
    QFETCH(qint64, startSeconds);
    QFETCH(QStringList, outputs);
    QFETCH(int, posts);
    FakeSimpleStopwatch simple;
    m_race->setProgramKind(2);
    m_race->otherProgramObjects[2] = &simple;
    const QList<EventPtr> stored = store(fixture());
    this->outputs();
    QString title;
    QString shown;
    InputBox::shared()->setScript([&](const QString &t, QString &text, const QStringList &) {
        title = t;
        shown = text;
        if (entry.size() < 2)
            return int(Qt::Key_Escape);
        text = entry.at(1);
        return entry.at(0).toInt();
    });
    const bool done = m_model->changeSimpleStopwatchStartTicksFromListView(bib, 1);
    InputBox::shared()->setScript({});
    QCOMPARE(done, result);
    if (bib != 9) {
        QCOMPARE(title, QStringLiteral("Enter start time"));
        QVERIFY2(shown.startsWith(QStringLiteral("10:00:")), qPrintable(shown));
    }
    const EventPtr start = stored.at(bib == 7 ? 2 : 0);
    const qint64 original = bib == 7 ? 10 : 0;
    QCOMPARE(*start->getTicks(), T0 + (startSeconds ? startSeconds : original) * S);
    QCOMPARE(bool(start->getFlag() & Flags::KEYB_FLAG), startSeconds != 0);
    int posted = 0;
    if (auto *box = application->mailbox(3)) {
        while (const auto item = box->take(0)) {
            QCOMPARE(item->command, 13);
            QCOMPARE(item->value1.value<EventPtr>()->getLogicalChannel(), qint64(65535));
            QVERIFY(item->value2.toBool());
            ++posted;
        }
    }
    QCOMPARE(posted, posts);
    QCOMPARE(this->outputs(), outputs);
    m_race->otherProgramObjects[2] = nullptr;
}

QTEST_MAIN(TestEventEdits)
#include "tst_eventedits.moc"
