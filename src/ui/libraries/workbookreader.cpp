#include "workbookreader.h"

#include <QFile>
#include <QXmlStreamReader>

#include <unzip.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace Vq::Kov3::UI {

// ---- the zip over bytes in memory ----

struct WorkbookZipBytes
{
    const char *data = nullptr;
    quint64 size = 0;
    quint64 position = 0;
};

namespace {

voidpf ZCALLBACK xlMemoryZipOpen(voidpf opaque, const void *, int mode)
{
    if (mode & ZLIB_FILEFUNC_MODE_WRITE)
        return nullptr;
    auto *stream = new WorkbookZipBytes(*static_cast<const WorkbookZipBytes *>(opaque));
    stream->position = 0;
    return stream;
}

uLong ZCALLBACK xlMemoryZipRead(voidpf, voidpf stream, void *buffer, uLong size)
{
    auto *zip = static_cast<WorkbookZipBytes *>(stream);
    const quint64 left = zip->position < zip->size ? zip->size - zip->position : 0;
    const quint64 count = qMin<quint64>(left, size);
    if (count > 0)
        std::memcpy(buffer, zip->data + zip->position, size_t(count));
    zip->position += count;
    return uLong(count);
}

uLong ZCALLBACK xlMemoryZipWrite(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK xlMemoryZipTell(voidpf, voidpf stream)
{
    return static_cast<WorkbookZipBytes *>(stream)->position;
}

long ZCALLBACK xlMemoryZipSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *zip = static_cast<WorkbookZipBytes *>(stream);
    quint64 base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = zip->position;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = zip->size;
        break;
    default:
        return -1;
    }
    if (offset > zip->size || base + offset > zip->size)
        return -1;
    zip->position = base + offset;
    return 0;
}

int ZCALLBACK xlMemoryZipClose(voidpf, voidpf stream)
{
    delete static_cast<WorkbookZipBytes *>(stream);
    return 0;
}

int ZCALLBACK xlMemoryZipError(voidpf, voidpf)
{
    return 0;
}

} // namespace

// The parts of a package, read with their limits. A part that is not there
// is Missing; any other failure ends the whole reading.
class WorkbookPackage
{
public:
    enum class Result { Ok, Missing, Failed };

    WorkbookPackage(const char *data, qint64 size)
    {
        m_memory.data = data;
        m_memory.size = quint64(size);
        zlib_filefunc64_def functions;
        functions.zopen64_file = xlMemoryZipOpen;
        functions.zread_file = xlMemoryZipRead;
        functions.zwrite_file = xlMemoryZipWrite;
        functions.ztell64_file = xlMemoryZipTell;
        functions.zseek64_file = xlMemoryZipSeek;
        functions.zclose_file = xlMemoryZipClose;
        functions.zerror_file = xlMemoryZipError;
        functions.opaque = &m_memory;
        m_zip = unzOpen2_64("", &functions);
    }
    ~WorkbookPackage()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    WorkbookPackage(const WorkbookPackage &) = delete;
    WorkbookPackage &operator=(const WorkbookPackage &) = delete;

    bool isOpen() const { return m_zip != nullptr; }

