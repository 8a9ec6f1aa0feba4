#include "sortfilterproxymodel.h"

#include <QDateTime>
#include <QJSEngine>
#include <QQmlEngine>
#include <QRegularExpression>

namespace Vq::Kov3::UI {

SortFilterProxyModel::SortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    connect(this, &QSortFilterProxyModel::rowsInserted, this, &SortFilterProxyModel::countChanged);
    connect(this, &QSortFilterProxyModel::rowsRemoved, this, &SortFilterProxyModel::countChanged);
    connect(this, &QSortFilterProxyModel::sourceModelChanged, this, &SortFilterProxyModel::onSourceModelChanged);
}

SortFilterProxyModel::~SortFilterProxyModel() = default;

int SortFilterProxyModel::count() const
{
    return rowCount(QModelIndex());
}

QObject *SortFilterProxyModel::source() const
{
    return sourceModel();
}

void SortFilterProxyModel::setSource(QObject *source)
{
    setSourceModel(qobject_cast<QAbstractItemModel *>(source));
    if (completed)
        applyRoleNames(false);
}

void SortFilterProxyModel::setSortRoleName(const QByteArray &role)
{
    if (role == sortRoleName)
        return;
    sortRoleName = role;
    if (completed)
        setSortRole(roleKey(role));
    Q_EMIT sortRoleOChanged();
}

void SortFilterProxyModel::setSortOrder(Qt::SortOrder order)
{
    sort(0, order);
    Q_EMIT sortOrderChanged();
}

void SortFilterProxyModel::setSortRoles(const QVariantList &roles)
{
    if (roles == sortRoleList)
        return;
    sortRoleList = roles;
    // An empty list leaves the single sort role as it is.
    if (!roles.isEmpty()) {
        sortRoleName = roles.first().toByteArray();
        if (completed)
            setSortRole(roleKey(sortRoleName));
    }
    // Ties are now broken by other roles: order the rows again.
    if (completed && sortColumn() >= 0)
        invalidate();
    Q_EMIT sortRoleOChanged();
}

void SortFilterProxyModel::setFilterRoleName(const QByteArray &role)
{
    if (role == filterRoleName)
        return;
    filterRoleName = role;
    if (completed)
        setFilterRole(roleKey(role));
    Q_EMIT filterRoleOChanged();
}

QString SortFilterProxyModel::filterString() const
{
    return filterRegularExpression().pattern();
}

void SortFilterProxyModel::setFilterString(const QString &filter)
{
    setFilterRegularExpression(QRegularExpression(filter));
    Q_EMIT filterStringChanged();
}

QJSValue SortFilterProxyModel::get(int idx) const
{
    QJSEngine *engine = qmlEngine(this);
    if (!engine)
        return QJSValue();
    QJSValue value = engine->newObject();
    if (idx < 0 || idx >= count())
        return value;
    const QModelIndex at = index(idx, 0);
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        value.setProperty(QString::fromUtf8(it.value()), data(at, it.key()).toString());
    return value;
}

QString SortFilterProxyModel::getData(int idx, const QByteArray &roleName) const
{
    const int role = roleKey(roleName);
    if (idx < 0 || idx >= count() || role < 0)
        return QString();
    return data(index(idx, 0), role).toString();
}

QVariantMap SortFilterProxyModel::getData(int idx) const
{
    QVariantMap map;
    if (idx < 0 || idx >= count())
        return map;
    const QModelIndex at = index(idx, 0);
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QVariant value = data(at, it.key());
        if (value.isValid())
            map.insert(QString::fromUtf8(it.value()), value);
    }
    return map;
}

void SortFilterProxyModel::cacheRoles() const
{
    const QAbstractItemModel *model = sourceModel();
    if (m_rolesValid && m_rolesOf == model)
        return;
    m_roleNames = model ? model->roleNames() : QHash<int, QByteArray>();
    m_roleByName.clear();
    for (auto it = m_roleNames.cbegin(); it != m_roleNames.cend(); ++it) {
        // Two roles of one name: the lower number, whatever the hash order.
        const auto found = m_roleByName.constFind(it.value());
        if (found == m_roleByName.cend() || it.key() < found.value())
            m_roleByName.insert(it.value(), it.key());
    }
    m_rolesOf = model;
    m_rolesValid = true;
}

int SortFilterProxyModel::roleKey(const QByteArray &role) const
{
    cacheRoles();
    return m_roleByName.value(role, -1);
}

void SortFilterProxyModel::refresh()
{
    invalidateRowsFilter();
}

bool SortFilterProxyModel::storeFilterValue(QVariant &member, const QVariant &value)
{
    if (member == value)
        return false;
    member = value;
    if (completed)
        invalidateRowsFilter();
    return true;
}

