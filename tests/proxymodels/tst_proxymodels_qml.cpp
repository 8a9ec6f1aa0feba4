#include "application.h"
#include "configuration.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "entitymetatypes.h"
#include "eventslistmodelex.h"
#include "qmltypes.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "runningrace.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QThread>
#include <QtQuickTest>

#include <memory>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;

// Opens a temporary race and hands QML its events model, with a way to store
// events from a worker thread as the intake does.
class Setup : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void addEventsFromWorker(int count, int firstBib)
    {
        joinWorker();
        EventsListModelEx *model = m_race->getEventsModel();
        m_worker.reset(QThread::create([model, count, firstBib] {
            for (int i = 0; i < count; ++i)
                model->storeTime(boost::none, firstBib + i, 1, 65535, 3, 1000000 + 50000 * (firstBib + i), 0x4);
        }));
        m_worker->start();
    }

    Q_INVOKABLE bool workerDone() const { return !m_worker || m_worker->isFinished(); }

public Q_SLOTS:
    void applicationAvailable()
    {
        QStandardPaths::setTestModeEnabled(true);
        Entities::registerMetaTypes();
        registerQmlTypes();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        application = QSharedPointer<Application>::create(
            nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), engine->rootContext());
        application->createRawEventsLists();
        RunningRace::setPumpInterval(0);
        m_file = std::make_unique<racefixture::RaceFile>();
        m_file->open();
        const QVariant id = daofixture::addRace(QStringLiteral("Proxy"));
        auto race = Biz::RacesBiz().getSingle(id, false);
        race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
        // The engine goes before the test's end: the race publishes nothing in
        // its context, the test hands QML the one model it reads.
        m_race = QSharedPointer<RunningRace>::create(nullptr, race, true);
        m_race->init(QString(), false, false);
        application->setRunningRace(m_race);
        engine->rootContext()->setContextProperty(QStringLiteral("EventsModel"), m_race->getEventsModel());
        engine->rootContext()->setContextProperty(QStringLiteral("setup"), this);
    }

    void cleanupTestCase()
    {
        joinWorker();
        application->setRunningRace({});
        application->setIsRaceClosing(true);
        m_race->closeThreads();
        m_race->closeRace();
        m_race.reset();
        m_file.reset();
        application->deleteVars();
        application.reset();
    }

private:
    void joinWorker()
    {
        if (!m_worker)
            return;
        while (!m_worker->wait(1))
            QCoreApplication::processEvents();
        m_worker.reset();
    }

    std::unique_ptr<racefixture::RaceFile> m_file;
    QSharedPointer<RunningRace> m_race;
    std::unique_ptr<QThread> m_worker;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_proxymodels_qml, Setup)

#include "tst_proxymodels_qml.moc"
