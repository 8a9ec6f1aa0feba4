#include "nexttoslistmodelex.h"

namespace Vq::Kov3::UI {

NextTosListModelEx::NextTosListModelEx(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
}

NextTosListModelEx::~NextTosListModelEx() = default;
} // namespace Vq::Kov3::UI
