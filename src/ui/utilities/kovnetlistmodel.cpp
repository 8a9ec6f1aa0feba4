#include "kovnetlistmodel.h"

namespace Vq::Kov3::UI {

KovNetListModel::KovNetListModel(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
}

KovNetListModel::~KovNetListModel() = default;
} // namespace Vq::Kov3::UI
