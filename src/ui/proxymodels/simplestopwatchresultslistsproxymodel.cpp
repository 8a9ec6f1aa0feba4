#include "simplestopwatchresultslistsproxymodel.h"

namespace Vq::Kov3::UI {

SimpleStopwatchResultsListsProxyModel::SimpleStopwatchResultsListsProxyModel(QObject *parent)
    : ResultsListsProxyModel(parent)
{
}

SimpleStopwatchResultsListsProxyModel::~SimpleStopwatchResultsListsProxyModel() = default;

bool SimpleStopwatchResultsListsProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int timeRole = roleKey(QByteArrayLiteral("EventTime"));
    const qint64 leftTime = left.data(timeRole).toLongLong();
    const qint64 rightTime = right.data(timeRole).toLongLong();
    if (leftTime != rightTime)
        return leftTime < rightTime;
    const int indexRole = roleKey(QByteArrayLiteral("EventIndex"));
    return left.data(indexRole).toLongLong() < right.data(indexRole).toLongLong();
}

} // namespace Vq::Kov3::UI
