#include "event.h"
#include "eventflags.h"
#include "race.h"
#include "raweventsdal_qxorm.h"
#include "vqdataexception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <limits>

using namespace Vq::Kov3;
using Entities::Event;
using Entities::Race;
using Exceptions::VqDataException;
using Exceptions::VqException;
using RawEventsDal = Dal_QxORM::RawEventsDal;

namespace {

const QString s_race1 = QStringLiteral("11111111-1111-1111-1111-111111111111");
const QString s_race2 = QStringLiteral("22222222-2222-2222-2222-222222222222");

void useFile(const QString &path)
{
    qApp->setProperty("DATABASE_NAME_RAW_EVENTS", path);
    qApp->setProperty("DATABASE_SCRIPT_RAW_EVENTS", QStringLiteral(":/RawEventsDB.sql"));
}

struct Impulse
{
    QString id;
    QString race;
    qint64 bib = 0;
    qint64 ticks = 0;
    boost::optional<qint64> ticksAux;
    qint64 physical = 0;
    qint64 logical = 0;
    boost::optional<double> penalty;
    boost::optional<qint64> radioSpeed;
    boost::optional<qint64> aux;
    qint64 flag = 0;
};

QSharedPointer<Event> toEvent(const Impulse &i)
{
    auto e = QSharedPointer<Event>::create(QVariant(i.id));
    e->setIdRace(QSharedPointer<Race>::create(QVariant(i.race)));
    e->setBibNumber(i.bib);
    e->setTicks(i.ticks);
    e->setTicksAux(i.ticksAux);
    e->setPhysicalChannel(i.physical);
    e->setLogicalChannel(i.logical);
    e->setPenalty(i.penalty);
    e->setRadioSpeed(i.radioSpeed);
    e->setAux(i.aux);
    e->setFlag(i.flag);
    // Not part of the journal: these must not come back.
    e->setRun(3);
    e->setExtra(QStringLiteral("{}"));
    return e;
}

bool sameBits(const boost::optional<double> &a, const boost::optional<double> &b)
{
    if (bool(a) != bool(b))
        return false;
    return !a || std::memcmp(&*a, &*b, sizeof(double)) == 0;
}

// Every stored field, exactly; every field the journal does not keep, at its default.
void verifySame(const QSharedPointer<Event> &read, const Impulse &i)
{
    QVERIFY(read);
    QCOMPARE(read->getIdEvent().toString(), i.id);
    QVERIFY(read->getIdRace());
    QCOMPARE(read->getIdRace()->getIdRace().toString(), i.race);
    QCOMPARE(read->getBibNumber(), i.bib);
    QCOMPARE(read->getTicks(), boost::optional<qlonglong>(i.ticks));
    QCOMPARE(read->getTicksAux(), i.ticksAux);
    QCOMPARE(read->getPhysicalChannel(), i.physical);
    QCOMPARE(read->getLogicalChannel(), i.logical);
    QVERIFY(sameBits(read->getPenalty(), i.penalty));
    QCOMPARE(read->getRadioSpeed(), i.radioSpeed);
    QCOMPARE(read->getAux(), i.aux);
    QCOMPARE(read->getFlag(), i.flag);
    QCOMPARE(read->getRun(), 0);
    QVERIFY(!read->getExtra());
    QVERIFY(!read->getDeviceId());
    QVERIFY(read->getNextTos().isEmpty());
}

Impulse numbered(int n, const QString &race = s_race1)
{
    Impulse i;
    i.id = QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0'));
    i.race = race;
    i.bib = n;
    i.ticks = Q_INT64_C(50000) * n + 7;
    i.physical = n % 4;
    i.logical = n % 2 ? 0 : 65535;
    i.flag = n;
    return i;
}

QVariant scalarOn(const QString &path, const QString &sql)
{
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                value = q.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return value;
}

bool executeOn(const QString &path, const QStringList &statements)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString &s : statements)
            ok = ok && q.exec(s);
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("setup"));
    return ok;
}

// The process that the kill test starts: stores impulses one by one and
// reports each one that add() acknowledged.
int runWriter(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    useFile(QString::fromLocal8Bit(argv[2]));
    RawEventsDal dal;
    for (int n = 1;; ++n) {
        dal.add(toEvent(numbered(n)));
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}

} // namespace

