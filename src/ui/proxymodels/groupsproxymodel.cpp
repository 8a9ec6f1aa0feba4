#include "groupsproxymodel.h"

#include "groupslistmodelex.h"
#include "vqexception.h"

#include <exception>

namespace Vq::Kov3::UI {

GroupsProxyModel::GroupsProxyModel(QObject *parent)
    : SortFilterProxyModel(parent)
{
}

GroupsProxyModel::~GroupsProxyModel() = default;

void GroupsProxyModel::setIdRace(const QVariant &value)
{
    if (storeFilterValue(m_idRace, value))
        Q_EMIT idRaceChanged();
}

void GroupsProxyModel::setRun(const QVariant &value)
{
    if (storeFilterValue(m_run, value))
        Q_EMIT runChanged();
}

void GroupsProxyModel::setGroup(const QVariant &value)
{
    if (storeFilterValue(m_group, value))
        Q_EMIT groupChanged();
}

namespace {
bool groupsProxyPasses(const QVariant &filter, const QVariant &value)
{
    return !filter.isValid() || filter.isNull() || value == filter;
}
} // namespace

bool GroupsProxyModel::acceptRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return groupsProxyPasses(m_idRace, sourceValue(sourceRow, sourceParent, roleKey(QByteArrayLiteral("idRace"))))
        && groupsProxyPasses(m_run, sourceValue(sourceRow, sourceParent, roleKey(QByteArrayLiteral("Run"))))
        && groupsProxyPasses(m_group, sourceValue(sourceRow, sourceParent, roleKey(QByteArrayLiteral("Index"))));
}

void GroupsProxyModel::swapGroupIndex(int index1, int index2)
{
    auto *groups = qobject_cast<GroupsListModelEx *>(sourceModel());
    if (!groups)
        return;
    const QModelIndex first = mapToSource(index(index1, 0));
    const QModelIndex second = mapToSource(index(index2, 0));
    if (first.isValid() && second.isValid()) {
        const int indexRole = roleKey(QByteArrayLiteral("GroupIndex"));
        const int idRole = roleKey(QByteArrayLiteral("idGroup"));
        try {
            // The groups model exchanges both values in one transaction and reloads.
            groups->swapGroupIndex(first.data(indexRole).toInt(), first.data(idRole), second.data(indexRole).toInt(),
                                   second.data(idRole));
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
            groups->refresh();
        }
    }
    invalidate();
}

} // namespace Vq::Kov3::UI
