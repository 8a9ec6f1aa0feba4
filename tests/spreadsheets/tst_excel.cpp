#include "application.h"
#include "athletesbiz.h"
#include "athleteslistmodelex.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "datetime.h"
#include "dbsession.h"
#include "entitymetatypes.h"
#include "excel.h"
#include "msgbox.h"
#include "proxyfixture.h"
#include "qxsqldatabase.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "sortfilterproxymodel.h"
#include "startinglist.h"
#include "startinglistsbiz.h"
#include "startinglistslistmodelex.h"
#include "utils.h"
#include "workbook.h"
#include "xlsxcheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
using proxyfixture::NamedRowsModel;

namespace {

// A proxy over fixture rows, as a page hands it to an export.
struct FixtureList
{
    explicit FixtureList(const QList<QByteArray> &roles)
        : model(roles, Qt::UserRole + 1)
    {
        proxy.setSource(&model);
        proxy.componentComplete();
    }
    NamedRowsModel model;
    SortFilterProxyModel proxy;
};

// A page's invisible header: the object, its row, the items.
std::unique_ptr<QObject> pageWithHeader(const QList<QPair<QString, QString>> &items,
                                        const QString &name = QStringLiteral("listExcel"))
{
    auto form = std::make_unique<QObject>();
    auto *list = new QObject(form.get());
    auto *header = new QObject(list);
    header->setObjectName(name);
    auto *row = new QObject(header);
    new QObject(row); // a repeater or spacer: takes no column
    for (const auto &item : items) {
        auto *object = new QObject(row);
        object->setProperty("text", item.first);
        object->setProperty("fieldName", item.second);
    }
    return form;
}

QList<QPair<QString, QString>> startingListHeader()
{
    return {{"#", "RowIndex"},           {"Bib", "BibNumber"},       {"Surname", "Surname"}, {"Name", "Name"},
            {"Start time", "StartTime"}, {"Start date", "StartDate"}, {"Heat", "Run"}};
}

QList<QPair<QString, QString>> athletesHeader()
{
    return {{"Bib", "BibNumber"}, {"Surname", "Surname"}, {"Name", "Name"}, {"Aux", "Aux"}, {"Nation", "Nation"}};
}

// The cells of a sheet as "A1=value" lines, read by openpyxl; every cell of
// a list export must be a text.
QString sheetText(const QString &path, bool *allTexts = nullptr)
{
    const QJsonObject cells = xlsxcheck::cellsOf(xlsxcheck::dump(path));
    QStringList lines;
    if (allTexts)
        *allTexts = true;
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QJsonObject cell = it.value().toObject();
        if (allTexts && cell.value(QStringLiteral("t")).toString() != QLatin1String("s"))
            *allTexts = false;
        lines << it.key() + QLatin1Char('=') + cell.value(QStringLiteral("v")).toVariant().toString();
    }
    std::sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
        // By row, then column.
        auto split = [](const QString &s) {
            const QString ref = s.left(s.indexOf(QLatin1Char('=')));
            int i = 0;
            while (i < ref.size() && ref.at(i).isLetter())
                ++i;
            return std::make_pair(ref.mid(i).toInt(), ref.left(i).size() * 100 + ref.left(i).at(0).unicode());
        };
        return split(a) < split(b);
    });
    return lines.join(QLatin1Char(' '));
}

// The same cells as our own reader sees them.
QString ownReaderText(const QString &path)
{
    Workbook book;
    if (!book.open(path))
        return QStringLiteral("unreadable");
    WorkbookReader reader;
    reader.open(path);
    QStringList lines;
    for (int r = 1; r <= reader.lastRow(); ++r) {
        for (int c = 1; c <= reader.lastColumn(); ++c) {
            const auto cell = book.cellAt(r, c);
            if (cell)
                lines << QStringLiteral("%1%2=%3").arg(QChar(QLatin1Char('A' + c - 1))).arg(r).arg(cell->value.toString());
        }
    }
    return lines.join(QLatin1Char(' '));
}

QList<QVariantList> queryRows(const QString &sql)
{
    QSqlQuery query(qx::QxSqlDatabase::getDatabase());
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    QList<QVariantList> result;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row.append(query.value(i));
        result.append(row);
    }
    return result;
}

QString table(const QString &sql)
{
    QStringList lines;
    for (const QVariantList &row : queryRows(sql)) {
        QStringList values;
        for (const QVariant &value : row)
            values << (value.isNull() ? QStringLiteral("null") : value.toString());
        lines << values.join(QLatin1Char(':'));
    }
    return lines.join(QLatin1Char(' '));
}

QString athletesTable()
{
    return table(QStringLiteral("SELECT BibNumber, Surname, Name, AuxiliaryName, Nation FROM Athletes "
                                "ORDER BY BibNumber, Surname, Name"));
}

QString startingTable()
{
    return table(QStringLiteral("SELECT Run, RowIndex, BibNumber FROM StartingLists ORDER BY Run, RowIndex, BibNumber"));
}

// A program object as the open race holds it, with what the exports read.
class ProgramStandIn : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isHandleBibNumber MEMBER isHandleBibNumber)

public:
    Q_INVOKABLE QString getTrackColorString(int track) const
    {
        return track == 0 ? QStringLiteral("RED") : QStringLiteral("BLUE");
    }
    bool isHandleBibNumber = false;
};

} // namespace

