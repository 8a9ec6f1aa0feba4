#include "athleteslistmodelex.h"

namespace Vq::Kov3::UI {

AthletesListModelEx::AthletesListModelEx(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
}

AthletesListModelEx::~AthletesListModelEx() = default;
} // namespace Vq::Kov3::UI
