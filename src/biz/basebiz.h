#pragma once

#include "vqexception.h"

#include <QByteArray>
#include <QSharedPointer>

#include <boost/core/demangle.hpp>

#include <exception>
#include <typeinfo>

// Runs one forwarding call of a service's own operation: a failure is
// reported once under the calling operation's name and the same exception
// object goes on to the caller.
#define VQ_BIZ_FORWARD(call)                                                                        \
    try {                                                                                           \
        return call;                                                                                \
    } catch (const std::exception &e) {                                                             \
        VQ_REPORT_EXCEPTION(e);                                                                     \
        throw;                                                                                      \
    }

namespace Vq::Kov3::Biz {

// The service of one table: forwards every operation to the table's DAO,
// offers validate() before each store, and reports each failure before it
// lets the same exception go on. It keeps no cache, takes no lock and works on
// the calling thread's connection.
template <typename E, typename List, typename Key, typename Dal>
class BaseBiz
{
public:
    using Entity = E;
    using EntityPtr = QSharedPointer<E>;
    using ListType = List;
    using KeyType = Key;
    using DalType = Dal;

    explicit BaseBiz(QSharedPointer<Dal> dal)
        : dal(std::move(dal))
    {
    }
    virtual ~BaseBiz() = default;

    virtual EntityPtr getSingle(const Key &key, bool withRelations)
    {
        try {
            return dal->getSingle(key, withRelations);
        } catch (const std::exception &e) {
            report(e, "getSingle", __LINE__);
            throw;
        }
    }

    virtual List list(int page, int pageSize, bool withRelations)
    {
        try {
            return dal->list(page, pageSize, withRelations);
        } catch (const std::exception &e) {
            report(e, "list", __LINE__);
            throw;
        }
    }

    virtual List list(bool withRelations)
    {
        try {
            return dal->list(withRelations);
        } catch (const std::exception &e) {
            report(e, "list", __LINE__);
            throw;
        }
    }

    virtual EntityPtr add(EntityPtr entity)
    {
        try {
            validate(entity);
            return dal->add(entity);
        } catch (const std::exception &e) {
            report(e, "add", __LINE__);
            throw;
        }
    }

    // Every element meets validate() before the one call that stores the list.
    virtual void update(const List &entities)
    {
        try {
            for (const EntityPtr &entity : entities)
                validate(entity);
            dal->update(entities);
        } catch (const std::exception &e) {
            report(e, "update", __LINE__);
            throw;
        }
    }

    virtual EntityPtr update(EntityPtr entity)
    {
        try {
            validate(entity);
            return dal->update(entity);
        } catch (const std::exception &e) {
            report(e, "update", __LINE__);
            throw;
        }
    }

    virtual EntityPtr remove(EntityPtr entity)
    {
        try {
            return dal->remove(entity);
        } catch (const std::exception &e) {
            report(e, "remove", __LINE__);
            throw;
        }
    }

    virtual void clear()
    {
        try {
            dal->clear();
        } catch (const std::exception &e) {
            report(e, "clear", __LINE__);
            throw;
        }
    }

    // The hook a table's service may replace to refuse an entity by throwing.
    virtual void validate(EntityPtr entity) { Q_UNUSED(entity) }

protected:
    // "Vq::Kov3::Biz::BaseBiz<...all arguments...>::operation"
    static void report(const std::exception &e, const char *operation, int line)
    {
        const QByteArray function = QByteArray::fromStdString(boost::core::demangle(typeid(BaseBiz).name()))
                                        .append("::")
                                        .append(operation);
        Exceptions::inlineExceptionHandler(e.what(), function.constData(), __FILE__, line);
    }

    QSharedPointer<Dal> dal;
};

} // namespace Vq::Kov3::Biz
