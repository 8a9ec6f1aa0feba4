#include "settingsxmlreader.h"

#include <QIODevice>
#include <QXmlStreamReader>

namespace Vq::Kov3::Dal_QxORM::SettingsXmlReader {

namespace {

const QString settingsRootName = QStringLiteral("SettingsMap");

} // namespace

// A key is the chain of element names since the last end tag or stored text;
// text that is only white space is layout and stores nothing.
bool read(QIODevice &device, QMap<QString, QVariant> &settings, QString &error)
{
    if (!device.isSequential() && device.size() > MaxFileSize) {
        error = QStringLiteral("the file is larger than %1 bytes").arg(MaxFileSize);
        return false;
    }
    // Read as it comes, never more than one byte past the limit.
    QByteArray data;
    while (data.size() <= MaxFileSize) {
        const QByteArray chunk = device.read(qMin<qint64>(64 * 1024, MaxFileSize + 1 - data.size()));
        if (chunk.isEmpty())
            break;
        data += chunk;
    }
    if (data.size() > MaxFileSize) {
        error = QStringLiteral("the file is larger than %1 bytes").arg(MaxFileSize);
        return false;
    }
    QXmlStreamReader reader(data);
    QMap<QString, QVariant> result;
    QString key;
    QString pending;
    bool rootSeen = false;
    auto flush = [&] {
        if (!pending.trimmed().isEmpty() && !key.isEmpty()) {
            result.insert(key, pending);
            key.clear();
        }
        pending.clear();
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (!rootSeen) {
                // Another program's XML is no settings file.
                if (reader.name() != settingsRootName) {
                    error = QStringLiteral("the root element is not %1").arg(settingsRootName);
                    return false;
                }
                rootSeen = true;
                break;
            }
            flush();
            if (reader.name() != settingsRootName) {
                if (!key.isEmpty())
                    key += QLatin1Char('/');
                key += reader.name().toString();
            }
            break;
        case QXmlStreamReader::EndElement:
            flush();
            key.clear();
            break;
        case QXmlStreamReader::Characters:
            pending += reader.text().toString();
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        error = reader.errorString();
        return false;
    }
    if (!rootSeen) {
        error = QStringLiteral("no %1 element").arg(settingsRootName);
        return false;
    }
    settings = result;
    return true;
}

QString programOfConfiguration(const QString &idConfiguration)
{
    if (idConfiguration.isEmpty())
        return QString();
    return idConfiguration.section(QLatin1Char('_'), 0, 0);
}

} // namespace Vq::Kov3::Dal_QxORM::SettingsXmlReader