class TestExcel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // exports
    void refusedWithoutRaceOrListOrWhileBusy();
    void athletesExport();
    void startingListExport_data();
    void startingListExport();
    void rankingsExport_data();
    void rankingsExport();
    void simpleStopwatchExport_data();
    void simpleStopwatchExport();
    void eventListExports_data();
    void eventListExports();
    void failedExportKeepsTheOldFile();
    void exportsAsLibreOfficeReadsThem();

    // imports
    void athletesImport_data();
    void athletesImport();
    void exportedListsReimportToTheSameRows();
    void startingListImport_data();
    void startingListImport();
    void startTimesFromCellsAndTexts();
    void refusalAtRow50ChangesNothing_data();
    void refusalAtRow50ChangesNothing();
    void brokenFilesImportNothing_data();
    void brokenFilesImportNothing();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString writeSheet(const QString &name, const QJsonArray &rows);
    void addAthlete(qlonglong bib, const QString &surname, const QString &name);
    void addEntry(qlonglong run, qlonglong rowIndex, qlonglong bib);
    void setProgram(int kind, QObject *program);

    QTemporaryDir m_dir;
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_raceId;
    QSharedPointer<RunningRace> m_race;
    Excel m_excel;
    int m_answer = Qt::Key_F1;
    QStringList m_asked;
    QStringList m_exported;
    ProgramStandIn m_program;
};

void TestExcel::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixExcel"));
    Entities::registerMetaTypes();
    QVERIFY(m_dir.isValid());
    QVERIFY(!xlsxcheck::runTool({QStringLiteral("fixtures"), path(QStringLiteral("fixtures"))}).isNull());
    m_engine = new QQmlEngine(this);
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), m_engine->rootContext());
    application->createRawEventsLists();
    application->messageBox()->setScript([this](const QString &title, const QStringList &captions, int, int) {
        m_asked << title + QLatin1Char('/') + captions.join(QLatin1Char(','));
        return m_answer;
    });
    RunningRace::setPumpInterval(0);
}

void TestExcel::cleanupTestCase()
{
    application->deleteVars();
    application.reset();
}

void TestExcel::init()
{
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    m_raceId = daofixture::addRace(QStringLiteral("Excel"));
    auto race = Biz::RacesBiz().getSingle(m_raceId, false);
    race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    m_race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), race, true);
    m_race->init(QString(), false, false);
    application->setRunningRace(m_race);
    m_answer = Qt::Key_F1;
    m_asked.clear();
}

void TestExcel::cleanup()
{
    m_race->otherProgramObjects.fill(nullptr);
    application->setRunningRace({});
    application->setIsRaceClosing(true);
    m_race->closeThreads();
    m_race->closeRace();
    m_race.reset();
    application->setIsRaceClosing(false);
    for (int k = 0; k < RawEventsListModel::ListCount; ++k)
        application->getRawEventsList(k)->clear();
    m_file.reset();
    Dal_QxORM::closeThreadConnection();
}

void TestExcel::setProgram(int kind, QObject *program)
{
    m_race->otherProgramObjects[kind] = program;
}

QString TestExcel::writeSheet(const QString &name, const QJsonArray &rows)
{
    const QString file = path(name);
    if (xlsxcheck::runTool({QStringLiteral("sheet"), file,
                            QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))})
            .isNull())
        qFatal("openpyxl could not write %s", qPrintable(file));
    return file;
}

void TestExcel::addAthlete(qlonglong bib, const QString &surname, const QString &name)
{
    auto athlete = QSharedPointer<Entities::Athlete>::create(QVariant(daofixture::newId()));
    athlete->setIdRace(daofixture::raceRef(m_raceId));
    athlete->setBibNumber(bib);
    athlete->setSurname(surname);
    athlete->setName(name);
    Biz::AthletesBiz().add(athlete);
}

void TestExcel::addEntry(qlonglong run, qlonglong rowIndex, qlonglong bib)
{
    auto entry = QSharedPointer<Entities::StartingList>::create(QVariant(daofixture::newId()));
    entry->setIdRace(daofixture::raceRef(m_raceId));
    entry->setRun(run);
    entry->setRowIndex(rowIndex);
    entry->setBibNumber(bib);
    Biz::StartingListsBiz().add(entry);
}

// ---- exports ----

