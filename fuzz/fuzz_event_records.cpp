// The readers of the events other devices send: the "Events" message of the
// mirroring link and the serial line with its JSON objects, and the app
// link's event message. A refused input throws; whatever is read keeps to
// the checks that stand between a peer and the race.
#include "eventflags.h"
#include "eventrecords.h"
#include "events.pb.h"
#include "exchangerecords.h"
#include "fuzzsupport.h"

#include <QJsonArray>
#include <google/protobuf/stubs/logging.h>
#include <QUuid>

#include <exception>

using namespace Vq::Kov3::UI;
namespace Flags = Vq::Kov3::Dal::EventFlags;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    // Broken UTF-8 in the texts is the protobuf library's to report, not ours.
    google::protobuf::SetLogHandler(nullptr);
    return 0;
}

namespace {

void checkRecord(const Exchange::EventRecord &r)
{
    FUZZ_CHECK((r.BibNumber >= Exchange::MinBib && r.BibNumber <= Exchange::MaxBib) || r.BibNumber == Exchange::NoBib
               || r.BibNumber == Exchange::TwoCourseBib);
    FUZZ_CHECK(r.Run >= Exchange::MinEventRun && r.Run <= Exchange::MaxEventRun);
    FUZZ_CHECK(Exchange::isStoredLogicalChannel(r.LogicalChannel));
    FUZZ_CHECK(r.Ticks && *r.Ticks >= 0);
    FUZZ_CHECK(!r.idEvent || (r.idEvent->size() == 36 && !QUuid::fromString(*r.idEvent).isNull()));
    FUZZ_CHECK(!r.Extra || r.Extra->size() <= Exchange::MaxExtraChars);
}

bool sameRecord(const Exchange::EventRecord &a, const Exchange::EventRecord &b)
{
    return a.idEvent == b.idEvent && a.BibNumber == b.BibNumber && a.Run == b.Run
        && a.PhysicalChannel == b.PhysicalChannel && a.LogicalChannel == b.LogicalChannel && a.Flag == b.Flag
        && a.LastModifiedDate == b.LastModifiedDate && a.Ticks == b.Ticks && a.TicksAux == b.TicksAux
        && a.Penalty == b.Penalty && a.RadioSpeed == b.RadioSpeed && a.Aux == b.Aux
        && a.TimeCorrection == b.TimeCorrection && a.Extra == b.Extra && a.Aux2 == b.Aux2
        && a.DeviceType == b.DeviceType && a.DeviceSerialNumber == b.DeviceSerialNumber
        && a.DeviceVersionNumber == b.DeviceVersionNumber;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const bool fromLink = size % 2 == 1;
    try {
        QString type;
        const QJsonArray list = Exchange::readListMessage(bytes, type);
        try {
            // A list is taken whole or not at all.
            const QList<Exchange::EventRecord> records = Exchange::readEventsJson(list, fromLink);
            FUZZ_CHECK(records.size() == list.size());
            for (const Exchange::EventRecord &record : records) {
                checkRecord(record);
                if (fromLink)
                    FUZZ_CHECK(!(record.Flag & Flags::OWNER_FLAG));
                // What the writer makes of it reads back the same.
                const Exchange::EventRecord back = Exchange::readEventJson(Exchange::eventJson(record), false, 0);
                FUZZ_CHECK(sameRecord(record, back));
            }
        } catch (const std::exception &) {
        }
    } catch (const std::exception &) {
    }

    protoKov3::EvtRaceEvent message;
    if (message.ParseFromArray(data, int(size))) {
        try {
            const Exchange::EventRecord record = Exchange::readEventMessage(message, 0);
            checkRecord(record);
            FUZZ_CHECK(record.idEvent);
            FUZZ_CHECK((record.Flag & (Flags::OWNER_FLAG | Flags::FROM_APP_LINK_FLAG))
                       == (Flags::OWNER_FLAG | Flags::FROM_APP_LINK_FLAG));
            protoKov3::EvtRaceEvent written;
            Exchange::writeEventMessage(record, written);
            FUZZ_CHECK(sameRecord(record, Exchange::readEventMessage(written, 0)));
        } catch (const std::exception &) {
        }
    }
    return 0;
}
