#pragma once

#include <QByteArray>
#include <QHash>
#include <QJSValue>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSortFilterProxyModel>
#include <QVariantList>
#include <QVariantMap>

namespace Vq::Kov3::UI {

// The sorted, filtered view that every QML list page declares. Roles are
// given by name and resolved against the source once the element is complete
// (and again whenever the source changes); a subclass filters in acceptRow;
// filterString is a text filter over one role or over all of them; rows are
// read from JavaScript through get, getData and count.
//
// QML writes the filter properties first and source last: before completion a
// setter only stores its value, and the first filtering happens with the source.
class SortFilterProxyModel : public QSortFilterProxyModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QObject *source READ source WRITE setSource)
    Q_PROPERTY(QByteArray sortRole READ getSortRole WRITE setSortRoleName NOTIFY sortRoleOChanged)
    Q_PROPERTY(Qt::SortOrder sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)
    Q_PROPERTY(QVariantList sortRoles READ getSortRoles WRITE setSortRoles NOTIFY sortRoleOChanged)
    Q_PROPERTY(QByteArray filterRole READ getFilterRole WRITE setFilterRoleName NOTIFY filterRoleOChanged)
    Q_PROPERTY(QString filterString READ filterString WRITE setFilterString NOTIFY filterStringChanged)

public:
    explicit SortFilterProxyModel(QObject *parent = nullptr);
    ~SortFilterProxyModel() override;

    int count() const;
    QObject *source() const;
    void setSource(QObject *source);
    QByteArray getSortRole() const { return sortRoleName; }
    void setSortRoleName(const QByteArray &role);
    void setSortOrder(Qt::SortOrder order);
    QVariantList getSortRoles() const { return sortRoleList; }
    void setSortRoles(const QVariantList &roles);
    QByteArray getFilterRole() const { return filterRoleName; }
    void setFilterRoleName(const QByteArray &role);
    QString filterString() const;
    void setFilterString(const QString &filter);
    bool isCompleted() const { return completed; }

    Q_INVOKABLE QJSValue get(int idx) const;
    Q_INVOKABLE QString getData(int idx, const QByteArray &roleName) const;
    Q_INVOKABLE QVariantMap getData(int idx) const;
    Q_INVOKABLE int roleKey(const QByteArray &role) const;
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void resetCount();

    QHash<int, QByteArray> roleNames() const override;

    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void countChanged();
    void sortRoleOChanged();
    void sortOrderChanged();
    void filterRoleOChanged();
    void filterStringChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    // The subclass's own filter; the base accepts every row.
    virtual bool acceptRow(int sourceRow, const QModelIndex &sourceParent) const;

    // The text filter of filterString alone.
    bool textFilterAccepts(int sourceRow, const QModelIndex &sourceParent) const;
    // The source's value of a role (by number) at a source row, column 0.
    QVariant sourceValue(int sourceRow, const QModelIndex &sourceParent, int role) const;
    // The same ordering of two values that the single-role sort uses.
    bool valueLessThan(const QVariant &left, const QVariant &right) const;
    // The setter of a filter property of the race-data proxies: an equal
    // value does nothing (false); otherwise the value is stored and, once the
    // element is complete, every row is tested again. The caller signals.
    bool storeFilterValue(QVariant &member, const QVariant &value);
    // Called whenever the source's role table may have changed, so that a
    // subclass resolves its own role names again.
    virtual void sourceRolesChanged() {}

private:
    void applyRoleNames(bool onlyWhenDifferent);
    void onSourceModelChanged();
    void cacheRoles() const;

    QByteArray sortRoleName;
    QByteArray filterRoleName;
    QVariantList sortRoleList;
    bool completed = false;

    // Role names of the source, by name, for the current source only.
    mutable QHash<QByteArray, int> m_roleByName;
    mutable QHash<int, QByteArray> m_roleNames;
    mutable const QAbstractItemModel *m_rolesOf = nullptr;
    mutable bool m_rolesValid = false;
    QMetaObject::Connection m_resetConnection;
};

} // namespace Vq::Kov3::UI
