#include "displayboardslistmodelex.h"

namespace Vq::Kov3::UI {

DisplayboardsListModelEx::DisplayboardsListModelEx(RunningRace *race, RunningDisplayboard *displayboard, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
    Q_UNUSED(displayboard)
}

DisplayboardsListModelEx::~DisplayboardsListModelEx() = default;
} // namespace Vq::Kov3::UI
