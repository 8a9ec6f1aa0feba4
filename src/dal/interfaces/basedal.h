#pragma once

#include <QList>
#include <QSharedPointer>

namespace Vq::Kov3::Dal {

// The generic data-access interface of every table. Its slot order is fixed:
// callers and every implementation rely on it.
template <typename E, typename List, typename Key>
class BaseDal
{
public:
    virtual ~BaseDal() = default;

    virtual QSharedPointer<E> getSingle(const Key &key, bool withRelations) = 0;
    virtual List list(int page, int pageSize, bool withRelations) = 0;
    virtual List list(bool withRelations) = 0;
    virtual QSharedPointer<E> add(QSharedPointer<E> entity) = 0;
    virtual void update(const List &entities) = 0;
    virtual QSharedPointer<E> update(const QSharedPointer<E> entity) = 0;
    virtual QSharedPointer<E> remove(QSharedPointer<E> entity) = 0;
    virtual void clear() = 0;
};

} // namespace Vq::Kov3::Dal