Q_DECLARE_METATYPE(Impulse)

class TestRawEvents : public QObject
{
    Q_OBJECT

private slots:
    void init() { useFile(m_dir.filePath(QStringLiteral("RawEventsDB.db"))); }
    void cleanup();

    void missingFileIsCreated();
    void missingScriptIsReported();
    void olderFileGainsDeviceId();
    void fileWithoutRawEventsIsSetAsideNotDeleted();
    void impulsesReadBackExactly_data();
    void impulsesReadBackExactly();
    void rowIndexAndOrder();
    void paging();
    void confirmAndRemove();
    void refusedInserts();
    void updateListRollsBack();
    void survivesKillBetweenImpulses();

private:
    QString path() const { return qApp->property("DATABASE_NAME_RAW_EVENTS").toString(); }
    QTemporaryDir m_dir;
};

void TestRawEvents::cleanup()
{
    QDir dir(m_dir.path());
    for (const QString &name : dir.entryList(QDir::Files))
        dir.remove(name);
}

void TestRawEvents::missingFileIsCreated()
{
    QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Bootstrap DB ") + path()));
    {
        RawEventsDal dal;
        QVERIFY(dal.list(false).isEmpty());
    }
    QVERIFY(QFile::exists(path()));
    QCOMPARE(scalarOn(path(), QStringLiteral("SELECT group_concat(name) FROM pragma_table_info('RawEvents')"))
                 .toString(),
             QStringLiteral("idRawEvent,idRace,RowIndex,BibNumber,Ticks,TicksAux,PhysicalChannel,LogicalChannel,"
                            "Penalty,RadioSpeed,Aux,Flag,DeviceId"));
    QCOMPARE(scalarOn(path(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'")).toString(),
             QStringLiteral("RawEventsRowIndex"));
    QCOMPARE(scalarOn(path(), QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    // A second opening neither bootstraps nor alters.
    RawEventsDal again;
    QVERIFY(again.list(false).isEmpty());
}

void TestRawEvents::missingScriptIsReported()
{
    qApp->setProperty("DATABASE_SCRIPT_RAW_EVENTS", m_dir.filePath(QStringLiteral("none.sql")));
    QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Bootstrap DB ") + path()));
    try {
        RawEventsDal dal;
        QFAIL("opened without its script");
    } catch (const VqException &e) {
        QCOMPARE(e.message(), QStringLiteral("Bootstrap DB not open"));
    }
}

void TestRawEvents::olderFileGainsDeviceId()
{
    QVERIFY(executeOn(path(), {QStringLiteral("CREATE TABLE RawEvents (idRawEvent uniqueidentifier NOT NULL PRIMARY "
                                              "KEY, idRace uniqueidentifier NOT NULL, RowIndex bigint NOT NULL "
                                              "DEFAULT -1, BibNumber bigint NOT NULL, Ticks bigint NOT NULL, "
                                              "TicksAux bigint NULL, PhysicalChannel bigint NOT NULL, LogicalChannel "
                                              "bigint NOT NULL, Penalty double NULL, RadioSpeed bigint NULL, Aux "
                                              "bigint NULL, Flag bigint NOT NULL)"),
                               QStringLiteral("INSERT INTO RawEvents VALUES ('a', 'r', 1, 5, 100, NULL, 1, 0, NULL, "
                                              "NULL, NULL, 0)")}));
    {
        RawEventsDal dal;
        QCOMPARE(dal.getSingle(QStringLiteral("a"), false)->getBibNumber(), 5);
    }
    QCOMPARE(scalarOn(path(), QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('RawEvents') WHERE name = "
                                             "'DeviceId'")).toInt(), 1);
    RawEventsDal again; // has the column: not altered a second time
    QCOMPARE(again.list(false).size(), 1);
}

void TestRawEvents::fileWithoutRawEventsIsSetAsideNotDeleted()
{
    QVERIFY(executeOn(path(), {QStringLiteral("CREATE TABLE Other (x integer)"),
                               QStringLiteral("INSERT INTO Other VALUES (42)")}));
    QVERIFY_THROWS_EXCEPTION(VqDataException<Event>, RawEventsDal());

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Raw-events database: ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be opened; kept as ")));
    QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Bootstrap DB ") + path()));
    auto dal = RawEventsDal::createRecovering();
    dal->add(toEvent(numbered(1)));
    QCOMPARE(dal->list(false).size(), 1);

    const QStringList kept = QDir(m_dir.path()).entryList({QStringLiteral("RawEventsDB.db.*")}, QDir::Files);
    QVERIFY2(!kept.isEmpty(), qPrintable(kept.join(',')));
    QCOMPARE(scalarOn(m_dir.filePath(kept.first()), QStringLiteral("SELECT x FROM Other")).toInt(), 42);
}

void TestRawEvents::impulsesReadBackExactly_data()
{
    QTest::addColumn<Impulse>("impulse");
    Impulse plain = numbered(1);
    QTest::newRow("plain") << plain;
    Impulse zero = numbered(2);
    zero.ticks = 0;
    zero.bib = 0;
    QTest::newRow("zero ticks, no bib") << zero;
    Impulse extremes = numbered(3);
    extremes.ticks = std::numeric_limits<qint64>::max();
    extremes.ticksAux = std::numeric_limits<qint64>::min();
    extremes.flag = std::numeric_limits<qint64>::min() | Dal::EventFlags::RAW_EVENT_CONFIRMED_FLAG | Q_INT64_C(0x100000000);
    extremes.radioSpeed = -1;
    extremes.aux = Q_INT64_C(0x7fffffff00000001);
    extremes.physical = 65535;
    extremes.logical = 61440;
    QTest::newRow("extremes") << extremes;
    Impulse fractions = numbered(4);
    fractions.penalty = 0.1;
    fractions.ticksAux = 0;
    fractions.aux = 0;
    fractions.radioSpeed = 0;
    QTest::newRow("penalty 0.1, zeros") << fractions;
    Impulse tiny = numbered(5);
    tiny.penalty = -1.5e-300;
    QTest::newRow("tiny negative penalty") << tiny;
    Impulse text = numbered(6);
    text.race = QStringLiteral("x'); DROP TABLE RawEvents; --");
    QTest::newRow("race id with quotes") << text;
}

void TestRawEvents::impulsesReadBackExactly()
{
    QFETCH(Impulse, impulse);
    RawEventsDal dal;
    const auto event = toEvent(impulse);
    QCOMPARE(dal.add(event), event);
    verifySame(dal.getSingle(impulse.id, false), impulse);
    const auto all = dal.list(false);
    QCOMPARE(all.size(), 1);
    verifySame(all.first(), impulse);
    QCOMPARE(all.first()->getRowIndex(), 1);
}

void TestRawEvents::rowIndexAndOrder()
{
    RawEventsDal dal;
    dal.add(toEvent(numbered(1, s_race2)));
    dal.add(toEvent(numbered(2, s_race1)));
    dal.add(toEvent(numbered(3, s_race2)));
    QStringList got;
    for (const auto &e : dal.list(false))
        got << QStringLiteral("%1:%2").arg(e->getBibNumber()).arg(e->getRowIndex());
    QCOMPARE(got, (QStringList{"2:2", "1:1", "3:3"}));
    dal.clear();
    QVERIFY(dal.list(false).isEmpty());
    dal.add(toEvent(numbered(4)));
    QCOMPARE(dal.getSingle(numbered(4).id, false)->getRowIndex(), 1);
}

void TestRawEvents::paging()
{
    RawEventsDal dal;
    for (int n = 1; n <= 25; ++n)
        dal.add(toEvent(numbered(n)));
    auto bibs = [](const QList<QSharedPointer<Event>> &events) {
        QList<qlonglong> out;
        for (const auto &e : events)
            out << e->getBibNumber();
        return out;
    };
    QList<qlonglong> first, second;
    for (int n = 1; n <= 10; ++n) {
        first << n;
        second << n + 10;
    }
    QCOMPARE(bibs(dal.list(1, 10, false)), first);
    QCOMPARE(bibs(dal.list(2, 10, false)), second);
    QCOMPARE(bibs(dal.list(3, 10, false)), (QList<qlonglong>{21, 22, 23, 24, 25}));
    QCOMPARE(bibs(dal.list(0, 10, false)), first); // negative offset: from the start
}

void TestRawEvents::confirmAndRemove()
{
    RawEventsDal dal;
    const auto event = toEvent(numbered(1));
    dal.add(event);
    event->setFlag(event->getFlag() | Dal::EventFlags::RAW_EVENT_CONFIRMED_FLAG);
    QCOMPARE(dal.update(event), event);
    QCOMPARE(dal.getSingle(event->getIdEvent(), false)->getFlag(),
             1 | Dal::EventFlags::RAW_EVENT_CONFIRMED_FLAG);
    QCOMPARE(dal.getSingle(event->getIdEvent(), false)->getRowIndex(), 1);

    const auto unknown = toEvent(numbered(9));
    QCOMPARE(dal.update(unknown), unknown);
    QCOMPARE(dal.remove(unknown), unknown);
    QVERIFY_THROWS_EXCEPTION(VqDataException<Event>, dal.getSingle(numbered(9).id, false));

    QCOMPARE(dal.remove(event), event);
    QVERIFY(dal.list(false).isEmpty());
}

void TestRawEvents::refusedInserts()
{
    RawEventsDal dal;
    const auto event = toEvent(numbered(1));
    dal.add(event);
    auto noRace = toEvent(numbered(2));
    noRace->setIdRace({});
    auto noTicks = toEvent(numbered(3));
    noTicks->setTicks(boost::none);
    for (const auto &refused : {toEvent(numbered(1)), noRace, noTicks}) {
        try {
            dal.add(refused);
            QFAIL("stored");
        } catch (const VqDataException<Event> &e) {
            QCOMPARE(e.entity(), refused);
            QVERIFY2(e.message().contains(QLatin1String("constraint")), qPrintable(e.message()));
        }
    }
    QCOMPARE(dal.list(false).size(), 1);
}

void TestRawEvents::updateListRollsBack()
{
    RawEventsDal dal;
    QList<QSharedPointer<Event>> events;
    for (int n = 1; n <= 3; ++n) {
        events << toEvent(numbered(n));
        dal.add(events.last());
    }
    for (const auto &e : events)
        e->setBibNumber(e->getBibNumber() + 100);
    events[2]->setTicks(boost::none); // NOT NULL: the third fails
    try {
        dal.update(events);
        QFAIL("updated");
    } catch (const VqDataException<Event> &e) {
        QCOMPARE(e.entity(), events[2]);
    }
    for (const auto &e : dal.list(false))
        QVERIFY(e->getBibNumber() < 100);
    dal.update(QList<QSharedPointer<Event>>());
    events[2]->setTicks(1);
    dal.update(events);
    QCOMPARE(dal.getSingle(events[0]->getIdEvent(), false)->getBibNumber(), 101);
}

void TestRawEvents::survivesKillBetweenImpulses()
{
    QProcess writer;
    writer.setProgram(QCoreApplication::applicationFilePath());
    writer.setArguments({QStringLiteral("--writer"), path()});
    writer.setProcessChannelMode(QProcess::SeparateChannels);
    writer.start();
    QVERIFY(writer.waitForStarted());
    int acknowledged = 0;
    QByteArray pending;
    while (acknowledged < 200 && writer.waitForReadyRead(10000)) {
        pending += writer.readAllStandardOutput();
        int newline;
        while ((newline = pending.indexOf('\n')) >= 0) {
            acknowledged = pending.left(newline).toInt();
            pending.remove(0, newline + 1);
        }
    }
    QVERIFY2(acknowledged >= 200, qPrintable(QString::fromLocal8Bit(writer.readAllStandardError())));
    writer.kill(); // SIGKILL: no clean-up of any kind
    QVERIFY(writer.waitForFinished());
    // Lines written before the kill may not have been read yet.
    pending += writer.readAllStandardOutput();
    for (const QByteArray &line : pending.split('\n')) {
        if (!line.isEmpty())
            acknowledged = line.toInt();
    }

    QCOMPARE(scalarOn(path(), QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    RawEventsDal dal;
    const auto events = dal.list(false);
    QVERIFY2(events.size() >= acknowledged, qPrintable(QStringLiteral("%1 < %2").arg(events.size()).arg(acknowledged)));
    for (int n = 1; n <= acknowledged; ++n) {
        verifySame(events.at(n - 1), numbered(n));
        QCOMPARE(events.at(n - 1)->getRowIndex(), n);
    }
}

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--writer") == 0)
        return runWriter(argc, argv);
    QCoreApplication app(argc, argv);
    TestRawEvents test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rawevents.moc"
