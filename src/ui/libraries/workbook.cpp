#include "workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Vq::Kov3::UI {

namespace {

int xlFontSizeOf(Workbook::Style style)
{
    switch (style) {
    case Workbook::Style::Header:
        return 12;
    case Workbook::Style::Title:
        return 14;
    default:
        return 11;
    }
}

qint64 xlCellKey(int row, int column)
{
    return qint64(row) * (Workbook::MaxColumn + 1) + column;
}

// libxlsxwriter's workbook, closed (and so freed) on every path.
struct xlLxwWorkbook
{
    lxw_workbook *book = nullptr;
    ~xlLxwWorkbook()
    {
        if (book)
            workbook_close(book);
    }
    lxw_error close()
    {
        lxw_workbook *closing = book;
        book = nullptr;
        return workbook_close(closing);
    }
};

} // namespace

Workbook::Workbook()
{
    m_sheets.append(Sheet{QStringLiteral("Sheet1"), {}, {}});
}

Workbook::~Workbook() = default;

QStringList Workbook::sheetNames() const
{
    QStringList names;
    for (const Sheet &sheet : m_sheets)
        names.append(sheet.name);
    return names;
}

QString Workbook::currentSheetName() const
{
    return m_sheets.at(m_current).name;
}

bool Workbook::isValidSheetName(const QString &name)
{
    if (name.isEmpty() || name.size() > 31)
        return false;
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return false;
    for (const QChar c : name) {
        if (QStringLiteral("[]:*?/\\").contains(c))
            return false;
    }
    return true;
}

