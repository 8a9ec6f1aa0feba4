#include "fakestopwatch.h"
#include "kov3enum.h"
#include "../quickrace.h"
#include "raweventslistmodel.h"

#include <QCoreApplication>
#include <QUuid>
#include <QtQuickTest>

#include <atomic>
#include <functional>
#include <thread>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;

namespace {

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
        EventsListModelEx *model = m_fixture.race()->getEventsModel();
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
        QSqlDatabase db = m_fixture.database();
        if (!db.isOpen())
            return false;
        QSqlQuery query(db);
        return refuse ? query.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS refuseUpdates BEFORE UPDATE ON Events "
                                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"))
                      : query.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuseUpdates"));
    }

    // Each box takes the next answer (a key); none left is Escape; input
    // boxes answer Escape. The next box can first let work run on a worker.
    Q_INVOKABLE void setAnswers(const QVariantList &answers) { m_fixture.setAnswers(answers); }
    Q_INVOKABLE QStringList asked() const { return m_fixture.asked(); }
    Q_INVOKABLE void memoDuringNextBox(int run, int logicalChannel, double ticks)
    {
        m_fixture.duringNextBox([=] { addMemoFromWorker(run, logicalChannel, ticks); });
    }
    Q_INVOKABLE void lockedDuringNextBox(int logicalChannel, double ticks, double kindFlag)
    {
        m_fixture.duringNextBox([=] { addLockedFromWorker(QString(), 0, logicalChannel, ticks, kindFlag); });
    }

public Q_SLOTS:
    void applicationAvailable() { quickrace::registerTypes(); }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_fixture.open(engine, QStringLiteral("Memory pages"), this, false);
        engine->rootContext()->setContextProperty(QStringLiteral("prgOStopwatch"), &m_program);
    }
    void cleanupTestCase() { m_fixture.close(); }

private:
    quickrace::Fixture m_fixture {QStringLiteral("memopages")};
    FakeStopwatch m_program;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_memopages_qml, Setup)

#include "tst_memopages_qml.moc"