    Result read(const QString &name, QByteArray &bytes, QString &error)
    {
        bytes.clear();
        const QByteArray entry = name.toUtf8();
        // Part names of a package are not case sensitive.
        if (unzLocateFile(m_zip, entry.constData(), 2) != UNZ_OK)
            return Result::Missing;
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            error = QStringLiteral("%1: unreadable zip entry").arg(name);
            return Result::Failed;
        }
        if (info.flag & 1) {
            error = QStringLiteral("%1: the part is encrypted").arg(name);
            return Result::Failed;
        }
        if (unzOpenCurrentFile(m_zip) != UNZ_OK) {
            error = QStringLiteral("%1: the part cannot be opened").arg(name);
            return Result::Failed;
        }
        char chunk[65536];
        for (;;) {
            const int count = unzReadCurrentFile(m_zip, chunk, sizeof chunk);
            if (count < 0) {
                unzCloseCurrentFile(m_zip);
                error = QStringLiteral("%1: the compressed data is damaged").arg(name);
                return Result::Failed;
            }
            if (count == 0)
                break;
            m_inflated += count;
            if (bytes.size() + count > WorkbookReader::MaxPartBytes) {
                unzCloseCurrentFile(m_zip);
                error = QStringLiteral("%1: the part inflates past %2 bytes")
                            .arg(name)
                            .arg(WorkbookReader::MaxPartBytes);
                return Result::Failed;
            }
            if (m_inflated > WorkbookReader::MaxFileBytes) {
                unzCloseCurrentFile(m_zip);
                error = QStringLiteral("the workbook inflates past %1 bytes").arg(WorkbookReader::MaxFileBytes);
                return Result::Failed;
            }
            bytes.append(chunk, count);
        }
        if (unzCloseCurrentFile(m_zip) != UNZ_OK) {
            error = QStringLiteral("%1: the part fails its checksum").arg(name);
            return Result::Failed;
        }
        return Result::Ok;
    }

private:
    WorkbookZipBytes m_memory;
    unzFile m_zip = nullptr;
    qint64 m_inflated = 0;
};

namespace {

// "xl/worksheets" + "../sharedStrings.xml" -> "xl/sharedStrings.xml"; a
// leading '/' starts from the package root. Empty when it leaves the root.
QString xlResolvePartName(const QString &folder, const QString &target)
{
    const QString joined = target.startsWith(QLatin1Char('/')) ? target.mid(1)
                                                               : (folder.isEmpty() ? target : folder + QLatin1Char('/') + target);
    QStringList parts;
    for (const QString &segment : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String("."))
            continue;
        if (segment == QLatin1String("..")) {
            if (parts.isEmpty())
                return QString();
            parts.removeLast();
            continue;
        }
        parts.append(segment);
    }
    return parts.join(QLatin1Char('/'));
}

QString xlFolderOf(const QString &partName)
{
    const int slash = partName.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : partName.left(slash);
}

// The relationships part of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QString xlRelationshipsOf(const QString &partName)
{
    const QString folder = xlFolderOf(partName);
    const QString file = partName.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") + file
        + QStringLiteral(".rels");
}

// "BC12" -> column 55, row 12; false for anything else.
bool xlParseCellReference(QStringView reference, int &column, int &row)
{
    int i = 0;
    qint64 col = 0;
    while (i < reference.size() && i < 4) {
        const QChar c = reference.at(i).toUpper();
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            break;
        col = col * 26 + (c.unicode() - 'A' + 1);
        ++i;
    }
    if (i == 0 || col > WorkbookReader::MaxColumns)
        return false;
    // The row part may be missing in a bare column reference; a cell needs it.
    if (i == reference.size() || reference.size() - i > 7)
        return false;
    qint64 r = 0;
    for (; i < reference.size(); ++i) {
        const QChar c = reference.at(i);
        if (!c.isDigit() || c.unicode() > 127)
            return false;
        r = r * 10 + (c.unicode() - '0');
    }
    if (r < 1)
        return false;
    column = int(col);
    row = int(qMin<qint64>(r, std::numeric_limits<int>::max()));
    return true;
}

bool xlIsBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

} // namespace

// ---- the parts of a workbook, in the order they are needed ----

class WorkbookReader::Parser
{
public:
    Parser(WorkbookReader &reader, WorkbookPackage &parts)
        : r(reader)
        , zip(parts)
    {
    }

