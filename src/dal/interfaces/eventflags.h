#pragma once

#include <QtGlobal>

// Names of the bits of an event's Flag that the event queries test.
namespace Vq::Kov3::Dal::EventFlags {

constexpr qint64 START_BIT_FLAG = 0x1;
constexpr qint64 LAP_BIT_FLAG = 0x2;
constexpr qint64 STOP_BIT_FLAG = 0x4;
constexpr qint64 AUX_BIT_FLAG = 0x8;
constexpr qint64 SPEED_BIT_FLAG = 0x10;
constexpr qint64 ANN_FLAG = 0x20;
constexpr qint64 KEYB_FLAG = 0x40;
constexpr qint64 NP_FLAG = 0x80;
constexpr qint64 NA_FLAG = 0x100;
constexpr qint64 SQ_FLAG = 0x200;
constexpr qint64 AUTO_FLAG = 0x800;
constexpr qint64 FG_FLAG = 0x1000;
constexpr qint64 EL_FLAG = 0x2000;
constexpr qint64 SKIP_FLAG = 0x8000;
constexpr qint64 OWNER_FLAG = 0x20000;
constexpr qint64 FORERUNNER_FLAG = 0x80000;
constexpr qint64 USED_FORERUNNER_FLAG = 0x100000;
constexpr qint64 SKIP_LAP_FLAG = 0x400000;
constexpr qint64 MEMO_FLAG = 0x1000000;

// Next-to-start rows: set on a row taken out of its queue.
constexpr qint64 NEXTTO_SET_ASIDE_FLAG = 0x100000;
// Raw events: set once the event is stored in the race database.
constexpr qint64 RAW_EVENT_CONFIRMED_FLAG = 0x200000;

} // namespace Vq::Kov3::Dal::EventFlags
