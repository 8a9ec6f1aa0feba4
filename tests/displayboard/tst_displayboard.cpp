// The board device: its frames byte for byte with their mirror to the
// alphanumeric emulator, the graphic drawing operations and text fitting,
// and the emulator image worker's dots.

#include "appfonts.h"
#include "devicedisplayboard.h"
#include "displayboardfonts.h"
#include "emulatordisplayboardthread.h"
#include "imageprovider.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <clocale>
#include <cstring>

using namespace Vq::Kov3::UI;

namespace {

// The frame's bytes followed by ETX and the 7-bit sum of everything before it.
QByteArray checked(QByteArray bytes)
{
    bytes += '\x03';
    int sum = 0;
    for (const char c : bytes)
        sum += uchar(c);
    bytes += char(sum % 128);
    return bytes;
}

QStringList mirrors(const QSignalSpy &spy)
{
    QStringList result;
    for (const QList<QVariant> &call : spy)
        result << QStringLiteral("%1|%2|%3").arg(call.at(0).toInt()).arg(call.at(1).toInt()).arg(call.at(2).toString());
    return result;
}

QByteArray sent(const QSignalSpy &spy)
{
    QByteArray all;
    for (const QList<QVariant> &call : spy)
        all += call.at(0).toByteArray();
    return all;
}

} // namespace

class TestDisplayboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void locale();
    void frames_data();
    void frames();
    void imageFrames_data();
    void imageFrames();
    void unicodeImage();
    void rawLines_data();
    void rawLines();
    void ledMapping_data();
    void ledMapping();
    void drawBounds_data();
    void drawBounds();
    void fitText_data();
    void fitText();
    void fittedTime_data();
    void fittedTime();
    void fonts();
    void emulatorLayout_data();
    void emulatorLayout();
    void emulatorDraws();
    void emulatorPublish();
    void emulatorThread();
    void clientsReceiveFrames();
    void clientThatStopsReadingIsDropped();

private:
    void run(DeviceDisplayboard &device, const QString &call);
};

void TestDisplayboard::initTestCase()
{
    loadApplicationFonts();
}

void TestDisplayboard::locale()
{
    // The second run of this executable sets a comma-decimal C locale; the
    // frames must not change with it.
    if (qEnvironmentVariable("ORVIX_EXPECT_COMMA") == QLatin1String("1"))
        QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));
}

void TestDisplayboard::run(DeviceDisplayboard &device, const QString &call)
{
    boost::optional<qint64> none;
    if (call == QLatin1String("text 0/5 12.34"))
        device.sendText((0 << 8) | 5, "12.34");
    else if (call == QLatin1String("text FF/7"))
        device.sendText((0xFF << 8) | 7, "AB");
    else if (call == QLatin1String("text 2/123"))
        device.sendText((2 << 8) | 123, "X");
    else if (call == QLatin1String("text 0x13/0"))
        device.sendText((0x13 << 8) | 0, "Z"); // only the low 4 bits of the address count
    else if (call == QLatin1String("text formatted"))
        device.sendText((1 << 8) | 10, "%s|%d|%.2f|%5.1f", "M\xC3\xBCller \xC3\xBF", -7, 1.5, 12.3);
    else if (call == QLatin1String("text beyond latin1"))
        device.sendText(0, "%s", "\xE2\x82\xAC" "A");
    else if (call == QLatin1String("text raw FF"))
        device.sendText(0, "A\xFF" "B\xFD");
    else if (call == QLatin1String("unicode A"))
        device.sendUnicodeText(0, "A");
    else if (call == QLatin1String("unicode wide"))
        device.sendUnicodeText((0xFF << 8) | 3, "%s%d", "\xE2\x82\xAC\xF0\x9D\x84\x9E", 5);
    else if (call == QLatin1String("time"))
        device.sendTimeFrame(0, 8192 | 2, 0, qint64(617000), nullptr, 0, boost::optional<quint8>(0), false);
    else if (call == QLatin1String("time negative"))
        device.sendTimeFrame(0, 8192 | 2, 0, qint64(-617000), nullptr, 0, boost::optional<quint8>(0), false);
    else if (call == QLatin1String("time centred"))
        device.sendTimeFrame((1 << 8) | 2, 8192 | 2, 3, qint64(617000), nullptr, 0, boost::optional<quint8>(0), true);
    else if (call == QLatin1String("time seven centred"))
        device.sendTimeFrame(0, 8192 | 2, 3, qint64(61700000), nullptr, 0, boost::optional<quint8>(0), true);
    else if (call == QLatin1String("time absent"))
        device.sendTimeFrame(0, 8192 | 2, 3, none, nullptr, 0, boost::none, true);
    else if (call == QLatin1String("time spaces capped"))
        device.sendTimeFrame(0, 8192 | 2, 40, none, nullptr, 0, boost::none, false);
    else if (call == QLatin1String("time only seconds"))
        device.sendTimeFrame(0, 8192 | 2, 0, qint64(6170000), nullptr, 0, boost::optional<quint8>(1), false);
    else if (call == QLatin1String("command"))
        device.sendCommandText("\x1b" "AC1");
    else if (call == QLatin1String("autocfg mode"))
        device.sendAutoConfigMode(0);
    else if (call == QLatin1String("autocfg speed"))
        device.sendAutoConfigSpeed();
    else if (call == QLatin1String("autocfg params"))
        device.tab_led_autocfg_setparams(3, 2, 1);
    else if (call == QLatin1String("autocfg params out of range"))
        device.tab_led_autocfg_setparams(20, 7, 0);
    else if (call == QLatin1String("frame CST"))
        device.sendFrame(QByteArray(), 16, "$CST>xyz123456ab", false);
    else if (call == QLatin1String("frame omega"))
        device.sendFrame(QByteArray(), 23, "\x01\x13R F$\x02\x10" "abcd  12.345 zz", false);
    else if (call == QLatin1String("frame six"))
        device.sendFrame(QByteArray("\x1b" "AS05"), 1, "Q", false);
    else
        QFAIL(qPrintable(QStringLiteral("unknown call ") + call));
}