void TestExcel::refusedWithoutRaceOrListOrWhileBusy()
{
    FixtureList list({"BibNumber", "Surname", "Name", "AuxiliaryName", "Nation"});
    for (int i = 1; i <= 25; ++i)
        list.model.append({{"BibNumber", i}});
    const QVariantList header{QStringLiteral("Bib")};

    QObject notAProxy;
    QVERIFY(!m_excel.exportToExcelAthlete(header, &notAProxy, path(QStringLiteral("a.xlsx"))));
    QVERIFY(!m_excel.exportToExcelAthlete(header, nullptr, path(QStringLiteral("a.xlsx"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("a.xlsx"))));

    // A second operation asked for while the first lets the event loop run.
    bool nested = true;
    QTimer::singleShot(0, this, [&] {
        nested = m_excel.exportToExcelPcOnline(&list.proxy, path(QStringLiteral("nested.xlsx")));
    });
    QVERIFY(m_excel.exportToExcelAthlete(header, &list.proxy, path(QStringLiteral("a.xlsx"))));
    QVERIFY(!nested);
    QVERIFY(!QFile::exists(path(QStringLiteral("nested.xlsx"))));

    application->setRunningRace({});
    QVERIFY(!m_excel.exportToExcelAthlete(header, &list.proxy, path(QStringLiteral("b.xlsx"))));
    QVERIFY(!m_excel.importAthletesFromExcel(nullptr, QString(), path(QStringLiteral("a.xlsx"))));
    application->setRunningRace(m_race);
    QVERIFY(!QFile::exists(path(QStringLiteral("b.xlsx"))));
}

void TestExcel::athletesExport()
{
    FixtureList list({"BibNumber", "Surname", "Name", "AuxiliaryName", "Nation"});
    list.model.append({{"BibNumber", 12}, {"Surname", "Rossi"}, {"Name", "Mario"}, {"AuxiliaryName", "Club"},
                       {"Nation", "ITA"}});
    list.model.append({{"BibNumber", 0}});
    list.model.append({{"BibNumber", 7}, {"Surname", "=HYPERLINK(\"x\")"}, {"Name", "00123"}});
    const QString file = path(QStringLiteral("athletes.xlsx"));
    QVERIFY(m_excel.exportToExcelAthlete({"Bib", "Surname", "Name", "Aux", "Nation"}, &list.proxy, file));
    m_exported << file;

    bool allTexts = false;
    QCOMPARE(sheetText(file, &allTexts),
             QStringLiteral("A1=Bib B1=Surname C1=Name D1=Aux E1=Nation A2=12 B2=Rossi C2=Mario D2=Club E2=ITA "
                            "A4=7 B4==HYPERLINK(\"x\") C4=00123"));
    QVERIFY(allTexts);
    QCOMPARE(ownReaderText(file), QStringLiteral("A1=Bib B1=Surname C1=Name D1=Aux E1=Nation A2=12 B2=Rossi "
                                                 "C2=Mario D2=Club E2=ITA A4=7 B4==HYPERLINK(\"x\") C4=00123"));
    const QJsonObject dumped = xlsxcheck::dump(file);
    QCOMPARE(dumped.value(QStringLiteral("sheets")).toArray().size(), 1);
    QVERIFY(dumped.value(QStringLiteral("widths")).toObject().value(QStringLiteral("Sheet1")).toObject().isEmpty());

    // An empty list: the header row only.
    FixtureList empty({"BibNumber"});
    const QString emptyFile = path(QStringLiteral("athletes-empty.xlsx"));
    QVERIFY(m_excel.exportToExcelAthlete({"Bib"}, &empty.proxy, emptyFile));
    QCOMPARE(sheetText(emptyFile), QStringLiteral("A1=Bib"));
}

void TestExcel::startingListExport_data()
{
    QTest::addColumn<bool>("pcOnline");
    QTest::addColumn<bool>("withGap");
    QTest::addColumn<QString>("expected");

    const QString header = QStringLiteral("A1=# B1=Bib C1=Surname D1=Name E1=Start time F1=Start date G1=Heat");
    QTest::newRow("page header") << false << false
                                 << header + " A2=1 B2=5 C2=Rossi D2=Mario E2=09:30:05 F2=17/12/2026 G2=2 "
                                             "A3=2 C3=Verdi G3=3 A4=3 B4=8";
    QTest::newRow("PC online") << true << false
                               << header + " A2=1 B2=5 C2=Rossi D2=Mario E2=2 A3=2 C3=Verdi E3=3 A4=3 B4=8";
    QTest::newRow("with a gap column") << false << true
                                       << header + " H1=Gap A2=1 B2=5 C2=Rossi D2=Mario E2=09:30:05 F2=17/12/2026 "
                                                   "G2=2 H2=+5 A3=2 C3=Verdi G3=3 H3=+1:05 A4=3 B4=8 H4=+0";
}

void TestExcel::startingListExport()
{
    QFETCH(bool, pcOnline);
    QFETCH(bool, withGap);
    QFETCH(QString, expected);

    QObject pcOnlineProgram;
    if (pcOnline)
        setProgram(7, &pcOnlineProgram);
    auto items = startingListHeader();
    if (withGap)
        items.append(QPair<QString, QString>(QStringLiteral("Gap"), QStringLiteral("Gap")));
    const auto page = pageWithHeader(items);
    FixtureList list({"BibNumber", "Surname", "Name", "StartTime", "Run", "Gap"});
    const QDate day(2026, 12, 17);
    list.model.append({{"BibNumber", 5}, {"Surname", "Rossi"}, {"Name", "Mario"},
                       {"StartTime", QDateTime(day, QTime(9, 30, 5))}, {"Run", 2},
                       {"Gap", QDateTime(day, QTime(0, 0, 5))}});
    list.model.append({{"BibNumber", 0}, {"Surname", "Verdi"}, {"Run", 3}, {"Gap", QDateTime(day, QTime(0, 1, 5))}});
    list.model.append(QVariantMap{{"BibNumber", 8}, {"Run", 0}, {"Gap", QDateTime(day, QTime(0, 0, 0))}});
    const QString file = path(QStringLiteral("startinglist-%1.xlsx").arg(QTest::currentDataTag()).replace(' ', '-'));
    QVERIFY(m_excel.exportToExcelStartingList(page.get(), QStringLiteral("listExcel"), &list.proxy, file));
    m_exported << file;
    bool allTexts = false;
    QCOMPARE(sheetText(file, &allTexts), expected);
    QVERIFY(allTexts);

    QVERIFY(!m_excel.exportToExcelStartingList(page.get(), QStringLiteral("otherName"), &list.proxy,
                                               path(QStringLiteral("noheader.xlsx"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("noheader.xlsx"))));
}

void TestExcel::rankingsExport_data()
{
    QTest::addColumn<int>("program");      // 0 none, 4 show jumping, 6 dual timer
    QTest::addColumn<QVariantList>("header");
    QTest::addColumn<bool>("runVisible");
    QTest::addColumn<bool>("existSpeed");
    QTest::addColumn<bool>("existSpeedBase");
    QTest::addColumn<bool>("existGap");
    QTest::addColumn<bool>("groupVisible");
    QTest::addColumn<QString>("expected");

    const qlonglong t = 62 * 50000 + 22500; // 1:02.45
    Q_UNUSED(t)
    QTest::newRow("time, group") << 0 << QVariantList{"Rank", "Bib", "Time"} << false << false << false << false
                                 << true
                                 << "A1=Rank B1=Bib C1=Time D1=Name E1=Group A2=1 B2=12 C2=1:02.45 D2=Rossi Mario "
                                    "E2=Seniors A3=2 B3=7 C3=1:05.00* D3=Verdi A4=3 B4=9 C4=DSQ D4=Anna";
    QTest::newRow("time, run and gap") << 0 << QVariantList{"Rank", "Bib", "Heat", "Time", "Gap"} << true << false
                                       << false << true << false
                                       << "A1=Rank B1=Bib C1=Heat D1=Time E1=Gap F1=Name A2=1 B2=12 C2=1 D2=1:02.45 "
                                          "F2=Rossi Mario A3=2 B3=7 C3=1 D3=1:05.00* E3=+2.55 F3=Verdi A4=3 B4=9 "
                                          "C4=2 D4=DSQ F4=Anna";
    QTest::newRow("speed with base") << 0 << QVariantList{"Rank", "Bib", "Speed [km/h]"} << false << true << true
                                     << false << false
                                     << "A1=Rank B1=Bib C1=Speed [km/h] D1=Name A2=1 B2=12 C2=87.125 D2=Rossi Mario "
                                        "A3=2 B3=7 C3=90.000 D3=Verdi A4=3 B4=9 C4=DSQ D4=Anna";
    QTest::newRow("show jumping penalty") << 4 << QVariantList{"Rank", "Bib", "Time"} << false << false << false
                                          << false << false
                                          << "A1=Rank B1=Bib C1=Penalty D1=Time E1=Name A2=1 B2=12 C2=87 D2=1:02.45 "
                                             "E2=Rossi Mario A3=2 B3=7 C3=90 D3=1:05.00* E3=Verdi A4=3 B4=9 D4=DSQ "
                                             "E4=Anna";
    QTest::newRow("dual timer track") << 6 << QVariantList{"Rank", "Bib", "Time", "Gap"} << false << false << false
                                      << true << true
                                      << "A1=Rank B1=Bib C1=Time D1=Gap E1=Track F1=Name G1=Group A2=1 B2=12 "
                                         "C2=1:02.45 E2=RED F2=Rossi Mario G2=Seniors A3=2 B3=7 C3=1:05.00* D3=+2.55 "
                                         "E3=BLUE F3=Verdi A4=3 B4=9 C4=DSQ F4=Anna";
    // The page used to add "Name" itself: it is not written twice.
    QTest::newRow("page still names the name column") << 0 << QVariantList{"Rank", "Bib", "Time", "Name"} << false
                                                      << false << false << false << false
                                                      << "A1=Rank B1=Bib C1=Time D1=Name A2=1 B2=12 C2=1:02.45 "
                                                         "D2=Rossi Mario A3=2 B3=7 C3=1:05.00* D3=Verdi A4=3 B4=9 "
                                                         "C4=DSQ D4=Anna";
}

void TestExcel::rankingsExport()
{
    QFETCH(int, program);
    QFETCH(QVariantList, header);
    QFETCH(bool, runVisible);
    QFETCH(bool, existSpeed);
    QFETCH(bool, existSpeedBase);
    QFETCH(bool, existGap);
    QFETCH(bool, groupVisible);
    QFETCH(QString, expected);

    QVERIFY(m_race->setTimePrecision(2));
    if (program)
        setProgram(program, &m_program);
    FixtureList list({"RankingPosition", "BibNumber", "Run", "NetTime", "Penalty", "TimeGap", "Name", "Surname",
                      "GroupName", "RankingFlag", "Flag"});
    list.model.append({{"RankingPosition", 1}, {"BibNumber", 12}, {"Run", 1}, {"NetTime", qlonglong(3122500)},
                       {"Penalty", 87.125}, {"TimeGap", 0}, {"Surname", "Rossi"}, {"Name", "Mario"},
                       {"GroupName", "Seniors"}, {"RankingFlag", 0}, {"Flag", qlonglong(0x20000000)}});
    list.model.append({{"RankingPosition", 2}, {"BibNumber", 7}, {"Run", 1}, {"NetTime", qlonglong(3250000)},
                       {"Penalty", 90.0}, {"TimeGap", qlonglong(127500)}, {"Surname", "Verdi"}, {"RankingFlag", 1024},
                       {"Flag", qlonglong(0x40000000)}});
    list.model.append({{"RankingPosition", 3}, {"BibNumber", 9}, {"Run", 2}, {"NetTime", qlonglong(3000000)},
                       {"Penalty", 80.0}, {"TimeGap", qlonglong(50000)}, {"Name", "Anna"}, {"RankingFlag", 16 | 32},
                       {"Flag", qlonglong(0)}});
    const QString file = path(QStringLiteral("rankings-%1.xlsx").arg(QTest::currentDataTag()).replace(' ', '-'));
    QVERIFY(m_excel.exportToExcelRankings(header, &list.proxy, runVisible, existSpeed, existSpeedBase, existGap,
                                          groupVisible, file));
    m_exported << file;
    bool allTexts = false;
    QCOMPARE(sheetText(file, &allTexts), expected);
    QVERIFY(allTexts);
}

void TestExcel::simpleStopwatchExport_data()
{
    QTest::addColumn<bool>("program");
    QTest::addColumn<bool>("handleBibs");
    QTest::addColumn<bool>("speedLength");
    QTest::addColumn<QString>("expected");

    // The stop result is the model's second row: its Index is 2.
    QTest::newRow("no program") << false << true << false << "A1=C1 2 B1=1:02.45 D1=+1.50 A2=C3 C2=30.00";
    QTest::newRow("bibs, no speeds") << true << true << false
                                     << "A1=C1 2 B1=1:02.45 D1=+1.50 E1=12 F1=Rossi Mario A2=C3 C2=30.00 F2=Verdi";
    QTest::newRow("bibs and speeds") << true << true << true
                                     << "A1=C1 2 B1=1:02.45 D1=+1.50 E1=50.500 F1=60.000 G1=12 H1=Rossi Mario "
                                        "A2=C3 C2=30.00 E2=42.000 G2=Verdi";
    QTest::newRow("speeds, bibs not handled") << true << false << true
                                              << "A1=C1 2 B1=1:02.45 D1=+1.50 E1=50.500 F1=60.000 A2=C3 C2=30.00 "
                                                 "E2=42.000";
}

void TestExcel::simpleStopwatchExport()
{
    QFETCH(bool, program);
    QFETCH(bool, handleBibs);
    QFETCH(bool, speedLength);
    QFETCH(QString, expected);

    QVERIFY(m_race->setTimePrecision(2));
    m_program.isHandleBibNumber = handleBibs;
    if (program)
        setProgram(2, &m_program);
    m_race->resetAverageSpeedLength();
    if (speedLength)
        m_race->setAverageSpeedLength(1, 100);
    FixtureList list({"Index", "LogicalChannel", "RunTime", "LapTime", "Gap", "AverageSpeedStSp", "AverageSpeed",
                      "Aux2", "Surname", "Name", "EventFlag"});
    // The model order is the reverse of the sheet's.
    list.model.append({{"LogicalChannel", 1}, {"RunTime", 0}, {"LapTime", qlonglong(1500000)},
                       {"AverageSpeed", 42.0}, {"Surname", "Verdi"}, {"EventFlag", 0}});
    list.model.append({{"LogicalChannel", 65535}, {"RunTime", qlonglong(3122500)}, {"Gap", qlonglong(75000)},
                       {"AverageSpeedStSp", 50.5}, {"AverageSpeed", 60.0}, {"Aux2", 12}, {"Surname", "Rossi"},
                       {"Name", "Mario"}, {"EventFlag", 0}});
    const QString file = path(QStringLiteral("simple-%1.xlsx").arg(QTest::currentDataTag()).replace(' ', '-'));
    QVERIFY(m_excel.exportToExcelSimpleStopwatch(&list.proxy, file));
    m_exported << file;
    QCOMPARE(sheetText(file), expected);
    m_race->resetAverageSpeedLength();
}

void TestExcel::eventListExports_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("showJumping");
    QTest::addColumn<QString>("expected"); // {T} time of day, {D} date, {L} channel label, {P} channel name

    QTest::newRow("edit events") << "edit" << false
                                 << "A1=1 B1=F ANN C1={T} D1={L} E1={P} F1=101 G1=* "
                                    "A2=2 B2=DNF 12 C2={T} D2={L} E2={P} F2=1 A3=3 C3={T} D3={L} E3={P} F3=1 "
                                    "A4=4 C4={T} D4={L} E4={P} F4=1 A5=5 B5=12 C5={T} D5={L} E5={P} F5=99";
    QTest::newRow("edit events, show jumping")
        << "edit" << true
        << "A1=1 B1=F ANN C1={T} D1={L} E1={P} F1=101 G1=2 H1=* A2=2 B2=DNF 12 C2={T} D2={L} E2={P} F2=1 G2=1 "
           "A3=3 C3={T} D3={L} E3={P} F3=1 G3=1 A4=4 C4={T} D4={L} E4={P} F4=1 G4=1 "
           "A5=5 B5=12 C5={T} D5={L} E5={P} F5=99 G5=1";
    QTest::newRow("PC online") << "pconline" << false
                               << "A1=5 B1=12 C1={T} D1={L} E1={P} F1={D} G1=99 A2=4 B2=MEM ?7 C2={T} D2={L} E2={P} "
                                  "F2={D} G2=1 A3=3 B3=ANN C3={T} D3={L} E3={P} F3={D} G3=1 A4=2 B4=DNF 12 C4={T} "
                                  "D4={L} E4={P} F4={D} G4=1 A5=1 B5=ANN 12 C5={T} D5={L} E5={P} F5={D} G5=101 H5=*";
    QTest::newRow("printout") << "printout" << false
                              << "A1=1 B1=12 C1={T} D1={D} E1={L} F1=101 G1=ANN H1=* A2=2 B2=12 C2={T} D2={D} "
                                 "E2={L} F2=1 G2=DNF A3=3 C3={T} D3={D} E3={L} F3=1 G3=ANN A4=4 B4=?7 C4={T} D4={D} "
                                 "E4={L} F4=1 G4=SKIP A5=5 B5=12 C5={T} D5={D} E5={L} F5=99";
}

void TestExcel::eventListExports()
{
    QFETCH(QString, kind);
    QFETCH(bool, showJumping);
    QFETCH(QString, expected);

    if (showJumping)
        setProgram(4, &m_program);
    FixtureList list({"RowIndex", "BibNumber", "Ticks", "LogicalChannel", "PhysicalChannel", "Run", "Flag"});
    const qlonglong ticks = qlonglong(9 * 3600 + 30 * 60) * 50000;
    auto row = [&](int index, qlonglong bib, qlonglong run, qlonglong flag) {
        return QVariantMap{{"RowIndex", index}, {"BibNumber", bib}, {"Ticks", ticks}, {"LogicalChannel", 65535},
                           {"PhysicalChannel", 1}, {"Run", run}, {"Flag", flag}};
    };
    list.model.append(row(0, 12, 101, 0x20 | 0x80000 | 0x40 | 0x1000000)); // annulled forerunner memo, keyboard
    list.model.append(row(1, 12, 1, 0x100));                               // did not finish
    list.model.append(row(2, 0, 1, 0x20));                                 // annulled, no bib
    // A skipped event: of a lap, a memo or plain, as each list tells them apart.
    const qlonglong skipped = kind == QLatin1String("edit") ? 0x8000 | 0x400000
        : kind == QLatin1String("pconline")                 ? 0x8000 | 0x1000000
                                                            : 0x8000;
    list.model.append(row(3, 7, 1, skipped));
    list.model.append(row(4, 12, 99, 0));

    const QString file = path(QStringLiteral("events-%1.xlsx").arg(QTest::currentDataTag()).replace(' ', '-'));
    bool done = false;
    if (kind == QLatin1String("edit"))
        done = m_excel.exportToExcelEditEvents(&list.proxy, file);
    else if (kind == QLatin1String("pconline"))
        done = m_excel.exportToExcelPcOnline(&list.proxy, file);
    else
        done = m_excel.exportToExcelPrintoutLimits(&list.proxy, file);
    QVERIFY(done);
    m_exported << file;

    const QString time = DateTime::displayCronoTime(ticks).trimmed();
    const QString date = DateTime::displayDate(ticks).trimmed();
    const QString label = Utils::getLogicalChannelString(65535, 0);
    const QString physical = Utils::getPhysicalChannelString(1);
    QVERIFY(!time.isEmpty() && !date.isEmpty() && !label.isEmpty() && !physical.isEmpty());
    expected.replace(QLatin1String("{T}"), time)
        .replace(QLatin1String("{D}"), date)
        .replace(QLatin1String("{L}"), label)
        .replace(QLatin1String("{P}"), physical);
    bool allTexts = false;
    QCOMPARE(sheetText(file, &allTexts), expected);
    QVERIFY(allTexts);
    QCOMPARE(ownReaderText(file), expected);

    const QJsonObject widths = xlsxcheck::dump(file)
                                   .value(QStringLiteral("widths"))
                                   .toObject()
                                   .value(QStringLiteral("Sheet1"))
                                   .toObject();
    if (kind == QLatin1String("pconline")) {
        // Autosized: the widest text of each column, plus one.
        QCOMPARE(int(widths.value(QStringLiteral("B")).toDouble()), 7);
        QCOMPARE(int(widths.value(QStringLiteral("C")).toDouble()), time.size() + 1);
        QCOMPARE(int(widths.value(QStringLiteral("E")).toDouble()), physical.size() + 1);
    } else {
        QVERIFY(widths.isEmpty());
    }
}

void TestExcel::failedExportKeepsTheOldFile()
{
    FixtureList list({"BibNumber"});
    list.model.append({{"BibNumber", 1}});
    const QString file = path(QStringLiteral("kept.xlsx"));
    QVERIFY(m_excel.exportToExcelAthlete({"Bib"}, &list.proxy, file));
    QVERIFY(!m_excel.exportToExcelAthlete({"Bib"}, &list.proxy, path(QStringLiteral("missing/kept.xlsx"))));
    // A list that goes away while the export lets the event loop run.
    auto *doomed = new FixtureList({"BibNumber"});
    for (int i = 0; i < 30; ++i)
        doomed->model.append({{"BibNumber", 99}});
    QTimer::singleShot(0, this, [doomed] { delete doomed; });
    QVERIFY(!m_excel.exportToExcelAthlete({"Bib"}, &doomed->proxy, file));
    QCOMPARE(sheetText(file), QStringLiteral("A1=Bib A2=1"));
}

// LibreOffice opens every export of this run with the same cells.
void TestExcel::exportsAsLibreOfficeReadsThem()
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed");
    QVERIFY(m_exported.size() >= 10);
    const QString out = path(QStringLiteral("libreoffice"));
    QVERIFY(xlsxcheck::convert(QStringLiteral("en-US"), QStringLiteral("xlsx"), out, m_exported));
    for (const QString &file : std::as_const(m_exported)) {
        const QString converted = QDir(out).filePath(QFileInfo(file).fileName());
        QVERIFY2(QFile::exists(converted), qPrintable(converted));
        bool allTexts = false;
        QCOMPARE(sheetText(converted, &allTexts), sheetText(file));
        QVERIFY2(allTexts, qPrintable(file));
    }
}

