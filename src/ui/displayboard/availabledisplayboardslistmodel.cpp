#include "availabledisplayboardslistmodel.h"

namespace Vq::Kov3::UI {

AvailableDisplayboardsListModel::AvailableDisplayboardsListModel(RunningRace *race, RunningDisplayboard *displayboard, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
    Q_UNUSED(displayboard)
}

AvailableDisplayboardsListModel::~AvailableDisplayboardsListModel() = default;
} // namespace Vq::Kov3::UI
