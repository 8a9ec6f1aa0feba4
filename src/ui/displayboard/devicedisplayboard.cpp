#include "devicedisplayboard.h"

#include "application.h"
#include "datetime.h"
#include "emulatordisplayboardthread.h"
#include "runningrace.h"
#include "sema.h"
#include "serverlisten.h"
#include "socketthread.h"
#include "utils.h"
#include "vqexception.h"

#include <QDebug>
#include <QFontMetrics>
#include <QHostAddress>
#include <QPainter>
#include <QThread>

#include <cstring>

namespace Vq::Kov3::UI {

namespace {

// Sum of every byte up to and including ETX, modulo 128.
char boardChecksum(const QByteArray &bytes)
{
    unsigned sum = 0;
    for (const char c : bytes)
        sum += uchar(c);
    return char(sum & 0x7F);
}

QByteArray withoutByte(QByteArray bytes, char removed)
{
    bytes.replace(QByteArray(1, removed), QByteArray());
    return bytes;
}

} // namespace

// Hands the connections it accepts on ::1 to the device.
class LoopbackIPv6Server : public QTcpServer
{
public:
    explicit LoopbackIPv6Server(DeviceDisplayboard *device)
        : QTcpServer(device)
        , m_device(device)
    {
    }

protected:
    void incomingConnection(qintptr socketDescriptor) override { m_device->incomingConnection(socketDescriptor); }

private:
    DeviceDisplayboard *m_device;
};

DeviceDisplayboard::DeviceDisplayboard(RunningRace *race, QObject *parent, bool serve)
    : QTcpServer(parent)
    , m_race(race)
{
    if (serve && ServerListen::listen(*this, Port, QStringLiteral("displayboard server"))
        && serverAddress() == QHostAddress(QHostAddress::LocalHost)) {
        m_ipv6Loopback = new LoopbackIPv6Server(this);
        if (m_ipv6Loopback->listen(QHostAddress::LocalHostIPv6, Port))
            qInfo().noquote() << QStringLiteral("The displayboard server listens on ::1, port %1").arg(Port);
        else
            qInfo().noquote() << QStringLiteral("The displayboard server cannot listen on ::1, port %1: %2")
                                     .arg(Port)
                                     .arg(m_ipv6Loopback->errorString());
    }
    connect(this, &DeviceDisplayboard::displayboardDataInternal, this, &DeviceDisplayboard::displayboardData,
            Qt::QueuedConnection);
    startEmulatorDisplayboardThread();
}

DeviceDisplayboard::~DeviceDisplayboard()
{
    qDebug() << "********stopEmulatorDisplayboardThread********";
    stopEmulatorDisplayboardThread();
    qDebug() << "********~DeviceDisplayboard********";
    if (m_ipv6Loopback)
        m_ipv6Loopback->close();
    close();
}

void DeviceDisplayboard::startEmulatorDisplayboardThread()
{
    auto *thread = new QThread();
    thread->setObjectName(QStringLiteral("EmulatorDisplayboard thread"));
    m_emulator = new EmulatorDisplayboardThread(this);
    m_emulator->moveToThread(thread);
    connect(thread, &QThread::started, m_emulator, &EmulatorDisplayboardThread::process);
    connect(m_emulator, &EmulatorDisplayboardThread::finished, thread, &QThread::quit, Qt::DirectConnection);
    thread->start(QThread::InheritPriority);
}

void DeviceDisplayboard::stopEmulatorDisplayboardThread()
{
    Utils::stopThread(&m_emulator, true, boost::none, true);
}

void DeviceDisplayboard::incomingConnection(qintptr socketDescriptor)
{
    auto *wrapper = new SocketThread(socketDescriptor, this);
    if (!wrapper->isValid()) {
        delete wrapper;
        return;
    }
    qInfo().noquote() << QStringLiteral("Displayboard: client %1 connected").arg(wrapper->peerText());
    connect(this, &DeviceDisplayboard::sendSocketData, wrapper, &SocketThread::sendData, Qt::QueuedConnection);
    // Boards only listen; whatever a client says is read and dropped by the wrapper.
    ++m_clients;
    connect(wrapper, &QObject::destroyed, this, [this]() { --m_clients; });
}

// ---------------------------------------------------------------------------
// Formatting

QString DeviceDisplayboard::formatDrawText(const char *format, va_list arguments)
{
    if (!format)
        return QString();
    const bool formatted = std::strchr(format, '%') || QString::fromUtf8(format).contains(QChar(0xFF));
    if (!formatted)
        return QString::fromLatin1(format);
    // Qt's own formatter: numbers always in the C locale, strings read as UTF-8.
    return QString::vasprintf(format, arguments);
}

QByteArray DeviceDisplayboard::formatBoardText(const char *format, va_list arguments)
{
    if (!format)
        return QByteArray();
    const bool formatted = std::strchr(format, '%') || QString::fromUtf8(format).contains(QChar(0xFF));
    if (!formatted)
        return QByteArray(format); // up to the NUL, bytes 0xFD-0xFF of the board fonts included
    return QString::vasprintf(format, arguments).toLatin1();
}

QByteArray DeviceDisplayboard::textHeader(int target, char kind) const
{
    const int address = (target >> 8) & 0xFF;
    const int column = target & 0xFF;
    QByteArray header;
    header.reserve(32);
    header += BoardControl::ESC;
    header += address == 0xFF ? ' ' : char('A' + (address & 0x0F));
    header += kind;
    header += char('0' + column / 10);
    header += char('0' + column % 10);
    return header;
}

bool DeviceDisplayboard::resolveOnlySeconds(const boost::optional<quint8> &onlySeconds) const
{
    if (onlySeconds)
        return *onlySeconds != 0;
    return m_race && m_race->getIsOnlySeconds();
}

// ---------------------------------------------------------------------------
// Senders

void DeviceDisplayboard::sendText(int target, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const QByteArray text = formatBoardText(format, arguments);
    va_end(arguments);
    sendFrame(textHeader(target, 'S'), int(text.size()), text.constData(), true);
}

void DeviceDisplayboard::sendUnicodeText(int target, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const QString text = format ? QString::vasprintf(format, arguments) : QString();
    va_end(arguments);
    QByteArray frame = textHeader(target, 'H');
    for (const QChar unit : text) {
        frame += char(unit.unicode() >> 8);
        frame += char(unit.unicode() & 0xFF);
    }
    frame += '$';
    frame += BoardControl::ETX;
    frame += BoardControl::ETX;
    frame += boardChecksum(frame);
    QMutexLocker locker(&m_outputMutex);
    Q_EMIT sendSocketData(frame);
}

void DeviceDisplayboard::sendTimeFrame(int target, unsigned flags, unsigned spaces, const boost::optional<qint64> &time,
                                       char *previous, char prefix, const boost::optional<quint8> &onlySeconds,
                                       bool centre)
{
    char buffer[24] = {};
    unsigned start = 0;
    if (time)
        start = DateTime::timeFormatter(*time, buffer, int(sizeof(buffer)), flags, resolveOnlySeconds(onlySeconds),
                                        isTimeWithoutPoint, prefix, false, previous);
    size_t length = std::strlen(buffer);
    if (start > length)
        start = unsigned(length);
    for (unsigned i = 0; i < std::min(spaces, 9u) && length + 1 < sizeof(buffer); ++i)
        buffer[length++] = ' ';
    buffer[length] = 0;
    QByteArray text(buffer + start);

    if (centre && !text.isEmpty()) {
        int lead = 0;
        while (lead < text.size() && text.at(lead) == ' ')
            ++lead;
        int trail = 0;
        while (trail < text.size() - lead && text.at(text.size() - 1 - trail) == ' ')
            ++trail;
        const QByteArray core = text.mid(lead, text.size() - lead - trail);
        QByteArray field(text.size(), ' ');
        field.replace((lead + trail) / 2, core.size(), core);
        text = field;
    }
    sendFrame(textHeader(target, 'S'), int(text.size()), text.constData(), true);
}

void DeviceDisplayboard::sendCommandText(const char *bytes)
{
    if (!bytes)
        return;
    sendFrame(QByteArray(), int(std::strlen(bytes)), bytes, true);
}

void DeviceDisplayboard::sendFrame(QByteArray frame, int length, const char *data, bool withChecksum)
{
    if (length > 0 && data)
        frame.append(data, length);
    if (withChecksum) {
        frame += BoardControl::ETX;
        frame += boardChecksum(frame);
    }
    QMutexLocker locker(&m_outputMutex);
    mirrorFrame(frame, false);
    Q_EMIT sendSocketData(frame);
}

void DeviceDisplayboard::sendRawText(const char *bytes)
{
    if (!bytes)
        return;
    const QByteArray frame(bytes);
    QMutexLocker locker(&m_outputMutex);
    mirrorFrame(frame, true);
    Q_EMIT sendSocketData(frame);
}

void DeviceDisplayboard::sendRaw(int length, const char *bytes)
{
    if (!bytes || length <= 0)
        return;
    const QByteArray frame(bytes, length);
    QMutexLocker locker(&m_outputMutex);
    mirrorLine(frame);
    Q_EMIT sendSocketData(frame);
}

void DeviceDisplayboard::sendSemaDisplayText(const QString &text)
{
    // The display clock frames the text for its own link, which also puts
    // it on the boards while a display-clock row is configured.
    if (m_race) {
        if (Sema *sema = m_race->getSema()) {
            sema->sendDisplayText(text);
            return;
        }
    }
    qDebug().noquote() << QStringLiteral("Display clock text without a clock: %1").arg(text);
}

void DeviceDisplayboard::sendAutoConfigMode(unsigned value)
{
    const char bytes[] = {BoardControl::ESC, ' ', 'U', char('0' + value), 0};
    sendFrame(QByteArray(), 4, bytes, true);
}

void DeviceDisplayboard::sendAutoConfigSpeed()
{
    const QByteArray bytes = QByteArray("\x1b*a") + QByteArray::number(serialSpeed);
    sendFrame(QByteArray(), int(bytes.size()), bytes.constData(), true);
}

void DeviceDisplayboard::tab_led_autocfg_setparams(uint row, uint column, uint direction_up)
{
    const QByteArray bytes = QByteArray("\x1b*b")
        + QString::asprintf("%02u%u%i", row < 16 ? row : 0u, column < 5 ? column : 0u, direction_up == 1 ? 1 : 0)
              .toLatin1();
    sendFrame(QByteArray(), int(bytes.size()), bytes.constData(), true);
}

// ---------------------------------------------------------------------------
// Mirror to the alphanumeric emulator

void DeviceDisplayboard::mirrorFrame(const QByteArray &frame, bool escRulesOnly)
{
    const int length = int(frame.size());
    const auto byteAt = [&frame](int i) { return i < frame.size() ? int(uchar(frame.at(i))) : 0; };
    if (length >= 1 && frame.at(0) == BoardControl::ESC && !(length >= 2 && uchar(frame.at(1)) == 0x40)) {
        // Bytes 5 to length - 3: without ETX and checksum. mid with -1 takes
        // the rest, so a 6-byte frame mirrors its last byte.
        const QByteArray text = frame.mid(5, length - 7);
        Q_EMIT displayboardDataInternal(byteAt(1) - 65, byteAt(3) * 10 + byteAt(4) - 528, QString::fromLatin1(text));
        return;
    }
    if (length >= 2 && frame.at(0) == BoardControl::TAB && frame.at(1) == BoardControl::ESC) {
        Q_EMIT displayboardDataInternal(0, 0, QString::fromLatin1(frame.mid(2, length - 5)));
        return;
    }
    if (escRulesOnly)
        return;
    if (length >= 16 && frame.startsWith("$CST>")) {
        Q_EMIT displayboardDataInternal(0, 0, QString::fromLatin1(frame.mid(8, 6)));
        return;
    }
    static const QByteArray omegaR("\x01\x13R F$\x02\x10");
    static const QByteArray omegaN("\x01\x13N F$\x02\x10");
    if (length >= 9 && (frame.startsWith(omegaR) || frame.startsWith(omegaN)))
        Q_EMIT displayboardDataInternal(0, 0, QString::fromLatin1(frame.mid(12, 12)));
}

void DeviceDisplayboard::mirrorLine(const QByteArray &frame)
{
    // Texts end at their NUL, as the line senders write them.
    const int nul = int(frame.indexOf('\0'));
    const QByteArray bytes = nul >= 0 ? frame.left(nul) : frame;
    const int length = int(frame.size());
    const bool endsWithCr = frame.endsWith(BoardControl::CR);
    const char first = frame.at(0);
    if (length == 24 && endsWithCr) {
        if (first >= 'A' && first <= 'Z') {
            Q_EMIT displayboardDataInternal(first - 64, 0, QString::fromLatin1(withoutByte(bytes.mid(1), BoardControl::CR)));
        } else {
            QByteArray text = bytes;
            if (text.size() > 3)
                text[3] = ' ';
            Q_EMIT displayboardDataInternal(0, 0, QString::fromLatin1(withoutByte(text, BoardControl::CR)));
        }
        return;
    }
    if ((length == 20 || length == 22) && endsWithCr) {
        if (first == 'L') {
            const QString blank(21, QLatin1Char(' '));
            for (int row = 0; row < 16; ++row)
                Q_EMIT displayboardDataInternal(row, 0, blank);
        } else {
            QString text = QString::fromLatin1(withoutByte(bytes.mid(1), BoardControl::CR));
            if (length == 20)
                text += QStringLiteral("  ");
            Q_EMIT displayboardDataInternal(first - 65, 0, text);
        }
        return;
    }
    if (length >= 2 && first == BoardControl::SOH && frame.at(1) == BoardControl::DC4 && frame.endsWith(BoardControl::EOT)) {
        int lines = 0;
        int from = 7;
        while (from < bytes.size() && bytes.at(from) == BoardControl::LF) {
            ++lines;
            ++from;
        }
        QByteArray text = withoutByte(bytes.mid(from), BoardControl::EOT);
        text.replace(QByteArray(" \x02"), QByteArray());
        Q_EMIT displayboardDataInternal(lines, 0, QString::fromLatin1(text));
    }
}

// ---------------------------------------------------------------------------
// Image frames

QString DeviceDisplayboard::unicodeImageFamily()
{
    // GNU Unifont under the program's own name, bundled, so the image frames
    // are the same on every machine.
    return QStringLiteral("Orvix Unicode");
}

void DeviceDisplayboard::tab_image(int displayType, int x, int y, int width, int height, uint operation,
                                   const QImage &image)
{
    try {
        if (width <= 0 || height <= 0)
            return;
        const int W = displayType == 1 ? 810 : 1152;
        const int H = displayType == 1 ? 384 : 512;
        if (x > W)
            x %= W;
        if (y > H)
            y %= H;
        const int perColumn = (height + 7) / 8;
        QByteArray frame;
        frame.reserve(16 + width * perColumn);
        frame += BoardControl::ESC;
        frame += char(0x40);
        frame += 'I';
        frame += char(x & 0xFF);
        frame += char((x >> 8) & 0xFF);
        frame += char(y & 0xFF);
        frame += char((y >> 8) & 0xFF);
        frame += char(operation & 0xFF);
        frame += char(0x00);
        frame += char(width & 0xFF);
        frame += char((width >> 8) & 0xFF);
        frame += char(height & 0xFF);
        frame += char((height >> 8) & 0xFF);
        const bool indexed = image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB
            || image.format() == QImage::Format_Indexed8;
        const auto isSet = [&](int px, int py) {
            if (px >= image.width() || py >= image.height())
                return false;
            return indexed ? image.pixelIndex(px, py) != 0 : (image.pixel(px, py) & 0xFFFFFF) != 0;
        };
        for (int i = 0; i < width; ++i) {
            for (int j = 0; j < perColumn; ++j) {
                uchar byte = 0;
                for (int b = 0; b < 8; ++b) {
                    const int row = 8 * j + b;
                    if (row < height && isSet(i, row))
                        byte |= uchar(1u << b);
                }
                frame += char(byte);
            }
        }
        sendFrame(frame, 0, nullptr, true);
    } catch (std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::DeviceDisplayboard::tab_image", __FILE__,
                                           __LINE__);
    }
}

