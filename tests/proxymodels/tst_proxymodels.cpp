#include "application.h"
#include "athleteslistsproxymodel.h"
#include "bizfixture.h"
#include "dualtimeritemslistmodelex.h"
#include "dualtimerproxymodel.h"
#include "entitymetatypes.h"
#include "eventslistsproxymodel.h"
#include "filesystemproxymodel.h"
#include "group.h"
#include "groupbibslistmodelex.h"
#include "groupbibsproxymodel.h"
#include "groupsbiz.h"
#include "groupslistmodelex.h"
#include "groupsproxymodel.h"
#include "proxyfixture.h"
#include "qxsqldatabase.h"
#include "raceslistsproxymodel.h"
#include "rankingproxymodel.h"
#include "runningrace.h"
#include "simplestopwatchresultslistsproxymodel.h"
#include "startinglist.h"
#include "startinglistsbiz.h"
#include "startinglistslistmodelex.h"
#include "startinglistsproxymodel.h"

#include <QDateTime>
#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
using bizfixture::CriticalLog;
using daofixture::newId;
using daofixture::raceRef;
using proxyfixture::NamedRowsModel;
using proxyfixture::eventRow;

namespace {

// Rows 0 to 11 of the filter table (RowIndex = row).
QList<QVariantMap> eventRows()
{
    return {
        eventRow(0, 5, 1, 0, 1, 0x1, 1000),
        eventRow(1, 5, 1, 1, 2, 0x2, 2000),
        eventRow(2, 7, 1, 0, 1, 0x1, 3000, 3),
        eventRow(3, 7, 1, 65535, 3, 0x4 | 0x20, 4000),
        eventRow(4, 12, 2, 0, 1, 0x1, 5000, QVariant(), 4),
        eventRow(5, 112, 101, 65535, 3, 0x4, 6000),
        eventRow(6, 120, 2, 2, 4, 0x2 | 0x10, 7000),
        eventRow(7, 21, 3, 65534, 5, 0x8, 7000),
        eventRow(8, 5, 1, 65535, 3, 0x4, 8000),
        eventRow(9, 0, 1, 0, 1, 0x8000 | 0x1, 8000),
        eventRow(10, 9, 1, 65535, 3, 0x4, 8000),
        eventRow(11, QVariant(), 1, 0, 1, 0x1, 9000),
    };
}

// The RowIndex of every proxy row, in proxy order.
QList<int> shownRows(const SortFilterProxyModel &proxy)
{
    QList<int> rows;
    const int role = proxy.roleKey("RowIndex");
    for (int i = 0; i < proxy.rowCount(); ++i)
        rows << proxy.index(i, 0).data(role).toInt();
    return rows;
}

QList<int> allBut(std::initializer_list<int> hidden)
{
    QList<int> rows;
    for (int i = 0; i < 12; ++i) {
        if (std::find(hidden.begin(), hidden.end(), i) == hidden.end())
            rows << i;
    }
    return rows;
}

// A proxy declared as QML declares it: filters, then the source, then completion.
void declare(SortFilterProxyModel &proxy, const QVariantMap &properties, QAbstractItemModel *source)
{
    proxy.classBegin();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        QVERIFY2(proxy.setProperty(it.key().toUtf8().constData(), it.value()), qPrintable(it.key()));
    proxy.setSource(source);
    proxy.componentComplete();
}

// The holder that puts the open race in two-phase mode.
class TwoPhaseHolder : public QObject
{
};

// A dual-timer list that records what the proxy passes on.
class RecordingDualTimerList : public DualTimerItemsListModelEx
{
public:
    QStringList calls;
    QList<int> values {30, 10, 20};

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(values.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return index.isValid() && role == Qt::UserRole + 1 ? QVariant(values.at(index.row())) : QVariant();
    }
    QHash<int, QByteArray> roleNames() const override { return {{Qt::UserRole + 1, "TimerValue"}}; }
    bool addQmlObject(const QVariantMap &map) override
    {
        calls << QStringLiteral("add %1").arg(map.value("TimerValue").toInt());
        return true;
    }
    void insert(int row, const QVariantMap &) override { calls << QStringLiteral("insert %1").arg(row); }
    DualTimerItemPtr remove(int row) override
    {
        calls << QStringLiteral("remove %1").arg(row);
        return {};
    }
    void setTimerValue(int row, int value) override { calls << QStringLiteral("timer %1=%2").arg(row).arg(value); }
};

QList<QVariantList> sqlRows(const QString &sql)
{
    QSqlQuery query(qx::QxSqlDatabase::getDatabase());
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    QList<QVariantList> result;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        result << row;
    }
    return result;
}

// "bib:place ..." of the stored starting list, in start order.
QString storedStartOrder()
{
    QStringList parts;
    for (const QVariantList &row : sqlRows(QStringLiteral("SELECT BibNumber, RowIndex FROM StartingLists ORDER BY RowIndex")))
        parts << QStringLiteral("%1:%2").arg(row.at(0).toInt()).arg(row.at(1).toInt());
    return parts.join(QLatin1Char(' '));
}

