#include "excel.h"
#include "workbook.h"
#include "workbookreader.h"
#include "xlsxcheck.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace Vq::Kov3::UI;

class TestWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // writing
    void writtenWorkbookAsOutsideReadersSeeIt();
    void sheetNames_data();
    void sheetNames();
    void autosizeAndWidths();
    void saveReplacesOnlyWhenWritten();
    void decimalFormulaShowsTheReadersSeparator();

    // reading
    void foreignCells_data();
    void foreignCells();
    void libreOfficeWorkbookReadsTheSame();
    void brokenWorkbooksAreRefused_data();
    void brokenWorkbooksAreRefused();
    void dateFormatCodes_data();
    void dateFormatCodes();

private:
    QString fixture(const QString &name) const { return m_fixtures.filePath(name); }

    QTemporaryDir m_dir;
    QDir m_fixtures;
};

void TestWorkbook::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_fixtures = QDir(m_dir.filePath(QStringLiteral("fixtures")));
    QVERIFY(!xlsxcheck::runTool({QStringLiteral("fixtures"), m_fixtures.path()}).isNull());
}

// Texts stay texts (a leading "=" too), numbers numbers, formulas formulas;
// the four looks, the sheet order, renaming and the active sheet.
void TestWorkbook::writtenWorkbookAsOutsideReadersSeeIt()
{
    Workbook book;
    QCOMPARE(book.sheetNames(), QStringList{QStringLiteral("Sheet1")});
    book.writeString(1, 1, QString());
    book.writeString(1, 2, QStringLiteral("=1+2"));
    book.writeString(1, 3, QStringLiteral("0042"));
    book.writeString(2, 1, QStringLiteral("Header"), Workbook::Style::Header);
    book.writeString(3, 1, QStringLiteral("Title"), Workbook::Style::Title);
    book.writeNumber(2, 2, 87.125);
    book.writeFormula(2, 3, QStringLiteral("=1+1"), Workbook::Style::RightAligned);
    book.writeString(4, 1, QString(40000, QLatin1Char('x')));
    QVERIFY(!book.writeString(0, 1, QStringLiteral("outside")));
    QVERIFY(!book.writeNumber(1, 1, qQNaN()));
    QVERIFY(book.renameSheet(QStringLiteral("Sheet1"), QStringLiteral("Times")));
    QVERIFY(book.addSheet(QStringLiteral("Runs")));
    book.writeString(1, 1, QStringLiteral("on runs"));
    QVERIFY(book.addSheet(QStringLiteral("Athletes")));
    QVERIFY(book.selectSheet(QStringLiteral("runs")));
    QCOMPARE(book.currentSheetName(), QStringLiteral("Runs"));

    const QString path = m_dir.filePath(QStringLiteral("written.xlsx"));
    QString error;
    QVERIFY2(book.saveAs(path, &error), qPrintable(error));

    const QJsonObject dumped = xlsxcheck::dump(path);
    QCOMPARE(dumped.value(QStringLiteral("sheets")).toArray().toVariantList(),
             (QVariantList{QStringLiteral("Times"), QStringLiteral("Runs"), QStringLiteral("Athletes")}));
    QCOMPARE(dumped.value(QStringLiteral("active")).toString(), QStringLiteral("Runs"));
    const QJsonObject times = xlsxcheck::cellsOf(dumped, QStringLiteral("Times"));
    QCOMPARE(xlsxcheck::cell(times, QStringLiteral("A1")), QString());
    QCOMPARE(xlsxcheck::cell(times, QStringLiteral("B1")), QStringLiteral("=1+2|s"));
    QCOMPARE(xlsxcheck::cell(times, QStringLiteral("C1")), QStringLiteral("0042|s"));
    QCOMPARE(xlsxcheck::cell(times, QStringLiteral("B2")), QStringLiteral("87.125|n"));
    QCOMPARE(xlsxcheck::cell(times, QStringLiteral("C2")), QStringLiteral("=1+1|f"));
    QCOMPARE(times.value(QStringLiteral("C2")).toObject().value(QStringLiteral("h")).toString(),
             QStringLiteral("right"));
    const QJsonObject header = times.value(QStringLiteral("A2")).toObject();
    QVERIFY(header.value(QStringLiteral("b")).toBool());
    QCOMPARE(header.value(QStringLiteral("sz")).toDouble(), 12.0);
    QCOMPARE(header.value(QStringLiteral("h")).toString(), QStringLiteral("center"));
    const QJsonObject title = times.value(QStringLiteral("A3")).toObject();
    QVERIFY(title.value(QStringLiteral("b")).toBool());
    QCOMPARE(title.value(QStringLiteral("sz")).toDouble(), 14.0);
    QVERIFY(title.value(QStringLiteral("h")).isNull());
    QCOMPARE(times.value(QStringLiteral("A4")).toObject().value(QStringLiteral("v")).toString().size(),
             Workbook::MaxTextLength);
    QVERIFY(!times.value(QStringLiteral("B2")).toObject().value(QStringLiteral("b")).toBool());
    QCOMPARE(xlsxcheck::cell(xlsxcheck::cellsOf(dumped, QStringLiteral("Runs")), QStringLiteral("A1")),
             QStringLiteral("on runs|s"));

    // Our own reader: the first sheet, whichever is active.
    Workbook again;
    QVERIFY(again.open(path, &error));
    QVERIFY(!again.cellAt(1, 1));
    QCOMPARE(again.cellAt(1, 2)->value, QVariant(QStringLiteral("=1+2")));
    QCOMPARE(again.cellAt(2, 2)->value, QVariant(87.125));
    QVERIFY(!again.cellAt(2, 2)->isDateTime);
    // A formula never calculated here reads with its stored result.
    QCOMPARE(again.cellAt(2, 3)->value, QVariant(0.0));
}

