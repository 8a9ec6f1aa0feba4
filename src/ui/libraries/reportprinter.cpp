#include "reportprinter.h"

#include "application.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace Vq::Kov3::UI {

namespace {

const QColor ReportLabelGrey(139, 138, 138);
const QColor ReportTitleGrey(96, 103, 109);
const QColor ReportTitleBand(56, 56, 55);
const QColor ReportStripe(232, 232, 232);
const QString ReportFontFamily = QStringLiteral("Noto Sans Disp");

QPen reportRulePen()
{
    return QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

ReportPrinter::ReportPrinter(const QString &path, const QString &title, const QString &programName,
                             const QString &configurationName, const QString &raceName, const QString &raceDate,
                             const QString &deviceName, const QString &deviceInfo, const QString &version,
                             QObject *parent)
    : QObject(parent)
    , file(std::make_unique<QSaveFile>(path))
    , painter(std::make_unique<QPainter>())
{
    ensureFonts();
    if (!file->open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "Cannot write the report" << path << ":" << file->errorString();
        isError = true;
        return;
    }
    pdfWriter = std::make_unique<QPdfWriter>(file.get());
    pdfWriter->setResolution(300);
    pdfWriter->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter));
    pdfWriter->setCreator(QCoreApplication::applicationName());
    pdfWriter->setTitle(title);
    if (!painter->begin(pdfWriter.get())) {
        qWarning().noquote() << "Cannot begin the report" << path;
        isError = true;
        file->cancelWriting();
        return;
    }
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    this->title = title;
    this->programName = programName;
    this->configurationName = configurationName;
    this->raceName = raceName;
    this->raceDate = raceDate;
    this->deviceName = deviceName;
    this->deviceInfo = deviceInfo;
    this->version = version;
    const QSharedPointer<Application> app = application;
    const QString format = app ? app->dateTimeFormatString().trimmed() : QStringLiteral("dd/MM/yyyy HH:mm");
    printDateTime = QDateTime::currentDateTime().toString(format);
    webText = webAddress();

    pageHeight = painter->viewport().height();
    pageWidth = painter->viewport().width();
    contentWidth = pageWidth - leftMargin - rightMargin;
    columnHeaderFont = font(Face::Droid, 33, true);
    tableFont = font(Face::Droid, 33);

    printPageHeader();
    printPageFooter();
}

ReportPrinter::~ReportPrinter()
{
    // Not committed: end the painter on the writer, then drop what was written.
    if (painter && painter->isActive())
        painter->end();
    painter.reset();
    pdfWriter.reset();
    if (file && file->isOpen())
        file->cancelWriting();
}

bool ReportPrinter::commit()
{
    if (isError || !painter || !painter->isActive())
        return false;
    // Ending the painter writes the rest of the PDF into the file.
    const bool ended = painter->end();
    painter.reset();
    pdfWriter.reset();
    if (!ended) {
        file->cancelWriting();
        return false;
    }
    if (!file->commit()) {
        qWarning().noquote() << "Cannot write the report" << file->fileName() << ":" << file->errorString();
        return false;
    }
    return true;
}

QString ReportPrinter::webAddress()
{
    const QSharedPointer<Application> app = application;
    return app ? app->settings().value(QStringLiteral("PDFWebAddress")).toString() : QString();
}

void ReportPrinter::ensureFonts()
{
    // The program loads its fonts at start-up; a report made without them (a
    // tool, a test) loads the two cuts it draws with.
    if (QFontDatabase::families().contains(ReportFontFamily))
        return;
    QFontDatabase::addApplicationFont(QStringLiteral(":/resources/fonts/Noto-Sans-Display-Regular.otf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/resources/fonts/Noto-Sans-Display-Bold.otf"));
}

QFont ReportPrinter::font(Face face, int pixelSize, bool bold)
{
    QFont f(ReportFontFamily);
    f.setPixelSize(pixelSize);
    // Regular for the plain faces, the bold cut for the medium and heavier ones.
    switch (face) {
    case Face::Droid:
    case Face::CorbertRegular:
        f.setWeight(bold ? QFont::Bold : QFont::Normal);
        break;
    case Face::CorbertMedium:
    case Face::CorbertBold:
    case Face::CorbertExtraBold:
        f.setWeight(QFont::Bold);
        break;
    }
    // Kerning off: widths of the same text are the same in every column.
    f.setKerning(false);
    return f;
}

int ReportPrinter::cursorY() const
{
    return int(painter->transform().dy());
}

void ReportPrinter::drawRule(int x, int y)
{
    painter->save();
    painter->setPen(reportRulePen());
    painter->drawLine(x, y, x + contentWidth, y);
    painter->restore();
}

