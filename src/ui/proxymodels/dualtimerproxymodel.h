#pragma once

#include "sortfilterproxymodel.h"

#include <QVariantMap>

namespace Vq::Kov3::UI {

class DualTimerItemsListModelEx;

// A view of one dual-timer item list that passes additions, insertions,
// removals and timer values on to it. Over any other source, and for a row
// that is not a row of this proxy, the operations do nothing.
class DualTimerProxyModel : public SortFilterProxyModel
{
    Q_OBJECT

public:
    explicit DualTimerProxyModel(QObject *parent = nullptr);
    ~DualTimerProxyModel() override;

    Q_INVOKABLE void addQmlObject(const QVariantMap &entityMap);
    // row: a row of this proxy.
    Q_INVOKABLE void remove(int row);
    // row: a row of the source list, used as it is.
    Q_INVOKABLE void insert(int row, const QVariantMap &entityMap);
    // row: a row of this proxy.
    Q_INVOKABLE void setTimerValue(int row, int value);

private:
    DualTimerItemsListModelEx *items() const;
    int sourceRowOf(int row) const;
};

} // namespace Vq::Kov3::UI
