#pragma once

#include "baseentity.h"
#include "entityshape.h"

namespace Vq::Kov3::Entities {

class Event;
class Race;

// A row of NextTos: one entry of the queue of athletes next to start or to arrive.
class NextTo : public BaseEntity
{
    Q_OBJECT
    Q_MOC_INCLUDE("event.h")
    Q_MOC_INCLUDE("race.h")
    VQ_KEY(QVariant, idNextTo, IdNextTo)
    VQ_COLUMN(qlonglong, RowIndex, RowIndex)
    VQ_COLUMN(qlonglong, BibNumber, BibNumber)
    VQ_COLUMN(qlonglong, Run, Run)
    VQ_COLUMN(qlonglong, LogicalChannel, LogicalChannel)
    VQ_OPTIONAL(qlonglong, Flag, Flag)
    VQ_OPTIONAL(qlonglong, Ticks, Ticks)
    VQ_RELATION(Race, idRace, IdRace)
    VQ_RELATION(Event, idEvent, IdEvent)

public:
    explicit NextTo(QObject *parent = nullptr);
    explicit NextTo(const QVariant &idNextTo, QObject *parent = nullptr);
    ~NextTo() override;
};

} // namespace Vq::Kov3::Entities
