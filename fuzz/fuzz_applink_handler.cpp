// Any bytes on up to three connections, through each connection's frame
// reader into the app-link handler's dispatch, with a stand-in race whose
// conversions succeed or fail by the input.
#include "fuzzsupport.h"
#include "handleprotobufbtthread.h"
#include "utils.h"

#include "protobuf_envelope.pb.h"

#include <QCoreApplication>

#include <google/protobuf/stubs/logging.h>

using namespace Vq::Kov3::UI;

namespace {

class FuzzRace : public AppLinkRace
{
public:
    int rows = 0;
    bool result = true;

    int getHistoricalEventsCount() override { return rows; }
    EventPtr getHistoricalEvent(uint) override { return {}; }
    bool isSingleGroupStart() override { return false; }
    bool convertEventToProtobuf(const EventPtr &, protoKov3::EvtRaceEvent &) override { return result; }
    bool convertProtobufToEvent(const protoKov3::EvtRaceEvent &, bool) override
    {
        ++rows;
        return result;
    }
    bool convertProtobufToAthletes(const google::protobuf::RepeatedPtrField<protoKov3::Athlete> &, bool) override
    {
        return result;
    }
    bool convertProtobufToStartingLists(const google::protobuf::RepeatedPtrField<protoKov3::StartingListItem> &,
                                        bool) override
    {
        return result;
    }
    bool convertProtobufToGroups(const google::protobuf::RepeatedPtrField<protoKov3::Group> &, bool, bool) override
    {
        return result;
    }
    void fillSynchronizationes(protoKov3::Synchronizationes &message) override { message.add_synchronization(); }
    QString idRace() override { return QStringLiteral("race"); }
    QString idConfiguration() override { return QStringLiteral("configuration"); }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    silenceQtMessages();
    // Strings of bad UTF-8 are logged by the runtime for every such input.
    google::protobuf::SetLogHandler(nullptr);
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int block = 1 + data[0] % 64;
    const quint32 connections = 1 + data[1] % 3;
    auto race = std::make_shared<FuzzRace>();
    race->result = (data[1] & 0x80) == 0;
    race->rows = data[1] & 0x40 ? 0 : 45;

    HandleProtobufBTThread handler(nullptr, nullptr);
    qsizetype written = 0;
    handler.setWriter([&written](const QByteArray &frame) {
        FUZZ_CHECK(!frame.isEmpty() && frame.at(0) == '\0');
        written += frame.size();
    });
    handler.process();
    handler.setConnectedForTest(true);
    handler.setRace(race);

    const QByteArray stream = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 2), int(size - 2));
    quint32 connection = 0;
    for (int offset = 0; offset < stream.size(); offset += block) {
        handler.onDataReceived(QByteArray::fromRawData(stream.constData() + offset,
                                                       qMin(block, int(stream.size()) - offset)),
                               1 + connection);
        connection = (connection + 1) % connections;
        // Each connection holds at most one frame in progress, of bounded size.
        FUZZ_CHECK(handler.pendingBytes() <= qsizetype(connections) * (8 + Utils::MaximumFrameLength));
    }
    FUZZ_CHECK(handler.nextIndex() >= 1);
    FUZZ_CHECK(handler.nextIndex() <= race->rows + 1);
    handler.resend();
    handler.quitHandler();
    FUZZ_CHECK(handler.queuedPackets() == 0);
    return 0;
}
