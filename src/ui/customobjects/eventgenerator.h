#pragma once

#include "kov3enum.h"
#include "prototimingd.h"

#include <QObject>

namespace Vq::Kov3::UI {

// The impulse source of the desktop emulator: the tool bar's channel
// indicators, the multiport window and the manual synchronisation page turn
// presses and releases into timing impulses here. Each edge becomes one
// EventInput stamped at the moment of the call; the event intake receives it
// queued in its own thread and applies its filters there.
class EventGenerator : public QObject
{
    Q_OBJECT

public:
    // The physical channel each impulse carries.
    enum EventGeneratorType {
        EVT_GEN_TYPE_NONE = 0,
        EVT_GEN_TYPE_START_LINE = Kov3Enum::QSTART_LINE,
        EVT_GEN_TYPE_LAP_LINE = Kov3Enum::QLAP_LINE,
        EVT_GEN_TYPE_STOP_LINE = Kov3Enum::QSTOP_LINE,
        EVT_GEN_TYPE_AUX_LINE = Kov3Enum::QAUX_LINE,
        EVT_GEN_TYPE_START_KEY = Kov3Enum::QSTART_KEY,
        EVT_GEN_TYPE_LAP_KEY = Kov3Enum::QLAP_KEY,
        EVT_GEN_TYPE_STOP_KEY = Kov3Enum::QSTOP_KEY,
        EVT_GEN_TYPE_AUX_KEY = Kov3Enum::QAUX_KEY,
        EVT_GEN_TYPE_RADIO_START = Kov3Enum::QRADIO_CODE,
        EVT_GEN_TYPE_RADIO_LAP1,
        EVT_GEN_TYPE_RADIO_LAP2,
        EVT_GEN_TYPE_RADIO_LAP3,
        EVT_GEN_TYPE_RADIO_LAP4,
        EVT_GEN_TYPE_RADIO_LAP5,
        EVT_GEN_TYPE_RADIO_LAP6,
        EVT_GEN_TYPE_RADIO_LAP7,
        EVT_GEN_TYPE_RADIO_LAP8,
        EVT_GEN_TYPE_RADIO_LAP9,
        EVT_GEN_TYPE_RADIO_LAP10,
        EVT_GEN_TYPE_RADIO_LAP11,
        EVT_GEN_TYPE_RADIO_LAP12,
        EVT_GEN_TYPE_RADIO_LAP13,
        EVT_GEN_TYPE_RADIO_LAP14,
        EVT_GEN_TYPE_RADIO_STOP,
        EVT_GEN_TYPE_C0 = Kov3Enum::QC0_CODE,
        EVT_GEN_TYPE_C1 = Kov3Enum::QC1_CODE,
        EVT_GEN_TYPE_C3 = Kov3Enum::QC3_CODE,
        EVT_GEN_TYPE_C4 = Kov3Enum::QC4_CODE,
    };
    Q_ENUM(EventGeneratorType)

    // The identifier of an impulse that the timing unit did not number.
    static constexpr quint32 NoEventId = 0x7FFFFFFF;

    explicit EventGenerator(QObject *parent = nullptr);

    // The message for one edge, stamped now; generateEvent emits exactly this.
    static protoTimingd::EventInput makeEventInput(int type, bool isDown);

public Q_SLOTS:
    // isDown: a press (falling edge); otherwise a release (rising edge). The
    // multiport window passes channels without a name here (562, 565 to 569).
    void generateEvent(int type, bool isDown);

Q_SIGNALS:
    void signalEvent(protoTimingd::EventInput eventInput);
};

static_assert(EventGenerator::EVT_GEN_TYPE_RADIO_STOP == 191, "radio codes are a block of 16");

} // namespace Vq::Kov3::UI
