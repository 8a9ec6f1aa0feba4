// Any bytes on a serial-type port into the serial input interpreter, with a
// stand-in race whose waits are immediate: no crash, no write past the field
// buffer, and every pass ends.
#include "serialfuzz.h"

#include <QCoreApplication>


using namespace Vq::Kov3::UI;

namespace {

class FuzzInputRace : public NullSerialInputTarget
{
public:
    int records = 0;

    void importEvent(const SerialImportedEvent &event) override
    {
        FUZZ_CHECK(event.run < 999);
        ++records;
    }
    void applySettings(const SerialSettingsCommand &command) override
    {
        FUZZ_CHECK(command.command.size() == 4 && command.value.size() == 10);
        ++records;
    }
    bool outputCommand(const SerialOutputCommand &command, const SerialPortInfo &,
                       const std::function<void(char)> &reply) override
    {
        FUZZ_CHECK(command.mode != 'C' && command.mode != 'D');
        reply('H');
        return (records++ & 1) != 0;
    }
    void queueRequest(const QSharedPointer<SerialRequest> &request) override
    {
        const int filled = int(request->dc1.pending) + int(request->syn.pending) + int(request->sub.pending)
            + int(request->nak.pending);
        FUZZ_CHECK(filled == 1);
        FUZZ_CHECK(request->dc1.run < 999);
        ++records;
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
    // The first byte picks the port, the protocol and whether a race is open.
    if (size < 1 || size > 64 * 1024)
        return 0;
    static const SerialEnum::SerialType Types[4] = {SerialEnum::SER_PCA, SerialEnum::SERVER_TCP,
                                                     SerialEnum::SER_VIRTUAL, SerialEnum::SER_USB_1};
    const SerialEnum::SerialType type = Types[data[0] & 3];
    Serial serial;
    serial.setOutputProtocol(SerialEnum::ProtocolType((data[0] >> 2) % SerialEnum::MAX_PROTOCOL_TYPE));
    FuzzInputRace race;
    race.race = (data[0] & 0x80) == 0;
    qsizetype replies = 0;
    QObject::connect(&serial, &Serial::sendSocketData, [&replies](const QByteArray &bytes, quint32) {
        FUZZ_CHECK(!bytes.isEmpty());
        replies += bytes.size();
    });
    SerialInterpreter interpreter(serial, race);
    const SerialPortInfo port {uint(type), type};
    serveAllInput(serial, interpreter, port, reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    return 0;
}
