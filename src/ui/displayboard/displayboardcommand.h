#pragma once

#include <memory>
#include <QtGlobal>

#include <boost/optional.hpp>

namespace Vq::Kov3::UI {

// One command for the displayboards: what to show (operation), of whom (bib,
// run, logical channel, group) and on which track.
struct DisplayboardCommand
{
    boost::optional<quint32> bib;
    boost::optional<quint32> tick;
    boost::optional<quint32> group;
    boost::optional<quint32> value1;
    boost::optional<quint32> value2;
    boost::optional<quint32> value3;
    boost::optional<quint32> value4;
    boost::optional<qint64> time;
    std::shared_ptr<void> data;
    qint32 displayMode = 0;
    qint32 displayType = 255; // unset
    qint32 track = 0;
    qint32 operation = 0;
    qint32 run = 0;
    qint32 logicalChannel = 0;
    quint8 flag = 1;
    quint8 listQuery = 0;
};

} // namespace Vq::Kov3::UI
