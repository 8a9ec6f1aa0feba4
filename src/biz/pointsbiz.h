#pragma once

#include "basebiz.h"
#include "point.h"
#include "pointsdal.h"

namespace Vq::Kov3::Biz {

// The judges' points of the open race.
class PointsBiz : public BaseBiz<Entities::Point, QList<QSharedPointer<Entities::Point>>, QVariant, Dal::PointsDal>
{
public:
    PointsBiz();

    QList<QSharedPointer<Entities::Point>> listFilter(const QVariant &idRace);
};

} // namespace Vq::Kov3::Biz
