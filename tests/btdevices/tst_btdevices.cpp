// The radio devices' command frames byte for byte, and every reply decoded
// into the device pages' signals, with the model-dependent layouts, the error
// reply and frames cut short.
#include "btdeviceframes.h"
#include "btdevices.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using namespace Vq::Kov3::UI;

using BtOp = std::function<void(BTDevices &)>;
Q_DECLARE_METATYPE(BtOp)

namespace {

struct SentFrame
{
    QByteArray frame;
    QString type;
    QString address;
};

// A reply frame: '!', the length, the code, the mask and payload bytes
// (unset bytes 00), a checksum the decoder does not check, CR.
QByteArray reply(const char *code, quint32 mask, const QMap<int, QByteArray> &bytes)
{
    QByteArray payload(64, '0');
    for (auto it = bytes.cbegin(); it != bytes.cend(); ++it)
        payload.replace(2 * it.key(), it.value().size(), it.value());
    return QByteArray("!0054") + code + QByteArray::number(mask, 16).toUpper().rightJustified(8, '0') + payload
        + "00\r";
}

QString btShow(const QVariant &v)
{
    if (!v.isValid())
        return QStringLiteral("undef");
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString();
}

// Every reply signal of the object, in the order emitted, as "name(a,b,...)".
class SignalLog
{
public:
    explicit SignalLog(BTDevices &devices)
    {
        const QMetaObject *mo = devices.metaObject();
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.methodType() != QMetaMethod::Signal || !m.name().startsWith("receive"))
                continue;
            m_spies.push_back(std::make_unique<QSignalSpy>(&devices, m));
            m_names.push_back(QString::fromLatin1(m.name()));
        }
    }
    // Each signal emits at most once except the line settings, so spies in
    // signal order give the emission order.
    QStringList lines() const
    {
        QStringList out;
        for (size_t s = 0; s < m_spies.size(); ++s) {
            for (const QList<QVariant> &args : *m_spies[s]) {
                QStringList shown;
                for (const QVariant &a : args)
                    shown << btShow(a.userType() == qMetaTypeId<QVariant>() ? a.value<QVariant>() : a);
                out << m_names[s] + QLatin1Char('(') + shown.join(QLatin1Char(',')) + QLatin1Char(')');
            }
        }
        return out;
    }

private:
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
    QStringList m_names;
};

} // namespace

class TestBtDevices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandFrames_data();
    void commandFrames();
    void replies_data();
    void replies();
    void errorReply_data();
    void errorReply();
    void selectionNotifiesOnChange();
};

