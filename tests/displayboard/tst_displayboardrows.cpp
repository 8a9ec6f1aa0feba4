// The board rows of a race (documents, export and import, the settings
// pages' operations), the catalogue list, the settings check and the presets.
#include "application.h"
#include "availabledisplayboardslistmodel.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "displayboard.h"
#include "displayboardslistmodelex.h"
#include "displayboardslistsproxymodel.h"
#include "entitymetatypes.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "runningdisplayboard.h"
#include "runningrace.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
using daofixture::newId;
using daofixture::raceRef;

namespace {

QVariant addBoardsRace(const QString &name)
{
    auto race = raceRef(newId());
    race->setRaceName(name);
    race->setRaceDate(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    race->setIdConfiguration(QSharedPointer<Entities::Configuration>::create(QStringLiteral("ST_ST")));
    Biz::RacesBiz().add(race);
    return race->getIdRace();
}

// Catalogue ids with no function of their own, used for made-up entries.
constexpr unsigned PlainNameId = 95;
constexpr unsigned NameWithDataId = 132;

// A race that is not opened, its board and its two settings models.
struct Rows
{
    explicit Rows(const QVariant &raceId, uint kind = 10)
        : race(QSharedPointer<RunningRace>::create(nullptr, Biz::RacesBiz().getSingle(raceId, false), true))
    {
        race->setProgramKind(kind);
        board = std::make_unique<RunningDisplayboard>(race.data());
        model = std::make_unique<DisplayboardsListModelEx>(race.data(), board.get());
        race->displayboardsModel = model.get();
        board->refreshModels();
        catalogue = std::make_unique<AvailableDisplayboardsListModel>(race.data(), board.get());
        board->catalogue.insert(PlainNameId, [](DisplayboardCommand c, unsigned) -> QVariant {
            return c.operation == DisplayboardOperation::Name ? QVariant(QStringLiteral("Plain")) : QVariant();
        });
        board->catalogue.insert(NameWithDataId, [](DisplayboardCommand c, unsigned row) -> QVariant {
            if (c.operation == DisplayboardOperation::NameWithData)
                return QStringLiteral("From %1").arg(row);
            return c.operation == DisplayboardOperation::Name ? QVariant(QStringLiteral("Named")) : QVariant();
        });
    }
    ~Rows()
    {
        catalogue.reset();
        race->displayboardsModel = nullptr;
        board.reset();
        model.reset();
    }

    // (RowIndex, DisplayboardIndex, Data or -100 for none) of every row, in list order.
    QList<QList<qlonglong>> rows() const
    {
        QList<QList<qlonglong>> result;
        for (int i = 0; i < model->rowCount(); ++i) {
            const auto row = model->get(i);
            result.append({row->getRowIndex(), row->getDisplayboardIndex(), row->getData().value_or(-100)});
        }
        return result;
    }
    // What the table holds for the race, whatever the model shows.
    int storedCount() const { return int(Biz::DisplayboardsBiz().listFilter(race->getIdRace()).size()); }

    QSharedPointer<RunningRace> race;
    std::unique_ptr<RunningDisplayboard> board;
    std::unique_ptr<DisplayboardsListModelEx> model;
    std::unique_ptr<AvailableDisplayboardsListModel> catalogue;
};

QJsonObject row(const QJsonValue &rowIndex, const QJsonValue &function)
{
    QJsonObject object{{QStringLiteral("idDisplayboard"), newId()}};
    if (!rowIndex.isUndefined())
        object.insert(QStringLiteral("RowIndex"), rowIndex);
    if (!function.isUndefined())
        object.insert(QStringLiteral("DisplayboardIndex"), function);
    return object;
}

QJsonObject with(QJsonObject object, const char *key, const QJsonValue &value)
{
    if (value.isUndefined())
        object.remove(QLatin1String(key));
    else
        object.insert(QLatin1String(key), value);
    return object;
}

QString envelope(const QJsonArray &data, const QString &type = QStringLiteral("Displayboards"))
{
    const QJsonObject root{{QStringLiteral("Header"),
                            QJsonObject{{QStringLiteral("Type"), type}, {QStringLiteral("Section"), QString()},
                                        {QStringLiteral("ID"), newId()}}},
                           {QStringLiteral("Data"), data}};
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

} // namespace

class TestDisplayboardRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void documents_data();
    void documents();
    void exportAndImport();
    void rowsFromAnotherThread();
    void setRows_data();
    void setRows();
    void freeRowIndex_data();
    void freeRowIndex();
    void rolesAndChecks();
    void loadList_data();
    void loadList();
    void singleIdQuestions();
    void speedRules_data();
    void speedRules();
    void presets();
    void settingsProperties();

private:
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_raceId;
    QVariant m_otherRaceId;
};

void TestDisplayboardRows::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixDisplayboardRows"));
    Entities::registerMetaTypes();
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), nullptr);
    RunningRace::setPumpInterval(0);
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    m_raceId = addBoardsRace(QStringLiteral("Rows"));
    m_otherRaceId = addBoardsRace(QStringLiteral("Other"));
}

