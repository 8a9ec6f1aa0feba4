#include "startinglistsproxymodel.h"

#include "dbsession.h"
#include "startinglistslistmodel.h"
#include "vqexception.h"

#include <exception>

namespace Vq::Kov3::UI {

StartingListsProxyModel::StartingListsProxyModel(QObject *parent)
    : SortFilterProxyModel(parent)
{
}

StartingListsProxyModel::~StartingListsProxyModel() = default;

void StartingListsProxyModel::setIdRace(const QVariant &value)
{
    if (storeFilterValue(m_idRace, value))
        Q_EMIT idRaceChanged();
}

void StartingListsProxyModel::setRun(const QVariant &value)
{
    if (storeFilterValue(m_run, value))
        Q_EMIT runChanged();
}

void StartingListsProxyModel::setHeat(const QVariant &value)
{
    if (storeFilterValue(m_heat, value))
        Q_EMIT heatChanged();
}

void StartingListsProxyModel::setLimit(const QVariant &value)
{
    if (storeFilterValue(m_limit, value))
        Q_EMIT limitChanged();
}

void StartingListsProxyModel::setTrack(const QVariant &value)
{
    if (storeFilterValue(m_track, value))
        Q_EMIT trackChanged();
}

namespace {
bool startingProxyIsSet(const QVariant &value)
{
    return value.isValid() && !value.isNull() && value != QVariant(QString());
}
} // namespace

bool StartingListsProxyModel::acceptRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (startingProxyIsSet(m_idRace)
        && sourceValue(sourceRow, sourceParent, roleKey(QByteArrayLiteral("idRace"))) != m_idRace)
        return false;
    // Run 0 stands for every run.
    if (startingProxyIsSet(m_run) && m_run != QVariant(0)
        && sourceValue(sourceRow, sourceParent, roleKey(QByteArrayLiteral("Run"))) != m_run)
        return false;
    if (startingProxyIsSet(m_heat)
        && sourceValue(sourceRow, sourceParent, roleKey(QByteArrayLiteral("Heat"))) != m_heat)
        return false;
    if (startingProxyIsSet(m_limit) && sourceRow >= m_limit.toInt())
        return false;
    if (startingProxyIsSet(m_track)) {
        const qint64 position = sourceValue(sourceRow, sourceParent, roleKey(QByteArrayLiteral("RowIndex"))).toLongLong();
        const qint64 remainder = position % 2;
        const bool odd = m_track == QVariant(QStringLiteral("1")) || m_track == QVariant(1);
        if (odd ? remainder != 1 : remainder != 0)
            return false;
    }
    return true;
}

void StartingListsProxyModel::swapRowIndex(int index1, int index2)
{
    QAbstractItemModel *model = sourceModel();
    if (!model)
        return;
    try {
        const QModelIndex first = mapToSource(index(index1, 0));
        const QModelIndex second = mapToSource(index(index2, 0));
        if (first.isValid() && second.isValid()) {
            const int role = roleKey(QByteArrayLiteral("RowIndex"));
            const int a = first.data(role).toInt();
            const int b = second.data(role).toInt();
            // One transaction: a half-done exchange would leave two entries
            // with the same place in the start order.
            Dal_QxORM::DbSession session;
            if (!model->setData(first, b, role) || !model->setData(second, a, role))
                throw Exceptions::VqException(QStringLiteral("the exchanged starting order could not be stored"));
            session.commit();
            if (!session.isValid())
                throw Exceptions::VqException(session.firstError().text());
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    // The rows show what the race database holds, whatever happened above.
    if (auto *list = qobject_cast<Biz::StartingListsListModel *>(model))
        list->refresh();
    invalidate();
}

} // namespace Vq::Kov3::UI
