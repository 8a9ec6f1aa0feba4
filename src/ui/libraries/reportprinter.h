#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QMultiMap>
#include <QObject>
#include <QPair>
#include <QString>

#include <boost/optional.hpp>

#include <memory>

class QPainter;
class QPdfWriter;
class QSaveFile;

namespace Vq::Kov3::UI {

// How a column sizes itself and how a text too long for it is cut.
enum class ReportColumnKind { Time = 0, Gap = 1, Text = 2, Plain = 3 };

// One column of a report table. x is the left edge, or the right edge for a
// right-aligned column, in pixels from the table's left edge.
struct ReportColumn
{
    ReportColumn() = default;
    ReportColumn(const QString &title, ReportColumnKind kind, int x, boost::optional<int> width = boost::none,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop, const QColor &color = Qt::black)
        : title(title), color(color), alignment(alignment), x(x), width(width), kind(kind)
    {
    }

    QString title;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    int x = 0;
    boost::optional<int> width;
    ReportColumnKind kind = ReportColumnKind::Text;
};

// One text line of a cell.
struct ReportCell
{
    QString text;
    QColor color = Qt::black;
};

// The cells of a table under (row, column); several values under one key are
// the lines of one cell. QMultiMap keeps the newest value of a key first, so
// the lines are drawn in reverse order of the map's values.
using ReportCellMap = QMultiMap<QPair<int, int>, ReportCell>;

// One PDF report: an A4 portrait page at 300 dpi with the report's header and
// footer on every page, and tables that break across pages. Everything is
// drawn in device pixels; the painter's translation is the drawing cursor.
//
// The file is written through a QSaveFile: it replaces the file at the path
// only when the report is finished (commit), so a report that fails or is
// cancelled leaves the file that was there before untouched.
class ReportPrinter : public QObject
{
    Q_OBJECT

public:
    ReportPrinter(const QString &path, const QString &title, const QString &programName,
                  const QString &configurationName, const QString &raceName, const QString &raceDate,
                  const QString &deviceName, const QString &deviceInfo, const QString &version,
                  QObject *parent = nullptr);
    // Without commit the report is thrown away.
    ~ReportPrinter() override;

    // Ends the PDF and puts the file in place; false when the file could not be
    // written. Nothing may be drawn afterwards.
    bool commit();

    bool checkNewPage(int height);
    void newPage();
    void printPageHeader();
    void printPageFooter();
    void printColumnHeaders(const QList<ReportColumn> &columns);
    void printTable(const QString &title, const ReportCellMap &cells, int rowCount, const QList<ReportColumn> &columns,
                    int linesPerRow);
    void setConfigurationName(const QString &name) { configurationName = name; }
    static void addCell(ReportCellMap &cells, int row, int column, const QString &text,
                        const QColor &color = Qt::black);

    // The web address printed in every footer: the application setting
    // "PDFWebAddress", empty unless the operator sets one.
    static QString webAddress();
    // The text a cell of that kind shows in width pixels: names keep the
    // ellipsis, times and numbers are cut without it.
    static QString fitText(const QString &text, ReportColumnKind kind, int width, const QFontMetrics &metrics);

    int pagesBegun() const { return pageNumber - 1; }
    int currentPageWidth() const { return pageWidth; }

    bool isError = false;

private:
    // The families the page design asks for, all served by the program's own
    // Noto Sans Display cuts.
    enum class Face { Droid, CorbertRegular, CorbertMedium, CorbertBold, CorbertExtraBold };
    static QFont font(Face face, int pixelSize, bool bold = false);
    static void ensureFonts();
    int cursorY() const;
    void drawRule(int x, int y);

    std::unique_ptr<QSaveFile> file;
    std::unique_ptr<QPdfWriter> pdfWriter;
    std::unique_ptr<QPainter> painter;
    QFont columnHeaderFont;
    QFont tableFont;
    int topMargin = 146;
    int bottomMargin = 0;
    int leftMargin = 141;
    int rightMargin = 142;
    int headerHeight = 468;
    int footerHeight = 227;
    int pageNumber = 1;
    bool isStripeRow = false;
    int pageHeight = 0;
    int pageWidth = 0;
    int contentWidth = 0;
    int cellTopPadding = 35;
    int cellBottomPadding = 35;
    int lineSpacing = 18;
    QString title;
    QString programName;
    QString configurationName;
    QString raceName;
    QString raceDate;
    QString deviceName;
    QString version;
    QString deviceInfo;
    QString printDateTime;
    QString webText;
    QString tableTitle;
    int tableTitleHeight = 72;
    int columnHeaderHeight = 96;
    int tableSpacing = 60;
};

} // namespace Vq::Kov3::UI
