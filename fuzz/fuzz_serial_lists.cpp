// Any bytes after each lead byte of the list uploads, print lines, swimming
// heat lines, JSON and radio device frames, through the serial input
// interpreter with a stand-in race whose waits are immediate: no crash, no
// write past the field buffer, and what reaches the race keeps to its limits.
#include "serialfuzz.h"

#include <QCoreApplication>


using namespace Vq::Kov3::UI;

namespace {

class FuzzListRace : public NullSerialInputTarget
{
public:
    int kind = 0;
    bool accept = true;

    int programKind() override { return kind; }
    bool applyAthleteList(const QList<SerialUploadedAthlete> &athletes) override
    {
        for (const SerialUploadedAthlete &athlete : athletes) {
            FUZZ_CHECK(athlete.bib <= 99999);
            FUZZ_CHECK(athlete.nation.size() <= 3);
            FUZZ_CHECK(athlete.name.size() <= SerialInterpreter::ListMaxToken);
        }
        return accept;
    }
    bool applyGroupList(const QList<SerialUploadedRange> &ranges) override
    {
        for (const SerialUploadedRange &range : ranges) {
            FUZZ_CHECK(range.groupIndex < 999);
            FUZZ_CHECK(range.from >= 1 && range.from <= 99999 && range.to >= 1 && range.to <= 99999);
        }
        return accept;
    }
    bool applyStartList(const SerialStartListUpload &upload) override
    {
        for (const SerialUploadedStart &start : upload.entries) {
            FUZZ_CHECK(start.run >= 1 && start.run <= 999);
            FUZZ_CHECK(start.bib >= 1 && start.bib <= 99999);
            FUZZ_CHECK(!upload.autostart || (start.startTime && start.startTime->isValid()));
        }
        return accept;
    }
    bool applySwimmingHeat(const SerialSwimmingHeat &heat) override
    {
        FUZZ_CHECK(heat.run >= 1 && heat.run <= 999 && heat.heat < 200 && heat.totalLaps <= 61440);
        for (uint bib : heat.laneBibs)
            FUZZ_CHECK(bib <= 29999);
        return accept;
    }
    void printLine(const QByteArray &line) override { FUZZ_CHECK(line.endsWith("\r\n")); }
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
    // The first byte picks the lead byte, the port, the race's program and whether it takes the lists.
    if (size < 1 || size > 64 * 1024)
        return 0;
    static const char Leads[8] = {'$', 0x19, 0x18, 0x09, '!', '$', '$', 0x09};
    static const SerialEnum::SerialType Types[2] = {SerialEnum::SER_PCA, SerialEnum::SER_VIRTUAL};
    const char lead = Leads[data[0] & 7];
    const SerialEnum::SerialType type = lead == '!' ? SerialEnum::BLUETOOTH : Types[(data[0] >> 3) & 1];
    Serial serial;
    FuzzListRace race;
    race.kind = (data[0] & 0x10) ? 5 : 0;
    race.accept = (data[0] & 0x20) == 0;
    race.race = (data[0] & 0x40) == 0;
    QObject::connect(&serial, &Serial::sendSocketData,
                     [](const QByteArray &bytes, quint32) { FUZZ_CHECK(!bytes.isEmpty()); });
    SerialInterpreter interpreter(serial, race);
    interpreter.setMaximumJsonFrame(4096);
    const SerialPortInfo port {uint(type), type};
    QByteArray input(1, lead);
    input.append(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    serveAllInput(serial, interpreter, port, input.constData(), input.size());
    return 0;
}
