// Built, never run by ctest: bench_events -- times the running-competitors and
// events-by-bib queries on a race of 20,000 events and prints each query plan.

#include "dbsession.h"
#include "eventfixture.h"
#include "racefixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstdio>

using namespace Vq::Kov3;

namespace {

constexpr int s_bibs = 2500;
constexpr int s_runs = 2;

void fillRace(const QVariant &race)
{
    Dal_QxORM::DbSession session;
    qint64 rowIndex = 0;
    for (int run = 1; run <= s_runs; ++run) {
        for (int bib = 1; bib <= s_bibs; ++bib) {
            // Start, two laps and a stop; every tenth bib is still on course.
            const qint64 start = qint64(run) * 10000000 + bib * 1000;
            for (int channel : {0, 1, 2, 65535}) {
                eventfixture::EventShape shape{"b", bib, run, channel, 0, start + channel % 10 * 100000, {}};
                if (channel == 65535 && bib % 10 == 0)
                    shape.channel = 3;
                auto row = Dal_QxORM::EventsDal().toPersistent(eventfixture::makeEvent(race, ++rowIndex, shape));
                session.insert(row);
            }
        }
    }
    session.commit();
}

template <typename F>
double millisecondsPerCall(int calls, F &&f)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i)
        f(i);
    return double(timer.nsecsElapsed()) / 1e6 / calls;
}

void plan(const char *name, const QString &sql)
{
    QSqlQuery q(qx::QxSqlDatabase::getDatabase());
    q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    std::printf("plan of %s:\n", name);
    while (q.next())
        std::printf("    %s\n", qPrintable(q.value(3).toString()));
}

void measure(Dal_QxORM::EventsDal &dao, const QVariant &race)
{
    int running = 0;
    const double listAll = millisecondsPerCall(5, [&](int) {
        running = int(dao.listRunningEvents(race, false, false, false, false, {}, {}, {}).size());
    });
    std::printf("listRunningEvents, all runs: %.2f ms (%d on course)\n", listAll, running);
    const double listChannel = millisecondsPerCall(5, [&](int) {
        dao.listRunningEvents(race, false, true, false, false, 2, 2, {});
    });
    std::printf("listRunningEvents, run 2, waiting for channel 2: %.2f ms\n", listChannel);
    const double isRunning = millisecondsPerCall(200, [&](int i) {
        dao.isRunning(race, 1 + i * 7 % s_bibs, 1 + i % 2, {}, false, false, false);
    });
    std::printf("isRunning: %.3f ms\n", isRunning);

    Dal::EventCriteria criteria;
    criteria.idRace = race;
    const double byBib = millisecondsPerCall(200, [&](int i) {
        criteria.BibNumber = 1 + i * 13 % s_bibs;
        dao.findEvents(criteria, {}, true, {});
    });
    std::printf("findEvents by bib: %.3f ms\n", byBib);
    const double firstByBib = millisecondsPerCall(200, [&](int i) {
        criteria.BibNumber = 1 + i * 13 % s_bibs;
        criteria.Run = 1 + i % 2;
        criteria.LogicalChannel = 0;
        dao.findFirstEvent(criteria, {}, true);
    });
    std::printf("findFirstEvent by bib, run and channel: %.3f ms\n", firstByBib);

}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    racefixture::RaceFile file;
    file.open();
    const QVariant race = daofixture::addRace();
    QElapsedTimer fillTimer;
    fillTimer.start();
    fillRace(race);
    Dal_QxORM::EventsDal dao;
    std::printf("events: %d (stored in %lld ms)\n", dao.count(race, false, {}), fillTimer.elapsed());

    for (const char *label : {"with the query index", "without the query index"}) {
        std::printf("--- %s\n", label);
        measure(dao, race);
        plan("isRunning", QStringLiteral(
            "SELECT 1 FROM Events ev LEFT OUTER JOIN Events ev2 ON ev.BibNumber = ev2.BibNumber AND ev.idRace = "
            "ev2.idRace AND ev.Run = ev2.Run AND ev2.LogicalChannel = 65535 AND (ev2.Flag & 1081376) == 0 WHERE "
            "ev.idRace = 'x' AND ev.Run = 1 AND ev.BibNumber = 5 AND ev.LogicalChannel = 0 AND ev2.BibNumber IS "
            "NULL LIMIT 1"));
        plan("findEvents by bib", QStringLiteral(
            "SELECT * FROM Events WHERE Events.idRace = 'x' AND Events.BibNumber = 5 AND ( Events.LogicalChannel "
            "<= 61440 OR Events.LogicalChannel = 65535 ) ORDER BY Events.RowIndex"));
        racefixture::execute(QStringLiteral("DROP INDEX Events_idxBibRun"));
    }
    return 0;
}
