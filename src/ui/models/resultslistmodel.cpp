#include "resultslistmodel.h"

namespace Vq::Kov3::UI {

ResultsListModel::ResultsListModel(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
}

ResultsListModel::~ResultsListModel() = default;
} // namespace Vq::Kov3::UI
