#pragma once

#include "sortfilterproxymodel.h"

#include <QVariant>

namespace Vq::Kov3::UI {

// The stored races of one program, or of all, always by race date and then
// by file path (newest first when sorted descending, as the pages do).
class RacesListsProxyModel : public SortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QVariant idProgram READ getIdProgram WRITE setIdProgram NOTIFY idProgramChanged)

public:
    explicit RacesListsProxyModel(QObject *parent = nullptr);
    ~RacesListsProxyModel() override;

    QVariant getIdProgram() const { return m_idProgram; }
    void setIdProgram(const QVariant &value);

Q_SIGNALS:
    void idProgramChanged();

protected:
    bool acceptRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QVariant m_idProgram;
};

} // namespace Vq::Kov3::UI
