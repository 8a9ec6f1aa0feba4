// Built, never run by ctest: bench_applink -- an app catching up with a race
// journal of 10,000 rows through the app-link handler, acknowledging every
// packet at once, beside a bare read of the same journal rows by one query
// with each row serialised as an event message. The catch-up is worth it
// while it takes at most three times the bare figure.

#include "application.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "dbsession.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventflags.h"
#include "eventsdal_qxorm.h"
#include "eventslistmodelex.h"
#include "handleprotobufbtthread.h"
#include "qxsqldatabase.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "runningrace.h"
#include "utils.h"

#include "protobuf_envelope.pb.h"

#include <QQmlEngine>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
namespace Flags = Dal::EventFlags;

class BenchAppLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
        QCoreApplication::setApplicationName(QStringLiteral("OrvixBenchAppLink"));
        Entities::registerMetaTypes();
        m_engine = new QQmlEngine(this);
        application = QSharedPointer<Application>::create(
            nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
            m_engine->rootContext());
        application->createRawEventsLists();
        RunningRace::setPumpInterval(0);
        m_file = std::make_unique<racefixture::RaceFile>();
        m_file->open();
        m_raceId = daofixture::addRace(QStringLiteral("Journal race"));
        {
            // Each insert leaves one journal row.
            Dal_QxORM::DbSession session;
            const qint64 second = 50000;
            for (qint64 i = 0; i < s_rows; ++i) {
                const qint64 bib = 1 + i / 2;
                const qint64 channel = i % 2 ? Flags::QSTOP : Flags::QSTART;
                auto e = QSharedPointer<Entities::Event>::create(QVariant(daofixture::newId()));
                e->setIdRace(daofixture::raceRef(m_raceId));
                e->setBibNumber(bib);
                e->setRun(1);
                e->setLogicalChannel(channel);
                e->setPhysicalChannel(3);
                e->setRowIndex(i);
                e->setTicks((bib * 30 + (i % 2) * 20) * second);
                e->setFlag(Flags::withKindBits(Flags::OWNER_FLAG, channel));
                auto persistent = Dal_QxORM::EventsDal().toPersistent(e);
                session.insert(persistent);
            }
            session.commit();
        }
        auto race = Biz::RacesBiz().getSingle(m_raceId, false);
        race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
        m_race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), race, true);
        m_race->init(QString(), false, false);
        application->setRunningRace(m_race);
        QCOMPARE(m_race->getEventsModel()->getHistoricalEventsCount(), s_rows);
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

    // The handler sends the whole journal; the peer acknowledges each packet
    // as soon as it is written.
    void catchUp()
    {
        HandleProtobufBTThread handler(static_cast<Serial *>(nullptr));
        quint32 head = 0;
        qint64 events = 0;
        handler.setWriter([&head, &events](const QByteArray &frame) {
            int length = 0;
            bool ok = false;
            int msgId = 0;
            protoKov3::Envelope envelope;
            if (Utils::parseProtobufData(frame.mid(1), length, ok, msgId, envelope) && ok) {
                head = quint32(msgId);
                events += envelope.events().race_event_size();
            }
        });
        handler.process();
        handler.setConnectedForTest(true);
        handler.setRace(std::make_shared<RunningRaceAppLink>(m_race));
        QBENCHMARK {
            events = 0;
            protoKov3::Envelope request;
            request.mutable_request()->mutable_request_all_events()->set_from(1);
            handler.handleData(0, request);
            while (handler.queuedPackets() > 0)
                handler.handleAck(head);
        }
        QCOMPARE(events, qint64(s_rows));
    }

    // The same journal rows by one query, each serialised as an event message.
    void bareReadAndSerialise()
    {
        qint64 bytes = 0;
        QBENCHMARK {
            bytes = 0;
            QSqlQuery query(qx::QxSqlDatabase::getDatabase());
            query.setForwardOnly(true);
            query.prepare(QStringLiteral("SELECT idEvent, BibNumber, Run, PhysicalChannel, LogicalChannel, Flag, "
                                         "LastModifiedDate, Ticks FROM HistoricalEvents WHERE idRace = :idRace "
                                         "ORDER BY id"));
            query.bindValue(QStringLiteral(":idRace"), m_raceId);
            QVERIFY(query.exec());
            protoKov3::Events packet;
            while (query.next()) {
                protoKov3::EvtRaceEvent *m = packet.add_race_event();
                m->set_id_event(query.value(0).toString().toStdString());
                m->set_bib_number(query.value(1).toInt());
                m->set_run(query.value(2).toInt());
                m->set_physical_channel(query.value(3).toInt());
                m->set_logical_channel(query.value(4).toInt());
                m->set_flag(query.value(5).toLongLong());
                m->set_last_modified_date(query.value(6).toLongLong());
                if (!query.value(7).isNull())
                    m->mutable_ticks()->set_value(query.value(7).toLongLong());
                if (packet.race_event_size() == HandleProtobufBTThread::EventsPerPacket) {
                    bytes += qint64(packet.SerializeAsString().size());
                    packet.Clear();
                }
            }
            bytes += qint64(packet.SerializeAsString().size());
        }
        QVERIFY(bytes > 0);
    }

private:
    static constexpr int s_rows = 10000;
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_raceId;
    QSharedPointer<RunningRace> m_race;
};

QTEST_MAIN(BenchAppLink)

#include "bench_applink.moc"
