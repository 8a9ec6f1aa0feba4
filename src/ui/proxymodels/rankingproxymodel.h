#pragma once

#include "sortfilterproxymodel.h"

#include <QVariant>

namespace Vq::Kov3::UI {

// A ranking (or the live ranking) of one ranking set, passage and run. Also
// built by native code: filters, sort order and role, then the source, then
// componentComplete.
class RankingProxyModel : public SortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QVariant rankingSet READ getRankingSet WRITE setRankingSet NOTIFY rankingSetChanged)
    Q_PROPERTY(QVariant logicalChannel READ getLogicalChannel WRITE setLogicalChannel NOTIFY logicalChannelChanged)
    Q_PROPERTY(QVariant run READ getRun WRITE setRun NOTIFY runChanged)

public:
    explicit RankingProxyModel(QObject *parent = nullptr);
    ~RankingProxyModel() override;

    QVariant getRankingSet() const { return m_rankingSet; }
    void setRankingSet(const QVariant &value);
    QVariant getLogicalChannel() const { return m_logicalChannel; }
    void setLogicalChannel(const QVariant &value);
    QVariant getRun() const { return m_run; }
    void setRun(const QVariant &value);

Q_SIGNALS:
    void rankingSetChanged();
    void runChanged();
    void logicalChannelChanged();

protected:
    bool acceptRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QVariant m_rankingSet;
    QVariant m_run;
    QVariant m_logicalChannel;
};

} // namespace Vq::Kov3::UI
