#pragma once

#include "basedal.h"
#include "dbsession.h"
#include "qxorm.h"
#include "vqdataexception.h"

#include <QUuid>

#include <memory>

namespace Vq::Kov3::Dal_QxORM {

// The data access of one table over the mapping layer. Each table's DAO fills
// in the two conversions and, where the table has one, its default order.
// Every qx::dao::sql_error leaves as VqDataException<E>; nothing is cached.
template <typename E, typename List, typename Key, typename Table>
class BaseDal : public virtual Dal::BaseDal<E, List, Key>
{
public:
    using Exception = Exceptions::VqDataException<E>;
    using Buffer = qx::QxCollection<QVariant, std::shared_ptr<Table>>;

    QSharedPointer<E> getSingle(const Key &key, bool withRelations) override
    {
        try {
            auto row = std::make_shared<Table>(key);
            if (withRelations)
                qx::dao::throwable::fetch_by_id_with_relation(QStringLiteral("*"), row);
            else
                qx::dao::throwable::fetch_by_id(row, nullptr, QStringList());
            return toEntity(row);
        } catch (const qx::dao::sql_error &error) {
            throw Exception(error.get().text(), std::current_exception(), QSharedPointer<E>());
        }
    }

    List list(int page, int pageSize, bool withRelations) override
    {
        qx::QxSqlQuery query;
        applyDefaultFilter(query);
        applyDefaultOrder(query);
        query.limit(pageSize, pageSize * (page - 1), false);
        return fetch(query, withRelations);
    }

    List list(bool withRelations) override
    {
        qx::QxSqlQuery query;
        applyDefaultFilter(query);
        applyDefaultOrder(query);
        return fetch(query, withRelations);
    }

    QSharedPointer<E> add(QSharedPointer<E> entity) override
    {
        try {
            auto row = toPersistent(entity);
            qx::dao::throwable::insert(row, nullptr, false);
            return toEntity(row);
        } catch (const qx::dao::sql_error &error) {
            throw Exception(error.get().text(), std::current_exception(), entity);
        }
    }

    // All in one transaction: the first failure rolls the whole list back;
    // a failing commit is reported like any other failure of the list.
    void update(const List &entities) override
    {
        try {
            DbSession session;
            for (const QSharedPointer<E> &entity : entities) {
                auto row = toPersistent(entity);
                if (row)
                    session.update(row, qx::QxSqlQuery(), QStringList(), QStringList(), false);
            }
            session.commit();
        } catch (const qx::dao::sql_error &error) {
            throw Exception(error.get().text(), std::current_exception(), QSharedPointer<E>());
        }
    }

    QSharedPointer<E> update(const QSharedPointer<E> entity) override
    {
        try {
            auto row = toPersistent(entity);
            qx::dao::throwable::update(row, nullptr, qx::QxSqlQuery(), QStringList(), false);
            return toEntity(row);
        } catch (const qx::dao::sql_error &error) {
            throw Exception(error.get().text(), std::current_exception(), entity);
        }
    }

    QSharedPointer<E> remove(QSharedPointer<E> entity) override
    {
        try {
            auto row = toPersistent(entity);
            qx::dao::throwable::delete_by_id(row, nullptr, true);
            return toEntity(row);
        } catch (const qx::dao::sql_error &error) {
            throw Exception(error.get().text(), std::current_exception(), entity);
        }
    }

    void clear() override
    {
        try {
            qx::dao::throwable::delete_all<Table>(qx::QxSqlQuery(), nullptr, true);
        } catch (const qx::dao::sql_error &error) {
            throw Exception(error.get().text(), std::current_exception(), QSharedPointer<E>());
        }
    }

protected:
    virtual std::shared_ptr<Table> toPersistent(QSharedPointer<E> entity) = 0;
    virtual QSharedPointer<E> toEntity(std::shared_ptr<Table> row) = 0;
    virtual void applyDefaultOrder(qx::QxSqlQuery &query) { Q_UNUSED(query) }
    virtual void applyDefaultFilter(qx::QxSqlQuery &query) { Q_UNUSED(query) }

    // Runs the body of an own operation: an SQL error of the mapping layer
    // leaves as VqDataException<E> without entity; anything else passes.
    template <typename Body>
    static auto guarded(Body &&body) -> decltype(body())
    {
        try {
            return body();
        } catch (const qx::dao::sql_error &error) {
            throw Exception(error.get().text(), std::current_exception(), QSharedPointer<E>());
        }
    }

    // The rows the query selects (with the first level of relations when asked),
    // converted in result order.
    List fetch(const qx::QxSqlQuery &query, bool withRelations)
    {
        return guarded([&] {
            Buffer rows;
            if (withRelations)
                qx::dao::throwable::fetch_by_query_with_relation(QStringLiteral("*"), query, rows);
            else
                qx::dao::throwable::fetch_by_query(query, rows, nullptr, QStringList());
            return toEntities(rows);
        });
    }

    // Copies the rows the query selects to another race, each under a new
    // UUID, in one transaction: the first failure rolls the whole copy back.
    template <typename RaceRow>
    void copyToRace(const qx::QxSqlQuery &query, const QVariant &targetRace,
                    void (Table::*setKey)(const QVariant &))
    {
        guarded([&] {
            DbSession session;
            Buffer rows;
            session.fetchByQuery(query, rows);
            for (const auto &entry : rows) {
                std::shared_ptr<Table> row = entry.second;
                (row.get()->*setKey)(QUuid::createUuid().toString(QUuid::WithoutBraces));
                row->setidRace(std::make_shared<RaceRow>(targetRace));
                session.insert(row);
            }
            session.commit();
        });
    }

    List toEntities(const Buffer &rows)
    {
        List result;
        result.reserve(rows.count());
        for (const auto &entry : rows)
            result.append(toEntity(entry.second));
        return result;
    }
};

} // namespace Vq::Kov3::Dal_QxORM
