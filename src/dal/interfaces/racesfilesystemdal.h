#pragma once

#include "basedal.h"
#include "race.h"

#include <QString>
#include <QVariant>

namespace Vq::Kov3::Dal {

// The stored races: one race file per race in the database folder.
class RacesFileSystemDal : public virtual BaseDal<Entities::Race, QList<QSharedPointer<Entities::Race>>, QVariant>
{
public:
    // The race of one file, or null when the file cannot be read as a race file.
    virtual QSharedPointer<Entities::Race> openRace(const QString &path) = 0;
    // Writes the race's columns into the race row of its own file (the row
    // with its id, in the file named by its "Path") and reloads the race from
    // it. Throws when the file is not a race file of the database folder,
    // cannot be written or holds no such race; the file is then unchanged.
    virtual QSharedPointer<Entities::Race> store(QSharedPointer<Entities::Race> race) = 0;
};

} // namespace Vq::Kov3::Dal
