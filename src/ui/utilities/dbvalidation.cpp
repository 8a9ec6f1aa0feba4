#include "dbvalidation.h"

#include "databasefiles.h"
#include "schemacheck.h"
#include "sideconnection.h"
#include "utils.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QThreadPool>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

namespace Vq::Kov3::UI {

namespace {

const QString ConnectionPurpose = QStringLiteral("DBValidationConnection");

QString nullUuidText()
{
    return QUuid().toString(QUuid::WithoutBraces);
}

// The signature passes through these buffers only; they are wiped so the
// bytes do not linger in freed memory.
void wipe(QByteArray &bytes)
{
    bytes.fill('\0');
    bytes.clear();
}

void wipe(QString &text)
{
    text.fill(QChar(0));
    text.clear();
}

void pause()
{
    Utils::processEvents(10);
}

} // namespace

DBValidation::DBValidation(QObject *parent)
    : QObject(parent)
    , pool(new QThreadPool(this))
{
    // One thread that never expires: the connection stays in the thread that made it.
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    const QCoreApplication *app = QCoreApplication::instance();
    copyPath = (app ? app->property("DB_DIR").toString() : QString()) + QStringLiteral("//") + QStringLiteral("TempDB");
}

DBValidation::~DBValidation()
{
    pool->waitForDone();
    if (m_connection)
        QtConcurrent::run(pool, [this] { m_connection.reset(); }).waitForFinished();
}

QSqlDatabase &DBValidation::database()
{
    if (!m_connection)
        throw Exceptions::VqException(QStringLiteral("DBValidation: no database open"));
    return m_connection->database();
}

bool DBValidation::fail(const QString &reason)
{
    m_errorString = reason;
    qCritical().noquote() << reason;
    return false;
}

template <typename Task>
bool DBValidation::runTask(Task task)
{
    QFuture<bool> future = QtConcurrent::run(pool, task);
    while (!future.isFinished())
        Utils::processEvents(100);
    return future.result();
}

bool DBValidation::openDatabase(const QString &fileName)
{
    QString error;
    const bool opened = runTask([this, fileName, &error] {
        if (!m_connection)
            m_connection = std::make_unique<Dal_QxORM::SideConnection>(ConnectionPurpose);
        return m_connection->open(fileName, QString(), &error);
    });
    if (!opened) {
        closeConnection();
        return fail(QStringLiteral("Error to open database ") + fileName + QStringLiteral(": ") + error);
    }
    return true;
}

void DBValidation::closeDatabase()
{
    runTask([this] {
        if (m_connection)
            m_connection->close();
        return true;
    });
}

void DBValidation::closeConnection()
{
    runTask([this] {
        m_connection.reset();
        return true;
    });
}

bool DBValidation::readSignature(QByteArray &signature, bool &present)
{
    try {
        QSqlQuery query(database());
        query.prepare(QStringLiteral("SELECT SoftwareName FROM Softwares WHERE idSoftware = :idSoftware"));
        query.bindValue(QStringLiteral(":idSoftware"), nullUuidText());
        if (!query.exec())
            return fail(QStringLiteral("SQL error readSignature: ") + query.lastError().text());
        present = query.next();
        if (present) {
            QString text = query.value(0).toString();
            QByteArray utf8 = text.toUtf8();
            signature = QByteArray::fromBase64(utf8);
            wipe(utf8);
            wipe(text);
        }
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return fail(QString::fromUtf8(e.what()));
    }
}

bool DBValidation::deleteSignature()
{
    try {
        QSqlQuery query(database());
        query.prepare(QStringLiteral("SELECT SoftwareName FROM Softwares WHERE idSoftware = :idSoftware"));
        query.bindValue(QStringLiteral(":idSoftware"), nullUuidText());
        if (!query.exec())
            return fail(QStringLiteral("SQL error deleteSignature: ") + query.lastError().text());
        const bool exists = query.next();
        query.finish();
        if (exists) {
            query.prepare(QStringLiteral("DELETE FROM Softwares WHERE idSoftware = :idSoftware"));
            query.bindValue(QStringLiteral(":idSoftware"), nullUuidText());
            if (!query.exec())
                return fail(QStringLiteral("SQL error deleteSignature: ") + query.lastError().text());
        }
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return fail(QString::fromUtf8(e.what()));
    }
}

bool DBValidation::insertSignature(const QVariant &signature)
{
    try {
        QSqlQuery query(database());
        query.prepare(QStringLiteral("INSERT INTO Softwares (idSoftware, SoftwareName, MajorVersion, MinorVersion, "
                                     "RevisionVersion, BuildVersion) VALUES (:idSoftware, :SoftwareName, 0, 0, 0, 0)"));
        query.bindValue(QStringLiteral(":idSoftware"), nullUuidText());
        // An empty signature is stored as empty text: the column takes no NULL.
        QString text = signature.toString();
        if (text.isNull())
            text = QLatin1String("");
        query.bindValue(QStringLiteral(":SoftwareName"), text);
        if (!query.exec())
            return fail(QStringLiteral("SQL error insertSignature: ") + query.lastError().text());
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return fail(QString::fromUtf8(e.what()));
    }
}

bool DBValidation::vacuum()
{
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("VACUUM")))
        return fail(QStringLiteral("SQL error Vacuum: ") + query.lastError().text());
    return true;
}