    bool run()
    {
        QString workbook = QStringLiteral("xl/workbook.xml");
        QHash<QString, QString> rootTargets;
        if (!readRelationships(QString(), QStringLiteral("_rels/.rels"), rootTargets, nullptr))
            return false;
        for (auto it = rootTargets.cbegin(); it != rootTargets.cend(); ++it) {
            if (it.key().endsWith(QLatin1String("/officeDocument")) && !it.value().isEmpty())
                workbook = it.value();
        }

        QList<QPair<QString, QString>> sheets; // name, relationship id
        if (!readWorkbook(workbook, sheets))
            return false;
        if (sheets.isEmpty())
            return fail(QStringLiteral("%1: the workbook lists no sheet").arg(workbook));
        for (const auto &sheet : sheets)
            r.m_sheetNames.append(sheet.first);

        QHash<QString, QString> byType;
        QHash<QString, QString> byId;
        if (!readRelationships(xlFolderOf(workbook), xlRelationshipsOf(workbook), byType, &byId))
            return false;
        const QString sheetPart = byId.value(sheets.first().second);
        if (sheetPart.isEmpty())
            return fail(QStringLiteral("%1: the first sheet has no part").arg(workbook));

        QString sharedStrings = QStringLiteral("xl/sharedStrings.xml");
        QString styles = QStringLiteral("xl/styles.xml");
        for (auto it = byType.cbegin(); it != byType.cend(); ++it) {
            if (it.key().endsWith(QLatin1String("/sharedStrings")))
                sharedStrings = it.value();
            else if (it.key().endsWith(QLatin1String("/styles")))
                styles = it.value();
        }
        return readSharedStrings(sharedStrings) && readStyles(styles) && readSheet(sheetPart);
    }

    QString error;

private:
    bool fail(const QString &text)
    {
        if (error.isEmpty())
            error = text;
        return false;
    }

    // Reads a part; Missing is left to the caller (missing = true).
    bool load(const QString &name, QByteArray &bytes, bool &missing)
    {
        QString text;
        const WorkbookPackage::Result result = zip.read(name, bytes, text);
        missing = result == WorkbookPackage::Result::Missing;
        if (result == WorkbookPackage::Result::Failed)
            return fail(text);
        return true;
    }

