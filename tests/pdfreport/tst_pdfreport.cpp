// The PDF reports, read back with poppler as a reader's tools see them: page
// size and count, header and footer labels, column titles at their pixel
// positions, the rows in reading order with their status texts, tables per
// group and challenge, show jumping with a penalty column, a table longer
// than a page, the column layouts, the two elision rules, and the failures
// that must leave an old file alone.

#include "application.h"
#include "athlete.h"
#include "athletesbiz.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "datetime.h"
#include "entitymetatypes.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "infobarmessage.h"
#include "pdfprinter.h"
#include "proxyfixture.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "reportprinter.h"
#include "runningrace.h"
#include "sortfilterproxymodel.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
namespace Flags = Dal::EventFlags;
using proxyfixture::NamedRowsModel;

namespace {

constexpr qint64 S = 50000;
// Pixels of the 300 dpi page to PDF points, and the table's left edge.
constexpr double Pt = 72.0 / 300.0;
constexpr int Left = 141;

const QList<QByteArray> ReportRoles {"RankingPosition", "Run", "BibNumber", "Surname", "Name", "NetTime", "Penalty",
                                     "TimeGap", "GroupName", "Challenge", "RankingFlag", "RankingGroup"};

QVariantMap rankRow(const QString &rank, int bib, qint64 net, qint64 gap, quint64 flags = 0)
{
    QVariantMap row {{"RankingPosition", rank}, {"Run", 1}, {"BibNumber", bib}, {"RankingFlag", flags}};
    if (net >= 0)
        row.insert("NetTime", net);
    if (gap >= 0)
        row.insert("TimeGap", gap);
    return row;
}

QString poppler(const QString &tool, const QStringList &args)
{
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("FAILED: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString layoutText(const QString &pdf, int page = 0)
{
    QStringList args {QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return poppler(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
}

struct Word
{
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
};

// The words of the first page, in poppler's order.
QList<Word> pageWords(const QString &pdf)
{
    const QString html = poppler(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                  QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    QList<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(4).replace(QStringLiteral("&amp;"), QStringLiteral("&")), m.captured(1).toDouble(),
                      m.captured(2).toDouble(), m.captured(3).toDouble()});
    }
    return words;
}

QString pdfInfo(const QString &pdf, const QString &field)
{
    const QString info = poppler(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpression line(QStringLiteral("^") + field + QStringLiteral(":\\s+(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

// The column titles of the first table: the words on the line of "#".
QList<Word> titleLine(const QList<Word> &words)
{
    double y = -1;
    for (const Word &w : words) {
        if (w.text == QStringLiteral("#")) {
            y = w.yMin;
            break;
        }
    }
    QList<Word> line;
    for (const Word &w : words) {
        if (qAbs(w.yMin - y) < 2)
            line.append(w);
    }
    std::sort(line.begin(), line.end(), [](const Word &a, const Word &b) { return a.xMin < b.xMin; });
    return line;
}

} // namespace

class TestPdfReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void columns_data();
    void columns();
    void fitText_data();
    void fitText();

    void rankingWithLapsAndStatuses();
    void tablesPerGroupAndChallenge();
    void showJumpingPenalty();
    void speedLinesGiveTallerRows();
    void longTableAcrossPages();
    void failuresLeaveTheOldFile();
    void reachableFromQml();

private:
    void openRace(int programKind = 10);
    void store(int bib, uint channel, qint64 at, quint64 flags = 0);
    std::unique_ptr<SortFilterProxyModel> proxyOver(NamedRowsModel &rows);
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QQmlEngine *m_engine = nullptr;
    QSharedPointer<RunningRace> m_race;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QTemporaryDir m_dir;
    qint64 m_t0 = 0;
};

void TestPdfReport::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvix"));
    Entities::registerMetaTypes();
    QVERIFY(m_dir.isValid());
    m_engine = new QQmlEngine(this);
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), m_engine->rootContext());
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
    QVERIFY2(!poppler(QStringLiteral("pdfinfo"), {QStringLiteral("-v")}).startsWith(QStringLiteral("FAILED")),
             "poppler-utils is needed");
}

void TestPdfReport::cleanupTestCase()
{
    application->deleteVars();
    application.reset();
}

void TestPdfReport::cleanup()
{
    if (m_race) {
        application->setRunningRace({});
        application->setIsRaceClosing(true);
        m_race->closeThreads();
        m_race->closeRace();
        application->setIsRaceClosing(false);
    }
    m_race.reset();
    m_file.reset();
}

// A race of single starts with athletes 1 to 4 named; no events yet.
void TestPdfReport::openRace(int programKind)
{
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    const QVariant id = daofixture::addRace(QStringLiteral("Coppa Valle"));
    const auto raceRef = daofixture::raceRef(id);
    const QStringList surnames {"Rossi", "Bianchi-Montecatini di Valtellina e Valchiavenna", "Verdi", "Neri"};
    for (int bib = 1; bib <= surnames.size(); ++bib) {
        auto a = QSharedPointer<Entities::Athlete>::create(QVariant(daofixture::newId()));
        a->setIdRace(raceRef);
        a->setBibNumber(bib);
        a->setSurname(surnames.at(bib - 1));
        a->setName(QStringLiteral("Ada"));
        Biz::AthletesBiz().add(a);
    }
    auto entity = Biz::RacesBiz().getSingle(id, false);
    entity->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    entity->setRaceDate(QDateTime(QDate(2026, 3, 14), QTime(9, 0)));
    m_race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), entity, true);
    m_race->init(QString(), false, false);
    application->setRunningRace(m_race);
    m_race->timePrecision = 2;
    m_race->isOnlySeconds = false;
    m_race->setProgramKind(uint(programKind));
    m_t0 = DateTime::qDateTimeToTicks(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
}

void TestPdfReport::store(int bib, uint channel, qint64 at, quint64 flags)
{
    EventsListModelEx *events = m_race->getEventsModel();
    QVERIFY(events->store(boost::none, bib, 1, channel, 3, m_t0 + at, boost::none, boost::none, boost::none,
                          boost::none, boost::none, quint64(Flags::withKindBits(qint64(flags), channel))));
}

std::unique_ptr<SortFilterProxyModel> TestPdfReport::proxyOver(NamedRowsModel &rows)
{
    auto proxy = std::make_unique<SortFilterProxyModel>();
    proxy->classBegin();
    proxy->setSource(&rows);
    proxy->componentComplete();
    return proxy;
}

// ---------------------------------------------------------------------------
// Columns and elision

void TestPdfReport::columns_data()
{
    QTest::addColumn<int>("programKind");
    QTest::addColumn<int>("visualization");
    QTest::addColumn<bool>("penalty");
    QTest::addColumn<bool>("name");
    QTest::addColumn<bool>("info");
    QTest::addColumn<int>("laps");
    QTest::addColumn<bool>("total");
    QTest::addColumn<bool>("run");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one lap, name") << 10 << 0 << false << true << false << 1 << false << false
                                   << "#@35 No@127 Name@239w650 LAP1@1101 GAP1@1228 @1260 FINISH@1537 GAP@1656 @1685";
    QTest::newRow("finish only") << 10 << 0 << false << false << false << 0 << false << false
                                 << "#@35 No@127 FINISH@451 GAP@678";
    QTest::newRow("five laps, points, run") << 10 << 1 << true << true << true << 5 << false << true
        << "#@35 Run@127 Name/Info@239w203 LAP1@603 GAP1@712 @775 LAP2@951 GAP2@1060 @1122 LAP3@1299 GAP3@1408 "
           "@1470 FINISH@1649 GAP@1758 @1821 POINTS@1969";
    QTest::newRow("show jumping total") << 4 << 0 << false << false << false << 0 << true << false
                                        << "#@35 No@127 FIRST PHASE@451 @578 @610 TOTAL@650 @1006";
    QTest::newRow("show jumping penalty") << 4 << 0 << true << false << false << 0 << false << false
                                          << "#@35 No@127 FIRST PHASE@451 @610 PENALTY@887";
    QTest::newRow("penalty wins over total") << 10 << 0 << true << false << false << 0 << true << false
                                             << "#@35 No@127 FINISH@451 GAP@578 @610 PENALTY@887";
    QTest::newRow("four laps and a total: three laps") << 10 << 0 << false << false << false << 4 << true << false
        << "#@35 No@127 LAP1@400 GAP1@509 @572 LAP2@748 GAP2@857 @919 LAP3@1096 GAP3@1205 @1267 FINISH@1446 "
           "GAP@1555 @1618 TOTAL@1766 GAP@1875";
    QTest::newRow("five laps alone: four laps") << 10 << 0 << false << false << false << 5 << false << false
        << "#@35 No@127 LAP1@400 GAP1@509 @572 LAP2@748 GAP2@857 @919 LAP3@1096 GAP3@1205 @1267 LAP4@1446 "
           "GAP4@1555 @1618 FINISH@1766 GAP@1875 @1923";
    QTest::newRow("info only, layout 2") << 10 << 0 << false << false << true << 1 << true << false
        << "#@35 No@127 Info@239w350 LAP1@751 GAP1@878 @910 FINISH@1187 GAP@1306 @1335 TOTAL@1620 GAP@1746";
    QTest::newRow("name, layout 3") << 10 << 0 << false << true << false << 3 << false << false
        << "#@35 No@127 Name@239w380 LAP1@757 GAP1@884 @946 LAP2@1159 GAP2@1285 @1348 LAP3@1558 GAP3@1684 @1747 "
           "FINISH@1930 GAP@2070 @2120";
}

void TestPdfReport::columns()
{
    QFETCH(int, programKind);
    QFETCH(int, visualization);
    QFETCH(bool, penalty);
    QFETCH(bool, name);
    QFETCH(bool, info);
    QFETCH(int, laps);
    QFETCH(bool, total);
    QFETCH(bool, run);
    QFETCH(QString, expected);

    m_race = QSharedPointer<RunningRace>::create(nullptr, QSharedPointer<Entities::Race>(), true);
    m_race->setProgramKind(uint(programKind));
    m_race->penaltyPointVisualizationMode = visualization;
    application->setRunningRace(m_race);
    QList<ReportColumn> columns {ReportColumn(QStringLiteral("old"), ReportColumnKind::Text, 1)};
    PDFPrinter::buildColumns(columns, penalty, name, info, laps, total, run);
    QStringList got;
    for (const ReportColumn &c : columns) {
        got << c.title + QStringLiteral("@") + QString::number(c.x)
                   + (c.width ? QStringLiteral("w") + QString::number(*c.width) : QString());
        const bool right = c.kind == ReportColumnKind::Time || c.kind == ReportColumnKind::Gap;
        QCOMPARE(bool(c.alignment & Qt::AlignRight), right);
        QCOMPARE(c.color, QColor(Qt::black));
    }
    QCOMPARE(got.join(QLatin1Char(' ')), expected);
    application->setRunningRace({});
    m_race.reset();
}

void TestPdfReport::fitText_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("room"); // the column is as wide as this text
    QTest::addColumn<QString>("expected");

