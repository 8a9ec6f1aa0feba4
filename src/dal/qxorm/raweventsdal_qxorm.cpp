#include "raweventsdal_qxorm.h"

#include "dalqueries.h"
#include "eventflags.h"
#include "databasefiles.h"
#include "race.h"
#include "vqdataexception.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace Vq::Kov3::Dal_QxORM {

using Entities::Event;
using Entities::Race;
using Exceptions::VqDataException;
using Exceptions::VqException;

namespace {

const QString s_columns = QStringLiteral("SELECT idRawEvent, idRace, RowIndex, BibNumber, Ticks, TicksAux, "
                                         "PhysicalChannel, LogicalChannel, Penalty, RadioSpeed, Aux, Flag "
                                         "FROM RawEvents ");
const QString s_update = QStringLiteral(
    "UPDATE RawEvents SET idRace = :idRace, BibNumber = :BibNumber, Ticks = :Ticks, TicksAux = :TicksAux, "
    "PhysicalChannel = :PhysicalChannel, LogicalChannel = :LogicalChannel, Penalty = :Penalty, RadioSpeed = "
    ":RadioSpeed, Aux = :Aux, Flag = :Flag WHERE idRawEvent = :idRawEvent");


template <typename T>
QVariant optionalValue(const boost::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

// A failing opening leaves nothing registered: the connection goes with the
// half-built object.
RawEventsDal::RawEventsDal()
    : m_connection(QStringLiteral("RawEvents"))
    , m_db(m_connection.database())
{
    open();
}

RawEventsDal::~RawEventsDal() = default;

void RawEventsDal::open()
{
    const QString path = appProperty("DATABASE_NAME_RAW_EVENTS").toString();
    const QString scriptPath = appProperty("DATABASE_SCRIPT_RAW_EVENTS").toString();
    QString error;
    if (!m_connection.open(path, QString(), &error, SideConnection::PoolPragmas))
        throw VqDataException<Event>(error, nullptr, {});
    if (m_db.tables(QSql::Tables).isEmpty())
        bootstrap(path, scriptPath);
    execute(QStringLiteral("PRAGMA journal_mode = WAL;"));
    execute(QStringLiteral("PRAGMA synchronous = NORMAL;"));
    // No checkpoint inside a write: its flush would stall the impulse being
    // written. checkpointAside does it on a connection of its own.
    execute(QStringLiteral("PRAGMA wal_autocheckpoint = 0;"));

    QSqlQuery hasDeviceId(m_db);
    if (!hasDeviceId.exec(QStringLiteral("SELECT COUNT(*) AS CNTREC FROM pragma_table_info('RawEvents') WHERE "
                                         "name='DeviceId' ")))
        fail(&hasDeviceId, {});
    const QVariant count = hasDeviceId.next() ? hasDeviceId.value(0) : QVariant();
    hasDeviceId.finish();
    if (!count.isValid() || count.toLongLong() == 0)
        execute(QStringLiteral("ALTER TABLE [RawEvents] ADD COLUMN [DeviceId] bigint NULL"));
}

void RawEventsDal::bootstrap(const QString &path, const QString &scriptPath)
{
    qInfo("Bootstrap DB %s", path.toUtf8().constData());
    QFile script(scriptPath);
    if (!script.open(QIODevice::ReadOnly))
        throw VqException(QStringLiteral("Bootstrap DB not open"));
    // The trigger's inner ';' is written '^' so that this split keeps it whole.
    const QStringList parts = QString::fromUtf8(script.readAll()).split(QLatin1Char(';'));
    for (const QString &part : parts) {
        if (part.trimmed().isEmpty())
            continue;
        QString statement = part;
        execute(statement.replace(QLatin1Char('^'), QLatin1Char(';')));
    }
}

void RawEventsDal::execute(const QString &sql)
{
    QSqlQuery query(m_db);
    if (!query.exec(sql))
        fail(&query, {});
}

void RawEventsDal::fail(const QSqlQuery *query, const EventPtr &entity) const
{
    // The statement's own error says what went wrong; the connection's is
    // only current for connection failures.
    const QSqlError error = query && query->lastError().isValid() ? query->lastError() : m_db.lastError();
    throw VqDataException<Event>(error.text(), nullptr, entity);
}

void RawEventsDal::bindEvent(QSqlQuery &query, const EventPtr &entity)
{
    query.bindValue(QStringLiteral(":idRawEvent"), entity->getIdEvent());
    query.bindValue(QStringLiteral(":idRace"), entity->getIdRace() ? entity->getIdRace()->getIdRace() : QVariant());
    query.bindValue(QStringLiteral(":BibNumber"), qint64(entity->getBibNumber()));
    query.bindValue(QStringLiteral(":Ticks"), optionalValue(entity->getTicks()));
    query.bindValue(QStringLiteral(":TicksAux"), optionalValue(entity->getTicksAux()));
    query.bindValue(QStringLiteral(":PhysicalChannel"), qint64(entity->getPhysicalChannel()));
    query.bindValue(QStringLiteral(":LogicalChannel"), qint64(entity->getLogicalChannel()));
    query.bindValue(QStringLiteral(":Penalty"), optionalValue(entity->getPenalty()));
    query.bindValue(QStringLiteral(":RadioSpeed"), optionalValue(entity->getRadioSpeed()));
    query.bindValue(QStringLiteral(":Aux"), optionalValue(entity->getAux()));
    query.bindValue(QStringLiteral(":Flag"), qint64(entity->getFlag()));
}

RawEventsDal::EventList RawEventsDal::readAll(QSqlQuery &query)
{
    EventList events;
    while (query.next()) {
        auto event = QSharedPointer<Event>::create(query.value(0));
        event->setIdRace(QSharedPointer<Race>::create(query.value(1)));
        event->setRowIndex(query.value(2).toLongLong());
        event->setBibNumber(query.value(3).toLongLong());
        event->setTicks(query.value(4).toLongLong());
        if (!query.isNull(5))
            event->setTicksAux(query.value(5).toLongLong());
        event->setPhysicalChannel(query.value(6).toLongLong());
        event->setLogicalChannel(query.value(7).toLongLong());
        if (!query.isNull(8))
            event->setPenalty(query.value(8).toDouble());
        if (!query.isNull(9))
            event->setRadioSpeed(query.value(9).toLongLong());
        if (!query.isNull(10))
            event->setAux(query.value(10).toLongLong());
        event->setFlag(query.value(11).toLongLong());
        events.append(event);
    }
    return events;
}

RawEventsDal::EventPtr RawEventsDal::getSingle(const QVariant &key, bool)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(s_columns + QStringLiteral("WHERE idRawEvent = :idRawEvent")))
        fail(&query, {});
    query.bindValue(QStringLiteral(":idRawEvent"), key);
    if (!query.exec())
        fail(&query, {});
    const EventList events = readAll(query);
    if (events.isEmpty())
        throw VqDataException<Event>(QStringLiteral("Raw event %1 not found").arg(key.toString()), nullptr, {});
    return events.first();
}

