#include "basedal_qxorm_orvix.h"
#include "groupbibsdal_qxorm.h"
#include "groupsdal_qxorm.h"
#include "pointsdal_qxorm.h"
#include "qxorm.h"
#include "race.h"
#include "races.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Vq::Kov3;
using Entities::Group;
using Entities::GroupBib;
using Entities::Point;
using Entities::Race;
using Range = QPair<qint64, qint64>;
using Ranges = QList<Range>;

namespace {

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QSqlDatabase db()
{
    return qx::QxSqlDatabase::getDatabase();
}

void exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db());
    QVERIFY(q.prepare(sql));
    for (const QVariant &v : values)
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text() + QStringLiteral(": ") + sql));
}

QVariantList column(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    QVariantList result;
    if (!q.exec())
        qWarning() << q.lastError().text();
    while (q.next())
        result << q.value(0);
    return result;
}

qint64 count(const QString &table)
{
    return column(QStringLiteral("SELECT COUNT(*) FROM ") + table).value(0).toLongLong();
}

} // namespace

class TestRaceDaos : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pointsListAndConversions();
    void pointsCopyFromRace();

    void groupBibsListFilter_data();
    void groupBibsListFilter();
    void groupBibsRemoveEmptyValues();
    void bibsOfGroupsView_data();
    void bibsOfGroupsView();

    void groupsQueries();
    void groupsSwapAndReset();
    void groupsResetAfterUnorderedInserts();
    void groupsCopyFromRun();
    void groupsCopyFromRunOntoItself();
    void groupsDeleteByRunAndRace();
    void groupsCopyFromRace();
    void groupsFailingCopyRollsBack();
    void groupConversionWithBackLinks();

private:
    QSharedPointer<Group> addGroup(const QString &race, int run, int index, const Ranges &ranges = {},
                                   const QString &name = QString());
    Ranges rangesOfRun(int run);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_raceA;
    QString m_raceB;
};

void TestRaceDaos::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QCoreApplication::instance()->setProperty("DATABASE_NAME", m_dir->filePath(QStringLiteral("OrvixDB_t.qvb")));
    // Bootstrap, then reopen so that the connection in use has its usual settings.
    Dal_QxORM::openPool();
    Dal_QxORM::closePool();
    Dal_QxORM::closeThreadConnection();
    Dal_QxORM::openPool();
    m_raceA = newId();
    m_raceB = newId();
    for (const QString &race : {m_raceA, m_raceB})
        exec(QStringLiteral("INSERT INTO Races(idRace, idConfiguration, RaceName) VALUES (?, 'ST_ST', ?)"),
             {race, race == m_raceA ? "Race A" : "Race B"});
}

void TestRaceDaos::cleanup()
{
    Dal_QxORM::closePool();
    Dal_QxORM::closeThreadConnection();
    m_dir.reset();
}

QSharedPointer<Group> TestRaceDaos::addGroup(const QString &race, int run, int index, const Ranges &ranges,
                                             const QString &name)
{
    auto group = QSharedPointer<Group>::create(QVariant(newId()));
    group->setIdRace(QSharedPointer<Race>::create(QVariant(race)));
    group->setRun(run);
    group->setGroupIndex(index);
    if (!name.isNull())
        group->setGroupName(name);
    Dal_QxORM::GroupsDal().add(group);
    for (const Range &range : ranges) {
        auto bib = QSharedPointer<GroupBib>::create(QVariant(newId()));
        bib->setIdGroup(group);
        bib->setBibFrom(range.first);
        bib->setBibTo(range.second);
        Dal_QxORM::GroupBibsDal().add(bib);
    }
    return group;
}

Ranges TestRaceDaos::rangesOfRun(int run)
{
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT BibFrom, BibTo FROM GroupBibs JOIN Groups USING(idGroup) WHERE Run = ? "
                             "ORDER BY GroupIndex, BibFrom, BibTo"));
    q.addBindValue(run);
    q.exec();
    Ranges result;
    while (q.next())
        result << Range(q.value(0).toLongLong(), q.value(1).toLongLong());
    return result;
}

