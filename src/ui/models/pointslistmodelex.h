#pragma once

#include "pointslistmodel.h"

namespace Vq::Kov3::UI {

class RunningRace;

// The judges' points of the open race ("PointModel"): the generic list of
// points, filled with the points of the race it was built for.
class PointsListModelEx : public Biz::PointsListModel
{
    Q_OBJECT

public:
    explicit PointsListModelEx(RunningRace *race, QObject *parent = nullptr);
    ~PointsListModelEx() override;

    RunningRace *race() const { return m_race; }

private:
    RunningRace *m_race;
};

} // namespace Vq::Kov3::UI
