// What the serial input hands to the devices behind it: radio device frames
// on the Bluetooth port (with the MTU answer), weather-station and
// snow-probe lines while the probe is in use.
#include "btdevices.h"
#include "serial.h"
#include "serialinterpreter.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using namespace Vq::Kov3::UI;

namespace {

// Records what the interpreter hands over; frames go to a real device object.
class DeviceInputProbe : public SerialInputTarget
{
public:
    bool probe = false;
    BTDevices devices;
    QList<QByteArray> frames;
    QList<ClimaSample> samples;
    QList<double> snow;

    bool stopRequested() override { return false; }
    bool hasRace() override { return true; }
    bool weatherProbeInUse() override { return probe; }
    void importEvent(const SerialImportedEvent &) override {}
    void applySettings(const SerialSettingsCommand &) override {}
    bool outputCommand(const SerialOutputCommand &, const SerialPortInfo &,
                       const std::function<void(char)> &) override
    {
        return false;
    }
    void queueRequest(const QSharedPointer<SerialRequest> &) override {}
    bool btDeviceFrame(const QByteArray &frame, const QString &address) override
    {
        frames.append(frame);
        return devices.parseData(frame, address);
    }
    void climaSample(const ClimaSample &sample) override { samples.append(sample); }
    void snowTemperatureSample(double value) override { snow.append(value); }
    bool waitForInput(const SerialPortInfo &, int) override { return false; }
    void pause(int) override {}
};

struct DeviceRig
{
    Serial serial;
    DeviceInputProbe probe;
    SerialInterpreter interpreter {serial, probe};
    QByteArray replies;

    DeviceRig()
    {
        QObject::connect(&serial, &Serial::sendSocketData,
                         [this](const QByteArray &bytes, quint32) { replies += bytes; });
    }
    void serve(SerialEnum::SerialType type, const QByteArray &bytes)
    {
        const SerialPortInfo port {uint(type), type};
        serial.putReceivedData(port.index, bytes.constData(), bytes.size());
        while (!serial.isInputEmpty(port.index))
            interpreter.servePort(port);
    }
};

} // namespace

class TestSerialDevices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void btFrames_data();
    void btFrames();
    void climaLines_data();
    void climaLines();
    void snowLines_data();
    void snowLines();
};

void TestSerialDevices::btFrames_data()
{
    QTest::addColumn<int>("portType");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QList<QByteArray>>("frames");
    QTest::addColumn<int>("pins");

    const int bt = SerialEnum::BLUETOOTH;
    const QByteArray pin = "!0054200A000F00000000000000000000000000000001869F00000000000000000000000000000000000000\r";
    QTest::newRow("pin reply") << bt << pin << QList<QByteArray> {pin} << 1;
    QTest::newRow("a '!' starts again") << bt << "!00" + pin << QList<QByteArray> {pin} << 1;
    QTest::newRow("no CR: dropped") << bt << pin.left(40) << QList<QByteArray> {} << 0;
    QTest::newRow("mtu") << bt << QByteArray("!MTU\r") << QList<QByteArray> {"!MTU\r"} << 0;
    QTest::newRow("not on a TCP port") << int(SerialEnum::SER_PCA) << pin << QList<QByteArray> {} << 0;
    QTest::newRow("overlong bytes are no frame")
        << bt << QByteArray("!") + QByteArray(400, 'A') + "\r" << QList<QByteArray> {} << 0;
}

void TestSerialDevices::btFrames()
{
    QFETCH(int, portType);
    QFETCH(QByteArray, input);
    QFETCH(QList<QByteArray>, frames);
    QFETCH(int, pins);

    DeviceRig rig;
    QSignalSpy pin(&rig.probe.devices, &BTDevices::receivedPIN);
    rig.serve(SerialEnum::SerialType(portType), input);
    QCOMPARE(rig.probe.frames, frames);
    QCOMPARE(pin.count(), pins);
    if (pins)
        QCOMPARE(pin.at(0).at(0).toInt(), 99999);
}

