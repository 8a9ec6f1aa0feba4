#pragma once

#include <QByteArray>
#include <QImage>
#include <QRecursiveMutex>
#include <QString>
#include <QTcpServer>

#include <boost/optional.hpp>

#include <atomic>
#include <cstdarg>

namespace Vq::Kov3::UI {

class RunningRace;
class EmulatorDisplayboardThread;
class LoopbackIPv6Server;

// Control bytes of the boards' frames.
namespace BoardControl {
constexpr char SOH = 0x01;
constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char EOT = 0x04;
constexpr char TAB = 0x09;
constexpr char LF = 0x0A;
constexpr char CR = 0x0D;
constexpr char DLE = 0x10;
constexpr char DC3 = 0x13;
constexpr char DC4 = 0x14;
constexpr char ESC = 0x1B;
} // namespace BoardControl

// The board device: every byte for a displayboard and every drawing of the
// on-screen emulator passes here. A TCP server on the displayboard port that
// hands each frame to every client; it builds the boards' frames, mirrors the
// readable ones to the alphanumeric emulator and turns graphic drawings into
// signals for the emulator image worker.
class DeviceDisplayboard : public QTcpServer
{
    Q_OBJECT

public:
    static constexpr quint16 Port = 21967;

    // serve false composes and mirrors frames without opening the port (tests
    // of the frames run beside a program that holds it).
    explicit DeviceDisplayboard(RunningRace *race, QObject *parent = nullptr, bool serve = true);
    ~DeviceDisplayboard() override;

    RunningRace *runningRace() const { return m_race; }
    EmulatorDisplayboardThread *emulatorWorker() const { return m_emulator; }
    // Clients connected now.
    int clientCount() const { return m_clients.load(); }

    // ---- Frames of the board stream ----
    void sendText(int target, const char *format, ...);
    void sendUnicodeText(int target, const char *format, ...);
    void sendTimeFrame(int target, unsigned flags, unsigned spaces, const boost::optional<qint64> &time,
                       char *previous, char prefix, const boost::optional<quint8> &onlySeconds, bool centre);
    void sendCommandText(const char *bytes);
    void sendFrame(QByteArray frame, int length, const char *data, bool withChecksum);
    void sendRawText(const char *bytes);
    void sendRaw(int length, const char *bytes);
    void sendSemaDisplayText(const QString &text);
    void sendAutoConfigMode(unsigned value);
    void sendAutoConfigSpeed();
    Q_INVOKABLE void tab_led_autocfg_setparams(uint row, uint column, uint direction_up);
    void tab_g_unicode(int displayType, int x, int y, uint operation, uint sizeClass, const QString &text,
                       bool fitByHeight, int width);
    void tab_image(int displayType, int x, int y, int width, int height, uint operation, const QImage &image);
    bool resolveOnlySeconds(const boost::optional<quint8> &onlySeconds) const;

    // ---- Graphic drawing, for the emulator only ----
    void clearGraphicRect(int displayType, int x, int y, int width, int height, uint operation);
    void clearGraphicRectRaw(int displayType, int x, int y, int width, int height, uint operation);
    void drawGraphicText(int displayType, int x, int y, uint operation, uint font, const char *format, ...);
    void drawGraphicTextRaw(int displayType, int x, int y, uint operation, uint font, const char *format, ...);
    void drawGraphicTextFrame(int displayType, int x, int y, uint operation, uint font, const char *format,
                              va_list arguments);
    void drawGraphicUnicodeText(int displayType, int x, int y, uint operation, uint font, const QString &text);
    void drawGraphicTextScaled(int displayType, int x, int y, uint operation, uint font, int maxWidth,
                               unsigned flags, unsigned spaces, const boost::optional<qint64> &time,
                               char *previous, char prefix, const boost::optional<quint8> &onlySeconds);
    void drawFittedTimeText(int displayType, int x, int y, uint operation, uint font, int maxWidth,
                            unsigned flags, unsigned spaces, const boost::optional<qint64> &time, char *previous,
                            char prefix, const boost::optional<quint8> &onlySeconds);

    // Cuts text to maxWidth dots of the board's font; type 13 converts
    // maxWidth to its own dots first. Returns the characters kept.
    static int fitTextToWidth(int displayType, QString &text, int &maxWidth, uint font, bool fromRight);
    static void mapLedCoordinates(int &x, int &y);
    // The LED boards: the graphic one (13) and the tab board (15).
    static bool isLedBoard(int displayType) { return displayType == 13 || displayType == 15; }
    // Width in dots of one character (its Latin-1 code) in a board font;
    // 0 for the fonts that are never fitted.
    static int characterWidth(int displayType, uint font, ushort code);
    // The prefix and sign of a fitted time text, placed in the blanks before its digits.
    static void placePrefixAndSign(QString &text, char prefix, const boost::optional<qint64> &time, unsigned flags);

    // The family of the font that renders Unicode texts as image frames.
    static QString unicodeImageFamily();

Q_SIGNALS:
    void sendSocketData(const QByteArray &sendData);
    void displayboardDataInternal(int address, int x, const QString &text);
    void displayboardData(int address, int x, const QString &text);
    void drawText(int displayboardType, int x, int y, const QString &text, uint operation, uint font, bool isUnicode);
    void resetRect(int x, int y, int width, int height, uint operation);
    void lockEmulatorDisplayboardImage(bool lock);
    void setEmulatorDisplayboardImage(const QString &image);
    void displayboardSerialUSBChanged();

public:
    int serialSpeed = 9600;
    bool isTimeWithoutPoint = false;

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void startEmulatorDisplayboardThread();
    void stopEmulatorDisplayboardThread();
    // Board text frames carry Latin-1; numbers are written in the C locale.
    static QByteArray formatBoardText(const char *format, va_list arguments);
    static QString formatDrawText(const char *format, va_list arguments);
    QByteArray textHeader(int target, char kind) const;
    // Emits the text for the alphanumeric emulator by the rules of the ESC frames.
    void mirrorFrame(const QByteArray &frame, bool escRulesOnly);
    void mirrorLine(const QByteArray &bytes);

    friend class LoopbackIPv6Server;

    RunningRace *m_race;
    // Loopback is two addresses: the server itself takes 127.0.0.1, this one ::1.
    QTcpServer *m_ipv6Loopback = nullptr;
    QRecursiveMutex m_outputMutex;
    EmulatorDisplayboardThread *m_emulator = nullptr;
    std::atomic<int> m_clients{0};
};

} // namespace Vq::Kov3::UI
