#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QVariantMap>

namespace proxyfixture {

// A list model of rows keyed by role name, with the role numbers a test
// chooses: the same rows can be offered under the events model's numbers and
// under a raw-event list's.
class NamedRowsModel : public QAbstractListModel
{
public:
    NamedRowsModel(const QList<QByteArray> &names, int firstRole, QObject *parent = nullptr)
        : QAbstractListModel(parent)
    {
        for (int i = 0; i < names.size(); ++i)
            m_roles.insert(firstRole + i, names.at(i));
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return QVariant();
        const auto name = m_roles.constFind(role);
        if (name == m_roles.cend())
            return QVariant();
        if (name.value() == "Index")
            return index.row() + 1;
        return m_rows.at(index.row()).value(QString::fromUtf8(name.value()));
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || index.row() >= m_rows.size() || !m_roles.contains(role))
            return false;
        m_rows[index.row()].insert(QString::fromUtf8(m_roles.value(role)), value);
        Q_EMIT dataChanged(index, index, {role});
        return true;
    }

    QHash<int, QByteArray> roleNames() const override { return m_roles; }

    void append(const QVariantMap &row)
    {
        const int at = int(m_rows.size());
        beginInsertRows(QModelIndex(), at, at);
        m_rows.append(row);
        endInsertRows();
    }

    void setRows(const QList<QVariantMap> &rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }

    void removeLast()
    {
        const int at = int(m_rows.size()) - 1;
        beginRemoveRows(QModelIndex(), at, at);
        m_rows.removeLast();
        endRemoveRows();
    }

private:
    QHash<int, QByteArray> m_roles;
    QList<QVariantMap> m_rows;
};

// The events model's roles, from 256.
inline QList<QByteArray> eventsModelRoles()
{
    return {"Index", "idEvent", "LastModifiedDate", "RowIndex", "BibNumber", "Run", "Ticks", "TicksAux",
            "PhysicalChannel", "LogicalChannel", "Penalty", "RadioSpeed", "Aux", "Flag", "TimeCorrection", "Extra",
            "Aux2", "DeviceId", "X", "Y", "Z", "idSync", "SyncOrigin", "DeviceType", "DeviceSerialNumber",
            "DeviceVersionNumber", "idRace"};
}

// A raw-event list's roles, from 256: the same names under other numbers.
inline QList<QByteArray> rawEventsRoles()
{
    return {"Index", "idEvent", "RowIndex", "BibNumber", "Run", "Ticks", "TicksAux", "PhysicalChannel",
            "LogicalChannel", "Penalty", "RadioSpeed", "Aux", "Flag", "TimeCorrection", "Extra", "Aux2", "DeviceId",
            "idRace", "NetTime"};
}

// One event row; an invalid value leaves the role unset.
inline QVariantMap eventRow(int rowIndex, const QVariant &bib, const QVariant &run, qint64 logical, qint64 physical,
                            qint64 flag, qint64 ticks, const QVariant &aux = QVariant(),
                            const QVariant &aux2 = QVariant())
{
    QVariantMap row {{"RowIndex", rowIndex}, {"LogicalChannel", logical}, {"PhysicalChannel", physical},
                     {"Flag", flag}, {"Ticks", ticks}};
    if (bib.isValid())
        row.insert("BibNumber", bib);
    if (run.isValid())
        row.insert("Run", run);
    if (aux.isValid())
        row.insert("Aux", aux);
    if (aux2.isValid())
        row.insert("Aux2", aux2);
    return row;
}

} // namespace proxyfixture