void TestWorkbook::sheetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "Runs" << true;
    QTest::newRow("31 characters") << QString(31, QLatin1Char('a')) << true;
    QTest::newRow("32 characters") << QString(32, QLatin1Char('a')) << false;
    QTest::newRow("empty") << "" << false;
    for (const char *bad : {"a[b", "a]b", "a:b", "a*b", "a?b", "a/b", "a\\b"})
        QTest::newRow(bad) << QString::fromLatin1(bad) << false;
    QTest::newRow("leading apostrophe") << "'ab" << false;
    QTest::newRow("trailing apostrophe") << "ab'" << false;
    QTest::newRow("inner apostrophe") << "a'b" << true;
    QTest::newRow("taken, other case") << "SHEET1" << false;
}

void TestWorkbook::sheetNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    Workbook book;
    QCOMPARE(book.addSheet(name), valid);
    QCOMPARE(book.sheetNames().size(), valid ? 2 : 1);
    Workbook renamed;
    QCOMPARE(renamed.renameSheet(QStringLiteral("Sheet1"), name), valid || name == QLatin1String("SHEET1"));
}

// int(length x size / 11 + 1) per column, formulas left out; explicit
// widths after the autosize win. Stored widths gain libxlsxwriter's padding.
void TestWorkbook::autosizeAndWidths()
{
    Workbook book;
    book.writeString(1, 1, QStringLiteral("abcdefghij"));           // 10 x 11 / 11 + 1 = 11
    book.writeString(2, 1, QStringLiteral("abcdefghij"), Workbook::Style::Title); // 10 x 14 / 11 + 1 = 13
    book.writeNumber(1, 2, 87.125);                                  // "87.125": 7
    book.writeString(1, 3, QStringLiteral("Header"), Workbook::Style::Header); // 6 x 12 / 11 + 1 = 7
    book.writeFormula(1, 4, QStringLiteral("=SUBSTITUTE(\"a very long text\",\"a\",\"b\")"));
    book.writeString(1, 5, QStringLiteral("abc"));
    book.autosizeColumns();
    book.setColumnWidth(5, 12);
    const QString path = m_dir.filePath(QStringLiteral("widths.xlsx"));
    QVERIFY(book.saveAs(path));
    const QJsonObject widths =
        xlsxcheck::dump(path).value(QStringLiteral("widths")).toObject().value(QStringLiteral("Sheet1")).toObject();
    auto width = [&](const char *column) { return widths.value(QLatin1String(column)).toDouble(); };
    QCOMPARE(int(width("A")), 13);
    QCOMPARE(int(width("B")), 7);
    QCOMPARE(int(width("C")), 7);
    QVERIFY(!widths.contains(QStringLiteral("D")));
    QCOMPARE(int(width("E")), 12);
    QVERIFY(width("E") - 12 < 1);
}

