#pragma once

#include <QString>

// Wire and file vocabulary shared by several subsystems. Other devices and
// stored files use exactly these texts, so they are never translated.
namespace Vq::Kov3::Common::Constants {

// Message types of the JSON messages framed by TAB and STX.
extern const QString MessageTypeAck;       // "ACK"
extern const QString MessageTypeSemaAck;   // "SemaACK"
extern const QString MessageTypeSemaError; // "SemaError"
extern const QString MessageTypeSema;      // "Sema"

// JSON section names of the race-data lists.
extern const QString SectionCommands;
extern const QString SectionEvents;
extern const QString SectionGroups;
extern const QString SectionStartingLists;
extern const QString SectionAthletes;
extern const QString SectionGroupBibs;
extern const QString SectionDisplayboards;
extern const QString SectionRunDefinitions;
extern const QString SectionDualTimerItems;

// Resource path of the race-database creation script.
extern const QString RaceDatabaseScript; // ":/OrvixDB.sql"

// The starting-list download to the display clock.
extern const QString PendrelStartingListId;
extern const QString PendrelStartingListTitle;

// Identifier of a built-in start-light sequence (0 to 9), empty for any other value.
QString startLightSequenceId(int sequence);

} // namespace Vq::Kov3::Common::Constants