void TestDisplayboard::frames_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("mirror");

    QTest::newRow("the checksum of the worked example")
        << "text 0/5 12.34" << QByteArray::fromHex("1b415330353132 2e3334 03 0f") << QStringList{"0|5|12.34"};
    QTest::newRow("address 0xFF is a blank")
        << "text FF/7" << checked("\x1b S07AB") << QStringList{"-33|7|AB"};
    QTest::newRow("column above 99") << "text 2/123" << checked("\x1b" "CS<3X") << QStringList{"2|123|X"};
    QTest::newRow("address keeps 4 bits") << "text 0x13/0" << checked("\x1b" "DS00Z") << QStringList{"3|0|Z"};
    QTest::newRow("printf in the C locale, Latin-1 bytes")
        << "text formatted" << checked("\x1b" "BS10M\xFCller \xFF|-7|1.50| 12.3")
        << QStringList{QString::fromUtf8("1|10|M\xC3\xBCller \xC3\xBF|-7|1.50| 12.3")};
    QTest::newRow("beyond Latin-1 becomes ?") << "text beyond latin1" << checked("\x1b" "AS00?A")
                                             << QStringList{"0|0|?A"};
    QTest::newRow("bytes without % go unchanged")
        << "text raw FF" << checked("\x1b" "AS00A\xFF" "B\xFD") << QStringList{QString::fromLatin1("0|0|A\xFF" "B\xFD")};
    QTest::newRow("unicode frame of the worked example")
        << "unicode A" << QByteArray::fromHex("1b414830300041240303 6f") << QStringList{};
    QTest::newRow("unicode beyond the BMP")
        << "unicode wide" << [] {
               QByteArray b = QByteArray::fromHex("1b204830 33 20ac d834dd1e 0035 24 0303");
               int sum = 0;
               for (char c : b)
                   sum += uchar(c);
               return b + char(sum % 128);
           }()
        << QStringList{};
    QTest::newRow("time") << "time" << checked("\x1b" "AS00      12.34") << QStringList{"0|0|      12.34"};
    QTest::newRow("time with sign") << "time negative" << checked("\x1b" "AS00     -12.34")
                                    << QStringList{"0|0|     -12.34"};
    QTest::newRow("time centred") << "time centred" << checked("\x1b" "BS02    12.34     ")
                                  << QStringList{"1|2|    12.34     "};
    QTest::newRow("equal blanks on both sides stay")
        << "time seven centred" << checked("\x1b" "AS00   20:34.00   ") << QStringList{"0|0|   20:34.00   "};
    QTest::newRow("absent time keeps the spaces") << "time absent" << checked("\x1b" "AS00   ")
                                                  << QStringList{"0|0|   "};
    QTest::newRow("at most nine spaces") << "time spaces capped" << checked("\x1b" "AS00         ")
                                         << QStringList{"0|0|         "};
    QTest::newRow("only seconds") << "time only seconds" << checked("\x1b" "AS00     123.40")
                                  << QStringList{"0|0|     123.40"};
    QTest::newRow("command") << "command" << checked("\x1b" "AC1") << QStringList{"0|-35|S"};
    QTest::newRow("auto-configuration mode")
        << "autocfg mode" << QByteArray::fromHex("1b2055300343") << QStringList{"-33|-45|C"};
    QTest::newRow("auto-configuration speed") << "autocfg speed" << checked("\x1b*a9600") << QStringList{"-23|96|00"};
    QTest::newRow("auto-configuration parameters")
        << "autocfg params" << QByteArray::fromHex("1b2a62 30333231 03 70") << QStringList{"-23|3|21"};
    QTest::newRow("parameters out of range are 0")
        << "autocfg params out of range" << checked("\x1b*b0000") << QStringList{"-23|0|00"};
    QTest::newRow("$CST> mirrors 6 bytes from 8") << "frame CST" << QByteArray("$CST>xyz123456ab")
                                                  << QStringList{"0|0|123456"};
    QTest::newRow("Omega prefix mirrors 12 bytes from 12")
        << "frame omega" << QByteArray("\x01\x13R F$\x02\x10" "abcd  12.345 zz", 23) << QStringList{"0|0|  12.345 zz"};
    QTest::newRow("a 6-byte frame mirrors its last byte") << "frame six" << QByteArray("\x1b" "AS05Q")
                                                          << QStringList{"0|5|Q"};
}