    // The next start element, refusing a DOCTYPE and reporting XML errors.
    // False at the end of the part or on an error (error set).
    bool nextStart(QXmlStreamReader &xml, const QString &part)
    {
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::DTD)
                return fail(QStringLiteral("%1: a part with a DOCTYPE is refused").arg(part));
            if (token == QXmlStreamReader::StartElement)
                return true;
        }
        if (xml.hasError())
            fail(QStringLiteral("%1: %2 (line %3)").arg(part, xml.errorString()).arg(xml.lineNumber()));
        return false;
    }

    bool finished(QXmlStreamReader &xml, const QString &part)
    {
        if (xml.hasError())
            return fail(QStringLiteral("%1: %2 (line %3)").arg(part, xml.errorString()).arg(xml.lineNumber()));
        return error.isEmpty();
    }

    // The text of an element (its <t> children, without phonetic runs),
    // leaving the reader on its end element.
    bool readText(QXmlStreamReader &xml, const QString &part, QString &text)
    {
        int depth = 1;
        int phonetic = 0;
        bool inText = false;
        while (depth > 0) {
            if (xml.atEnd())
                return fail(QStringLiteral("%1: the part ends inside a text").arg(part));
            switch (xml.readNext()) {
            case QXmlStreamReader::DTD:
                return fail(QStringLiteral("%1: a part with a DOCTYPE is refused").arg(part));
            case QXmlStreamReader::StartElement:
                ++depth;
                if (xml.name() == QLatin1String("rPh"))
                    ++phonetic;
                else if (xml.name() == QLatin1String("t"))
                    inText = true;
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                if (xml.name() == QLatin1String("rPh"))
                    --phonetic;
                else if (xml.name() == QLatin1String("t"))
                    inText = false;
                break;
            case QXmlStreamReader::Characters:
                if (inText && phonetic == 0)
                    text += xml.text();
                break;
            case QXmlStreamReader::Invalid:
                return fail(QStringLiteral("%1: %2 (line %3)").arg(part, xml.errorString()).arg(xml.lineNumber()));
            default:
                break;
            }
        }
        return true;
    }

    // Relationships of a part: targets by type and, when asked, by id. A
    // missing relationships part leaves both empty.
    bool readRelationships(const QString &folder, const QString &part, QHash<QString, QString> &byType,
                           QHash<QString, QString> *byId)
    {
        QByteArray bytes;
        bool missing = false;
        if (!load(part, bytes, missing))
            return false;
        if (missing)
            return true;
        QXmlStreamReader xml(bytes);
        while (nextStart(xml, part)) {
            if (xml.name() != QLatin1String("Relationship"))
                continue;
            const QXmlStreamAttributes attributes = xml.attributes();
            if (attributes.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                continue;
            const QString target = xlResolvePartName(folder, attributes.value(QLatin1String("Target")).toString());
            if (target.isEmpty())
                continue;
            const QString type = attributes.value(QLatin1String("Type")).toString();
            if (!byType.contains(type))
                byType.insert(type, target);
            if (byId)
                byId->insert(attributes.value(QLatin1String("Id")).toString(), target);
        }
        return finished(xml, part);
    }

    bool readWorkbook(const QString &part, QList<QPair<QString, QString>> &sheets)
    {
        QByteArray bytes;
        bool missing = false;
        if (!load(part, bytes, missing))
            return false;
        if (missing)
            return fail(QStringLiteral("not a workbook: %1 is missing").arg(part));
        QXmlStreamReader xml(bytes);
        bool isWorkbook = false;
        while (nextStart(xml, part)) {
            const QStringView name = xml.name();
            if (name == QLatin1String("workbook")) {
                isWorkbook = true;
            } else if (name == QLatin1String("workbookPr")) {
                const QStringView date1904 = xml.attributes().value(QLatin1String("date1904"));
                r.m_date1904 = date1904 == QLatin1String("1") || date1904 == QLatin1String("true");
            } else if (name == QLatin1String("sheet")) {
                QString id;
                for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                    // r:id, whatever the prefix of the relationships namespace.
                    if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
                        id = attribute.value().toString();
                }
                sheets.append({xml.attributes().value(QLatin1String("name")).toString(), id});
            }
        }
        if (!finished(xml, part))
            return false;
        if (!isWorkbook)
            return fail(QStringLiteral("%1 is not a workbook part").arg(part));
        return true;
    }

    bool readSharedStrings(const QString &part)
    {
        QByteArray bytes;
        bool missing = false;
        if (!load(part, bytes, missing))
            return false;
        if (missing)
            return true;
        QXmlStreamReader xml(bytes);
        while (nextStart(xml, part)) {
            if (xml.name() != QLatin1String("si"))
                continue;
            if (strings.size() >= WorkbookReader::MaxCells)
                return fail(QStringLiteral("%1: more than %2 shared strings").arg(part).arg(WorkbookReader::MaxCells));
            QString text;
            if (!readText(xml, part, text))
                return false;
            strings.append(text);
        }
        return finished(xml, part);
    }

    bool readStyles(const QString &part)
    {
        QByteArray bytes;
        bool missing = false;
        if (!load(part, bytes, missing))
            return false;
        if (missing)
            return true;
        QXmlStreamReader xml(bytes);
        int depthOfCellXfs = -1;
        int depth = 0;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::DTD)
                return fail(QStringLiteral("%1: a part with a DOCTYPE is refused").arg(part));
            if (token == QXmlStreamReader::EndElement) {
                if (--depth < depthOfCellXfs)
                    depthOfCellXfs = -1;
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            ++depth;
            const QStringView name = xml.name();
            if (name == QLatin1String("numFmt")) {
                bool ok = false;
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt(&ok);
                if (ok && r.m_customFormats.size() < 1000)
                    r.m_customFormats.insert(id, xml.attributes().value(QLatin1String("formatCode")).toString());
            } else if (name == QLatin1String("cellXfs")) {
                depthOfCellXfs = depth;
            } else if (name == QLatin1String("xf") && depthOfCellXfs >= 0 && depth == depthOfCellXfs + 1) {
                if (r.m_cellFormats.size() >= 65536)
                    return fail(QStringLiteral("%1: too many cell styles").arg(part));
                bool ok = false;
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt(&ok);
                r.m_cellFormats.append(ok ? id : 0);
            }
        }
        return finished(xml, part);
    }

    bool readSheet(const QString &part)
    {
        QByteArray bytes;
        bool missing = false;
        if (!load(part, bytes, missing))
            return false;
        if (missing)
            return fail(QStringLiteral("the first sheet's part %1 is missing").arg(part));
        QXmlStreamReader xml(bytes);
        int row = 0;
        int column = 0;
        bool isSheet = false;
        while (nextStart(xml, part)) {
            const QStringView name = xml.name();
            if (name == QLatin1String("worksheet")) {
                isSheet = true;
            } else if (name == QLatin1String("row")) {
                const QStringView number = xml.attributes().value(QLatin1String("r"));
                if (number.isEmpty()) {
                    ++row;
                } else {
                    bool ok = false;
                    const qint64 value = number.toLongLong(&ok);
                    if (!ok || value < 1)
                        return fail(QStringLiteral("%1: row number \"%2\"").arg(part, number.toString()));
                    row = int(qMin<qint64>(value, std::numeric_limits<int>::max()));
                }
                if (row > WorkbookReader::MaxRows)
                    return fail(QStringLiteral("%1: row %2 is past the limit of %3 rows")
                                    .arg(part)
                                    .arg(row)
                                    .arg(WorkbookReader::MaxRows));
                column = 0;
            } else if (name == QLatin1String("c")) {
                if (!readCell(xml, part, row, column))
                    return false;
            }
        }
        if (!finished(xml, part))
            return false;
        if (!isSheet)
            return fail(QStringLiteral("%1 is not a worksheet").arg(part));
        return true;
    }

    bool readCell(QXmlStreamReader &xml, const QString &part, int &row, int &column)
    {
        const QXmlStreamAttributes attributes = xml.attributes();
        const QStringView reference = attributes.value(QLatin1String("r"));
        if (reference.isEmpty()) {
            // A cell without its reference follows the one before it.
            row = qMax(row, 1);
            ++column;
        } else if (!xlParseCellReference(reference, column, row)) {
            return fail(QStringLiteral("%1: cell reference \"%2\"").arg(part, reference.toString()));
        }
        if (row > WorkbookReader::MaxRows)
            return fail(QStringLiteral("%1: row %2 is past the limit of %3 rows")
                            .arg(part)
                            .arg(row)
                            .arg(WorkbookReader::MaxRows));
        if (column > WorkbookReader::MaxColumns)
            return fail(QStringLiteral("%1: column %2 is past the last column").arg(part).arg(column));
        const QString type = attributes.value(QLatin1String("t")).toString();
        int style = -1;
        if (attributes.hasAttribute(QLatin1String("s"))) {
            bool ok = false;
            style = attributes.value(QLatin1String("s")).toInt(&ok);
            if (!ok || style < 0)
                style = -1;
        }
        const QString cellName = reference.isEmpty() ? QStringLiteral("R%1C%2").arg(row).arg(column)
                                                     : reference.toString();

        // The children: the value <v>, the inline text <is>; a formula <f> is not needed.
        QString valueText;
        bool hasValue = false;
        QString inlineText;
        bool hasInline = false;
        int depth = 1;
        while (depth > 0) {
            if (xml.atEnd())
                return fail(QStringLiteral("%1: the part ends inside cell %2").arg(part, cellName));
            switch (xml.readNext()) {
            case QXmlStreamReader::DTD:
                return fail(QStringLiteral("%1: a part with a DOCTYPE is refused").arg(part));
            case QXmlStreamReader::StartElement:
                if (depth == 1 && xml.name() == QLatin1String("v")) {
                    valueText = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                    hasValue = true;
                } else if (depth == 1 && xml.name() == QLatin1String("is")) {
                    if (!readText(xml, part, inlineText))
                        return false;
                    hasInline = true;
                } else {
                    ++depth;
                }
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            case QXmlStreamReader::Invalid:
                return fail(QStringLiteral("%1: %2 (line %3)").arg(part, xml.errorString()).arg(xml.lineNumber()));
            default:
                break;
            }
            if (xml.hasError())
                return fail(QStringLiteral("%1: %2 (line %3)").arg(part, xml.errorString()).arg(xml.lineNumber()));
        }

        StoredCell cell;
        cell.style = style;
        if (type == QLatin1String("inlineStr")) {
            if (!hasInline)
                return true;
            cell.value = inlineText;
        } else if (type == QLatin1String("str")) {
            // A formula's text result, possibly empty.
            if (!hasValue)
                return true;
            cell.value = valueText;
        } else if (!hasValue || valueText.isEmpty()) {
            // A cell that only carries a style, or a formula not yet
            // calculated, holds no value.
            return true;
        } else if (type == QLatin1String("s")) {
            bool ok = false;
            const qint64 index = valueText.trimmed().toLongLong(&ok);
            if (!ok || index < 0 || index >= strings.size())
                return fail(QStringLiteral("%1: cell %2 names shared string \"%3\", which is missing")
                                .arg(part, cellName, valueText.left(20)));
            cell.value = strings.at(int(index));
        } else if (type == QLatin1String("e")) {
            cell.value = valueText;
        } else if (type == QLatin1String("b")) {
            const QString text = valueText.trimmed();
            cell.value = text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        } else if (type == QLatin1String("d")) {
            cell.value = valueText;
            cell.isoDate = QDateTime::fromString(valueText.trimmed(), Qt::ISODateWithMs);
            if (!cell.isoDate.isValid())
                cell.isoDate = QDateTime(QDate::fromString(valueText.trimmed(), Qt::ISODate), QTime(0, 0));
        } else if (type.isEmpty() || type == QLatin1String("n")) {
            bool ok = false;
            const double number = valueText.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(number))
                return fail(QStringLiteral("%1: cell %2 holds \"%3\", which is no number")
                                .arg(part, cellName, valueText.left(20)));
            cell.value = number;
        } else {
            return fail(QStringLiteral("%1: cell %2 has the unknown type \"%3\"").arg(part, cellName, type.left(20)));
        }
        const qint64 key = qint64(row) * (WorkbookReader::MaxColumns + 1) + column;
        if (!r.m_cells.contains(key) && r.m_cells.size() >= WorkbookReader::MaxCells)
            return fail(QStringLiteral("%1: more than %2 cells").arg(part).arg(WorkbookReader::MaxCells));
        r.m_cells.insert(key, cell);
        r.m_lastRow = qMax(r.m_lastRow, row);
        r.m_lastColumn = qMax(r.m_lastColumn, column);
        return true;
    }

    WorkbookReader &r;
    WorkbookPackage &zip;
    QStringList strings;
};

