#include "sema.h"

namespace Vq::Kov3::UI {

Sema::Sema(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
}

Sema::~Sema() = default;
} // namespace Vq::Kov3::UI
