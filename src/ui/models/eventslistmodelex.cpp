#include "eventslistmodelex.h"

namespace Vq::Kov3::UI {

EventsListModelEx::EventsListModelEx(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
}

EventsListModelEx::~EventsListModelEx() = default;
} // namespace Vq::Kov3::UI