// ---- imports ----

void TestExcel::athletesImport_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("expected");
    QTest::newRow("header present") << int(Qt::Key_F1)
                                    << "5:Bianchi:null:null:null 12:Rossi:Mario:Club:ITA 14:Neri:Luca:null:null";
    // Answered "No": the header row's bib is no number, so it is dropped too.
    QTest::newRow("no header") << int(Qt::Key_F2)
                               << "5:Bianchi:null:null:null 12:Rossi:Mario:Club:ITA 14:Neri:Luca:null:null";
}

void TestExcel::athletesImport()
{
    QFETCH(int, answer);
    QFETCH(QString, expected);
    addAthlete(5, QStringLiteral("Bianchi"), QString());
    addAthlete(14, QStringLiteral("Old"), QStringLiteral("Name"));
    const QString file = writeSheet(QStringLiteral("athletes-in.xlsx"),
                                    QJsonArray{QJsonArray{"Bib", "Surname", "Name", "Aux", "Nation"},
                                               QJsonArray{12, "Rossi", "Mario", "Club", "ITA"},
                                               QJsonArray{"0", "Nobody"},
                                               QJsonArray{12.5, "Fraction"},
                                               QJsonArray{"14", "Neri", "Luca"},
                                               QJsonArray{QJsonValue(), "after the end"},
                                               QJsonArray{99, "Never"}});
    const auto page = pageWithHeader(athletesHeader());
    m_answer = answer;
    QVERIFY(m_excel.importAthletesFromExcel(page.get(), QStringLiteral("listExcel"), file));
    QCOMPARE(m_asked, QStringList{QStringLiteral("Is header present?/Yes,No,,,")});
    QCOMPARE(athletesTable(), expected);
    QCOMPARE(m_race->athletesModel->rowCount(), 3);

    // Again: the athletes are updated, never added twice.
    QVERIFY(m_excel.importAthletesFromExcel(page.get(), QStringLiteral("listExcel"), file));
    QCOMPARE(athletesTable(), expected);
}