void TestRaceDaos::pointsListAndConversions()
{
    Dal_QxORM::PointsDal dal;
    QVERIFY(dal.listFilter(m_raceA).isEmpty());
    for (qint64 rowIndex : {3, 1, 2}) {
        auto point = QSharedPointer<Point>::create(QVariant(newId()));
        point->setIdRace(QSharedPointer<Race>::create(QVariant(m_raceA)));
        point->setRowIndex(rowIndex);
        if (rowIndex != 2) {
            point->setBibNumber(qlonglong(rowIndex * 10));
            point->setJudge(qlonglong(1));
            point->setValue(7.5);
            point->setExtra(QStringLiteral("x"));
        }
        dal.add(point);
    }
    const auto points = dal.listFilter(m_raceA);
    QCOMPARE(points.size(), 3);
    QCOMPARE(points.at(0)->getRowIndex(), 1);
    QCOMPARE(points.at(1)->getRowIndex(), 2);
    QCOMPARE(points.at(2)->getRowIndex(), 3);
    QCOMPARE(points.at(0)->getBibNumber(), boost::optional<qlonglong>(10));
    QCOMPARE(points.at(0)->getValue(), boost::optional<double>(7.5));
    QVERIFY(!points.at(1)->getBibNumber() && !points.at(1)->getJudge() && !points.at(1)->getValue());
    QVERIFY(points.at(0)->getIdRace());
    QCOMPARE(points.at(0)->getIdRace()->getRaceName(), QStringLiteral("Race A"));
    QVERIFY(points.at(0)->getIdRace() != points.at(2)->getIdRace());
    // Absent values are written back as NULL.
    dal.update(points.at(1));
    QCOMPARE(column(QStringLiteral("SELECT BibNumber IS NULL AND Judge IS NULL AND Value IS NULL FROM Points "
                                   "WHERE RowIndex = 2")),
             QVariantList{1});
    QVERIFY(dal.listFilter(m_raceB).isEmpty());
}

void TestRaceDaos::pointsCopyFromRace()
{
    Dal_QxORM::PointsDal dal;
    for (qint64 rowIndex : {1, 2, 3}) {
        auto point = QSharedPointer<Point>::create(QVariant(newId()));
        point->setIdRace(QSharedPointer<Race>::create(QVariant(m_raceA)));
        point->setRowIndex(rowIndex);
        point->setValue(double(rowIndex) / 2);
        dal.add(point);
    }
    const QVariantList sourceIds = column(QStringLiteral("SELECT idPoint FROM Points ORDER BY RowIndex"));
    dal.copyFromRace(m_raceA, m_raceB);
    const auto copies = dal.listFilter(m_raceB);
    QCOMPARE(copies.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(copies.at(i)->getRowIndex(), i + 1);
        QCOMPARE(copies.at(i)->getValue(), boost::optional<double>(double(i + 1) / 2));
        QVERIFY(!sourceIds.contains(copies.at(i)->getIdPoint()));
        QCOMPARE(copies.at(i)->getIdPoint().toString().size(), 36);
    }
    QCOMPARE(column(QStringLiteral("SELECT idPoint FROM Points WHERE idRace = ? ORDER BY RowIndex"), {m_raceA}),
             sourceIds);

    QVERIFY_THROWS_EXCEPTION(Exceptions::VqDataException<Point>, dal.copyFromRace(m_raceA, newId()));
    QCOMPARE(count(QStringLiteral("Points")), 6);
}

void TestRaceDaos::groupBibsListFilter_data()
{
    QTest::addColumn<QList<Ranges>>("groups"); // ranges of each group of race A
    QTest::addColumn<Ranges>("expected");
    QTest::newRow("ordered by from, then to")
        << QList<Ranges>{{{10, 20}, {1, 5}}, {{1, 3}}} << Ranges{{1, 3}, {1, 5}, {10, 20}};
    QTest::newRow("overlapping ranges kept apart")
        << QList<Ranges>{{{1, 10}}, {{5, 15}, {5, 15}}} << Ranges{{1, 10}, {5, 15}, {5, 15}};
    QTest::newRow("empty group") << QList<Ranges>{{}, {{7, 7}}} << Ranges{{7, 7}};
    QTest::newRow("no groups") << QList<Ranges>{} << Ranges{};
}

