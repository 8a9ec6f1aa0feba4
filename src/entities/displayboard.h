#pragma once

#include "baseentity.h"
#include "entityshape.h"

namespace Vq::Kov3::Entities {

class Race;

// A row of Displayboards: which catalogue function one row of the displayboards shows.
class Displayboard : public BaseEntity
{
    Q_OBJECT
    Q_MOC_INCLUDE("race.h")
    VQ_KEY(QVariant, idDisplayboard, IdDisplayboard)
    VQ_COLUMN(qlonglong, RowIndex, RowIndex)
    VQ_COLUMN(qlonglong, DisplayboardIndex, DisplayboardIndex)
    VQ_OPTIONAL(QString, IPAddress, IPAddress)
    VQ_OPTIONAL(qlonglong, Data, Data)
    VQ_RELATION(Race, idRace, IdRace)

public:
    explicit Displayboard(QObject *parent = nullptr);
    explicit Displayboard(const QVariant &idDisplayboard, QObject *parent = nullptr);
    ~Displayboard() override;
};

} // namespace Vq::Kov3::Entities
