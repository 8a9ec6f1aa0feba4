#include "racesfilesystemdal_qxorm.h"

#include "dalqueries.h"
#include "basedal_qxorm_orvix.h"
#include "configuration.h"
#include "databasefiles.h"
#include "program.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

namespace Vq::Kov3::Dal_QxORM {

using Entities::Race;
using Exceptions::VqException;

namespace {

const QString connectionPurpose = QStringLiteral("RacesFileSystemConnection");
const QString raceFilePattern = QStringLiteral("OrvixDB") + QStringLiteral("*.") + QStringLiteral("qvb");

const QString s_raceListQuery = QStringLiteral(
    "SELECT idRace, idConfiguration, ConfigurationName, idProgram, ProgramName, Category, RaceName, Sex, "
    "RaceDate, Place FROM Races JOIN Configurations USING(idConfiguration) JOIN Programs USING(idProgram)");


QString pathOf(const Race &race)
{
    const QVariant path = race.property("Path");
    return path.isValid() ? path.toString() : QString();
}

QString openErrorText(const QString &path, const QString &error)
{
    return QStringLiteral("Error to open database ") + path + QStringLiteral(": ") + error;
}

} // namespace

RacesFileSystemDal::RacesFileSystemDal() = default;

RacesFileSystemDal::~RacesFileSystemDal() = default;

QFileInfoList RacesFileSystemDal::listRaceFiles()
{
    const QString folder = appProperty("DATABASE_DIRECTORY").toString();
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    dir.setNameFilters({raceFilePattern});
    dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name);
    return dir.entryInfoList();
}

bool RacesFileSystemDal::isRaceFileName(const QString &fileName)
{
    static const QRegularExpression pattern =
        QRegularExpression(QRegularExpression::wildcardToRegularExpression(raceFilePattern),
                           QRegularExpression::CaseInsensitiveOption);
    return pattern.match(fileName).hasMatch();
}

bool RacesFileSystemDal::openFile(SideConnection &connection, const QString &path, QString &error, bool writable)
{
    // The open race's own connection may hold the file for a moment.
    return connection.open(path,
                           writable ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000")
                                    : QStringLiteral("QSQLITE_OPEN_READONLY"),
                           &error);
}

void RacesFileSystemDal::openOrThrow(SideConnection &connection, const QString &path)
{
    QString error;
    if (!openFile(connection, path, error))
        throw VqException(openErrorText(path, error));
}

