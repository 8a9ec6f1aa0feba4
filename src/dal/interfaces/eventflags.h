#pragma once

#include <QtGlobal>

// The bits of an event's Flag, lowest first, and the masks that recur. Every
// reader and writer of a Flag word names its bits from here.
namespace Vq::Kov3::Dal::EventFlags {

// Kind of impulse: exactly one of the three once the kind bits are set.
constexpr qint64 START_BIT_FLAG = 0x1;
constexpr qint64 LAP_BIT_FLAG = 0x2;
constexpr qint64 STOP_BIT_FLAG = 0x4;
constexpr qint64 AUX_BIT_FLAG = 0x8;
constexpr qint64 SPEED_BIT_FLAG = 0x10;
// The event no longer counts but stays in the list.
constexpr qint64 ANN_FLAG = 0x20;
// Entered or corrected by hand.
constexpr qint64 KEYB_FLAG = 0x40;
// Result marks: did not start, did not arrive, disqualified.
constexpr qint64 NP_FLAG = 0x80;
constexpr qint64 NA_FLAG = 0x100;
constexpr qint64 SQ_FLAG = 0x200;
// Two events exchanging bib and run during a clash question.
constexpr qint64 SWAPPING_FLAG = 0x400;
// Automatic start (physical channel 9).
constexpr qint64 AUTO_FLAG = 0x800;
constexpr qint64 FG_FLAG = 0x1000;
// Eliminated.
constexpr qint64 EL_FLAG = 0x2000;
// Received from the app link and not changed here since.
constexpr qint64 FROM_APP_LINK_FLAG = 0x4000;
// Impulse marked as not assigned.
constexpr qint64 SKIP_FLAG = 0x8000;
// Created or last changed on this device.
constexpr qint64 OWNER_FLAG = 0x20000;
// Received through the radio gateway.
constexpr qint64 RADIO_GATEWAY_FLAG = 0x40000;
constexpr qint64 FORERUNNER_FLAG = 0x80000;
// Forerunner event of an earlier forerunner series.
constexpr qint64 USED_FORERUNNER_FLAG = 0x100000;
// Raw events: the impulse behind it has been stored in the race database.
constexpr qint64 RAW_EVENT_CONFIRMED_FLAG = 0x200000;
constexpr qint64 SKIP_LAP_FLAG = 0x400000;
// The impulse came in while its line was locked.
constexpr qint64 WAS_LOCKED_FLAG = 0x800000;
// Stored as a note, not as a timing event.
constexpr qint64 MEMO_FLAG = 0x1000000;
constexpr qint64 SWIMMING_MANUAL_FLAG = 0x2000000;
// Swimming touch pad; PC online automatic tube; show-jumping run phase (runs 1 to 99).
constexpr qint64 SWIMMING_AUTO_FLAG = 0x4000000;
constexpr qint64 PC_ONLINE_AUTO_TUBE_FLAG = SWIMMING_AUTO_FLAG;
// Swimming third manual time; show-jumping run phase (runs above 99).
constexpr qint64 SWIMMING_3_MANUAL_FLAG = 0x8000000;
constexpr qint64 ROWING_FLAG = 0x10000000;
// Red and blue course of the two-course programs; show jumping: over the
// maximum time of the first (red) or second (blue) phase.
constexpr qint64 PISTA_R_FLAG = 0x20000000;
constexpr qint64 PISTA_B_FLAG = 0x40000000;
// Show jumping: over the time limit.
constexpr qint64 OVER_TIME_LIMIT_FLAG = 0x80000000LL;
// Swimming classification marks, bits 32 to 36.
constexpr qint64 SWIMMING_CLASSIFICATION_MASK = 0x1F00000000LL;
// No serial output for this event.
constexpr qint64 NO_SERIAL_OUTPUT_FLAG = 0x2000000000LL;
// Marks of the serial scheduler per request letter, bits 58 to 63.
constexpr qint64 SERIAL_SCHEDULER_MASK = qint64(0xFC00000000000000ULL);

// Next-to-start rows: set on a row taken out of its queue.
constexpr qint64 NEXTTO_SET_ASIDE_FLAG = 0x100000;

// --- Masks that recur ---

// The kind of impulse.
constexpr qint64 KIND_MASK = START_BIT_FLAG | LAP_BIT_FLAG | STOP_BIT_FLAG;
// Not a valid timing event.
constexpr qint64 NOT_VALID_MASK = ANN_FLAG | SKIP_FLAG | SKIP_LAP_FLAG | MEMO_FLAG; // 0x1408020
// Default exclusion of the stored-event searches.
constexpr qint64 DEFAULT_EXCLUDED_MASK = NOT_VALID_MASK | SPEED_BIT_FLAG; // 0x1408030
// The same for the swimming program.
constexpr qint64 SWIMMING_EXCLUDED_MASK = DEFAULT_EXCLUDED_MASK | SWIMMING_MANUAL_FLAG; // 0x3408030
// An annulled event with any of these produces no output.
constexpr qint64 SILENT_ANNULLED_MASK = SKIP_FLAG | SKIP_LAP_FLAG | MEMO_FLAG; // 0x1408000
// Bits that change a result.
constexpr qint64 RESULT_RELEVANT_MASK =
    ANN_FLAG | NP_FLAG | NA_FLAG | SQ_FLAG | FG_FLAG | EL_FLAG | SKIP_FLAG | SKIP_LAP_FLAG | MEMO_FLAG; // 0x140b3a0
// An event with none of these gets a plain output letter.
constexpr qint64 PLAIN_OUTPUT_MASK = ANN_FLAG | NP_FLAG | NA_FLAG | SQ_FLAG | SKIP_FLAG; // 0x83a0
// Own event not from the app link: the masked value equals OWNER_FLAG.
constexpr qint64 OWN_EVENT_TEST_MASK = OWNER_FLAG | FROM_APP_LINK_FLAG; // 0x24000
// What stays when the serial scheduler marks are cleared.
constexpr qint64 KEEP_WITHOUT_SCHEDULER_MASK = ~SERIAL_SCHEDULER_MASK; // 0x3ffffffffffffff
// Events a count of valid events leaves out.
constexpr qint64 COUNT_EXCLUDED_MASK = ANN_FLAG | SKIP_FLAG | FORERUNNER_FLAG | USED_FORERUNNER_FLAG; // 0x188020
// The result marks that clear the serial scheduler marks when they change.
constexpr qint64 OUTPUT_STATUS_MASK = NP_FLAG | NA_FLAG | ANN_FLAG | SQ_FLAG;

// --- Logical channels ---

constexpr qint64 QSTART = 0;
constexpr qint64 QMAX_LAP_NUMBER = 61440;
constexpr qint64 QMANUAL = 65525;
constexpr qint64 QLAP_GENERIC = 65526;
constexpr qint64 QNO_LOGICAL_CHANNEL = 65531;
constexpr qint64 QAUX = 65534;
constexpr qint64 QSTOP = 65535;

// The kind bit of a logical channel: start, stop, or a lap channel (1 to
// 61440, and a negative channel, read as signed); 0 for every other channel,
// which keeps whatever kind bits the event has.
constexpr qint64 kindBitOf(qint64 logicalChannel)
{
    if (logicalChannel == QSTART)
        return START_BIT_FLAG;
    if (logicalChannel == QSTOP)
        return STOP_BIT_FLAG;
    if (logicalChannel <= QMAX_LAP_NUMBER)
        return LAP_BIT_FLAG;
    return 0;
}

// The flag word with the kind bits of its logical channel.
constexpr qint64 withKindBits(qint64 flag, qint64 logicalChannel)
{
    const qint64 kind = kindBitOf(logicalChannel);
    return kind ? ((flag & ~KIND_MASK) | kind) : flag;
}

// A valid timing event: none of ANN, SKIP, SKIP_LAP and MEMO.
constexpr bool isValidTiming(qint64 flag)
{
    return (flag & NOT_VALID_MASK) == 0;
}

constexpr bool isOwnEvent(qint64 flag)
{
    return (flag & OWN_EVENT_TEST_MASK) == OWNER_FLAG;
}

} // namespace Vq::Kov3::Dal::EventFlags
