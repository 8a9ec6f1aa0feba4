#pragma once

#include "baseentity.h"
#include "entityshape.h"
#include "eventcolumns.h"

namespace Vq::Kov3::Entities {

// A row of HistoricalEvents: one state an event has had, copied by the database's triggers. The event and
// the race are plain ids, so the history outlives its event.
class HistoricalEvent : public BaseEntity
{
    Q_OBJECT
    VQ_KEY(qlonglong, id, Id)
    VQ_COLUMN(QDateTime, Timestamp, Timestamp)
    VQ_COLUMN(QVariant, idEvent, IdEvent)
    VQ_COLUMN(QVariant, idRace, IdRace)
    VQ_EVENT_COLUMNS

public:
    explicit HistoricalEvent(QObject *parent = nullptr);
    ~HistoricalEvent() override;
};

} // namespace Vq::Kov3::Entities
