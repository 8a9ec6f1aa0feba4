#include "resultslistsproxymodel.h"

namespace Vq::Kov3::UI {

ResultsListsProxyModel::ResultsListsProxyModel(QObject *parent)
    : SortFilterProxyModel(parent)
{
}

ResultsListsProxyModel::~ResultsListsProxyModel() = default;

} // namespace Vq::Kov3::UI
