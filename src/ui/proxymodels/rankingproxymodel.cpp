#include "rankingproxymodel.h"

namespace Vq::Kov3::UI {

RankingProxyModel::RankingProxyModel(QObject *parent)
    : SortFilterProxyModel(parent)
{
}

RankingProxyModel::~RankingProxyModel() = default;

void RankingProxyModel::setRankingSet(const QVariant &value)
{
    if (storeFilterValue(m_rankingSet, value))
        Q_EMIT rankingSetChanged();
}

void RankingProxyModel::setLogicalChannel(const QVariant &value)
{
    if (storeFilterValue(m_logicalChannel, value))
        Q_EMIT logicalChannelChanged();
}

void RankingProxyModel::setRun(const QVariant &value)
{
    if (storeFilterValue(m_run, value))
        Q_EMIT runChanged();
}

namespace {
bool rankingProxyPasses(const QVariant &filter, const QVariant &value)
{
    return !filter.isValid() || filter.isNull() || value == filter;
}
} // namespace

bool RankingProxyModel::acceptRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return rankingProxyPasses(m_rankingSet, sourceValue(sourceRow, sourceParent, roleKey(QByteArrayLiteral("idRankingSet"))))
        && rankingProxyPasses(m_run, sourceValue(sourceRow, sourceParent, roleKey(QByteArrayLiteral("Run"))))
        && rankingProxyPasses(m_logicalChannel,
                              sourceValue(sourceRow, sourceParent, roleKey(QByteArrayLiteral("LogicalChannel"))));
}

} // namespace Vq::Kov3::UI
