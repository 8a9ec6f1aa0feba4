#include "modem.h"

namespace Vq::Kov3::UI {

Modem::Modem(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
}

Modem::~Modem() = default;
} // namespace Vq::Kov3::UI
