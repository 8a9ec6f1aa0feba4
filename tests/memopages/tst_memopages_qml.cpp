#include "appfonts.h"
#include "application.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "entitymetatypes.h"
#include "eventslistmodelex.h"
#include "fakestopwatch.h"
#include "infobarmessage.h"
#include "inputbox.h"
#include "keyemitter.h"
#include "kov3enum.h"
#include "msgbox.h"
#include "qmltypes.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "svgprovider.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>
#include <QtQuickTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;

namespace {

QQuickWindow *memoPagesWindow()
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

// Runs work on a thread of its own while the GUI thread keeps serving, as a
// box's nested event loop does, and returns once it is done.
void runOnWorker(const std::function<void()> &work)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
    QCoreApplication::processEvents();
}

} // namespace

// A temporary race opened as the application opens one, its events model, the
// locked list and the race published under the names the pages read; the
// stopwatch program object is the recording stand-in. The boxes answer from a
// script, and a box can let an impulse arrive from a worker while it is open.
class Setup : public QObject
{
    Q_OBJECT

public:
    // A memo event stored from a worker thread, as the intake stores it.
    Q_INVOKABLE void addMemoFromWorker(int run, int logicalChannel, double ticks)
    {
        EventsListModelEx *model = m_race->getEventsModel();
        runOnWorker([=] {
            model->storeTime(boost::none, 0, uint(run), uint(logicalChannel), 3, qint64(ticks),
                             quint64(0x1000000) | (logicalChannel == 0 ? 0x1 : 0x4));
        });
    }

    // A held impulse of a locked line added from a worker thread, as the
    // intake adds it; id empty for a new one. Returns its id.
    Q_INVOKABLE QString addLockedFromWorker(const QString &id, int bibNumber, int logicalChannel, double ticks,
                                            double kindFlag)
    {
        auto event = RawEventsListModel::EventPtr::create();
        const QString idEvent = id.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : id;
        event->setIdEvent(QVariant(idEvent));
        event->setBibNumber(bibNumber);
        event->setRun(1);
        event->setLogicalChannel(logicalChannel);
        event->setPhysicalChannel(logicalChannel == 0 ? 1 : 2);
        event->setTicks(qint64(ticks));
        event->setFlag(qint64(kindFlag) | Kov3Enum::QWAS_LOCKED);
        RawEventsListModel *locked = RawEventsListModel::list(3);
        runOnWorker([=] { locked->add(event); });
        return idEvent;
    }

    // The impulses waiting in a list (0 start, 1 stop, 2 lap, 3 locked), head
    // first, as maps of their bib, ticks and flag.
    Q_INVOKABLE QVariantList listEvents(int kind) const
    {
        QVariantList rows;
        if (RawEventsListModel *list = RawEventsListModel::list(kind)) {
            const auto events = list->events();
            for (const auto &event : events) {
                rows << QVariantMap{{QStringLiteral("idEvent"), event->getIdEvent().toString()},
                                    {QStringLiteral("BibNumber"), qlonglong(event->getBibNumber())},
                                    {QStringLiteral("Run"), qlonglong(event->getRun())},
                                    {QStringLiteral("Ticks"), double(event->getTicks().value_or(-1))},
                                    {QStringLiteral("LogicalChannel"), qlonglong(event->getLogicalChannel())},
                                    {QStringLiteral("Flag"), double(event->getFlag())}};
            }
        }
        return rows;
    }

    Q_INVOKABLE void clearLists()
    {
        for (int kind = 0; kind < RawEventsListModel::ListCount; ++kind)
            RawEventsListModel::clearList(kind);
    }

