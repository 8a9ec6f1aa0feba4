#pragma once

#include "basemodel.h"
#include "point.h"
#include "pointsbiz.h"
#include "race.h"

namespace Vq::Kov3::Biz {

// The judges' points of the open race.
class PointsListModel
    : public BaseListModel<Entities::Point, QList<QSharedPointer<Entities::Point>>, QVariant,
                           Dal::PointsDal, PointsBiz>
{
    Q_OBJECT

public:
    using Base = BaseListModel<Entities::Point, QList<QSharedPointer<Entities::Point>>, QVariant,
                               Dal::PointsDal, PointsBiz>;

    explicit PointsListModel(QObject *parent = nullptr, Loader loader = Loader(), bool refreshNow = true);
    ~PointsListModel() override;

    VQ_LIST_MODEL_INVOKABLES(Entities::Point, QVariant)

protected:
    const Columns &columns() const override;
};

} // namespace Vq::Kov3::Biz
