#include "qxsession.h"

#include "qxsqldatabase.h"

#include <QDebug>
#include <QHash>
#include <QSqlQuery>

namespace qx {

namespace {
QSqlError execute(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        return q.lastError();
    return {};
}

// Open sessions per connection of this thread (connections are per thread).
// A session opened inside another one becomes a savepoint of it, so a caller
// can run several DAO operations that each open a session as one transaction.
int &sessionDepth(const QSqlDatabase &db)
{
    thread_local QHash<QString, int> depths;
    return depths[db.connectionName()];
}

QString savepointName(int level)
{
    return QStringLiteral("qx_session_%1").arg(level);
}
} // namespace

QxSession::QxSession(const QSqlDatabase &database)
    : m_database(database)
{
    m_level = sessionDepth(m_database);
    *this += execute(m_database, m_level == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                                              : QStringLiteral("SAVEPOINT ") + savepointName(m_level));
    m_open = isValid();
    if (m_open)
        ++sessionDepth(m_database);
}

QxSession::~QxSession()
{
    if (m_open)
        rollback();
}

QxSession &QxSession::operator+=(const QSqlError &error)
{
    if (!error.isValid())
        return *this;
    if (!m_error.isValid())
        m_error = error;
    if (QxSqlDatabase::getSingleton()->getSessionThrowable())
        throw dao::sql_error(error);
    return *this;
}

QSqlError QxSession::callQuery(QxSqlQuery &query)
{
    const QSqlError error = dao::call_query(query, &m_database);
    *this += error;
    return error;
}

void QxSession::commit()
{
    if (!m_open)
        return;
    if (!isValid()) {
        rollback();
        return;
    }
    const QSqlError error = execute(m_database, m_level == 0 ? QStringLiteral("COMMIT")
                                                             : QStringLiteral("RELEASE ") + savepointName(m_level));
    if (error.isValid()) {
        rollback();
        *this += error;
        return;
    }
    m_open = false;
    --sessionDepth(m_database);
}

void QxSession::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    --sessionDepth(m_database);
    // A trigger's RAISE(ROLLBACK) may already have ended the transaction; that
    // second failure must not hide the error that caused it.
    QSqlError error;
    if (m_level == 0) {
        error = execute(m_database, QStringLiteral("ROLLBACK"));
    } else {
        error = execute(m_database, QStringLiteral("ROLLBACK TO ") + savepointName(m_level));
        if (!error.isValid())
            error = execute(m_database, QStringLiteral("RELEASE ") + savepointName(m_level));
    }
    if (error.isValid() && m_database.isOpen())
        qDebug() << "session rollback:" << error.text();
}

} // namespace qx