    QTest::newRow("time fits") << int(ReportColumnKind::Time) << "12:34:56.78" << "12:34:56.78" << "12:34:56.78";
    QTest::newRow("name fits") << int(ReportColumnKind::Text) << "Rossi Ada" << "Rossi Ada" << "Rossi Ada";
    QTest::newRow("time cut, no ellipsis, no trailing point") << int(ReportColumnKind::Time) << "1:02.45" << "1:02."
                                                              << "1:02";
    QTest::newRow("gap cut, no trailing point") << int(ReportColumnKind::Gap) << "+12.345" << "+12.3" << "+12.3";
    QTest::newRow("plain cut keeps a point") << int(ReportColumnKind::Plain) << "1:02.45" << "1:02." << "1:02.";
    QTest::newRow("name ends with an ellipsis") << int(ReportColumnKind::Text) << "Bianchi-Montecatini"
                                                << "Bianchi-M\u2026" << "Bianchi-M\u2026";
}

void TestPdfReport::fitText()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, room);
    QFETCH(QString, expected);
    {
        // Opening a report loads the fonts, as the program's start does.
        ReportPrinter loader(path(QStringLiteral("fonts.pdf")), QString(), QString(), QString(), QString(), QString(),
                             QString(), QString(), QString());
    }
    QFont font(QStringLiteral("Noto Sans Disp"));
    font.setPixelSize(33);
    font.setKerning(false);
    const QFontMetrics metrics(font);
    const QString fitted = ReportPrinter::fitText(text, ReportColumnKind(kind), metrics.horizontalAdvance(room) + 1,
                                                  metrics);
    QCOMPARE(fitted, expected);
    QVERIFY(!QFile::exists(path(QStringLiteral("fonts.pdf")))); // never committed
}

