#pragma once

// The board rows of the race, as (row, catalogue id) pairs.
#include "displayboard.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QSharedPointer>

namespace Vq::Kov3::UI {

class DisplayboardsListModelEx : public QObject
{
public:
    void setRows(const QList<QPair<int, int>> &rows)
    {
        QMutexLocker locker(&m_lock);
        m_rows = rows;
    }
    int rowCount() const
    {
        QMutexLocker locker(&m_lock);
        return int(m_rows.size());
    }
    QSharedPointer<Entities::Displayboard> at(int row) const
    {
        QMutexLocker locker(&m_lock);
        if (row < 0 || row >= m_rows.size())
            return {};
        return QSharedPointer<Entities::Displayboard>::create(m_rows.at(row).first, m_rows.at(row).second);
    }

private:
    mutable QMutex m_lock;
    QList<QPair<int, int>> m_rows;
};

} // namespace Vq::Kov3::UI
