#include "constants.h"

#include <array>

namespace Vq::Kov3::Common::Constants {

const QString MessageTypeAck = QStringLiteral("ACK");
const QString MessageTypeSemaAck = QStringLiteral("SemaACK");
const QString MessageTypeSemaError = QStringLiteral("SemaError");
const QString MessageTypeSema = QStringLiteral("Sema");

const QString SectionCommands = QStringLiteral("Commands");
const QString SectionEvents = QStringLiteral("Events");
const QString SectionGroups = QStringLiteral("Groups");
const QString SectionStartingLists = QStringLiteral("StartingLists");
const QString SectionAthletes = QStringLiteral("Athletes");
const QString SectionGroupBibs = QStringLiteral("GroupBibs");
const QString SectionDisplayboards = QStringLiteral("Displayboards");
const QString SectionRunDefinitions = QStringLiteral("RunDefinitions");
const QString SectionDualTimerItems = QStringLiteral("DualTimerItems");

const QString RaceDatabaseScript = QStringLiteral(":/OrvixDB.sql");

const QString PendrelStartingListId = QStringLiteral("13B059CE-DC0A-478A-8A41-89DBE423FAB1");
const QString PendrelStartingListTitle = QStringLiteral("KovPro Starting list");

QString startLightSequenceId(int sequence)
{
    // Keep the case of each identifier: the devices compare them as text.
    static const std::array<const char *, 10> ids{
        "FB5BC35B-EAF3-4E19-BB64-F5387B230522", // alpine ski
        "26DED030-6120-417C-934F-468598800AEC", // nordic ski
        "99a229cb-3366-44f3-a29f-de19136cbc34", // nordic ski 15
        "51F4980F-C131-44F2-9AB7-EA948759482F", // rally
        "3CAA1A00-A880-40DF-9B95-D96568193981", // shakedown
        "14550648-6CD3-4216-A132-4350379EE69A", // personal 1
        "EA5541DD-58B5-493A-9675-0E6103F0044E", // personal 2
        "CA1E5D48-244D-44C1-AB24-53FCFC415613", // personal 3
        "03BFBD71-E2A3-41A0-8803-5EF1B5CC5508", // uphill, no countdown
        "F4268BDE-BCDB-4D41-B764-08B70CE3813E", // uphill with countdown
    };
    if (sequence < 0 || sequence >= int(ids.size()))
        return QString();
    return QString::fromLatin1(ids[size_t(sequence)]);
}

} // namespace Vq::Kov3::Common::Constants