void TestDisplayboard::frames()
{
    QFETCH(QString, call);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, mirror);
    DeviceDisplayboard device(nullptr, nullptr, false);
    QSignalSpy out(&device, &DeviceDisplayboard::sendSocketData);
    QSignalSpy mirrored(&device, &DeviceDisplayboard::displayboardDataInternal);
    run(device, call);
    QCOMPARE(out.count(), 1);
    QCOMPARE(out.at(0).at(0).toByteArray().toHex(' '), bytes.toHex(' '));
    QCOMPARE(mirrors(mirrored), mirror);
    // The queued re-emission reaches the emulator page in the device's thread.
    QSignalSpy page(&device, &DeviceDisplayboard::displayboardData);
    QTRY_COMPARE(page.count(), mirror.size());
}

void TestDisplayboard::imageFrames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QByteArray>("bytes");

    // A 2 x 10 image: column 0 lit at rows 0 and 9, column 1 at row 8 only.
    QTest::newRow("height 10 takes two bytes a column")
        << 13 << 5 << 2 << 10 << checked(QByteArray::fromHex("1b4049 0500 0000 07 00 0200 0a00 0102 0001"));
    QTest::newRow("rows beyond the height stay 0")
        << 13 << 5 << 2 << 8 << checked(QByteArray::fromHex("1b4049 0500 0000 07 00 0200 0800 01 00"));
    QTest::newRow("x beyond the graphic board's width")
        << 1 << 815 << 1 << 1 << checked(QByteArray::fromHex("1b4049 0500 0000 07 00 0100 0100 01"));
    QTest::newRow("x on the bound stays") << 1 << 810 << 1 << 1
                                          << checked(QByteArray::fromHex("1b4049 2a03 0000 07 00 0100 0100 01"));
    QTest::newRow("zero width") << 13 << 0 << 0 << 10 << QByteArray();
    QTest::newRow("zero height") << 13 << 0 << 2 << 0 << QByteArray();
}

void TestDisplayboard::imageFrames()
{
    QFETCH(int, type);
    QFETCH(int, x);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QByteArray, bytes);
    QImage image(2, 10, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(0);
    image.setPixel(0, 0, 1);
    image.setPixel(0, 9, 1);
    image.setPixel(1, 8, 1);
    DeviceDisplayboard device(nullptr, nullptr, false);
    QSignalSpy out(&device, &DeviceDisplayboard::sendSocketData);
    QSignalSpy mirrored(&device, &DeviceDisplayboard::displayboardDataInternal);
    device.tab_image(type, x, 0, width, height, 7, image);
    QCOMPARE(sent(out).toHex(' '), bytes.toHex(' '));
    QCOMPARE(mirrored.count(), 0);
}

void TestDisplayboard::unicodeImage()
{
    DeviceDisplayboard device(nullptr, nullptr, false);
    QSignalSpy out(&device, &DeviceDisplayboard::sendSocketData);
    // Display types and size classes outside the table send nothing.
    device.tab_g_unicode(4, 0, 0, 0, 2, QStringLiteral("Abc"), false, 100);
    device.tab_g_unicode(1, 0, 0, 0, 4, QStringLiteral("Abc"), false, 100);
    QCOMPARE(out.count(), 0);

    // The bundled face, the same on every machine.
    QCOMPARE(QFontInfo(QFont(DeviceDisplayboard::unicodeImageFamily())).family(),
             DeviceDisplayboard::unicodeImageFamily());
    QVERIFY(QFontMetrics(QFont(DeviceDisplayboard::unicodeImageFamily())).inFont(QChar(0x4E2D)));
    device.tab_g_unicode(13, 3, 4, 0, 2, QString::fromUtf8("Ab\xC3\xA9\xCE\xA9\xE4\xB8\xAD"), false, 100);
    QCOMPARE(out.count(), 1);
    const QByteArray frame = out.at(0).at(0).toByteArray();
    QCOMPARE(frame.left(3), QByteArray("\x1b\x40I"));
    const int width = uchar(frame.at(9)) | (uchar(frame.at(10)) << 8);
    const int height = uchar(frame.at(11)) | (uchar(frame.at(12)) << 8);
    QCOMPARE(height, 16);
    QVERIFY(width > 10 && width <= 100);
    QCOMPARE(frame.size(), 13 + width * 2 + 2);
    QCOMPARE(frame.mid(0, frame.size() - 1), checked(frame.left(frame.size() - 2)).left(frame.size() - 1));
    QVERIFY(frame.mid(13, width * 2).count('\0') < width * 2); // something is drawn

    // A long text is cut to the width; the ellipsis becomes a point.
    out.clear();
    device.tab_g_unicode(15, 0, 0, 0, 1, QString(60, QLatin1Char('W')), true, 40);
    QCOMPARE(out.count(), 1);
    const QByteArray cut = out.at(0).at(0).toByteArray();
    QVERIFY((uchar(cut.at(9)) | (uchar(cut.at(10)) << 8)) <= 40);
}

