// The readers of the race lists that other devices send: the JSON list
// message and its records, and the app-link messages of the same lists.
#include "athletes.pb.h"
#include "exchangerecords.h"
#include "fuzzsupport.h"

#include <QJsonArray>

#include <exception>

using namespace Vq::Kov3::UI;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    return 0;
}

namespace {

// A refused record throws; what is read must keep to the limits.
template <typename Read>
void readRefusing(Read read)
{
    try {
        read();
    } catch (const std::exception &) {
    }
}

void checkBib(qlonglong bib, bool noBibAllowed)
{
    FUZZ_CHECK((bib >= Exchange::MinBib && bib <= Exchange::MaxBib) || (noBibAllowed && bib == -1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    readRefusing([&] {
        QString type;
        const QJsonArray list = Exchange::readListMessage(bytes, type);
        FUZZ_CHECK(list.size() <= Exchange::MaxRecords);
        readRefusing([&] {
            for (const Exchange::AthleteRecord &record : Exchange::readAthletes(list)) {
                FUZZ_CHECK(!record.id.isEmpty());
                if (record.bibNumber)
                    checkBib(*record.bibNumber, true);
                for (const auto &text : record.texts)
                    FUZZ_CHECK(!text || text->size() <= Exchange::MaxTextChars);
            }
        });
        readRefusing([&] {
            for (const Exchange::StartingListRecord &record : Exchange::readStartingLists(list)) {
                if (record.bibNumber)
                    checkBib(*record.bibNumber, false);
                FUZZ_CHECK(!record.startTime || record.startTime->isValid());
            }
        });
        readRefusing([&] {
            for (const Exchange::GroupRecord &record : Exchange::readGroups(list)) {
                FUZZ_CHECK(record.run >= 1 && record.groupIndex >= 0);
                for (const Exchange::GroupBibRecord &range : record.bibs) {
                    checkBib(range.bibFrom, true);
                    checkBib(range.bibTo, true);
                }
            }
        });
        readRefusing([&] {
            for (const Exchange::GroupBibRecord &range : Exchange::readGroupBibs(list)) {
                checkBib(range.bibFrom, true);
                checkBib(range.bibTo, true);
            }
        });
    });

    // The same bytes as app-link messages of each list.
    protoKov3::Group group;
    if (group.ParseFromArray(data, int(size)))
        readRefusing([&] { Exchange::readGroup(group, 0); });
    protoKov3::StartingListItem item;
    if (item.ParseFromArray(data, int(size)))
        readRefusing([&] { Exchange::readStartingList(item, 0); });
    protoKov3::Athlete athlete;
    if (athlete.ParseFromArray(data, int(size)))
        readRefusing([&] {
            const Exchange::AthleteRecord record = Exchange::readAthlete(athlete, 0);
            if (record.bibNumber)
                checkBib(*record.bibNumber, true);
        });
    return 0;
}