void DeviceDisplayboard::tab_g_unicode(int displayType, int x, int y, uint operation, uint sizeClass,
                                       const QString &text, bool fitByHeight, int width)
{
    try {
        int h = 0;
        int target = 0;
        bool ascentOnly = false;
        if (displayType == 1 || displayType == 13) {
            const bool led = displayType == 13;
            if (sizeClass == 1) {
                h = led ? 10 : 8;
                target = led ? 11 : 9;
                ascentOnly = true;
            } else if (sizeClass == 2 || sizeClass == 5) {
                h = target = led ? 16 : 12;
            } else if (sizeClass == 3) {
                h = target = led ? 32 : 24;
            }
        } else if (displayType == 0 || displayType == 15) {
            h = target = 16;
        }
        if (h == 0 || width <= 0)
            return;
        const bool byHeight = fitByHeight && !ascentOnly;

        QImage image(width, h, QImage::Format_Mono);
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        image.fill(0);
        QFont font(unicodeImageFamily());
        font.setStyleStrategy(QFont::NoAntialias);
        int pixelSize = 6;
        font.setPixelSize(pixelSize);
        // Grows the font a pixel at a time until it reaches the line's height.
        for (; pixelSize < 256; ++pixelSize) {
            font.setPixelSize(pixelSize);
            const QFontMetrics metrics(font);
            if ((byHeight ? metrics.height() : metrics.ascent()) >= target)
                break;
        }
        const QFontMetrics metrics(font);
        const bool rightToLeft = application && application->currentLanguage() == QLatin1String("ar");
        QString shown = metrics.elidedText(text, rightToLeft ? Qt::ElideLeft : Qt::ElideRight, width);
        if (shown.size() > 1 && shown.endsWith(QChar(0x2026)))
            shown[shown.size() - 1] = QLatin1Char('.');

        QPainter painter;
        if (!painter.begin(&image))
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setFont(font);
        painter.setPen(QColor(255, 255, 255));
        int top = byHeight ? 0 : metrics.ascent() - metrics.height();
        if (sizeClass == 1 && (displayType == 1 || displayType == 13))
            top -= 1;
        QRect drawn;
        painter.drawText(QRect(0, top, width, metrics.height()), Qt::AlignLeft, shown, &drawn);
        painter.end();
        tab_image(displayType, x, y, std::min(width, std::max(0, drawn.width())), h, operation, image);
    } catch (std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::DeviceDisplayboard::tab_g_unicode", __FILE__,
                                           __LINE__);
    }
}

} // namespace Vq::Kov3::UI
