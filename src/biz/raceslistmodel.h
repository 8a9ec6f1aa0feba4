#pragma once

#include "basemodel.h"
#include "configuration.h"
#include "race.h"
#include "racesbiz.h"

namespace Vq::Kov3::Biz {

// The races of the open race database.
class RacesListModel : public BaseListModel<Entities::Race, QList<QSharedPointer<Entities::Race>>, QVariant,
                                            Dal::RacesDal, RacesBiz>
{
    Q_OBJECT

public:
    using Base = BaseListModel<Entities::Race, QList<QSharedPointer<Entities::Race>>, QVariant, Dal::RacesDal,
                               RacesBiz>;

    explicit RacesListModel(QObject *parent = nullptr, Loader loader = Loader(), bool refreshNow = true);
    ~RacesListModel() override;

    VQ_LIST_MODEL_INVOKABLES(Entities::Race, QVariant)

protected:
    const Columns &columns() const override;
};

} // namespace Vq::Kov3::Biz
