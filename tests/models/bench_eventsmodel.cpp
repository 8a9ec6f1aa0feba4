// Built, never run by ctest: bench_eventsmodel -- how long the events model
// takes to load 20,000 events, and to append one event to a model that holds
// 20,000 (which must add one row, not load the list again).

#include "bizfixture.h"
#include "dbsession.h"
#include "entitymetatypes.h"
#include "eventsdal_qxorm.h"
#include "eventslistmodel.h"

#include <QSignalSpy>
#include <QTest>

using namespace Vq::Kov3;

class BenchEventsModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Entities::registerMetaTypes();
        m_file = std::make_unique<racefixture::RaceFile>();
        m_file->open();
        m_race = daofixture::addRace(QStringLiteral("Big race"));
        Dal_QxORM::DbSession session;
        for (qint64 i = 1; i <= s_events; ++i) {
            auto row = Dal_QxORM::EventsDal().toPersistent(bizfixture::makeEvent(m_race, i % 500 + 1, i));
            session.insert(row);
        }
        session.commit();
    }

    void cleanupTestCase() { m_file.reset(); }

    void fill()
    {
        Biz::EventsListModel model(nullptr, Biz::EventsListModel::Loader(), false);
        QBENCHMARK {
            model.refresh();
        }
        QCOMPARE(model.rowCount(), s_events);
    }

    void appendOne()
    {
        // Qt Test runs this function again with more iterations until the
        // timing is steady, so each run starts from what the last one left.
        Biz::EventsListModel model;
        const int start = model.rowCount();
        QVERIFY(start >= s_events);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        qint64 rowIndex = start;
        int appended = 0;
        QBENCHMARK {
            model.add(bizfixture::makeEvent(m_race, 7, ++rowIndex));
            ++appended;
        }
        QCOMPARE(reset.size(), 0);
        QCOMPARE(inserted.size(), appended);
        QCOMPARE(model.rowCount(), start + appended);
    }

private:
    static constexpr int s_events = 20000;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_race;
};

QTEST_GUILESS_MAIN(BenchEventsModel)

#include "bench_eventsmodel.moc"