void TestRaceDaos::groupBibsListFilter()
{
    QFETCH(QList<Ranges>, groups);
    QFETCH(Ranges, expected);
    int index = 0;
    for (const Ranges &ranges : groups)
        addGroup(m_raceA, 1, index++, ranges);
    addGroup(m_raceB, 1, 0, {{1, 2}, {100, 200}});
    Ranges listed;
    const auto bibs = Dal_QxORM::GroupBibsDal().listFilter(m_raceA);
    for (const auto &bib : bibs) {
        listed << Range(bib->getBibFrom(), bib->getBibTo());
        QVERIFY(bib->getIdGroup());
        QCOMPARE(bib->getIdGroup()->getRun(), 1);
        QCOMPARE(bib->getIdGroup()->getIdRace()->getIdRace().toString(), m_raceA);
    }
    QCOMPARE(listed, expected);
}

void TestRaceDaos::groupBibsRemoveEmptyValues()
{
    addGroup(m_raceA, 1, 0, {{-1, 7}, {4, -1}, {-1, -1}, {2, 9}});
    addGroup(m_raceB, 1, 0, {{-1, 3}, {5, -1}});
    Dal_QxORM::GroupBibsDal().removeEmptyValues();
    QCOMPARE(rangesOfRun(1), (Ranges{{2, 9}, {4, 4}, {5, 5}}));
}

void TestRaceDaos::bibsOfGroupsView_data()
{
    QTest::addColumn<QList<Ranges>>("groups");
    QTest::addColumn<QList<QList<qint64>>>("bibs"); // bibs of each group, ascending
    QTest::newRow("single bib and range") << QList<Ranges>{{{5, 5}, {1, 3}}} << QList<QList<qint64>>{{1, 2, 3, 5}};
    QTest::newRow("overlapping ranges give each bib once")
        << QList<Ranges>{{{1, 4}, {3, 6}}} << QList<QList<qint64>>{{1, 2, 3, 4, 5, 6}};
    QTest::newRow("the same bib in two groups")
        << QList<Ranges>{{{1, 2}}, {{2, 3}}} << QList<QList<qint64>>{{1, 2}, {2, 3}};
    QTest::newRow("empty group") << QList<Ranges>{{}, {{9, 9}}} << QList<QList<qint64>>{{}, {9}};
    QTest::newRow("reversed range is its start") << QList<Ranges>{{{8, 6}}} << QList<QList<qint64>>{{8}};
}

void TestRaceDaos::bibsOfGroupsView()
{
    QFETCH(QList<Ranges>, groups);
    QFETCH(QList<QList<qint64>>, bibs);
    for (int i = 0; i < groups.size(); ++i) {
        const auto group = addGroup(m_raceA, 1, i, groups.at(i));
        QList<qint64> listed;
        for (const QVariant &bib : column(QStringLiteral("SELECT BibNumber FROM vwGroupBibs WHERE idGroup = ? "
                                                         "ORDER BY BibNumber"),
                                          {group->getIdGroup()}))
            listed << bib.toLongLong();
        QCOMPARE(listed, bibs.at(i));
    }
}

void TestRaceDaos::groupsQueries()
{
    Dal_QxORM::GroupsDal dal;
    QVERIFY(dal.isEmpty(m_raceA));
    QCOMPARE(dal.getMaxGroupIndexByRun(m_raceA, 1), -1);
    addGroup(m_raceA, 2, 0, {{1, 5}}, QStringLiteral("Second run"));
    QVERIFY(!dal.isEmpty(m_raceA));
    QVERIFY(dal.isEmpty(m_raceB));
    for (int index : {4, 0, 1})
        addGroup(m_raceA, 1, index, {{index * 10, index * 10 + 5}, {index, index}});
    QCOMPARE(dal.getMaxGroupIndexByRun(m_raceA, 1), 4);
    QCOMPARE(dal.getMaxGroupIndexByRun(m_raceB, 1), -1);

    const auto all = dal.listFilter(m_raceA, boost::none);
    QList<QPair<qint64, qint64>> order;
    for (const auto &group : all)
        order << qMakePair(group->getRun(), group->getGroupIndex());
    QCOMPARE(order, (QList<QPair<qint64, qint64>>{{1, 0}, {1, 1}, {1, 4}, {2, 0}}));
    QCOMPARE(all.at(2)->getGroupBibs().size(), 2);
    QCOMPARE(all.at(0)->getIdRace()->getRaceName(), QStringLiteral("Race A"));
    QCOMPARE(all.at(3)->getGroupName(), boost::optional<QString>(QStringLiteral("Second run")));
    QVERIFY(!all.at(0)->getGroupName());

    const auto second = dal.listFilter(m_raceA, 2);
    QCOMPARE(second.size(), 1);
    QCOMPARE(second.at(0)->getRun(), 2);
}

