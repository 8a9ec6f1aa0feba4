#include "pointslistmodel.h"

namespace Vq::Kov3::Biz {

using Entities::Point;

PointsListModel::PointsListModel(QObject *parent, Loader loader, bool refreshNow)
    : Base(parent, std::move(loader), refreshNow)
{
}

PointsListModel::~PointsListModel() = default;

const PointsListModel::Columns &PointsListModel::columns() const
{
    static const Columns table{
        VQ_MODEL_ID(Point, idPoint, IdPoint),
        VQ_MODEL_COLUMN(Point, RowIndex, RowIndex),
        VQ_MODEL_COLUMN(Point, BibNumber, BibNumber),
        VQ_MODEL_COLUMN(Point, Run, Run),
        VQ_MODEL_COLUMN(Point, LogicCh, LogicCh),
        VQ_MODEL_COLUMN(Point, Judge, Judge),
        VQ_MODEL_COLUMN(Point, Flag, Flag),
        VQ_MODEL_COLUMN(Point, Value, Value),
        VQ_MODEL_COLUMN(Point, Extra, Extra),
        VQ_MODEL_COLUMN(Point, idRace, IdRace),
    };
    return table;
}

} // namespace Vq::Kov3::Biz
