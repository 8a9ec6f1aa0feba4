#pragma once

#include "baseentity.h"
#include "entityshape.h"
#include "eventcolumns.h"

namespace Vq::Kov3::Entities {

class NextTo;
class Race;

// A row of Events: one timing event of a race; also carries the impulses of the raw-events database.
class Event : public BaseEntity
{
    Q_OBJECT
    Q_MOC_INCLUDE("nextto.h")
    Q_MOC_INCLUDE("race.h")
    VQ_KEY(QVariant, idEvent, IdEvent)
    VQ_EVENT_COLUMNS
    VQ_CHILDREN(NextTo, NextTos)
    VQ_RELATION(Race, idRace, IdRace)

public:
    explicit Event(QObject *parent = nullptr);
    explicit Event(const QVariant &idEvent, QObject *parent = nullptr);
    ~Event() override;
};

} // namespace Vq::Kov3::Entities