void TestDisplayboardRows::cleanupTestCase()
{
    m_file.reset();
    Dal_QxORM::closeThreadConnection();
    application->deleteVars();
    application.reset();
}

void TestDisplayboardRows::init()
{
    Rows r(m_raceId);
    r.model->clear();
}

void TestDisplayboardRows::documents_data()
{
    QTest::addColumn<QString>("text");
    // Rows after the document, or empty with stored false when refused.
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QList<QList<qlonglong>>>("expected");

    const QJsonObject a = row(2, 83);
    const QList<QList<qlonglong>> before{{0, 0, -100}};
    QTest::newRow("two rows") << envelope({a, with(row(15, 328), "Data", 7)}) << true
                              << QList<QList<qlonglong>>{{2, 83, -100}, {15, 328, 7}};
    QTest::newRow("framed") << QStringLiteral("\t") + envelope({row(1, 2)}) + QChar(2) << true
                            << QList<QList<qlonglong>>{{1, 2, -100}};
    QTest::newRow("no id gets one") << envelope({with(row(3, 0), "idDisplayboard", QJsonValue::Undefined)}) << true
                                    << QList<QList<qlonglong>>{{3, 0, -100}};
    QTest::newRow("null IP and Data") << envelope({with(with(row(4, 1), "IPAddress", QJsonValue::Null), "Data",
                                                        QJsonValue::Null)})
                                      << true << QList<QList<qlonglong>>{{4, 1, -100}};
    QTest::newRow("negative Data of a preset") << envelope({with(row(0, 8), "Data", -2)}) << true
                                               << QList<QList<qlonglong>>{{0, 8, -2}};
    QTest::newRow("empty list") << envelope({}) << true << QList<QList<qlonglong>>{};
    QTest::newRow("row 16") << envelope({row(16, 0)}) << false << before;
    QTest::newRow("row -1") << envelope({row(-1, 0)}) << false << before;
    QTest::newRow("id 329") << envelope({row(0, 329)}) << false << before;
    QTest::newRow("id -1") << envelope({row(0, -1)}) << false << before;
    QTest::newRow("RowIndex missing") << envelope({row(QJsonValue::Undefined, 0)}) << false << before;
    QTest::newRow("DisplayboardIndex null") << envelope({row(1, QJsonValue::Null)}) << false << before;
    QTest::newRow("RowIndex as text") << envelope({row(QStringLiteral("1"), 0)}) << false << before;
    QTest::newRow("RowIndex fraction") << envelope({row(1.5, 0)}) << false << before;
    QTest::newRow("Data as text") << envelope({with(row(1, 0), "Data", QStringLiteral("3"))}) << false << before;
    QTest::newRow("IP as number") << envelope({with(row(1, 0), "IPAddress", 10)}) << false << before;
    QTest::newRow("id no UUID") << envelope({with(row(1, 0), "idDisplayboard", QStringLiteral("x'; DROP"))}) << false
                                << before;
    QTest::newRow("id twice") << envelope({a, with(row(3, 0), "idDisplayboard", a.value(QStringLiteral("idDisplayboard")))})
                              << false << before;
    QTest::newRow("one bad of two") << envelope({row(1, 0), row(1, 400)}) << false << before;
    QTest::newRow("element no object") << envelope({QJsonValue(5)}) << false << before;
    QTest::newRow("wrong Type") << envelope({row(1, 0)}, QStringLiteral("Athletes")) << false << before;
    QTest::newRow("no Type") << QStringLiteral("{\"Header\":{},\"Data\":[]}") << false << before;
    QTest::newRow("Data no array") << QStringLiteral("{\"Header\":{\"Type\":\"Displayboards\"},\"Data\":5}") << false
                                   << before;
    QTest::newRow("no JSON") << QStringLiteral("Displayboards") << false << before;
}

