#pragma once

// A race with the stopwatch program running, fed by the event intake: the
// test's thread is the GUI thread and runs the intake; the program's worker
// runs in its own thread, as in the program.

#include "application.h"
#include "basedal_qxorm_orvix.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "handleevents.h"
#include "msgbox.h"
#include "ostopwatchthread.h"
#include "prgostopwatch.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "rankingslistmodelex.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "startinglist.h"
#include "startinglistsbiz.h"

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>

namespace stopwatchfixture {

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;

// 10:00 of a day, in ticks: impulses of the tables are offsets from it.
constexpr qint64 T0 = 1800000000000LL;
constexpr qint64 S = 50000;
// Physical channels of the lines.
constexpr int StartLine = 1;
constexpr int LapLine = 2;
constexpr int StopLine = 3;

inline protoTimingd::EventInput impulse(int channel, qint64 ticks, quint32 id)
{
    protoTimingd::EventInput input;
    input.set_eventid(id);
    input.set_ticks(ticks);
    input.set_type(static_cast<protoTimingd::EventType>(channel));
    input.set_edge(protoTimingd::EDGE_FALLING);
    return input;
}

// How many threads of this process carry the name (the kernel keeps 15 characters).
inline int nativeThreadsNamed(const QString &name)
{
    int count = 0;
    const QString prefix = name.left(15);
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == prefix)
            ++count;
    }
    return count;
}

// One stored event as "bib/channel/seconds after T0/flags" (seconds "-" for
// events stamped with the wall clock; flags without the bits of every own
// event: raw impulse confirmed, made on this device).
inline QString describe(const QSharedPointer<Entities::Event> &e)
{
    namespace Flags = Dal::EventFlags;
    const qint64 ticks = e->getTicks().value_or(0);
    const bool fromTable = ticks >= T0 && ticks < T0 + 3600 * S;
    const quint64 flags = quint64(e->getFlag()) & ~quint64(Flags::RAW_EVENT_CONFIRMED_FLAG | Flags::OWNER_FLAG);
    return QStringLiteral("%1/%2/%3/%4")
        .arg(e->getBibNumber())
        .arg(e->getLogicalChannel())
        .arg(fromTable ? QString::number(double(ticks - T0) / S, 'f', 2) : QStringLiteral("-"))
        .arg(flags, 0, 16);
}

class Fixture
{
public:
    void setUpApplication(const char *name)
    {
        QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
        QCoreApplication::setApplicationName(QString::fromLatin1(name));
        Entities::registerMetaTypes();
        registerTimingdMetaTypes();
        qApp->setProperty("DATABASE_SCRIPT_RAW_EVENTS", QStringLiteral(":/RawEventsDB.sql"));
        qApp->setProperty("DB_DIR", m_dir.path());
        m_engine = new QQmlEngine();
        application = QSharedPointer<Application>::create(
            nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
            m_engine->rootContext());
        application->createRawEventsLists();
        application->createDeviceObjects();
        application->setBeepEnabled(false);
        RunningRace::setPumpInterval(0);
        // The operator says yes to every question of these races.
        application->messageBox()->setScript([](const QString &, const QStringList &, int, int confirmKey) {
            return confirmKey != 0 ? confirmKey : int(Qt::Key_Return);
        });
    }

    void tearDownApplication()
    {
        application->deleteVars();
        application.reset();
        delete m_engine;
        m_engine = nullptr;
    }

    // A new race file with one race and a starting list of bibs 1..athletes in run 1.
    void newRace(int athletes)
    {
        qApp->setProperty("DATABASE_NAME_RAW_EVENTS",
                          m_dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".db")));
        m_file = std::make_unique<racefixture::RaceFile>();
        m_file->open();
        m_raceId = daofixture::addRace(QStringLiteral("Stopwatch"));
        Biz::StartingListsBiz lists;
        for (int bib = 1; bib <= athletes; ++bib) {
            auto entry = QSharedPointer<Entities::StartingList>::create(QVariant(daofixture::newId()));
            entry->setIdRace(daofixture::raceRef(m_raceId));
            entry->setBibNumber(bib);
            entry->setRun(1);
            entry->setRowIndex(bib);
            lists.add(entry);
        }
        m_intake = std::make_unique<HandleEvents>();
        m_intake->process();
    }

    void dropRace()
    {
        closeRace();
        if (m_intake) {
            m_intake->quitHandler();
            m_intake.reset();
        }
        for (int kind = 0; kind < RawEventsListModel::ListCount; ++kind)
            RawEventsListModel::list(kind)->clear();
        m_file.reset();
        Dal_QxORM::closeThreadConnection();
    }

    // Opens the race with that configuration, up to the start of its program;
    // prepare sees the race before its objects are made.
    void openRaceOf(const QString &configuration, bool isNew,
                    const std::function<void(RunningRace *)> &prepare = {})
    {
        auto race = Biz::RacesBiz().getSingle(m_raceId, false);
        race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(configuration, true));
        m_race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), race, isNew);
        if (prepare)
            prepare(m_race.data());
        m_race->init(QString(), false, false);
        m_race->setHoldoffTimes(uint(Dal::EventFlags::QNO_LOGICAL_CHANNEL), 0);
        application->setIsRaceClosing(false);
        application->setRunningRace(m_race);
        if (RankingsListModelEx *live = m_race->getRealTimeRankingModel())
            live->isEnabled = true;
    }

    // Opens the race; settings applies the program's settings before its worker starts.
    void openRace(const std::function<void(PrgOStopwatch *)> &settings = {}, bool isNew = true)
    {
        openRaceOf(QStringLiteral("ST_ST"), isNew);
        PrgOStopwatch *program = m_race->getPrgOStopwatch();
        QVERIFY(program);
        if (settings)
            settings(program);
        program->init(nullptr);
        m_intake->onRaceIsOpen();
    }

    void closeRace()
    {
        if (!m_race)
            return;
        application->setRunningRace({});
        application->setIsRaceClosing(true);
        m_race->closeThreads();
        m_race->closeRace();
        m_race.reset();
        // As the application does once a race is closed: the lists emptied,
        // the journal keeps what was not stored.
        if (m_intake)
            m_intake->clearEventsHandler(m_raceId);
    }

    void send(int channel, qint64 ticks)
    {
        m_intake->eventInputReceived(impulse(channel, ticks, ++m_nextId));
    }

    PrgOStopwatch *program() const { return m_race ? m_race->getPrgOStopwatch() : nullptr; }
    EventsListModelEx *events() const { return m_race ? m_race->getEventsModel() : nullptr; }

    QQmlEngine *m_engine = nullptr;
    QTemporaryDir m_dir;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_raceId;
    QSharedPointer<RunningRace> m_race;
    std::unique_ptr<HandleEvents> m_intake;
    quint32 m_nextId = 1000;
};

} // namespace stopwatchfixture
