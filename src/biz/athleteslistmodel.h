#pragma once

#include "basemodel.h"
#include "athlete.h"
#include "athletesbiz.h"
#include "race.h"

namespace Vq::Kov3::Biz {

// The athletes (entrants) of the open race.
class AthletesListModel
    : public BaseListModel<Entities::Athlete, QList<QSharedPointer<Entities::Athlete>>, QVariant,
                           Dal::AthletesDal, AthletesBiz>
{
    Q_OBJECT

public:
    using Base = BaseListModel<Entities::Athlete, QList<QSharedPointer<Entities::Athlete>>, QVariant,
                               Dal::AthletesDal, AthletesBiz>;

    explicit AthletesListModel(QObject *parent = nullptr, Loader loader = Loader(), bool refreshNow = true);
    ~AthletesListModel() override;

    VQ_LIST_MODEL_INVOKABLES(Entities::Athlete, QVariant)

protected:
    const Columns &columns() const override;
};

} // namespace Vq::Kov3::Biz