QString storedGroupOrder()
{
    QStringList parts;
    for (const QVariantList &row : sqlRows(QStringLiteral("SELECT GroupName, GroupIndex FROM Groups ORDER BY GroupIndex")))
        parts << QStringLiteral("%1:%2").arg(row.at(0).toString()).arg(row.at(1).toInt());
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestProxyModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // events proxy
    void eventFilters_data();
    void eventFilters();
    void uniqueBeforeAndAfterRefresh_data();
    void uniqueBeforeAndAfterRefresh();
    void uniqueWrites();
    void lastEventsWindowMoves();
    void filtersChangedAfterCompletion();
    void rolesFollowTheSource();
    void editsOverAnotherSourceAreRefused();

    // base
    void sortRoleWrittenBeforeSource();
    void sortRolesBreakTies();
    void propertySignals();
    void rowAccess();
    void countFollowsRows();
    void nativeRankingProxy();

    // race data, race list, folders, dual timer, results
    void raceDataFilters();
    void racesListOrder();
    void pathTexts_data();
    void pathTexts();
    void folderListing();
    void dualTimerPassesOn();
    void simpleStopwatchOrder();

    // swaps on a race file
    void swapsSurviveReopening_data();
    void swapsSurviveReopening();

private:
    void openRace();
    void closeRace();

    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_raceId;
    std::unique_ptr<RunningRace> m_race;
    std::unique_ptr<StartingListsListModelEx> m_startingList;
    std::unique_ptr<GroupBibsListModelEx> m_groupBibs;
    std::unique_ptr<GroupsListModelEx> m_groups;
};

void TestProxyModels::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixProxyModels"));
    Entities::registerMetaTypes();
    m_engine = new QQmlEngine(this);
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), m_engine->rootContext());
}

void TestProxyModels::cleanupTestCase()
{
    application->setRunningRace({});
    application->deleteVars();
    application.reset();
}

// ---- events proxy ----

void TestProxyModels::eventFilters_data()
{
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<bool>("twoPhase");
    QTest::addColumn<QList<int>>("expected");

    const QList<int> all = allBut({});
    QTest::newRow("no filter") << QVariantMap() << false << all;
    QTest::newRow("run 0 is every run") << QVariantMap {{"run", 0}} << true << all;
    QTest::newRow("run 1") << QVariantMap {{"run", 1}} << false << QList<int> {0, 1, 2, 3, 8, 9, 10, 11};
    QTest::newRow("run 2, one phase") << QVariantMap {{"run", 2}} << false << QList<int> {4, 6};
    QTest::newRow("run 2, two phases") << QVariantMap {{"run", 2}} << true << QList<int> {4, 5, 6};
    QTest::newRow("run 101, two phases") << QVariantMap {{"run", 101}} << true << QList<int> {4, 5, 6};
    QTest::newRow("run 101, one phase") << QVariantMap {{"run", 101}} << false << QList<int> {5};
    QTest::newRow("finish channel") << QVariantMap {{"logicalChannel", 65535}} << false << QList<int> {3, 5, 8, 10};
    QTest::newRow("physical channel") << QVariantMap {{"physicalChannel", 1}} << false << QList<int> {0, 2, 4, 9, 11};
    QTest::newRow("bib") << QVariantMap {{"bibNumber", 5}} << false << QList<int> {0, 1, 8};
    QTest::newRow("start type") << QVariantMap {{"logicalType", 1}} << false << QList<int> {0, 2, 4, 9, 11};
    QTest::newRow("lap type") << QVariantMap {{"logicalType", 2}} << false << QList<int> {1, 6};
    QTest::newRow("stop type") << QVariantMap {{"logicalType", 3}} << false << QList<int> {3, 5, 8, 10};
    QTest::newRow("not start type") << QVariantMap {{"logicalType", 4}} << false << QList<int> {1, 3, 5, 6, 8, 10};
    QTest::newRow("tube type: even channel") << QVariantMap {{"logicalType", 5}} << false
                                             << QList<int> {0, 2, 4, 6, 7, 9, 11};
    QTest::newRow("manual type: odd channel, finish not aux") << QVariantMap {{"logicalType", 6}} << false
                                                              << QList<int> {1, 3, 5, 8, 10};
    QTest::newRow("start and lap 1") << QVariantMap {{"logicalType", 7}} << false << QList<int> {0, 1, 2, 4, 9, 11};
    QTest::newRow("unknown type") << QVariantMap {{"logicalType", 9}} << false << all;
    QTest::newRow("and: stop and annulled") << QVariantMap {{"andFlag", 0x24}} << false << QList<int> {3};
    QTest::newRow("nand 56 hides any one bit") << QVariantMap {{"nandFlag", 56}} << false << allBut({3, 6, 7});
    QTest::newRow("nand 0 filters nothing") << QVariantMap {{"nandFlag", 0}} << false << all;
    QTest::newRow("or") << QVariantMap {{"orFlag", 0x6}} << false << QList<int> {1, 3, 5, 6, 8, 10};
    QTest::newRow("or and or2") << QVariantMap {{"orFlag", 0x4}, {"orFlag2", 0x20}} << false << QList<int> {3};
    QTest::newRow("nor skip") << QVariantMap {{"norFlag", 0x8000}} << false << allBut({9});
    QTest::newRow("mask as unsigned 32 bits") << QVariantMap {{"andFlag", qint64(0x100000004LL)}} << false
                                              << QList<int> {3, 5, 8, 10};
    QTest::newRow("stopwatch list") << QVariantMap {{"nandFlag", 32792}, {"run", 1}, {"logicalChannel", 65535}}
                                    << false << QList<int> {3, 8, 10};
    QTest::newRow("aux 3") << QVariantMap {{"aux", 3}} << false << QList<int> {2};
    QTest::newRow("aux 0 takes the empty ones") << QVariantMap {{"aux", 0}} << false << allBut({2});
    QTest::newRow("aux2") << QVariantMap {{"aux2", 4}} << false << QList<int> {4};
    QTest::newRow("discarded bibs") << QVariantMap {{"discardBibs", QVariantList {5, 7}}} << false
                                    << QList<int> {4, 5, 6, 7, 9, 10, 11};
    QTest::newRow("from ticks inclusive") << QVariantMap {{"fromTicks", 7000}} << false
                                          << QList<int> {6, 7, 8, 9, 10, 11};
    QTest::newRow("to ticks one below") << QVariantMap {{"toTicks", 6999}} << false << QList<int> {0, 1, 2, 3, 4, 5};
    QTest::newRow("tick window") << QVariantMap {{"fromTicks", 5000}, {"toTicks", 7000}} << false
                                 << QList<int> {4, 5, 6, 7};
    QTest::newRow("last 3") << QVariantMap {{"lastEvents", 3}} << false << QList<int> {9, 10, 11};
    QTest::newRow("last 12") << QVariantMap {{"lastEvents", 12}} << false << all;
    QTest::newRow("last 20") << QVariantMap {{"lastEvents", 20}} << false << all;
    QTest::newRow("unique") << QVariantMap {{"unique", true}} << false << QList<int> {0, 2, 4, 5, 6, 7, 9, 10};
    QTest::newRow("unique in run 1") << QVariantMap {{"unique", true}, {"run", 1}} << false
                                     << QList<int> {0, 2, 9, 10};
    QTest::newRow("unique off") << QVariantMap {{"unique", false}} << false << all;
    QTest::newRow("time unique") << QVariantMap {{"timeUnique", true}} << false << allBut({10});
    QTest::newRow("running test needs the events model") << QVariantMap {{"isRunning", true}} << false << all;
    QTest::newRow("text in one role") << QVariantMap {{"filterRole", QByteArray("BibNumber")}, {"filterString", "12"}}
                                      << false << QList<int> {4, 5, 6};
    QTest::newRow("text in any role") << QVariantMap {{"filterString", "12"}} << false << QList<int> {4, 5, 6, 11};
    QTest::newRow("invalid pattern lets all pass") << QVariantMap {{"filterString", "(12"}} << false << all;
    QTest::newRow("filters and text") << QVariantMap {{"run", 2}, {"filterRole", QByteArray("BibNumber")},
                                                      {"filterString", "^12"}}
                                      << true << QList<int> {4, 6};
}

