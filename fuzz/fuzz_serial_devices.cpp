// Any bytes on the Bluetooth port, on a port with the weather probe in use
// and on the modem's port: radio device frames handed over are whole ('!' to
// CR, bounded), probe samples are numbers, modem replies start with their
// keyword and no modem line is longer than its reader allows, and every pass
// ends.
#include "serialfuzz.h"

#include <QCoreApplication>


using namespace Vq::Kov3::UI;

namespace {

class FuzzDevicesRace : public NullSerialInputTarget
{
public:
    bool probe = false;
    int modemType = 0;

    bool weatherProbeInUse() override { return probe; }
    bool btDeviceFrame(const QByteArray &frame, const QString &) override
    {
        FUZZ_CHECK(frame.size() >= 2 && frame.size() <= SerialInterpreter::MaxBtFrame);
        FUZZ_CHECK(frame.startsWith('!') && frame.endsWith('\r'));
        FUZZ_CHECK(frame.indexOf('!', 1) < 0);
        return frame.size() & 1;
    }
    void climaSample(const ClimaSample &s) override
    {
        FUZZ_CHECK(s.ticks >= 0);
    }
    void snowTemperatureSample(double) override {}
    int modemTypeOn(const SerialPortInfo &port) override
    {
        return port.type == SerialEnum::SER_PCA ? modemType : 0;
    }
    void modemReply(const QByteArray &line, ModemReplySource &source) override
    {
        bool known = false;
        for (const char *const *k = SerialInterpreter::ModemKeywords; *k; ++k)
            known = known || line.startsWith(*k);
        FUZZ_CHECK(known);
        FUZZ_CHECK(line.size() <= SerialInterpreter::ModemMaxKeyword + SerialInterpreter::ModemMaxLine);
        // The rules read on as the modem's do: the next line or all that follows.
        QByteArray more;
        if (line.size() & 1) {
            if (source.readLine(more, 1000))
                FUZZ_CHECK(!more.isEmpty() && more.size() <= SerialInterpreter::ModemMaxLine);
        } else {
            FUZZ_CHECK(source.drain().size() <= SerialInterpreter::ModemMaxLine);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    silenceQtMessages();
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte picks the port and whether the probe is in use.
    if (size < 1 || size > 64 * 1024)
        return 0;
    static const SerialEnum::SerialType Types[4] = {SerialEnum::BLUETOOTH, SerialEnum::SER_PCA, SerialEnum::SER_PCB,
                                                     SerialEnum::SER_USB_1};
    const SerialEnum::SerialType type = Types[data[0] & 3];
    Serial serial;
    FuzzDevicesRace race;
    race.probe = (data[0] & 4) != 0;
    race.modemType = (data[0] >> 3) % 3;
    SerialInterpreter interpreter(serial, race);
    const SerialPortInfo port {uint(type), type};
    serveAllInput(serial, interpreter, port, reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    return 0;
}
