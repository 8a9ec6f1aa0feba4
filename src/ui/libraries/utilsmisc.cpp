// Further helpers of Utils: numbers, files and folders, address notation,
// the version text, snapshots and diagnostics.
#include "utils.h"

#include "application.h"
#include "bizhw.h"
#include "stacktrace.h"
#include "timecontext.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextStream>
#include <QThreadPool>

#include <cmath>
#include <limits>

namespace Vq::Kov3::UI {

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

double Utils::round(double dbVal, int nPlaces)
{
    const double factor = std::pow(10.0, nPlaces);
    return std::round(dbVal * factor) / factor;
}

double Utils::roundPenalty(double penalty)
{
    const auto race = TimeContext::runningRace();
    if (!race)
        return penalty;
    switch (race->pointPrecision) {
    case 50000:
        return round(penalty, 0);
    case 5000:
        return round(penalty, 1);
    case 500:
        return round(penalty, 2);
    case 50:
        return round(penalty, 3);
    default:
        return penalty;
    }
}

bool Utils::isEqual(double a, double b)
{
    return std::fabs(a - b) <= std::numeric_limits<double>::epsilon();
}

bool Utils::isEqual(const boost::optional<double> &a, const boost::optional<double> &b)
{
    if (!a || !b)
        return !a && !b;
    return isEqual(*a, *b);
}

qint64 Utils::secondsToTicksAbs(const boost::optional<double> &seconds)
{
    if (!seconds)
        return 0;
    return secondsToTicks(std::fabs(*seconds));
}

// ---------------------------------------------------------------------------
// Files and folders
// ---------------------------------------------------------------------------

bool Utils::fileExists(const QString &fileName)
{
    return !fileName.isEmpty() && QFileInfo::exists(fileName);
}

bool Utils::dirExists(const QString &dirName)
{
    return !dirName.isEmpty() && QFileInfo::exists(dirName);
}

bool Utils::existsDir(const QString &dirName)
{
    return !dirName.isEmpty() && QFileInfo(dirName).isDir();
}

bool Utils::makeDir(const QString &dirName)
{
    if (dirName.isEmpty() || QFileInfo::exists(dirName))
        return false;
    return QDir().mkpath(dirName);
}

bool Utils::deleteFile(const QString &fileName)
{
    if (!fileExists(fileName))
        return false;
    return QFile::remove(fileName);
}

bool Utils::deleteDir(const QString &dirName)
{
    // Only an empty folder goes: a mistyped path never takes a tree of race files with it.
    if (!existsDir(dirName))
        return false;
    return QDir().rmdir(dirName);
}

namespace {

// The file a path names, also when it does not exist yet (its folder's real
// path and its name); empty when even the folder does not exist.
QString realPath(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + info.fileName();
}

struct CopyState
{
    std::atomic<bool> done {false};
    bool result = false;
};

} // namespace

bool Utils::copyFile(const QString &sourceFileName, const QString &destFileName)
{
    if (sourceFileName == destFileName)
        return false;
    const QString source = realPath(sourceFileName);
    // Copying a file onto itself under another spelling would first delete it.
    if (source.isEmpty() || source == realPath(destFileName))
        return false;
    auto state = std::make_shared<CopyState>();
    QThreadPool::globalInstance()->start([state, sourceFileName, destFileName]() {
        bool result = false;
        try {
            if (QFile::exists(sourceFileName)
                && (!QFile::exists(destFileName) || QFile::remove(destFileName))) {
                QFile file(sourceFileName);
                result = file.copy(destFileName);
                if (!result)
                    qCritical().noquote() << "copyFile " + sourceFileName + " " + destFileName + ": "
                            + file.errorString();
            }
        } catch (std::exception &e) {
            Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Utils::copyFile", __FILE__, __LINE__);
            result = false;
        }
        state->result = result;
        state->done.store(true, std::memory_order_release);
    });
    while (!state->done.load(std::memory_order_acquire))
        processEvents(100);
    return state->result;
}

// ---------------------------------------------------------------------------
// Network address notation
// ---------------------------------------------------------------------------

int Utils::netmaskToPrefixLength(const QString &netmask)
{
    const QHostAddress address(netmask);
    if (address.protocol() != QAbstractSocket::IPv4Protocol)
        return -1;
    const quint32 bits = address.toIPv4Address();
    int ones = 0;
    while (ones < 32 && (bits & (0x80000000u >> ones)))
        ++ones;
    const quint32 expected = ones == 0 ? 0u : quint32(0xFFFFFFFFu << (32 - ones));
    return bits == expected ? ones : -1;
}

QString Utils::prefixLengthToNetmask(int prefixLength)
{
    if (prefixLength < 0 || prefixLength > 32)
        return QString();
    const quint32 bits = prefixLength == 0 ? 0u : quint32(0xFFFFFFFFu << (32 - prefixLength));
    return QHostAddress(bits).toString();
}

int Utils::netmaskToPrefixLength6(const QString &netmask)
{
    const QHostAddress address(netmask);
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return -1;
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    int ones = 0;
    bool zeroSeen = false;
    for (int i = 0; i < 128; ++i) {
        const bool bit = bytes[i / 8] & (0x80 >> (i % 8));
        if (bit && zeroSeen)
            return -1;
        if (bit)
            ++ones;
        else
            zeroSeen = true;
    }
    return ones;
}

QString Utils::prefixLengthToNetmask6(int prefixLength)
{
    if (prefixLength < 0 || prefixLength > 128)
        return QString();
    Q_IPV6ADDR bytes {};
    for (int i = 0; i < prefixLength / 8; ++i)
        bytes[i] = 0xFF;
    if (prefixLength % 8)
        bytes[prefixLength / 8] = quint8(0xFF << (8 - prefixLength % 8));
    return QHostAddress(bytes).toString();
}

QString Utils::maskConvertFromIPAddress(const QString &address)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    if (address.isEmpty() || parts.size() < 4)
        return QString();
    return QStringLiteral("%1.%2.%3.%4")
        .arg(parts[0].toInt(), 3, 10, QLatin1Char('0'))
        .arg(parts[1].toInt(), 3, 10, QLatin1Char('0'))
        .arg(parts[2].toInt(), 3, 10, QLatin1Char('0'))
        .arg(parts[3].toInt(), 3, 10, QLatin1Char('0'));
}