void TestProxyModels::eventFilters()
{
    QFETCH(QVariantMap, properties);
    QFETCH(bool, twoPhase);
    QFETCH(QList<int>, expected);

    // The open race decides the two-phase rule; with no race open it is off.
    TwoPhaseHolder holder;
    QSharedPointer<RunningRace> race;
    if (twoPhase) {
        m_file = std::make_unique<racefixture::RaceFile>();
        m_file->open();
        race = QSharedPointer<RunningRace>::create(nullptr, raceRef(daofixture::addRace()), false);
        race->otherProgramObjects[1] = &holder;
        application->setRunningRace(race);
    }

    NamedRowsModel events(proxyfixture::eventsModelRoles(), Qt::UserRole);
    NamedRowsModel raw(proxyfixture::rawEventsRoles(), Qt::UserRole);
    events.setRows(eventRows());
    raw.setRows(eventRows());
    QVERIFY(events.roleNames().key("Flag") != raw.roleNames().key("Flag"));
    for (NamedRowsModel *source : {&events, &raw}) {
        EventsListsProxyModel proxy;
        declare(proxy, properties, source);
        QCOMPARE(shownRows(proxy), expected);
        QCOMPARE(proxy.count(), expected.size());
    }

    if (race) {
        application->setRunningRace({});
        race->otherProgramObjects[1] = nullptr;
        delete race->displayboard;
        race->displayboard = nullptr;
        race.reset();
        m_file.reset();
    }
}

void TestProxyModels::uniqueBeforeAndAfterRefresh_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("unique") << QByteArray("unique") << QList<int> {0, 2, 4, 5, 6, 7, 9, 10};
    QTest::newRow("time unique") << QByteArray("timeUnique") << allBut({10});
}

void TestProxyModels::uniqueBeforeAndAfterRefresh()
{
    QFETCH(QByteArray, property);
    QFETCH(QList<int>, expected);

    NamedRowsModel events(proxyfixture::eventsModelRoles(), Qt::UserRole);
    events.setRows(eventRows());
    EventsListsProxyModel proxy;
    declare(proxy, {{QString::fromUtf8(property), true}, {"sortRole", QByteArray("RowIndex")}}, &events);
    // Shown newest first: the places still go to the first events of the source.
    proxy.setSortOrder(Qt::DescendingOrder);
    QList<int> newestFirst = expected;
    std::reverse(newestFirst.begin(), newestFirst.end());
    QCOMPARE(shownRows(proxy), newestFirst);
    proxy.refreshFilter();
    QCOMPARE(shownRows(proxy), newestFirst);
    proxy.refreshFilter();
    QCOMPARE(shownRows(proxy), newestFirst);

    // A new event of a bib and run (or time) already shown stays hidden; a new one shows.
    events.append(eventRow(12, 5, 1, 0, 1, 0x1, 1000));
    events.append(eventRow(13, 44, 4, 0, 1, 0x1, 9500));
    QCOMPARE(shownRows(proxy).first(), 13);
    QCOMPARE(proxy.count(), expected.size() + 1);

    // The first event changes its bib: after a refresh its old place goes to the next one.
    if (property == "unique") {
        QVERIFY(events.setData(events.index(0, 0), 6, events.roleNames().key("BibNumber")));
        proxy.refreshFilter();
        QVERIFY(shownRows(proxy).contains(1));
        QVERIFY(shownRows(proxy).contains(0));
        QVERIFY(!shownRows(proxy).contains(8));
    }
}

void TestProxyModels::uniqueWrites()
{
    NamedRowsModel events(proxyfixture::eventsModelRoles(), Qt::UserRole);
    events.setRows(eventRows());
    EventsListsProxyModel proxy;
    QSignalSpy changed(&proxy, &EventsListsProxyModel::uniqueChanged);
    proxy.setUnique(true);
    proxy.setSource(&events);
    QVERIFY(proxy.rowCount() > 0);
    QVERIFY(proxy.acceptedEventsCount() > 0);
    // The same value: nothing at all.
    proxy.setUnique(true);
    QCOMPARE(changed.size(), 1);
    QVERIFY(proxy.acceptedEventsCount() > 0);
    // A new value empties the records even before completion.
    proxy.setUnique(false);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(proxy.acceptedEventsCount(), 0);
}

