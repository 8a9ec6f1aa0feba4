// Any bytes as the display clock's side of the serial link: the serial input
// reads its JSON frames and hands them to the clock object, and the same
// bytes, taken as a message's Data, go through the decoder. No crash, and a
// refused message raises nothing.
#include "pendreldevice.h"
#include "serialfuzz.h"

#include <QCoreApplication>
#include <QJsonDocument>

using namespace Vq::Kov3::UI;

namespace Vq::Kov3::UI {
// Nothing leaves: the fuzzer has no program around the clock object.
PendrelDevice::Routes PendrelDevice::applicationRoutes()
{
    return {};
}
} // namespace Vq::Kov3::UI

namespace {

class FuzzClockInput : public NullSerialInputTarget
{
public:
    explicit FuzzClockInput(PendrelDevice &clock) : m_clock(clock) { race = false; }
    void clockMessage(const QString &type, const QString &section, const QString &id, const QJsonArray &data,
                      const SerialPortInfo &) override
    {
        if (type == QLatin1String("Sema"))
            m_clock.convertJSonArray(section, data, QString());
        else if (type == QLatin1String("SemaACK"))
            m_clock.acknowledgeCommand(id, section, data);
        else
            m_clock.checkError(section, data);
    }

private:
    PendrelDevice &m_clock;
};

const char *const FuzzClockSections[] = {"Status", "GetSettings", "GetNetworkList", "GetAllSequences", "Event",
                                         "Calibration", "GetRepetitionTimes", "GetWifiEnabled"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    silenceQtMessages();
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > PendrelDevice::MaximumFrameLength)
        return 0;
    PendrelDevice clock;
    clock.clearOldStatus(); // one command in flight for the acknowledgements to meet
    Serial serial;
    FuzzClockInput input(clock);
    SerialInterpreter interpreter(serial, input);
    const SerialPortInfo port {SerialEnum::SER_PCA, SerialEnum::SER_PCA};
    serveAllInput(serial, interpreter, port, reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));

    const QJsonArray array = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(data) + 1,
                                                                qsizetype(size - 1)))
                                 .array();
    const QString section = QString::fromLatin1(FuzzClockSections[data[0] % std::size(FuzzClockSections)]);
    int raised = 0;
    QObject::connect(&clock, &PendrelDevice::semaStatus1, [&raised]() { ++raised; });
    QObject::connect(&clock, &PendrelDevice::settings1Received, [&raised]() { ++raised; });
    QObject::connect(&clock, &PendrelDevice::wifiScanResultsDone, [&raised]() { ++raised; });
    QObject::connect(&clock, &PendrelDevice::sequencesResultsDone, [&raised]() { ++raised; });
    QObject::connect(&clock, &PendrelDevice::eventReceived, [&raised]() { ++raised; });
    clock.convertJSonArray(section, array, QString());
    if (!PendrelDevice::validateMessage(section, array).isEmpty())
        FUZZ_CHECK(raised == 0);
    return 0;
}
