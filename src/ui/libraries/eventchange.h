#pragma once

#include <QVariant>
#include <QtGlobal>

#include <boost/optional.hpp>

namespace Vq::Kov3::UI {

// What the program workers are told about an event changed outside them.
struct EventChange
{
    // Flag bits of an event.
    static constexpr quint32 AuxBit = 0x8;
    static constexpr quint32 Annulled = 0x20;
    static constexpr quint32 NotCounted = 0x1408000; // skipped, skipped lap, memory only
    static constexpr quint32 OutOfRace = 0x2a0;      // annulled, did not start, disqualified

    quint32 bibNumber = 0;
    quint32 run = 0;
    quint32 logicalChannel = 0;
    boost::optional<int> aux;
    quint32 flag = 0;
    // The event itself, as the workers compare it in their mailbox.
    QVariant event;
};

} // namespace Vq::Kov3::UI
