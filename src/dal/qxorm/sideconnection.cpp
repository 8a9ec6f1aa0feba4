#include "sideconnection.h"

#include "basedal_qxorm_orvix.h"
#include "vqexception.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlError>
#include <QThread>

namespace Vq::Kov3::Dal_QxORM {

namespace {

QAtomicInteger<quint64> s_serial;

} // namespace

SideConnection::SideConnection(const QString &purpose)
    : m_name(QStringLiteral("%1-%2-%3")
                 .arg(purpose)
                 .arg(quintptr(QThread::currentThreadId()), 0, 16)
                 .arg(s_serial.fetchAndAddOrdered(1) + 1))
    , m_thread(QThread::currentThread())
    , m_db(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name))
{
}

SideConnection::~SideConnection()
{
    if (m_db.isOpen())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool SideConnection::open(const QString &path, const QString &options, QString *error, OpenFlags flags)
{
    const auto failed = [&](const QString &text) {
        if (error)
            *error = text;
        m_db.close();
        return false;
    };
    QSqlDatabase &db = database();
    if (db.isOpen())
        db.close();
    if (flags.testFlag(ExistingFile) && !QFileInfo(path).isFile())
        return failed(QStringLiteral("no such file"));
    db.setDatabaseName(path);
    db.setConnectOptions(options);
    if (!db.open())
        return failed(db.lastError().text());
    if (flags.testFlag(PoolPragmas)) {
        const QSqlError pragmaError = setConnectionPragmas(db);
        if (pragmaError.isValid())
            return failed(pragmaError.text());
    }
    return true;
}

void SideConnection::close()
{
    if (m_db.isOpen())
        m_db.close();
}

QSqlDatabase &SideConnection::database()
{
    if (QThread::currentThread() != m_thread)
        throw Exceptions::VqException(QStringLiteral("The connection ") + m_name
                                      + QStringLiteral(" is used outside the thread that made it"));
    return m_db;
}

} // namespace Vq::Kov3::Dal_QxORM
