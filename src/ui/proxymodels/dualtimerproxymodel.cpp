#include "dualtimerproxymodel.h"

#include "dualtimeritemslistmodelex.h"

namespace Vq::Kov3::UI {

DualTimerProxyModel::DualTimerProxyModel(QObject *parent)
    : SortFilterProxyModel(parent)
{
}

DualTimerProxyModel::~DualTimerProxyModel() = default;

DualTimerItemsListModelEx *DualTimerProxyModel::items() const
{
    return qobject_cast<DualTimerItemsListModelEx *>(sourceModel());
}

int DualTimerProxyModel::sourceRowOf(int row) const
{
    return mapToSource(index(row, 0)).row();
}

void DualTimerProxyModel::addQmlObject(const QVariantMap &entityMap)
{
    if (DualTimerItemsListModelEx *list = items())
        list->addQmlObject(entityMap);
}

void DualTimerProxyModel::remove(int row)
{
    DualTimerItemsListModelEx *list = items();
    const int sourceRow = sourceRowOf(row);
    // A row the proxy does not show removes nothing.
    if (list && sourceRow >= 0)
        list->remove(sourceRow);
}

void DualTimerProxyModel::insert(int row, const QVariantMap &entityMap)
{
    if (DualTimerItemsListModelEx *list = items())
        list->insert(row, entityMap);
}

void DualTimerProxyModel::setTimerValue(int row, int value)
{
    DualTimerItemsListModelEx *list = items();
    const int sourceRow = sourceRowOf(row);
    if (list && sourceRow >= 0)
        list->setTimerValue(sourceRow, value);
}

} // namespace Vq::Kov3::UI