void TestBtDevices::commandFrames_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<BtOp>("op");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("address");

    const QString sel = QStringLiteral("AA:BB");
    const auto row = [&](const char *name, const char *model, BtOp op, const char *frame,
                         const QString &type = QString(), const QString *address = nullptr) {
        QTest::newRow(name) << QString::fromLatin1(model) << op << QByteArray(frame) + '\r' << type
                            << (address ? *address : sel);
    };
    const QString none;
    const QString other = QStringLiteral("11:22");
    row("hw info", "", [](BTDevices &d) { d.sendGetHwInfo(); }, "$000C0009C0");
    row("battery", "", [](BTDevices &d) { d.sendGetBatteryInfo(); }, "$000C2006BF");
    row("battery of another device", "", [](BTDevices &d) { d.sendGetBatteryInfo("OBR", "11:22"); },
        "$000C2006BF", QStringLiteral("OBR"), &other);
    row("battery, type without address", "", [](BTDevices &d) { d.sendGetBatteryInfo("OBR"); }, "$000C2006BF");
    row("radio settings", "", [](BTDevices &d) { d.sendGetRadioSettings(); }, "$000C2000B9");
    row("device settings", "", [](BTDevices &d) { d.sendGetDeviceSettings(); }, "$000C2004BD");
    row("lines", "", [](BTDevices &d) { d.sendGetLinesSettings(); }, "$000C2008C1");
    row("gps", "", [](BTDevices &d) { d.sendGetGPSInfo(); }, "$000C201ACB");
    row("tracking", "", [](BTDevices &d) { d.sendGetTovantiTrackingSettings(); }, "$000C200ECE");
    row("photocell", "", [](BTDevices &d) { d.sendGetPHTCBRD(); }, "$000C2002BB");
    row("pin", "", [](BTDevices &d) { d.sendGetPIN(); }, "$000C200ACA");
    row("frequency", "", [](BTDevices &d) { d.sendSetRadioFrequency(10); },
        "$00542001800000000A0000000000000000000000000000000000000000000000000000000000000049");
    row("frequency cut to its byte", "", [](BTDevices &d) { d.sendSetRadioFrequency(-1); },
        "$0054200180000000FF0000000000000000000000000000000000000000000000000000000000000064");
    row("tx packets", "", [](BTDevices &d) { d.sendSetRadioTxPackets(3); },
        "$0054200140000000000300000000000000000000000000000000000000000000000000000000000037");
    row("500 mW", "", [](BTDevices &d) { d.sendSetRadioIsEnabled500mW(true); },
        "$0054200120000000000001000000000000000000000000000000000000000000000000000000000033");
    row("lbt LMK004", "LMK004", [](BTDevices &d) { d.sendSetRadioLBT(true); },
        "$0054200120000000000001000000000000000000000000000000000000000000000000000000000033");
    row("lbt LMK002", "LMK002", [](BTDevices &d) { d.sendSetRadioLBT(true); },
        "$0054200110000000000000010000000000000000000000000000000000000000000000000000000032");
    row("photocell mode", "", [](BTDevices &d) { d.sendSetPHTCBRD(2); },
        "$005420038000000002000000000000000000000000000000000000000000000000000000000000003C");
    row("group", "", [](BTDevices &d) { d.sendSetRadioGroupId(7); },
        "$0054200580000000070000000000000000000000000000000000000000000000000000000000000043");
    row("pod address", "", [](BTDevices &d) { d.sendSetOrbeloAddress(42); },
        "$00542005800000002A000000000000000000000000000000000000000000000000000000000000004F");
    row("type LMK", "", [](BTDevices &d) { d.sendSetRadioTypeLMK(4); },
        "$005420054000000000040000000000000000000000000000000000000000000000000000000000003C");
    row("type BRL", "", [](BTDevices &d) { d.sendSetRadioTypeBRL(10, 5); },
        "$005420054000000000A50000000000000000000000000000000000000000000000000000000000004E");
    row("device mode", "", [](BTDevices &d) { d.sendSetRadioDeviceMode(1); },
        "$0054200520000000000001000000000000000000000000000000000000000000000000000000000037");
    row("status tx", "", [](BTDevices &d) { d.sendSetRadioDeviceStatusTxLMK(1); },
        "$0054200510000000000000010000000000000000000000000000000000000000000000000000000036");
    row("event tx", "", [](BTDevices &d) { d.sendSetRadioDeviceEventTxLMK(0); },
        "$005420050800000000000000000000000000000000000000000000000000000000000000000000003C");
    row("type receiver", "", [](BTDevices &d) { d.sendSetTypeReceiver(1); },
        "$0054200502000000000000000000010000000000000000000000000000000000000000000000000037");
    row("buzzer", "", [](BTDevices &d) { d.sendSetBuzzerMode(true); },
        "$005420050080000000000000000000000100000000000000000000000000000000000000000000003D");
    row("radio receiver", "", [](BTDevices &d) { d.sendSetRadioReceiver(true); },
        "$0054200500400000000000000000000000010000000000000000000000000000000000000000000039");
    row("orange led BRL", "", [](BTDevices &d) { d.sendSetOrangeLed("BRL1", 1000); },
        "$0054200500C00000000000000000000003E80000000000000000000000000000000000000000000067");
    row("orange led LMK002", "", [](BTDevices &d) { d.sendSetOrangeLed("LMK002"); },
        "$005420050300000000000000000007D000000000000000000000000000000000000000000000000052");
    row("orange led OBR at an address", "", [](BTDevices &d) { d.sendSetOrangeLed("OBR", 2000, "11:22"); },
        "$00542005600000000007D0000000000000000000000000000000000000000000000000000000000055",
        QStringLiteral("OBR"), &other);
    row("orange led other type", "", [](BTDevices &d) { d.sendSetOrangeLed("PDK", 2000); }, "$000C2005BE");
    row("orange led lower case", "", [](BTDevices &d) { d.sendSetOrangeLed("lmk002"); }, "$000C2005BE");
    row("ext power", "", [](BTDevices &d) { d.sendSetExtPowerMode(true, false); },
        "$0054200718000000000000010000000000000000000000000000000000000000000000000000000040");
    row("line 31 closed", "", [](BTDevices &d) { d.sendSetLineSettings(31, false); },
        "$005420090000000100000000000000000000000000000000000000000000000000000000000000013A");
    row("line 0 open", "", [](BTDevices &d) { d.sendSetLineSettings(0, true); },
        "$0054200980000000000000000000000000000000000000000000000000000000000000000000000040");
    row("monostable", "", [](BTDevices &d) { d.sendSetIsMonostableLMK(true); },
        "$0054200980000000010000000000000000000000000000000000000000000000000000000000000041");
    row("dead time LMK", "", [](BTDevices &d) { d.sendSetDeadTimeLMK(500); },
        "$00542009600000000001F4000000000000000000000000000000000000000000000000000000000059");
    row("dead times BRL", "", [](BTDevices &d) { d.sendSetDeadTimeBRL(0x1234, 0x5678); },
        "$005420093C000000000012345678000000000000000000000000000000000000000000000000000072");
    row("pin", "", [](BTDevices &d) { d.sendSetPIN(99999); },
        "$0054200B78000000000001869F0000000000000000000000000000000000000000000000000000007E");
    row("tracking trigger", "", [](BTDevices &d) { d.sendSetTovantiTrigger(1); },
        "$0054200F8000000001000000000000000000000000000000000000000000000000000000000000004E");
    row("gps sync mode", "", [](BTDevices &d) { d.sendSetGPSSyncMode(2); },
        "$0054201B8000000002000000000000000000000000000000000000000000000000000000000000004C");
    row("gps time zone", "", [](BTDevices &d) { d.sendSetGPSTimeZone(24); },
        "$0054201B4000000000180000000000000000000000000000000000000000000000000000000000004F");
    row("bib 123", "", [](BTDevices &d) { d.sendSetBibNumber(123); },
        "$00542013C0000000007B0000000000000000000000000000000000000000000000000000000000005F", QStringLiteral("BRL"),
        &none);
    row("bib 999", "", [](BTDevices &d) { d.sendSetBibNumber(999); },
        "$00542013C000000003E700000000000000000000000000000000000000000000000000000000000065", QStringLiteral("BRL"),
        &none);
    row("bib 1000 is none", "", [](BTDevices &d) { d.sendSetBibNumber(1000); },
        "$00542013C0000000000000000000000000000000000000000000000000000000000000000000000046", QStringLiteral("BRL"),
        &none);
}