bool DBValidation::updateSignature(QByteArray &signature)
{
    try {
        QByteArray base64 = signature.toBase64();
        wipe(signature);
        QVariant text(QString::fromLatin1(base64));
        wipe(base64);
        const bool ok = runTask([this] { return deleteSignature(); })
                        && runTask([this, text] { return insertSignature(text); });
        text.clear();
        return ok;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return fail(QString::fromUtf8(e.what()));
    }
}

bool DBValidation::createDBCopy(const QString &fileName)
{
    try {
        if (QFile::exists(copyPath) && !QFile::remove(copyPath))
            return fail(QStringLiteral("Can't remove copy ") + copyPath);
        QFile source(fileName);
        if (!source.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("Cannot open DB file"));
        QFile copy(copyPath);
        if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(QStringLiteral("Cannot open DB file"));
        if (!source.seek(100))
            return fail(QStringLiteral("Cannot read DB file"));
        QThread::msleep(10);
        // In blocks, so a large race file never sits in memory whole.
        QByteArray block;
        while (!(block = source.read(1 << 20)).isEmpty()) {
            if (copy.write(block) != block.size())
                break;
        }
        QThread::msleep(10);
        if (source.error() != QFileDevice::NoError || copy.error() != QFileDevice::NoError)
            return fail(QStringLiteral("Cannot read/write DB file"));
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return fail(QString::fromUtf8(e.what()));
    }
}

bool DBValidation::deleteDBCopy()
{
    if (QFile::exists(copyPath) && !QFile::remove(copyPath))
        return fail(QStringLiteral("Can't remove copy ") + copyPath);
    return true;
}

bool DBValidation::digestOfCopy(QByteArray &digest)
{
    QFile copy(copyPath);
    if (!copy.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read DB file"));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&copy))
        return fail(QStringLiteral("Cannot read DB file"));
    digest = hash.result();
    return true;
}

bool DBValidation::signDatabase(const QString &fileName)
{
    m_errorString.clear();
    try {
        if (!openDatabase(fileName))
            return false;
        pause();
        // A file that cannot take the signature row is no race export: it goes.
        if (!runTask([this] { return deleteSignature(); })
            || !runTask([this] { return insertSignature(QString()); })) {
            closeConnection();
            QFile::remove(fileName);
            return false;
        }
        pause();
        if (!runTask([this] { return vacuum(); })) {
            closeConnection();
            return false;
        }
        pause();
        closeDatabase();
        pause();
        QByteArray signature;
        const bool copied = runTask([this, fileName] { return createDBCopy(fileName); });
        if (!copied || !digestOfCopy(signature)) {
            runTask([this] { return deleteDBCopy(); });
            closeConnection();
            return false;
        }
        runTask([this] { return deleteDBCopy(); });
        pause();
        if (!openDatabase(fileName)) {
            wipe(signature);
            return fail(QStringLiteral("Can't reopen database ") + fileName);
        }
        pause();
        const bool result = updateSignature(signature);
        closeConnection();
        return result;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        closeConnection();
        return fail(QString::fromUtf8(e.what()));
    }
}

bool DBValidation::checkSignatureDatabase(const QString &fileName, const QString &copyName)
{
    m_errorString.clear();
    const auto refuse = [this, &copyName](const QString &reason = QString()) {
        if (!reason.isEmpty())
            fail(reason);
        closeConnection();
        QFile::remove(copyName);
        for (const QString &suffix : Dal_QxORM::databaseCompanionSuffixes())
            QFile::remove(copyName + suffix);
        return false;
    };
    try {
        if (QFile::exists(copyName))
            return fail(QStringLiteral("Import target already exists: ") + copyName);
        if (!Utils::copyFile(fileName, copyName))
            return fail(QStringLiteral("Can't copy ") + fileName + QStringLiteral(" to ") + copyName);
        pause();
        if (!openDatabase(copyName))
            return refuse(QStringLiteral("Can't open file ") + copyName);
        // Nothing of ours runs on the file before its schema is known to be ours:
        // a foreign trigger would fire on the first statement below.
        QString problem;
        runTask([this, &problem] {
            problem = Dal_QxORM::raceFileSchemaProblem(database());
            return true;
        });
        if (!problem.isEmpty())
            return refuse(QStringLiteral("Not a race database of this program: ") + problem);
        pause();
        QByteArray stored;
        bool present = false;
        if (!runTask([this, &stored, &present] { return readSignature(stored, present); }))
            return refuse();
        if (!present)
            return refuse(QStringLiteral("The file carries no export signature"));
        pause();
        if (!runTask([this] { return deleteSignature(); }) || !runTask([this] { return insertSignature(QString()); })
            || !runTask([this] { return vacuum(); }))
            return refuse();
        pause();
        closeDatabase();
        pause();
        QByteArray digest;
        const bool copied = runTask([this, copyName] { return createDBCopy(copyName); });
        const bool digested = copied && digestOfCopy(digest);
        runTask([this] { return deleteDBCopy(); });
        if (!digested)
            return refuse();
        const bool matches = stored.isEmpty() || stored == digest;
        wipe(stored);
        if (!matches)
            return refuse(QStringLiteral("The export signature does not match: the file was changed after its export"));
        closeConnection();
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return refuse(QString::fromUtf8(e.what()));
    }
}

} // namespace Vq::Kov3::UI