QString Utils::ipAddressConvertFromMask(const QString &address)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    quint32 value = 0;
    if (!address.isEmpty() && parts.size() >= 4) {
        value = (quint32(parts[0].toUInt()) << 24) + (quint32(parts[1].toUInt()) << 16)
            + (quint32(parts[2].toUInt()) << 8) + quint32(parts[3].toUInt());
    }
    return QHostAddress(value).toString();
}

// ---------------------------------------------------------------------------
// Version, snapshots, diagnostics
// ---------------------------------------------------------------------------

QString Utils::getVersionNumber(bool addVersionInfo)
{
    Q_UNUSED(addVersionInfo)
    return BizHW::getVersion();
}

bool Utils::grabWindow(QQuickWindow *win, const QString &path)
{
    if (!win)
        return false;
    const QImage image = win->grabWindow();
    return !image.isNull() && image.save(path);
}

namespace {

QString number(double value)
{
    // As a text stream writes a double.
    QString text;
    QTextStream(&text) << value;
    return text;
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The part of a language code before its region.
QString languageLabel(const QString &code)
{
    int cut = code.indexOf(QLatin1Char('_'));
    if (cut < 0)
        cut = code.indexOf(QLatin1Char('-'));
    return cut < 0 ? code : code.left(cut);
}

} // namespace

void Utils::saveLayeredSvg(const QStringList &framePaths, const QStringList &languages, const QString &title,
                           const QStringList &breadcrumb, const QString &outputPath)
{
    if (framePaths.isEmpty())
        return;
    QFile file(outputPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
        return;
    QTextStream out(&file);

    const QImage first(framePaths.first());
    const int width = first.width();
    const int height = first.height();
    const double scale = height > 0 ? qMin(1.0, 500.0 / height) : 1.0;

    out << "<svg width=\"" << width * scale << "\" height=\"" << height * scale << "\" viewBox=\"0 0 " << width
        << ' ' << height << "\" xmlns=\"http://www.w3.org/2000/svg\""
        << " xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\">\n";

    QJsonObject metadata;
    metadata.insert(QStringLiteral("software"), QCoreApplication::applicationName());
    metadata.insert(QStringLiteral("version"), QCoreApplication::applicationVersion());
    const QDateTime now = QDateTime::currentDateTime();
    metadata.insert(QStringLiteral("timestamp"),
                    now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs));
    metadata.insert(QStringLiteral("languages"), QJsonArray::fromStringList(languages));
    metadata.insert(QStringLiteral("breadcrumb"), QJsonArray::fromStringList(breadcrumb));
    QString json = QString::fromUtf8(QJsonDocument(metadata).toJson(QJsonDocument::Indented)).trimmed();
    // A CDATA section cannot hold its own end marker.
    json.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));

    out << "  <title>" << escaped(title) << "</title>\n";
    out << "  <metadata>\n";
    out << "    <![CDATA[" << json << "]]>\n";
    out << "  </metadata>\n";

    for (int i = 0; i < framePaths.size(); ++i) {
        const QString language = escaped(languages.value(i));
        QFile frame(framePaths[i]);
        if (frame.open(QIODevice::ReadOnly)) {
            const QByteArray base64 = frame.readAll().toBase64();
            frame.close();
            out << "  <g inkscape:label=\"" << language << "\" inkscape:groupmode=\"layer\" id=\"layer-" << language
                << "\">\n";
            out << "    <image width=\"" << width << "\" height=\"" << height << "\" href=\"data:image/png;base64,"
                << QString::fromLatin1(base64) << "\"/>\n";
            out << "  </g>\n";
        }
        // The frames were only written for this file.
        QFile::remove(framePaths[i]);
    }

    const double m = qMin(width, height);
    const double r = 0.42 * m;
    const double h = 0.1 * m;
    const double u = h * std::sqrt(2.0) / 2.0;
    const double a = r - u;
    const double b = r + u;
    QStringList labels;
    for (const QString &language : languages)
        labels.append(languageLabel(language));
    const QString textStyle = QStringLiteral("font-family:'ArialMT', 'Arial', sans-serif;font-size:");
    const double textX = r * std::sqrt(2.0) / 2.0;
    out << "  <g id=\"ribbon\" opacity=\"0.75\">\n";
    out << "    <polygon points=\"0," << number(a) << " 0," << number(b) << ' ' << number(b) << ",0 " << number(a)
        << ",0\" style=\"fill:rgb(255,0,0);\"/>\n";
    out << "    <g transform=\"translate(0," << number(r) << ") rotate(-45)\">\n";
    out << "      <text x=\"" << number(textX) << "\" y=\"" << number(-0.06 * h) << "\" text-anchor=\"middle\" style=\""
        << textStyle << number(0.42 * h) << "px;fill:white;\">" << escaped(QCoreApplication::applicationVersion())
        << "</text>\n";
    out << "      <text x=\"" << number(textX) << "\" y=\"" << number(0.36 * h) << "\" text-anchor=\"middle\" style=\""
        << textStyle << number(0.28 * h) << "px;fill:white;\">" << escaped(labels.join(QLatin1Char(' ')))
        << "</text>\n";
    out << "    </g>\n";
    out << "  </g>\n";
    out << "</svg>\n";
}

void Utils::getStackTrace()
{
    qDebug().noquote() << QStringLiteral("**stacktrace**\n") + QString::fromStdString(Common::stackTraceText());
}

namespace {

void printItem(const char *label, QObject *object)
{
    if (!object)
        return;
    qDebug().noquote() << QString::fromLatin1(label) + QStringLiteral(" objectName:") << object->objectName();
    if (QQmlContext *context = qmlContext(object))
        qDebug().noquote() << QString::fromLatin1(label) + QStringLiteral(" id:") << context->nameForObject(object);
    for (QObject *parent = object->property("parent").value<QObject *>(); parent;
         parent = parent->property("parent").value<QObject *>()) {
        qDebug().noquote() << "parent objectName:" << parent->objectName();
        if (QQmlContext *context = qmlContext(parent))
            qDebug().noquote() << "parent id:" << context->nameForObject(parent);
    }
}

} // namespace

void Utils::printActiveFocusItem()
{
    QQuickWindow *window = application ? application->mainWindow() : nullptr;
    if (!window)
        return;
    printItem("activeFocusItem", window->property("activeFocusItem").value<QObject *>());
    printItem("activeFocusControl", window->property("activeFocusControl").value<QObject *>());
}

} // namespace Vq::Kov3::UI