int Workbook::indexOf(const QString &name) const
{
    for (int i = 0; i < m_sheets.size(); ++i) {
        // The spreadsheet applications compare sheet names without case.
        if (m_sheets.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool Workbook::addSheet(const QString &name)
{
    if (!isValidSheetName(name) || indexOf(name) >= 0)
        return false;
    m_sheets.append(Sheet{name, {}, {}});
    m_current = int(m_sheets.size()) - 1;
    return true;
}

bool Workbook::renameSheet(const QString &oldName, const QString &newName)
{
    const int index = indexOf(oldName);
    if (index < 0 || !isValidSheetName(newName))
        return false;
    const int taken = indexOf(newName);
    if (taken >= 0 && taken != index)
        return false;
    m_sheets[index].name = newName;
    return true;
}

bool Workbook::selectSheet(const QString &name)
{
    const int index = indexOf(name);
    if (index < 0)
        return false;
    m_current = index;
    return true;
}

bool Workbook::store(int row, int column, const StoredCell &cell)
{
    if (row < 1 || row > MaxRow || column < 1 || column > MaxColumn)
        return false;
    m_sheets[m_current].cells.insert(xlCellKey(row, column), cell);
    return true;
}

bool Workbook::writeString(int row, int column, const QString &text, Style style)
{
    if (row < 1 || row > MaxRow || column < 1 || column > MaxColumn)
        return false;
    if (text.isEmpty()) {
        // Writing nothing over a cell leaves it empty.
        m_sheets[m_current].cells.remove(xlCellKey(row, column));
        return true;
    }
    StoredCell cell;
    cell.kind = StoredCell::Text;
    cell.text = text.size() > MaxTextLength ? text.left(MaxTextLength) : text;
    cell.style = style;
    return store(row, column, cell);
}

bool Workbook::writeNumber(int row, int column, double value, Style style)
{
    if (!std::isfinite(value))
        return false;
    StoredCell cell;
    cell.kind = StoredCell::Number;
    cell.number = value;
    cell.style = style;
    return store(row, column, cell);
}

bool Workbook::writeFormula(int row, int column, const QString &formula, Style style, double cachedValue)
{
    StoredCell cell;
    cell.kind = StoredCell::Formula;
    cell.text = formula.startsWith(QLatin1Char('=')) ? formula.mid(1) : formula;
    cell.number = std::isfinite(cachedValue) ? cachedValue : 0;
    cell.style = style;
    if (cell.text.isEmpty())
        return false;
    return store(row, column, cell);
}

void Workbook::setColumnWidth(int column, double width)
{
    if (column < 1 || column > MaxColumn || !std::isfinite(width) || width < 0)
        return;
    m_sheets[m_current].widths.insert(column, qMin(width, 255.0));
}

void Workbook::autosizeColumns()
{
    Sheet &sheet = m_sheets[m_current];
    QMap<int, int> widest;
    for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
        const StoredCell &cell = it.value();
        if (cell.kind == StoredCell::Formula)
            continue;
        const QString text = cell.kind == StoredCell::Text
            ? cell.text
            : QString::number(cell.number, 'g', QLocale::FloatingPointShortest);
        const int width = int(double(text.size()) * xlFontSizeOf(cell.style) / 11.0 + 1);
        const int column = int(it.key() % (MaxColumn + 1));
        widest[column] = qMax(widest.value(column, 0), width);
    }
    for (auto it = widest.cbegin(); it != widest.cend(); ++it)
        sheet.widths.insert(it.key(), qMin(double(it.value()), 255.0));
}

bool Workbook::saveAs(const QString &path, QString *error) const
{
    auto failed = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo target(path);
    if (target.fileName().isEmpty())
        return failed(QStringLiteral("%1: no file name").arg(path));
    if (!target.absoluteDir().exists())
        return failed(QStringLiteral("%1: the folder does not exist").arg(path));
    if (target.isDir())
        return failed(QStringLiteral("%1 is a folder").arg(path));

    // The name is taken by creating the file, so no one else can use it.
    QTemporaryFile temporary(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!temporary.open())
        return failed(QStringLiteral("%1: %2").arg(path, temporary.errorString()));
    temporary.close();
    const QByteArray temporaryName = QFile::encodeName(temporary.fileName());

    xlLxwWorkbook book;
    lxw_workbook_options options = {};
    book.book = workbook_new_opt(temporaryName.constData(), &options);
    if (!book.book)
        return failed(QStringLiteral("%1: the workbook cannot be created").arg(path));

    lxw_format *right = workbook_add_format(book.book);
    format_set_align(right, LXW_ALIGN_RIGHT);
    lxw_format *header = workbook_add_format(book.book);
    format_set_bold(header);
    format_set_font_size(header, 12);
    format_set_align(header, LXW_ALIGN_CENTER);
    lxw_format *title = workbook_add_format(book.book);
    format_set_bold(title);
    format_set_font_size(title, 14);
    auto formatOf = [&](Style style) -> lxw_format * {
        switch (style) {
        case Style::RightAligned:
            return right;
        case Style::Header:
            return header;
        case Style::Title:
            return title;
        default:
            return nullptr;
        }
    };

    for (int i = 0; i < m_sheets.size(); ++i) {
        const Sheet &sheet = m_sheets.at(i);
        if (!isValidSheetName(sheet.name))
            return failed(QStringLiteral("%1: invalid sheet name \"%2\"").arg(path, sheet.name));
        const QByteArray name = sheet.name.toUtf8();
        lxw_worksheet *worksheet = workbook_add_worksheet(book.book, name.constData());
        if (!worksheet)
            return failed(QStringLiteral("%1: the sheet \"%2\" cannot be added").arg(path, sheet.name));
        for (auto it = sheet.widths.cbegin(); it != sheet.widths.cend(); ++it) {
            const lxw_col_t column = lxw_col_t(it.key() - 1);
            if (worksheet_set_column(worksheet, column, column, it.value(), nullptr) != LXW_NO_ERROR)
                return failed(QStringLiteral("%1: column width").arg(path));
        }
        for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it) {
            const lxw_row_t row = lxw_row_t(it.key() / (MaxColumn + 1) - 1);
            const lxw_col_t column = lxw_col_t(it.key() % (MaxColumn + 1) - 1);
            const StoredCell &cell = it.value();
            lxw_error result = LXW_NO_ERROR;
            switch (cell.kind) {
            case StoredCell::Text: {
                const QByteArray text = cell.text.toUtf8();
                result = worksheet_write_string(worksheet, row, column, text.constData(), formatOf(cell.style));
                break;
            }
            case StoredCell::Number:
                result = worksheet_write_number(worksheet, row, column, cell.number, formatOf(cell.style));
                break;
            case StoredCell::Formula: {
                const QByteArray formula = cell.text.toUtf8();
                result = worksheet_write_formula_num(worksheet, row, column, formula.constData(),
                                                     formatOf(cell.style), cell.number);
                break;
            }
            }
            if (result != LXW_NO_ERROR)
                return failed(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(lxw_strerror(result))));
        }
        if (i == m_current)
            worksheet_activate(worksheet);
    }

    const lxw_error closed = book.close();
    if (closed != LXW_NO_ERROR)
        return failed(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(lxw_strerror(closed))));
    // The new file gets the rights of the one it replaces, or the usual ones.
    const QFileDevice::Permissions permissions = target.exists()
        ? QFile::permissions(path)
        : (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
           | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(temporary.fileName(), permissions);
    // rename() replaces the target in one step.
    if (std::rename(temporaryName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return failed(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    temporary.setAutoRemove(false);
    return true;
}

bool Workbook::open(const QString &path, QString *error)
{
    m_reader = std::make_unique<WorkbookReader>();
    if (m_reader->open(path))
        return true;
    if (error)
        *error = m_reader->errorString();
    m_reader.reset();
    return false;
}

std::optional<Workbook::Cell> Workbook::cellAt(int row, int column) const
{
    return m_reader ? m_reader->cellAt(row, column) : std::nullopt;
}

} // namespace Vq::Kov3::UI
