#pragma once

#include "baseentity.h"
#include "entityshape.h"
#include "pointcolumns.h"

namespace Vq::Kov3::Entities {

// A row of HistoricalPoints: one state a judge's point has had, copied by the database's triggers.
class HistoricalPoint : public BaseEntity
{
    Q_OBJECT
    VQ_KEY(qlonglong, id, Id)
    VQ_COLUMN(QDateTime, Timestamp, Timestamp)
    VQ_COLUMN(QVariant, idPoint, IdPoint)
    VQ_COLUMN(QVariant, idRace, IdRace)
    VQ_COLUMN(qlonglong, RowIndex, RowIndex)
    VQ_POINT_COLUMNS

public:
    explicit HistoricalPoint(QObject *parent = nullptr);
    ~HistoricalPoint() override;
};

} // namespace Vq::Kov3::Entities
