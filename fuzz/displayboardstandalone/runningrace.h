#pragma once

// The open race as the displayboard reads it: its program kind and models.
#include <QObject>

namespace Vq::Kov3::UI {

class DisplayboardsListModelEx;
class GroupsListModelEx;
class RankingsListModelEx;

class RunningRace : public QObject
{
public:
    uint getProgramKind() const { return programKind; }
    uint programKind = 255;
    GroupsListModelEx *groupsModel = nullptr;
    RankingsListModelEx *realTimeRankingModel = nullptr;
    DisplayboardsListModelEx *displayboardsModel = nullptr;
};

} // namespace Vq::Kov3::UI
