#include "raceslistsproxymodel.h"

#include <QDateTime>

namespace Vq::Kov3::UI {

RacesListsProxyModel::RacesListsProxyModel(QObject *parent)
    : SortFilterProxyModel(parent)
{
}

RacesListsProxyModel::~RacesListsProxyModel() = default;

void RacesListsProxyModel::setIdProgram(const QVariant &value)
{
    if (storeFilterValue(m_idProgram, value))
        Q_EMIT idProgramChanged();
}

bool RacesListsProxyModel::acceptRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_idProgram.isValid() || m_idProgram.isNull())
        return true;
    return sourceValue(sourceRow, sourceParent, roleKey(QByteArrayLiteral("idProgram"))) == m_idProgram;
}

bool RacesListsProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int dateRole = roleKey(QByteArrayLiteral("RaceDate"));
    const QDateTime leftDate = left.data(dateRole).toDateTime();
    const QDateTime rightDate = right.data(dateRole).toDateTime();
    if (leftDate < rightDate)
        return true;
    if (leftDate != rightDate)
        return false;
    const int pathRole = roleKey(QByteArrayLiteral("Path"));
    return left.data(pathRole).toString().compare(right.data(pathRole).toString(), Qt::CaseSensitive) < 0;
}

} // namespace Vq::Kov3::UI
