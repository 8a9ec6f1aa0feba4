#pragma once

#include "eventflags.h"

#include <QVariant>
#include <QtGlobal>

#include <boost/optional.hpp>

namespace Vq::Kov3::UI {

// What the program workers are told about an event changed outside them.
struct EventChange
{
    // Flag bits of an event.
    static constexpr quint32 AuxBit = Dal::EventFlags::AUX_BIT_FLAG;
    static constexpr quint32 Annulled = Dal::EventFlags::ANN_FLAG;
    // skipped, skipped lap, memory only
    static constexpr quint32 NotCounted = Dal::EventFlags::SILENT_ANNULLED_MASK;
    // annulled, did not start, disqualified
    static constexpr quint32 OutOfRace = Dal::EventFlags::ANN_FLAG | Dal::EventFlags::NP_FLAG | Dal::EventFlags::SQ_FLAG;

    quint32 bibNumber = 0;
    quint32 run = 0;
    quint32 logicalChannel = 0;
    boost::optional<int> aux;
    quint32 flag = 0;
    // The event itself, as the workers compare it in their mailbox.
    QVariant event;
};

} // namespace Vq::Kov3::UI