void TestDisplayboardRows::documents()
{
    QFETCH(QString, text);
    QFETCH(bool, stored);
    QFETCH(QList<QList<qlonglong>>, expected);
    Rows r(m_raceId);
    QAbstractItemModelTester tester(r.model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(r.model->set(0, 0));
    QCOMPARE(r.model->parseNetData(text), stored);
    QCOMPARE(r.rows(), expected);
    QCOMPARE(r.storedCount(), expected.size());
    // The same through the row array alone, as the mirroring link hands it over.
    if (stored) {
        QJsonArray data = QJsonDocument::fromJson(text.trimmed().remove(QChar(2)).toUtf8())
                              .object()
                              .value(QStringLiteral("Data"))
                              .toArray();
        QCOMPARE(r.model->applyRows(data), DisplayboardsListModelEx::Applied::Stored);
        QCOMPARE(r.rows(), expected);
    }
}

void TestDisplayboardRows::exportAndImport()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.json"));
    const QString second = dir.filePath(QStringLiteral("second.json"));
    QString exportedId;
    QList<QList<qlonglong>> exported;
    QStringList ids;
    {
        Rows r(m_raceId);
        QVERIFY(r.model->parseNetData(envelope({with(with(row(0, 0), "IPAddress", QStringLiteral("10.0.0.9")), "Data", 4),
                                                row(5, 83)})));
        exported = r.rows();
        for (int i = 0; i < r.model->rowCount(); ++i)
            ids.append(r.model->get(i)->getIdDisplayboard().toString());
        QVERIFY(r.model->exportToFile(first));
        QVERIFY(r.model->exportToFile(second));
        QFile a(first), b(second);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QJsonObject da = QJsonDocument::fromJson(a.readAll()).object();
        const QJsonObject db = QJsonDocument::fromJson(b.readAll()).object();
        QCOMPARE(da.value(QStringLiteral("Data")), db.value(QStringLiteral("Data")));
        QVERIFY(da.value(QStringLiteral("Header")).toObject().value(QStringLiteral("ID"))
                != db.value(QStringLiteral("Header")).toObject().value(QStringLiteral("ID")));
        QCOMPARE(da.value(QStringLiteral("Header")).toObject().value(QStringLiteral("Type")).toString(),
                 QStringLiteral("Displayboards"));
        r.model->clear();
        QCOMPARE(r.model->rowCount(), 0);
        QVERIFY(r.model->importFromFile(first));
        QCOMPARE(r.rows(), exported);
        QCOMPARE(r.model->get(0)->getIPAddress_(), QStringLiteral("10.0.0.9"));
        QCOMPARE(r.model->get(0)->getIdDisplayboard().toString(), ids.at(0));
        QCOMPARE(r.model->get(1)->getIdDisplayboard().toString(), ids.at(1));
        QVERIFY(r.board->hasRowFunction(5));
        QVERIFY(r.board->hasZelk());

        // Not board rows, or no file: false and nothing changed.
        const QString athletes = dir.filePath(QStringLiteral("athletes.json"));
        QFile out(athletes);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(envelope({row(1, 1)}, QStringLiteral("Athletes")).toUtf8());
        out.close();
        QVERIFY(!r.model->importFromFile(athletes));
        QVERIFY(!r.model->importFromFile(dir.filePath(QStringLiteral("missing.json"))));
        QVERIFY(!r.model->exportToFile(dir.filePath(QStringLiteral("no/such/folder/x.json"))));
        QCOMPARE(r.rows(), exported);
    }
    // Another race of the file takes a copy of the rows: the first race keeps its own.
    {
        Rows other(m_otherRaceId);
        QVERIFY(other.model->importFromFile(first));
        QCOMPARE(other.rows(), exported);
        QVERIFY(!ids.contains(other.model->get(0)->getIdDisplayboard().toString()));
        other.model->clear();
    }
    Rows again(m_raceId);
    QCOMPARE(again.rows(), exported);
}

