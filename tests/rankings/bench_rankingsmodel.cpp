// Built, never run by ctest: bench_rankingsmodel -- the full ranking of a race of
// 10,000 athletes over two runs (40,000 events, 20,000 ranking rows), side
// by side with a bare SQL ORDER BY over the same finishes, and the
// incremental ranking of one new result on that race.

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
#include "rankingslistmodelex.h"
#include "runningrace.h"

#include <QQmlEngine>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
namespace Flags = Dal::EventFlags;

class BenchRankings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
        QCoreApplication::setApplicationName(QStringLiteral("OrvixBenchRankings"));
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
                    const qint64 start = (run * 40000 + bib * 2) * second;
                    const qint64 net = 60 * second + (bib * 7919) % (30 * second);
                    const qint64 channels[] = {Flags::QSTART, Flags::QSTOP};
                    for (int i = 0; i < 2; ++i) {
                        auto e = QSharedPointer<Entities::Event>::create(QVariant(daofixture::newId()));
                        e->setIdRace(daofixture::raceRef(m_raceId));
                        e->setBibNumber(bib);
                        e->setRun(run);
                        e->setLogicalChannel(channels[i]);
                        e->setPhysicalChannel(3);
                        e->setRowIndex(row++);
                        e->setTicks(start + i * net);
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
        QCOMPARE(m_race->getEventsModel()->rowCount(), s_runs * s_athletes * 2);
        m_model = std::make_unique<RankingsListModelEx>(m_race.data(),
                                                        QUuid::createUuid().toString(QUuid::WithoutBraces), false,
                                                        true);
        m_model->setRankRun(1000);
    }

    void cleanupTestCase()
    {
        m_model.reset();
        application->setRunningRace({});
        application->setIsRaceClosing(true);
        m_race->closeThreads();
        m_race->closeRace();
        m_race.reset();
        m_file.reset();
        application->deleteVars();
        application.reset();
    }

    // Every athlete ranked in both runs: rows computed, stored, read back in order.
    void fullRecompute()
    {
        QBENCHMARK {
            m_model->calcRanking(true);
        }
        QCOMPARE(m_model->rowCount(), s_runs * s_athletes);
    }

    // The same finishes read in ranking order by one plain query.
    void bareOrderBy()
    {
        qint64 sum = 0;
        QBENCHMARK {
            sum = 0;
            QSqlQuery query(qx::QxSqlDatabase::getDatabase());
            query.setForwardOnly(true);
            query.prepare(QStringLiteral("SELECT BibNumber, Run, Ticks FROM Events WHERE idRace = :idRace "
                                         "AND LogicalChannel = 65535 ORDER BY Run, Ticks, BibNumber"));
            query.bindValue(QStringLiteral(":idRace"), m_raceId);
            QVERIFY(query.exec());
            while (query.next())
                sum += query.value(2).toLongLong();
        }
        QVERIFY(sum > 0);
    }

    // One new result on the ranked race: its row written and its position read.
    // Each round takes the row away first, so that every round inserts it.
    void incrementalOneResult()
    {
        m_model->calcRanking(true);
        m_race->currentRun = 2;
        EventsListModelEx *events = m_race->getEventsModel();
        const qint64 t = 200000LL * 50000;
        events->store(boost::none, s_athletes + 1, 2, 0, 3, t, boost::none, boost::none, boost::none, boost::none,
                      boost::none, quint64(Flags::withKindBits(0, 0)));
        const auto stop = events->store(boost::none, s_athletes + 1, 2, 65535, 3, t + 61 * 50000, boost::none,
                                        boost::none, boost::none, boost::none, boost::none,
                                        quint64(Flags::withKindBits(0, 65535)));
        Result result;
        events->calcRunResult(QVariant(), 0, 0, 0, stop, 0, result, nullptr, 0);
        int position = 0;
        QBENCHMARK {
            m_model->rankPurge(s_athletes + 1, 2, 65535, false, false);
            position = m_model->rankDisplay(result, Kov3Enum::SHOW_MANCHE);
        }
        QVERIFY(position > 0);
    }

private:
    static constexpr int s_athletes = 10000;
    static constexpr int s_runs = 2;
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_raceId;
    QSharedPointer<RunningRace> m_race;
    std::unique_ptr<RankingsListModelEx> m_model;
};

QTEST_MAIN(BenchRankings)

#include "bench_rankingsmodel.moc"
