#include "rundefinitionslistmodelex.h"

namespace Vq::Kov3::UI {

RunDefinitionsListModelEx::RunDefinitionsListModelEx(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
}

RunDefinitionsListModelEx::~RunDefinitionsListModelEx() = default;
} // namespace Vq::Kov3::UI
