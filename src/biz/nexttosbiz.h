#pragma once

#include "basebiz.h"
#include "nextto.h"
#include "nexttosdal.h"

#include <boost/optional.hpp>

namespace Vq::Kov3::Biz {

// The next-to-start queues of the open race.
class NextTosBiz
    : public BaseBiz<Entities::NextTo, QList<QSharedPointer<Entities::NextTo>>, QVariant, Dal::NextTosDal>
{
public:
    NextTosBiz();

    // The neighbouring entry of a queue, or null.
    QSharedPointer<Entities::NextTo> getNextTo(const QVariant &idRace, const boost::optional<int> &logicalChannel,
                                               bool lapChannelsOnly, const boost::optional<int> &bibNumber,
                                               const boost::optional<bool> &next);
    // The entry of that bib, run and channel, or null.
    QSharedPointer<Entities::NextTo> existsNextTo(const QVariant &idRace, int bibNumber, int run, int logicalChannel);
    // The queue position given to the entry (also written into it).
    qint64 setRowIndex(const QVariant &idRace, const QSharedPointer<Entities::NextTo> &nextTo);
};

} // namespace Vq::Kov3::Biz
