#pragma once

#include <QList>
#include <QSharedPointer>
#include <QVariant>

#include <memory>
#include <type_traits>
#include <unordered_set>

// Helpers shared by the conversions of every DAO: a related object or a list
// of children goes through a temporary DAO of its own table, created only when
// there is something to convert.
namespace Vq::Kov3::Dal_QxORM::Convert {

// Marks an object as being converted on this thread. Entities hold their
// relations in both directions, so a graph can lead back to an object whose
// conversion is still running; that inner occurrence is converted to its key
// only, which is all a foreign-key column needs, instead of recursing forever.
class CycleGuard
{
public:
    explicit CycleGuard(const void *object)
        : m_object(object)
        , m_repeat(!active().insert(object).second)
    {
    }
    ~CycleGuard()
    {
        if (!m_repeat)
            active().erase(m_object);
    }
    CycleGuard(const CycleGuard &) = delete;
    CycleGuard &operator=(const CycleGuard &) = delete;

    bool isRepeat() const { return m_repeat; }

private:
    static std::unordered_set<const void *> &active()
    {
        thread_local std::unordered_set<const void *> objects;
        return objects;
    }

    const void *m_object;
    bool m_repeat;
};

// A many-to-one relation, entity to row.
template <typename Dao, typename E>
auto toRow(const QSharedPointer<E> &entity) -> decltype(std::declval<Dao &>().toPersistent(entity))
{
    if (!entity)
        return {};
    Dao dao;
    return dao.toPersistent(entity);
}

// A many-to-one relation, row to entity.
template <typename Dao, typename Row>
auto toEntity(const std::shared_ptr<Row> &row) -> decltype(std::declval<Dao &>().toEntity(row))
{
    if (!row)
        return {};
    Dao dao;
    return dao.toEntity(row);
}

// A list of children into the row's collection, keyed by each child's id.
template <typename Dao, typename Collection, typename E, typename Id>
void toRows(const QList<QSharedPointer<E>> &entities, Collection &rows, Id (E::*id)() const)
{
    if (entities.isEmpty())
        return;
    using Key = std::decay_t<decltype(rows.getKeyByIndex(0))>;
    Dao dao;
    rows.reserve(int(entities.size()));
    for (const QSharedPointer<E> &entity : entities) {
        if (entity)
            rows.insert(Key((entity.data()->*id)()), dao.toPersistent(entity));
    }
}

// A row's collection of children into the entity's list, in collection order.
template <typename Dao, typename Collection, typename E>
void toEntities(const Collection &rows, QList<QSharedPointer<E>> &entities)
{
    if (rows.empty())
        return;
    Dao dao;
    entities.reserve(rows.count());
    for (const auto &entry : rows)
        entities.append(dao.toEntity(entry.second));
}

} // namespace Vq::Kov3::Dal_QxORM::Convert
