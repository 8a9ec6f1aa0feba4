#include "qxsession.h"

#include "qxsqldatabase.h"

#include <QDebug>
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
} // namespace

QxSession::QxSession(const QSqlDatabase &database)
    : m_database(database)
{
    *this += execute(m_database, QStringLiteral("BEGIN IMMEDIATE"));
    m_open = isValid();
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
    const QSqlError error = execute(m_database, QStringLiteral("COMMIT"));
    if (error.isValid()) {
        rollback();
        *this += error;
        return;
    }
    m_open = false;
}

void QxSession::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    // A trigger's RAISE(ROLLBACK) may already have ended the transaction; that
    // second failure must not hide the error that caused it.
    const QSqlError error = execute(m_database, QStringLiteral("ROLLBACK"));
    if (error.isValid() && m_database.isOpen())
        qDebug() << "session rollback:" << error.text();
}

} // namespace qx
