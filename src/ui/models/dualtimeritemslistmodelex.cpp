#include "dualtimeritemslistmodelex.h"

#include "dualtimeritem.h"

namespace Vq::Kov3::UI {

DualTimerItemsListModelEx::DualTimerItemsListModelEx(QObject *parent)
    : QAbstractListModel(parent)
{
}

DualTimerItemsListModelEx::~DualTimerItemsListModelEx() = default;

int DualTimerItemsListModelEx::rowCount(const QModelIndex &) const
{
    return 0;
}

QVariant DualTimerItemsListModelEx::data(const QModelIndex &, int) const
{
    return QVariant();
}

bool DualTimerItemsListModelEx::addQmlObject(const QVariantMap &)
{
    return false;
}

void DualTimerItemsListModelEx::insert(int, const QVariantMap &) {}

DualTimerItemsListModelEx::DualTimerItemPtr DualTimerItemsListModelEx::remove(int)
{
    return {};
}

void DualTimerItemsListModelEx::setTimerValue(int, int) {}

} // namespace Vq::Kov3::UI
