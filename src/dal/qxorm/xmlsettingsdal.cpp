#include "xmlsettingsdal.h"

#include "settingsxmlreader.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace Vq::Kov3::Dal_QxORM {

using Exceptions::VqException;

namespace {

const QString rootName = QStringLiteral("SettingsMap");

bool inRanges(char32_t c, std::initializer_list<std::pair<char32_t, char32_t>> ranges)
{
    for (const auto &range : ranges) {
        if (c >= range.first && c <= range.second)
            return true;
    }
    return false;
}

// XML 1.0 name characters, colon left out: the reader treats a colon as a
// namespace prefix that the file never declares.
bool isNameStartChar(char32_t c)
{
    return c == U'_' || inRanges(c, {{U'A', U'Z'}, {U'a', U'z'}, {0xC0, 0xD6}, {0xD8, 0xF6}, {0xF8, 0x2FF},
                                     {0x370, 0x37D}, {0x37F, 0x1FFF}, {0x200C, 0x200D}, {0x2070, 0x218F},
                                     {0x2C00, 0x2FEF}, {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD},
                                     {0x10000, 0xEFFFF}});
}

bool isNameChar(char32_t c)
{
    return isNameStartChar(c) || c == U'-' || c == U'.' || c == 0xB7
        || inRanges(c, {{U'0', U'9'}, {0x300, 0x36F}, {0x203F, 0x2040}});
}

bool isXmlName(const QString &name)
{
    const QList<uint> chars = name.toUcs4();
    if (chars.isEmpty() || !isNameStartChar(chars.first()))
        return false;
    for (uint c : chars) {
        if (!isNameChar(c))
            return false;
    }
    return true;
}

} // namespace

XmlSettingsDal::XmlSettingsDal(const QString &fileName, FileMode mode)
    : m_fileName(fileName)
    , m_replacing(mode == FileMode::Replace)
{
    QFile file(fileName);
    if (m_replacing || !file.exists())
        return;
    // An existing file that cannot be read is left alone, never emptied.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw VqException(QCoreApplication::translate("XmlSettingsDal", "unable to open settings file") + QLatin1Char(':') + file.errorString());
    QString error;
    QMap<QString, QVariant> settings;
    if (!SettingsXmlReader::read(file, settings, error))
        throw VqException(QCoreApplication::translate("XmlSettingsDal", "unable to read settings file") + QLatin1Char(':') + error);
    m_settings = settings;
    m_loaded = true;
}

// A store opened on a missing file and given values is a save in progress;
// finishing it here keeps callers that only drop the store working. Its
// failure can only be logged: call save() to learn about it. A replacing store
// is dropped unsaved only when its caller gave up, and then the file stays as it was.
XmlSettingsDal::~XmlSettingsDal()
{
    if (m_loaded || m_replacing || !m_dirty)
        return;
    try {
        save();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void XmlSettingsDal::save()
{
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw VqException(QCoreApplication::translate("XmlSettingsDal", "unable to write settings file") + QLatin1Char(':') + file.errorString());
    write(file);
    if (!file.commit())
        throw VqException(QCoreApplication::translate("XmlSettingsDal", "unable to write settings file") + QLatin1Char(':') + file.errorString());
    m_dirty = false;
}

bool XmlSettingsDal::isValidKey(const QString &key)
{
    const QStringList parts = key.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    for (const QString &part : parts) {
        if (part == rootName || !isXmlName(part))
            return false;
    }
    return true;
}

bool XmlSettingsDal::isValidValue(const QString &value)
{
    const QList<uint> chars = value.toUcs4();
    for (uint c : chars) {
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || inRanges(c, {{0x20, 0xD7FF}, {0xE000, 0xFFFD},
                                                                              {0x10000, 0x10FFFF}});
        if (!allowed)
            return false;
    }
    return true;
}

QVector<QPair<QString, QString>> XmlSettingsDal::entries() const
{
    QVector<QPair<QString, QString>> result;
    result.reserve(m_settings.size());
    for (auto it = m_settings.cbegin(); it != m_settings.cend(); ++it)
        result.append({it.key(), it.value().toString()});
    return result;
}

// Refused keys and values would give a file that cannot be read back.
void XmlSettingsDal::store(const QString &name, const QString &value)
{
    if (!isValidKey(name))
        throw VqException(QStringLiteral("invalid settings key \"%1\"").arg(name));
    if (!isValidValue(value))
        throw VqException(QStringLiteral("invalid characters in the value of settings key \"%1\"").arg(name));
    m_settings.insert(name, value);
    m_dirty = true;
}

void XmlSettingsDal::erase(const QString &name)
{
    m_dirty = m_settings.remove(name) > 0 || m_dirty;
}

void XmlSettingsDal::eraseAll()
{
    m_settings.clear();
    m_dirty = true;
}

QVariant XmlSettingsDal::value(const QString &name) const
{
    return m_settings.value(name);
}

void XmlSettingsDal::write(QIODevice &device) const
{
    QXmlStreamWriter writer(&device);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartDocument();
    writer.writeStartElement(rootName);
    for (auto it = m_settings.cbegin(); it != m_settings.cend(); ++it) {
        const QStringList parts = it.key().split(QLatin1Char('/'), Qt::KeepEmptyParts);
        for (const QString &part : parts)
            writer.writeStartElement(part);
        // A carriage return as such would come back as a line feed.
        const QStringList pieces = it.value().toString().split(QLatin1Char('\r'));
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                writer.writeEntityReference(QStringLiteral("#13"));
            writer.writeCharacters(pieces.at(i));
        }
        for (qsizetype i = 0; i < parts.size(); ++i)
            writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
}

} // namespace Vq::Kov3::Dal_QxORM
