// Export and import of race databases, the log export and the identifiers
// read out of preset files.

#include "application.h"

#include "databasefiles.h"
#include "dbvalidation.h"
#include "race.h"
#include "racesfilesystemlistmodel.h"
#include "settingsbiz.h"
#include "sideconnection.h"
#include "utils.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThreadPool>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

namespace Vq::Kov3::UI {

namespace {

// The file a path names, also when it does not exist yet (its folder's real
// path and its name); empty when even the folder does not exist.
QString realPath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + info.fileName();
}

// Whether writing to `dest` (a real path) would overwrite one of these
// database files (real paths) or one of their journals, and so lose the race.
bool overwritesDatabase(const QString &dest, const QStringList &databases)
{
    for (const QString &file : databases) {
        if (file.isEmpty())
            continue;
        if (dest == file)
            return true;
        for (const QString &suffix : Dal_QxORM::databaseCompanionSuffixes()) {
            if (dest == file + suffix)
                return true;
        }
    }
    return false;
}

// A consistent copy of a race database, also while the race is open and its
// latest commits still sit in the write-ahead log: SQLite writes the copy
// from one read transaction. Runs on a connection of its own, in the thread
// that calls it.
bool snapshotDatabase(const QString &source, const QString &target, QString &error)
{
    Dal_QxORM::SideConnection connection(QStringLiteral("ExportSnapshot"));
    if (!connection.open(source, QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"), &error))
        return false;
    QSqlQuery query(connection.database());
    query.prepare(QStringLiteral("VACUUM INTO :target"));
    query.bindValue(QStringLiteral(":target"), target);
    const bool ok = query.exec();
    if (!ok)
        error = query.lastError().text();
    return ok;
}

// Runs a slow step on the global pool while this thread keeps serving its events.
template<typename Task>
bool runServingEvents(Task task)
{
    QFuture<bool> future = QtConcurrent::run(QThreadPool::globalInstance(), task);
    while (!future.isFinished())
        Utils::processEvents(20);
    return future.result();
}

} // namespace

void Application::setDatabaseExportDirectory(const QString &fileName)
{
    m_databaseExportDirectory = QFileInfo(fileName).absolutePath();
    storeSetting(QStringLiteral("DatabaseExportDirectory"), m_databaseExportDirectory);
}

bool Application::exportDB(const QString &destFileName)
{
    return exportDB(m_databaseFileName, destFileName);
}

bool Application::exportDB(const QString &sourceFileName, const QString &destFileName)
{
    static const char *function = "Vq::Kov3::UI::Application::exportDB";
    m_lastDatabaseError.clear();
    try {
        if (sourceFileName.isEmpty() || !QFileInfo(sourceFileName).isFile())
            return databaseFailure(QStringLiteral("No race database to export: ") + sourceFileName, function,
                                   __LINE__);
        const QString source = realPath(sourceFileName);
        const QString dest = realPath(destFileName);
        if (dest.isEmpty() || QFileInfo(dest).isDir())
            return databaseFailure(QStringLiteral("Not a file in an existing folder: ") + destFileName, function,
                                   __LINE__);
        if (overwritesDatabase(dest, {source, realPath(m_databaseFileName)}))
            return databaseFailure(QStringLiteral("The export would overwrite the race database: ") + destFileName,
                                   function, __LINE__);

        // The copy is made beside the destination and takes its name only when whole.
        const QFileInfo destInfo(dest);
        const QString part = destInfo.absolutePath() + QStringLiteral("/.") + destInfo.fileName() + QLatin1Char('.')
            + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".part");
        QString error;
        if (!runServingEvents([source, part, &error]() { return snapshotDatabase(source, part, error); })) {
            QFile::remove(part);
            return databaseFailure(QStringLiteral("Unable to copy ") + sourceFileName + QStringLiteral(": ") + error,
                                   function, __LINE__);
        }
        if (QFileInfo::exists(dest) && !QFile::remove(dest)) {
            QFile::remove(part);
            return databaseFailure(QStringLiteral("Unable to replace ") + destFileName, function, __LINE__);
        }
        if (!QFile::rename(part, dest)) {
            QFile::remove(part);
            return databaseFailure(QStringLiteral("Unable to write ") + destFileName, function, __LINE__);
        }

        DBValidation validation;
        if (!validation.signDatabase(dest)) {
            if (QFile::exists(dest))
                QFile::remove(dest);
            return databaseFailure(QStringLiteral("Unable to sign ") + destFileName + QStringLiteral(": ")
                                       + validation.errorString(),
                                   function, __LINE__);
        }
        setDatabaseExportDirectory(destFileName);
        return true;
    } catch (const std::exception &e) {
        return databaseFailure(QString::fromUtf8(e.what()), function, __LINE__);
    }
}

bool Application::importDB(const QString &fileName)
{
    static const char *function = "Vq::Kov3::UI::Application::importDB";
    m_lastDatabaseError.clear();
    try {
        if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
            return databaseFailure(QStringLiteral("No file to import: ") + fileName, function, __LINE__);
        if (m_runningRace)
            return databaseFailure(QStringLiteral("A race is open; close it before importing ") + fileName, function,
                                   __LINE__);
        const QString source = realPath(fileName);
        // The current file may hold commits that only its journal has yet.
        if (!m_databaseFileName.isEmpty() && source == realPath(m_databaseFileName))
            return databaseFailure(QStringLiteral("The file is the current race database: ") + fileName, function,
                                   __LINE__);

        // Whatever the source, the import writes one new race file of the
        // race folder, and on failure deletes only that one.
        const QString newPath = getNewDatabaseFilePath();
        if (newPath.isEmpty() || !isInRaceFolder(newPath) || QFileInfo::exists(newPath))
            return databaseFailure(QStringLiteral("No new race file can be made in the race folder for ") + fileName,
                                   function, __LINE__);
        if (source == realPath(newPath))
            return databaseFailure(QStringLiteral("The file is already a race file: ") + fileName, function,
                                   __LINE__);

        {
            DBValidation validation;
            if (!validation.checkSignatureDatabase(fileName, newPath))
                return databaseFailure(QStringLiteral("Refused ") + fileName + QStringLiteral(": ")
                                           + validation.errorString(),
                                       function, __LINE__);
        }

        const QSharedPointer<Entities::Race> race = racesFileSystemListModel()->addFromFile(newPath);
        if (!race)
            return databaseFailure(QStringLiteral("The imported file holds no race: ") + fileName, function,
                                   __LINE__);
        if (!loadDatabase(newPath))
            return databaseFailure(QStringLiteral("Unable to open the imported race: ") + m_lastDatabaseError,
                                   function, __LINE__);
        loadRace(race);
        setDatabaseExportDirectory(fileName);
        return true;
    } catch (const std::exception &e) {
        return databaseFailure(QString::fromUtf8(e.what()), function, __LINE__);
    }
}

QString Application::importIdConfiguration(const QString &fileName)
{
    Biz::SettingsBiz settings;
    try {
        settings.useXmlDal(fileName);
        const QString value = settings.get(QVariant(), QStringLiteral("IdConfiguration")).toString();
        settings.useDatabaseDal();
        return value;
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Application::importIdConfiguration", __FILE__,
                                           __LINE__);
        try {
            settings.useDatabaseDal();
        } catch (const std::exception &inner) {
            VQ_REPORT_EXCEPTION(inner);
        }
        return QString();
    }
}

