#pragma once

#include "basemodel.h"
#include "displayboard.h"
#include "displayboardsbiz.h"
#include "race.h"

namespace Vq::Kov3::Biz {

// The board rows of a race: which catalogue function each board row shows.
class DisplayboardsListModel
    : public BaseListModel<Entities::Displayboard, QList<QSharedPointer<Entities::Displayboard>>, QVariant,
                           Dal::DisplayboardsDal, DisplayboardsBiz>
{
    Q_OBJECT

public:
    using Base = BaseListModel<Entities::Displayboard, QList<QSharedPointer<Entities::Displayboard>>, QVariant,
                               Dal::DisplayboardsDal, DisplayboardsBiz>;

    explicit DisplayboardsListModel(QObject *parent = nullptr, Loader loader = Loader(), bool refreshNow = true);
    ~DisplayboardsListModel() override;

    VQ_LIST_MODEL_INVOKABLES(Entities::Displayboard, QVariant)

protected:
    const Columns &columns() const override;
};

} // namespace Vq::Kov3::Biz