void TestProxyModels::lastEventsWindowMoves()
{
    NamedRowsModel events(proxyfixture::eventsModelRoles(), Qt::UserRole);
    events.setRows(eventRows());
    EventsListsProxyModel proxy;
    declare(proxy, {{"lastEvents", 3}}, &events);
    QCOMPARE(shownRows(proxy), (QList<int> {9, 10, 11}));
    events.append(eventRow(12, 3, 1, 0, 1, 1, 100));
    QTRY_COMPARE(shownRows(proxy), (QList<int> {10, 11, 12}));
    events.removeLast();
    QTRY_COMPARE(shownRows(proxy), (QList<int> {9, 10, 11}));
}

void TestProxyModels::filtersChangedAfterCompletion()
{
    NamedRowsModel events(proxyfixture::eventsModelRoles(), Qt::UserRole);
    events.setRows(eventRows());
    EventsListsProxyModel proxy;
    declare(proxy, {{"bibNumber", 7}}, &events);
    QCOMPARE(shownRows(proxy), (QList<int> {2, 3}));
    QSignalSpy count(&proxy, &SortFilterProxyModel::countChanged);
    proxy.setBibNumber(5);
    QCOMPARE(shownRows(proxy), (QList<int> {0, 1, 8}));
    QVERIFY(count.size() > 0);
    proxy.setLogicalType(EventsListsProxyModel::STOP_LOGICAL_TYPE);
    QCOMPARE(shownRows(proxy), QList<int> {8});
    proxy.setBibNumber(QVariant());
    proxy.setLogicalType(EventsListsProxyModel::ALL_LOGICAL_TYPE);
    proxy.setDiscardBibs({5});
    QCOMPARE(shownRows(proxy), (QList<int> {2, 3, 4, 5, 6, 7, 9, 10, 11}));
    // Before completion a write only stores.
    EventsListsProxyModel early;
    early.classBegin();
    early.setSource(&events);
    QCOMPARE(early.rowCount(), 12);
    early.setBibNumber(5);
    QCOMPARE(early.rowCount(), 12);
    early.componentComplete();
    early.refreshFilter();
    QCOMPARE(shownRows(early), (QList<int> {0, 1, 8}));
}

void TestProxyModels::rolesFollowTheSource()
{
    NamedRowsModel events(proxyfixture::eventsModelRoles(), Qt::UserRole);
    NamedRowsModel raw(proxyfixture::rawEventsRoles(), Qt::UserRole);
    events.setRows(eventRows());
    raw.setRows(eventRows().mid(0, 6));
    EventsListsProxyModel proxy;
    declare(proxy, {{"nandFlag", 0x20}, {"sortRole", QByteArray("Ticks")}}, &events);
    proxy.setSortOrder(Qt::DescendingOrder);
    QCOMPARE(shownRows(proxy).first(), 11);
    proxy.setSource(&raw);
    QCOMPARE(proxy.roleKey("Flag"), raw.roleNames().key("Flag"));
    QCOMPARE(shownRows(proxy), (QList<int> {5, 4, 2, 1, 0}));
    proxy.setSource(nullptr);
    QCOMPARE(proxy.roleKey("idRace"), -1);
    QCOMPARE(proxy.count(), 0);
}

void TestProxyModels::editsOverAnotherSourceAreRefused()
{
    NamedRowsModel events(proxyfixture::eventsModelRoles(), Qt::UserRole);
    events.setRows(eventRows());
    EventsListsProxyModel proxy;
    declare(proxy, {}, &events);
    QVERIFY(!proxy.deleteFromListView(0, false));
    QVERIFY(!proxy.changeBibNumberFromListView(0, QStringLiteral("3")));
    QVERIFY(!proxy.changeSwimmingLaneFromListView(0, QStringLiteral("3")));
    QVERIFY(!proxy.duplicateEventFromListView(0));
    QCOMPARE(events.rowCount(), 12);
}

// ---- base ----

void TestProxyModels::sortRoleWrittenBeforeSource()
{
    NamedRowsModel events(proxyfixture::eventsModelRoles(), Qt::UserRole);
    QList<QVariantMap> rows {eventRow(0, 1, 1, 0, 1, 1, 3000), eventRow(1, 2, 1, 0, 1, 1, 1000),
                             eventRow(2, 3, 1, 0, 1, 1, 2000)};
    events.setRows(rows);
    SortFilterProxyModel proxy;
    declare(proxy, {{"sortRole", QByteArray("Ticks")}, {"sortOrder", int(Qt::AscendingOrder)}}, &events);
    QCOMPARE(shownRows(proxy), (QList<int> {1, 2, 0}));

    // Without a sortOrder written, rows keep source order.
    SortFilterProxyModel unsorted;
    declare(unsorted, {{"sortRole", QByteArray("Ticks")}}, &events);
    QCOMPARE(shownRows(unsorted), (QList<int> {0, 1, 2}));

    // A name the source does not have sorts nothing.
    SortFilterProxyModel unknown;
    declare(unknown, {{"sortRole", QByteArray("Nope")}, {"sortOrder", int(Qt::DescendingOrder)}}, &events);
    QCOMPARE(unknown.sortRole(), -1);
    QCOMPARE(shownRows(unknown), (QList<int> {0, 1, 2}));
}

