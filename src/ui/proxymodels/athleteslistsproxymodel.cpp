#include "athleteslistsproxymodel.h"

namespace Vq::Kov3::UI {

AthletesListsProxyModel::AthletesListsProxyModel(QObject *parent)
    : SortFilterProxyModel(parent)
{
}

AthletesListsProxyModel::~AthletesListsProxyModel() = default;

void AthletesListsProxyModel::setIdRace(const QVariant &value)
{
    if (storeFilterValue(m_idRace, value))
        Q_EMIT idRaceChanged();
}

void AthletesListsProxyModel::setBibNumber(const QVariant &value)
{
    if (storeFilterValue(m_bibNumber, value))
        Q_EMIT bibNumberChanged();
}

bool AthletesListsProxyModel::acceptRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_bibNumber.isValid() || m_bibNumber.isNull())
        return true;
    return sourceValue(sourceRow, sourceParent, roleKey(QByteArrayLiteral("BibNumber"))) == m_bibNumber;
}

} // namespace Vq::Kov3::UI
