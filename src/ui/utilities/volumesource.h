#pragma once

#include <QString>
#include <QVector>

namespace Vq::Kov3::UI {

// One mounted volume as the import and export page sees it.
struct VolumeInfo
{
    QString rootPath;
    QString displayName;
    QString name;
    QString fileSystemType;
    bool isValid = false;
};

// The file system's mounted volumes and the drives a user can browse.
class VolumeSource
{
public:
    virtual ~VolumeSource() = default;

    virtual QVector<VolumeInfo> mountedVolumes() const = 0;
    // The roots the import and export page offers, as absolute paths.
    virtual QStringList driveRoots() const = 0;
};

// The running system's volumes. On Linux the drives are "/" and the volumes
// mounted for the user (under /media, /run/media and /mnt), so that a stick
// plugged in shows up.
class SystemVolumeSource : public VolumeSource
{
public:
    QVector<VolumeInfo> mountedVolumes() const override;
    QStringList driveRoots() const override;
};

} // namespace Vq::Kov3::UI