void TestBtDevices::commandFrames()
{
    QFETCH(QString, model);
    QFETCH(BtOp, op);
    QFETCH(QByteArray, frame);
    QFETCH(QString, type);
    QFETCH(QString, address);

    BTDevices devices;
    devices.setSelectedDeviceAddress(QStringLiteral("AA:BB"));
    devices.setSelectedDeviceModel(model);
    std::vector<SentFrame> sent;
    devices.setFrameSink([&sent](const QByteArray &f, const QString &t, const QString &a) {
        sent.push_back({f, t, a});
    });
    op(devices);
    QCOMPARE(int(sent.size()), 1);
    QCOMPARE(sent[0].frame, frame);
    QCOMPARE(sent[0].frame.size(), frame.size() == 12 ? 12 : 84);
    QCOMPARE(sent[0].type, type);
    QCOMPARE(sent[0].address, address);
}

void TestBtDevices::replies_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("emitted");

    using L = QStringList;
    using B = QMap<int, QByteArray>;
    // bytes 2-3 0x3039 = 12345, version 1.2.3, product "LMK004  " in bytes 10-17
    QTest::newRow("hw info") << "LMK" << "LMK004"
                             << reply("0009", 0x31E00000,
                                      {{2, "3039"}, {7, "010203"}, {10, "4C4D4B3030342020"}})
                             << true << L {"receivedHwInfo(12345,1.2.3,LMK004)"};
    QTest::newRow("hw info without fields") << "LMK" << "LMK004" << reply("0009", 0x20000000, {{2, "3039"}}) << true
                                            << L {"receivedHwInfo(,,)"};
    QTest::newRow("battery") << "LMK" << "LMK002"
                             << reply("2006", 0x30C00600, {{2, "FF00"}, {8, "FF19"}, {21, "01FF"}}) << true
                             << L {"receivedBatteryInfo(,-231,false,1,-1)"};
    QTest::newRow("battery OBR") << "OBR" << "OBR"
                                 << reply("2006", 0x30C06000, {{2, "0001"}, {8, "0050"}, {17, "FF02"}, {21, "0505"}})
                                 << true << L {"receivedBatteryInfo(,80,true,-1,2)"};
    QTest::newRow("radio LMK004") << "LMK" << "LMK004"
                                  << reply("2000", 0xF0000000 | 0x0C800000 | (1U << 21),
                                           {{1, "020305"}, {4, "0000"}, {8, "00"}, {13, "01"}})
                                  << true << L {"receivedRadioSettings(5,2,3,true,false,true)"};
    QTest::newRow("radio LMK002") << "LMK" << "LMK002"
                                  << reply("2000", 0x7C800000 | (1U << 18), {{1, "020305"}, {4, "0001"}, {8, "01"},
                                                                              {13, "01"}})
                                  << true << L {"receivedRadioSettings(5,2,3,true,true,true)"};
    QTest::newRow("radio nothing announced") << "LMK" << "LMK002" << reply("2000", 0, {{13, "01"}}) << true
                                             << L {"receivedRadioSettings(undef,undef,undef,false,false,undef)"};
    QTest::newRow("settings LMK") << "LMK" << "LMK" << reply("2004", 0xFE000000, {{0, "03A4020100FF01"}}) << true
                                  << L {"receivedDeviceSettingsLumask(3,4,2,true,false,255,1)"};
    QTest::newRow("settings LMK002 has no receiver")
        << "LMK" << "LMK002" << reply("2004", 0xFE000000, {{0, "03A4020100FF01"}}) << true
        << L {"receivedDeviceSettingsLumask(3,4,2,true,false,255,undef)"};
    QTest::newRow("settings BRL") << "BRL" << "BRL1" << reply("2004", 0xE2000000, {{0, "09A501"}, {6, "03"}}) << true
                                  << L {"receivedDeviceSettingsBrisel(9,1,10,5,1)"};
    QTest::newRow("settings OBR") << "OBR" << "OBR" << reply("2004", 0x80000000, {{0, "2A"}}) << true
                                  << L {"receivedDeviceSettingsOrbeloRadio(42)"};
    QTest::newRow("settings PDK") << "PDK" << "PDK" << reply("2004", 0xFFFFFFFF, {}) << true << L {};
    QTest::newRow("settings nothing selected") << "" << "" << reply("2004", 0xFFFFFFFF, {}) << true << L {};
    QTest::newRow("lines LMK") << "LMK" << "LMK002" << reply("2008", 0xB0000000, {{0, "01"}, {2, "01F4"}}) << true
                               << L {"receivedLineSettings(0,false,500,true)"};
    QTest::newRow("lines BRL") << "BRL" << "BRL1"
                               << reply("2008", 0xCF000000, {{0, "0100"}, {4, "00640190"}}) << true
                               << L {"receivedLineSettings(0,false,100,false)", "receivedLineSettings(1,true,400,false)"};
    QTest::newRow("lines BRL nothing announced")
        << "BRL" << "BRL1" << reply("2008", 0, {{0, "0101"}}) << true
        << L {"receivedLineSettings(0,true,0,false)", "receivedLineSettings(1,true,0,false)"};
    QTest::newRow("lines OBR") << "OBR" << "OBR" << reply("2008", 0xA0000000, {{2, "01"}}) << true
                               << L {"receivedLineSettings(0,true,0,false)", "receivedLineSettings(2,false,0,false)"};
    QTest::newRow("pin") << "LMK" << "LMK" << reply("200A", 0x000F0000, {{12, "0001869F"}}) << true
                         << L {"receivedPIN(99999)"};
    QTest::newRow("pin incomplete") << "LMK" << "LMK" << reply("200A", 0x000E0000, {{12, "0001869F"}}) << true
                                    << L {};
    QTest::newRow("set pin ok") << "LMK" << "LMK" << QByteArray("!000C200B00\r") << true << L {"receivedSetPINOk()"};
    QTest::newRow("tracking LMK002") << "LMK" << "LMK002" << reply("200E", 0x80000000, {{0, "02"}}) << true
                                     << L {"receivedTovantiTrackingSettingsNerivo(2)"};
    QTest::newRow("tracking LMK004") << "LMK" << "LMK004" << reply("200E", 0x80000000, {{0, "02"}}) << true << L {};
    QTest::newRow("photocell") << "BRL" << "BRL1" << reply("2002", 0x80000000, {{0, "03"}}) << true
                               << L {"receivedPHTCBRD(3)"};
    QTest::newRow("photocell not announced") << "BRL" << "BRL1" << reply("2002", 0x40000000, {{0, "03"}}) << true
                                             << L {};
    QTest::newRow("gps") << "PDK" << "PDK" << reply("201A", 0xFC000000, {{0, "0102020101000B"}}) << true
                         << L {"receivedGPSInfo(1,2,2,1,true,false,undef)"};
    QTest::newRow("sync information") << "" << "" << reply("7010", 0xFFC00000, {{0, "01FFFFFFFFFFFFFF9C02"}}) << true
                                      << L {"receiveBTSyncInformation(1,-100,2)"};
    QTest::newRow("sync 7011 ignored") << "" << "" << reply("7011", 0xFFFFFFFF, {}) << true << L {};
    QTest::newRow("unknown code") << "LMK" << "LMK" << reply("2010", 0xFFFFFFFF, {}) << false << L {};
    QTest::newRow("eight bytes") << "LMK" << "LMK" << QByteArray("!000C200") << false << L {};
    QTest::newRow("empty") << "LMK" << "LMK" << QByteArray() << false << L {};
    // Cut after byte 1: the fields the mask announces beyond are absent, not read past the frame.
    QTest::newRow("cut short") << "LMK" << "LMK" << reply("2004", 0xFE000000, {{0, "03A4020100FF01"}}).left(21)
                               << true << L {"receivedDeviceSettingsLumask(3,4,undef,false,false,undef,undef)"};
    QTest::newRow("cut in the mask") << "" << "" << QByteArray("!00542002FF") << true << L {};
    QTest::newRow("non-hex characters skipped") << "BRL" << "BRL1" << reply("2002", 0x80000000, {{0, "G3"}}) << true
                                                << L {"receivedPHTCBRD(3)"};
}