// ---------------------------------------------------------------------------
// Rankings report

void TestPdfReport::rankingWithLapsAndStatuses()
{
    openRace();
    // Bib 1 and 2 with two laps; 3 did not start, 4 did not finish, 5 was disqualified.
    store(1, 0, 0);
    store(1, 1, 20 * S);
    store(1, 2, 41 * S);
    store(1, 65535, 65 * S + 16000);
    store(2, 0, 0);
    store(2, 1, 22 * S);
    store(2, 2, 40 * S);
    store(2, 65535, 70 * S);
    store(3, 0, 0, Flags::NP_FLAG);
    store(4, 0, 0);
    store(4, 1, 25 * S);
    store(4, 65535, 90 * S, Flags::NA_FLAG);
    store(5, 0, 0);
    store(5, 65535, 60 * S, Flags::SQ_FLAG);

    NamedRowsModel rows(ReportRoles, 300);
    QVariantMap first = rankRow("1", 1, 65 * S + 16000, 0);
    first.insert("Surname", "Rossi");
    first.insert("Name", "Ada");
    QVariantMap second = rankRow("2", 2, 70 * S, 4 * S + 34000, 0x400);
    second.insert("Surname", "Bianchi-Montecatini di Valtellina e Valchiavenna");
    rows.setRows({first, second, rankRow("3", 4, 90 * S, 10 * S, 0x20), rankRow("4", 5, 60 * S, 0, 0x10),
                  rankRow("5", 3, -1, -1, 0x40)});
    const auto proxy = proxyOver(rows);
    QSignalSpy wait(application.data(), &Application::waitPleaseChanged);
    const QString pdf = path(QStringLiteral("ranking.pdf"));
    QVERIFY(PDFPrinter::printRankings(proxy.get(), 1, false, false, 0, pdf));
    QVERIFY(!PDFPrinter::isPrinting());
    if (qEnvironmentVariableIsSet("KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("KEEP_PDF"));

    QCOMPARE(pdfInfo(pdf, QStringLiteral("Page size")), QStringLiteral("595 x 842 pts (A4)"));
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    const QString text = layoutText(pdf);
    if (qEnvironmentVariableIsSet("DUMP"))
        qDebug().noquote() << text;
    for (const QString &label : {"Ranking", "Race Name", "Coppa Valle", "Date", "14/03/2026", "Device", "Orvix",
                                 "Ver.", "Page"})
        QVERIFY2(text.contains(label), qPrintable(label));
    // The rows in the proxy's order, with their cells on one line each.
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto lineOf = [&](const QString &pattern) {
        const QRegularExpression re(pattern);
        for (int i = 0; i < lines.size(); ++i)
            if (re.match(lines.at(i)).hasMatch())
                return i;
        return -1;
    };
    const int titles = lineOf(QStringLiteral("#\\s+No\\s+Name\\s+LAP1\\s+GAP1\\s+LAP2\\s+GAP2\\s+FINISH\\s+GAP\\s+TOTAL\\s+GAP"));
    const int row1 = lineOf(QStringLiteral("^\\s*1\\s+1\\s+Rossi Ada\\s+20.00\\s+0.00\\s+\\(1\\)\\s+41.00\\s+\\+1.00\\s+\\(2\\)\\s+1:05.32\\s+0.00\\s+\\(1\\)\\s+1:05.32\\s+0.00\\s*$"));
    const int row2 = lineOf(QStringLiteral("^\\s*2\\s+2\\s+Bianchi-Montecatini.*\u2026\\s+\\*22.00\\s+\\+2.00\\s+\\(2\\)\\s+\\*40.00\\s+0.00\\s+\\(1\\)\\s+\\*1:10.00\\s+\\+4.68\\s+\\(2\\)\\s+\\*1:10.00\\s+\\+4.68\\s*$"));
    const int row3 = lineOf(QStringLiteral("^\\s*4\\s+25.00\\s+\\+5.00\\s+\\(3\\)\\s+DNF\\s+DNF\\s*$"));
    const int row4 = lineOf(QStringLiteral("^\\s*5\\s+DSQ\\s+DSQ\\s*$"));
    const int row5 = lineOf(QStringLiteral("^\\s*3\\s+DNS\\s*$"));
    QVERIFY2(titles >= 0 && titles < row1 && row1 < row2 && row2 < row3 && row3 < row4 && row4 < row5,
             qPrintable(QStringLiteral("%1 %2 %3 %4 %5 %6\n").arg(titles).arg(row1).arg(row2).arg(row3).arg(row4).arg(row5) + text));
    // The lap-time lines under the splits of lap 2 and the finish.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("21.00\\s+\\+3.00\\s+\\(2\\)\\s+24.32\\s+0.00\\s+\\(1\\)"))));

    // Column titles at their positions: left-aligned by the left edge,
    // right-aligned by the right edge (layout 3: two laps and a total).
    const QList<Word> line = titleLine(pageWords(pdf));
    QStringList got;
    for (const Word &w : line)
        got << w.text;
    QCOMPARE(got.join(QLatin1Char(' ')), QStringLiteral("# No Name LAP1 GAP1 LAP2 GAP2 FINISH GAP TOTAL GAP"));
    const QList<int> lefts {35, 127, 239};
    const QList<int> rights {397 + 360, 524 + 360, 799 + 360, 925 + 360, 1198 + 360, 1324 + 360, 1570 + 360,
                             1710 + 360};
    for (int i = 0; i < line.size(); ++i) {
        const double expected = (Left + (i < 3 ? lefts.at(i) : rights.at(i - 3))) * Pt;
        const double at = i < 3 ? line.at(i).xMin : line.at(i).xMax;
        QVERIFY2(qAbs(at - expected) <= 1.0, qPrintable(line.at(i).text + QStringLiteral(" at %1, expected %2").arg(at).arg(expected)));
    }
    // The wait box was shown, and hidden at the end.
    QVERIFY(wait.size() >= 2);
    QCOMPARE(wait.first().at(0).toBool(), true);
    QCOMPARE(wait.last().at(0).toBool(), false);
}

void TestPdfReport::tablesPerGroupAndChallenge()
{
    openRace();
    store(1, 0, 0);
    store(1, 65535, 61 * S);
    store(2, 0, 0);
    store(2, 65535, 62 * S);
    store(3, 0, 0);
    store(3, 65535, 63 * S);
    NamedRowsModel rows(ReportRoles, 300);
    QList<QVariantMap> list {rankRow("1", 1, 61 * S, 0), rankRow("2", 2, 62 * S, S), rankRow("1", 3, 63 * S, 0)};
    list[0].insert("GroupName", "Juniors");
    list[1].insert("GroupName", "Juniors");
    list[2].insert("GroupName", "Seniors");
    list[0].insert("Challenge", 7);
    list[1].insert("Challenge", 8);
    list[2].insert("Challenge", 8);
    rows.setRows(list);
    const auto proxy = proxyOver(rows);

    const QString groups = path(QStringLiteral("groups.pdf"));
    QVERIFY(PDFPrinter::printRankings(proxy.get(), 0, false, false, 1, groups));
    QString text = layoutText(groups);
    QVERIFY(text.indexOf("Juniors") >= 0 && text.indexOf("Juniors") < text.indexOf("Seniors"));
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("#\\s+No\\s+Name\\s+FINISH\\s+GAP\\n"))), 2);
    // A run ranking has no total column.
    QVERIFY(!text.contains("TOTAL"));

    // Challenges win over groups; the total of a challenge ranking is shown.
    const QString challenges = path(QStringLiteral("challenge.pdf"));
    QVERIFY(PDFPrinter::printRankings(proxy.get(), 7, false, false, 1, challenges));
    text = layoutText(challenges);
    if (qEnvironmentVariableIsSet("DUMP"))
        qDebug().noquote() << text;
    QVERIFY(text.indexOf("Challenge: 7") >= 0 && text.indexOf("Challenge: 7") < text.indexOf("Challenge: 8"));
    QVERIFY(!text.contains("Juniors"));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\b1\\s+3\\s+1:03.00\\s+\\+2.00\\s+\\(3\\)\\s+1:03.00\\s+0.00"))));
}

