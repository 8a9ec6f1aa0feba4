#pragma once

#include "dbsession.h"
#include "modelcolumn.h"
#include "vqexception.h"

#include <QAbstractListModel>
#include <QMetaObject>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <algorithm>
#include <functional>
#include <memory>

namespace Vq::Kov3::Biz {

// The list model of one table: a QAbstractListModel over shared entity
// pointers, filled through a row loader (by default the service's whole
// table with relations) and changed through the table's service.
//
// Threads: the rows, and every notification about them, change only in the
// model's own (GUI) thread. Any thread may call the operations: the database
// work runs in the calling thread on its own connection, and a caller from
// another thread hands the resulting row change to the model's thread through
// a queued call, the way a view's model receives rows from a database thread.
// Readers in any thread see the rows the views have been told about; one
// recursive lock guards them (lock()/unlock() let a caller walk them).
template <typename E, typename List, typename Key, typename Dal, typename Biz>
class BaseListModel : public QAbstractListModel
{
public:
    using Entity = E;
    using EntityPtr = QSharedPointer<E>;
    using ListType = List;
    using Loader = std::function<List()>;
    using Columns = QList<ModelColumn<E>>;

    static constexpr int IndexRole = Qt::UserRole;

    BaseListModel(QObject *parent, Loader loader, bool refreshNow)
        : QAbstractListModel(parent)
        , m_loader(std::move(loader))
    {
        if (!m_loader)
            m_loader = [this] { return m_biz.list(true); };
        if (refreshNow)
            BaseListModel::refresh();
    }

    ~BaseListModel() override = default;

