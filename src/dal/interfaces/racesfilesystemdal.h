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
};

} // namespace Vq::Kov3::Dal
