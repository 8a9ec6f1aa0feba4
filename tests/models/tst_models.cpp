#include "application.h"
#include "athleteslistmodel.h"
#include "bizfixture.h"
#include "configurationslistmodelex.h"
#include "entitymetatypes.h"
#include "eventsbiz.h"
#include "eventslistmodel.h"
#include "groupbibslistmodel.h"
#include "groupslistmodel.h"
#include "pointslistmodel.h"
#include "raceslistmodelex.h"
#include "rankingslistmodel.h"
#include "startinglistslistmodel.h"

#include <QAbstractItemModelTester>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

#include <limits>

using namespace Vq::Kov3;
using bizfixture::CriticalLog;
using daofixture::addRace;
using daofixture::newId;
using daofixture::raceRef;

namespace {

QVariant nullValue()
{
    return QVariant::fromValue(nullptr);
}

// The value a column holds in the race file, read straight from the table.
QVariant stored(const QString &table, const QString &idColumn, const QVariant &id, const QString &column)
{
    QSqlQuery q(qx::QxSqlDatabase::getDatabase());
    q.prepare(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?").arg(column, table, idColumn));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return QStringLiteral("<no row>");
    return q.value(0);
}

int role(const QAbstractItemModel &model, const QByteArray &name)
{
    return model.roleNames().key(name, -1);
}

QVariant read(const QAbstractItemModel &model, int row, const QByteArray &name)
{
    return model.data(model.index(row, 0), role(model, name));
}

int rowOf(const QAbstractItemModel &model, const QByteArray &idName, const QVariant &id)
{
    for (int i = 0; i < model.rowCount(); ++i) {
        if (read(model, i, idName).toString() == id.toString())
            return i;
    }
    return -1;
}

bool invoke(QObject *model, const char *method, QGenericArgument a)
{
    bool result = false;
    const bool called = QMetaObject::invokeMethod(model, method, Qt::DirectConnection, Q_RETURN_ARG(bool, result), a);
    return called && result;
}

// One business list model and what the table tests need of it.
struct ModelCase
{
    QByteArrayList roles;
    QString table;
    // A new row for addQmlObject; its id under roles[0].
    QVariantMap newRow;
    // A column to edit with setData, the value written and what reads back.
    QByteArray editRole;
    QVariant editValue;
    QVariant editRead;
    // An optional column and a value for it ("" when the table has none).
    QByteArray optionalRole;
    QVariant optionalValue;
};

} // namespace

class TestModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // the seven race-table models
    void roleNames_data();
    void roleNames();
    void rowsThroughTheModel_data();
    void rowsThroughTheModel();
    void rowsThroughTheServices_data();
    void rowsThroughTheServices();
    void nullFromQmlLeavesOptionalUnset_data();
    void nullFromQmlLeavesOptionalUnset();

    // what single models do differently
    void rankingRealColumns();
    void rankingMovesToAnotherSet();
    void groupUniqueRunIndexRefused();
    void groupBibOfUnknownGroupRefused();
    void relationEditAlwaysSignals();
    void pointRowIndexNeverUnset();
    void startingListDates();
    void athleteTextColumns();
    void writingIndexLeavesTheLockFree();

    // the shell's race and configuration lists
    void listByProgram_data();
    void listByProgram();
    void racesModelLoadsAtOnce();
    void raceHandedToTheApplication();

private:
    std::unique_ptr<QAbstractListModel> makeModel(const QString &name) const;
    ModelCase modelCase(const QString &name);
    void addTableRows();
    void addStoredRow(const QString &name);
    void changeStoredRow(const QString &name, const QVariant &id);
    void removeStoredRow(const QString &name, const QVariant &id);

    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_race;
    QVariant m_group;
    QVariant m_athlete;
    QVariant m_rankingSet;
    QVariant m_lastStored;
};

static const QStringList s_models{QStringLiteral("events"),        QStringLiteral("groups"),
                                  QStringLiteral("rankings"),      QStringLiteral("groupbibs"),
                                  QStringLiteral("points"),        QStringLiteral("startinglists"),
                                  QStringLiteral("athletes")};

void TestModels::initTestCase()
{
    Entities::registerMetaTypes();
}

void TestModels::init()
{
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    m_race = addRace(QStringLiteral("Main"));
    auto group = QSharedPointer<Entities::Group>::create(QVariant(newId()));
    group->setIdRace(raceRef(m_race));
    group->setRun(1);
    group->setGroupIndex(0);
    group->setGroupName(QStringLiteral("Juniors"));
    m_group = Biz::GroupsBiz().add(group)->getIdGroup();
    auto athlete = QSharedPointer<Entities::Athlete>::create(QVariant(newId()));
    athlete->setIdRace(raceRef(m_race));
    athlete->setBibNumber(7);
    m_athlete = Biz::AthletesBiz().add(athlete)->getIdAthlete();
    m_rankingSet = newId();
}

