#include "qxsqldatabase.h"

#include "qxsqlerror.h"

#include <QAtomicInteger>
#include <QDebug>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThread>

#include <atomic>
#include <memory>

namespace qx {

namespace {

struct Settings
{
    mutable QMutex mutex;
    QString driver = QStringLiteral("QSQLITE");
    QString databaseName;
    std::atomic<bool> throwable{true};
    std::atomic<bool> trace{false};
    QxSqlDatabase::OpenCallback onOpen;
    // Read without the lock on every access; changed under it.
    std::atomic<quint64> generation{1};
    // Threads whose connection belongs to the current generation.
    QSet<const void *> live;
};

Settings &settings()
{
    static Settings s;
    return s;
}

QAtomicInteger<quint64> s_connectionCounter;

// The calling thread's connection, closed by the thread itself.
struct ThreadConnection
{
    QString name;
    QSqlDatabase db;
    quint64 generation = 0;
    QHash<QString, std::shared_ptr<QSqlQuery>> cache;

    ~ThreadConnection() { drop(); }

    void drop()
    {
        if (name.isEmpty())
            return;
        cache.clear();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        name.clear();
        Settings &s = settings();
        QMutexLocker lock(&s.mutex);
        s.live.remove(this);
    }
};

thread_local ThreadConnection t_connection;

} // namespace

QxSqlDatabase *QxSqlDatabase::getSingleton()
{
    static QxSqlDatabase instance;
    return &instance;
}

void QxSqlDatabase::setDriverName(const QString &driver)
{
    QMutexLocker lock(&settings().mutex);
    settings().driver = driver;
}

void QxSqlDatabase::setDatabaseName(const QString &name)
{
    QMutexLocker lock(&settings().mutex);
    settings().databaseName = name;
}

void QxSqlDatabase::setSessionThrowable(bool throwable)
{
    QMutexLocker lock(&settings().mutex);
    settings().throwable = throwable;
}

bool QxSqlDatabase::getSessionThrowable() const
{
    return settings().throwable;
}

void QxSqlDatabase::setTraceSqlQuery(bool trace)
{
    QMutexLocker lock(&settings().mutex);
    settings().trace = trace;
}

bool QxSqlDatabase::getTraceSqlQuery() const
{
    return settings().trace;
}

void QxSqlDatabase::setFctDatabaseOpen(OpenCallback callback)
{
    QMutexLocker lock(&settings().mutex);
    settings().onOpen = std::move(callback);
}

QSqlDatabase QxSqlDatabase::getDatabase()
{
    Settings &s = settings();
    if (!t_connection.name.isEmpty() && t_connection.generation == s.generation.load())
        return t_connection.db;
    QString driver;
    QString databaseName;
    OpenCallback onOpen;
    quint64 generation = 0;
    {
        QMutexLocker lock(&s.mutex);
        generation = s.generation;
        driver = s.driver;
        databaseName = s.databaseName;
        onOpen = s.onOpen;
    }
    // A connection of an earlier generation: this thread closes it itself.
    t_connection.drop();

    const QString name = QStringLiteral("qx_%1").arg(++s_connectionCounter);
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
    db.setDatabaseName(databaseName);
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw dao::sql_error(error);
    }
    t_connection.name = name;
    t_connection.db = db;
    t_connection.generation = generation;
    {
        QMutexLocker lock(&s.mutex);
        s.live.insert(&t_connection);
    }
    if (onOpen) {
        try {
            onOpen(db);
        } catch (...) {
            db = QSqlDatabase();
            t_connection.drop();
            throw;
        }
    }
    return db;
}

bool QxSqlDatabase::isEmpty()
{
    QMutexLocker lock(&settings().mutex);
    return settings().live.isEmpty();
}

void QxSqlDatabase::closeAllDatabases()
{
    {
        QMutexLocker lock(&settings().mutex);
        ++settings().generation;
        settings().live.clear();
    }
    t_connection.drop();
}

void QxSqlDatabase::removeDatabaseByThread()
{
    t_connection.drop();
}

QSqlQuery *QxSqlDatabase::cachedQuery(const QSqlDatabase &db, const QString &sql)
{
    if (t_connection.name.isEmpty() || db.connectionName() != t_connection.name)
        return nullptr;
    auto it = t_connection.cache.constFind(sql);
    if (it != t_connection.cache.cend()) {
        // Still being read by an outer caller (a fetch within a fetch): the
        // caller prepares a query of its own instead.
        return (*it)->isActive() ? nullptr : it->get();
    }
    if (t_connection.cache.size() > 256)
        t_connection.cache.clear();
    auto query = std::make_shared<QSqlQuery>(db);
    if (!query->prepare(sql))
        return nullptr;
    t_connection.cache.insert(sql, query);
    return query.get();
}

} // namespace qx
