#pragma once

#include "sortfilterproxymodel.h"

#include <QVariant>

namespace Vq::Kov3::UI {

// The athletes of the open race, one bib or all (idRace is kept for the pages
// but does not filter).
class AthletesListsProxyModel : public SortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QVariant idRace READ getIdRace WRITE setIdRace NOTIFY idRaceChanged)
    Q_PROPERTY(QVariant bibNumber READ getBibNumber WRITE setBibNumber NOTIFY bibNumberChanged)

public:
    explicit AthletesListsProxyModel(QObject *parent = nullptr);
    ~AthletesListsProxyModel() override;

    QVariant getIdRace() const { return m_idRace; }
    void setIdRace(const QVariant &value);
    QVariant getBibNumber() const { return m_bibNumber; }
    void setBibNumber(const QVariant &value);

Q_SIGNALS:
    void idRaceChanged();
    void bibNumberChanged();

protected:
    bool acceptRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QVariant m_idRace;
    QVariant m_bibNumber;
};

} // namespace Vq::Kov3::UI