void TestModels::cleanup()
{
    m_file.reset();
}

std::unique_ptr<QAbstractListModel> TestModels::makeModel(const QString &name) const
{
    if (name == QLatin1String("events"))
        return std::make_unique<Biz::EventsListModel>();
    if (name == QLatin1String("groups"))
        return std::make_unique<Biz::GroupsListModel>();
    if (name == QLatin1String("rankings"))
        return std::make_unique<Biz::RankingsListModel>();
    if (name == QLatin1String("groupbibs"))
        return std::make_unique<Biz::GroupBibsListModel>();
    if (name == QLatin1String("points"))
        return std::make_unique<Biz::PointsListModel>();
    if (name == QLatin1String("startinglists"))
        return std::make_unique<Biz::StartingListsListModel>();
    return std::make_unique<Biz::AthletesListModel>();
}

ModelCase TestModels::modelCase(const QString &name)
{
    const QString id = newId();
    if (name == QLatin1String("events"))
        return {{"idEvent", "LastModifiedDate", "RowIndex", "BibNumber", "Run", "Ticks", "TicksAux", "PhysicalChannel",
                 "LogicalChannel", "Penalty", "RadioSpeed", "Aux", "Flag", "TimeCorrection", "Extra", "Aux2",
                 "DeviceId", "X", "Y", "Z", "idSync", "SyncOrigin", "DeviceType", "DeviceSerialNumber",
                 "DeviceVersionNumber", "idRace"},
                QStringLiteral("Events"),
                {{"idEvent", id}, {"BibNumber", 12}, {"Run", 1}, {"Ticks", 500000}, {"idRace", m_race}},
                "BibNumber", QStringLiteral("21"), qlonglong(21),
                "Ticks", qlonglong(250000)};
    if (name == QLatin1String("groups"))
        return {{"idGroup", "Run", "GroupIndex", "GroupName", "StartTime", "IsStartGroup", "TotalLaps", "Header",
                 "idRace"},
                QStringLiteral("Groups"),
                {{"idGroup", id}, {"Run", 1}, {"GroupIndex", 1}, {"GroupName", "Seniors"}, {"idRace", m_race}},
                "IsStartGroup", true, true,
                "TotalLaps", qlonglong(3)};
    if (name == QLatin1String("rankings"))
        return {{"idRanking", "idRankingSet", "BibNumber", "Run", "LogicalChannel", "Heat", "Sex", "Category",
                 "Challenge", "RankingGroup", "Lap", "Penalty", "NetTime", "EventTime", "EventIndex", "RankingFlag",
                 "Flag", "RankingPenalty", "RankingNetTime"},
                QStringLiteral("Rankings"),
                {{"idRanking", id}, {"idRankingSet", m_rankingSet}, {"BibNumber", 3}, {"Run", 1},
                 {"LogicalChannel", 65535}, {"NetTime", 123450}},
                "Penalty", 2.5, 2.5,
                "Heat", qlonglong(2)};
    if (name == QLatin1String("groupbibs"))
        return {{"idGroupBib", "BibFrom", "BibTo", "idGroup"},
                QStringLiteral("GroupBibs"),
                {{"idGroupBib", id}, {"BibFrom", 10}, {"BibTo", 19}, {"idGroup", m_group}},
                "BibTo", QStringLiteral("29"), qlonglong(29),
                QByteArray(), QVariant()};
    if (name == QLatin1String("points"))
        return {{"idPoint", "RowIndex", "BibNumber", "Run", "LogicCh", "Judge", "Flag", "Value", "Extra", "idRace"},
                QStringLiteral("Points"),
                {{"idPoint", id}, {"RowIndex", 1}, {"BibNumber", 4}, {"Value", 8.5}, {"idRace", m_race}},
                "Value", QStringLiteral("2.5"), 2.5,
                "Judge", qlonglong(2)};
    if (name == QLatin1String("startinglists"))
        return {{"idStartingList", "BibNumber", "Run", "Heat", "Lane", "RowIndex", "Notes", "StartTime", "Gap", "Aux",
                 "Reference", "idRace", "idAthlete"},
                QStringLiteral("StartingLists"),
                {{"idStartingList", id}, {"Run", 1}, {"RowIndex", 1}, {"idRace", m_race}},
                "BibNumber", 12, qlonglong(12),
                "StartTime", QDateTime(QDate(2024, 5, 1), QTime(10, 0))};
    return {{"idAthlete", "BibNumber", "Surname", "Name", "AuxiliaryName", "Nation", "Sex", "BirthDate", "Category",
             "GroupName", "Club", "Code", "Notes", "idRace"},
            QStringLiteral("Athletes"),
            {{"idAthlete", id}, {"BibNumber", 31}, {"Surname", "Rossi"}, {"idRace", m_race}},
            "Nation", QStringLiteral("ITA"), QStringLiteral("ITA"),
            "Club", QStringLiteral("SC Bormio")};
}