void TestDisplayboard::rawLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("rawText");
    QTest::addColumn<QStringList>("mirror");

    QTest::newRow("24 bytes, letter") << QByteArray("C 12  ABCDEFGH   12.34\r\r") << false
                                      << QStringList{"3|0| 12  ABCDEFGH   12.34"};
    QTest::newRow("24 bytes, other first byte")
        << QByteArray("1234567890123456789012\r\r") << false << QStringList{"0|0|123 567890123456789012"};
    QTest::newRow("22 bytes, letter") << QByteArray("C  1 ABCDEFGH   12.34\r") << false
                                      << QStringList{"2|0|  1 ABCDEFGH   12.34"};
    QTest::newRow("20 bytes gains two blanks") << QByteArray("A123456789012345678\r") << false
                                               << QStringList{"0|0|123456789012345678  "};
    QStringList blanks;
    for (int row = 0; row < 16; ++row)
        blanks << QStringLiteral("%1|0|%2").arg(row).arg(QString(21, QLatin1Char(' ')));
    QTest::newRow("20 bytes starting L blank every row") << QByteArray("L                  \r") << false << blanks;
    QTest::newRow("SOH DC4 ... EOT") << QByteArray("\x01\x14" "abcde\n\nHI \x02THERE\x04") << false
                                     << QStringList{"2|0|HITHERE"};
    QTest::newRow("other bytes are not mirrored") << QByteArray("hello\r") << false << QStringList{};
    QTest::newRow("raw text with ESC") << QByteArray("\x1b" "BS01xyz\x03!") << true << QStringList{"1|1|xyz"};
    QTest::newRow("raw text with TAB ESC") << QByteArray("\t\x1bhello\x03!") << true << QStringList{"0|0|hell"};
    QTest::newRow("raw text, line rules do not apply") << QByteArray("C  1 ABCDEFGH   12.34\r") << true
                                                       << QStringList{};
}

void TestDisplayboard::rawLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, rawText);
    QFETCH(QStringList, mirror);
    DeviceDisplayboard device(nullptr, nullptr, false);
    QSignalSpy out(&device, &DeviceDisplayboard::sendSocketData);
    QSignalSpy mirrored(&device, &DeviceDisplayboard::displayboardDataInternal);
    if (rawText)
        device.sendRawText(bytes.constData());
    else
        device.sendRaw(int(bytes.size()), bytes.constData());
    QCOMPARE(sent(out), bytes);
    QCOMPARE(mirrors(mirrored), mirror);
}

void TestDisplayboard::ledMapping_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("mappedX");
    QTest::addColumn<int>("mappedY");
    QTest::newRow("corner") << 810 << 384 << 1152 << 512;
    QTest::newRow("sub-row 8") << 90 << 8 << 128 << 11;
    QTest::newRow("sub-row 12") << 45 << 12 << 64 << 16;
    QTest::newRow("sub-row 16") << 0 << 16 << 0 << 22;
    QTest::newRow("other remainders stay") << 1 << 20 << 1 << 20;
    QTest::newRow("second row") << 0 << 360 << 0 << 480;
    QTest::newRow("row 1 sub-row 8") << 0 << 32 << 0 << 43;
}

void TestDisplayboard::ledMapping()
{
    QFETCH(int, x);
    QFETCH(int, y);
    DeviceDisplayboard::mapLedCoordinates(x, y);
    QTEST(x, "mappedX");
    QTEST(y, "mappedY");
}

void TestDisplayboard::drawBounds_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QVariantList>("signal");
    using V = QVariantList;
    QTest::newRow("clear on the LED board") << "clear 13 0 16 90 8" << V{0, 22, 128, 10, 0u};
    QTest::newRow("clear on the LED tab, other sub-row") << "clear 15 0 8 90 8" << V{0, 11, 128, 11, 0u};
    QTest::newRow("clear on the graphic board is cut") << "clear 1 900 400 2000 500" << V{90, 16, 810, 384, 0u};
    QTest::newRow("raw clear without mapping") << "clearRaw 13 1153 0 5 5" << V{1, 0, 5, 5, 0u};
    QTest::newRow("text on type 15 beyond 864") << "textRaw 15 900 0" << V{15, 36, 0, "7", 0u, 1u, false};
    QTest::newRow("text on type 13 at its bound") << "textRaw 13 1152 512" << V{13, 1152, 512, "7", 0u, 1u, false};
    QTest::newRow("text mapped") << "text 13 90 8" << V{13, 128, 11, "7", 0u, 1u, false};
    QTest::newRow("text on a text tab") << "textRaw 0 811 385" << V{0, 1, 1, "7", 0u, 1u, false};
    QTest::newRow("unicode text mapped") << "unicode 15 90 12" << V{15, 128, 16, QString::fromUtf8("\xCE\xA9"), 0u, 2u, true};
}