void SortFilterProxyModel::resetCount()
{
    Q_EMIT countChanged();
}

QHash<int, QByteArray> SortFilterProxyModel::roleNames() const
{
    const QAbstractItemModel *model = sourceModel();
    return model ? model->roleNames() : QHash<int, QByteArray>();
}

void SortFilterProxyModel::classBegin() {}

void SortFilterProxyModel::componentComplete()
{
    completed = true;
    applyRoleNames(false);
}

void SortFilterProxyModel::applyRoleNames(bool onlyWhenDifferent)
{
    if (!sortRoleName.isEmpty()) {
        const int role = roleKey(sortRoleName);
        if (!onlyWhenDifferent || role != sortRole())
            setSortRole(role);
    }
    if (!filterRoleName.isEmpty()) {
        const int role = roleKey(filterRoleName);
        if (!onlyWhenDifferent || role != filterRole())
            setFilterRole(role);
    }
}

void SortFilterProxyModel::onSourceModelChanged()
{
    // Role numbers belong to one source: never carried over to the next.
    m_rolesValid = false;
    disconnect(m_resetConnection);
    if (QAbstractItemModel *model = sourceModel()) {
        m_resetConnection = connect(model, &QAbstractItemModel::modelReset, this, [this] {
            m_rolesValid = false;
            sourceRolesChanged();
        });
    }
    sourceRolesChanged();
    if (completed)
        applyRoleNames(true);
}

QVariant SortFilterProxyModel::sourceValue(int sourceRow, const QModelIndex &sourceParent, int role) const
{
    const QAbstractItemModel *model = sourceModel();
    if (!model || role < 0)
        return QVariant();
    return model->data(model->index(sourceRow, 0, sourceParent), role);
}

bool SortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return acceptRow(sourceRow, sourceParent) && textFilterAccepts(sourceRow, sourceParent);
}

bool SortFilterProxyModel::acceptRow(int, const QModelIndex &) const
{
    return true;
}

bool SortFilterProxyModel::textFilterAccepts(int sourceRow, const QModelIndex &sourceParent) const
{
    const QRegularExpression expression = filterRegularExpression();
    if (!expression.isValid())
        return true;
    const QAbstractItemModel *model = sourceModel();
    if (!model)
        return false;
    if (filterRoleName.isEmpty()) {
        cacheRoles();
        if (m_roleNames.isEmpty())
            return false;
        // An empty pattern matches every text.
        if (expression.pattern().isEmpty())
            return true;
        const QModelIndex at = model->index(sourceRow, 0, sourceParent);
        for (auto it = m_roleNames.cbegin(); it != m_roleNames.cend(); ++it) {
            if (model->data(at, it.key()).toString().contains(expression))
                return true;
        }
        return false;
    }
    const QModelIndex at = model->index(sourceRow, 0, sourceParent);
    if (!at.isValid())
        return true;
    return model->data(at, roleKey(filterRoleName)).toString().contains(expression);
}

// The ordering Qt's proxy gives the values of its sort role: an absent value
// after any present one, numbers and times by value, texts by the proxy's
// case and locale settings.
bool SortFilterProxyModel::valueLessThan(const QVariant &left, const QVariant &right) const
{
    if (left.userType() == QMetaType::UnknownType)
        return false;
    if (right.userType() == QMetaType::UnknownType)
        return true;
    switch (left.userType()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::LongLong:
        return left.toLongLong() < right.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::ULongLong:
        return left.toULongLong() < right.toULongLong();
    case QMetaType::Float:
    case QMetaType::Double:
        return left.toDouble() < right.toDouble();
    case QMetaType::QDate:
        return left.toDate() < right.toDate();
    case QMetaType::QTime:
        return left.toTime() < right.toTime();
    case QMetaType::QDateTime:
        return left.toDateTime() < right.toDateTime();
    case QMetaType::QString:
    case QMetaType::QChar:
        if (isSortLocaleAware())
            return left.toString().localeAwareCompare(right.toString()) < 0;
        return left.toString().compare(right.toString(), sortCaseSensitivity()) < 0;
    default:
        return QPartialOrdering::Less == QVariant::compare(left, right);
    }
}

bool SortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (sortRoleList.isEmpty())
        return QSortFilterProxyModel::lessThan(left, right);
    for (const QVariant &entry : sortRoleList) {
        const int role = roleKey(entry.toByteArray());
        const QVariant l = left.data(role);
        const QVariant r = right.data(role);
        if (valueLessThan(l, r))
            return true;
        if (valueLessThan(r, l))
            return false;
    }
    return false;
}

} // namespace Vq::Kov3::UI