void TestModels::roleNames_data()
{
    QTest::addColumn<QString>("model");
    for (const QString &name : s_models)
        QTest::newRow(qPrintable(name)) << name;
}

// "Index" at 256, then the columns from 257 in the entity's order, next to
// Qt's own roles and nothing else.
void TestModels::roleNames()
{
    QFETCH(QString, model);
    const auto m = makeModel(model);
    const ModelCase c = modelCase(model);
    const QHash<int, QByteArray> names = m->roleNames();
    QHash<int, QByteArray> expected{{Qt::DisplayRole, "display"},     {Qt::DecorationRole, "decoration"},
                                    {Qt::EditRole, "edit"},           {Qt::ToolTipRole, "toolTip"},
                                    {Qt::StatusTipRole, "statusTip"}, {Qt::WhatsThisRole, "whatsThis"}};
    expected.insert(256, "Index");
    for (int i = 0; i < c.roles.size(); ++i)
        expected.insert(257 + i, c.roles.at(i));
    QCOMPARE(names, expected);
}

void TestModels::rowsThroughTheModel_data()
{
    roleNames_data();
}

// A row added, edited and removed through the model's own operations reaches
// the race file and the views hear of each step once.
void TestModels::rowsThroughTheModel()
{
    QFETCH(QString, model);
    const ModelCase c = modelCase(model);
    addTableRows();
    const auto m = makeModel(model);
    QAbstractItemModelTester tester(m.get());
    const int before = m->rowCount();
    QVERIFY(before >= 1);
    QSignalSpy inserted(m.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(m.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy removed(m.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(m.get(), &QAbstractItemModel::modelReset);

    const QVariant id = c.newRow.value(QString::fromLatin1(c.roles.first()));
    QVERIFY(invoke(m.get(), "addQmlObject", Q_ARG(QVariantMap, c.newRow)));
    QCOMPARE(m->rowCount(), before + 1);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), before);
    QCOMPARE(read(*m, before, c.roles.first()).toString(), id.toString());
    QCOMPARE(read(*m, before, "Index"), QVariant(before + 1));
    QVERIFY(stored(c.table, QString::fromLatin1(c.roles.first()), id, QString::fromLatin1(c.roles.first())).toString()
            == id.toString());

    changed.clear();
    QVERIFY(m->setData(m->index(before, 0), c.editValue, role(*m, c.editRole)));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), before);
    QCOMPARE(read(*m, before, c.editRole), c.editRead);
    // SQLite keeps a flag as 1 or 0.
    const QVariant inFile = stored(c.table, QString::fromLatin1(c.roles.first()), id, QString::fromLatin1(c.editRole));
    QCOMPARE(inFile.toString(), c.editRead.typeId() == QMetaType::Bool ? QString::number(c.editRead.toInt())
                                                                         : c.editRead.toString());

    bool result = false;
    QVERIFY(QMetaObject::invokeMethod(m.get(), "remove", Qt::DirectConnection, Q_RETURN_ARG(bool, result),
                                      Q_ARG(QVariant, id)));
    QVERIFY(result);
    QCOMPARE(m->rowCount(), before);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first().at(1).toInt(), before);
    QCOMPARE(stored(c.table, QString::fromLatin1(c.roles.first()), id, QString::fromLatin1(c.roles.first())),
             QVariant(QStringLiteral("<no row>")));
    QCOMPARE(reset.size(), 0);
}

void TestModels::rowsThroughTheServices_data()
{
    roleNames_data();
}