    // --- QAbstractItemModel ---

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.isValid())
            return 0;
        QMutexLocker locker(&m_lock);
        return int(m_rows.size());
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags result = QAbstractListModel::flags(index);
        if (index.isValid())
            result |= Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
        return result;
    }

    // "Index" at Qt::UserRole, then one role per column in property order.
    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names = QAbstractListModel::roleNames();
        names.insert(IndexRole, QByteArrayLiteral("Index"));
        const Columns &table = columns();
        for (int i = 0; i < table.size(); ++i)
            names.insert(IndexRole + 1 + i, table.at(i).name);
        return names;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.row() < 0 || index.column() != 0)
            return QVariant();
        QMutexLocker locker(&m_lock);
        if (index.row() >= m_rows.size())
            return QVariant();
        if (role == IndexRole)
            return index.row() + 1;
        const ModelColumn<E> *c = columnOf(role);
        return c ? c->read(*m_rows.at(index.row())) : QVariant();
    }

    // Writes one column of a row to the database. When the store fails, the
    // value in memory is put back: a view never shows what is not stored.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (index.row() < 0 || index.column() != 0)
            return false;
        const ModelColumn<E> *c = columnOf(role);
        if (!c || !c->write)
            return false;
        QMutexLocker locker(&m_lock);
        if (index.row() >= m_rows.size())
            return false;
        const EntityPtr entity = m_rows.at(index.row());
        const QVariant before = c->snapshot(*entity);
        try {
            c->write(*entity, value);
            storeChanged(entity);
        } catch (const std::exception &) {
            c->restore(*entity, before);
            return false;
        }
        locker.unlock();
        announceChanged(rowKey(*entity));
        return true;
    }

    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        try {
            QMutexLocker locker(&m_lock);
            if (row < 0 || count < 1)
                return true;
            // Nothing to remove from: refusing keeps the views' contract.
            if (row >= m_rows.size() || parent.isValid())
                return false;
            const List doomed = m_rows.mid(row, qMin<qsizetype>(count, m_rows.size() - row));
            const QStringList removed = removeStored(doomed);
            locker.unlock();
            postRemoved(removed);
            return removed.size() == doomed.size();
        } catch (const std::exception &) {
            return false;
        }
    }

    // --- the model's own operations ---

    bool empty() const { return rowCount(QModelIndex()) == 0; }

    // Reloads every row. From another thread the rows are loaded there and
    // handed to the model's thread, which swaps them in under a reset.
    virtual bool refresh()
    {
        try {
            QMutexLocker locker(&m_lock);
            List fresh = m_loader();
            if (inModelThread()) {
                beginResetModel();
                m_rows.swap(fresh);
                endResetModel();
                return true;
            }
            locker.unlock();
            adopt(fresh);
            QMetaObject::invokeMethod(
                this,
                [this, fresh]() mutable {
                    try {
                        QMutexLocker guard(&m_lock);
                        beginResetModel();
                        m_rows.swap(fresh);
                        endResetModel();
                    } catch (const std::exception &e) {
                        VQ_REPORT_EXCEPTION(e);
                    }
                },
                Qt::QueuedConnection);
            return true;
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
            return false;
        }
    }

    // Makes the views read every row again, without loading anything.
    virtual void refreshList()
    {
        inModelThreadDo([this] {
            try {
                QMutexLocker locker(&m_lock);
                beginResetModel();
                endResetModel();
            } catch (const std::exception &e) {
                VQ_REPORT_EXCEPTION(e);
            }
        });
    }

    // Merges a freshly loaded list into the rows (model's thread only).
    virtual void updateListInternal()
    {
        try {
            QMutexLocker locker(&m_lock);
            const List fresh = m_loader();
            const int oldCount = int(m_rows.size());
            const int newCount = int(fresh.size());
            int firstChanged = -1;
            int lastChanged = -1;
            const Columns &table = columns();
            for (int j = 0; j < qMin(oldCount, newCount); ++j) {
                const EntityPtr &current = m_rows.at(j);
                const EntityPtr &loaded = fresh.at(j);
                bool changed = false;
                if (rowKey(*current) != rowKey(*loaded)) {
                    m_rows[j] = loaded;
                    changed = true;
                } else {
                    // The same row: keep its object, take over what changed.
                    for (const ModelColumn<E> &c : table) {
                        if (!c.same(*current, *loaded)) {
                            c.restore(*current, c.snapshot(*loaded));
                            changed = true;
                        }
                    }
                }
                if (changed) {
                    if (firstChanged < 0)
                        firstChanged = j;
                    lastChanged = j;
                }
            }
            for (int i = oldCount; i < newCount; ++i) {
                beginInsertRows(QModelIndex(), i, i);
                m_rows.append(fresh.at(i));
                endInsertRows();
            }
            for (int k = oldCount - 1; k >= newCount; --k) {
                beginRemoveRows(QModelIndex(), k, k);
                m_rows.removeLast();
                endRemoveRows();
            }
            locker.unlock();
            if (firstChanged >= 0)
                Q_EMIT dataChanged(index(firstChanged, 0), index(lastChanged, 0), {});
            if (newCount > oldCount)
                Q_EMIT dataChanged(index(oldCount, 0), index(newCount - 1, 0), {});
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
        }
    }

    // Runs the merge in the model's thread; a caller from another thread waits
    // for it and must not hold the rows lock meanwhile.
    virtual void updateList()
    {
        try {
            if (inModelThread())
                updateListInternal();
            else
                QMetaObject::invokeMethod(this, [this] { updateListInternal(); }, Qt::BlockingQueuedConnection);
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
        }
    }

    // Empties the table and the model; a model without rows leaves its table alone.
    virtual bool clear()
    {
        try {
            QMutexLocker locker(&m_lock);
            if (m_rows.isEmpty())
                return true;
            m_biz.clear();
            locker.unlock();
            inModelThreadDo([this] { applyCleared(); });
            return true;
        } catch (const std::exception &) {
            return false;
        }
    }

    // Stores a new entity and appends the stored one as the last row.
    virtual EntityPtr add(EntityPtr entity)
    {
        QMutexLocker locker(&m_lock);
        EntityPtr stored = m_biz.add(entity);
        locker.unlock();
        if (stored)
            postAdded(stored);
        return stored;
    }

    // Stores a changed entity; the row with its key becomes the stored entity.
    // An entity that no row holds is stored and the rows stay as they are.
    // When the store fails and the caller had edited a row's own object, the
    // row takes back what is stored, as setData does; the failure goes on.
    virtual EntityPtr update(EntityPtr entity)
    {
        QMutexLocker locker(&m_lock);
        EntityPtr stored;
        try {
            stored = storeChanged(entity);
        } catch (const std::exception &) {
            if (restoreStored(entity)) {
                locker.unlock();
                announceChanged(rowKey(*entity));
            }
            throw;
        }
        locker.unlock();
        if (stored)
            postUpdated(stored);
        return stored;
    }

    // Deletes the entity with that key; true also when no row had it.
    virtual bool remove(const Key &key)
    {
        try {
            remove(EntityPtr::create(key));
            return true;
        } catch (const std::exception &) {
            return false;
        }
    }

    // Deletes an entity that a row holds; null, and nothing done, otherwise.
    // From another thread the row may still be on its way to the model's
    // thread, so the entity is deleted whether or not a row shows it yet.
    virtual EntityPtr remove(EntityPtr entity)
    {
        QMutexLocker locker(&m_lock);
        if (!entity || (inModelThread() && indexOf(entity) < 0))
            return EntityPtr();
        EntityPtr result = m_biz.remove(entity);
        locker.unlock();
        postRemoved({rowKey(*entity)});
        return result;
    }

    virtual int indexOf(EntityPtr entity) const
    {
        if (!entity)
            return -1;
        return indexOfKey(rowKey(*entity));
    }

    // The entity of a row, or null outside the rows.
    EntityPtr at(int row) const
    {
        QMutexLocker locker(&m_lock);
        return row >= 0 && row < m_rows.size() ? m_rows.at(row) : EntityPtr();
    }

    virtual void lock() const { m_lock.lock(); }
    virtual void unlock() const { m_lock.unlock(); }

    // Builds a new entity from a QML map keyed by column names and adds it.
    // A key that is absent, or whose value is null, leaves its column unset.
    virtual bool addQmlObject(const QVariantMap &entityMap)
    {
        try {
            EntityPtr entity = EntityPtr::create();
            for (const ModelColumn<E> &c : columns()) {
                const auto it = entityMap.constFind(QString::fromUtf8(c.name));
                if (it != entityMap.constEnd() && c.write && !isNullValue(*it))
                    c.write(*entity, *it);
            }
            add(entity);
            return true;
        } catch (const std::exception &) {
            return false;
        }
    }

    // Reads the stored entity named by the map's id and changes the columns
    // the map holds; a null value unsets an optional column.
    virtual bool updateQmlObject(const QVariantMap &entityMap)
    {
        try {
            const ModelColumn<E> *id = idColumn();
            EntityPtr probe = EntityPtr::create();
            if (id)
                id->write(*probe, entityMap.value(QString::fromUtf8(id->name)));
            EntityPtr entity = m_biz.getSingle(keyOf(*probe, id), false);
            if (!entity)
                return false;
            for (const ModelColumn<E> &c : columns()) {
                if (c.isId || !c.write)
                    continue;
                const auto it = entityMap.constFind(QString::fromUtf8(c.name));
                if (it != entityMap.constEnd())
                    c.write(*entity, *it);
            }
            update(entity);
            return true;
        } catch (const std::exception &) {
            return false;
        }
    }

