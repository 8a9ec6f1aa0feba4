#include "displayboardslistsproxymodel.h"

namespace Vq::Kov3::UI {

namespace {
bool boardProxyPasses(const QVariant &filter, const QVariant &value)
{
    return !filter.isValid() || filter.isNull() || value == filter;
}
} // namespace

DisplayboardsListsProxyModel::DisplayboardsListsProxyModel(QObject *parent)
    : SortFilterProxyModel(parent)
{
}

DisplayboardsListsProxyModel::~DisplayboardsListsProxyModel() = default;

void DisplayboardsListsProxyModel::setIdRace(const QVariant &value)
{
    if (storeFilterValue(m_idRace, value))
        Q_EMIT idRaceChanged();
}

bool DisplayboardsListsProxyModel::acceptRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return boardProxyPasses(m_idRace, sourceValue(sourceRow, sourceParent, roleKey(QByteArrayLiteral("idRace"))));
}

AvailableDisplayboardsListsProxyModel::AvailableDisplayboardsListsProxyModel(QObject *parent)
    : SortFilterProxyModel(parent)
{
}

AvailableDisplayboardsListsProxyModel::~AvailableDisplayboardsListsProxyModel() = default;

void AvailableDisplayboardsListsProxyModel::setInfo(const QVariant &value)
{
    if (storeFilterValue(m_info, value))
        Q_EMIT infoChanged();
}

void AvailableDisplayboardsListsProxyModel::setNumber(const QVariant &value)
{
    if (storeFilterValue(m_number, value))
        Q_EMIT numberChanged();
}

bool AvailableDisplayboardsListsProxyModel::acceptRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return boardProxyPasses(m_info, sourceValue(sourceRow, sourceParent, roleKey(QByteArrayLiteral("Info"))))
        && boardProxyPasses(m_number, sourceValue(sourceRow, sourceParent, roleKey(QByteArrayLiteral("Number"))));
}

} // namespace Vq::Kov3::UI
