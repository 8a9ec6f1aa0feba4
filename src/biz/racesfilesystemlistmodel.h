#pragma once

#include "basemodel.h"
#include "race.h"
#include "racesfilesystembiz.h"

#include <QJSValue>

namespace Vq::Kov3::Biz {

// The stored races: one row per race file of the database folder, with the
// race, its configuration and program names and the file's path. Edits are
// written into the race's own file; removing a row deletes that row's own
// file, never another one and never the open race's.
class RacesFileSystemListModel : public BaseListModel<Entities::Race, QList<QSharedPointer<Entities::Race>>,
                                                      QVariant, Dal::RacesFileSystemDal, RacesFileSystemBiz>
{
    Q_OBJECT

public:
    using Base = BaseListModel<Entities::Race, QList<QSharedPointer<Entities::Race>>, QVariant,
                               Dal::RacesFileSystemDal, RacesFileSystemBiz>;
    using List = Base::ListType;

    explicit RacesFileSystemListModel(QObject *parent = nullptr, Loader loader = Loader(), bool refreshNow = true);
    ~RacesFileSystemListModel() override;

    Q_INVOKABLE bool refresh() override { return Base::refresh(); }
    Q_INVOKABLE bool empty() const { return Base::empty(); }
    // Reads the race of a database file and appends it as a row; null when
    // the file holds no race.
    Q_INVOKABLE Entities::EntityPtr<Entities::Race> addFromFile(const QString &fileName);
    Q_INVOKABLE bool removeRows(int row, int count, const QModelIndex &parent) override
    {
        return Base::removeRows(row, count, parent);
    }
    Q_INVOKABLE bool removeRows(int row, int count) { return Base::removeRows(row, count, QModelIndex()); }
    // Deletes the file of every row except the open race's.
    Q_INVOKABLE bool clear() override;
    // Deletes the file of the row that path names when it holds that race,
    // else of the only row holding it, and removes the row; true also when no
    // row has the key, false when two files hold the race and path names neither.
    Q_INVOKABLE bool remove(const QVariant &key, const QVariant &path);
    Q_INVOKABLE bool addQmlObject(const QVariantMap &entityMap) override;
    Q_INVOKABLE bool updateQmlObject(const QVariantMap &entityMap) override;
    // Copies every role of a row into value as text and returns value.
    Q_INVOKABLE QJSValue get(int idx, QJSValue value) const;
    // name + " #" + a number: the first above the rows of the program that no row uses.
    Q_INVOKABLE QString getNewRaceName(const QString &name, const QString &idProgram) const;
    // Renames a row's race in its file; the row then shows the stored name.
    // The row is chosen as by remove(key, path).
    Q_INVOKABLE void updateRaceName(const QVariant &idRace, const QString &raceName,
                                    const QVariant &path = QVariant());

    QVariant dataAt(int row, int role) const;

    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    EntityPtr remove(EntityPtr entity) override;
    using Base::remove;

protected:
    const Columns &columns() const override;
    EntityPtr storeChanged(EntityPtr entity) override;
    QStringList removeStored(const List &entities) override;
    // Rows are files: one race may be held by two of them.
    QString rowKey(const Entities::Race &race) const override;
    EntityPtr readStored(const EntityPtr &race) override;

private:
    static QString fileKey(const QString &path);
    EntityPtr rowFor(const QString &idRace, const QString &path) const;
};

} // namespace Vq::Kov3::Biz
