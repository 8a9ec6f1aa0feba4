#pragma once

#include "sortfilterproxymodel.h"

namespace Vq::Kov3::UI {

// A folder listing for the preset and import/export pages: hides "lost+found",
// shows mounted drives by their label, and knows where the internal presets live.
class FileSystemProxyModel : public SortFilterProxyModel
{
    Q_OBJECT

public:
    // The folder listing's roles.
    static constexpr int FileNameRole = Qt::UserRole + 1;
    static constexpr int FilePathRole = Qt::UserRole + 2;

    explicit FileSystemProxyModel(QObject *parent = nullptr);
    ~FileSystemProxyModel() override;

    QVariant data(const QModelIndex &index, int role) const override;

    // The internal presets folder as a URL ("file:///...").
    Q_INVOKABLE QString getPathInternalPresets() const;
    // The text shown for the folder entry named value whose full path is path.
    Q_INVOKABLE QVariant convertPathString(const QVariant &value, const QVariant &path) const;

    // The internal presets folder as a local path.
    static QString internalPresetsFolder();

protected:
    bool acceptRow(int sourceRow, const QModelIndex &sourceParent) const override;
};

} // namespace Vq::Kov3::UI
