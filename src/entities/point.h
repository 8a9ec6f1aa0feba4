#pragma once

#include "baseentity.h"
#include "entityshape.h"
#include "pointcolumns.h"

namespace Vq::Kov3::Entities {

class Race;

// A row of Points: one entry of judges' points of a race.
class Point : public BaseEntity
{
    Q_OBJECT
    Q_MOC_INCLUDE("race.h")
    VQ_KEY(QVariant, idPoint, IdPoint)
    VQ_COLUMN(qlonglong, RowIndex, RowIndex)
    VQ_POINT_COLUMNS
    VQ_RELATION(Race, idRace, IdRace)

public:
    explicit Point(QObject *parent = nullptr);
    explicit Point(const QVariant &idPoint, QObject *parent = nullptr);
    ~Point() override;
};

} // namespace Vq::Kov3::Entities