void TestPdfReport::showJumpingPenalty()
{
    openRace(4);
    store(1, 0, 0);
    store(1, 65535, 61 * S);
    store(2, 0, 0);
    store(2, 65535, 59 * S);
    NamedRowsModel rows(ReportRoles, 300);
    QList<QVariantMap> list {rankRow("1", 1, 61 * S, 0, 0x400), rankRow("2", 2, 59 * S, S)};
    list[0].insert("Penalty", 4.0);
    list[1].insert("Penalty", 8.0);
    rows.setRows(list);
    const auto proxy = proxyOver(rows);
    const QString pdf = path(QStringLiteral("jumping.pdf"));
    QVERIFY(PDFPrinter::printRankings(proxy.get(), 1, false, true, 0, pdf));
    const QString text = layoutText(pdf);
    if (qEnvironmentVariableIsSet("DUMP"))
        qDebug().noquote() << text;
    // No gaps or positions in show jumping; the penalty lands under its title.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\b1\\s+1\\s+\\*1:01.00\\s+\\*4\\s*\\n\\s+2\\s+2\\s+59.00\\s+8\\s*\\n"))), qPrintable(text));
    const QList<Word> words = pageWords(pdf);
    const QList<Word> line = titleLine(words);
    QCOMPARE(line.last().text, QStringLiteral("PENALTY"));
    int found = 0;
    for (const Word &w : words) {
        if (w.text.startsWith(QStringLiteral("*4")) || w.text.startsWith(QStringLiteral("8"))) {
            QVERIFY2(qAbs(w.xMax - (Left + 887 + 650) * Pt) <= 1.0, qPrintable(w.text + QString::number(w.xMax)));
            ++found;
        }
    }
    QCOMPARE(found, 2);
}