protected:
    // The role table: one column per role from Qt::UserRole + 1.
    virtual const Columns &columns() const = 0;

    // What tells one row from another: the entity's key, unless a model's
    // rows are identified by something else (a file, for the race files).
    virtual QString rowKey(const E &entity) const { return entity.getKey(); }

    // What the store holds for an entity, read again; null when it holds nothing.
    virtual EntityPtr readStored(const EntityPtr &entity)
    {
        const ModelColumn<E> *id = idColumn();
        return id ? m_biz.getSingle(keyOf(*entity, id), true) : EntityPtr();
    }

    // Puts the stored values back into the row object that entity is, if a
    // row holds that very object (the lock is held). True when it did.
    bool restoreStored(const EntityPtr &entity)
    {
        const int row = entity ? indexOfKey(rowKey(*entity)) : -1;
        if (row < 0 || m_rows.at(row) != entity)
            return false;
        try {
            const EntityPtr stored = readStored(entity);
            if (!stored)
                return false;
            for (const ModelColumn<E> &c : columns()) {
                if (!c.same(*entity, *stored))
                    c.restore(*entity, c.snapshot(*stored));
            }
            return true;
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
            return false;
        }
    }

    // Writes a changed entity through the service (the lock is held).
    virtual EntityPtr storeChanged(EntityPtr entity) { return m_biz.update(entity); }

    // Deletes the given rows' entities, all or none, in one transaction on
    // the calling thread's connection (the lock is held); returns the keys of
    // those deleted. A failing commit is reported here: no service saw it.
    virtual QStringList removeStored(const List &entities)
    {
        Dal_QxORM::DbSession session;
        QStringList keys;
        for (const EntityPtr &entity : entities) {
            m_biz.remove(entity);
            keys.append(rowKey(*entity));
        }
        try {
            session.commit();
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
            throw;
        }
        return keys;
    }

    bool inModelThread() const { return QThread::currentThread() == thread(); }

    // Hands rows loaded in any thread to the model's thread, which swaps them
    // in under a reset; the caller holds no lock of the model.
    void resetRows(List fresh)
    {
        adopt(fresh);
        inModelThreadDo([this, fresh]() mutable {
            QMutexLocker guard(&m_lock);
            beginResetModel();
            m_rows.swap(fresh);
            endResetModel();
        });
    }

    // Runs f in the model's thread: at once there, queued from elsewhere.
    template <typename F>
    void inModelThreadDo(F f)
    {
        if (inModelThread())
            f();
        else
            QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
    }

    // Entities made by a worker's database call live in that thread; rows
    // belong to the model's thread, where QML binds to them.
    void adopt(const EntityPtr &entity) const
    {
        if (entity && entity->thread() == QThread::currentThread() && !inModelThread())
            entity->moveToThread(thread());
    }
    void adopt(const List &entities) const
    {
        for (const EntityPtr &entity : entities)
            adopt(entity);
    }

    void postAdded(const EntityPtr &stored)
    {
        adopt(stored);
        inModelThreadDo([this, stored] { applyAdded(stored); });
    }
    void postUpdated(const EntityPtr &stored)
    {
        adopt(stored);
        inModelThreadDo([this, stored] { applyUpdated(stored); });
    }
    void postRemoved(const QStringList &keys)
    {
        if (!keys.isEmpty())
            inModelThreadDo([this, keys] { applyRemoved(keys); });
    }
    void announceChanged(const QString &key)
    {
        inModelThreadDo([this, key] {
            const int row = indexOfKey(key);
            if (row >= 0)
                Q_EMIT dataChanged(index(row, 0), index(row, 0), {});
        });
    }

    // --- row changes, in the model's thread only ---

    // A reload that ran between a worker's store and this queued call already
    // shows the row: it takes the stored entity in its place, not a second row.
    void applyAdded(const EntityPtr &stored)
    {
        QMutexLocker locker(&m_lock);
        int row = indexOfKey(rowKey(*stored));
        if (row < 0) {
            row = int(m_rows.size());
            beginInsertRows(QModelIndex(), row, row);
            m_rows.append(stored);
            endInsertRows();
        } else {
            m_rows[row] = stored;
        }
        locker.unlock();
        Q_EMIT dataChanged(index(row, 0), index(row, 0), {});
    }

    void applyUpdated(const EntityPtr &stored)
    {
        QMutexLocker locker(&m_lock);
        const int row = indexOfKey(rowKey(*stored));
        if (row < 0)
            return;
        m_rows[row] = stored;
        locker.unlock();
        Q_EMIT dataChanged(index(row, 0), index(row, 0), {});
    }

    // Removes the rows of these keys: one removal per run of adjacent rows.
    void applyRemoved(const QStringList &keys)
    {
        QMutexLocker locker(&m_lock);
        QList<int> rows;
        for (const QString &key : keys) {
            const int row = indexOfKey(key);
            if (row >= 0 && !rows.contains(row))
                rows.append(row);
        }
        if (rows.isEmpty())
            return;
        std::sort(rows.begin(), rows.end());
        const int first = rows.first();
        int i = int(rows.size()) - 1;
        while (i >= 0) {
            int j = i;
            while (j > 0 && rows.at(j - 1) == rows.at(j) - 1)
                --j;
            beginRemoveRows(QModelIndex(), rows.at(j), rows.at(i));
            m_rows.remove(rows.at(j), rows.at(i) - rows.at(j) + 1);
            endRemoveRows();
            i = j - 1;
        }
        const int last = int(m_rows.size()) - 1;
        locker.unlock();
        // The rows that moved up show a new "Index".
        if (first <= last)
            Q_EMIT dataChanged(index(first, 0), index(last, 0), {});
    }

    void applyCleared()
    {
        QMutexLocker locker(&m_lock);
        if (m_rows.isEmpty())
            return;
        beginRemoveRows(QModelIndex(), 0, int(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
    }

    int indexOfKey(const QString &key) const
    {
        QMutexLocker locker(&m_lock);
        for (int i = 0; i < m_rows.size(); ++i) {
            if (rowKey(*m_rows.at(i)) == key)
                return i;
        }
        return -1;
    }

    const ModelColumn<E> *columnOf(int role) const
    {
        const Columns &table = columns();
        const int i = role - IndexRole - 1;
        return i >= 0 && i < table.size() ? &table.at(i) : nullptr;
    }

    const ModelColumn<E> *idColumn() const
    {
        for (const ModelColumn<E> &c : columns()) {
            if (c.isId)
                return &c;
        }
        return nullptr;
    }

    static Key keyOf(const E &probe, const ModelColumn<E> *id)
    {
        return id ? id->snapshot(probe).template value<Key>() : Key();
    }

    // JavaScript's null and undefined reach C++ as a null or invalid QVariant.
    static bool isNullValue(const QVariant &value) { return !value.isValid() || value.isNull(); }

    Biz m_biz;
    Loader m_loader;
    List m_rows;
    List m_spare; // kept for the derived models' use
    mutable QRecursiveMutex m_lock;
};

} // namespace Vq::Kov3::Biz

