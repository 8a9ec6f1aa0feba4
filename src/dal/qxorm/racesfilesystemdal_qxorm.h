#pragma once

#include "racesfilesystemdal.h"
#include "sideconnection.h"

#include <QFileInfoList>
#include <QSqlDatabase>
#include <QSqlRecord>

#include <optional>

namespace Vq::Kov3::Dal_QxORM {

// The stored races over the database folder: each race file is read through
// a side connection of the operation's own (read-only unless it writes),
// opened for the operation in the calling thread and removed after it, never
// through the open race's pool. Any number of instances, in any threads.
class RacesFileSystemDal : public Dal::RacesFileSystemDal
{
public:
    using RacePtr = QSharedPointer<Entities::Race>;
    using RaceList = QList<RacePtr>;

    RacesFileSystemDal();
    ~RacesFileSystemDal() override;
    RacesFileSystemDal(const RacesFileSystemDal &) = delete;
    RacesFileSystemDal &operator=(const RacesFileSystemDal &) = delete;

    RacePtr getSingle(const QVariant &key, bool withRelations) override;
    RaceList list(int page, int pageSize, bool withRelations) override;
    RaceList list(bool withRelations) override;
    RacePtr add(RacePtr race) override;
    void update(const RaceList &races) override;
    RacePtr update(const RacePtr race) override;
    RacePtr remove(RacePtr race) override;
    void clear() override;
    RacePtr openRace(const QString &path) override;
    RacePtr store(RacePtr race) override;

    // The race files of the database folder, by file name (creation order).
    static QFileInfoList listRaceFiles();
    static bool isRaceFileName(const QString &fileName);

private:
    // Opens an existing file (read-only unless asked); a missing path is
    // refused, never created.
    static bool openFile(SideConnection &connection, const QString &path, QString &error, bool writable = false);
    // The first race row of the open file; logs a failing query.
    static std::optional<QSqlRecord> readRaceRow(QSqlDatabase &db, const QString &path);
    static void openOrThrow(SideConnection &connection, const QString &path);
    static void fillRace(Entities::Race &race, const QSqlRecord &row, const QString &path);
    // Deletes one race file with its companions after checking that it is a
    // race file of the database folder and not the open race's file; when
    // idRace is valid the file must hold that race. Throws VqException.
    void deleteRaceFile(const QString &path, const QVariant &idRace);
    // Throws unless path is a regular race file of the database folder.
    static void checkRaceFile(const QString &path, const QString &action);
};

} // namespace Vq::Kov3::Dal_QxORM
