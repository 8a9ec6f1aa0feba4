#include "appfonts.h"
#include "datetime.h"
#include "keyemitter.h"
#include "qmltypes.h"
#include "settingsbiz.h"
#include "stopwatchfixture.h"
#include "svgprovider.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSettings>
#include <QtQuickTest>

using namespace stopwatchfixture;
namespace Flags = Dal::EventFlags;

namespace {

QQuickWindow *bibDetailsTestWindow()
{
    if (auto *window = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow()))
        return window;
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window); quick && quick->isVisible())
            return quick;
    }
    return nullptr;
}

} // namespace

// A stopwatch race of its own for each test: the real race object with its
// events model, rankings and stopwatch program, fed through the event intake.
// The test document adds the shell's boxes and info bar as recorders.
class BibDetailsSetup : public QObject, public Fixture
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        UI::loadApplicationFonts();
        UI::registerQmlTypes();
        UI::registerInitQmlTypes();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
        QCoreApplication::setApplicationName(QStringLiteral("OrvixBibDetails"));
        Entities::registerMetaTypes();
        registerTimingdMetaTypes();
        qApp->setProperty("DATABASE_SCRIPT_RAW_EVENTS", QStringLiteral(":/RawEventsDB.sql"));
        qApp->setProperty("DB_DIR", m_dir.path());
        m_engine = engine;
        engine->addImageProvider(QStringLiteral("svg"), new UI::SvgProvider);
        application = QSharedPointer<Application>::create(
            nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), engine->rootContext());
        application->createRawEventsLists();
        application->createDeviceObjects();
        application->setBeepEnabled(false);
        RunningRace::setPumpInterval(0);
        // The program's own questions (DSQ, annulments) are answered yes.
        application->messageBox()->setScript([](const QString &, const QStringList &, int, int confirmKey) {
            return confirmKey != 0 ? confirmKey : int(Qt::Key_Return);
        });
        m_keyEmitter.setSources(bibDetailsTestWindow, [] { return false; });
        QQmlContext *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("keyEmitter"), &m_keyEmitter);
        context->setContextProperty(QStringLiteral("application"), application.data());
        context->setContextProperty(QStringLiteral("setup"), this);
        for (const char *name : {"currentRace", "prgOStopwatch", "EventsModel", "AthletesModel", "RealTimeRankingModel"})
            context->setContextProperty(QString::fromLatin1(name), nullptr);
    }

    void cleanupTestCase()
    {
        dropRace();
        application->deleteVars();
        application.reset();
    }

public:
    // A new race of ten athletes with that many laps, its stopwatch running:
    // starts take the bibs of the starting list, laps and finishes go to the
    // athlete the program expects.
    Q_INVOKABLE void openStopwatchRace(int laps)
    {
        dropRace();
        newRace(10);
        openRaceOf(QStringLiteral("ST_ST"), true, [laps](RunningRace *race) { race->setNumberOfLaps(laps); });
        m_race->setNumberOfLaps(laps);
        PrgOStopwatch *p = program();
        p->startAutoSearch = STEnum::SEARCH_START_AUTO_UP;
        p->stopAutoSearch = STEnum::SEARCH_STOP_AUTO_FINISH;
        p->isStopAutoStore = true;
        p->confirmTimeStart = 0;
        p->confirmTimeLap = 0;
        p->confirmTimeStop = 0;
        p->isLapModeAuto = true;
        p->isSkipIsOutAcceptanceWindow = false;
        p->init(nullptr);
        m_intake->onRaceIsOpen();
        m_engine->rootContext()->setContextProperty(QStringLiteral("currentRace"), m_race.data());
    }

    Q_INVOKABLE void closeStopwatchRace()
    {
        m_engine->rootContext()->setContextProperty(QStringLiteral("currentRace"), nullptr);
        dropRace();
    }

    // An impulse of the line ("start", "lap", "stop") at a time of day in
    // seconds on the fixture's day; 86400 and more fall on the next day. The
    // lap line gives lap 1 only: further laps are stored by the test.
    Q_INVOKABLE void impulse(const QString &line, double seconds)
    {
        const int channel = line == QLatin1String("start") ? StartLine
                                                           : (line == QLatin1String("lap") ? LapLine : StopLine);
        send(channel, dayStart() + qint64(seconds * S));
    }

    // 00:00 of the day the impulses are timed on, in ticks.
    Q_INVOKABLE qint64 dayStart() const { return UI::DateTime::getDay(T0, true); }

    // Every impulse stored and the worker idle for a few turns.
    Q_INVOKABLE bool settled(int storedEvents)
    {
        if (!events() || events()->count(false, boost::none) != storedEvents
            || RawEventsListModel::countLiveEvents() != 0)
            return false;
        OStopwatchThread *worker = program()->worker();
        if (!worker)
            return false;
        const quint64 turns = worker->loopIterations();
        QElapsedTimer clock;
        clock.start();
        while (worker->loopIterations() < turns + 3 && clock.elapsed() < 20000)
            QTest::qWait(10);
        return worker->loopIterations() >= turns + 3;
    }

    // The valid events of a bib as "lap/ticks" (annulled and skipped ones left out).
    Q_INVOKABLE QStringList eventsOf(int bibNumber) const
    {
        QStringList out;
        for (int i = 0; i < events()->rowCount(); ++i) {
            const EventPtr e = events()->get(i);
            if (int(e->getBibNumber()) != bibNumber || (e->getFlag() & quint64(Flags::NOT_VALID_MASK)))
                continue;
            out << QStringLiteral("%1/%2").arg(e->getLogicalChannel()).arg(e->getTicks() ? *e->getTicks() : -1);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    Q_INVOKABLE QStringList allEvents() const
    {
        QStringList out;
        for (int i = 0; i < events()->rowCount(); ++i)
            out << describe(events()->get(i));
        return out;
    }

    // A race parameter as stored in the race file.
    Q_INVOKABLE QString storedRaceParameter(const QString &name) const
    {
        return Biz::SettingsBiz().get(m_raceId, name).toString();
    }

    // An application setting as stored.
    Q_INVOKABLE QVariant storedApplicationSetting(const QString &name) const
    {
        application->settings().sync();
        return QSettings().value(name);
    }

    // The race's date: the day of these ticks, at noon.
    Q_INVOKABLE void setRaceDate(qint64 ticks)
    {
        if (m_race && m_race->getRace())
            m_race->getRace()->setRaceDate(
                QDateTime(QDate(1970, 1, 1).addDays(ticks / UI::DateTime::Day), QTime(12, 0)));
    }

private:
    UI::KeyEmitter m_keyEmitter;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_bibdetails_qml, BibDetailsSetup)

#include "tst_bibdetails_qml.moc"
