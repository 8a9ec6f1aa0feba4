// Built, never run by ctest: bench_eventresults -- the results of a race of
// 10,000 athletes over two runs with two laps each (80,000 events), computed
// by the events model, side by side with a bare SQL query that reads the
// same rows. The results are worth it while they take at most three times
// the query.

#include "application.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "dbsession.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventflags.h"
#include "eventsdal_qxorm.h"
#include "eventslistmodelex.h"
#include "kov3enum.h"
#include "qxsqldatabase.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "runningrace.h"

#include <QQmlEngine>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
namespace Flags = Dal::EventFlags;

class BenchEventResults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
        QCoreApplication::setApplicationName(QStringLiteral("OrvixBenchResults"));
        Entities::registerMetaTypes();
        m_engine = new QQmlEngine(this);
        application = QSharedPointer<Application>::create(
            nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
            m_engine->rootContext());
        application->createRawEventsLists();
        RunningRace::setPumpInterval(0);
        m_file = std::make_unique<racefixture::RaceFile>();
        m_file->open();
        m_raceId = daofixture::addRace(QStringLiteral("Big race"));
        {
            Dal_QxORM::DbSession session;
            qint64 row = 0;
            const qint64 second = 50000;
            for (qint64 run = 1; run <= s_runs; ++run) {
                for (qint64 bib = 1; bib <= s_athletes; ++bib) {
                    const qint64 start = (run * 20000 + bib * 2) * second;
                    const qint64 channels[] = {Flags::QSTART, 1, 2, Flags::QSTOP};
                    for (int i = 0; i < 4; ++i) {
                        auto e = QSharedPointer<Entities::Event>::create(QVariant(daofixture::newId()));
                        e->setIdRace(daofixture::raceRef(m_raceId));
                        e->setBibNumber(bib);
                        e->setRun(run);
                        e->setLogicalChannel(channels[i]);
                        e->setPhysicalChannel(3);
                        e->setRowIndex(row++);
                        e->setTicks(start + i * (20 * second + bib * 7));
                        e->setFlag(Flags::withKindBits(Flags::OWNER_FLAG, channels[i]));
                        auto persistent = Dal_QxORM::EventsDal().toPersistent(e);
                        session.insert(persistent);
                    }
                }
            }
            session.commit();
        }
        auto race = Biz::RacesBiz().getSingle(m_raceId, false);
        race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
        m_race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), race, true);
        m_race->init(QString(), false, false);
        m_race->resetRunsForTotal(true);
        application->setRunningRace(m_race);
        QCOMPARE(m_race->getEventsModel()->rowCount(), s_runs * s_athletes * 4);
    }

    void cleanupTestCase()
    {
        application->setRunningRace({});
        application->setIsRaceClosing(true);
        m_race->closeThreads();
        m_race->closeRace();
        m_race.reset();
        m_file.reset();
        application->deleteVars();
        application.reset();
    }

    // Every athlete's result at the finish of each run, totals included.
    void runResults()
    {
        EventsListModelEx *model = m_race->getEventsModel();
        QList<QSharedPointer<Entities::Event>> finishes;
        for (int i = 0; i < model->rowCount(); ++i) {
            const auto e = model->get(i);
            if (e->getLogicalChannel() == Flags::QSTOP)
                finishes.append(e);
        }
        qint64 sum = 0;
        QBENCHMARK {
            sum = 0;
            for (const auto &finish : std::as_const(finishes)) {
                Result result;
                model->calcRunResult(QVariant(), 0, 0, 0, finish, Kov3Enum::RANK_TOTAL, result, nullptr, 0);
                sum += result.TotalTime.value_or(0);
            }
        }
        QVERIFY(sum > 0);
    }

    // The same rows, read from the race database by one plain query.
    void bareQuery()
    {
        qint64 sum = 0;
        QBENCHMARK {
            sum = 0;
            QSqlQuery query(qx::QxSqlDatabase::getDatabase());
            query.setForwardOnly(true);
            query.prepare(QStringLiteral("SELECT BibNumber, Run, LogicalChannel, Ticks, Flag FROM Events "
                                         "WHERE idRace = :idRace ORDER BY RowIndex"));
            query.bindValue(QStringLiteral(":idRace"), m_raceId);
            QVERIFY(query.exec());
            while (query.next())
                sum += query.value(3).toLongLong() + query.value(0).toLongLong();
        }
        QVERIFY(sum > 0);
    }

private:
    static constexpr int s_athletes = 10000;
    static constexpr int s_runs = 2;
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_raceId;
    QSharedPointer<RunningRace> m_race;
};

QTEST_MAIN(BenchEventResults)

#include "bench_eventresults.moc"