void TestRaceDaos::groupsSwapAndReset()
{
    Dal_QxORM::GroupsDal dal;
    const auto a = addGroup(m_raceA, 1, 0);
    const auto b = addGroup(m_raceA, 1, 1);
    const auto c = addGroup(m_raceA, 1, 3);
    dal.swapGroupIndex(0, a->getIdGroup(), 3, c->getIdGroup());
    const QString indexOf = QStringLiteral("SELECT GroupIndex FROM Groups WHERE idGroup = ?");
    QCOMPARE(column(indexOf, {a->getIdGroup()}), QVariantList{3});
    QCOMPARE(column(indexOf, {c->getIdGroup()}), QVariantList{0});

    // Renumbering keeps the swapped order, which differs from insertion order.
    dal.resetGroupIndex(m_raceA);
    QCOMPARE(column(indexOf, {c->getIdGroup()}), QVariantList{0});
    QCOMPARE(column(indexOf, {b->getIdGroup()}), QVariantList{1});
    QCOMPARE(column(indexOf, {a->getIdGroup()}), QVariantList{2});
}

void TestRaceDaos::groupsResetAfterUnorderedInserts()
{
    for (int index : {0, 2, 5})
        addGroup(m_raceA, 1, index);
    for (int index : {7, 3})
        addGroup(m_raceA, 2, index);
    addGroup(m_raceB, 1, 9);
    Dal_QxORM::GroupsDal().resetGroupIndex(m_raceA);
    QCOMPARE(column(QStringLiteral("SELECT GroupIndex FROM Groups WHERE idRace = ? AND Run = 1 ORDER BY rowid"),
                    {m_raceA}),
             (QVariantList{0, 1, 2}));
    QCOMPARE(column(QStringLiteral("SELECT GroupIndex FROM Groups WHERE idRace = ? AND Run = 2 ORDER BY rowid"),
                    {m_raceA}),
             (QVariantList{1, 0}));
    QCOMPARE(column(QStringLiteral("SELECT GroupIndex FROM Groups WHERE idRace = ?"), {m_raceB}), QVariantList{9});
}

void TestRaceDaos::groupsCopyFromRun()
{
    addGroup(m_raceA, 1, 0, {{1, 5}, {10, 12}}, QStringLiteral("First"));
    addGroup(m_raceA, 1, 1, {{20, 25}, {30, 30}}, QStringLiteral("Second"));
    const auto old = addGroup(m_raceA, 2, 0, {{99, 99}}, QStringLiteral("Old"));
    const QVariantList run1Ids = column(QStringLiteral("SELECT idGroup FROM Groups WHERE Run = 1 ORDER BY GroupIndex"));

    Dal_QxORM::GroupsDal().copyFromRun(m_raceA, 1, 2);

    QCOMPARE(column(QStringLiteral("SELECT idGroup FROM Groups WHERE Run = 1 ORDER BY GroupIndex")), run1Ids);
    QCOMPARE(rangesOfRun(1), (Ranges{{1, 5}, {10, 12}, {20, 25}, {30, 30}}));
    const auto run2 = Dal_QxORM::GroupsDal().listFilter(m_raceA, 2);
    QCOMPARE(run2.size(), 2);
    QCOMPARE(run2.at(0)->getGroupName(), boost::optional<QString>(QStringLiteral("First")));
    QCOMPARE(run2.at(1)->getGroupName(), boost::optional<QString>(QStringLiteral("Second")));
    for (const auto &group : run2) {
        QVERIFY(!run1Ids.contains(group->getIdGroup()));
        QVERIFY(group->getIdGroup() != old->getIdGroup());
    }
    QCOMPARE(rangesOfRun(2), rangesOfRun(1));
    QCOMPARE(count(QStringLiteral("GroupBibs")), 8);
    QCOMPARE(column(QStringLiteral("SELECT COUNT(DISTINCT idGroupBib) FROM GroupBibs")), QVariantList{8});
}

