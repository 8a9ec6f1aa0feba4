#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <memory>

class QThreadPool;

namespace Vq::Kov3::Dal_QxORM {
class SideConnection;
}

namespace Vq::Kov3::UI {

// Marks an exported race file with a signature row in its Softwares table and
// examines that row when a file comes back in. One object serves one call of
// signDatabase or checkSignatureDatabase, in the thread that made it; the slow
// steps (statements, VACUUM, the file copy) run on the object's own pool while
// the caller keeps serving its events. The pool has one thread, which makes,
// uses and removes the object's side connection: any number of validations
// may run at once.
//
// The signature is a SHA-256 digest of the file without its 100-byte header,
// taken with the signature row reset to empty and the file compacted. It has
// no key: it tells a file that was changed after the export, not who made it.
// A file whose signature row is empty is still taken, as files of earlier
// exports carry one; a file with no signature row at all is refused.
class DBValidation : public QObject
{
    Q_OBJECT

public:
    explicit DBValidation(QObject *parent = nullptr);
    ~DBValidation() override;

    bool signDatabase(const QString &fileName);
    bool checkSignatureDatabase(const QString &fileName, const QString &copyName);

    // Why the last call failed, for the log and the caller's message.
    QString errorString() const { return m_errorString; }

private:
    bool openDatabase(const QString &fileName);
    void closeDatabase();
    void closeConnection();
    // The side connection; only in the pool's thread.
    QSqlDatabase &database();
    bool readSignature(QByteArray &signature, bool &present);
    bool updateSignature(QByteArray &signature);
    bool deleteSignature();
    bool insertSignature(const QVariant &signature);
    bool vacuum();
    bool createDBCopy(const QString &fileName);
    bool deleteDBCopy();
    bool digestOfCopy(QByteArray &digest);
    bool fail(const QString &reason);
    template <typename Task>
    bool runTask(Task task);

    std::unique_ptr<Dal_QxORM::SideConnection> m_connection;
    QString copyPath;
    QThreadPool *pool = nullptr;
    QString m_errorString;
};

} // namespace Vq::Kov3::UI
