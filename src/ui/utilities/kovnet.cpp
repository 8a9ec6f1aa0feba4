#include "kovnet.h"

namespace Vq::Kov3::UI {

KovNet::KovNet(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
}

KovNet::~KovNet() = default;
} // namespace Vq::Kov3::UI
