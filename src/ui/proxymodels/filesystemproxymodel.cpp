#include "filesystemproxymodel.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>

namespace Vq::Kov3::UI {

FileSystemProxyModel::FileSystemProxyModel(QObject *parent)
    : SortFilterProxyModel(parent)
{
    const QString folder = internalPresetsFolder();
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        qWarning() << "cannot create the presets folder" << folder;
}

FileSystemProxyModel::~FileSystemProxyModel() = default;

QString FileSystemProxyModel::internalPresetsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Presets");
}

QString FileSystemProxyModel::getPathInternalPresets() const
{
    return QUrl::fromLocalFile(internalPresetsFolder()).toString();
}

QVariant FileSystemProxyModel::convertPathString(const QVariant &value, const QVariant &path) const
{
    if (!value.isValid() || !path.isValid())
        return value;
    const QString name = value.toString();
    const QString fullPath = path.toString();
    if (name.startsWith(QLatin1String("config")) && fullPath == QLatin1String("/run/media/config"))
        return tr("Orvix Config. Folder");
    if (fullPath.startsWith(QLatin1String("/run/media/"))) {
        // A drive's folder is named "<label>-<serial>": the label alone.
        const int minus = name.lastIndexOf(QLatin1Char('-'));
        if (minus >= 0)
            return name.left(minus);
    }
    return value;
}

QVariant FileSystemProxyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == FileNameRole)
        return convertPathString(SortFilterProxyModel::data(index, FileNameRole),
                                 SortFilterProxyModel::data(index, FilePathRole));
    return SortFilterProxyModel::data(index, role);
}

bool FileSystemProxyModel::acceptRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return sourceValue(sourceRow, sourceParent, FileNameRole).toString() != QLatin1String("lost+found");
}

} // namespace Vq::Kov3::UI