void TestPdfReport::speedLinesGiveTallerRows()
{
    QString withSpeedText;
    const auto rowPitch = [&](bool speed) {
        openRace();
        if (speed)
            m_race->setAverageSpeedLength(0, 10000); // 100 m from start to finish
        store(1, 0, 0);
        store(1, 65535, 61 * S);
        store(2, 0, 0);
        store(2, 65535, 62 * S);
        NamedRowsModel rows(ReportRoles, 300);
        rows.setRows({rankRow("1", 1, 61 * S, 0), rankRow("2", 2, 62 * S, S)});
        const auto proxy = proxyOver(rows);
        const QString pdf = path(QStringLiteral("speed.pdf"));
        const bool written = PDFPrinter::printRankings(proxy.get(), 0, false, false, 0, pdf);
        cleanup();
        if (speed)
            withSpeedText = layoutText(pdf);
        double first = -1;
        double second = -1;
        for (const Word &w : pageWords(pdf)) {
            if (w.text == QStringLiteral("1:01.00"))
                first = w.yMin;
            if (w.text == QStringLiteral("1:02.00"))
                second = w.yMin;
        }
        return written && first > 0 ? second - first : -1.0;
    };
    const double plain = rowPitch(false);
    const double withSpeed = rowPitch(true);
    QVERIFY(plain > 0);
    // One more line of the table font and its spacing: (line height + 18) px.
    QVERIFY2(withSpeed - plain > 50 * Pt && withSpeed - plain < 80 * Pt,
             qPrintable(QString::number(withSpeed - plain)));
    // The speed stands under the finish split: 100 m in 61 s.
    QVERIFY2(withSpeedText.contains(QRegularExpression(QStringLiteral("1:01.00[^\\n]*\\n\\s+5.9"))),
             qPrintable(withSpeedText));
}

