#pragma once

#include "baseentity.h"
#include "entityshape.h"

namespace Vq::Kov3::Entities {

class Athlete;
class StartingList;

// A row of StartingListRelays: one member of a relay entry: a starting-list row and one athlete who runs it.
class StartingListRelay : public BaseEntity
{
    Q_OBJECT
    Q_MOC_INCLUDE("athlete.h")
    Q_MOC_INCLUDE("startinglist.h")
    VQ_KEY(QVariant, idStartingListRelay, IdStartingListRelay)
    VQ_RELATION(StartingList, idStartingList, IdStartingList)
    VQ_RELATION(Athlete, idAthlete, IdAthlete)

public:
    explicit StartingListRelay(QObject *parent = nullptr);
    ~StartingListRelay() override;
};

} // namespace Vq::Kov3::Entities
