#pragma once

#include <QStringList>

namespace Vq::Kov3::UI {

// The calls made into parts of the program that are still to be written
// (ranking rows, serial records, board rows, printouts): each of their entry
// points notes its call here, in the order made, so that what the events
// model asks of them can be checked before they exist.
class PendingCalls
{
public:
    static void record(const QString &call);
    // Every call noted since the last take, oldest first.
    static QStringList take();
};

} // namespace Vq::Kov3::UI