void TestExcel::exportedListsReimportToTheSameRows()
{
    addAthlete(3, QStringLiteral("Rossi"), QStringLiteral("Mario"));
    addAthlete(4, QStringLiteral("Verdi"), QString());
    {
        auto athlete = Biz::AthletesBiz().getSingleByBib(m_raceId, 3, false);
        athlete->setAuxiliaryName(QStringLiteral("Club"));
        athlete->setNation(QStringLiteral("ITA"));
        Biz::AthletesBiz().update(athlete);
    }
    for (const auto &[index, bib, time] : {std::tuple<int, int, QTime>{1, 3, QTime(9, 30, 5)},
                                           std::tuple<int, int, QTime>{2, 4, QTime(9, 31, 0)},
                                           std::tuple<int, int, QTime>{3, 8, QTime()}}) {
        auto entry = QSharedPointer<Entities::StartingList>::create(QVariant(daofixture::newId()));
        entry->setIdRace(daofixture::raceRef(m_raceId));
        entry->setRun(1);
        entry->setRowIndex(index);
        entry->setBibNumber(bib);
        if (time.isValid())
            entry->setStartTime(QDateTime(QDate(2026, 12, 17), time));
        Biz::StartingListsBiz().add(entry);
    }
    m_race->athletesModel->refresh();
    m_race->startingListModel->refresh();
    const QString athletesBefore = athletesTable();
    const QString entriesSql = QStringLiteral("SELECT Run, RowIndex, BibNumber, strftime('%Y-%m-%d %H:%M:%S', StartTime) "
                                              "FROM StartingLists ORDER BY Run, RowIndex");
    const QString entriesBefore = table(entriesSql);
    QVERIFY(entriesBefore.contains(QStringLiteral("2026-12-17 09:30:05")));

    SortFilterProxyModel athletes;
    athletes.setSource(m_race->athletesModel);
    athletes.componentComplete();
    SortFilterProxyModel entries;
    entries.setSource(m_race->startingListModel);
    entries.componentComplete();
    const auto athletesPage = pageWithHeader(athletesHeader());
    const auto entriesPage = pageWithHeader(startingListHeader());
    const QString athletesFile = path(QStringLiteral("round-athletes.xlsx"));
    const QString entriesFile = path(QStringLiteral("round-entries.xlsx"));
    QVERIFY(m_excel.exportToExcelAthlete({"Bib", "Surname", "Name", "Aux", "Nation"}, &athletes, athletesFile));
    QVERIFY(m_excel.exportToExcelStartingList(entriesPage.get(), QStringLiteral("listExcel"), &entries, entriesFile));

    queryRows(QStringLiteral("DELETE FROM StartingLists"));
    queryRows(QStringLiteral("DELETE FROM Athletes"));
    QVERIFY(m_excel.importAthletesFromExcel(athletesPage.get(), QStringLiteral("listExcel"), athletesFile));
    QVERIFY(m_excel.importStartingListFromExcel(entriesPage.get(), QStringLiteral("listExcel"), 1, entriesFile));
    QCOMPARE(athletesTable(), athletesBefore);
    QCOMPARE(table(entriesSql), entriesBefore);
    QCOMPARE(m_race->startingListModel->rowCount(), 3);
}