void TestDisplayboard::drawBounds()
{
    QFETCH(QString, call);
    QFETCH(QVariantList, signal);
    DeviceDisplayboard device(nullptr, nullptr, false);
    QSignalSpy clears(&device, &DeviceDisplayboard::resetRect);
    QSignalSpy texts(&device, &DeviceDisplayboard::drawText);
    QSignalSpy out(&device, &DeviceDisplayboard::sendSocketData);
    const QStringList p = call.split(QLatin1Char(' '));
    const auto n = [&p](int i) { return p.at(i).toInt(); };
    if (p.at(0) == QLatin1String("clear"))
        device.clearGraphicRect(n(1), n(2), n(3), n(4), n(5), 0);
    else if (p.at(0) == QLatin1String("clearRaw"))
        device.clearGraphicRectRaw(n(1), n(2), n(3), n(4), n(5), 0);
    else if (p.at(0) == QLatin1String("textRaw"))
        device.drawGraphicTextRaw(n(1), n(2), n(3), 0, 1, "%d", 7);
    else if (p.at(0) == QLatin1String("text"))
        device.drawGraphicText(n(1), n(2), n(3), 0, 1, "%d", 7);
    else
        device.drawGraphicUnicodeText(n(1), n(2), n(3), 0, 2, QString::fromUtf8("\xCE\xA9"));
    QSignalSpy &spy = p.at(0).startsWith(QLatin1String("clear")) ? clears : texts;
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0), signal);
    QCOMPARE(out.count(), 0); // graphic operations put nothing on the stream
}

void TestDisplayboard::fitText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("font");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<bool>("fromRight");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("widthAfter");

    QTest::newRow("font 1 on the LED tab keeps 2") << 15 << "ABCDEF" << 1 << 20 << false << "AB" << 20;
    QTest::newRow("font 1 on type 13 scales first") << 13 << "ABCDEF" << 1 << 20 << false << "ABCD" << 28;
    QTest::newRow("type 13 turns 90 into 128") << 13 << "A" << 2 << 90 << false << "A" << 128;
    QTest::newRow("font 1 on the graphic board") << 1 << "ABCDEF" << 1 << 12 << false << "AB" << 12;
    QTest::newRow("font 5 is never fitted") << 13 << "ABCDEF" << 5 << 1 << false << "ABCDEF" << 1;
    QTest::newRow("font 0 is never fitted") << 1 << "ABCDEF" << 0 << 1 << false << "ABCDEF" << 1;
    QTest::newRow("G-2 from the right") << 1 << "1:23.45" << 2 << 24 << true << "3.45" << 24; // 7+3+7+7, ':' would make 27
    QTest::newRow("G-3 exact fit") << 1 << "W@" << 3 << 41 << false << "W@" << 41;
    QTest::newRow("G-3 one dot short") << 1 << "W@" << 3 << 40 << false << "W" << 40;
    QTest::newRow("LED-2 narrow blanks") << 15 << QString::fromLatin1("\xFF\xFF" "1") << 2 << 18 << false
                                         << QString::fromLatin1("\xFF\xFF" "1") << 18;
    QTest::newRow("LED-3 on type 15") << 15 << "MW" << 3 << 59 << false << "M" << 59;
    QTest::newRow("digit table") << 15 << "-1:2" << 4 << 46 << true << "1:2" << 46;
    QTest::newRow("font 4 on the graphic board") << 1 << "1.2" << 4 << 37 << false << "1.2" << 37;
    QTest::newRow("font 6 on the graphic board") << 1 << "12:3" << 6 << 30 << false << "12" << 30;
    QTest::newRow("beyond Latin-1 is as wide as ?") << 1 << QString::fromUtf8("\xE2\x82\xAC\xE2\x82\xAC") << 2
                                                   << 8 << false << QString::fromUtf8("\xE2\x82\xAC") << 8;
    QTest::newRow("empty") << 1 << "" << 2 << 10 << false << "" << 10;
}

void TestDisplayboard::fitText()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(int, font);
    QFETCH(int, maxWidth);
    QFETCH(bool, fromRight);
    QFETCH(QString, kept);
    const int count = DeviceDisplayboard::fitTextToWidth(type, text, maxWidth, uint(font), fromRight);
    QCOMPARE(text, kept);
    QCOMPARE(count, int(kept.size()));
    QTEST(maxWidth, "widthAfter");
}

void TestDisplayboard::fittedTime_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("font");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<uint>("flags");
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("onlySeconds");
    QTest::addColumn<QString>("text");

    const QString ff(QChar(0xFF));
    // The formatter gives "      12.34"; fitting keeps the right end.
    QTest::newRow("unfitted, narrow blanks at 2 and 5")
        << 1 << 2 << 0 << 8194u << qint64(617000) << "" << 0 << "  " + ff + "  " + ff + "12.34";
    QTest::newRow("fitted from the right") << 1 << 2 << 30 << 8194u << qint64(617000) << "" << 0 << QString("2.34");
    QTest::newRow("only seconds: positions 0 and 1")
        << 1 << 1 << 0 << 8194u << qint64(617000) << "" << 1 << ff + ff + "    12.34";
    QTest::newRow("prefix in the blank before the digits")
        << 1 << 2 << 60 << 8194u << qint64(617000) << "T" << 0 << " " + ff + " T" + ff + "12.34";
    QTest::newRow("sign flag with a positive time")
        << 1 << 2 << 60 << (8194u | 0x8000u) << qint64(617000) << "" << 0 << " " + ff + " +" + ff + "12.34";
    QTest::newRow("prefix and sign need two slots")
        << 1 << 2 << 60 << (8194u | 0x8000u) << qint64(617000) << "T" << 0 << " " + ff + "T+" + ff + "12.34";
    QTest::newRow("too narrow: the prefix takes a digit's place")
        << 1 << 2 << 40 << 8194u << qint64(617000) << "T" << 0 << ff + "T2.34";
    QTest::newRow("type 13 scales the width before fitting")
        << 13 << 2 << 33 << 8194u << qint64(617000) << "" << 0 << QString("12.34");
    QTest::newRow("the same width on the LED tab") << 15 << 2 << 33 << 8194u << qint64(617000) << "" << 0
                                                   << QString(".34");
    QTest::newRow("one sign only, where the formatter put it")
        << 1 << 2 << 60 << (8194u | 0x8000u) << qint64(-617000) << "-" << 0 << " " + ff + " -" + ff + "12.34";
}

