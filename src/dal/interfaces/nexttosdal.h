#pragma once

#include "basedal.h"
#include "nextto.h"

#include <boost/optional.hpp>

namespace Vq::Kov3::Dal {

// The next-to-start queues of a race, one per logical channel.
class NextTosDal : public virtual BaseDal<Entities::NextTo, QList<QSharedPointer<Entities::NextTo>>, QVariant>
{
public:
    ~NextTosDal() override = default;

    // One entry of a queue: the first or last (no bib), the entry of a bib, or
    // the entry after (forward) or before a bib in a channel's queue. Entries
    // set aside are skipped; null when none qualifies.
    virtual QSharedPointer<Entities::NextTo> getNextTo(const QVariant &idRace,
                                                       const boost::optional<int> &logicalChannel,
                                                       bool onlyLapChannels, const boost::optional<int> &bibNumber,
                                                       const boost::optional<bool> &forward) = 0;
    // The active entry of a bib, run and channel, or null.
    virtual QSharedPointer<Entities::NextTo> existsNextTo(const QVariant &idRace, int bibNumber, int run,
                                                          int logicalChannel) = 0;
    // Places a new entry in its channel's queue (by Ticks, then bib), moves the
    // later entries down and returns the position, also set on the entry.
    virtual qint64 setRowIndex(const QVariant &idRace, QSharedPointer<Entities::NextTo> entry) = 0;
};

} // namespace Vq::Kov3::Dal