WorkbookReader::WorkbookReader() = default;
WorkbookReader::~WorkbookReader() = default;

void WorkbookReader::clear()
{
    m_sheetNames.clear();
    m_date1904 = false;
    m_cells.clear();
    m_cellFormats.clear();
    m_customFormats.clear();
    m_lastRow = 0;
    m_lastColumn = 0;
}

bool WorkbookReader::open(const QString &path)
{
    clear();
    m_error.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > MaxFileBytes) {
        m_error = QStringLiteral("%1: the file is larger than %2 bytes").arg(path).arg(MaxFileBytes);
        return false;
    }
    // Mapped when the file system allows it, read otherwise.
    if (file.size() > 0) {
        if (const uchar *mapped = file.map(0, file.size()))
            return openData(reinterpret_cast<const char *>(mapped), file.size());
    }
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (bytes.size() > MaxFileBytes) {
        m_error = QStringLiteral("%1: the file is larger than %2 bytes").arg(path).arg(MaxFileBytes);
        return false;
    }
    return openData(bytes.constData(), bytes.size());
}

bool WorkbookReader::openData(const char *data, qint64 size)
{
    clear();
    m_error.clear();
    if (!data || size < 22 || size > MaxFileBytes) {
        m_error = QStringLiteral("not a workbook: no zip archive");
        return false;
    }
    WorkbookPackage parts(data, size);
    if (!parts.isOpen()) {
        m_error = QStringLiteral("not a workbook: no zip archive");
        return false;
    }
    Parser parser(*this, parts);
    const bool ok = parser.run();
    if (!ok) {
        m_error = parser.error.isEmpty() ? QStringLiteral("the workbook cannot be read") : parser.error;
        clear();
    }
    return ok;
}

