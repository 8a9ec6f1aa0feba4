#include "groupbibsproxymodel.h"

namespace Vq::Kov3::UI {

GroupBibsProxyModel::GroupBibsProxyModel(QObject *parent)
    : SortFilterProxyModel(parent)
{
}

GroupBibsProxyModel::~GroupBibsProxyModel() = default;

void GroupBibsProxyModel::setIdGroup(const QVariant &value)
{
    if (storeFilterValue(m_idGroup, value))
        Q_EMIT idGroupChanged();
}

bool GroupBibsProxyModel::acceptRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_idGroup.isValid() || m_idGroup.isNull())
        return true;
    return sourceValue(sourceRow, sourceParent, roleKey(QByteArrayLiteral("idGroup"))) == m_idGroup;
}

} // namespace Vq::Kov3::UI
