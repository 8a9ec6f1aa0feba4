#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <functional>

namespace qx {

// Process-wide connection registry: one connection per thread, opened on the
// thread's first access. Closing the registry never touches another thread's
// connection: it starts a new generation, and every thread drops and reopens
// its own connection on its next access (or closes it when the thread ends).
class QxSqlDatabase
{
public:
    using OpenCallback = std::function<void(QSqlDatabase &)>;

    static QxSqlDatabase *getSingleton();

    void setDriverName(const QString &driver);
    void setDatabaseName(const QString &name);
    void setSessionThrowable(bool throwable);
    bool getSessionThrowable() const;
    void setTraceSqlQuery(bool trace);
    bool getTraceSqlQuery() const;
    // Runs on every new connection before it is handed out; it reports a
    // failure by throwing qx::dao::sql_error, and the connection is dropped.
    void setFctDatabaseOpen(OpenCallback callback);

    // The calling thread's connection; throws qx::dao::sql_error when it
    // cannot be opened.
    static QSqlDatabase getDatabase();
    // True when no thread holds a connection of the current generation.
    static bool isEmpty();
    static void closeAllDatabases();
    static void removeDatabaseByThread();

    // A prepared statement of the calling thread's connection, kept for reuse
    // while that connection lives. Only for statement texts the layer itself
    // generates (bounded set); db must be the thread's own connection.
    static QSqlQuery *cachedQuery(const QSqlDatabase &db, const QString &sql);

private:
    QxSqlDatabase() = default;
};

} // namespace qx
