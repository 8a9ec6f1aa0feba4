#pragma once

// What the serial-input fuzz targets share: a race that takes everything and
// never waits, and the loop that feeds one port's bytes to the interpreter.
#include "fuzzsupport.h"
#include "serial.h"
#include "serialinterpreter.h"

#include <cstring>

namespace Vq::Kov3::UI {

// Each target overrides only what it checks.
class NullSerialInputTarget : public SerialInputTarget
{
public:
    bool race = true;

    bool stopRequested() override { return false; }
    bool hasRace() override { return race; }
    void importEvent(const SerialImportedEvent &) override {}
    void applySettings(const SerialSettingsCommand &) override {}
    bool outputCommand(const SerialOutputCommand &, const SerialPortInfo &, const std::function<void(char)> &) override
    {
        return false;
    }
    void queueRequest(const QSharedPointer<SerialRequest> &) override {}
    bool waitForInput(const SerialPortInfo &, int) override { return false; }
    void pause(int) override {}
};

// Puts the bytes on the port and serves it until its queue is empty. Each
// pass reads at least one byte or ends the input, so the passes are bounded;
// the field buffer keeps its terminating NUL after every pass.
inline void serveAllInput(Serial &serial, SerialInterpreter &interpreter, const SerialPortInfo &port,
                          const char *bytes, qsizetype size)
{
    serial.putReceivedData(port.index, bytes, size);
    for (qsizetype pass = 0; !serial.isInputEmpty(port.index); ++pass) {
        FUZZ_CHECK(pass <= size);
        interpreter.servePort(port);
        FUZZ_CHECK(std::memchr(interpreter.field(), 0, SerialInterpreter::FieldSize) != nullptr);
    }
}

} // namespace Vq::Kov3::UI