void TestSerialDevices::climaLines_data()
{
    QTest::addColumn<int>("portType");
    QTest::addColumn<bool>("inUse");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("taken");

    const int pca = SerialEnum::SER_PCA;
    const QByteArray line = "\x02Q,270,3.25,x,18.5,1013,-2.35,85.04,a,b,c,d\r\n";
    QTest::newRow("sample, unused field 3 unparsable") << pca << true << line << true;
    QTest::newRow("port B") << int(SerialEnum::SER_PCB) << true << line << true;
    QTest::newRow("junk before the line") << pca << true << "\x10R 1ab" + line << true;
    QTest::newRow("11 fields") << pca << true << QByteArray("\x02Q,270,3.25,x,18.5,1013,-2.35,85.04,a,b,c\r\n")
                               << false;
    QTest::newRow("field 0 not Q") << pca << true << QByteArray("\x02R,270,3.25,x,18.5,1013,-2.35,85.04,a,b,c,d\r\n")
                                   << false;
    QTest::newRow("decimal comma") << pca << true << QByteArray("\x02Q,270,3;25,x,18.5,1013,-2.35,85.04,a,b,c,d\r\n")
                                   << false;
    QTest::newRow("field 5 not whole") << pca << true
                                       << QByteArray("\x02Q,270,3.25,x,18.5,10.3,-2.35,85.04,a,b,c,d\r\n") << false;
    QTest::newRow("no CR LF") << pca << true << QByteArray("\x02Q,270,3.25,x,18.5,1013,-2.35,85.04,a,b,c,d\n") << false;
    QTest::newRow("probe not in use") << pca << false << line << false;
    QTest::newRow("not on the Bluetooth port") << int(SerialEnum::BLUETOOTH) << true << line << false;
    // The line reader stops at its last position; the rest is no line.
    QTest::newRow("longer than a line") << pca << true
                                        << "\x02Q,270,3.25," + QByteArray(300, 'x') + ",18.5,1013,-2.35,85.04,a,b,c,d\r\n"
                                        << false;
}

void TestSerialDevices::climaLines()
{
    QFETCH(int, portType);
    QFETCH(bool, inUse);
    QFETCH(QByteArray, input);
    QFETCH(bool, taken);

    DeviceRig rig;
    rig.probe.probe = inUse;
    rig.serve(SerialEnum::SerialType(portType), input);
    QCOMPARE(rig.probe.samples.size(), taken ? 1 : 0);
    if (!taken)
        return;
    const ClimaSample &s = rig.probe.samples.at(0);
    QCOMPARE(s.field1, 270);
    QCOMPARE(s.field2, 3.3);
    QCOMPARE(s.field4, 19.0);
    QCOMPARE(s.field5, 1013);
    QCOMPARE(s.field6, -2.4);
    QCOMPARE(s.field7, 85.0);
    QVERIFY(s.ticks > 0);
}

void TestSerialDevices::snowLines_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QList<double>>("values");

    QTest::newRow("snow temperature") << QByteArray("VCP-RTD200,1,2,-4.26,4,5\r\n") << QList<double> {-4.3};
    QTest::newRow("two lines") << QByteArray("VCP-RTD200,1,2,-4.26,4,5\r\nVCP-RTD200,1,2,0.05,4,5\r\n")
                               << QList<double> {-4.3, 0.1};
    QTest::newRow("five fields") << QByteArray("VCP-RTD200,1,2,-4.26,4\r\n") << QList<double> {};
    QTest::newRow("other probe") << QByteArray("VCP-RTD100,1,2,-4.26,4,5\r\n") << QList<double> {};
    QTest::newRow("field 3 not a number") << QByteArray("VCP-RTD200,1,2,cold,4,5\r\n") << QList<double> {};
}

void TestSerialDevices::snowLines()
{
    QFETCH(QByteArray, input);
    QFETCH(QList<double>, values);

    DeviceRig rig;
    rig.probe.probe = true;
    rig.serve(SerialEnum::SER_PCA, input);
    QCOMPARE(rig.probe.snow, values);
}

QTEST_GUILESS_MAIN(TestSerialDevices)
#include "tst_serialdevices.moc"
