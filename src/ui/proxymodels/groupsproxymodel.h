#pragma once

#include "sortfilterproxymodel.h"

#include <QVariant>

namespace Vq::Kov3::UI {

// The groups of the open race by race, run and position (the group's
// 1-based place in the groups model); two groups shown here can exchange
// their order.
class GroupsProxyModel : public SortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QVariant idRace READ getIdRace WRITE setIdRace NOTIFY idRaceChanged)
    Q_PROPERTY(QVariant run READ getRun WRITE setRun NOTIFY runChanged)
    Q_PROPERTY(QVariant group READ getGroup WRITE setGroup NOTIFY groupChanged)

public:
    explicit GroupsProxyModel(QObject *parent = nullptr);
    ~GroupsProxyModel() override;

    QVariant getIdRace() const { return m_idRace; }
    void setIdRace(const QVariant &value);
    QVariant getRun() const { return m_run; }
    void setRun(const QVariant &value);
    QVariant getGroup() const { return m_group; }
    void setGroup(const QVariant &value);

    // Exchanges the order of the groups at two proxy rows, in one transaction.
    Q_INVOKABLE void swapGroupIndex(int index1, int index2);

Q_SIGNALS:
    void idRaceChanged();
    void runChanged();
    void groupChanged();

protected:
    bool acceptRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QVariant m_idRace;
    QVariant m_run;
    QVariant m_group;
};

} // namespace Vq::Kov3::UI
