#include "eventslistsproxymodel.h"
#include "proxyfixture.h"

#include <QSortFilterProxyModel>
#include <QTest>

using namespace Vq::Kov3::UI;
using proxyfixture::NamedRowsModel;

// One event appended to a list of 20,000 under the stopwatch's events proxy
// (sorted newest first, skipped, auxiliary and speed events hidden), beside a
// bare Qt proxy without a filter over the same list.
class BenchEventsProxy : public QObject
{
    Q_OBJECT

private slots:
    void append_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("events proxy") << 0;
        QTest::newRow("bare proxy, sorted") << 1;
        QTest::newRow("bare proxy, unsorted") << 2;
    }

    void append()
    {
        QFETCH(int, kind);
        NamedRowsModel source(proxyfixture::eventsModelRoles(), Qt::UserRole);
        QList<QVariantMap> rows;
        for (int i = 0; i < 20000; ++i)
            rows << proxyfixture::eventRow(i, 1 + i % 500, 1, i % 2 ? 65535 : 0, 1, i % 2 ? 0x4 : 0x1,
                                           1000000 + 5000 * qint64(i));
        source.setRows(rows);

        EventsListsProxyModel events;
        QSortFilterProxyModel bare;
        QAbstractItemModel *proxy = nullptr;
        if (kind == 0) {
            events.classBegin();
            events.setSortRoles({"RowIndex", "Ticks"});
            events.setSortOrder(Qt::DescendingOrder);
            events.setNandFlag(EventsListsProxyModel::SKIP_FLAG | EventsListsProxyModel::AUX_BIT_FLAG
                               | EventsListsProxyModel::SPEED_BIT_FLAG);
            events.setSource(&source);
            events.componentComplete();
            proxy = &events;
        } else {
            bare.setSourceModel(&source);
            if (kind == 1) {
                bare.setSortRole(source.roleNames().key("RowIndex"));
                bare.sort(0, Qt::DescendingOrder);
            }
            proxy = &bare;
        }
        QCOMPARE(proxy->rowCount(), 20000);

        int next = 20000;
        QBENCHMARK {
            source.append(proxyfixture::eventRow(next, 7, 1, 65535, 1, 0x4, 1000000 + 5000 * qint64(next)));
            ++next;
        }
        QCOMPARE(proxy->rowCount(), next);
    }
};

QTEST_MAIN(BenchEventsProxy)

#include "bench_eventsproxy.moc"