std::optional<QSqlRecord> RacesFileSystemDal::readRaceRow(QSqlDatabase &db, const QString &path)
{
    QSqlQuery query(db);
    if (!query.exec(s_raceListQuery)) {
        qCritical().noquote() << QStringLiteral("racefilesystem: ") + path + QLatin1Char('\n');
        qCritical().noquote() << QStringLiteral("SQL error: ") + query.lastError().text() + QLatin1Char('\n');
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return query.record();
}

void RacesFileSystemDal::fillRace(Race &race, const QSqlRecord &row, const QString &path)
{
    race.setIdRace(QVariant(row.value(QStringLiteral("idRace")).toString()));
    auto program = QSharedPointer<Entities::Program>::create();
    program->setIdProgram(row.value(QStringLiteral("idProgram")).toString());
    program->setProgramName(row.value(QStringLiteral("ProgramName")).toString());
    auto configuration = QSharedPointer<Entities::Configuration>::create();
    configuration->setIdConfiguration(row.value(QStringLiteral("idConfiguration")).toString());
    configuration->setConfigurationName(row.value(QStringLiteral("ConfigurationName")).toString());
    configuration->setIdProgram(program);
    race.setIdConfiguration(configuration);
    race.setCategory(row.value(QStringLiteral("Category")).toString());
    race.setRaceName(row.value(QStringLiteral("RaceName")).toString());
    race.setSex(row.value(QStringLiteral("Sex")).toString());
    race.setRaceDate(row.value(QStringLiteral("RaceDate")).toDateTime());
    race.setPlace(row.value(QStringLiteral("Place")).toString());
    race.setProperty("Path", QVariant(path));
}

RacesFileSystemDal::RacePtr RacesFileSystemDal::openRace(const QString &path)
{
    SideConnection connection(connectionPurpose);
    QString error;
    if (!openFile(connection, path, error)) {
        qCritical().noquote() << openErrorText(path, error) + QLatin1Char('\n');
        return {};
    }
    const std::optional<QSqlRecord> row = readRaceRow(connection.database(), path);
    if (!row)
        return {};
    auto race = RacePtr::create();
    fillRace(*race, *row, path);
    return race;
}

// Races are files, not rows with ids.
RacesFileSystemDal::RacePtr RacesFileSystemDal::getSingle(const QVariant &key, bool withRelations)
{
    Q_UNUSED(key)
    Q_UNUSED(withRelations)
    return {};
}

RacesFileSystemDal::RaceList RacesFileSystemDal::list(int page, int pageSize, bool withRelations)
{
    Q_UNUSED(page)
    Q_UNUSED(pageSize)
    return list(withRelations);
}

// Files that cannot be read leave only openRace's log lines.
RacesFileSystemDal::RaceList RacesFileSystemDal::list(bool withRelations)
{
    Q_UNUSED(withRelations)
    RaceList races;
    const QFileInfoList files = listRaceFiles();
    for (const QFileInfo &file : files) {
        if (RacePtr race = openRace(file.filePath()))
            races.append(race);
    }
    return races;
}

RacesFileSystemDal::RacePtr RacesFileSystemDal::add(RacePtr race)
{
    if (!race)
        return {};
    const QString path = pathOf(*race);
    if (path.isNull())
        return {};
    SideConnection connection(connectionPurpose);
    openOrThrow(connection, path);
    return race;
}

void RacesFileSystemDal::update(const RaceList &races)
{
    Q_UNUSED(races)
}

// Reloads the race from its file; nothing is written.
RacesFileSystemDal::RacePtr RacesFileSystemDal::update(const RacePtr race)
{
    if (!race)
        return {};
    const QString path = pathOf(*race);
    if (path.isNull())
        return {};
    SideConnection connection(connectionPurpose);
    openOrThrow(connection, path);
    if (const std::optional<QSqlRecord> row = readRaceRow(connection.database(), path))
        fillRace(*race, *row, path);
    return race;
}

RacesFileSystemDal::RacePtr RacesFileSystemDal::remove(RacePtr race)
{
    if (!race)
        return {};
    const QString path = pathOf(*race);
    if (!path.isNull())
        deleteRaceFile(path, race->getIdRace());
    return {};
}

void RacesFileSystemDal::clear()
{
    QStringList failures;
    const QFileInfoList files = listRaceFiles();
    for (const QFileInfo &file : files) {
        try {
            deleteRaceFile(file.filePath(), QVariant());
        } catch (const VqException &e) {
            failures.append(e.message());
        }
    }
    if (!failures.isEmpty())
        throw VqException(failures.join(QLatin1Char('\n')));
}

void RacesFileSystemDal::checkRaceFile(const QString &path, const QString &action)
{
    const auto refuse = [&](const QString &reason) {
        return VqException(QStringLiteral("Unable to ") + action + QStringLiteral(" race file ") + path +
                           QStringLiteral(": ") + reason);
    };
    const QFileInfo file(path);
    const QString folder = QFileInfo(appProperty("DATABASE_DIRECTORY").toString()).canonicalFilePath();
    if (file.isSymLink() || !file.isFile())
        throw refuse(QStringLiteral("not a regular file"));
    if (folder.isEmpty() || file.canonicalPath() != folder)
        throw refuse(QStringLiteral("not in the database folder"));
    if (!isRaceFileName(file.fileName()))
        throw refuse(QStringLiteral("not a race file name"));
}

RacesFileSystemDal::RacePtr RacesFileSystemDal::store(RacePtr race)
{
    if (!race)
        return {};
    const QString path = pathOf(*race);
    checkRaceFile(path, QStringLiteral("write"));
    const auto refuse = [&path](const QString &reason) {
        return VqException(QStringLiteral("Unable to write race file ") + path + QStringLiteral(": ") + reason);
    };
    SideConnection connection(connectionPurpose);
    QString error;
    if (!openFile(connection, path, error, true))
        throw VqException(openErrorText(path, error));
    const auto text = [](const boost::optional<QString> &value) {
        return value ? QVariant(*value) : QVariant(QMetaType::fromType<QString>());
    };
    QSqlQuery query(connection.database());
    query.prepare(QStringLiteral(
        "UPDATE Races SET Category = :Category, RaceName = :RaceName, Sex = :Sex, RaceDate = :RaceDate, "
        "Place = :Place, idConfiguration = COALESCE(:idConfiguration, idConfiguration) WHERE idRace = :idRace"));
    query.bindValue(QStringLiteral(":Category"), text(race->getCategory()));
    query.bindValue(QStringLiteral(":RaceName"), race->getRaceName());
    query.bindValue(QStringLiteral(":Sex"), text(race->getSex()));
    query.bindValue(QStringLiteral(":RaceDate"), race->getRaceDate() ? QVariant(*race->getRaceDate())
                                                                      : QVariant(QMetaType::fromType<QDateTime>()));
    query.bindValue(QStringLiteral(":Place"), text(race->getPlace()));
    const auto configuration = race->getIdConfiguration();
    query.bindValue(QStringLiteral(":idConfiguration"),
                    configuration ? QVariant(configuration->getIdConfiguration())
                                  : QVariant(QMetaType::fromType<QString>()));
    query.bindValue(QStringLiteral(":idRace"), race->getIdRace());
    if (!query.exec())
        throw refuse(query.lastError().text());
    if (query.numRowsAffected() != 1)
        throw refuse(QStringLiteral("the file does not hold this race"));
    query.finish();
    if (const std::optional<QSqlRecord> row = readRaceRow(connection.database(), path))
        fillRace(*race, *row, path);
    return race;
}

void RacesFileSystemDal::deleteRaceFile(const QString &path, const QVariant &idRace)
{
    const auto refuse = [&path](const QString &reason) {
        return VqException(QStringLiteral("Unable to delete race file ") + path + QStringLiteral(": ") + reason);
    };
    checkRaceFile(path, QStringLiteral("delete"));
    const QFileInfo file(path);
    const QString openRaceFile = QFileInfo(appProperty("DATABASE_NAME").toString()).canonicalFilePath();
    if (!openRaceFile.isEmpty() && file.canonicalFilePath() == openRaceFile)
        throw refuse(QStringLiteral("the race is open"));
    if (idRace.isValid() && !idRace.toString().isEmpty()) {
        const RacePtr stored = openRace(path);
        if (!stored || stored->getIdRace().toString() != idRace.toString())
            throw refuse(QStringLiteral("the file does not hold this race"));
    }
    // The file goes first: when it stays, so must the companions that may
    // hold its committed rows.
    QFile main(file.filePath());
    if (!main.remove())
        throw refuse(main.errorString());
    QStringList failures;
    for (const QString &suffix : databaseCompanionSuffixes()) {
        QFile companion(file.filePath() + suffix);
        if (companion.exists() && !companion.remove())
            failures.append(companion.fileName() + QStringLiteral(": ") + companion.errorString());
    }
    if (!failures.isEmpty())
        throw refuse(failures.join(QStringLiteral(", ")));
}

} // namespace Vq::Kov3::Dal_QxORM
