#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

namespace Vq::Kov3::UI {

// Reads the first sheet of an .xlsx workbook: the zip through minizip's unzip
// API over the bytes in memory, every part through QXmlStreamReader.
//
// A workbook is outside input, so nothing in it is trusted: each part is
// inflated against a running limit (never the sizes the zip headers claim),
// the whole file against another, a part that declares a DOCTYPE is refused,
// and so is a sheet with a row past MaxRows or more cells than MaxCells. A
// workbook past any limit is refused whole, never cut: open() answers false
// with the reason in errorString() and nothing of it is kept.
class WorkbookReader
{
public:
    struct Cell
    {
        // A text, a number (double) or a truth value (bool).
        QVariant value;
        // A number shown with a date or time format.
        bool isDateTime = false;
        // Its wall-clock reading, valid when isDateTime.
        QDateTime dateTime;
    };

    static constexpr qint64 MaxPartBytes = qint64(64) * 1024 * 1024;
    static constexpr qint64 MaxFileBytes = qint64(256) * 1024 * 1024;
    static constexpr int MaxRows = 100000;
    static constexpr int MaxColumns = 16384;
    static constexpr int MaxCells = 1000000;

    WorkbookReader();
    ~WorkbookReader();

    // Reads the file (at most MaxFileBytes of it).
    bool open(const QString &path);
    // Reads a workbook held in memory (the bytes must outlive the call only).
    bool openData(const char *data, qint64 size);

    QString errorString() const { return m_error; }
    // The sheets in the workbook's order; the cells are those of the first.
    QStringList sheetNames() const { return m_sheetNames; }
    bool isDate1904() const { return m_date1904; }

    std::optional<Cell> cellAt(int row, int column) const;
    // The highest row and column that hold a cell (0 when none).
    int lastRow() const { return m_lastRow; }
    int lastColumn() const { return m_lastColumn; }
    int cellCount() const { return int(m_cells.size()); }
    // Every cell that holds a value, in no particular order.
    void visitCells(const std::function<void(int row, int column, const Cell &cell)> &visit) const;

    // Whether a number format code shows a date or a time.
    static bool isDateFormatCode(const QString &code);
    // The wall-clock date-time of a serial day number of the 1900 or the
    // 1904 date system; invalid for a negative or out-of-range number.
    static QDateTime dateTimeOfSerial(double serial, bool date1904);

private:
    struct StoredCell
    {
        QVariant value;
        int style = -1;
        QDateTime isoDate; // a cell of type "d"
    };
    class Parser;
    friend class Parser;

    void clear();
    bool isDateStyle(int style) const;

    QString m_error;
    QStringList m_sheetNames;
    bool m_date1904 = false;
    QHash<qint64, StoredCell> m_cells;
    QVector<int> m_cellFormats;          // number format id per cell style
    QHash<int, QString> m_customFormats; // custom number formats by id
    int m_lastRow = 0;
    int m_lastColumn = 0;
};

} // namespace Vq::Kov3::UI