bool ReportPrinter::checkNewPage(int height)
{
    if (cursorY() + height > pageHeight - footerHeight - bottomMargin) {
        newPage();
        return true;
    }
    return false;
}

void ReportPrinter::newPage()
{
    pdfWriter->newPage();
    painter->resetTransform();
    printPageHeader();
    printPageFooter();
}

void ReportPrinter::printPageHeader()
{
    QPainter &p = *painter;
    p.setPen(ReportTitleGrey);
    p.setFont(font(Face::Droid, 75, true));
    p.drawText(QRect(0, 146, pageWidth, 94), Qt::AlignHCenter | Qt::AlignVCenter, title);
    // No logo: the program has no image of its own for it.

    if (!programName.isEmpty()) {
        p.setPen(ReportLabelGrey);
        p.setFont(font(Face::CorbertRegular, 33));
        p.drawText(QRect(leftMargin, 380, pageWidth, 200), Qt::AlignLeft, programName);
        if (!configurationName.isEmpty()) {
            p.setPen(Qt::black);
            p.setFont(font(Face::CorbertMedium, 50));
            p.drawText(QRect(leftMargin, 432, pageWidth, 200), Qt::AlignLeft, configurationName);
        }
    }
    if (!raceName.isEmpty()) {
        p.setPen(ReportLabelGrey);
        p.setFont(font(Face::CorbertRegular, 33));
        p.drawText(QRect(0, 380, pageWidth, 200), Qt::AlignHCenter, tr("Race Name"));
        p.setPen(Qt::black);
        p.setFont(font(Face::CorbertMedium, 50));
        p.drawText(QRect(0, 432, pageWidth, 200), Qt::AlignHCenter, raceName);
    }
    p.setPen(ReportLabelGrey);
    p.setFont(font(Face::CorbertRegular, 33));
    p.drawText(QRect(0, 380, pageWidth - 180, 200), Qt::AlignRight, tr("Date"));
    p.setPen(Qt::black);
    p.setFont(font(Face::CorbertMedium, 50));
    p.drawText(QRect(0, 432, pageWidth - 180, 200), Qt::AlignRight, raceDate);
    p.translate(0, headerHeight + topMargin);
}

void ReportPrinter::printPageFooter()
{
    QPainter &p = *painter;
    p.save();
    p.resetTransform();
    p.translate(leftMargin, pageHeight - bottomMargin - footerHeight);
    drawRule(0, 0);
    p.translate(0, 46);
    const QFont label = font(Face::CorbertRegular, 33);
    const QFont value = font(Face::CorbertMedium, 33);
    const auto draw = [&](const QFont &f, const QColor &colour, const QRect &box, int flags, const QString &text) {
        p.setFont(f);
        p.setPen(colour);
        QRect drawn;
        p.drawText(box, flags, text, &drawn);
        return drawn.width();
    };
    if (!deviceName.isEmpty()) {
        const QString device = deviceInfo.isEmpty() ? deviceName : deviceName + QStringLiteral(" / ") + deviceInfo;
        const int w1 = draw(label, ReportLabelGrey, QRect(0, 0, contentWidth, footerHeight), Qt::AlignLeft, tr("Device"));
        const int deviceX = w1 + 34;
        const int w2 = draw(value, Qt::black, QRect(deviceX, 0, contentWidth, footerHeight), Qt::AlignLeft, device);
        const int versionLabelX = deviceX + w2 + 71;
        const int w3 = draw(label, ReportLabelGrey, QRect(versionLabelX, 0, contentWidth, footerHeight), Qt::AlignLeft,
                            tr("Ver.", "Version"));
        draw(value, Qt::black, QRect(versionLabelX + w3 + 35, 0, contentWidth, footerHeight), Qt::AlignLeft, version);
    }
    draw(font(Face::CorbertExtraBold, 33), Qt::black, QRect(0, 0, contentWidth, footerHeight), Qt::AlignHCenter,
         webText);
    draw(value, Qt::black, QRect(0, 0, contentWidth, footerHeight), Qt::AlignRight, QString::number(pageNumber));
    draw(label, ReportLabelGrey, QRect(0, 0, pageWidth - leftMargin - 200, footerHeight), Qt::AlignRight, tr("Page"));
    draw(value, Qt::black, QRect(0, 0, pageWidth - leftMargin - 401, footerHeight), Qt::AlignRight, printDateTime);
    draw(label, ReportLabelGrey, QRect(0, 0, pageWidth - leftMargin - 778, footerHeight), Qt::AlignRight, tr("Date"));
    p.restore();
    ++pageNumber;
}

