#pragma once

#include <QList>
#include <QSharedPointer>
#include <QVariant>

#include <memory>
#include <type_traits>

// Helpers shared by the conversions of every DAO: a list of children, and a
// related object read back, go through a temporary DAO of their own table,
// created only when there is something to convert; a related object written
// is its key only.
namespace Vq::Kov3::Dal_QxORM::Convert {

// A many-to-one relation, entity to row: a row that carries the target's key
// only. The foreign-key column needs no more, and converting the whole target
// would walk its child lists, which lead back to the row being written.
template <typename Row, typename E, typename Id>
std::shared_ptr<Row> toKeyRow(const QSharedPointer<E> &entity, Id (E::*id)() const)
{
    if (!entity)
        return {};
    return std::make_shared<Row>((entity.data()->*id)());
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