void TestPdfReport::longTableAcrossPages()
{
    openRace();
    NamedRowsModel rows(ReportRoles, 300);
    QList<QVariantMap> list;
    for (int bib = 1; bib <= 120; ++bib) {
        store(bib, 0, bib * 100 * S);
        store(bib, 65535, bib * 100 * S + 60 * S + bib * 500);
        list << rankRow(QString::number(bib), bib, 60 * S + bib * 500, (bib - 1) * 500);
    }
    rows.setRows(list);
    const auto proxy = proxyOver(rows);
    const QString pdf = path(QStringLiteral("long.pdf"));
    QVERIFY(PDFPrinter::printRankings(proxy.get(), 1, false, false, 0, pdf));
    const int pages = pdfInfo(pdf, QStringLiteral("Pages")).toInt();
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    int seen = 0;
    for (int page = 1; page <= pages; ++page) {
        const QString text = layoutText(pdf, page);
        if (qEnvironmentVariableIsSet("DUMP"))
            qDebug().noquote() << text;
        QVERIFY(text.contains("Coppa Valle") && text.contains("Ranking"));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("#\\s+No\\s+Name\\s+FINISH\\s+GAP\\s+TOTAL\\s+GAP"))));
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Page\\s+%1\\s*\\n").arg(page))), qPrintable(text));
        // Every row on this page is whole: rank, bib, finish and total together.
        const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+(\\d+)\\s+(1:0\\d\\.\\d\\d)\\s+\\S+\\s+\\(\\d+\\)\\s+(1:0\\d\\.\\d\\d)\\s"),
                                     QRegularExpression::MultilineOption);
        for (auto it = row.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            ++seen;
            QCOMPARE(m.captured(1).toInt(), seen);
            QCOMPARE(m.captured(2).toInt(), seen);
            QCOMPARE(m.captured(3), m.captured(4));
        }
    }
    QCOMPARE(seen, 120);

    // Stripes restart on each page: the first row is plain, the second grey.
    const QString prefix = path(QStringLiteral("page"));
    QVERIFY(!poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("75"),
                                                  QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                                  QStringLiteral("2"), pdf, prefix})
                 .startsWith(QStringLiteral("FAILED")));
    QDir dir(m_dir.path());
    const QStringList images = dir.entryList({QStringLiteral("page*.png")});
    QCOMPARE(images.size(), 1);
    const QImage image(dir.filePath(images.first()));
    QVERIFY(!image.isNull());
    // At 75 dpi a pixel is 4 report pixels; the table starts below the header
    // (614) with its column titles (96); a row is 70 + the line height.
    const int x = (Left + 20) / 4;
    const int firstRowY = (614 + 96 + 20) / 4;
    QCOMPARE(image.pixelColor(x, firstRowY), QColor(Qt::white));
    const int rowHeight = 70 + 45;
    QCOMPARE(image.pixelColor(x, firstRowY + rowHeight / 4).red(), 232);
}