void TestProxyModels::sortRolesBreakTies()
{
    NamedRowsModel events(proxyfixture::eventsModelRoles(), Qt::UserRole);
    events.setRows({eventRow(5, 1, 1, 0, 1, 1, 3000), eventRow(5, 2, 1, 0, 1, 1, 1000),
                    eventRow(2, 3, 1, 0, 1, 1, 9000), eventRow(5, 4, 1, 0, 1, 1, 2000)});
    SortFilterProxyModel proxy;
    declare(proxy, {{"sortRoles", QVariantList {"RowIndex", "Ticks"}}, {"sortOrder", int(Qt::AscendingOrder)}},
            &events);
    QCOMPARE(proxy.property("sortRole").toByteArray(), QByteArray("RowIndex"));
    QStringList bibs;
    for (int i = 0; i < proxy.count(); ++i)
        bibs << proxy.getData(i, "BibNumber");
    QCOMPARE(bibs, (QStringList {"3", "2", "4", "1"}));
    // Descending, as the stopwatch lists them.
    proxy.setSortOrder(Qt::DescendingOrder);
    bibs.clear();
    for (int i = 0; i < proxy.count(); ++i)
        bibs << proxy.getData(i, "BibNumber");
    QCOMPARE(bibs, (QStringList {"1", "4", "2", "3"}));
    // An empty list keeps the single sort role.
    proxy.setSortRoles({});
    QCOMPARE(proxy.property("sortRole").toByteArray(), QByteArray("RowIndex"));
    QCOMPARE(proxy.getData(proxy.count() - 1, "BibNumber"), QStringLiteral("3"));
}

void TestProxyModels::propertySignals()
{
    SortFilterProxyModel proxy;
    QSignalSpy sortRole(&proxy, &SortFilterProxyModel::sortRoleOChanged);
    QSignalSpy filterRole(&proxy, &SortFilterProxyModel::filterRoleOChanged);
    QSignalSpy sortOrder(&proxy, &SortFilterProxyModel::sortOrderChanged);
    QSignalSpy filterString(&proxy, &SortFilterProxyModel::filterStringChanged);
    proxy.setSortRoleName("Ticks");
    proxy.setSortRoleName("Ticks");
    proxy.setSortRoles({"RowIndex"});
    proxy.setSortRoles({"RowIndex"});
    proxy.setFilterRoleName("Run");
    proxy.setFilterRoleName("Run");
    proxy.setSortOrder(Qt::AscendingOrder);
    proxy.setSortOrder(Qt::AscendingOrder);
    proxy.setFilterString(QStringLiteral("1"));
    proxy.setFilterString(QStringLiteral("1"));
    QCOMPARE(sortRole.size(), 2);
    QCOMPARE(filterRole.size(), 1);
    QCOMPARE(sortOrder.size(), 2);
    QCOMPARE(filterString.size(), 2);
    QCOMPARE(proxy.filterString(), QStringLiteral("1"));
}

void TestProxyModels::rowAccess()
{
    NamedRowsModel events(proxyfixture::eventsModelRoles(), Qt::UserRole);
    events.setRows(eventRows());
    EventsListsProxyModel proxy;
    m_engine->setObjectOwnership(&proxy, QQmlEngine::CppOwnership);
    QQmlEngine::setContextForObject(&proxy, m_engine->rootContext());
    declare(proxy, {{"bibNumber", 12}}, &events);

    const QJSValue row = proxy.get(0);
    QVERIFY(row.isObject());
    QVERIFY(row.property("BibNumber").isString());
    QCOMPARE(row.property("BibNumber").toString(), QStringLiteral("12"));
    QCOMPARE(row.property("Aux").toString(), QString());
    QCOMPARE(row.property("Aux2").toString(), QStringLiteral("4"));
    for (int outside : {-1, 1}) {
        const QJSValue empty = proxy.get(outside);
        QVERIFY(empty.isObject());
        QVERIFY(empty.property("BibNumber").isUndefined());
    }
    QCOMPARE(proxy.getData(0, "Ticks"), QStringLiteral("5000"));
    QCOMPARE(proxy.getData(0, "Nope"), QString());
    QCOMPARE(proxy.getData(3, "Ticks"), QString());
    const QVariantMap map = proxy.getData(0);
    QCOMPARE(map.value("Ticks"), QVariant(qint64(5000)));
    QVERIFY(!map.contains("Aux"));
    QVERIFY(proxy.getData(1).isEmpty());
    QCOMPARE(proxy.roleKey("Run"), events.roleNames().key("Run"));
    QCOMPARE(proxy.roleKey("run"), -1);
}

void TestProxyModels::countFollowsRows()
{
    NamedRowsModel events(proxyfixture::eventsModelRoles(), Qt::UserRole);
    events.setRows(eventRows());
    EventsListsProxyModel proxy;
    declare(proxy, {{"run", 1}}, &events);
    QSignalSpy count(&proxy, &SortFilterProxyModel::countChanged);
    events.append(eventRow(12, 3, 1, 0, 1, 1, 100));
    QCOMPARE(count.size(), 1);
    events.append(eventRow(13, 3, 2, 0, 1, 1, 100));
    QCOMPARE(count.size(), 1);
    events.removeLast();
    events.removeLast();
    QCOMPARE(count.size(), 2);
    // A reset is not announced until asked for.
    events.setRows(eventRows().mid(0, 2));
    QCOMPARE(count.size(), 2);
    QCOMPARE(proxy.count(), 2);
    proxy.resetCount();
    QCOMPARE(count.size(), 3);
}

