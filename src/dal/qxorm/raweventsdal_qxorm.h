#pragma once

#include "raweventsdal.h"
#include "sideconnection.h"

#include <QSqlDatabase>

class QSqlQuery;

namespace Vq::Kov3::Dal_QxORM {

// The raw-events database "RawEventsDB.db" on a side connection of its own,
// outside the race database's pool. Each instance has its own connection and
// lives on the thread that built it.
class RawEventsDal : public Dal::RawEventsDal
{
public:
    using EventPtr = QSharedPointer<Entities::Event>;
    using EventList = QList<EventPtr>;

    // Opens the file named by "DATABASE_NAME_RAW_EVENTS", creating it from
    // "DATABASE_SCRIPT_RAW_EVENTS" when it holds no table, and upgrades it.
    RawEventsDal();
    ~RawEventsDal() override;
    RawEventsDal(const RawEventsDal &) = delete;
    RawEventsDal &operator=(const RawEventsDal &) = delete;

    EventPtr getSingle(const QVariant &key, bool withRelations) override;
    EventList list(int page, int pageSize, bool withRelations) override;
    EventList list(bool withRelations) override;
    EventPtr add(EventPtr entity) override;
    void update(const EventList &entities) override;
    EventPtr update(const EventPtr entity) override;
    EventPtr remove(EventPtr entity) override;
    void clear() override;
    void clearConfirmed(const QVariant &idRace) override;

    // Opens the database; when that fails, the file is set aside (never
    // deleted: unconfirmed impulses must stay recoverable) and a new one made.
    static QSharedPointer<RawEventsDal> createRecovering();
    // Renames the file and its companions to "<file>.<time stamp>" (plus the
    // companion's suffix) and returns the new name of the file.
    static QString setAside(const QString &path);
    // Moves the write-ahead log of the journal at path into the file, on a
    // connection of its own; safe from any thread while the journal is written.
    static void checkpointAside(const QString &path);

private:
    void open();
    void bootstrap(const QString &path, const QString &scriptPath);
    void execute(const QString &sql);
    void bindEvent(QSqlQuery &query, const EventPtr &entity);
    [[noreturn]] void fail(const QSqlQuery *query, const EventPtr &entity) const;
    EventList readAll(QSqlQuery &query);

    SideConnection m_connection;
    QSqlDatabase &m_db; // the connection's, in the building thread
};

} // namespace Vq::Kov3::Dal_QxORM