bool WorkbookReader::isDateStyle(int style) const
{
    if (style < 0 || style >= m_cellFormats.size())
        return false;
    const int id = m_cellFormats.at(style);
    const auto custom = m_customFormats.constFind(id);
    if (custom != m_customFormats.cend())
        return isDateFormatCode(custom.value());
    return xlIsBuiltInDateFormat(id);
}

std::optional<WorkbookReader::Cell> WorkbookReader::cellAt(int row, int column) const
{
    if (row < 1 || column < 1 || row > MaxRows || column > MaxColumns)
        return std::nullopt;
    const auto it = m_cells.constFind(qint64(row) * (MaxColumns + 1) + column);
    if (it == m_cells.cend())
        return std::nullopt;
    Cell cell;
    cell.value = it->value;
    if (it->isoDate.isValid()) {
        cell.isDateTime = true;
        cell.dateTime = it->isoDate;
    } else if (it->value.typeId() == QMetaType::Double && isDateStyle(it->style)) {
        cell.dateTime = dateTimeOfSerial(it->value.toDouble(), m_date1904);
        cell.isDateTime = cell.dateTime.isValid();
    }
    return cell;
}

void WorkbookReader::visitCells(const std::function<void(int, int, const Cell &)> &visit) const
{
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        const int row = int(it.key() / (MaxColumns + 1));
        const int column = int(it.key() % (MaxColumns + 1));
        if (const std::optional<Cell> cell = cellAt(row, column))
            visit(row, column, *cell);
    }
}

