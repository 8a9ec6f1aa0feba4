#pragma once

#include "workbookreader.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>

namespace Vq::Kov3::UI {

// The one workbook class of the spreadsheet code. Writing keeps every sheet
// in memory and emits the whole workbook through libxlsxwriter at saveAs, so
// that sheets can still be renamed and selected after their cells are
// written; reading (open, cellAt) goes through WorkbookReader.
//
// Rows and columns count from 1. A text cell stays a text whatever it holds:
// a leading "=" or a number-like text is never turned into a formula or a
// number. Only four looks exist: no style, right-aligned, the header (bold,
// 12 points, centred) and the title (bold, 14 points).
class Workbook
{
public:
    enum class Style { Default, RightAligned, Header, Title };
    using Cell = WorkbookReader::Cell;

    static constexpr int MaxRow = 1048576;
    static constexpr int MaxColumn = 16384;
    static constexpr int MaxTextLength = 32767;

    // A new workbook with one sheet, "Sheet1", which is the current one.
    Workbook();
    ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // ---- sheets ----
    QStringList sheetNames() const;
    QString currentSheetName() const;
    // At most 31 characters, none of []:*?/\, no apostrophe at either end.
    static bool isValidSheetName(const QString &name);
    // Appends a sheet and makes it current; false for an invalid or taken name.
    bool addSheet(const QString &name);
    bool renameSheet(const QString &oldName, const QString &newName);
    bool selectSheet(const QString &name);

    // ---- cells of the current sheet; false outside the sheet ----
    // An empty text writes no cell; a longer text than a cell holds is cut.
    bool writeString(int row, int column, const QString &text, Style style = Style::Default);
    // A number that is not finite writes no cell.
    bool writeNumber(int row, int column, double value, Style style = Style::Default);
    // The formula with or without its leading "=", and the result shown
    // until the reader calculates it.
    bool writeFormula(int row, int column, const QString &formula, Style style = Style::Default,
                      double cachedValue = 0);
    // Width in characters, applied after any autosize.
    void setColumnWidth(int column, double width);
    // Sizes each column of the current sheet that holds texts or numbers to
    // its widest: int(length x font size / 11 + 1) characters; formulas do
    // not count.
    void autosizeColumns();

    // Writes the workbook to a temporary file beside path and renames it over
    // path, so a failed save leaves an existing file as it was.
    bool saveAs(const QString &path, QString *error = nullptr) const;

    // ---- reading ----
    // Reads the first sheet of a file (see WorkbookReader for the limits).
    bool open(const QString &path, QString *error = nullptr);
    std::optional<Cell> cellAt(int row, int column) const;

private:
    struct StoredCell
    {
        enum Kind { Text, Number, Formula } kind = Text;
        QString text;
        double number = 0;
        Style style = Style::Default;
    };
    struct Sheet
    {
        QString name;
        QMap<qint64, StoredCell> cells; // by row * (MaxColumn + 1) + column
        QMap<int, double> widths;
    };

    bool store(int row, int column, const StoredCell &cell);
    int indexOf(const QString &name) const;

    QVector<Sheet> m_sheets;
    int m_current = 0;
    std::unique_ptr<WorkbookReader> m_reader;
};

} // namespace Vq::Kov3::UI