void TestExcel::startingListImport_data()
{
    QTest::addColumn<int>("run");
    QTest::addColumn<QJsonArray>("rows");
    QTest::addColumn<QString>("entries");  // run:rowindex:bib
    QTest::addColumn<QString>("athletes"); // bib:surname:name

    const QJsonValue none;
    // Before: run 1 holds bibs 1 and 2 (rows 1, 2); run 2 bibs 6 (row 10) and 5 (row 30).
    const QString before = QStringLiteral("1:1:1 1:2:2 2:10:6 2:30:5");
    const QString athletesBefore = QStringLiteral("1:Old:One 5:Five:Old");
    QTest::newRow("run replaced and numbered on")
        << 2 << QJsonArray{QJsonArray{1, 7, "Seven", "S", "09:30:00", none, none}, QJsonArray{2, 5, "Five", "F"}}
        << "1:1:1 1:2:2 2:31:7 2:32:5"
        << "1:Old:One 5:Five:F 7:Seven:S";
    QTest::newRow("no bib keeps the list") << 2 << QJsonArray{QJsonArray{1, "", "Nobody"}, QJsonArray{2, "x"}}
                                           << before << athletesBefore;
    QTest::newRow("heat of another run adds there")
        << 1 << QJsonArray{QJsonArray{1, 3, none, none, none, none, 2}, QJsonArray{2, 1}, QJsonArray{3, 5, none, none, none, none, 2}}
        << "1:3:1 2:10:6 2:30:5 2:31:3" << athletesBefore;
    // A run holds a bib once: the second row updates the first's entry and athlete.
    QTest::newRow("same bib twice") << 1 << QJsonArray{QJsonArray{1, 9, "Nine", "A"}, QJsonArray{2, 9, "Nine", "B"}}
                                    << "1:3:9 2:10:6 2:30:5" << "1:Old:One 5:Five:Old 9:Nine:B";
    QTest::newRow("absent surname clears it") << 1 << QJsonArray{QJsonArray{1, 1, none, "Uno"}}
                                              << "1:3:1 2:10:6 2:30:5" << "1:null:Uno 5:Five:Old";
    QTest::newRow("fraction is no bib") << 1 << QJsonArray{QJsonArray{1, 4.5, "Four"}, QJsonArray{2, 4, "Four"}}
                                        << "1:3:4 2:10:6 2:30:5" << "1:Old:One 4:Four:null 5:Five:Old";
}

