#pragma once

#include "qxdao.h"
#include "qxsqlquery.h"

#include <QSqlDatabase>
#include <QSqlError>

// A transaction scope on one connection. It begins with BEGIN IMMEDIATE (so a
// read followed by a write never meets a stale snapshot), commits only when
// commit() is called, and rolls back in its destructor when it was not
// committed. With throwable sessions (the registry's setting) every error
// added to it, and a failing commit, throw qx::dao::sql_error. A session
// opened while another is open on the same connection is a savepoint inside
// it: its commit releases the savepoint, its rollback undoes only its part,
// and nothing is final until the outermost session commits.
namespace qx {

class QxSession
{
public:
    explicit QxSession(const QSqlDatabase &database);
    virtual ~QxSession();
    QxSession(const QxSession &) = delete;
    QxSession &operator=(const QxSession &) = delete;

    QSqlDatabase *database() { return &m_database; }
    bool isValid() const { return !m_error.isValid(); }
    QSqlError firstError() const { return m_error; }

    QxSession &operator+=(const QSqlError &error);
    QSqlError callQuery(QxSqlQuery &query);
    void commit();
    void rollback();

    template <typename T>
    void update(std::shared_ptr<T> &p, const QxSqlQuery &query = QxSqlQuery(), const QStringList &columns = {},
                const QStringList & /*relations*/ = {}, bool batch = false)
    {
        *this += dao::update(p, &m_database, query, columns, batch);
    }
    template <typename T>
    void insert(std::shared_ptr<T> &p)
    {
        *this += dao::insert(p, &m_database);
    }
    template <typename Collection>
    void fetchByQuery(const QxSqlQuery &query, Collection &collection)
    {
        *this += dao::fetch_by_query(query, collection, &m_database);
    }

private:
    QSqlDatabase m_database;
    QSqlError m_error;
    bool m_open = false;
    int m_level = 0; // 0: the transaction itself; above: a savepoint inside it
};

} // namespace qx