// A save that cannot be written leaves what was there, and no temporary file.
void TestWorkbook::saveReplacesOnlyWhenWritten()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("list.xlsx"));
    Workbook first;
    first.writeString(1, 1, QStringLiteral("first"));
    QVERIFY(first.saveAs(path));
    Workbook second;
    second.writeString(1, 1, QStringLiteral("second"));
    QVERIFY(second.saveAs(path));
    Workbook read;
    QVERIFY(read.open(path));
    QCOMPARE(read.cellAt(1, 1)->value.toString(), QStringLiteral("second"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.xlsx")});

    QString error;
    QVERIFY(!second.saveAs(folder.filePath(QStringLiteral("missing/list.xlsx")), &error));
    QVERIFY(error.contains(QStringLiteral("folder")));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("taken.xlsx")));
    QVERIFY(!second.saveAs(folder.filePath(QStringLiteral("taken.xlsx")), &error));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.xlsx")});
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("taken.xlsx"))).isDir());
}

// The formula of a time text shows it with the reader's decimal separator.
void TestWorkbook::decimalFormulaShowsTheReadersSeparator()
{
    Workbook book;
    QList<int> columns;
    Excel::writeDecimalCell(book, 1, 1, QStringLiteral("1:02.45"), columns);
    book.writeString(1, 2, QStringLiteral("12.5"));
    Excel::writeDecimalCell(book, 1, 3, QStringLiteral("  12.34 "), columns);
    // A translated status with a quote stays one string literal.
    Excel::writeDecimalCell(book, 1, 4, QStringLiteral("x\"y"), columns);
    Excel::writeDecimalCell(book, 1, 5, QString(), columns);
    QCOMPARE(columns, (QList<int>{1, 3, 4, 5}));
    const QString path = m_dir.filePath(QStringLiteral("decimal.xlsx"));
    QVERIFY(book.saveAs(path));

    const QJsonObject cells = xlsxcheck::cellsOf(xlsxcheck::dump(path));
    QCOMPARE(xlsxcheck::cell(cells, QStringLiteral("C1")),
             QStringLiteral("=SUBSTITUTE(SUBSTITUTE(\"12.34\",\",\",MID(1/2,2,1)),\".\",MID(1/2,2,1))|f"));
    QCOMPARE(cells.value(QStringLiteral("C1")).toObject().value(QStringLiteral("h")).toString(), QStringLiteral("right"));
    QVERIFY(!cells.contains(QStringLiteral("E1")));

    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed");
    for (const auto &[locale, expected] :
         {std::pair<QString, QString>{QStringLiteral("en-US"), QStringLiteral("1:02.45,12.5,12.34,\"x\"\"y\"")},
          std::pair<QString, QString>{QStringLiteral("de-DE"), QStringLiteral("\"1:02,45\",12.5,\"12,34\",\"x\"\"y\"")}}) {
        const QString out = m_dir.filePath(locale);
        QVERIFY(xlsxcheck::convert(locale, QStringLiteral("csv"), out, {path}));
        QFile csv(QDir(out).filePath(QStringLiteral("decimal.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(csv.readAll()).trimmed(), expected);
    }
}

void TestWorkbook::foreignCells_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("dateTime"); // ISO, empty when no date

    const QVariant none;
    QTest::newRow("inline text") << "values.xlsx" << 1 << 1 << QVariant(QStringLiteral("Bib")) << "";
    QTest::newRow("integer") << "values.xlsx" << 2 << 1 << QVariant(12.0) << "";
    QTest::newRow("fraction") << "values.xlsx" << 2 << 3 << QVariant(3.5) << "";
    QTest::newRow("truth") << "values.xlsx" << 2 << 4 << QVariant(true) << "";
    QTest::newRow("date and time") << "values.xlsx" << 2 << 5 << QVariant(46082.395833333336)
                                   << "2026-03-01T09:30:00.000";
    QTest::newRow("time of day") << "values.xlsx" << 2 << 6 << QVariant(0.3958333333333333)
                                 << "1899-12-31T09:30:00.000";
    QTest::newRow("elapsed hours") << "values.xlsx" << 2 << 7 << QVariant(1.5) << "1900-01-01T12:00:00.000";
    QTest::newRow("two decimals") << "values.xlsx" << 2 << 8 << QVariant(0.25) << "";
    QTest::newRow("quoted d before #") << "values.xlsx" << 2 << 9 << QVariant(45000.0) << "";
    QTest::newRow("date with section") << "values.xlsx" << 2 << 10 << QVariant(46373.0) << "2026-12-17T00:00:00.000";
    QTest::newRow("formula never calculated") << "values.xlsx" << 2 << 11 << none << "";
    QTest::newRow("rounded to the millisecond") << "values.xlsx" << 2 << 12 << QVariant(46082.3958333287)
                                                << "2026-03-01T09:30:00.000";
    QTest::newRow("1904 system") << "date1904.xlsx" << 1 << 1 << QVariant(44620.395833333336)
                                 << "2026-03-01T09:30:00.000";
    QTest::newRow("inline runs") << "handmade.xlsx" << 1 << 1 << QVariant(QStringLiteral("Mario")) << "";
    QTest::newRow("cell without r") << "handmade.xlsx" << 1 << 2 << QVariant(7.0) << "";
    QTest::newRow("shared runs, no phonetic") << "handmade.xlsx" << 1 << 3 << QVariant(QStringLiteral("Rossi ")) << "";
    QTest::newRow("formula result") << "handmade.xlsx" << 2 << 1 << QVariant(QStringLiteral("ab")) << "";
    QTest::newRow("truth value") << "handmade.xlsx" << 2 << 2 << QVariant(true) << "";
    QTest::newRow("error") << "handmade.xlsx" << 2 << 3 << QVariant(QStringLiteral("#DIV/0!")) << "";
    QTest::newRow("row with r") << "handmade.xlsx" << 5 << 3 << QVariant(3.0) << "";
    QTest::newRow("after a cell with r") << "handmade.xlsx" << 5 << 4 << QVariant(4.0) << "";
    QTest::newRow("row after r") << "handmade.xlsx" << 6 << 1 << QVariant(QStringLiteral("six")) << "";
    QTest::newRow("style only") << "handmade.xlsx" << 6 << 2 << none << "";
    QTest::newRow("row never written") << "handmade.xlsx" << 3 << 1 << none << "";
}

// Workbooks written by openpyxl, some with hand-made parts.
void TestWorkbook::foreignCells()
{
    QFETCH(QString, file);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(QString, dateTime);

    WorkbookReader reader;
    QVERIFY2(reader.open(fixture(file)), qPrintable(reader.errorString()));
    const std::optional<WorkbookReader::Cell> cell = reader.cellAt(row, column);
    if (!value.isValid()) {
        QVERIFY(!cell);
        return;
    }
    QVERIFY(cell);
    if (value.typeId() == QMetaType::Double)
        QVERIFY2(qFuzzyCompare(cell->value.toDouble(), value.toDouble()), qPrintable(cell->value.toString()));
    else
        QCOMPARE(cell->value, value);
    QCOMPARE(cell->isDateTime, !dateTime.isEmpty());
    if (!dateTime.isEmpty())
        QCOMPARE(cell->dateTime.toString(Qt::ISODateWithMs), dateTime);
}

// The same workbook saved by LibreOffice (shared strings, its own styles).
void TestWorkbook::libreOfficeWorkbookReadsTheSame()
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        QSKIP("LibreOffice is not installed");
    const QString out = m_dir.filePath(QStringLiteral("libreoffice"));
    QVERIFY(xlsxcheck::convert(QStringLiteral("en-US"), QStringLiteral("xlsx"), out, {fixture(QStringLiteral("values.xlsx"))}));
    WorkbookReader ours;
    QVERIFY(ours.open(fixture(QStringLiteral("values.xlsx"))));
    WorkbookReader theirs;
    QVERIFY2(theirs.open(QDir(out).filePath(QStringLiteral("values.xlsx"))), qPrintable(theirs.errorString()));
    QCOMPARE(theirs.sheetNames(), (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    for (int column = 1; column <= 12; ++column) {
        const auto a = ours.cellAt(2, column);
        const auto b = theirs.cellAt(2, column);
        if (column == 11) // LibreOffice calculates the formula
            continue;
        QVERIFY2(bool(a) == bool(b), qPrintable(QString::number(column)));
        if (!a)
            continue;
        if (a->value.typeId() == QMetaType::Double)
            QVERIFY(qFuzzyCompare(b->value.toDouble(), a->value.toDouble()));
        else
            QCOMPARE(b->value, a->value);
        QCOMPARE(b->isDateTime, a->isDateTime);
        QCOMPARE(b->dateTime, a->dateTime);
    }
    QCOMPARE(theirs.cellAt(2, 11)->value, QVariant(2.0));
    QCOMPARE(theirs.cellAt(1, 1)->value, QVariant(QStringLiteral("Bib")));
}

void TestWorkbook::brokenWorkbooksAreRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("not a zip") << "notzip.xlsx" << "no zip archive";
    QTest::newRow("zip without a workbook") << "nosheet.xlsx" << "not a workbook";
    QTest::newRow("shared strings missing") << "nosharedstrings.xlsx" << "which is missing";
    QTest::newRow("shared string past the end") << "stringpastend.xlsx" << "which is missing";
    QTest::newRow("zip bomb") << "bomb.xlsx" << "inflates past";
    QTest::newRow("row past the cap") << "pastrowcap.xlsx" << "past the limit of 100000 rows";
    QTest::newRow("DOCTYPE") << "doctype.xlsx" << "DOCTYPE";
    QTest::newRow("truncated") << "truncated.xlsx" << "";
    QTest::newRow("broken XML") << "badxml.xlsx" << "sheet1.xml";
    QTest::newRow("no file") << "absent.xlsx" << "absent.xlsx";
}

void TestWorkbook::brokenWorkbooksAreRefused()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    WorkbookReader reader;
    QVERIFY(!reader.open(fixture(file)));
    QVERIFY(!reader.errorString().isEmpty());
    QVERIFY2(reader.errorString().contains(reason), qPrintable(reader.errorString()));
    QCOMPARE(reader.cellCount(), 0);
    QVERIFY(reader.sheetNames().isEmpty());
    QVERIFY(!reader.cellAt(1, 1));
}

void TestWorkbook::dateFormatCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("isDate");
    QTest::newRow("general") << "General" << false;
    QTest::newRow("date") << "dd/mm/yyyy" << true;
    QTest::newRow("time") << "hh:mm:ss.000" << true;
    QTest::newRow("elapsed") << "[h]:mm" << true;
    QTest::newRow("colour and number") << "[Red]0.00" << false;
    QTest::newRow("locale then date") << "[$-409]d-mmm-yy" << true;
    QTest::newRow("quoted letters") << "0\" days\"" << false;
    QTest::newRow("escaped letter") << "0\\d" << false;
    QTest::newRow("number first") << "#,##0;d" << false;
    QTest::newRow("scientific") << "0.00E+00" << false;
}

void TestWorkbook::dateFormatCodes()
{
    QFETCH(QString, code);
    QFETCH(bool, isDate);
    QCOMPARE(WorkbookReader::isDateFormatCode(code), isDate);
}

QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
