// Benchmark of the event intake (built, not run by ctest): impulses at a
// steady 200 per second and a burst of 1,000 through the intake worker in its
// own thread, each stored as a memo event; the time from the impulse to its
// row in the events model (p50, p99), beside bare prepared inserts into the
// same two databases.
//
//   bench_intake [impulses per second] [seconds]

#include "application.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "dbsession.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventslistmodelex.h"
#include "handleevents.h"
#include "kov3enum.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "raweventslistmodel.h"
#include "runningrace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <QQmlEngine>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cstdio>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;

namespace {

constexpr qint64 BaseTicks = 2000000000;

struct Figures
{
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};

Figures figures(QVector<double> values)
{
    Figures f;
    if (values.isEmpty())
        return f;
    std::sort(values.begin(), values.end());
    f.p50 = values.at(values.size() / 2);
    f.p99 = values.at(qMin(values.size() - 1, int(values.size() * 0.99)));
    f.max = values.last();
    return f;
}

protoTimingd::EventInput impulse(int n)
{
    protoTimingd::EventInput input;
    input.set_eventid(HandleEvents::NoMessageId);
    input.set_ticks(BaseTicks + qint64(n) * 10);
    input.set_type(static_cast<protoTimingd::EventType>(n % 2 ? 561 : 560));
    input.set_edge(protoTimingd::EDGE_FALLING);
    return input;
}

// Bare prepared inserts of n rows into a table of the file, one transaction each.
QVector<double> bareInserts(const QString &path, const QString &statement, int n,
                            const std::function<void(QSqlQuery &, int)> &bind)
{
    QVector<double> times;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(path));
        QSqlQuery pragma(db);
        pragma.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        pragma.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        QSqlQuery query(db);
        if (!query.prepare(statement))
            qFatal("%s", qPrintable(query.lastError().text()));
        for (int i = 0; i < n; ++i) {
            QElapsedTimer timer;
            timer.start();
            bind(query, i);
            if (!query.exec())
                qFatal("%s", qPrintable(query.lastError().text()));
            times << timer.nsecsElapsed() / 1e6;
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return times;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixBenchIntake"));
    const int rate = argc > 1 ? QByteArray(argv[1]).toInt() : 200;
    const int seconds = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type >= QtWarningMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });

    QTemporaryDir dir;
    Entities::registerMetaTypes();
    registerTimingdMetaTypes();
    app.setProperty("DATABASE_SCRIPT_RAW_EVENTS", QStringLiteral(":/RawEventsDB.sql"));
    app.setProperty("DATABASE_NAME_RAW_EVENTS", dir.filePath(QStringLiteral("RawEventsDB.db")));
    app.setProperty("DB_DIR", dir.path());
    QQmlEngine engine;
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), engine.rootContext());
    application->createRawEventsLists();
    application->setBeepEnabled(false);
    RunningRace::setPumpInterval(0);

    auto file = std::make_unique<racefixture::RaceFile>();
    file->open();
    const QVariant raceId = daofixture::addRace(QStringLiteral("Bench"));
    auto raceEntity = Biz::RacesBiz().getSingle(raceId, false);
    raceEntity->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    auto race = QSharedPointer<RunningRace>::create(engine.rootContext(), raceEntity, true);
    race->init(QString(), false, false);
    race->setHoldoffTimes(uint(Kov3Enum::QNO_LOGICAL_CHANNEL), 0);
    race->setIsInMemo(true);
    race->setMemoFilterSource(int(Kov3Enum::QNO_LOGICAL_CHANNEL));
    application->setRunningRace(race);
    EventsListModelEx *model = race->getEventsModel();

    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("HandleEvents thread"));
    auto *intake = new HandleEvents;
    intake->moveToThread(thread);
    QObject::connect(thread, &QThread::started, intake, &HandleEvents::process);
    QObject::connect(intake, &HandleEvents::finished, thread, &QThread::quit, Qt::DirectConnection);
    thread->start();
    while (!intake->isReady())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    QHash<qint64, qint64> sentAt; // ticks -> ns
    QVector<double> latencies;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex &, int first, int last) {
        const qint64 now = clock.nsecsElapsed();
        for (int row = first; row <= last; ++row) {
            const auto event = model->get(row);
            if (event && event->getTicks() && sentAt.contains(*event->getTicks()))
                latencies << (now - sentAt.value(*event->getTicks())) / 1e6;
        }
    });
    const auto send = [&](int n) {
        sentAt.insert(BaseTicks + qint64(n) * 10, clock.nsecsElapsed());
        QMetaObject::invokeMethod(intake, "eventInputReceived", Qt::QueuedConnection,
                                  Q_ARG(protoTimingd::EventInput, impulse(n)));
    };
    const auto waitForRows = [&](int rows, int timeoutMs) {
        QElapsedTimer waited;
        waited.start();
        // Waits for events rather than spinning, so that the GUI thread
        // takes no core from the intake while idle.
        while (model->rowCount() < rows && !waited.hasExpired(timeoutMs)) {
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
        }
    };

    // Sustained: one impulse every 1/rate s.
    const int sustained = rate * seconds;
    int next = 0;
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pace, &QTimer::timeout, [&]() {
        if (next < sustained)
            send(next++);
        else
            pace.stop();
    });
    pace.start(1000 / rate);
    QElapsedTimer wall;
    wall.start();
    waitForRows(sustained, seconds * 1000 + 30000);
    const double sustainedSeconds = wall.nsecsElapsed() / 1e9;
    const Figures steady = figures(latencies);
    const int steadyRows = model->rowCount();

    // Burst: 1,000 impulses at once.
    latencies.clear();
    wall.restart();
    for (int i = 0; i < 1000; ++i)
        send(sustained + i);
    waitForRows(sustained + 1000, 60000);
    const double burstSeconds = wall.nsecsElapsed() / 1e9;
    const Figures burst = figures(latencies);
    const int burstRows = model->rowCount() - steadyRows;

    Q_EMIT intake->quit();
    while (!thread->wait(10))
        QCoreApplication::processEvents();
    delete intake;
    delete thread;
    int journalRows = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
        db.setDatabaseName(dir.filePath(QStringLiteral("RawEventsDB.db")));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT COUNT(*) FROM RawEvents WHERE (Flag & 2097152) <> 0"));
        journalRows = q.next() ? q.value(0).toInt() : 0;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("count"));

    const Figures bareJournal = figures(bareInserts(
        dir.filePath(QStringLiteral("RawEventsDB.db")),
        QStringLiteral("INSERT INTO RawEvents(idRawEvent, idRace, BibNumber, Ticks, PhysicalChannel, LogicalChannel, "
                       "Flag) VALUES (:id, :race, 0, :ticks, 560, 0, 1)"),
        1000, [&](QSqlQuery &q, int i) {
            q.bindValue(QStringLiteral(":id"), QUuid::createUuid().toString(QUuid::WithoutBraces));
            q.bindValue(QStringLiteral(":race"), raceId);
            q.bindValue(QStringLiteral(":ticks"), qint64(i));
        }));
    const Figures bareEvents = figures(bareInserts(
        file->path(),
        QStringLiteral("INSERT INTO Events(idEvent, idRace, RowIndex, BibNumber, Run, Ticks, PhysicalChannel, "
                       "LogicalChannel, Flag) VALUES (:id, :race, :row, 0, 1, :ticks, 560, 0, 1)"),
        1000, [&](QSqlQuery &q, int i) {
            q.bindValue(QStringLiteral(":id"), QUuid::createUuid().toString(QUuid::WithoutBraces));
            q.bindValue(QStringLiteral(":race"), raceId);
            q.bindValue(QStringLiteral(":row"), 100000 + i);
            q.bindValue(QStringLiteral(":ticks"), qint64(i));
        }));

    std::printf("sustained %d impulses at %d/s in %.2f s: %d stored; impulse to stored event p50 %.2f ms, "
                "p99 %.2f ms, max %.2f ms\n",
                sustained, rate, sustainedSeconds, steadyRows, steady.p50, steady.p99, steady.max);
    std::printf("burst of 1000: %d stored in %.2f s (%.0f/s); p50 %.2f ms, p99 %.2f ms\n", burstRows, burstSeconds,
                burstRows / burstSeconds, burst.p50, burst.p99);
    std::printf("journal rows confirmed: %d of %d\n", journalRows, sustained + 1000);
    std::printf("bare prepared insert, journal: p50 %.3f ms, p99 %.3f ms; Events: p50 %.3f ms, p99 %.3f ms\n",
                bareJournal.p50, bareJournal.p99, bareEvents.p50, bareEvents.p99);

    application->setRunningRace({});
    application->setIsRaceClosing(true);
    race->closeThreads();
    race->closeRace();
    race.reset();
    file.reset();
    Dal_QxORM::closeThreadConnection();
    application->deleteVars();
    application.reset();
    return steadyRows == sustained && burstRows == 1000 ? 0 : 1;
}