void TestProxyModels::nativeRankingProxy()
{
    // As the serial link builds it to print a ranking.
    NamedRowsModel ranking({"Index", "idRanking", "idRankingSet", "BibNumber", "Run", "LogicalChannel", "RankingPosition"},
                           Qt::UserRole);
    ranking.setRows({{{"idRankingSet", "R"}, {"BibNumber", 4}, {"Run", 1}, {"LogicalChannel", 65535}, {"RankingPosition", 2}},
                     {{"idRankingSet", "R"}, {"BibNumber", 9}, {"Run", 1}, {"LogicalChannel", 65535}, {"RankingPosition", 1}},
                     {{"idRankingSet", "R"}, {"BibNumber", 7}, {"Run", 1}, {"LogicalChannel", 1}, {"RankingPosition", 1}},
                     {{"idRankingSet", "S"}, {"BibNumber", 3}, {"Run", 1}, {"LogicalChannel", 65535}, {"RankingPosition", 1}}});
    RankingProxyModel proxy;
    proxy.setRankingSet(QStringLiteral("R"));
    proxy.setLogicalChannel(65535);
    proxy.setSortOrder(Qt::AscendingOrder);
    proxy.setSortRoleName("RankingPosition");
    proxy.setSource(&ranking);
    proxy.componentComplete();
    QQmlEngine::setContextForObject(&proxy, m_engine->rootContext());
    QCOMPARE(proxy.count(), 2);
    QCOMPARE(proxy.get(0).property("BibNumber").toString(), QStringLiteral("9"));
    QCOMPARE(proxy.getData(1, "BibNumber"), QStringLiteral("4"));
    proxy.setRun(2);
    QCOMPARE(proxy.count(), 0);
}

// ---- race data, race list, folders, dual timer, results ----

void TestProxyModels::raceDataFilters()
{
    NamedRowsModel athletes({"Index", "idAthlete", "BibNumber", "Surname"}, Qt::UserRole);
    athletes.setRows({{{"BibNumber", 12}}, {{"BibNumber", 7}}, {{"BibNumber", 12}}});
    AthletesListsProxyModel athletesProxy;
    declare(athletesProxy, {{"idRace", "other"}}, &athletes);
    QCOMPARE(athletesProxy.count(), 3);
    athletesProxy.setBibNumber(12);
    QCOMPARE(athletesProxy.count(), 2);

    NamedRowsModel starts({"Index", "idStartingList", "BibNumber", "Run", "Heat", "Lane", "RowIndex", "idRace"},
                          Qt::UserRole);
    QList<QVariantMap> rows;
    for (int i = 0; i < 30; ++i)
        rows << QVariantMap {{"BibNumber", 100 + i}, {"Run", 1 + i % 2}, {"Heat", i % 3}, {"RowIndex", i}, {"idRace", "A"}};
    starts.setRows(rows);
    const auto countOf = [&starts](const QVariantMap &properties) {
        StartingListsProxyModel proxy;
        declare(proxy, properties, &starts);
        proxy.setSortOrder(Qt::DescendingOrder);
        return proxy.count();
    };
    QCOMPARE(countOf({{"run", 0}}), 30);
    QCOMPARE(countOf({{"run", 2}}), 15);
    QCOMPARE(countOf({{"run", ""}}), 30);
    QCOMPARE(countOf({{"idRace", "B"}}), 0);
    QCOMPARE(countOf({{"heat", 0}}), 10);
    QCOMPARE(countOf({{"limit", 20}}), 20);
    QCOMPARE(countOf({{"track", 1}}), 15);
    QCOMPARE(countOf({{"track", "1"}, {"limit", 20}}), 10);
    QCOMPARE(countOf({{"track", 2}, {"run", 1}}), 15);
    {
        // The limit counts source rows, whatever the order shown.
        StartingListsProxyModel proxy;
        declare(proxy, {{"limit", 20}, {"sortRole", QByteArray("RowIndex")}}, &starts);
        proxy.setSortOrder(Qt::DescendingOrder);
        QCOMPARE(proxy.getData(0, "BibNumber"), QStringLiteral("119"));
    }

    NamedRowsModel groups({"Index", "idGroup", "Run", "GroupIndex", "GroupName", "idRace"}, Qt::UserRole);
    groups.setRows({{{"Run", 1}, {"idRace", "A"}, {"GroupName", "G1"}},
                    {{"Run", 1}, {"idRace", "A"}, {"GroupName", "G2"}},
                    {{"Run", 2}, {"idRace", "A"}, {"GroupName", "G3"}}});
    GroupsProxyModel groupsProxy;
    declare(groupsProxy, {{"group", 2}}, &groups);
    QCOMPARE(groupsProxy.count(), 1);
    QCOMPARE(groupsProxy.getData(0, "GroupName"), QStringLiteral("G2"));
    groupsProxy.setGroup(QVariant());
    groupsProxy.setRun(1);
    QCOMPARE(groupsProxy.count(), 2);

    NamedRowsModel ranges({"Index", "idGroupBib", "BibFrom", "BibTo", "idGroup"}, Qt::UserRole);
    ranges.setRows({{{"idGroup", "g1"}}, {{"idGroup", "g2"}}, {{"idGroup", "g1"}}});
    GroupBibsProxyModel rangesProxy;
    declare(rangesProxy, {}, &ranges);
    QCOMPARE(rangesProxy.count(), 3);
    QSignalSpy idGroup(&rangesProxy, &GroupBibsProxyModel::idGroupChanged);
    rangesProxy.setIdGroup(QStringLiteral("g1"));
    rangesProxy.setIdGroup(QStringLiteral("g1"));
    QCOMPARE(idGroup.size(), 1);
    QCOMPARE(rangesProxy.count(), 2);
}

void TestProxyModels::racesListOrder()
{
    NamedRowsModel races({"Index", "idRace", "Category", "RaceName", "Sex", "RaceDate", "Place", "idConfiguration",
                          "idProgram", "Path"},
                         Qt::UserRole);
    const QDateTime day(QDate(2024, 5, 1), QTime(10, 0));
    races.setRows({{{"RaceName", "old"}, {"RaceDate", day.addDays(-1)}, {"idProgram", "ST"}, {"Path", "/r/c"}},
                   {{"RaceName", "a"}, {"RaceDate", day}, {"idProgram", "ST"}, {"Path", "/r/a"}},
                   {{"RaceName", "b"}, {"RaceDate", day}, {"idProgram", "BK"}, {"Path", "/r/b"}},
                   {{"RaceName", "new"}, {"RaceDate", day.addDays(1)}, {"idProgram", "ST"}, {"Path", "/r/0"}}});
    RacesListsProxyModel proxy;
    declare(proxy, {{"sortOrder", int(Qt::DescendingOrder)}}, &races);
    QStringList names;
    for (int i = 0; i < proxy.count(); ++i)
        names << proxy.getData(i, "RaceName");
    QCOMPARE(names, (QStringList {"new", "b", "a", "old"}));
    proxy.setIdProgram(QStringLiteral("ST"));
    QCOMPARE(proxy.count(), 3);
    proxy.setIdProgram(QVariant());
    QCOMPARE(proxy.count(), 4);
}

