#include "volumesource.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace Vq::Kov3::UI {

QVector<VolumeInfo> SystemVolumeSource::mountedVolumes() const
{
    QVector<VolumeInfo> volumes;
    const QList<QStorageInfo> mounted = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &storage : mounted) {
        VolumeInfo info;
        info.rootPath = storage.rootPath();
        info.displayName = storage.displayName();
        info.name = storage.name();
        info.fileSystemType = QString::fromUtf8(storage.fileSystemType());
        info.isValid = storage.isValid();
        volumes.append(info);
    }
    return volumes;
}

QStringList SystemVolumeSource::driveRoots() const
{
    QStringList roots;
    for (const QFileInfo &drive : QDir::drives())
        roots.append(drive.absoluteFilePath());
#ifdef Q_OS_LINUX
    static const QStringList userMountParents = {QStringLiteral("/media/"), QStringLiteral("/run/media/"),
                                                 QStringLiteral("/mnt/")};
    for (const VolumeInfo &volume : mountedVolumes()) {
        if (!volume.isValid || roots.contains(volume.rootPath))
            continue;
        for (const QString &parent : userMountParents) {
            if (volume.rootPath.startsWith(parent)) {
                roots.append(volume.rootPath);
                break;
            }
        }
    }
#endif
    return roots;
}

} // namespace Vq::Kov3::UI