// Rows that the services add, change and remove behind the model's back show
// after a merge: inserted, changed and removed rows, without a reset.
void TestModels::rowsThroughTheServices()
{
    QFETCH(QString, model);
    const ModelCase c = modelCase(model);
    addTableRows();
    const auto m = makeModel(model);
    QAbstractItemModelTester tester(m.get());
    const int before = m->rowCount();
    QSignalSpy inserted(m.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(m.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy removed(m.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(m.get(), &QAbstractItemModel::modelReset);

    addStoredRow(model);
    const QVariant id = m_lastStored;
    // updateList is not an invokable: reach it through the model's own type.
    auto merge = [&] {
        if (auto *x = qobject_cast<Biz::EventsListModel *>(m.get()))
            x->updateList();
        else if (auto *x = qobject_cast<Biz::GroupsListModel *>(m.get()))
            x->updateList();
        else if (auto *x = qobject_cast<Biz::RankingsListModel *>(m.get()))
            x->updateList();
        else if (auto *x = qobject_cast<Biz::GroupBibsListModel *>(m.get()))
            x->updateList();
        else if (auto *x = qobject_cast<Biz::PointsListModel *>(m.get()))
            x->updateList();
        else if (auto *x = qobject_cast<Biz::StartingListsListModel *>(m.get()))
            x->updateList();
        else if (auto *x = qobject_cast<Biz::AthletesListModel *>(m.get()))
            x->updateList();
    };
    merge();
    QCOMPARE(m->rowCount(), before + 1);
    QCOMPARE(inserted.size(), 1);
    const int row = rowOf(*m, c.roles.first(), id);
    QVERIFY(row >= 0);

    changed.clear();
    changeStoredRow(model, id);
    merge();
    // The change may move the row in the loader's order: the one announced
    // range covers every row that now holds another entity or value.
    QCOMPARE(changed.size(), 1);
    const int changedRow = rowOf(*m, c.roles.first(), id);
    QVERIFY(changed.first().at(0).toModelIndex().row() <= changedRow);
    QVERIFY(changed.first().at(1).toModelIndex().row() >= changedRow);
    QCOMPARE(read(*m, changedRow, c.editRole), c.editRead);

    removeStoredRow(model, id);
    merge();
    QCOMPARE(m->rowCount(), before);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(rowOf(*m, c.roles.first(), id), -1);
    QCOMPARE(reset.size(), 0);
}

void TestModels::nullFromQmlLeavesOptionalUnset_data()
{
    QTest::addColumn<QString>("model");
    for (const QString &name : s_models) {
        if (name != QLatin1String("groupbibs")) // every column of a bib range is required
            QTest::newRow(qPrintable(name)) << name;
    }
}

// A null from QML means "no value": adding with it leaves the column unset,
// and updating with it unsets a column that held a value.
void TestModels::nullFromQmlLeavesOptionalUnset()
{
    QFETCH(QString, model);
    const ModelCase c = modelCase(model);
    const auto m = makeModel(model);
    const QString idName = QString::fromLatin1(c.roles.first());
    const QString optional = QString::fromLatin1(c.optionalRole);

    QVariantMap map = c.newRow;
    map.insert(optional, nullValue());
    QVERIFY(invoke(m.get(), "addQmlObject", Q_ARG(QVariantMap, map)));
    const int row = m->rowCount() - 1;
    QVERIFY(!read(*m, row, c.optionalRole).isValid());
    QVERIFY(stored(c.table, idName, map.value(idName), optional).isNull());

    QVERIFY(m->setData(m->index(row, 0), c.optionalValue, role(*m, c.optionalRole)));
    QCOMPARE(read(*m, row, c.optionalRole), c.optionalValue);
    QVERIFY(invoke(m.get(), "updateQmlObject",
                   Q_ARG(QVariantMap, (QVariantMap{{idName, map.value(idName)}, {optional, nullValue()}}))));
    QVERIFY(!read(*m, row, c.optionalRole).isValid());
    QVERIFY(stored(c.table, idName, map.value(idName), optional).isNull());

    // An undefined value (a JavaScript property set to undefined) is the same.
    QVERIFY(m->setData(m->index(row, 0), c.optionalValue, role(*m, c.optionalRole)));
    QVERIFY(invoke(m.get(), "updateQmlObject",
                   Q_ARG(QVariantMap, (QVariantMap{{idName, map.value(idName)}, {optional, QVariant()}}))));
    QVERIFY(!read(*m, row, c.optionalRole).isValid());
}

// A stored row of every table, so that the models start with rows.
void TestModels::addTableRows()
{
    for (const QString &name : s_models) {
        if (name != QLatin1String("groups") && name != QLatin1String("athletes"))
            addStoredRow(name);
    }
}

void TestModels::addStoredRow(const QString &name)
{
    const QVariant id = newId();
    m_lastStored = id;
    if (name == QLatin1String("events")) {
        const auto event = bizfixture::makeEvent(m_race, 5, Biz::EventsBiz().count(m_race, false, boost::none) + 1);
        m_lastStored = event->getIdEvent();
        Biz::EventsBiz().add(event);
    } else if (name == QLatin1String("groups")) {
        auto g = QSharedPointer<Entities::Group>::create(id);
        g->setIdRace(raceRef(m_race));
        g->setRun(2);
        g->setGroupIndex(Biz::GroupsBiz().list(false).size());
        Biz::GroupsBiz().add(g);
    } else if (name == QLatin1String("rankings")) {
        auto r = QSharedPointer<Entities::Ranking>::create(id);
        r->setIdRankingSet(m_rankingSet);
        r->setBibNumber(5);
        Biz::RankingsBiz().add(r);
    } else if (name == QLatin1String("groupbibs")) {
        auto b = QSharedPointer<Entities::GroupBib>::create(id);
        b->setIdGroup(QSharedPointer<Entities::Group>::create(m_group));
        b->setBibFrom(1);
        b->setBibTo(9);
        Biz::GroupBibsBiz().add(b);
    } else if (name == QLatin1String("points")) {
        auto p = QSharedPointer<Entities::Point>::create(id);
        p->setIdRace(raceRef(m_race));
        Biz::PointsBiz().add(p);
    } else if (name == QLatin1String("startinglists")) {
        auto s = QSharedPointer<Entities::StartingList>::create(id);
        s->setIdRace(raceRef(m_race));
        s->setIdAthlete(QSharedPointer<Entities::Athlete>::create(m_athlete));
        Biz::StartingListsBiz().add(s);
    } else {
        auto a = QSharedPointer<Entities::Athlete>::create(id);
        a->setIdRace(raceRef(m_race));
        Biz::AthletesBiz().add(a);
    }
}

// Writes the model case's edit to the stored row through its service.
void TestModels::changeStoredRow(const QString &name, const QVariant &id)
{
    if (name == QLatin1String("events")) {
        auto e = Biz::EventsBiz().getSingle(id, false);
        e->setBibNumber(21);
        Biz::EventsBiz().update(e);
    } else if (name == QLatin1String("groups")) {
        auto g = Biz::GroupsBiz().getSingle(id, false);
        g->setIsStartGroup(true);
        Biz::GroupsBiz().update(g);
    } else if (name == QLatin1String("rankings")) {
        auto r = Biz::RankingsBiz().getSingle(id, false);
        r->setPenalty(2.5);
        Biz::RankingsBiz().update(r);
    } else if (name == QLatin1String("groupbibs")) {
        auto b = Biz::GroupBibsBiz().getSingle(id, false);
        b->setBibTo(29);
        Biz::GroupBibsBiz().update(b);
    } else if (name == QLatin1String("points")) {
        auto p = Biz::PointsBiz().getSingle(id, false);
        p->setValue(2.5);
        Biz::PointsBiz().update(p);
    } else if (name == QLatin1String("startinglists")) {
        auto s = Biz::StartingListsBiz().getSingle(id, false);
        s->setBibNumber(12);
        Biz::StartingListsBiz().update(s);
    } else {
        auto a = Biz::AthletesBiz().getSingle(id, false);
        a->setNation(QStringLiteral("ITA"));
        Biz::AthletesBiz().update(a);
    }
}

void TestModels::removeStoredRow(const QString &name, const QVariant &id)
{
    if (name == QLatin1String("events"))
        Biz::EventsBiz().remove(QSharedPointer<Entities::Event>::create(id));
    else if (name == QLatin1String("groups"))
        Biz::GroupsBiz().remove(QSharedPointer<Entities::Group>::create(id));
    else if (name == QLatin1String("rankings"))
        Biz::RankingsBiz().remove(QSharedPointer<Entities::Ranking>::create(id));
    else if (name == QLatin1String("groupbibs"))
        Biz::GroupBibsBiz().remove(QSharedPointer<Entities::GroupBib>::create(id));
    else if (name == QLatin1String("points"))
        Biz::PointsBiz().remove(QSharedPointer<Entities::Point>::create(id));
    else if (name == QLatin1String("startinglists"))
        Biz::StartingListsBiz().remove(QSharedPointer<Entities::StartingList>::create(id));
    else
        Biz::AthletesBiz().remove(QSharedPointer<Entities::Athlete>::create(id));
}

// Penalty and RankingPenalty always hold a number; a NaN written again still
// counts as a change; a text that is no number stores 0.
void TestModels::rankingRealColumns()
{
    addStoredRow(QStringLiteral("rankings"));
    Biz::RankingsListModel model;
    const QModelIndex row = model.index(0, 0);
    QCOMPARE(read(model, 0, "Penalty"), QVariant(0.0));
    QVERIFY(!read(model, 0, "Heat").isValid());
    QVERIFY(!read(model, 0, "EventIndex").isValid());

    // The file cannot hold a NaN in a required column: the write is refused
    // and the row keeps the number it had.
    const auto ranking = model.at(0);
    QSignalSpy penaltyChanged(ranking.data(), &Entities::Ranking::PenaltyChanged);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    {
        CriticalLog log;
        QVERIFY(!model.setData(row, nan, role(model, "Penalty")));
        QCOMPARE(log.take().size(), 1);
    }
    QCOMPARE(read(model, 0, "Penalty"), QVariant(0.0));
    QVERIFY(model.setData(row, 2.5, role(model, "Penalty")));
    QCOMPARE(read(model, 0, "Penalty"), QVariant(2.5));
    QVERIFY(penaltyChanged.size() >= 1);

    QVERIFY(model.setData(row, QStringLiteral("abc"), role(model, "RankingPenalty")));
    QCOMPARE(read(model, 0, "RankingPenalty"), QVariant(0.0));
    QCOMPARE(stored(QStringLiteral("Rankings"), QStringLiteral("idRanking"), m_lastStored,
                    QStringLiteral("RankingPenalty"))
                 .toDouble(),
             0.0);
}

// idRankingSet is written like any other column: one update moves a row to
// another set; without idRanking nothing happens.
void TestModels::rankingMovesToAnotherSet()
{
    addStoredRow(QStringLiteral("rankings"));
    Biz::RankingsListModel model;
    const QString other = newId();
    QVERIFY(!model.updateQmlObject({{"idRankingSet", other}}));
    QCOMPARE(read(model, 0, "idRankingSet").toString(), m_rankingSet.toString());
    QVERIFY(model.updateQmlObject({{"idRanking", m_lastStored}, {"idRankingSet", other}}));
    QCOMPARE(read(model, 0, "idRankingSet").toString(), other);
    QCOMPARE(stored(QStringLiteral("Rankings"), QStringLiteral("idRanking"), m_lastStored,
                    QStringLiteral("idRankingSet"))
                 .toString(),
             other);
}

void TestModels::groupUniqueRunIndexRefused()
{
    Biz::GroupsListModel model;
    QAbstractItemModelTester tester(&model);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    CriticalLog log;
    // Run 1, index 0 is the fixture's group.
    QVERIFY(!model.addQmlObject({{"idGroup", newId()}, {"Run", 1}, {"GroupIndex", 0}, {"idRace", m_race}}));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(inserted.size(), 0);
    QVERIFY(!log.take().isEmpty());

    QVERIFY(model.updateQmlObject({{"idGroup", m_group}, {"GroupName", "Masters"}}));
    QCOMPARE(read(model, 0, "GroupName"), QVariant(QStringLiteral("Masters")));
    QCOMPARE(read(model, 0, "Index"), QVariant(1));
    QCOMPARE(read(model, 0, "idRace").toString(), m_race.toString());
}

void TestModels::groupBibOfUnknownGroupRefused()
{
    Biz::GroupBibsListModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    CriticalLog log;
    QVERIFY(!model.addQmlObject({{"idGroupBib", newId()}, {"BibFrom", 1}, {"BibTo", 5}, {"idGroup", newId()}}));
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(inserted.size(), 0);
    QVERIFY(!model.updateQmlObject({{"idGroupBib", newId()}, {"BibFrom", 3}}));
    // Bounds are not checked against each other.
    QVERIFY(model.addQmlObject({{"idGroupBib", newId()}, {"BibFrom", 19}, {"BibTo", 10}, {"idGroup", m_group}}));
    QCOMPARE(read(model, 0, "BibFrom"), QVariant(qlonglong(19)));
    QCOMPARE(read(model, 0, "idGroup").toString(), m_group.toString());
}

// A relation edit puts a new object in place, so its change signal fires even
// for the id the row already had; the row then reads that id as text.
void TestModels::relationEditAlwaysSignals()
{
    addStoredRow(QStringLiteral("groupbibs"));
    Biz::GroupBibsListModel model;
    const auto bib = model.at(0);
    QSignalSpy groupChanged(bib.data(), &Entities::GroupBib::idGroupChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(model.index(0, 0), m_group, role(model, "idGroup")));
    QCOMPARE(groupChanged.size(), 1);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(read(model, 0, "idGroup").toString(), m_group.toString());

    // A group that is not stored is refused and the row keeps its group.
    CriticalLog log;
    QVERIFY(!model.setData(model.index(0, 0), newId(), role(model, "idGroup")));
    QCOMPARE(read(model, 0, "idGroup").toString(), m_group.toString());
}

// RowIndex of a point is required: null stores 0 and reads 0, never undefined.
void TestModels::pointRowIndexNeverUnset()
{
    Biz::PointsListModel model;
    const QString id = newId();
    QVERIFY(model.addQmlObject({{"idPoint", id}, {"idRace", m_race}}));
    QCOMPARE(read(model, 0, "RowIndex"), QVariant(qlonglong(0)));
    QVERIFY(!read(model, 0, "BibNumber").isValid());
    QVERIFY(model.setData(model.index(0, 0), 4, role(model, "RowIndex")));
    QVERIFY(model.setData(model.index(0, 0), nullValue(), role(model, "RowIndex")));
    QCOMPARE(read(model, 0, "RowIndex"), QVariant(qlonglong(0)));
    QCOMPARE(stored(QStringLiteral("Points"), QStringLiteral("idPoint"), id, QStringLiteral("RowIndex")).toInt(), 0);
    QVERIFY(model.setData(model.index(0, 0), QStringLiteral("abc"), role(model, "Value")));
    QCOMPARE(read(model, 0, "Value"), QVariant(0.0));
    QVERIFY(model.clear());
    QCOMPARE(Biz::PointsBiz().list(false).size(), 0);
    QVERIFY(model.clear()); // no rows: the table is left alone
}

// Start time and gap are date-times that QML reads back as dates; the four
// keys the start-list page sends add a last row with the rest undefined.
void TestModels::startingListDates()
{
    Biz::StartingListsListModel model;
    QAbstractItemModelTester tester(&model);
    const QString id = newId();
    QVERIFY(model.addQmlObject({{"idRace", m_race}, {"idStartingList", id}, {"Run", 1}, {"RowIndex", 1}}));
    QCOMPARE(read(model, 0, "RowIndex"), QVariant(qlonglong(1)));
    QVERIFY(!read(model, 0, "BibNumber").isValid());
    QVERIFY(!read(model, 0, "StartTime").isValid());
    QVERIFY(!read(model, 0, "idAthlete").isValid());

    const QDateTime start(QDate(2024, 5, 1), QTime(10, 30, 15));
    QVERIFY(model.setData(model.index(0, 0), start, role(model, "StartTime")));
    QCOMPARE(read(model, 0, "StartTime").toDateTime(), start);
    model.refresh();
    QCOMPARE(read(model, 0, "StartTime").toDateTime(), start);
    QVERIFY(model.setData(model.index(0, 0), QVariant(), role(model, "StartTime")));
    QVERIFY(!read(model, 0, "StartTime").isValid());
    QVERIFY(stored(QStringLiteral("StartingLists"), QStringLiteral("idStartingList"), id, QStringLiteral("StartTime"))
                .isNull());

    QVERIFY(model.setData(model.index(0, 0), m_athlete, role(model, "idAthlete")));
    QCOMPARE(read(model, 0, "idAthlete").toString(), m_athlete.toString());
    QVERIFY(model.removeRows(0, 1));
    QCOMPARE(model.rowCount(), 0);
}

void TestModels::athleteTextColumns()
{
    Biz::AthletesListModel model;
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex row = model.index(0, 0);
    QVERIFY(model.setData(row, QString(""), role(model, "Surname")));
    QCOMPARE(read(model, 0, "Surname"), QVariant(QString("")));
    QVERIFY(model.setData(row, nullValue(), role(model, "Surname")));
    QVERIFY(!read(model, 0, "Surname").isValid());
    QVERIFY(model.setData(row, QStringLiteral("12"), role(model, "BibNumber")));
    QCOMPARE(read(model, 0, "BibNumber"), QVariant(qlonglong(12)));

    // The athlete page's map: several columns in one update.
    QVERIFY(model.updateQmlObject({{"idRace", m_race},
                                   {"idAthlete", m_athlete},
                                   {"BibNumber", 8},
                                   {"Surname", "Bianchi"},
                                   {"Name", "Anna"},
                                   {"Nation", "SUI"},
                                   {"AuxiliaryName", "A."}}));
    QCOMPARE(read(model, 0, "Surname"), QVariant(QStringLiteral("Bianchi")));
    QCOMPARE(read(model, 0, "BibNumber"), QVariant(qlonglong(8)));
    const auto stored = Biz::AthletesBiz().getSingle(m_athlete, false);
    QCOMPARE(stored->getName(), boost::optional<QString>(QStringLiteral("Anna")));
    QVERIFY(!model.updateQmlObject({{"Surname", "Nobody"}}));
    QVERIFY(!model.updateQmlObject({{"idAthlete", newId()}, {"Surname", "Nobody"}}));
}

// Refusing a write of "Index" (or any role outside the table) takes nothing
// and leaves the rows' lock free for another thread.
void TestModels::writingIndexLeavesTheLockFree()
{
    Biz::AthletesListModel model;
    QVERIFY(!model.setData(model.index(0, 0), 5, 256));
    QVERIFY(!model.setData(model.index(0, 0), 5, Qt::DisplayRole));
    QVERIFY(!model.setData(model.index(0, 0), 5, 257 + 14));
    QVERIFY(!model.setData(model.index(4, 0), 5, 258));
    QVERIFY(!model.data(model.index(0, 0), Qt::DisplayRole).isValid());
    bool locked = false;
    std::unique_ptr<QThread> other(QThread::create([&] {
        model.lock();
        locked = true;
        model.unlock();
    }));
    other->start();
    QVERIFY(other->wait(5000));
    QVERIFY(locked);
}

void TestModels::listByProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("versionType");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("stopwatch") << "ST" << 0 << QStringList{"ST_ST", "ST_AS", "ST_NS"}
                               << QStringList{"Standard", "Alpine Ski", "Nordic Ski"};
    QTest::newRow("backup") << "BK" << 0 << QStringList{"BK_ST"} << QStringList{"Standard"};
    QTest::newRow("other edition") << "ST" << 1 << QStringList() << QStringList();
    QTest::newRow("vintage edition") << "ST" << 2 << QStringList() << QStringList();
    QTest::newRow("unknown program") << "XX" << 0 << QStringList() << QStringList();
}

void TestModels::listByProgram()
{
    QFETCH(QString, program);
    QFETCH(int, versionType);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, names);
    UI::ConfigurationsListModelEx model;
    const int rows = model.rowCount();
    QVERIFY(rows >= 4);
    QSignalSpy anySignal(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVariantList list;
    QVERIFY(QMetaObject::invokeMethod(&model, "listByProgram", Q_RETURN_ARG(QVariantList, list),
                                      Q_ARG(QString, program), Q_ARG(int, versionType)));
    QCOMPARE(list.size(), ids.size());
    for (int i = 0; i < list.size(); ++i) {
        const QVariantMap entry = list.at(i).toMap();
        QCOMPARE(entry.keys(), (QStringList{"ConfigurationName", "idConfiguration"}));
        QCOMPARE(entry.value("idConfiguration").toString(), ids.at(i));
        QCOMPARE(entry.value("ConfigurationName").toString(), names.at(i));
    }
    QCOMPARE(model.rowCount(), rows);
    QCOMPARE(anySignal.size() + changed.size(), 0);
}

// The races of the file are there at once; a new one is added as a row.
void TestModels::racesModelLoadsAtOnce()
{
    UI::RacesListModelEx model;
    QAbstractItemModelTester tester(&model);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(read(model, 0, "idRace").toString(), m_race.toString());
    // Loaded without relations: the configuration reads by its id.
    QCOMPARE(read(model, 0, "idConfiguration").toString(), QStringLiteral("ST_ST"));
    const QString id = newId();
    QVERIFY(model.addQmlObject({{"idRace", id}, {"RaceName", "Second"}, {"idConfiguration", "BK_ST"}}, false));
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(read(model, 1, "RaceName"), QVariant(QStringLiteral("Second")));
    CriticalLog log;
    QVERIFY(!model.addQmlObject({{"idRace", newId()}, {"idConfiguration", "NO_SUCH"}}, true));
    QCOMPARE(model.rowCount(), 2);
}

// Creating and opening a race hand the stored race, with its configuration
// and program, to the application; an unknown race is refused.
void TestModels::raceHandedToTheApplication()
{
    UI::RacesListModelEx model;
    {
        CriticalLog log;
        QVERIFY(!model.loadFromIdRace(m_race)); // no application object
        QCOMPARE(log.take().size(), 1);
    }
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvix"));
    UI::application = QSharedPointer<UI::Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), nullptr);
    auto done = qScopeGuard([] {
        UI::application->deleteVars();
        UI::application.reset();
    });

    QVERIFY(model.load({{"idRace", m_race}, {"Path", "x.qvb"}, {"RaceName", "Main"}}));
    QVERIFY(UI::application->isRaceExist());
    QCOMPARE(UI::application->idRace().toString(), m_race.toString());

    const QString id = newId();
    QVERIFY(model.addQmlObject({{"idRace", id}, {"idConfiguration", "BK_ST"}, {"RaceName", "New"}}, true,
                               QString()));
    QCOMPARE(UI::application->idRace().toString(), id);
    {
        // A preset file that is not there leaves the race unopened.
        CriticalLog log;
        QVERIFY(!model.addQmlObject({{"idRace", newId()}, {"idConfiguration", "BK_ST"}, {"RaceName", "Other"}}, true,
                                    QStringLiteral("no-such-preset.qvi")));
        QVERIFY(!log.take().isEmpty());
    }
    QVERIFY(!model.loadFromIdRace(newId()));
    QVERIFY(!model.load({{"RaceName", "no id"}}));
    UI::application->closeRace(false);
}

QTEST_MAIN(TestModels)

#include "tst_models.moc"