void TestProxyModels::pathTexts_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("path");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("config folder") << QVariant("config") << QVariant("/run/media/config")
                                   << QVariant("Orvix Config. Folder");
    QTest::newRow("config elsewhere") << QVariant("config") << QVariant("/run/media/config2") << QVariant("config");
    QTest::newRow("drive label") << QVariant("USB-DISK-1234") << QVariant("/run/media/USB-DISK-1234")
                                 << QVariant("USB-DISK");
    QTest::newRow("no minus") << QVariant("STICK") << QVariant("/run/media/STICK") << QVariant("STICK");
    QTest::newRow("outside the drives") << QVariant("my-file") << QVariant("/home/u/my-file") << QVariant("my-file");
    QTest::newRow("no path") << QVariant("a-b") << QVariant() << QVariant("a-b");
    QTest::newRow("no name") << QVariant() << QVariant("/run/media/x") << QVariant();
}

void TestProxyModels::pathTexts()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, path);
    QFETCH(QVariant, expected);
    FileSystemProxyModel proxy;
    QCOMPARE(proxy.convertPathString(value, path), expected);
}

void TestProxyModels::folderListing()
{
    const QString presets = FileSystemProxyModel::internalPresetsFolder();
    QDir(presets).removeRecursively();
    FileSystemProxyModel proxy;
    QVERIFY(QDir(presets).exists());
    const QString url = proxy.getPathInternalPresets();
    QVERIFY(url.startsWith(QLatin1String("file:///")));
    QVERIFY(!url.startsWith(QLatin1String("file:////")));
    QVERIFY(url.endsWith(QLatin1String("/Presets")));
    QCOMPARE(QUrl(url).toLocalFile(), presets);

    NamedRowsModel folder({"fileName", "filePath"}, Qt::UserRole + 1);
    folder.setRows({{{"fileName", "lost+found"}, {"filePath", "/run/media/lost+found"}},
                    {{"fileName", "lost+found2"}, {"filePath", "/run/media/lost+found2"}},
                    {{"fileName", "KEY-99"}, {"filePath", "/run/media/KEY-99"}}});
    declare(proxy, {}, &folder);
    QCOMPARE(proxy.count(), 2);
    QCOMPARE(proxy.getData(0, "fileName"), QStringLiteral("lost+found2"));
    QCOMPARE(proxy.getData(1, "fileName"), QStringLiteral("KEY"));
    QCOMPARE(proxy.getData(1, "filePath"), QStringLiteral("/run/media/KEY-99"));
    QVERIFY(!proxy.data(QModelIndex(), FileSystemProxyModel::FileNameRole).isValid());
}

void TestProxyModels::dualTimerPassesOn()
{
    RecordingDualTimerList list;
    DualTimerProxyModel proxy;
    declare(proxy, {{"sortRole", QByteArray("TimerValue")}, {"sortOrder", int(Qt::AscendingOrder)}}, &list);
    // Proxy rows 0, 1, 2 show source rows 1, 2, 0.
    proxy.insert(0, {});
    proxy.remove(0);
    proxy.setTimerValue(2, 55);
    proxy.addQmlObject({{"TimerValue", 7}});
    proxy.remove(3);
    proxy.setTimerValue(-1, 1);
    QCOMPARE(list.calls, (QStringList {"insert 0", "remove 1", "timer 0=55", "add 7"}));

    NamedRowsModel other({"TimerValue"}, Qt::UserRole + 1);
    other.setRows({{{"TimerValue", 1}}});
    DualTimerProxyModel otherProxy;
    declare(otherProxy, {}, &other);
    otherProxy.remove(0);
    otherProxy.setTimerValue(0, 3);
    otherProxy.insert(0, {});
    QCOMPARE(other.rowCount(), 1);
}

void TestProxyModels::simpleStopwatchOrder()
{
    NamedRowsModel results({"BibNumber", "EventTime", "EventIndex"}, Qt::UserRole + 1);
    results.setRows({{{"BibNumber", 1}, {"EventTime", qint64(5000000000LL)}, {"EventIndex", qint64(3)}},
                     {{"BibNumber", 2}, {"EventTime", qint64(4000000000LL)}, {"EventIndex", qint64(9)}},
                     {{"BibNumber", 3}, {"EventTime", qint64(5000000000LL)}, {"EventIndex", qint64(1)}}});
    SimpleStopwatchResultsListsProxyModel proxy;
    declare(proxy, {{"sortOrder", int(Qt::AscendingOrder)}}, &results);
    QStringList bibs;
    for (int i = 0; i < proxy.count(); ++i)
        bibs << proxy.getData(i, "BibNumber");
    QCOMPARE(bibs, (QStringList {"2", "3", "1"}));
}

// ---- swaps on a race file ----

void TestProxyModels::openRace()
{
    m_file->open();
    m_race = std::make_unique<RunningRace>(nullptr, raceRef(m_raceId), false);
    m_startingList = std::make_unique<StartingListsListModelEx>(m_race.get(), false);
    m_race->startingListModel = m_startingList.get();
    m_groupBibs = std::make_unique<GroupBibsListModelEx>(m_race.get());
    m_race->groupBibsModel = m_groupBibs.get();
    m_groups = std::make_unique<GroupsListModelEx>(m_race.get());
    m_race->groupsModel = m_groups.get();
}