RawEventsDal::EventList RawEventsDal::list(int page, int pageSize, bool)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(s_columns + QStringLiteral("ORDER BY idRace, RowIndex LIMIT :limit OFFSET :offset")))
        fail(&query, {});
    query.bindValue(QStringLiteral(":limit"), pageSize);
    query.bindValue(QStringLiteral(":offset"), pageSize * (page - 1));
    if (!query.exec())
        fail(&query, {});
    return readAll(query);
}

RawEventsDal::EventList RawEventsDal::list(bool)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(s_columns + QStringLiteral("ORDER BY idRace, RowIndex")))
        fail(&query, {});
    return readAll(query);
}

RawEventsDal::EventPtr RawEventsDal::add(EventPtr entity)
{
    if (!entity)
        throw VqDataException<Event>(QStringLiteral("No raw event given"), nullptr, entity);
    QSqlQuery query(m_db);
    if (!query.prepare(QStringLiteral("INSERT INTO RawEvents(idRawEvent, idRace, BibNumber, Ticks, TicksAux, "
                                      "PhysicalChannel, LogicalChannel, Penalty, RadioSpeed, Aux, Flag) VALUES "
                                      "(:idRawEvent, :idRace, :BibNumber, :Ticks, :TicksAux, :PhysicalChannel, "
                                      ":LogicalChannel, :Penalty, :RadioSpeed, :Aux, :Flag)")))
        fail(&query, entity);
    bindEvent(query, entity);
    if (!query.exec())
        fail(&query, entity);
    return entity;
}