void TestDisplayboardRows::rowsFromAnotherThread()
{
    Rows r(m_raceId);
    QAbstractItemModelTester tester(r.model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(r.model->set(0, 0));
    bool stored = false;
    bool refused = true;
    QThread *worker = QThread::create([&] {
        refused = r.model->applyRows({row(16, 0)}) == DisplayboardsListModelEx::Applied::Refused;
        stored = r.model->convertJSonArray({row(1, 2), row(3, 4)});
        Dal_QxORM::closeThreadConnection();
    });
    worker->start();
    QTRY_VERIFY(worker->isFinished());
    delete worker;
    QVERIFY(refused);
    QVERIFY(stored);
    QTRY_COMPARE(r.rows(), (QList<QList<qlonglong>>{{1, 2, -100}, {3, 4, -100}}));
    for (int i = 0; i < r.model->rowCount(); ++i)
        QCOMPARE(r.model->get(i)->thread(), r.model->thread());
}

void TestDisplayboardRows::setRows_data()
{
    QTest::addColumn<QVariantList>("calls"); // each a list of (row, id, data)
    QTest::addColumn<QList<bool>>("results");
    QTest::addColumn<QList<QList<qlonglong>>>("expected");

    const QVariant none;
    QTest::newRow("append twice") << QVariantList{QVariantList{none, 7, none}, QVariantList{none, 9, none}}
                                  << QList<bool>{true, true}
                                  << QList<QList<qlonglong>>{{0, 7, -100}, {1, 9, -100}};
    QTest::newRow("add change remove")
        << QVariantList{QVariantList{4, 12, 3}, QVariantList{4, 12, none}, QVariantList{4, 13, 999}}
        << QList<bool>{true, true, true} << QList<QList<qlonglong>>{{4, 13, 999}};
    QTest::newRow("remove twice") << QVariantList{QVariantList{4, 12, 3}, QVariantList{4, none, none},
                                                  QVariantList{4, none, none}}
                                  << QList<bool>{true, true, true} << QList<QList<qlonglong>>{};
    QTest::newRow("null data is none") << QVariantList{QVariantList{2, 1, QVariant::fromValue(nullptr)}}
                                       << QList<bool>{true} << QList<QList<qlonglong>>{{2, 1, -100}};
    QTest::newRow("address 16") << QVariantList{QVariantList{16, 1, none}} << QList<bool>{false}
                                << QList<QList<qlonglong>>{};
    QTest::newRow("address text") << QVariantList{QVariantList{QStringLiteral("A"), 1, none}} << QList<bool>{false}
                                  << QList<QList<qlonglong>>{};
    QTest::newRow("data 0") << QVariantList{QVariantList{1, 1, 0}} << QList<bool>{false} << QList<QList<qlonglong>>{};
    QTest::newRow("data 1000") << QVariantList{QVariantList{1, 1, 1000}} << QList<bool>{false}
                               << QList<QList<qlonglong>>{};
    QTest::newRow("change refused keeps row") << QVariantList{QVariantList{1, 1, 5}, QVariantList{1, 2, -1}}
                                              << QList<bool>{true, false} << QList<QList<qlonglong>>{{1, 1, 5}};
    QTest::newRow("id 329") << QVariantList{QVariantList{1, 329, none}} << QList<bool>{false}
                            << QList<QList<qlonglong>>{};
    QVariantList full;
    QList<bool> fullResults;
    QList<QList<qlonglong>> fullRows;
    for (int i = 0; i < 16; ++i) {
        full.append(QVariant(QVariantList{none, 0, none}));
        fullResults.append(true);
        fullRows.append({i, 0, -100});
    }
    full.append(QVariant(QVariantList{none, 0, none}));
    fullResults.append(false);
    QTest::newRow("no free address") << full << fullResults << fullRows;
}

void TestDisplayboardRows::setRows()
{
    QFETCH(QVariantList, calls);
    QFETCH(QList<bool>, results);
    QFETCH(QList<QList<qlonglong>>, expected);
    Rows r(m_raceId);
    for (int i = 0; i < calls.size(); ++i) {
        const QVariantList call = calls.at(i).toList();
        QCOMPARE(r.model->set(call.at(0), call.at(1), call.at(2)), results.at(i));
    }
    QCOMPARE(r.rows(), expected);
    QCOMPARE(r.storedCount(), expected.size());
}

void TestDisplayboardRows::freeRowIndex_data()
{
    QTest::addColumn<QList<int>>("addresses");
    QTest::addColumn<int>("free");
    QList<int> all;
    for (int i = 0; i < 16; ++i)
        all.append(i);
    QTest::newRow("empty") << QList<int>{} << 0;
    QTest::newRow("0 and 3") << QList<int>{0, 3} << 4;
    QTest::newRow("15 alone") << QList<int>{15} << 0;
    QTest::newRow("0 and 15") << QList<int>{0, 15} << 1;
    QTest::newRow("all") << all << 16;
}

void TestDisplayboardRows::freeRowIndex()
{
    QFETCH(QList<int>, addresses);
    QFETCH(int, free);
    Rows r(m_raceId);
    for (int address : addresses)
        QVERIFY(r.model->set(address, 0));
    QCOMPARE(r.model->getFreeRowIndex(), free);
}

void TestDisplayboardRows::rolesAndChecks()
{
    Rows r(m_raceId);
    QVERIFY(!r.model->checkSameRow());
    QVERIFY(!r.model->checkSameIPAddress());
    QVERIFY(r.model->getData(0).isEmpty());
    QVERIFY(r.model->parseNetData(envelope({row(0, 0), row(1, int(PlainNameId)), row(2, int(NameWithDataId)),
                                            with(row(3, 83), "IPAddress", QStringLiteral("10.0.0.1")),
                                            with(row(4, 83), "IPAddress", QStringLiteral("10.0.0.1 "))})));
    const auto names = r.model->roleNames();
    QCOMPARE(names.value(256), QByteArray("Index"));
    QCOMPARE(names.value(262), QByteArray("idRace"));
    QCOMPARE(names.value(356), QByteArray("DisplayType"));
    QCOMPARE(names.value(358), QByteArray("Visualization"));
    const QVariantMap first = r.model->getData(0);
    QCOMPARE(first.value(QStringLiteral("DisplayType")).toString(), QStringLiteral("Sanvel"));
    QCOMPARE(first.value(QStringLiteral("Visualization")).toString(), QStringLiteral("Running Time"));
    QCOMPARE(first.value(QStringLiteral("Index")).toInt(), 1);
    QCOMPARE(first.value(QStringLiteral("idRace")).toString(), m_raceId.toString());
    QCOMPARE(r.model->getData(1).value(QStringLiteral("Visualization")).toString(), QStringLiteral("Plain"));
    QCOMPARE(r.model->getData(2).value(QStringLiteral("Visualization")).toString(), QStringLiteral("From 2"));
    QCOMPARE(r.model->getData(3).value(QStringLiteral("DisplayType")).toString(), QStringLiteral("ZELK"));
    QVERIFY(!r.model->checkSameRow());
    QVERIFY(!r.model->checkSameIPAddress());
    QVERIFY(r.model->set(4, 83));
    QVERIFY(r.model->get(4)->getIPAddress()); // set keeps the board's address
    QVERIFY(r.model->parseNetData(envelope({with(row(3, 0), "IPAddress", QStringLiteral("10.0.0.1")),
                                            with(row(3, 1), "IPAddress", QStringLiteral("10.0.0.1"))})));
    QVERIFY(r.model->checkSameRow());
    QVERIFY(r.model->checkSameIPAddress());
    // Two rows at one address: the first in list order is the one changed.
    QVERIFY(r.model->set(3, 5));
    QCOMPARE(r.rows(), (QList<QList<qlonglong>>{{3, 5, -100}, {3, 1, -100}}));

    // The proxy of one race.
    DisplayboardsListsProxyModel proxy;
    proxy.classBegin();
    proxy.setSourceModel(r.model.get());
    proxy.componentComplete();
    QCOMPARE(proxy.rowCount(), 2);
    QSignalSpy changed(&proxy, &DisplayboardsListsProxyModel::idRaceChanged);
    proxy.setIdRace(m_otherRaceId);
    QCOMPARE(proxy.rowCount(), 0);
    proxy.setIdRace(m_otherRaceId);
    QCOMPARE(changed.count(), 1);
    proxy.setIdRace(m_raceId);
    QCOMPARE(proxy.rowCount(), 2);
}

void TestDisplayboardRows::loadList_data()
{
    QTest::addColumn<uint>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QList<uint>>("mustHave");
    for (uint kind : {0u, 5u, 10u, 11u}) {
        for (int number : {1, 2}) {
            for (const char *info : {"Sanvel", "Dorgan", "ZELK", "sanvel"}) {
                QList<uint> mustHave;
                if (kind == 11 && number == 1 && QByteArray(info) == "Sanvel")
                    mustHave = {0};
                QTest::addRow("kind %u, %d, %s", kind, number, info) << kind << number << QString::fromLatin1(info)
                                                                      << mustHave;
            }
        }
    }
    QTest::newRow("number 0") << 10u << 0 << QStringLiteral("ZELK") << QList<uint>{};
}

void TestDisplayboardRows::loadList()
{
    QFETCH(uint, kind);
    QFETCH(int, number);
    QFETCH(QString, info);
    QFETCH(QList<uint>, mustHave);
    Rows r(m_raceId, kind);
    // What the catalogue says of itself, asked here one id after the other.
    QList<uint> expected;
    for (auto it = r.board->catalogue.begin(); it != r.board->catalogue.end(); ++it) {
        DisplayboardCommand query;
        query.listQuery = 1;
        query.operation = DisplayboardOperation::ProgramKinds;
        const QVariant programs = it.value()(query, 3);
        query.operation = DisplayboardOperation::Number;
        const int elements = it.value()(query, 3).toInt();
        query.operation = DisplayboardOperation::BoardModel;
        const QString model = it.value()(query, 3).toString();
        bool offered = false;
        for (const QVariant &p : programs.toList())
            offered = offered || p.toUInt() == kind;
        if (programs.isValid() && offered && number != 0 && elements == number && model == info)
            expected.append(it.key());
    }
    for (uint id : mustHave)
        QVERIFY2(expected.contains(id), qPrintable(QString::number(id)));

    AvailableDisplayboardsListsProxyModel proxy;
    proxy.classBegin();
    proxy.setSourceModel(r.catalogue.get());
    proxy.componentComplete();
    QAbstractItemModelTester tester(r.catalogue.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    r.catalogue->loadList(3, 1, QStringLiteral("ZELK"));
    r.catalogue->loadList(3, number, info);
    QList<uint> listed;
    for (int i = 0; i < r.catalogue->rowCount(); ++i)
        listed.append(r.catalogue->getData(i).value(QStringLiteral("Index")).toUInt());
    QCOMPARE(listed, expected);
    // The attached proxy follows without being detached.
    QCOMPARE(proxy.rowCount(), expected.size());
    for (int i = 0; i < r.catalogue->rowCount(); ++i) {
        const QVariantMap entry = r.catalogue->getData(i);
        QCOMPARE(entry.value(QStringLiteral("Info")).toString(), info);
        QCOMPARE(entry.value(QStringLiteral("Number")).toInt(), number);
        QVERIFY(!entry.value(QStringLiteral("Visualization")).toString().isEmpty());
    }
    if (!expected.isEmpty()) {
        proxy.setNumber(number == 1 ? 2 : 1);
        QCOMPARE(proxy.rowCount(), 0);
        proxy.setNumber(QVariant());
        proxy.setInfo(info);
        QCOMPARE(proxy.rowCount(), expected.size());
    }
}

void TestDisplayboardRows::singleIdQuestions()
{
    Rows r(m_raceId);
    QCOMPARE(r.catalogue->getDisplayboardVisualization(0), QStringLiteral("Running Time"));
    QCOMPARE(r.catalogue->getDisplayboardVisualization(int(PlainNameId)), QStringLiteral("Plain"));
    const int before = int(r.board->catalogue.size());
    QCOMPARE(r.catalogue->askDataRole(4000), QString());
    QCOMPARE(r.catalogue->getDisplayboardVisualizationRow1(-1), QString());
    QCOMPARE(int(r.board->catalogue.size()), before);
    QCOMPARE(r.catalogue->askDataRole(0), QString());
    const QVariantMap outside = r.catalogue->getData(5);
    QCOMPARE(outside.size(), r.catalogue->roleNames().size());
    for (const QVariant &value : outside)
        QVERIFY(!value.isValid());
}

void TestDisplayboardRows::speedRules_data()
{
    QTest::addColumn<QList<int>>("ids"); // board row i shows ids[i]
    QTest::addColumn<bool>("resetSpeed");
    QTest::addColumn<int>("speed");
    QTest::addColumn<bool>("zelk");
    QTest::addColumn<bool>("osm6");
    QTest::addColumn<bool>("clock");
    QTest::newRow("ZELK reset") << QList<int>{0, 83} << true << 2400 << true << false << false;
    QTest::newRow("ZELK kept") << QList<int>{83} << false << 4800 << true << false << false;
    QTest::newRow("OSM6") << QList<int>{222} << true << 9600 << false << true << false;
    QTest::newRow("ARES") << QList<int>{122} << true << 9600 << false << true << false;
    QTest::newRow("ZELK then OSM6") << QList<int>{83, 222} << true << 9600 << true << true << false;
    QTest::newRow("OSM6 then ZELK") << QList<int>{123, 308} << true << 2400 << true << true << false;
    QTest::newRow("clock") << QList<int>{300} << true << 4800 << false << false << true;
    QTest::newRow("text tab") << QList<int>{0} << true << 4800 << false << false << false;
}

void TestDisplayboardRows::speedRules()
{
    QFETCH(QList<int>, ids);
    QFETCH(bool, resetSpeed);
    QFETCH(int, speed);
    QFETCH(bool, zelk);
    QFETCH(bool, osm6);
    QFETCH(bool, clock);
    Rows r(m_raceId);
    QJsonArray rows;
    for (int i = 0; i < ids.size(); ++i)
        rows.append(row(i, ids.at(i)));
    QVERIFY(r.model->convertJSonArray(rows));
    // Rows without functions count for nothing.
    QVERIFY(!r.board->hasZelk() && !r.board->hasOSM6());
    r.board->recreateBdispFunctions();
    r.board->serialSpeed = 4800;
    r.board->hasPendrelBoard = !clock;
    r.board->rotatingPosition = 5;
    r.board->checkSelectedDisplayboards(resetSpeed);
    QCOMPARE(r.board->serialSpeed, speed);
    QCOMPARE(r.board->hasZelk(), zelk);
    QCOMPARE(r.board->hasOSM6(), osm6);
    QCOMPARE(r.board->hasPendrelBoard, clock);
    QCOMPARE(r.board->hasClockRow, clock);
    QCOMPARE(r.board->rotatingPosition.load(), 0u);
    QVERIFY(r.board->widthSum >= 10);
}

void TestDisplayboardRows::presets()
{
    Rows r(m_raceId, 5);
    r.board->presetSwimming1SanvelForRank();
    QList<QList<qlonglong>> rank;
    for (int i = 1; i <= 10; ++i)
        rank.append({i, 116, -100});
    QCOMPARE(r.rows(), rank);
    QVERIFY(!r.board->hasRowFunction(0));
    QVERIFY(r.board->hasRowFunction(10));

    r.board->presetSwimming1DorganLEDMediumForRankFixed();
    QCOMPARE(r.rows(), (QList<QList<qlonglong>>{{0, 202, -1}, {1, 316, 1}, {2, 316, 3}, {3, 316, 5}, {4, 316, 7},
                                                {5, 316, 9}}));
    r.board->presetSwimming2DorganLEDSmallForRankFixed();
    QCOMPARE(r.rows(), (QList<QList<qlonglong>>{{0, 8, -2}, {1, 320, 1}, {2, 320, 4}, {3, 320, 7}, {4, 320, 10}}));
    const QString firstId = r.model->get(0)->getIdDisplayboard().toString();
    r.board->presetSwimming2DorganLEDSmallForRankFixed();
    QVERIFY(r.model->get(0)->getIdDisplayboard().toString() != firstId);

    // A Zelk preset adapts the speed; without replace the rows stay.
    r.board->serialSpeed = 9600;
    r.board->presetSwimmingZelkForRank();
    QCOMPARE(r.model->rowCount(), 10);
    QCOMPARE(r.board->serialSpeed, 2400);
    r.board->applyPreset(QList<int>{0}, false);
    QCOMPARE(r.model->rowCount(), 10);
    QCOMPARE(r.storedCount(), 10);
    // A preset with a position the boards lack changes nothing.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("board row 16")));
    QList<int> tooLong(17, -1);
    tooLong[16] = 0;
    r.board->applyPreset(tooLong, true);
    QCOMPARE(r.model->rowCount(), 10);
    r.board->applyPreset(QList<int>{}, true);
    QCOMPARE(r.model->rowCount(), 0);
    QCOMPARE(r.storedCount(), 0);
    QVERIFY(!r.board->hasRowFunction(0));
}

void TestDisplayboardRows::settingsProperties()
{
    Rows r(m_raceId);
    RunningDisplayboard &b = *r.board;
    QCOMPARE(b.property("stopPause").toUInt(), 9u);
    QCOMPARE(b.property("lapPause").toUInt(), 9u);
    QCOMPARE(b.property("pauseScroll").toUInt(), 3u);
    QCOMPARE(b.property("tickDelay").toLongLong(), 100);
    QCOMPARE(b.property("netPort").toInt(), 21967);
    QCOMPARE(b.property("serialSpeed").toInt(), 9600);
    QSignalSpy stop(&b, SIGNAL(stopPauseChanged()));
    QVERIFY(b.setProperty("stopPause", 12));
    QCOMPARE(b.stopPause, 1200u);
    QCOMPARE(stop.count(), 0);
    QSignalSpy nation(&b, SIGNAL(nationVisibleChanged()));
    QVERIFY(b.setProperty("isNationVisible", true));
    QVERIFY(b.setProperty("isNationVisible", true));
    QCOMPARE(nation.count(), 1);
    QSignalSpy spot(&b, SIGNAL(spotOnOffChanged()));
    QVERIFY(b.setProperty("spotOnOff", false));
    QCOMPARE(spot.count(), 0);
    QVERIFY(b.setProperty("spotOnOff", true));
    QCOMPARE(spot.count(), 1);
    QVERIFY(b.property("spotOnOff").toBool());

    // The race parameters: pauses in seconds, the scroll pause in hundredths, the tick delay in ticks.
    QVERIFY(b.setProperty("stopPause", 9));
    QVERIFY(b.setProperty("pauseScroll", 3));
    QVERIFY(b.setProperty("tickDelay", 100));
    QCOMPARE(b.tickDelay, 5000);
    r.race->saveDisplayboardParameters();
    const QVariant id = r.race->getIdRace();
    QCOMPARE(r.race->loadValue(id, QStringLiteral("DisplayboardStopPause"), QString()), QStringLiteral("9"));
    QCOMPARE(r.race->loadValue(id, QStringLiteral("DisplayboardPauseScroll"), QString()), QStringLiteral("300"));
    QCOMPARE(r.race->loadValue(id, QStringLiteral("DisplayboardTickDelay"), QString()), QStringLiteral("5000"));
    QCOMPARE(r.race->loadValue(id, QStringLiteral("DisplayboardNetPort"), QString()), QStringLiteral("21967"));
}

QTEST_MAIN(TestDisplayboardRows)
#include "tst_displayboardrows.moc"
