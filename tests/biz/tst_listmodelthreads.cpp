#include "bizfixture.h"
#include "entitymetatypes.h"
#include "eventsbiz.h"
#include "eventslistmodel.h"

#include <QAbstractItemModelTester>
#include <QAtomicInt>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace Vq::Kov3;
using Biz::EventsListModel;
using bizfixture::makeEvent;

// A worker adds, changes and removes rows of a list model while the GUI
// thread keeps reading it: the views must hear of every change, in the GUI
// thread, and end up with what the database holds.
class TestListModelThreads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Entities::registerMetaTypes(); }
    void workerChangesReachTheViews();
    void reloadBeforeQueuedAdd_data();
    void reloadBeforeQueuedAdd();
};

void TestListModelThreads::workerChangesReachTheViews()
{
    racefixture::RaceFile file;
    file.open();
    const QVariant race = daofixture::addRace();

    EventsListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QAtomicInt offThread = 0;
    const auto watch = [&offThread, this] {
        if (QThread::currentThread() != thread())
            offThread.fetchAndAddOrdered(1);
    };
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                        &QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved})
        connect(&model, signal, this, watch, Qt::DirectConnection);
    connect(&model, &QAbstractItemModel::dataChanged, this, watch, Qt::DirectConnection);
    connect(&model, &QAbstractItemModel::modelReset, this, watch, Qt::DirectConnection);

    constexpr int added = 60;
    QStringList ids;
    QAtomicInt removedCount = 0;
    QThread *worker = QThread::create([&] {
        for (int i = 1; i <= added; ++i) {
            auto event = makeEvent(race, i, i);
            ids << event->getKey();
            model.add(event);
            if (i % 3 == 0) {
                // A fresh object for the stored row: the row's own object
                // belongs to the GUI thread now.
                auto changed = makeEvent(race, 1000 + i, i - 1);
                changed->setIdEvent(QVariant(ids.at(i - 2)));
                model.update(changed);
            }
            if (i % 5 == 0) {
                model.remove(QVariant(ids.at(i - 1)));
                removedCount.fetchAndAddOrdered(1);
            }
        }
        model.updateList();
        Dal_QxORM::closeThreadConnection();
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    QPointer<QThread> running(worker);
    worker->start();

    // The GUI thread reads every row while the worker writes.
    qint64 reads = 0;
    while (running && !running->isFinished()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (int row = 0; row < model.rowCount(); ++row)
            reads += model.data(model.index(row, 0), Qt::UserRole + 4).toLongLong() > 0;
    }
    QTRY_VERIFY(!running);
    QTRY_COMPARE(model.rowCount(), added - removedCount.loadRelaxed());

    QCOMPARE(offThread.loadRelaxed(), 0);
    QCOMPARE(inserted.size(), added);
    QCOMPARE(removed.size(), removedCount.loadRelaxed());
    QCOMPARE(resets.size(), 0);
    QVERIFY(reads > 0);

    // The rows are the stored events, with the changed bibs.
    const auto stored = Biz::EventsBiz().listFilter(race, boost::none, boost::none);
    QCOMPARE(model.rowCount(), stored.size());
    for (int row = 0; row < stored.size(); ++row) {
        const QModelIndex index = model.index(row, 0);
        QCOMPARE(model.data(index, Qt::UserRole + 1).toString(), stored.at(row)->getKey());
        QCOMPARE(model.data(index, Qt::UserRole + 4).toLongLong(), stored.at(row)->getBibNumber());
        QCOMPARE(model.at(row)->thread(), thread());
    }
    QCOMPARE(model.data(model.index(1, 0), Qt::UserRole + 4).toLongLong(), 1003);

    // A reload from a worker reaches the views as one reset in the GUI thread.
    QThread *reloader = QThread::create([&model] {
        model.refresh();
        Dal_QxORM::closeThreadConnection();
    });
    reloader->start();
    QVERIFY(reloader->wait(10000));
    delete reloader;
    QTRY_COMPARE(resets.size(), 1);
    QCOMPARE(model.rowCount(), stored.size());
    QCOMPARE(offThread.loadRelaxed(), 0);
}

void TestListModelThreads::reloadBeforeQueuedAdd_data()
{
    QTest::addColumn<bool>("merge");
    QTest::newRow("refresh") << false;
    QTest::newRow("updateList") << true;
}

// A worker's row reaches the GUI thread only when its events run; a reload
// in between already shows the row, and the late notice must not add it again.
void TestListModelThreads::reloadBeforeQueuedAdd()
{
    QFETCH(bool, merge);
    racefixture::RaceFile file;
    file.open();
    const QVariant race = daofixture::addRace();

    EventsListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(model.add(makeEvent(race, 1, 1)));

    QString key;
    QThread *worker = QThread::create([&] {
        key = model.add(makeEvent(race, 2, 2))->getKey();
        Dal_QxORM::closeThreadConnection();
    });
    worker->start();
    QVERIFY(worker->wait(10000));
    delete worker;

    if (merge)
        model.updateList();
    else
        model.refresh();
    QCoreApplication::processEvents();

    const auto stored = Biz::EventsBiz().listFilter(race, boost::none, boost::none);
    QCOMPARE(stored.size(), 2);
    QCOMPARE(model.rowCount(), stored.size());
    int shown = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        shown += model.at(row)->getKey() == key;
    QCOMPARE(shown, 1);

    QVERIFY(model.remove(QVariant(key)));
    QCOMPARE(model.rowCount(), 1);
}

QTEST_GUILESS_MAIN(TestListModelThreads)

#include "tst_listmodelthreads.moc"