// Places the template's operations in an entity list model's meta-object, so
// that QML can call them. Use inside the class body after Q_OBJECT, with the
// class's base (its BaseListModel instance) named Base.
#define VQ_LIST_MODEL_INVOKABLES(EntityClass, KeyType)                                              \
public:                                                                                             \
    Q_INVOKABLE bool refresh() override { return Base::refresh(); }                                 \
    Q_INVOKABLE bool empty() const { return Base::empty(); }                                        \
    Q_INVOKABLE bool removeRows(int row, int count, const QModelIndex &parent) override             \
    {                                                                                               \
        return Base::removeRows(row, count, parent);                                                \
    }                                                                                               \
    Q_INVOKABLE bool removeRows(int row, int count) { return Base::removeRows(row, count, QModelIndex()); } \
    Q_INVOKABLE bool clear() override { return Base::clear(); }                                     \
    Q_INVOKABLE ::Vq::Kov3::Entities::EntityPtr<EntityClass> add(                                   \
        ::Vq::Kov3::Entities::EntityPtr<EntityClass> entity) override                               \
    {                                                                                               \
        return Base::add(entity);                                                                   \
    }                                                                                               \
    Q_INVOKABLE bool addQmlObject(const QVariantMap &entityMap) override                            \
    {                                                                                               \
        return Base::addQmlObject(entityMap);                                                       \
    }                                                                                               \
    Q_INVOKABLE ::Vq::Kov3::Entities::EntityPtr<EntityClass> update(                                \
        ::Vq::Kov3::Entities::EntityPtr<EntityClass> entity) override                               \
    {                                                                                               \
        return Base::update(entity);                                                                \
    }                                                                                               \
    Q_INVOKABLE bool updateQmlObject(const QVariantMap &entityMap) override                         \
    {                                                                                               \
        return Base::updateQmlObject(entityMap);                                                    \
    }                                                                                               \
    Q_INVOKABLE ::Vq::Kov3::Entities::EntityPtr<EntityClass> remove(                                \
        ::Vq::Kov3::Entities::EntityPtr<EntityClass> entity) override                               \
    {                                                                                               \
        return Base::remove(entity);                                                                \
    }                                                                                               \
    Q_INVOKABLE bool remove(const KeyType &key) override { return Base::remove(key); }
