#pragma once

#include "serialenum.h"

#include <boost/optional.hpp>

#include <QtGlobal>

namespace Vq::Kov3::UI {

// A peer's request, read by the serial input interpreter and answered by the
// output scheduler. One request fills exactly one slot; the others stay zero.
// The scheduler looks at the pending flags in the order DC1, SYN, SUB, NAK.
struct SerialRequest
{
    // Event data (DC1).
    struct EventData
    {
        uint number = 0;
        uint bib = 0;
        boost::optional<uint> index; // the group, absent when the peer sent 0
        bool handled = false;
        bool pending = false;
        char id = 0;
        char code = 0;
        uint logicalChannel = 0;
        uint run = 0;
        SerialPortInfo replyPort;
    };
    // A status by code (SYN).
    struct Status
    {
        bool handled = false;
        bool pending = false;
        char id = 0;
        uint number = 0;
        char code[8] = {};
        SerialPortInfo replyPort;
    };
    // The cancellation of a request by its number (NAK).
    struct Cancel
    {
        bool handled = false;
        bool pending = false;
        char id = 0;
        char letter = 'C';
        uint number = 0;
    };
    // The group table (SUB).
    struct Groups
    {
        bool handled = false;
        bool pending = false;
        char id = 0;
        uint number = 0;
        SerialPortInfo replyPort;
    };

    EventData dc1;
    Status syn;
    Cancel nak;
    Groups sub;
};

} // namespace Vq::Kov3::UI