void ReportPrinter::printColumnHeaders(const QList<ReportColumn> &columns)
{
    QPainter &p = *painter;
    p.save();
    p.translate(leftMargin, 0);
    int h = columnHeaderHeight;
    if (!tableTitle.isEmpty()) {
        h += tableTitleHeight;
        p.fillRect(QRect(0, 0, contentWidth, tableTitleHeight), ReportTitleBand);
        p.setPen(Qt::white);
        p.setFont(font(Face::CorbertBold, 50));
        p.drawText(QRect(37, 0, contentWidth, tableTitleHeight), Qt::AlignLeft | Qt::AlignVCenter, tableTitle);
        p.translate(0, tableTitleHeight);
    }
    p.setFont(columnHeaderFont);
    p.setPen(Qt::black);
    for (const ReportColumn &column : columns) {
        const int width = column.width.value_or(200);
        if (column.width && *column.width == 0)
            continue;
        if (column.alignment & Qt::AlignRight)
            p.drawText(QRect(column.x - width, 0, width, columnHeaderHeight), Qt::AlignRight | Qt::AlignVCenter,
                       column.title);
        else
            p.drawText(QRect(column.x, 0, width, columnHeaderHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       column.title);
    }
    p.restore();
    drawRule(leftMargin, cursorY() + h);
    p.translate(0, h);
    isStripeRow = false;
}

QString ReportPrinter::fitText(const QString &text, ReportColumnKind kind, int width, const QFontMetrics &metrics)
{
    if (kind == ReportColumnKind::Text)
        return metrics.elidedText(text, Qt::ElideRight, width);
    // A time or number with "…" would read as another value: keep the longest
    // cut that fits, without the ellipsis.
    QString fitted = text;
    while (!fitted.isEmpty() && metrics.horizontalAdvance(fitted) > width)
        fitted.chop(1);
    if (fitted.size() < text.size() && (kind == ReportColumnKind::Time || kind == ReportColumnKind::Gap)
        && fitted.endsWith(QLatin1Char('.')))
        fitted.chop(1);
    return fitted;
}

void ReportPrinter::printTable(const QString &title, const ReportCellMap &cells, int rowCount,
                               const QList<ReportColumn> &columns, int linesPerRow)
{
    QPainter &p = *painter;
    p.setFont(tableFont);
    const QFontMetrics metrics(tableFont, pdfWriter.get());
    const int lineHeight = metrics.height();
    const int rowHeight = lineHeight + (lineHeight + lineSpacing) * (linesPerRow - 1) + cellTopPadding
                          + cellBottomPadding;
    tableTitle = title;
    if (!title.isEmpty()) {
        p.translate(0, tableSpacing);
        checkNewPage(columnHeaderHeight + tableTitleHeight + rowHeight);
    }
    printColumnHeaders(columns);
    p.translate(leftMargin, 0);
    p.setFont(tableFont);

    for (int r = 0; r < rowCount; ++r) {
        if (cursorY() + rowHeight > pageHeight - footerHeight - bottomMargin) {
            newPage();
            printColumnHeaders(columns);
            p.translate(leftMargin, 0);
            p.setFont(tableFont);
        }
        p.save();
        if (isStripeRow)
            p.fillRect(QRect(0, 0, contentWidth, rowHeight), ReportStripe);
        isStripeRow = !isStripeRow;
        p.translate(0, cellTopPadding);
        for (int c = 0; c < columns.size(); ++c) {
            const auto found = cells.constFind(qMakePair(r, c));
            if (found == cells.cend())
                continue;
            const ReportColumn &column = columns.at(c);
            int w = 200;
            if (column.width)
                w = *column.width;
            else if (c > 0 && column.kind == ReportColumnKind::Gap && columns.at(c - 1).kind == ReportColumnKind::Time)
                w = column.x - columns.at(c - 1).x;
            if (w == 0)
                continue;
            // The map keeps the newest line of a cell first.
            QList<ReportCell> lines;
            for (auto it = found; it != cells.cend() && it.key() == found.key(); ++it)
                lines.prepend(it.value());
            const bool right = column.alignment & Qt::AlignRight;
            for (int i = 0; i < lines.size(); ++i) {
                // An empty line only keeps the lines of a group aligned.
                if (lines.at(i).text.isEmpty())
                    continue;
                const int y = i * (lineSpacing + lineHeight);
                const QRect box = right ? QRect(column.x - w, y, w, lineHeight) : QRect(column.x, y, w, lineHeight);
                p.setPen(lines.at(i).color);
                p.drawText(box, right ? Qt::AlignRight : Qt::AlignLeft, fitText(lines.at(i).text, column.kind, w,
                                                                                 metrics));
            }
        }
        p.restore();
        p.translate(0, rowHeight);
    }
    p.translate(-leftMargin, 0);
}

void ReportPrinter::addCell(ReportCellMap &cells, int row, int column, const QString &text, const QColor &color)
{
    cells.insert(qMakePair(row, column), ReportCell {text, color});
}

} // namespace Vq::Kov3::UI