// A code shows a date or time when one of d, m, y, h, s (or [h], [m], [s])
// stands outside quotes, escapes and other brackets, before any '#' or ';'.
bool WorkbookReader::isDateFormatCode(const QString &code)
{
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i).toLower();
        if (c == QLatin1Char('"')) {
            const int end = code.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                return false;
            i = end;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const int end = code.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0)
                return false;
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            static const QStringList elapsed{QStringLiteral("h"), QStringLiteral("hh"), QStringLiteral("m"),
                                             QStringLiteral("mm"), QStringLiteral("s"), QStringLiteral("ss")};
            if (elapsed.contains(inside))
                return true;
            i = end;
        } else if (c == QLatin1Char('#') || c == QLatin1Char(';')) {
            return false;
        } else if (c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y') || c == QLatin1Char('h')
                   || c == QLatin1Char('s')) {
            return true;
        }
    }
    return false;
}

QDateTime WorkbookReader::dateTimeOfSerial(double serial, bool date1904)
{
    // 2958466 is the day after 9999-12-31 in the 1900 date system.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466.0)
        return QDateTime();
    constexpr qint64 DayMs = 86400000;
    const qint64 total = std::llround(serial * double(DayMs));
    const qint64 days = total / DayMs;
    const int ms = int(total % DayMs);
    // Serials up to 60 count from 1899-12-31, so that the 1900 system keeps
    // its fictitious 29 February 1900 at 60 and 1 is 1 January 1900.
    const QDate base = date1904 ? QDate(1904, 1, 1) : (days <= 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30));
    return QDateTime(base.addDays(days), QTime::fromMSecsSinceStartOfDay(ms));
}

} // namespace Vq::Kov3::UI
