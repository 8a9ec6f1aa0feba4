// The settings pages of the timing programs over a real race: the program
// objects, the open race and the live ranking are the program's own, and the
// race file is read back by a reader that shares none of our code.

#include "appfonts.h"
#include "qmltypes.h"
#include "stopwatchfixture.h"
#include "keyemitter.h"
#include "svgprovider.h"
#include "systemhw.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtQuickTest>

using namespace stopwatchfixture;

class Setup : public QObject, public Fixture
{
    Q_OBJECT

public:
    ~Setup() override
    {
        dropRace();
        if (application)
            application->deleteVars();
        application.reset();
    }

public Q_SLOTS:
    void applicationAvailable()
    {
        QStandardPaths::setTestModeEnabled(true);
        UI::loadApplicationFonts();
        UI::registerQmlTypes();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImageProvider(QStringLiteral("svg"), new UI::SvgProvider);
        m_engine = engine;
        QQmlContext *context = engine->rootContext();
        if (!application) {
            QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
            QCoreApplication::setApplicationName(QStringLiteral("OrvixAutomatics"));
            Entities::registerMetaTypes();
            registerTimingdMetaTypes();
            qApp->setProperty("DATABASE_SCRIPT_RAW_EVENTS", QStringLiteral(":/RawEventsDB.sql"));
            qApp->setProperty("DB_DIR", m_dir.path());
            application = QSharedPointer<Application>::create(
                nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), context);
            application->createRawEventsLists();
            application->createDeviceObjects();
            application->setBeepEnabled(false);
            RunningRace::setPumpInterval(0);
            UI::registerInitQmlTypes();
        }
        context->setContextProperty(QStringLiteral("setup"), this);
        context->setContextProperty(QStringLiteral("application"), application.data());
        context->setContextProperty(QStringLiteral("keyEmitter"), application->keyEmitter());
        context->setContextProperty(QStringLiteral("systemHw"), application->systemHw());
        context->setContextProperty(QStringLiteral("currentRace"), nullptr);
        context->setContextProperty(QStringLiteral("appEmulator"), true);
    }

    void cleanupTestCase() { dropRace(); }

public:
    // A new race file with a race of that configuration, opened as new.
    Q_INVOKABLE void openNewRace(const QString &configuration)
    {
        dropRace();
        newRace(0);
        open(configuration, true);
    }

    // The same race again, as the race list opens a stored race.
    Q_INVOKABLE void reopenRace(const QString &configuration)
    {
        close();
        open(configuration, false);
    }

    Q_INVOKABLE void close()
    {
        m_engine->rootContext()->setContextProperty(QStringLiteral("currentRace"), nullptr);
        closeRace();
    }

    // The race's parameters as stored in its file: name -> text.
    Q_INVOKABLE QVariantMap storedSettings() const
    {
        static const char *reader =
            "import json, sqlite3, sys\n"
            "c = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)\n"
            "rows = c.execute('SELECT ParameterName, DataValue FROM Settings WHERE idRace = ?', (sys.argv[2],))\n"
            "print(json.dumps({name: value for name, value in rows}))\n";
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"), QString::fromLatin1(reader), m_file->path(), m_raceId.toString()});
        if (!python.waitForFinished(30000) || python.exitCode() != 0) {
            qWarning() << "reading the race file failed:" << python.readAllStandardError();
            return {};
        }
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object().toVariantMap();
    }

    // How often the live ranking was asked to be recomputed.
    Q_INVOKABLE int rankingRedos() const
    {
        RankingsListModelEx *live = m_race ? m_race->getRealTimeRankingModel() : nullptr;
        return live ? live->redoCount() : -1;
    }

private:
    // As the application opens a race, without the intake's threads: the
    // pages need the race's objects only.
    void open(const QString &configuration, bool isNew)
    {
        auto race = Biz::RacesBiz().getSingle(m_raceId, false);
        race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(configuration, true));
        m_race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), race, isNew);
        m_race->init(QString(), false, false);
        application->setIsRaceClosing(false);
        application->setRunningRace(m_race);
        m_engine->rootContext()->setContextProperty(QStringLiteral("currentRace"), m_race.data());
    }
};

QUICK_TEST_MAIN_WITH_SETUP(tst_automatics_qml, Setup)

#include "tst_automatics_qml.moc"
