#pragma once

#include "resultslistsproxymodel.h"

namespace Vq::Kov3::UI {

// The simple stopwatch's results in the order they were timed: by event time,
// equal times by event index.
class SimpleStopwatchResultsListsProxyModel : public ResultsListsProxyModel
{
    Q_OBJECT

public:
    explicit SimpleStopwatchResultsListsProxyModel(QObject *parent = nullptr);
    ~SimpleStopwatchResultsListsProxyModel() override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

} // namespace Vq::Kov3::UI