void TestPdfReport::failuresLeaveTheOldFile()
{
    openRace();
    store(1, 0, 0);
    store(1, 65535, 61 * S);
    NamedRowsModel rows(ReportRoles, 300);
    QList<QVariantMap> list;
    for (int i = 0; i < 30; ++i)
        list << rankRow(QString::number(i + 1), 1, 61 * S, 0);
    rows.setRows(list);
    auto proxy = proxyOver(rows);
    QSignalSpy shown(application->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    QSignalSpy wait(application.data(), &Application::waitPleaseChanged);

    // A folder that cannot be written.
    QVERIFY(!PDFPrinter::printRankings(proxy.get(), 1, false, false, 0,
                                       QStringLiteral("/proc/orvix-no-such-folder/report.pdf")));
    QVERIFY(!QFile::exists(QStringLiteral("/proc/orvix-no-such-folder/report.pdf")));

    // No rows: "No data", no file.
    NamedRowsModel empty(ReportRoles, 300);
    const auto emptyProxy = proxyOver(empty);
    const QString none = path(QStringLiteral("none.pdf"));
    QVERIFY(!PDFPrinter::printRankings(emptyProxy.get(), 1, false, false, 0, none));
    QVERIFY(!QFile::exists(none));
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().at(0).toString(), QStringLiteral("No data"));

    // A report over an old file whose ranking goes away while it runs.
    QTemporaryDir folder;
    const QString old = folder.filePath(QStringLiteral("old.pdf"));
    {
        QFile file(old);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old report");
    }
    bool nestedResult = true;
    QTimer::singleShot(0, [&] {
        // One report at a time: a second call while this one runs is refused.
        nestedResult = PDFPrinter::printRankings(proxy.get(), 1, false, false, 0, folder.filePath("other.pdf"));
        proxy.reset();
    });
    QVERIFY(!PDFPrinter::printRankings(proxy.get(), 1, false, false, 0, old));
    QVERIFY(!nestedResult);
    QCOMPARE(shown.last().at(0).toString(), QStringLiteral("A PDF report is already being written"));
    QFile file(old);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old report"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList {QStringLiteral("old.pdf")});
    QCOMPARE(wait.last().at(0).toBool(), false);

    // The race closing under a report ends it the same way.
    rows.setRows(list);
    proxy = proxyOver(rows);
    QTimer::singleShot(0, [&] { application->setIsRaceClosing(true); });
    QVERIFY(!PDFPrinter::printRankings(proxy.get(), 1, false, false, 0, old));
    application->setIsRaceClosing(false);
    QVERIFY(file.seek(0));
    QCOMPARE(file.readAll(), QByteArray("old report"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList {QStringLiteral("old.pdf")});
}

// The shell's "pdfPrinter" as QML calls it: the report, and a wrong object.
void TestPdfReport::reachableFromQml()
{
    openRace();
    store(1, 0, 0);
    store(1, 65535, 61 * S);
    NamedRowsModel rows(ReportRoles, 300);
    rows.setRows({rankRow("1", 1, 61 * S, 0)});
    const auto proxy = proxyOver(rows);
    PDFPrinter printer;
    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("pdfPrinter"), &printer);
    engine.rootContext()->setContextProperty(QStringLiteral("rankingProxy"), proxy.get());
    engine.rootContext()->setContextProperty(QStringLiteral("reportPath"), path(QStringLiteral("qml.pdf")));
    QQmlComponent component(&engine);
    component.setData("import QtQml\n"
                      "QtObject {\n"
                      "  property bool written: pdfPrinter.printRankings(rankingProxy, 1, false, false, 0, reportPath)\n"
                      "  property bool wrong: pdfPrinter.printRankings(pdfPrinter, 1, false, false, 0, reportPath + 'x')\n"
                      "}\n",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QVERIFY(object->property("written").toBool());
    QVERIFY(!object->property("wrong").toBool());
    QCOMPARE(pdfInfo(path(QStringLiteral("qml.pdf")), QStringLiteral("Pages")), QStringLiteral("1"));
    QVERIFY(!QFile::exists(path(QStringLiteral("qml.pdfx"))));
}

QTEST_MAIN(TestPdfReport)
#include "tst_pdfreport.moc"