RawEventsDal::EventPtr RawEventsDal::update(const EventPtr entity)
{
    if (!entity)
        throw VqDataException<Event>(QStringLiteral("No raw event given"), nullptr, entity);
    QSqlQuery query(m_db);
    if (!query.prepare(s_update))
        fail(&query, entity);
    bindEvent(query, entity);
    if (!query.exec())
        fail(&query, entity);
    return entity;
}

void RawEventsDal::update(const EventList &entities)
{
    if (!m_db.transaction())
        fail(nullptr, {});
    QSqlQuery query(m_db);
    auto rollBackAndFail = [&](const EventPtr &entity) {
        const QSqlError error = query.lastError().isValid() ? query.lastError() : m_db.lastError();
        query.finish();
        m_db.rollback();
        throw VqDataException<Event>(error.text(), nullptr, entity);
    };
    if (!query.prepare(s_update))
        rollBackAndFail({});
    for (const EventPtr &entity : entities) {
        if (!entity)
            rollBackAndFail(entity);
        bindEvent(query, entity);
        if (!query.exec())
            rollBackAndFail(entity);
        query.finish();
    }
    if (!m_db.commit())
        rollBackAndFail({});
}

RawEventsDal::EventPtr RawEventsDal::remove(EventPtr entity)
{
    if (!entity)
        throw VqDataException<Event>(QStringLiteral("No raw event given"), nullptr, entity);
    QSqlQuery query(m_db);
    if (!query.prepare(QStringLiteral("DELETE FROM RawEvents WHERE idRawEvent = :idRawEvent")))
        fail(&query, entity);
    query.bindValue(QStringLiteral(":idRawEvent"), entity->getIdEvent());
    if (!query.exec())
        fail(&query, entity);
    return entity;
}

void RawEventsDal::clear()
{
    execute(QStringLiteral("DELETE FROM RawEvents"));
}

void RawEventsDal::clearConfirmed(const QVariant &idRace)
{
    QSqlQuery query(m_db);
    if (!query.prepare(QStringLiteral("DELETE FROM RawEvents WHERE idRace = :idRace AND (Flag & :confirmed) <> 0")))
        fail(&query, {});
    query.bindValue(QStringLiteral(":idRace"), idRace);
    query.bindValue(QStringLiteral(":confirmed"), Dal::EventFlags::RAW_EVENT_CONFIRMED_FLAG);
    if (!query.exec())
        fail(&query, {});
}

void RawEventsDal::checkpointAside(const QString &path)
{
    const QString name = QStringLiteral("RawEventsCheckpoint-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            // Passive: copies what it can and never waits for the writer.
            if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")))
                qWarning("Raw-events checkpoint: %s", query.lastError().text().toUtf8().constData());
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

QString RawEventsDal::setAside(const QString &path)
{
    const QString aside =
        path + QLatin1Char('.') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    // The file goes first, and the companions keep their suffix, so the
    // set-aside file still opens with the impulses of its write-ahead log.
    QStringList suffixes = databaseCompanionSuffixes();
    suffixes.prepend(QString());
    for (const QString &suffix : std::as_const(suffixes)) {
        if (!QFile::exists(path + suffix))
            continue;
        if (!QFile::rename(path + suffix, aside + suffix))
            throw VqException(QStringLiteral("Cannot set aside the raw-events database %1").arg(path + suffix));
    }
    qWarning("Raw-events database %s could not be opened; kept as %s", path.toUtf8().constData(),
             aside.toUtf8().constData());
    return aside;
}

QSharedPointer<RawEventsDal> RawEventsDal::createRecovering()
{
    try {
        return QSharedPointer<RawEventsDal>::create();
    } catch (const std::exception &e) {
        qWarning("Raw-events database: %s", e.what());
    }
    setAside(appProperty("DATABASE_NAME_RAW_EVENTS").toString());
    return QSharedPointer<RawEventsDal>::create();
}

} // namespace Vq::Kov3::Dal_QxORM
