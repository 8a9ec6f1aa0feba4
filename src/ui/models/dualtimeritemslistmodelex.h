#pragma once

#include <QAbstractListModel>
#include <QSharedPointer>
#include <QVariantMap>

namespace Vq::Kov3::Entities {
class DualTimerItem;
}

namespace Vq::Kov3::UI {

// One dual-timer item list of the dual-timer program. Only the operations that
// the dual-timer proxy passes on are here yet, and they keep nothing: the
// program's lists come with the result and run models.
class DualTimerItemsListModelEx : public QAbstractListModel
{
    Q_OBJECT

public:
    using DualTimerItemPtr = QSharedPointer<Entities::DualTimerItem>;

    explicit DualTimerItemsListModelEx(QObject *parent = nullptr);
    ~DualTimerItemsListModelEx() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // A new item built from a map keyed by column names.
    virtual bool addQmlObject(const QVariantMap &entityMap);
    // A new item at a source row.
    virtual void insert(int row, const QVariantMap &entityMap);
    // Takes the item at a source row out of the list and the database.
    virtual DualTimerItemPtr remove(int row);
    // The item's timer value, when it differs; nothing for a row outside the list.
    virtual void setTimerValue(int row, int value);
};

} // namespace Vq::Kov3::UI
