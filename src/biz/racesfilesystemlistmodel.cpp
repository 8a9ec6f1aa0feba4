#include "racesfilesystemlistmodel.h"

#include "configuration.h"
#include "program.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Vq::Kov3::Biz {

using Entities::Configuration;
using Entities::Program;
using Entities::Race;

namespace {

QString pathOf(const Race &race)
{
    return race.property("Path").toString();
}

// A column read through the race's configuration (and its program).
template <typename Read>
ModelColumn<Race> derived(const char *name, Read read)
{
    ModelColumn<Race> c;
    c.name = name;
    c.read = read;
    c.snapshot = read;
    c.restore = [](Race &, const QVariant &) {};
    c.same = [read](const Race &a, const Race &b) { return read(a) == read(b); };
    return c;
}

QSharedPointer<Program> programOf(const Race &race)
{
    const auto configuration = race.getIdConfiguration();
    return configuration ? configuration->getIdProgram() : QSharedPointer<Program>();
}

bool isOpenRaceFile(const QString &path)
{
    const QCoreApplication *app = QCoreApplication::instance();
    const QString open = app ? QFileInfo(app->property("DATABASE_NAME").toString()).canonicalFilePath() : QString();
    return !open.isEmpty() && QFileInfo(path).canonicalFilePath() == open;
}

} // namespace

RacesFileSystemListModel::RacesFileSystemListModel(QObject *parent, Loader loader, bool refreshNow)
    : Base(parent, std::move(loader), refreshNow)
{
}

RacesFileSystemListModel::~RacesFileSystemListModel() = default;

const RacesFileSystemListModel::Columns &RacesFileSystemListModel::columns() const
{
    static const Columns table = [] {
        ModelColumn<Race> path = derived("Path", [](const Race &r) { return QVariant(pathOf(r)); });
        path.write = [](Race &r, const QVariant &v) { r.setProperty("Path", QVariant(v.toString())); };
        path.restore = path.write;
        return Columns{
            VQ_MODEL_ID(Race, idRace, IdRace),
            VQ_MODEL_COLUMN(Race, Category, Category),
            VQ_MODEL_COLUMN(Race, RaceName, RaceName),
            VQ_MODEL_COLUMN(Race, Sex, Sex),
            VQ_MODEL_COLUMN(Race, RaceDate, RaceDate),
            VQ_MODEL_COLUMN(Race, Place, Place),
            VQ_MODEL_COLUMN(Race, idConfiguration, IdConfiguration),
            derived("idProgram",
                    [](const Race &r) {
                        const auto program = programOf(r);
                        return program ? QVariant(program->getIdProgram()) : QVariant();
                    }),
            path,
            derived("ConfigurationName",
                    [](const Race &r) {
                        const auto configuration = r.getIdConfiguration();
                        return configuration ? QVariant(configuration->getConfigurationName()) : QVariant();
                    }),
            derived("ProgramName",
                    [](const Race &r) {
                        const auto program = programOf(r);
                        return program ? QVariant(program->getProgramName()) : QVariant();
                    }),
        };
    }();
    return table;
}

QVariant RacesFileSystemListModel::dataAt(int row, int role) const
{
    return data(index(row, 0), role);
}

QString RacesFileSystemListModel::rowKey(const Race &race) const
{
    return fileKey(pathOf(race));
}

QString RacesFileSystemListModel::fileKey(const QString &path)
{
    if (path.isEmpty())
        return QString();
    // A deleted file has no canonical path any more; its row must still be found.
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical;
}

// An exported race imported back keeps its id, so two files may hold one
// race: the file picks the row. Only when the path names no row holding that
// race does the race alone pick it, and then only when one row holds it.
RacesFileSystemListModel::EntityPtr RacesFileSystemListModel::rowFor(const QString &idRace,
                                                                      const QString &path) const
{
    QMutexLocker locker(&m_lock);
    if (!path.isEmpty()) {
        const int row = indexOfKey(fileKey(path));
        if (row >= 0 && m_rows.at(row)->getKey() == idRace)
            return m_rows.at(row);
    }
    EntityPtr found;
    for (const EntityPtr &race : std::as_const(m_rows)) {
        if (race->getKey() != idRace)
            continue;
        if (found)
            return EntityPtr();
        found = race;
    }
    return found;
}

// The race's id, its path and the names read through its configuration are
// what the file says; they are not edited here. A value the row already
// holds is no change.
bool RacesFileSystemListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const ModelColumn<Race> *c = columnOf(role);
    if (!c || c->isId || !c->write || c->name == "Path")
        return false;
    QMutexLocker locker(&m_lock);
    if (index.row() < 0 || index.row() >= m_rows.size())
        return false;
    const EntityPtr race = m_rows.at(index.row());
    Race probe;
    c->write(probe, value);
    if (c->same(probe, *race))
        return false;
    return Base::setData(index, value, role);
}

RacesFileSystemListModel::EntityPtr RacesFileSystemListModel::readStored(const EntityPtr &race)
{
    return m_biz.openRace(pathOf(*race));
}

RacesFileSystemListModel::EntityPtr RacesFileSystemListModel::storeChanged(EntityPtr entity)
{
    return m_biz.store(entity);
}