void TestExcel::startingListImport()
{
    QFETCH(int, run);
    QFETCH(QJsonArray, rows);
    QFETCH(QString, entries);
    QFETCH(QString, athletes);

    addAthlete(1, QStringLiteral("Old"), QStringLiteral("One"));
    addAthlete(5, QStringLiteral("Five"), QStringLiteral("Old"));
    addEntry(1, 1, 1);
    addEntry(1, 2, 2);
    addEntry(2, 30, 5);
    addEntry(2, 10, 6);
    QJsonArray sheet{QJsonArray{"#", "Bib", "Surname", "Name", "Start time", "Start date", "Heat"}};
    for (const QJsonValue &row : std::as_const(rows))
        sheet.append(row);
    const QString file = writeSheet(QStringLiteral("entries-in.xlsx"), sheet);
    const auto page = pageWithHeader(startingListHeader());
    QVERIFY(m_excel.importStartingListFromExcel(page.get(), QStringLiteral("listExcel"), run, file));
    QCOMPARE(startingTable(), entries);
    QCOMPARE(table(QStringLiteral("SELECT BibNumber, Surname, Name FROM Athletes ORDER BY BibNumber")), athletes);
}

// A time cell without a date starts today; a date column sets the day; a
// time that does not parse leaves no start time.
void TestExcel::startTimesFromCellsAndTexts()
{
    const QJsonValue none;
    const QString file = writeSheet(
        QStringLiteral("times-in.xlsx"),
        QJsonArray{QJsonArray{1, 1, "A", none, QJsonObject{{"time", "09:30:00"}}},
                   QJsonArray{2, 2, "B", none, "10:00:00", QJsonObject{{"date", "2026-03-01"}}},
                   QJsonArray{3, 3, "C", none, "10:00:00", "01/03/2026"},
                   QJsonArray{4, 4, "D", none, "later"}});
    const auto page = pageWithHeader(startingListHeader());
    m_answer = Qt::Key_F2;
    QVERIFY(m_excel.importStartingListFromExcel(page.get(), QStringLiteral("listExcel"), 1, file));
    const QDate today = QDate::currentDate();
    QStringList starts;
    for (const QVariantList &row :
         queryRows(QStringLiteral("SELECT BibNumber, StartTime FROM StartingLists ORDER BY BibNumber")))
        starts << row.at(0).toString() + QLatin1Char('=')
                + (row.at(1).isNull() ? QStringLiteral("none")
                                      : row.at(1).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    QCOMPARE(starts, (QStringList{QStringLiteral("1=") + today.toString(QStringLiteral("yyyy-MM-dd")) + " 09:30:00",
                                  QStringLiteral("2=2026-03-01 10:00:00"), QStringLiteral("3=2026-03-01 10:00:00"),
                                  QStringLiteral("4=none")}));
}

void TestExcel::refusalAtRow50ChangesNothing_data()
{
    QTest::addColumn<bool>("startingList");
    QTest::newRow("athletes") << false;
    QTest::newRow("starting list") << true;
}

// A database that refuses the 50th row: the import fails and nothing of it stays.
void TestExcel::refusalAtRow50ChangesNothing()
{
    QFETCH(bool, startingList);
    addAthlete(1, QStringLiteral("Old"), QStringLiteral("One"));
    addEntry(1, 1, 1);
    addEntry(1, 2, 200);
    const QString athletesBefore = athletesTable();
    const QString entriesBefore = startingTable();
    queryRows(QStringLiteral("CREATE TRIGGER refuse50 BEFORE INSERT ON %1 WHEN NEW.BibNumber = 50 "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                  .arg(startingList ? QStringLiteral("StartingLists") : QStringLiteral("Athletes")));
    const QString file = path(QStringLiteral("sixty.xlsx"));
    QVERIFY(!xlsxcheck::runTool({QStringLiteral("athletes"), file, QStringLiteral("60")}).isNull());
    const auto page = pageWithHeader(startingList ? startingListHeader() : athletesHeader());
    // The athletes sheet read as a starting list: bibs sit in column 1.
    const auto entriesPage = pageWithHeader({{"Bib", "BibNumber"}, {"Surname", "Surname"}, {"Name", "Name"}});
    const bool imported = startingList
        ? m_excel.importStartingListFromExcel(entriesPage.get(), QStringLiteral("listExcel"), 1, file)
        : m_excel.importAthletesFromExcel(page.get(), QStringLiteral("listExcel"), file);
    QVERIFY(!imported);
    QCOMPARE(athletesTable(), athletesBefore);
    QCOMPARE(startingTable(), entriesBefore);
    queryRows(QStringLiteral("DROP TRIGGER refuse50"));
}

void TestExcel::brokenFilesImportNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("headerName");
    QTest::addColumn<bool>("result");
    QTest::newRow("not a zip") << "notzip.xlsx" << "listExcel" << false;
    QTest::newRow("zip without a sheet") << "nosheet.xlsx" << "listExcel" << false;
    QTest::newRow("shared string missing") << "stringpastend.xlsx" << "listExcel" << false;
    QTest::newRow("zip bomb") << "bomb.xlsx" << "listExcel" << false;
    QTest::newRow("row past the cap") << "pastrowcap.xlsx" << "listExcel" << false;
    QTest::newRow("DOCTYPE") << "doctype.xlsx" << "listExcel" << false;
    QTest::newRow("truncated") << "truncated.xlsx" << "listExcel" << false;
    QTest::newRow("no such file") << "absent.xlsx" << "listExcel" << false;
    QTest::newRow("page without the header") << "values.xlsx" << "wrongHeader" << false;
    QTest::newRow("empty first sheet") << "empty.xlsx" << "listExcel" << true;
}

void TestExcel::brokenFilesImportNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, headerName);
    QFETCH(bool, result);
    addAthlete(1, QStringLiteral("Old"), QStringLiteral("One"));
    addEntry(1, 1, 1);
    const QString athletesBefore = athletesTable();
    const QString entriesBefore = startingTable();
    QString source = path(QStringLiteral("fixtures/") + file);
    if (file == QLatin1String("empty.xlsx")) {
        Workbook empty;
        QVERIFY(empty.saveAs(source));
    }
    const auto athletesPage = pageWithHeader(athletesHeader());
    const auto entriesPage = pageWithHeader(startingListHeader());
    QCOMPARE(m_excel.importAthletesFromExcel(athletesPage.get(), headerName, source), result);
    QCOMPARE(m_excel.importStartingListFromExcel(entriesPage.get(), headerName, 1, source), result);
    QCOMPARE(athletesTable(), athletesBefore);
    QCOMPARE(startingTable(), entriesBefore);
    // A page without its header asks nothing.
    QCOMPARE(m_asked.isEmpty(), headerName != QLatin1String("listExcel"));
}

QTEST_MAIN(TestExcel)
#include "tst_excel.moc"
