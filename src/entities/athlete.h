#pragma once

#include "baseentity.h"
#include "entityshape.h"

namespace Vq::Kov3::Entities {

class Race;
class StartingList;
class StartingListRelay;

// A row of Athletes: one athlete of a race, with bib and personal data.
class Athlete : public BaseEntity
{
    Q_OBJECT
    Q_MOC_INCLUDE("race.h")
    Q_MOC_INCLUDE("startinglist.h")
    Q_MOC_INCLUDE("startinglistrelay.h")
    VQ_KEY(QVariant, idAthlete, IdAthlete)
    VQ_OPTIONAL(qlonglong, BibNumber, BibNumber)
    VQ_OPTIONAL(QString, Surname, Surname)
    VQ_OPTIONAL(QString, Name, Name)
    VQ_OPTIONAL(QString, AuxiliaryName, AuxiliaryName)
    VQ_OPTIONAL(QString, Nation, Nation)
    VQ_OPTIONAL(QString, Sex, Sex)
    VQ_OPTIONAL(QString, BirthDate, BirthDate)
    VQ_OPTIONAL(QString, Category, Category)
    VQ_OPTIONAL(QString, GroupName, GroupName)
    VQ_OPTIONAL(QString, Club, Club)
    VQ_OPTIONAL(QString, Code, Code)
    VQ_OPTIONAL(QString, Notes, Notes)
    VQ_CHILDREN(StartingListRelay, StartingListRelays)
    VQ_RELATION(Race, idRace, IdRace)
    VQ_CHILDREN(StartingList, StartingLists)

public:
    explicit Athlete(QObject *parent = nullptr);
    explicit Athlete(const QVariant &idAthlete, QObject *parent = nullptr);
    ~Athlete() override;
};

} // namespace Vq::Kov3::Entities
