#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <boost/optional.hpp>

namespace protoKov3 {
class EvtRaceEvent;
}

// The values of one timing event as it travels between devices: the JSON
// object of the mirroring link and of the serial line's "Events" frames, and
// the app link's protocol message. Read into plain values first and checked
// there, so that a refused event never reaches the race.
//
// A reader throws VqException naming the event for a missing required key, a
// value of the wrong type or out of range (bib, run, logical channel), an
// event without time, or an oversized text; a list is refused whole.
namespace Vq::Kov3::UI::Exchange {

// Runs are 1 to 999; the second phase of a run is stored as run + 99.
constexpr qlonglong MinEventRun = 1;
constexpr qlonglong MaxEventRun = 999 + 99;
// The bib of an impulse not yet assigned, and the two-course programs' marker.
constexpr qlonglong NoBib = 0;
constexpr qlonglong TwoCourseBib = 64999;
constexpr qsizetype MaxExtraChars = 16384;

struct EventRecord
{
    boost::optional<QString> idEvent; // absent: matched by bib, run and channel
    qlonglong RowIndex = 0;           // written, never read
    qlonglong BibNumber = 0;
    qlonglong Run = 0;
    qlonglong PhysicalChannel = 0;
    qlonglong LogicalChannel = 0;
    qlonglong Flag = 0;
    qlonglong LastModifiedDate = 0;
    boost::optional<qlonglong> Ticks;
    boost::optional<qlonglong> TicksAux;
    boost::optional<double> Penalty;
    boost::optional<qlonglong> RadioSpeed;
    boost::optional<qlonglong> Aux;
    boost::optional<qlonglong> TimeCorrection;
    boost::optional<QString> Extra;
    boost::optional<qlonglong> Aux2;
    boost::optional<qlonglong> DeviceId;
    boost::optional<double> X;
    boost::optional<double> Y;
    boost::optional<double> Z;
    boost::optional<qlonglong> idSync;
    boost::optional<qlonglong> SyncOrigin;
    boost::optional<QString> DeviceType;
    boost::optional<QString> DeviceSerialNumber;
    boost::optional<QString> DeviceVersionNumber;
};

// Whether a logical channel is one an event is stored on (the wildcards of
// the searches are not).
bool isStoredLogicalChannel(qlonglong channel);

// The checks every received event passes; throws as above. index names it.
void checkReceivedEvent(const EventRecord &record, int index);

// One JSON event object; fromLink clears OWNER of the received flag, so that
// the event is not sent back to the device it came from.
EventRecord readEventJson(const QJsonObject &object, bool fromLink, int index);
// Every object of a received "Data" array, or nothing.
QList<EventRecord> readEventsJson(const QJsonArray &data, bool fromLink);
QJsonObject eventJson(const EventRecord &record);

// The app link's message; the received event is marked as the app's
// (bit 0x4000) and as one this device mirrors (OWNER).
EventRecord readEventMessage(const protoKov3::EvtRaceEvent &message, int index);
// The speed texts are the caller's.
void writeEventMessage(const EventRecord &record, protoKov3::EvtRaceEvent &message);
// A speed and the race's unit as the app shows them: "%07.3f%3.3s".
QString speedText(double speed, const QString &unit);

} // namespace Vq::Kov3::UI::Exchange
