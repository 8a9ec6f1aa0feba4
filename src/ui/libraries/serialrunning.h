#pragma once

#include "serialenum.h"

#include <boost/optional.hpp>

#include <QtGlobal>

namespace Vq::Kov3::UI {

// A dynamic output record of the serial link: 0 is the work record of the
// time output, 1 and 2 are the two running-time tracks. Each absent field
// means "not set".
struct SerialRunning
{
    // Track states.
    enum State : uint {
        Off = 0,
        WaitingStart = 1,
        Running = 2,
        StartKnown = 3,
        Stopped = 4,
        FinalShown = 5,
        ZeroShown = 6,
    };

    boost::optional<qint64> offset;
    boost::optional<qint64> start;
    boost::optional<qint64> stop;
    boost::optional<uint> rank;
    boost::optional<qint64> period;
    boost::optional<uint> bib;
    boost::optional<uint> stopBib;
    boost::optional<double> value1;
    boost::optional<double> value2;
    boost::optional<double> value3;
    boost::optional<qint64> value4;
    uint state = Off;
    boost::optional<uint> logicalChannel;
    boost::optional<uint> run;
    boost::optional<uint> secondNumber;
    boost::optional<uint> stopRun;
    boost::optional<uint> stopLogicalChannel;
    boost::optional<uint> port;
    bool active = false;
    boost::optional<char> kind;
    SerialPortInfo portInfo;

    // The time that the time output prints: the record's first field.
    boost::optional<qint64> &time() { return offset; }
    const boost::optional<qint64> &time() const { return offset; }
};

} // namespace Vq::Kov3::UI
