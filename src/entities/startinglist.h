#pragma once

#include "baseentity.h"
#include "entityshape.h"

namespace Vq::Kov3::Entities {

class Athlete;
class Race;
class StartingListRelay;

// A row of StartingLists: one row of a starting list: a bib in a run, with heat, lane, order and start time.
class StartingList : public BaseEntity
{
    Q_OBJECT
    Q_MOC_INCLUDE("athlete.h")
    Q_MOC_INCLUDE("race.h")
    Q_MOC_INCLUDE("startinglistrelay.h")
    VQ_KEY(QVariant, idStartingList, IdStartingList)
    VQ_OPTIONAL(qlonglong, BibNumber, BibNumber)
    VQ_OPTIONAL(qlonglong, Run, Run)
    VQ_OPTIONAL(qlonglong, Heat, Heat)
    VQ_OPTIONAL(qlonglong, Lane, Lane)
    VQ_OPTIONAL(qlonglong, RowIndex, RowIndex)
    VQ_OPTIONAL(QString, Notes, Notes)
    VQ_OPTIONAL(QDateTime, StartTime, StartTime)
    VQ_OPTIONAL(QDateTime, Gap, Gap)
    VQ_OPTIONAL(qlonglong, Aux, Aux)
    VQ_OPTIONAL(qlonglong, Reference, Reference)
    VQ_CHILDREN(StartingListRelay, StartingListRelays)
    VQ_RELATION(Race, idRace, IdRace)
    VQ_RELATION(Athlete, idAthlete, IdAthlete)

public:
    explicit StartingList(QObject *parent = nullptr);
    explicit StartingList(const QVariant &idStartingList, QObject *parent = nullptr);
    ~StartingList() override;
};

} // namespace Vq::Kov3::Entities
