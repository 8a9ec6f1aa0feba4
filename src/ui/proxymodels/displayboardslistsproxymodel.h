#pragma once

#include "sortfilterproxymodel.h"

#include <QVariant>

namespace Vq::Kov3::UI {

// The board rows of one race (all rows while idRace is unset).
class DisplayboardsListsProxyModel : public SortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QVariant idRace READ getIdRace WRITE setIdRace NOTIFY idRaceChanged)

public:
    explicit DisplayboardsListsProxyModel(QObject *parent = nullptr);
    ~DisplayboardsListsProxyModel() override;

    QVariant getIdRace() const { return m_idRace; }
    void setIdRace(const QVariant &value);

Q_SIGNALS:
    void idRaceChanged();

protected:
    bool acceptRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QVariant m_idRace;
};

// The catalogue list narrowed to one board model and element count (either
// unset does not narrow).
class AvailableDisplayboardsListsProxyModel : public SortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QVariant info READ getInfo WRITE setInfo NOTIFY infoChanged)
    Q_PROPERTY(QVariant number READ getNumber WRITE setNumber NOTIFY numberChanged)

public:
    explicit AvailableDisplayboardsListsProxyModel(QObject *parent = nullptr);
    ~AvailableDisplayboardsListsProxyModel() override;

    QVariant getInfo() const { return m_info; }
    void setInfo(const QVariant &value);
    QVariant getNumber() const { return m_number; }
    void setNumber(const QVariant &value);

Q_SIGNALS:
    void infoChanged();
    void numberChanged();

protected:
    bool acceptRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QVariant m_info;
    QVariant m_number;
};

} // namespace Vq::Kov3::UI