void TestDisplayboard::fittedTime()
{
    QFETCH(int, type);
    QFETCH(int, font);
    QFETCH(int, maxWidth);
    QFETCH(uint, flags);
    QFETCH(qint64, ticks);
    QFETCH(QString, prefix);
    QFETCH(int, onlySeconds);
    DeviceDisplayboard device(nullptr, nullptr, false);
    QSignalSpy texts(&device, &DeviceDisplayboard::drawText);
    device.drawFittedTimeText(type, 5, 6, 0, uint(font), maxWidth, flags, 0, ticks, nullptr,
                              prefix.isEmpty() ? char(0) : prefix.at(0).toLatin1(), quint8(onlySeconds));
    QCOMPARE(texts.count(), 1);
    QTEST(texts.at(0).at(3).toString(), "text");
}

void TestDisplayboard::fonts()
{
    // Every font of the table: heights, character codes and stated widths.
    struct Case
    {
        int type;
        uint font;
        bool unicode;
        int height;
        int glyphs;
    };
    const Case cases[] = {{13, 1, false, 10, 193}, {13, 2, false, 16, 193}, {13, 3, false, 32, 192},
                          {13, 4, false, 32, 191}, {13, 5, false, 16, 193}, {13, 6, false, 32, 191},
                          {13, 1, true, 16, 22768}, {13, 7, true, 16, 22768}, {13, 8, true, 32, 22768},
                          {15, 0, true, 16, 22432}, {15, 3, false, 16, 193}, {15, 9, false, 16, 193}};
    for (const Case &c : cases) {
        const BitmapFont *font = emulatorFont(c.type, c.font, c.unicode);
        QVERIFY(font);
        QCOMPARE(font->height, c.height);
        QCOMPARE(font->glyphCount, c.glyphs);
    }
    QVERIFY(!emulatorFont(13, 9, false));
    // Glyphs hold dots inside their cells, the narrow blank none.
    const auto litIn = [](const BitmapFont *font, int code) {
        const int glyph = font->glyphIndex(code);
        const int stride = (font->glyphWidth(glyph) + 7) / 8;
        int lit = 0;
        for (int i = 0; i < stride * font->height; ++i)
            lit += qPopulationCount(font->glyphBits(glyph)[i]);
        return lit;
    };
    for (const Case &c : cases) {
        const BitmapFont *font = emulatorFont(c.type, c.font, c.unicode);
        QVERIFY2(litIn(font, 'A') > 6, qPrintable(QStringLiteral("%1/%2").arg(c.type).arg(c.font)));
        if (c.height > 10) // the Unifont glyphs keep their accents
            QVERIFY(litIn(font, 0xC9) > litIn(font, 'E'));
        QCOMPARE(litIn(font, 255), 0);
        QVERIFY(litIn(font, 253) > 0);
    }
    QVERIFY(!emulatorFont(13, 3, true));
    QVERIFY(!emulatorFont(1, 1, false));

    const BitmapFont *led2 = emulatorFont(13, 2, false);
    QCOMPARE(led2->glyphWidth(led2->glyphIndex('W')), 17);
    QCOMPARE(led2->glyphWidth(led2->glyphIndex(255)), led2->glyphWidth(led2->glyphIndex('.')));
    const BitmapFont *digits = emulatorFont(13, 4, false);
    QCOMPARE(digits->glyphWidth(digits->glyphIndex('0')), 18);
    QCOMPARE(digits->glyphWidth(digits->glyphIndex(':')), 10);
    QCOMPARE(digits->glyphWidth(digits->glyphIndex('/')), 17);
    const BitmapFont *tab = emulatorFont(15, 1, false);
    QCOMPARE(tab->glyphWidth(tab->glyphIndex('.')), 10);
    QCOMPARE(tab->glyphWidth(tab->glyphIndex(254)), 5);
    // Codes outside the ranges are glyph 0; 128 is held by font 3 only.
    const BitmapFont *led3 = emulatorFont(13, 3, false);
    QCOMPARE(led3->glyphIndex(128), 95);
    QCOMPARE(led3->glyphIndex(127), 0);
    QCOMPARE(led3->glyphIndex(160), 96);
    QCOMPARE(digits->glyphIndex(128), 0);
    QCOMPARE(emulatorFont(13, 1, true)->glyphIndex(880), 560);
}

void TestDisplayboard::emulatorLayout_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QSize>("size");
    QTest::newRow("1 x 2") << 1 << 2 << QSize(640, 320);
    QTest::newRow("4 x 16") << 4 << 16 << QSize(2560, 2560);
    QTest::newRow("bad counts are clamped") << 9 << 0 << QSize(2560, 160);
}