Entities::EntityPtr<Race> RacesFileSystemListModel::addFromFile(const QString &fileName)
{
    try {
        QMutexLocker locker(&m_lock);
        const EntityPtr race = m_biz.openRace(fileName);
        if (!race)
            return EntityPtr();
        add(race);
        return race;
    } catch (const std::exception &) {
        return EntityPtr();
    }
}

// Only the row's own race, read from the rows, reaches the service: its file
// is the one deleted, after the race-file checks.
RacesFileSystemListModel::EntityPtr RacesFileSystemListModel::remove(EntityPtr entity)
{
    QMutexLocker locker(&m_lock);
    const EntityPtr row = entity ? rowFor(entity->getKey(), pathOf(*entity)) : EntityPtr();
    if (!row)
        return EntityPtr();
    EntityPtr result = m_biz.remove(row);
    locker.unlock();
    postRemoved({rowKey(*row)});
    return result;
}

// False when no single row can be told: two files hold the race and the
// path names neither.
bool RacesFileSystemListModel::remove(const QVariant &key, const QVariant &path)
{
    try {
        QMutexLocker locker(&m_lock);
        const QString idRace = key.toString();
        const bool held = std::any_of(m_rows.cbegin(), m_rows.cend(),
                                      [&idRace](const EntityPtr &race) { return race->getKey() == idRace; });
        if (!held)
            return true;
        auto race = EntityPtr::create(key);
        race->setProperty("Path", QVariant(path.toString()));
        if (!rowFor(idRace, path.toString()))
            return false;
        remove(race);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Files cannot be deleted in one transaction: the rows of the files already
// deleted go when a later one fails.
QStringList RacesFileSystemListModel::removeStored(const List &entities)
{
    QStringList keys;
    for (const EntityPtr &race : entities) {
        try {
            m_biz.remove(race);
        } catch (const std::exception &) {
            break;
        }
        keys.append(rowKey(*race));
    }
    return keys;
}

bool RacesFileSystemListModel::clear()
{
    QMutexLocker locker(&m_lock);
    List doomed;
    for (const EntityPtr &race : std::as_const(m_rows)) {
        if (!isOpenRaceFile(pathOf(*race)))
            doomed.append(race);
    }
    QStringList removed;
    bool failed = false;
    for (const EntityPtr &race : std::as_const(doomed)) {
        try {
            m_biz.remove(race);
            removed.append(rowKey(*race));
        } catch (const std::exception &) {
            failed = true;
        }
    }
    locker.unlock();
    postRemoved(removed);
    return !failed;
}

bool RacesFileSystemListModel::addQmlObject(const QVariantMap &entityMap)
{
    return Base::addQmlObject(entityMap);
}

// The race is read again from its own file (the row's, else the map's
// "Path"), changed by the map and written back.
bool RacesFileSystemListModel::updateQmlObject(const QVariantMap &entityMap)
{
    try {
        const QVariant key = ColumnConversion::to<QVariant>(entityMap.value(QStringLiteral("idRace")));
        QMutexLocker locker(&m_lock);
        const EntityPtr row = rowFor(key.toString(), entityMap.value(QStringLiteral("Path")).toString());
        const QString path = row ? pathOf(*row) : entityMap.value(QStringLiteral("Path")).toString();
        const EntityPtr race = m_biz.openRace(path);
        if (!race || race->getKey() != key.toString())
            return false;
        for (const ModelColumn<Race> &c : columns()) {
            if (c.isId || !c.write || c.name == "Path")
                continue;
            const auto it = entityMap.constFind(QString::fromUtf8(c.name));
            if (it != entityMap.constEnd())
                c.write(*race, *it);
        }
        update(race);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QJSValue RacesFileSystemListModel::get(int idx, QJSValue value) const
{
    QMutexLocker locker(&m_lock);
    if (idx < 0 || idx >= m_rows.size())
        return value;
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.constBegin(); it != names.constEnd(); ++it)
        value.setProperty(QString::fromUtf8(it.value()), QJSValue(data(index(idx, 0), it.key()).toString()));
    return value;
}

QString RacesFileSystemListModel::getNewRaceName(const QString &name, const QString &idProgram) const
{
    QMutexLocker locker(&m_lock);
    int n = 0;
    for (const EntityPtr &race : m_rows) {
        const auto program = programOf(*race);
        if (program && program->getIdProgram() == idProgram)
            ++n;
    }
    const auto used = [this](const QString &candidate) {
        return std::any_of(m_rows.cbegin(), m_rows.cend(),
                           [&candidate](const EntityPtr &race) { return race->getRaceName() == candidate; });
    };
    QString candidate;
    do {
        ++n;
        candidate = name + QStringLiteral(" #") + QString::number(n);
    } while (used(candidate));
    return candidate;
}

void RacesFileSystemListModel::updateRaceName(const QVariant &idRace, const QString &raceName, const QVariant &path)
{
    try {
        QMutexLocker locker(&m_lock);
        const EntityPtr race = rowFor(idRace.toString(), path.toString());
        if (!race)
            return;
        const QString before = race->getRaceName();
        race->setRaceName(raceName);
        try {
            m_biz.store(race);
        } catch (const std::exception &) {
            race->setRaceName(before);
            return;
        }
        locker.unlock();
        announceChanged(rowKey(*race));
    } catch (const std::exception &) {
    }
}

} // namespace Vq::Kov3::Biz