void TestRaceDaos::groupsCopyFromRunOntoItself()
{
    addGroup(m_raceA, 1, 0, {{1, 5}});
    addGroup(m_raceA, 1, 1, {{6, 9}});
    Dal_QxORM::GroupsDal().copyFromRun(m_raceA, 1, 1);
    QCOMPARE(count(QStringLiteral("Groups")), 2);
    QCOMPARE(rangesOfRun(1), (Ranges{{1, 5}, {6, 9}}));
}

void TestRaceDaos::groupsDeleteByRunAndRace()
{
    addGroup(m_raceA, 1, 0, {{1, 5}});
    addGroup(m_raceA, 2, 0, {{6, 9}, {11, 12}});
    addGroup(m_raceB, 2, 0, {{1, 1}});
    Dal_QxORM::GroupsDal dal;
    dal.deleteByRun(m_raceA, 2);
    QCOMPARE(count(QStringLiteral("Groups")), 2);
    QCOMPARE(count(QStringLiteral("GroupBibs")), 2);
    QCOMPARE(rangesOfRun(1), (Ranges{{1, 5}}));
    dal.deleteByRace(m_raceA);
    QVERIFY(dal.isEmpty(m_raceA));
    QCOMPARE(count(QStringLiteral("GroupBibs")), 1);
    QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM vwGroupBibs")), QVariantList{1});
}

void TestRaceDaos::groupsCopyFromRace()
{
    addGroup(m_raceA, 1, 0, {{1, 5}}, QStringLiteral("G"));
    addGroup(m_raceA, 2, 3);
    Dal_QxORM::GroupsDal dal;
    dal.copyFromRace(m_raceA, m_raceB);
    const auto copies = dal.listFilter(m_raceB, boost::none);
    QCOMPARE(copies.size(), 2);
    QCOMPARE(copies.at(0)->getGroupName(), boost::optional<QString>(QStringLiteral("G")));
    QCOMPARE(copies.at(1)->getGroupIndex(), 3);
    QVERIFY(copies.at(0)->getGroupBibs().isEmpty()); // ranges are not copied between races
    QCOMPARE(dal.listFilter(m_raceA, boost::none).size(), 2);
}

void TestRaceDaos::groupsFailingCopyRollsBack()
{
    addGroup(m_raceA, 1, 0, {{1, 5}});
    Dal_QxORM::GroupsDal dal;
    QVERIFY_THROWS_EXCEPTION(Exceptions::VqDataException<Group>, dal.copyFromRace(m_raceA, newId()));
    QCOMPARE(count(QStringLiteral("Groups")), 1);
    const auto b = addGroup(m_raceA, 1, 1);
    // The second group cannot take the first one's index.
    QVERIFY_THROWS_EXCEPTION(Exceptions::VqDataException<Group>,
                             dal.swapGroupIndex(5, b->getIdGroup(), 0, b->getIdGroup()));
    QCOMPARE(column(QStringLiteral("SELECT GroupIndex FROM Groups ORDER BY GroupIndex")), (QVariantList{0, 1}));
}

void TestRaceDaos::groupConversionWithBackLinks()
{
    auto group = QSharedPointer<Group>::create(QVariant(newId()));
    auto race = QSharedPointer<Race>::create(QVariant(m_raceA));
    group->setIdRace(race);
    race->getGroupsRef().append(group);
    for (int i = 0; i < 2; ++i) {
        auto bib = QSharedPointer<GroupBib>::create(QVariant(newId()));
        bib->setIdGroup(group);
        bib->setBibFrom(i);
        bib->setBibTo(i);
        group->getGroupBibsRef().append(bib);
    }
    Dal_QxORM::GroupsDal dal;
    const auto row = dal.toPersistent(group);
    QVERIFY(row);
    QCOMPARE(row->list_of_GroupBibs().count(), 2);
    QCOMPARE(row->list_of_GroupBibs().getByIndex(0)->getidGroup()->getidGroup(), group->getIdGroup());
    QCOMPARE(row->getidRace()->getidRace(), QVariant(m_raceA));
    dal.add(group);
    QCOMPARE(dal.listFilter(m_raceA, 1).size(), 0);
    QCOMPARE(dal.listFilter(m_raceA, 0).size(), 1);
    race->getGroupsRef().clear(); // break the cycle so both are freed
    group->getGroupBibsRef().clear();
}

QTEST_GUILESS_MAIN(TestRaceDaos)
#include "tst_racedaos.moc"