void TestDisplayboard::emulatorLayout()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QSize, size);
    DeviceDisplayboard device(nullptr, nullptr, false);
    EmulatorDisplayboardThread worker(&device);
    ImageProvider provider;
    worker.setImageProvider(&provider);
    QSignalSpy published(&device, &DeviceDisplayboard::setEmulatorDisplayboardImage);
    worker.onLockEmulatorDisplayboardImage(true);
    worker.setModules(columns, rows); // handed out even while locked
    QCOMPARE(published.count(), 1);
    QCOMPARE(published.at(0).at(0).toString(), QString());
    const QImage image = provider.currentImage();
    QCOMPARE(image.size(), size);
    const QColor border(80, 80, 80);
    const QColor off(64, 64, 64);
    QCOMPARE(image.pixelColor(2, 2), off);   // first dot's centre
    QCOMPARE(image.pixelColor(0, 0), QColor(54, 54, 54));
    if (rows == 2) {
        QCOMPARE(image.pixelColor(0, 159), border);
        QCOMPARE(image.pixelColor(0, 160), border);
        QCOMPARE(image.pixelColor(0, 158), QColor(54, 54, 54));
    }
    if (columns == 4) {
        QCOMPARE(image.pixelColor(639, 0), border);
        QCOMPARE(image.pixelColor(1920, 0), border);
    }
}

void TestDisplayboard::emulatorDraws()
{
    DeviceDisplayboard device(nullptr, nullptr, false);
    EmulatorDisplayboardThread worker(&device);
    ImageProvider provider;
    worker.setImageProvider(&provider);
    worker.setModules(2, 1);
    QSignalSpy published(&device, &DeviceDisplayboard::setEmulatorDisplayboardImage);

    // Font 1 of type 13: 7 dots a character, 10 rows.
    worker.onDrawText(13, 0, 0, QStringLiteral("AB"), 0, 1, false);
    QCOMPARE(published.count(), 1);
    const int lit = worker.litDots();
    QVERIFY(lit > 10);
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 20; ++column) {
            if (worker.isDotLit(column, row))
                QVERIFY2(column <= 13 && row <= 9, qPrintable(QStringLiteral("%1,%2").arg(column).arg(row)));
        }
    }
    QVERIFY(worker.isDotLit(0, 0) || worker.litDots() > 0);
    const QImage first = provider.currentImage();
    // A lit dot is red at its centre.
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 14; ++column)
            if (worker.isDotLit(column, row))
                QCOMPARE(first.pixelColor(2 + 5 * column, 2 + 5 * row), QColor(255, 0, 0));

    // The same text again changes nothing and hands nothing out.
    worker.onDrawText(13, 0, 0, QStringLiteral("AB"), 0, 1, false);
    QCOMPARE(published.count(), 1);
    // Operation 2 changes nothing.
    worker.onDrawText(13, 0, 0, QStringLiteral("XY"), 2, 1, false);
    QCOMPARE(worker.litDots(), lit);
    // Operation 4 twice restores the dots.
    worker.onDrawText(13, 3, 2, QStringLiteral("Z"), 4, 1, false);
    QVERIFY(worker.litDots() != lit);
    worker.onDrawText(13, 3, 2, QStringLiteral("Z"), 4, 1, false);
    QCOMPARE(worker.litDots(), lit);
    QCOMPARE(provider.currentImage(), first);
    // Operation 3 inverts every dot of the glyph cells: 2 x 7 x 10 cells.
    worker.onDrawText(13, 0, 0, QStringLiteral("AB"), 3, 1, false);
    QCOMPARE(worker.litDots(), 140 - lit);
    worker.onResetRect(0, 0, 256, 32, 0);
    QCOMPARE(worker.litDots(), 0);

    // Beyond U+00FF is drawn as '?'.
    worker.onDrawText(13, 0, 0, QString::fromUtf8("\xE2\x82\xAC"), 0, 2, false);
    worker.onDrawText(13, 100, 0, QStringLiteral("?"), 0, 2, false);
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 10; ++column)
            QCOMPARE(worker.isDotLit(column, row), worker.isDotLit(100 + column, row));
    QVERIFY(worker.litDots() > 0);

    // Type and font combinations without a font draw nothing.
    worker.onResetRect(0, 0, 256, 32, 0);
    worker.onDrawText(1, 0, 0, QStringLiteral("A"), 0, 1, false);
    worker.onDrawText(13, 0, 0, QStringLiteral("A"), 0, 9, false);
    QCOMPARE(worker.litDots(), 0);
    // A second layout: a big font on the second module.
    worker.onDrawText(13, 130, 0, QStringLiteral("8"), 0, 4, false);
    for (int row = 0; row < 32; ++row)
        for (int column = 0; column < 256; ++column)
            if (worker.isDotLit(column, row))
                QVERIFY(column >= 130 && column < 148);
    QVERIFY(worker.litDots() > 20);
}