void TestProxyModels::closeRace()
{
    m_race->groupsModel = nullptr;
    m_race->groupBibsModel = nullptr;
    m_race->startingListModel = nullptr;
    delete m_race->displayboard;
    m_race->displayboard = nullptr;
    m_groups.reset();
    m_groupBibs.reset();
    m_startingList.reset();
    m_race.reset();
    Dal_QxORM::closePool();
}

void TestProxyModels::swapsSurviveReopening_data()
{
    QTest::addColumn<bool>("groups");
    QTest::addColumn<bool>("failing");
    QTest::newRow("starting list") << false << false;
    QTest::newRow("starting list, second write fails") << false << true;
    QTest::newRow("groups") << true << false;
    QTest::newRow("groups, second write fails") << true << true;
}

void TestProxyModels::swapsSurviveReopening()
{
    QFETCH(bool, groups);
    QFETCH(bool, failing);

    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    m_raceId = daofixture::addRace(QStringLiteral("Swaps"));
    QVariant secondId;
    for (int i = 1; i <= 3; ++i) {
        auto entry = QSharedPointer<Entities::StartingList>::create(QVariant(newId()));
        entry->setIdRace(raceRef(m_raceId));
        entry->setRun(1);
        entry->setBibNumber(10 * i);
        entry->setRowIndex(i);
        Biz::StartingListsBiz().add(entry);
        auto group = QSharedPointer<Entities::Group>::create(QVariant(newId()));
        group->setIdRace(raceRef(m_raceId));
        group->setRun(1);
        group->setGroupIndex(i - 1);
        group->setGroupName(QStringLiteral("G%1").arg(i));
        Biz::GroupsBiz().add(group);
        if (i == 2)
            secondId = groups ? group->getIdGroup() : entry->getIdStartingList();
    }
    const QString startsBefore = storedStartOrder();
    const QString groupsBefore = storedGroupOrder();
    QCOMPARE(startsBefore, QStringLiteral("10:1 20:2 30:3"));
    QCOMPARE(groupsBefore, QStringLiteral("G1:0 G2:1 G3:2"));
    Dal_QxORM::closePool();
    openRace();

    if (failing) {
        // The write of the second row fails; the first has gone through by then.
        QSqlQuery trigger(qx::QxSqlDatabase::getDatabase());
        const QString sql = groups
            ? QStringLiteral("CREATE TEMP TRIGGER failSecond BEFORE UPDATE ON Groups WHEN NEW.idGroup = '%1' "
                             "AND NEW.GroupIndex >= 0 BEGIN SELECT RAISE(ABORT, 'second write refused'); END")
            : QStringLiteral("CREATE TEMP TRIGGER failSecond BEFORE UPDATE ON StartingLists WHEN "
                             "NEW.idStartingList = '%1' BEGIN SELECT RAISE(ABORT, 'second write refused'); END");
        QVERIFY2(trigger.exec(sql.arg(secondId.toString())), qPrintable(trigger.lastError().text()));
    }

    CriticalLog log;
    if (groups) {
        GroupsProxyModel proxy;
        declare(proxy, {{"run", 1}, {"sortRole", QByteArray("GroupIndex")}, {"sortOrder", int(Qt::AscendingOrder)}},
                m_groups.get());
        QCOMPARE(proxy.count(), 3);
        proxy.swapGroupIndex(0, 1);
        QCOMPARE(proxy.getData(0, "GroupName"), failing ? QStringLiteral("G1") : QStringLiteral("G2"));
        QCOMPARE(proxy.getData(1, "GroupName"), failing ? QStringLiteral("G2") : QStringLiteral("G1"));
    } else {
        StartingListsProxyModel proxy;
        declare(proxy, {{"run", 1}, {"sortRole", QByteArray("RowIndex")}, {"sortOrder", int(Qt::AscendingOrder)}},
                m_startingList.get());
        QCOMPARE(proxy.count(), 3);
        proxy.swapRowIndex(0, 1);
        QCOMPARE(proxy.getData(0, "BibNumber"), failing ? QStringLiteral("10") : QStringLiteral("20"));
        QCOMPARE(proxy.getData(1, "BibNumber"), failing ? QStringLiteral("20") : QStringLiteral("10"));
        QCOMPARE(proxy.getData(0, "RowIndex"), QStringLiteral("1"));
    }
    const QStringList reports = log.take();
    if (failing) {
        const QString name = groups ? QStringLiteral("Vq::Kov3::UI::GroupsProxyModel::swapGroupIndex")
                                    : QStringLiteral("Vq::Kov3::UI::StartingListsProxyModel::swapRowIndex");
        QVERIFY2(reports.filter(name).size() == 1, qPrintable(reports.join(QLatin1Char('\n'))));
    } else {
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join(QLatin1Char('\n'))));
    }

    closeRace();
    openRace();
    if (failing) {
        QCOMPARE(storedStartOrder(), startsBefore);
        QCOMPARE(storedGroupOrder(), groupsBefore);
    } else if (groups) {
        QCOMPARE(storedGroupOrder(), QStringLiteral("G2:0 G1:1 G3:2"));
        QCOMPARE(storedStartOrder(), startsBefore);
    } else {
        QCOMPARE(storedStartOrder(), QStringLiteral("20:1 10:2 30:3"));
        QCOMPARE(storedGroupOrder(), groupsBefore);
    }
    // The reopened race's models show the stored order through a proxy.
    StartingListsProxyModel reopened;
    declare(reopened, {{"sortRole", QByteArray("RowIndex")}, {"sortOrder", int(Qt::AscendingOrder)}},
            m_startingList.get());
    QCOMPARE(reopened.getData(0, "BibNumber"), (!groups && !failing) ? QStringLiteral("20") : QStringLiteral("10"));
    closeRace();
    m_file.reset();
}

QTEST_MAIN(TestProxyModels)

#include "tst_proxymodels.moc"