QString Application::importIdProgram(const QString &fileName)
{
    try {
        const QString idConfiguration = importIdConfiguration(fileName);
        if (idConfiguration.isEmpty())
            return QString();
        return idConfiguration.split(QLatin1Char('_'), Qt::KeepEmptyParts).first();
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Application::importIdProgram", __FILE__,
                                           __LINE__);
        return QString();
    }
}

bool Application::copyLogFile(const QString &destFileName)
{
    static const char *function = "Vq::Kov3::UI::Application::copyLogFile";
    m_lastDatabaseError.clear();
    try {
        const QString logFile = QCoreApplication::instance()->property("LOGFILE").toString();
        const QDir logFolder = QFileInfo(logFile).absoluteDir();
        const QString destFolder = QFileInfo(destFileName).path();
        const QStringList systemLogs =
            logFolder.entryList({QStringLiteral("syslog*")}, QDir::Files, QDir::NoSort);
        // Copying removes the destination first: no copy may land on the race file.
        const QString race = realPath(m_databaseFileName);
        QStringList targets {destFileName};
        for (const QString &name : systemLogs)
            targets << destFolder + QLatin1Char('/') + name;
        for (const QString &target : targets) {
            if (overwritesDatabase(realPath(target), {race}))
                return databaseFailure(QStringLiteral("The log export would overwrite the race database: ")
                                           + target,
                                       function, __LINE__);
        }
        bool ok = Utils::copyFile(logFile, destFileName);
        for (const QString &name : systemLogs) {
            if (!Utils::copyFile(logFolder.path() + QLatin1Char('/') + name, destFolder + QLatin1Char('/') + name))
                ok = false;
        }
        setDatabaseExportDirectory(destFileName);
        return ok;
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), function, __FILE__, __LINE__);
        return false;
    }
}

} // namespace Vq::Kov3::UI
