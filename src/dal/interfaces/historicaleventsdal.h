#pragma once

#include "basedal.h"
#include "historicalevent.h"

#include <QVariant>

namespace Vq::Kov3::Dal {

// Every stored version of the race's events, written by the database.
class HistoricalEventsDal
    : public virtual BaseDal<Entities::HistoricalEvent, QList<QSharedPointer<Entities::HistoricalEvent>>, qint64>
{
public:
    ~HistoricalEventsDal() override = default;

    virtual int count(const QVariant &idRace) = 0;
    // Whether the row id exists (in the race, when idRace is valid).
    virtual bool existsHistoricalEvent(const QVariant &idRace, int id) = 0;
    // The race's history row at position index (1 for the first), or null.
    virtual QSharedPointer<Entities::HistoricalEvent> getSingleByIdRace(const QString &idRace, int index,
                                                                        bool withRelations) = 0;
    // Up to count rows from position index on, in order; the list ends
    // before the first position that has no row.
    virtual QList<QSharedPointer<Entities::HistoricalEvent>> getRangeByIdRace(const QString &idRace, int index,
                                                                              int count) = 0;
};

} // namespace Vq::Kov3::Dal