void TestBtDevices::replies()
{
    QFETCH(QString, device);
    QFETCH(QString, model);
    QFETCH(QByteArray, frame);
    QFETCH(bool, taken);
    QFETCH(QStringList, emitted);

    BTDevices devices;
    devices.setSelectedDevice(device);
    devices.setSelectedDeviceModel(model);
    SignalLog log(devices);
    QCOMPARE(devices.parseData(frame, QString()), taken);
    QCOMPARE(log.lines(), emitted);
}

void TestBtDevices::errorReply_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("logLine");

    QTest::newRow("command error") << QByteArray("!001100012005017A\r") << "Error received 0x2005: Command error";
    QTest::newRow("checksum") << QByteArray("!0011000100090300\r") << "Error received 0x0009: Checksum error";
    QTest::newRow("ascii hex") << QByteArray("!001100012A0B0500\r") << "Error received 0x2a0b: Ascii hex error";
    QTest::newRow("generic 6") << QByteArray("!0011000120130600\r") << "Error received 0x2013: Generic error 6";
    QTest::newRow("cut after the code") << QByteArray("!0011000120") << "Error received 0x0020: Generic error 0";
}

void TestBtDevices::errorReply()
{
    QFETCH(QByteArray, frame);
    QFETCH(QString, logLine);

    BTDevices devices;
    SignalLog log(devices);
    QTest::ignoreMessage(QtDebugMsg, qPrintable(logLine));
    QVERIFY(devices.parseData(frame, QString()));
    QVERIFY(log.lines().isEmpty());
    QVERIFY(!devices.receiveError(reply("2004", 0, {})));
}

void TestBtDevices::selectionNotifiesOnChange()
{
    BTDevices devices;
    QSignalSpy device(&devices, &BTDevices::selectedDeviceChanged);
    QSignalSpy model(&devices, &BTDevices::selectedDeviceModelChanged);
    QSignalSpy address(&devices, &BTDevices::selectedDeviceAddressChanged);
    devices.setSelectedDevice(QStringLiteral("LMK"));
    devices.setSelectedDevice(QStringLiteral("LMK"));
    devices.setSelectedDevice(QStringLiteral("lmk"));
    devices.setSelectedDeviceModel(QStringLiteral("LMK004"));
    devices.setSelectedDeviceAddress(QString());
    QCOMPARE(device.count(), 2);
    QCOMPARE(model.count(), 1);
    QCOMPARE(address.count(), 0);
    QCOMPARE(devices.property("selectedDevice").toString(), QStringLiteral("lmk"));
}

QTEST_GUILESS_MAIN(TestBtDevices)
#include "tst_btdevices.moc"
