#pragma once

#include "sortfilterproxymodel.h"

#include <QVariant>

namespace Vq::Kov3::UI {

// The bib ranges of one group, or of all.
class GroupBibsProxyModel : public SortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QVariant idGroup READ getIdGroup WRITE setIdGroup NOTIFY idGroupChanged)

public:
    explicit GroupBibsProxyModel(QObject *parent = nullptr);
    ~GroupBibsProxyModel() override;

    QVariant getIdGroup() const { return m_idGroup; }
    void setIdGroup(const QVariant &value);

Q_SIGNALS:
    void idGroupChanged();

protected:
    bool acceptRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QVariant m_idGroup;
};

} // namespace Vq::Kov3::UI