void TestDisplayboard::emulatorPublish()
{
    DeviceDisplayboard device(nullptr, nullptr, false);
    EmulatorDisplayboardThread worker(&device);
    ImageProvider provider;
    worker.setImageProvider(&provider);
    QSignalSpy published(&device, &DeviceDisplayboard::setEmulatorDisplayboardImage);

    // Bit 7 holds the hand-out back; the next call without it hands out once,
    // even when it changes no dot.
    worker.onDrawText(13, 0, 0, QStringLiteral("1"), 0x80, 1, false);
    QCOMPARE(published.count(), 0);
    worker.onResetRect(200, 20, 2, 2, 0);
    QCOMPARE(published.count(), 1);
    worker.onResetRect(200, 20, 2, 2, 0);
    QCOMPARE(published.count(), 1);

    // Locked: drawings change the image, unlocking hands it out once.
    worker.onLockEmulatorDisplayboardImage(true);
    worker.onLockEmulatorDisplayboardImage(true);
    worker.onDrawText(13, 20, 0, QStringLiteral("2"), 0, 1, false);
    worker.onDrawText(13, 30, 0, QStringLiteral("3"), 0, 1, false);
    QCOMPARE(published.count(), 1);
    worker.onLockEmulatorDisplayboardImage(false);
    QCOMPARE(published.count(), 2);
    // Unlocking without changes hands out nothing.
    worker.onLockEmulatorDisplayboardImage(true);
    worker.onLockEmulatorDisplayboardImage(false);
    QCOMPARE(published.count(), 2);
    // Clears inside a lock wait too.
    worker.onLockEmulatorDisplayboardImage(true);
    worker.onResetRect(0, 0, 128, 32, 0);
    QCOMPARE(published.count(), 2);
    QCOMPARE(worker.litDots(), 0);
    worker.onLockEmulatorDisplayboardImage(false);
    QCOMPARE(published.count(), 3);
    QCOMPARE(provider.currentImage(), worker.image());
}

void TestDisplayboard::emulatorThread()
{
    // The device's own worker, in its own thread, draws what the operations ask.
    DeviceDisplayboard device(nullptr, nullptr, false);
    EmulatorDisplayboardThread *worker = device.emulatorWorker();
    QVERIFY(worker);
    QCOMPARE(worker->thread()->objectName(), QStringLiteral("EmulatorDisplayboard thread"));
    QTRY_VERIFY(worker->thread()->isRunning());
    QSignalSpy published(&device, &DeviceDisplayboard::setEmulatorDisplayboardImage);
    QTest::qWait(50); // the worker connects once its thread runs
    device.drawGraphicText(13, 0, 0, 0, 1, "%s", "88");
    QTRY_COMPARE(published.count(), 1);
    QVERIFY(worker->litDots() > 0);
    device.clearGraphicRect(13, 0, 0, 90, 24, 0);
    QTRY_COMPARE(worker->litDots(), 0);
}

void TestDisplayboard::clientsReceiveFrames()
{
    // The real server on its port, with two clients and one that talks.
    DeviceDisplayboard device(nullptr);
    QVERIFY(device.isListening());
    QCOMPARE(device.serverAddress(), QHostAddress(QHostAddress::LocalHost));
    QTcpSocket a;
    QTcpSocket b;
    a.connectToHost(QHostAddress::LocalHost, DeviceDisplayboard::Port);
    // IPv6 loopback is served too, where the machine has it.
    QTcpServer probe;
    const bool ipv6 = probe.listen(QHostAddress::LocalHostIPv6, 0);
    probe.close();
    b.connectToHost(ipv6 ? QHostAddress(QHostAddress::LocalHostIPv6) : QHostAddress(QHostAddress::LocalHost),
                    DeviceDisplayboard::Port);
    QVERIFY(a.waitForConnected(5000));
    QVERIFY(b.waitForConnected(5000));
    QTRY_COMPARE(device.clientCount(), 2);
    b.write("ignored bytes\x1b\x03");
    b.flush();
    device.sendText(5, "hi");
    const QByteArray expected = checked("\x1b" "AS05hi");
    QTRY_COMPARE(a.bytesAvailable(), qint64(expected.size()));
    QTRY_COMPARE(b.bytesAvailable(), qint64(expected.size()));
    QCOMPARE(a.readAll(), expected);
    QCOMPARE(b.readAll(), expected);
    a.disconnectFromHost();
    QTRY_COMPARE(device.clientCount(), 1);
}

void TestDisplayboard::clientThatStopsReadingIsDropped()
{
    DeviceDisplayboard device(nullptr);
    QVERIFY(device.isListening());
    QTcpSocket slow;
    slow.setReadBufferSize(1024); // reads no more than this, so the program's output piles up
    slow.connectToHost(QHostAddress::LocalHost, DeviceDisplayboard::Port);
    QVERIFY(slow.waitForConnected(5000));
    QTRY_COMPARE(device.clientCount(), 1);
    QImage image(1000, 512, QImage::Format_Mono);
    image.fill(1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("dropped: more than \\d+ bytes of output unsent")));
    // 64 kB a frame: far beyond the wrapper's cap in all.
    for (int i = 0; i < 400 && device.clientCount() > 0; ++i) {
        device.tab_image(13, 0, 0, 1000, 512, 0, image);
        QCoreApplication::processEvents();
    }
    QTRY_COMPARE_WITH_TIMEOUT(device.clientCount(), 0, 10000);
}

QTEST_MAIN(TestDisplayboard)
#include "tst_displayboard.moc"
