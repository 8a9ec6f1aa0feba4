#pragma once

#include <QSqlDatabase>
#include <QString>

class QThread;

namespace Vq::Kov3::Dal_QxORM {

// A database connection of its own, outside the race pool, for one owner in
// one thread: registered under a name that no other owner, instance or thread
// uses, so that none takes it over or removes it ("Driver not loaded"), and
// closed and unregistered when the owner goes. Qt's connections belong to the
// thread that made them: database() refuses any other thread.
class SideConnection
{
public:
    enum OpenFlag {
        ExistingFile = 0x1, // refuse a missing file: the driver would create an empty one
        PoolPragmas = 0x2,  // the pragmas of every race-file connection
    };
    Q_DECLARE_FLAGS(OpenFlags, OpenFlag)

    // purpose names the owner in the connection's name, for the logs.
    explicit SideConnection(const QString &purpose);
    ~SideConnection();
    SideConnection(const SideConnection &) = delete;
    SideConnection &operator=(const SideConnection &) = delete;

    // Opens path with the driver's options (closing what was open before).
    // On failure the connection is closed and error says why.
    bool open(const QString &path, const QString &options = QString(), QString *error = nullptr,
              OpenFlags flags = OpenFlags(ExistingFile | PoolPragmas));
    void close();
    bool isOpen() const { return m_db.isOpen(); }

    // Throws VqException when called from a thread other than the maker's.
    QSqlDatabase &database();
    QString name() const { return m_name; }

private:
    QString m_name;
    QThread *m_thread = nullptr;
    QSqlDatabase m_db;
};

} // namespace Vq::Kov3::Dal_QxORM

Q_DECLARE_OPERATORS_FOR_FLAGS(Vq::Kov3::Dal_QxORM::SideConnection::OpenFlags)
