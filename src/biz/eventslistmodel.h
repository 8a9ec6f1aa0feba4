#pragma once

#include "basemodel.h"
#include "event.h"
#include "eventsbiz.h"
#include "race.h"

namespace Vq::Kov3::Biz {

// The timing events of the open race; the events model of the timing
// programs builds on it.
class EventsListModel : public BaseListModel<Entities::Event, QList<QSharedPointer<Entities::Event>>, QVariant,
                                             Dal::EventsDal, EventsBiz>
{
    Q_OBJECT

public:
    using Base = BaseListModel<Entities::Event, QList<QSharedPointer<Entities::Event>>, QVariant, Dal::EventsDal,
                               EventsBiz>;

    explicit EventsListModel(QObject *parent = nullptr, Loader loader = Loader(), bool refreshNow = true);
    ~EventsListModel() override;

    VQ_LIST_MODEL_INVOKABLES(Entities::Event, QVariant)

protected:
    const Columns &columns() const override;
};

} // namespace Vq::Kov3::Biz
