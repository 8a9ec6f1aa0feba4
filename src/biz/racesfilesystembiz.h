#pragma once

#include "basebiz.h"
#include "race.h"
#include "racesfilesystemdal.h"

namespace Vq::Kov3::Biz {

// The races stored as files in the database folder: listing, checking,
// re-reading, writing and deleting a race's own file.
class RacesFileSystemBiz
    : public BaseBiz<Entities::Race, QList<QSharedPointer<Entities::Race>>, QVariant, Dal::RacesFileSystemDal>
{
public:
    RacesFileSystemBiz();

    // The race of one file, or null when the file is no race file.
    QSharedPointer<Entities::Race> openRace(const QString &fileName);
    // Writes the race into its own file and reloads it from there.
    QSharedPointer<Entities::Race> store(QSharedPointer<Entities::Race> race);
};

} // namespace Vq::Kov3::Biz