    // Makes every change of a stored event fail in the race file.
    Q_INVOKABLE bool refuseEventUpdates(bool refuse)
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("memopages"), false);
        if (!db.isValid()) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("memopages"));
            db.setDatabaseName(m_file->path());
        }
        if (!db.isOpen() && !db.open())
            return false;
        QSqlQuery query(db);
        return refuse ? query.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS refuseUpdates BEFORE UPDATE ON Events "
                                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"))
                      : query.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuseUpdates"));
    }

    // Each box takes the next answer (a key); none left is Escape. With
    // duringBox set, the next box first lets that work run on a worker.
    Q_INVOKABLE void setAnswers(const QVariantList &answers)
    {
        m_answers = answers;
        m_asked.clear();
    }
    Q_INVOKABLE QStringList asked() const { return m_asked; }
    Q_INVOKABLE void memoDuringNextBox(int run, int logicalChannel, double ticks)
    {
        m_duringBox = [=] { addMemoFromWorker(run, logicalChannel, ticks); };
    }
    Q_INVOKABLE void lockedDuringNextBox(int logicalChannel, double ticks, double kindFlag)
    {
        m_duringBox = [=] { addLockedFromWorker(QString(), 0, logicalChannel, ticks, kindFlag); };
    }

public Q_SLOTS:
    void applicationAvailable()
    {
        QStandardPaths::setTestModeEnabled(true);
        Entities::registerMetaTypes();
        loadApplicationFonts();
        registerQmlTypes();
        registerInitQmlTypes();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImageProvider(QStringLiteral("svg"), new SvgProvider);
        application = QSharedPointer<Application>::create(
            nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), engine->rootContext());
        application->createRawEventsLists();
        application->keyEmitter()->setSources(memoPagesWindow, [] { return false; });
        application->messageBox()->setScript([this](const QString &title, const QStringList &, int escKey, int) {
            m_asked << title;
            if (m_duringBox) {
                const auto work = std::move(m_duringBox);
                m_duringBox = nullptr;
                work();
            }
            return m_answers.isEmpty() ? escKey : m_answers.takeFirst().toInt();
        });
        InputBox::shared()->setScript([this](const QString &title, QString &, const QStringList &) {
            m_asked << title;
            return int(Qt::Key_Escape);
        });
        RunningRace::setPumpInterval(0);
        m_file = std::make_unique<racefixture::RaceFile>();
        m_file->open();
        const QVariant id = daofixture::addRace(QStringLiteral("Memory pages"));
        auto race = Biz::RacesBiz().getSingle(id, false);
        race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
        m_race = QSharedPointer<RunningRace>::create(nullptr, race, true);
        m_race->init(QString(), false, false);
        application->setRunningRace(m_race);
        QQmlContext *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("application"), application.data());
        context->setContextProperty(QStringLiteral("infoBarMessage"), application->infoBarMessage());
        context->setContextProperty(QStringLiteral("messageBox"), application->messageBox());
        context->setContextProperty(QStringLiteral("inputBox"), application->inputBox());
        context->setContextProperty(QStringLiteral("keyEmitter"), application->keyEmitter());
        context->setContextProperty(QStringLiteral("EventsModel"), m_race->getEventsModel());
        context->setContextProperty(QStringLiteral("currentRace"), m_race.data());
        context->setContextProperty(QStringLiteral("prgOStopwatch"), &m_program);
        context->setContextProperty(QStringLiteral("setup"), this);
    }

    void cleanupTestCase()
    {
        application->messageBox()->setScript({});
        InputBox::shared()->setScript({});
        application->setRunningRace({});
        application->setIsRaceClosing(true);
        m_race->closeThreads();
        m_race->closeRace();
        m_race.reset();
        QSqlDatabase::removeDatabase(QStringLiteral("memopages"));
        m_file.reset();
        application->deleteVars();
        application.reset();
    }

private:
    std::unique_ptr<racefixture::RaceFile> m_file;
    QSharedPointer<RunningRace> m_race;
    FakeStopwatch m_program;
    QVariantList m_answers;
    QStringList m_asked;
    std::function<void()> m_duringBox;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_memopages_qml, Setup)

#include "tst_memopages_qml.moc"
