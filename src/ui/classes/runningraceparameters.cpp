// The race parameter store of the open race: single reads and writes, the
// frames that read or write the whole set, files and messages.

#include "runningrace.h"

#include "application.h"
#include "modem.h"
#include "runningdisplayboard.h"
#include "serial.h"
#include "systemhw.h"
#include "athleteslistmodelex.h"
#include "displayboardslistmodelex.h"
#include "groupbibslistmodelex.h"
#include "groupslistmodelex.h"
#include "dbsession.h"
#include "jsonsettingsdal.h"
#include "msgbox.h"
#include "prgobackup.h"
#include "prgostopwatch.h"
#include "race.h"
#include "raceparameters.h"
#include "setting.h"
#include "sideconnection.h"
#include "utils.h"
#include "vqexception.h"
#include "xmlsettingsdal.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace Vq::Kov3::UI {

using Exceptions::VqException;

namespace {

QSharedPointer<Entities::Setting> makeSetting(const QSharedPointer<Entities::Race> &race, const QVariant &idRace,
                                              const QString &key, const QString &value)
{
    auto setting = QSharedPointer<Entities::Setting>::create(QVariant(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    setting->setIdRace(race ? race : QSharedPointer<Entities::Race>::create(idRace));
    setting->setParameterName(key);
    setting->setDataValue(value.isNull() ? QStringLiteral("") : value);
    return setting;
}

// The open race's rows in the race database, through the race's own service.
class DatabaseStore : public ParameterStore
{
public:
    DatabaseStore(Biz::SettingsBiz &settings, const QSharedPointer<Entities::Race> &race, bool asFile = false)
        : m_settings(settings)
        , m_race(race)
        , m_asFile(asFile)
    {
    }
    // Written as a file would be, for the operations that QML calls with that flag.
    bool isForeign() const override { return m_asFile; }
    QVariant read(const QString &key) override { return m_settings.get(m_race->getIdRace(), key); }
    void write(const QString &key, const QString &value) override
    {
        m_settings.add(makeSetting(m_race, m_race->getIdRace(), key, value));
    }

private:
    Biz::SettingsBiz &m_settings;
    QSharedPointer<Entities::Race> m_race;
    bool m_asFile;
};

// The race's own store, writing the imported text of a key in place of the
// race's current value.
class ImportingStore : public ParameterStore
{
public:
    ImportingStore(ParameterStore &own, const QHash<QString, QString> &imported)
        : m_own(own)
        , m_imported(imported)
    {
    }
    QVariant read(const QString &key) override { return m_own.read(key); }
    void write(const QString &key, const QString &value) override
    {
        const auto it = m_imported.constFind(key);
        m_own.write(key, it != m_imported.constEnd() ? *it : value);
    }
    bool isForeign() const override { return m_own.isForeign(); }

private:
    ParameterStore &m_own;
    const QHash<QString, QString> &m_imported;
};

// A file's or a message's pairs, through a store the frame owns.
class DalStore : public ParameterStore
{
public:
    DalStore(Dal::SettingsDal &dal, const QVariant &idRace)
        : m_dal(dal)
        , m_idRace(idRace)
    {
    }
    QVariant read(const QString &key) override { return m_dal.get(m_idRace, key); }
    void write(const QString &key, const QString &value) override
    {
        m_dal.add(makeSetting({}, m_idRace, key, value));
    }
    bool isForeign() const override { return true; }

private:
    Dal::SettingsDal &m_dal;
    QVariant m_idRace;
};

bool hasSqliteHeader(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

const QVector<ParameterGroup> &deviceGroups()
{
    static const QVector<ParameterGroup> groups {ParameterGroup::RunningRace, ParameterGroup::Printer,
                                                 ParameterGroup::Serial,      ParameterGroup::Displayboard,
                                                 ParameterGroup::Clima,       ParameterGroup::Sema,
                                                 ParameterGroup::Modem,       ParameterGroup::RealTimeRanking};
    return groups;
}

// The lists another race file can give, with the column that ties a row to its race.
struct ImportedList
{
    const char *table;
    const char *key;
    const char *select; // rows of the race :idRace
    // The race of the row :id in the open file, for a list without an idRace
    // column of its own; the others read it from their idRace.
    const char *owner = nullptr;
    const char *parent = nullptr; // the column naming the row's parent list entry, if any

    QString ownerQuery() const
    {
        return owner ? QLatin1String(owner)
                     : QStringLiteral("SELECT idRace FROM %1 WHERE %2 = :id").arg(QLatin1String(table), QLatin1String(key));
    }
};

const ImportedList DisplayboardsList {"Displayboards", "idDisplayboard",
                                      "SELECT * FROM Displayboards WHERE idRace = :idRace"};
const ImportedList AthletesList {"Athletes", "idAthlete", "SELECT * FROM Athletes WHERE idRace = :idRace"};
const ImportedList GroupsList {"Groups", "idGroup", "SELECT * FROM Groups WHERE idRace = :idRace"};
const ImportedList GroupBibsList {"GroupBibs", "idGroupBib",
                                  "SELECT GroupBibs.* FROM GroupBibs JOIN Groups ON GroupBibs.idGroup = Groups.idGroup "
                                  "WHERE Groups.idRace = :idRace",
                                  "SELECT Groups.idRace FROM GroupBibs JOIN Groups ON GroupBibs.idGroup = Groups.idGroup "
                                  "WHERE GroupBibs.idGroupBib = :id",
                                  "idGroup"};

QList<QSqlRecord> readRows(QSqlDatabase &db, const ImportedList &list, const QVariant &idRace)
{
    QSqlQuery query(db);
    if (!query.prepare(QLatin1String(list.select)))
        throw VqException(QStringLiteral("unable to read %1: %2").arg(QLatin1String(list.table), query.lastError().text()));
    query.bindValue(QStringLiteral(":idRace"), idRace);
    if (!query.exec())
        throw VqException(QStringLiteral("unable to read %1: %2").arg(QLatin1String(list.table), query.lastError().text()));
    QList<QSqlRecord> rows;
    while (query.next())
        rows.append(query.record());
    return rows;
}

// Writes rows into the open race's database by upsert: a row of the same id is
// updated in place, so that nothing that hangs on it is deleted. Only columns
// this program's own table has are written; the race column becomes the open race.
// A row whose id the open file already holds for another race is left out, and
// so is a row whose parent was left out: another race's data never changes.
// Returns the ids left out.
QStringList upsertRows(QSqlDatabase &db, const ImportedList &list, const QList<QSqlRecord> &rows,
                       const QVariant &idRace, const QStringList &skippedParents = {})
{
    QStringList skipped;
    if (rows.isEmpty())
        return skipped;
    QSqlQuery info(db);
    if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(list.table))))
        throw VqException(info.lastError().text());
    QStringList ownColumns;
    while (info.next())
        ownColumns.append(info.value(1).toString());
    QStringList columns;
    for (int i = 0; i < rows.first().count(); ++i) {
        const QString name = rows.first().fieldName(i);
        if (ownColumns.contains(name))
            columns.append(name);
    }
    const QString key = QLatin1String(list.key);
    if (!columns.contains(key))
        throw VqException(QStringLiteral("the other race file has no %1").arg(key));
    QStringList binds;
    QStringList updates;
    for (int i = 0; i < columns.size(); ++i) {
        binds.append(QStringLiteral(":c%1").arg(i));
        if (columns.at(i) != key)
            updates.append(QStringLiteral("[%1] = excluded.[%1]").arg(columns.at(i)));
    }
    const QString sql = QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (%3) ON CONFLICT([%4]) DO %5")
                            .arg(QLatin1String(list.table), columns.join(QStringLiteral("], [")),
                                 binds.join(QStringLiteral(", ")), key,
                                 updates.isEmpty() ? QStringLiteral("NOTHING")
                                                   : QStringLiteral("UPDATE SET ") + updates.join(QStringLiteral(", ")));
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw VqException(sql + QStringLiteral(": ") + query.lastError().text());
    QSqlQuery owner(db);
    if (!owner.prepare(list.ownerQuery()))
        throw VqException(QStringLiteral("unable to check %1: %2").arg(QLatin1String(list.table), owner.lastError().text()));
    for (const QSqlRecord &row : rows) {
        const QString id = row.value(key).toString();
        if (list.parent && skippedParents.contains(row.value(QLatin1String(list.parent)).toString())) {
            qWarning().noquote() << QStringLiteral("Import: %1 %2 not imported, its %3 belongs to another race of this file")
                                        .arg(QLatin1String(list.table), id, QLatin1String(list.parent));
            skipped.append(id);
            continue;
        }
        owner.bindValue(QStringLiteral(":id"), row.value(key));
        if (!owner.exec())
            throw VqException(QStringLiteral("unable to check %1: %2").arg(QLatin1String(list.table), owner.lastError().text()));
        const bool foreign = owner.next() && owner.value(0).toString() != idRace.toString();
        owner.finish();
        if (foreign) {
            qWarning().noquote() << QStringLiteral("Import: %1 %2 not imported, the id belongs to another race of this file")
                                        .arg(QLatin1String(list.table), id);
            skipped.append(id);
            continue;
        }
        for (int i = 0; i < columns.size(); ++i)
            query.bindValue(binds.at(i), columns.at(i) == QLatin1String("idRace") ? idRace : row.value(columns.at(i)));
        if (!query.exec())
            throw VqException(QStringLiteral("unable to import %1: %2").arg(QLatin1String(list.table), query.lastError().text()));
    }
    return skipped;
}

} // namespace

// ---- Single parameters ----

QVariant RunningRace::loadValue(const QVariant &idRace, const QString &key)
{
    try {
        return settings.get(idRace, key);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return QVariant();
    }
}

QString RunningRace::loadValue(const QVariant &idRace, const QString &key, const QString &defaultValue)
{
    const QVariant value = loadValue(idRace, key);
    return value.isValid() ? value.toString() : defaultValue;
}

bool RunningRace::saveValue(const QString &key, const QString &value)
{
    try {
        if (!race)
            throw VqException(QStringLiteral("no race to store %1 for").arg(key));
        settings.add(makeSetting(race, race->getIdRace(), key, value));
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

void RunningRace::saveKeys(const QStringList &keys)
{
    for (const QString &key : keys) {
        if (const RaceParameter *p = RaceParameters::find(key)) {
            const QVariant value = p->read(*this);
            if (RaceParameters::travels(*p, false, value))
                saveValue(key, RaceParameters::format(*p, value));
        }
    }
}

void RunningRace::saveGroup(ParameterGroup group, bool isXmlOrJsonFile)
{
    if (!race) {
        qWarning() << "No race is open: parameters not stored";
        return;
    }
    DatabaseStore store(settings, race, isXmlOrJsonFile);
    saveGroups(store, {group});
}

bool RunningRace::existsValue(const QVariant &idRace, const QString &key)
{
    try {
        return settings.get(idRace, key).isValid();
    } catch (const std::exception &) {
        return false;
    }
}

void RunningRace::saveRunningRaceParameters(bool isXmlOrJsonFile)
{
    saveGroup(ParameterGroup::RunningRace, isXmlOrJsonFile);
}

void RunningRace::savePrinterParameters() { saveGroup(ParameterGroup::Printer); }
void RunningRace::saveClimaParameters() { saveGroup(ParameterGroup::Clima); }
void RunningRace::saveRealTimeRankingParameters() { saveGroup(ParameterGroup::RealTimeRanking); }
void RunningRace::saveSemaParameters() { saveGroup(ParameterGroup::Sema); }
void RunningRace::saveModemParameters() { saveGroup(ParameterGroup::Modem); }
void RunningRace::saveDisplayboardParameters() { saveGroup(ParameterGroup::Displayboard); }
void RunningRace::saveSerialParameters() { saveGroup(ParameterGroup::Serial); }

// ---- Groups through a store ----

ParameterGroup RunningRace::programGroup() const
{
    return prgOStopwatch ? ParameterGroup::Search : ParameterGroup::General;
}

QVector<ParameterGroup> RunningRace::allGroups(bool withApplication) const
{
    QVector<ParameterGroup> groups = deviceGroups();
    if (prgOStopwatch || prgOBackup)
        groups.append(programGroup());
    if (withApplication)
        groups.append(ParameterGroup::Application);
    return groups;
}

namespace {

// The stored value of a parameter, or of its older name when it has none.
QVariant readStored(const RaceParameter &p, const std::function<QVariant(const QString &)> &read)
{
    QVariant stored = read(p.key);
    if (!p.fallbackKey.isEmpty() && (!stored.isValid() || ParameterText::isBlank(stored))) {
        const QVariant older = read(p.fallbackKey);
        if (older.isValid())
            stored = older;
    }
    return stored;
}

} // namespace

QVector<std::pair<const RaceParameter *, QVariant>>
RunningRace::collectGroups(ParameterStore &store, const QVector<ParameterGroup> &groups) const
{
    QVector<std::pair<const RaceParameter *, QVariant>> values;
    const bool foreign = store.isForeign();
    const auto read = [&store](const QString &key) { return store.read(key); };
    for (ParameterGroup group : groups) {
        for (const RaceParameter *p : RaceParameters::group(group)) {
            const bool ownOnly = p->transfer == ParameterTransfer::OwnStore;
            if (!ownOnly && !RaceParameters::travels(*p, foreign, QVariant()))
                continue;
            const QVariant stored = readStored(*p, read);
            QVariant value = p->defaultOf(*this);
            if (stored.isValid() && !RaceParameters::parse(*p, stored, value)) {
                qWarning().noquote() << QStringLiteral("Race parameter %1: stored value %2 is not valid, default used")
                                            .arg(p->key, stored.toString());
                value = p->defaultOf(*this);
                if (ownOnly && foreign)
                    continue;
            }
            // Where another race stands is none of this race's business, but
            // for the values that are meant to travel.
            if (ownOnly && foreign && (!stored.isValid() || !RaceParameters::travels(*p, true, value)))
                continue;
            values.append({p, value});
        }
    }
    return values;
}

bool RunningRace::loadGroups(ParameterStore &store, const QVector<ParameterGroup> &groups)
{
    for (ParameterGroup group : groups) {
        for (const auto &[p, value] : collectGroups(store, {group})) {
            if (!p->write(*this, value))
                qWarning().noquote() << QStringLiteral("Race parameter %1: value %2 refused")
                                            .arg(p->key, value.toString());
        }
        afterGroupLoaded(group, &store);
    }
    publishTimeParameters();
    return true;
}

bool RunningRace::saveGroups(ParameterStore &store, const QVector<ParameterGroup> &groups)
{
    const bool foreign = store.isForeign();
    bool ok = true;
    for (ParameterGroup group : groups) {
        for (const RaceParameter *p : RaceParameters::group(group)) {
            try {
                const QVariant value = p->read(*this);
                if (RaceParameters::travels(*p, foreign, value))
                    store.write(p->key, RaceParameters::format(*p, value));
            } catch (const std::exception &e) {
                VQ_REPORT_EXCEPTION(e);
                ok = false;
            }
        }
        try {
            afterGroupSaved(group, store);
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
            ok = false;
        }
    }
    return ok;
}

void RunningRace::afterGroupLoaded(ParameterGroup group, ParameterStore *store)
{
    switch (group) {
    case ParameterGroup::RunningRace:
        // One notice is enough for the emulator window to take its new shape.
        if (emulatorDisplayboardRows != 1 || emulatorDisplayboardColumns != 1)
            Q_EMIT emulatorDisplayboardRowsChanged();
        if (application && application->systemHw())
            application->systemHw()->setNoiseFilter(isNoiseFilterStartOn, isNoiseFilterLapOn, isNoiseFilterStopOn,
                                                    isNoiseFilterAuxOn);
        break;
    case ParameterGroup::Displayboard:
        if (displayboard)
            displayboard->applySettings();
        break;
    case ParameterGroup::Modem:
        if (modem)
            Q_EMIT modem->modemTypeChanged();
        break;
    case ParameterGroup::Application:
        if (store && application && application->systemHw())
            application->systemHw()->loadRaceParameters(*store);
        break;
    default:
        break;
    }
}

void RunningRace::afterGroupSaved(ParameterGroup group, ParameterStore &store)
{
    if (group == ParameterGroup::Application && application && application->systemHw())
        application->systemHw()->saveRaceParameters(store);
}

// ---- Frames ----

bool RunningRace::isXmlSettingsFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile() || !info.isReadable())
        return false;
    const bool named = info.suffix().compare(QLatin1String("qvi"), Qt::CaseInsensitive) == 0
        || info.fileName().compare(QLatin1String("QuickStart.xml"), Qt::CaseInsensitive) == 0;
    return named && !hasSqliteHeader(fileName);
}

bool RunningRace::isRaceDatabaseFile(const QString &fileName)
{
    return QFileInfo(fileName).isFile() && hasSqliteHeader(fileName);
}

bool RunningRace::loadRaceParameters(const QString &fileName, bool isLoadApplicationParameters)
{
    QMutexLocker locker(&parametersMutex);
    try {
        if (!race)
            throw VqException(QStringLiteral("no race is open"));
        if (fileName.isEmpty()) {
            DatabaseStore store(settings, race);
            pump();
            return loadGroups(store, allGroups(isLoadApplicationParameters));
        }
        if (isXmlSettingsFile(fileName)) {
            Dal_QxORM::XmlSettingsDal xml(fileName);
            DalStore store(xml, getIdRace());
            pump();
            const bool ok = loadGroups(store, allGroups(isLoadApplicationParameters));
            pump();
            return ok;
        }
        if (isRaceDatabaseFile(fileName))
            return loadFromRaceDatabase(fileName);
        throw VqException(QStringLiteral("%1 is neither a settings file nor a race file").arg(fileName));
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool RunningRace::loadFromRaceDatabase(const QString &fileName)
{
    // The other file is read on a connection of its own, read only; the open
    // race's pool stays as it is for every other thread.
    QVariant foreignRace;
    QJsonObject parameters;
    QList<QSqlRecord> displayboards, athletes, groups, groupBibs;
    {
        Dal_QxORM::SideConnection connection(QStringLiteral("ParametersImport"));
        QString error;
        if (!connection.open(fileName, QStringLiteral("QSQLITE_OPEN_READONLY"), &error))
            throw VqException(QStringLiteral("unable to open %1: %2").arg(fileName, error));
        QSqlDatabase &db = connection.database();
        {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("SELECT idRace FROM Races ORDER BY RaceDate LIMIT 1")))
                throw VqException(QStringLiteral("unable to list the races of %1: %2")
                                      .arg(fileName, query.lastError().text()));
            if (!query.next()) {
                qWarning().noquote() << fileName << "holds no race";
                db.close();
                return false;
            }
            foreignRace = query.value(0);
            QSqlQuery rows(db);
            rows.prepare(QStringLiteral("SELECT ParameterName, DataValue FROM Settings WHERE idRace = :idRace"));
            rows.bindValue(QStringLiteral(":idRace"), foreignRace);
            if (!rows.exec())
                throw VqException(rows.lastError().text());
            while (rows.next())
                parameters.insert(rows.value(0).toString(), rows.value(1).toString());
            displayboards = readRows(db, DisplayboardsList, foreignRace);
            athletes = readRows(db, AthletesList, foreignRace);
            groups = readRows(db, GroupsList, foreignRace);
            groupBibs = readRows(db, GroupBibsList, foreignRace);
        }
        db.close();
    }

    // The imported values reach the race only once they are stored: first
    // what the race would take from them, written into the race's file
    // together with the rows; the race itself takes them after the commit.
    Dal_QxORM::JsonSettingsDal json(&parameters);
    DalStore store(json, foreignRace);
    pump();
    const QVector<ParameterGroup> parameterGroups = allGroups(false);
    QHash<QString, QString> imported;
    bool takesReference = false;
    for (const auto &[p, value] : collectGroups(store, parameterGroups)) {
        QVariant result = value;
        if (p->key == QLatin1String("ReferenceData")) {
            // Reference data is merged into what the race holds.
            QMap<int, ReferenceEntry> merged = *referenceDataSnapshot();
            if (!convertJSonToReferenceData(value.toString(), merged))
                continue;
            takesReference = !merged.isEmpty();
            result = convertReferenceDataToJSon(merged);
        }
        imported.insert(p->key, RaceParameters::format(*p, result));
    }

    const auto confirm = [this](const QString &title) {
        if (m_confirm)
            return m_confirm(title);
        if (application) {
            application->hideWaitPlease();
            if (MsgBox *box = application->messageBox())
                return box->sure(title);
        }
        return false;
    };
    const bool takeAthletes = !athletes.isEmpty() && confirm(tr("Import athletes"));
    const bool takeGroups = !groups.isEmpty() && confirm(tr("Import groups"));
    const bool dropReference = (takesReference || !referenceDataSnapshot()->isEmpty())
        && !confirm(tr("Import reference times"));
    if (dropReference)
        imported.insert(QStringLiteral("ReferenceData"), convertReferenceDataToJSon({}));
    if (application && !m_confirm)
        application->showWaitPlease(false, true);

    // Everything taken lands in the open race's database in one transaction.
    qsizetype skipped = 0;
    {
        Dal_QxORM::DbSession session;
        QSqlDatabase &db = *session.database();
        const QVariant id = getIdRace();
        skipped += upsertRows(db, DisplayboardsList, displayboards, id).size();
        if (takeAthletes)
            skipped += upsertRows(db, AthletesList, athletes, id).size();
        if (takeGroups) {
            const QStringList skippedGroups = upsertRows(db, GroupsList, groups, id);
            skipped += skippedGroups.size() + upsertRows(db, GroupBibsList, groupBibs, id, skippedGroups).size();
        }
        DatabaseStore own(settings, race);
        ImportingStore importing(own, imported);
        if (!saveGroups(importing, parameterGroups))
            throw VqException(QStringLiteral("unable to store the imported parameters"));
        session.commit();
        if (!session.isValid())
            throw VqException(session.firstError().text());
    }
    loadGroups(store, parameterGroups);
    if (dropReference)
        setReferenceData({});
    refreshImportedModels();
    if (skipped > 0)
        Utils::showInfoMessage(tr("%n row(s) not imported: their ids belong to another race of this file", nullptr,
                                  int(skipped)),
                               5000, QStringLiteral("#d12f2f"));
    return true;
}

void RunningRace::refreshImportedModels()
{
    if (displayboardsModel)
        displayboardsModel->refresh();
    if (athletesModel)
        athletesModel->refresh();
    if (groupsModel)
        groupsModel->refresh();
    if (groupBibsModel)
        groupBibsModel->refresh();
}

bool RunningRace::saveRaceParameters(const QString &fileName, bool isSaveApplicationParameters)
{
    QMutexLocker locker(&parametersMutex);
    try {
        if (!race)
            throw VqException(QStringLiteral("no race is open"));
        const bool closing = application && application->isRaceClosing();
        if (prgOStopwatch)
            prgOStopwatch->saveCategory();
        else if (prgOBackup)
            prgOBackup->onQuitFromSettings();
        if (!closing)
            pump();
        if (fileName.isEmpty()) {
            Dal_QxORM::DbSession session;
            DatabaseStore store(settings, race);
            bool ok = saveGroups(store, allGroups(isSaveApplicationParameters));
            session.commit();
            ok = ok && session.isValid();
            if (!closing)
                pump();
            return ok;
        }
        // The file is replaced as a whole, in one step, or left as it was:
        // nothing of the old file is read or deleted beforehand.
        Dal_QxORM::XmlSettingsDal xml(fileName, Dal_QxORM::XmlSettingsDal::FileMode::Replace);
        DalStore store(xml, getIdRace());
        const bool ok = saveGroups(store, allGroups(isSaveApplicationParameters));
        if (!ok)
            return false;
        xml.save();
        if (!closing)
            pump();
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool RunningRace::importConfiguration(const QString &fileName, bool isLoadApplicationParameters)
{
    return loadRaceParameters(fileName, isLoadApplicationParameters);
}

bool RunningRace::exportConfiguration(const QString &fileName)
{
    return saveRaceParameters(fileName, false);
}

bool RunningRace::checkToImportConfiguration(const QString &fileName)
{
    QMutexLocker locker(&parametersMutex);
    try {
        // A check never creates the file it looks at.
        if (!isXmlSettingsFile(fileName))
            return false;
        Dal_QxORM::XmlSettingsDal xml(fileName);
        const QString id = xml.get(getIdRace(), QStringLiteral("IdConfiguration")).toString();
        return id.split(QLatin1Char('_')).first() == programCode();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

// ---- JSON ----

QString RunningRace::getJsonRaceParameters(bool completeParameters, bool framed)
{
    QMutexLocker locker(&parametersMutex);
    try {
        QJsonObject object;
        Dal_QxORM::JsonSettingsDal json(&object);
        DalStore store(json, getIdRace());
        QVector<ParameterGroup> groups;
        if (prgOStopwatch) {
            prgOStopwatch->saveCategory();
            groups.append(ParameterGroup::Search);
        } else if (prgOBackup) {
            prgOBackup->onQuitFromSettings();
            groups.append(ParameterGroup::General);
        }
        if (completeParameters)
            groups += deviceGroups();
        saveGroups(store, groups);
        return convertToJSonString(completeParameters ? QStringLiteral("Settings") : QStringLiteral("RaceSettings"),
                                   object, framed);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return QString();
    }
}

QString RunningRace::convertToJSonString(const QString &section, const QJsonObject &parameters, bool framed)
{
    try {
        return Utils::createJsonData(QStringLiteral("Commands"), section, QString(), QJsonArray {parameters}, framed);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return QString();
    }
}

void RunningRace::convertJSonArray(const QString &section, const QJsonArray &data)
{
    const bool isSettings = section == QLatin1String("Settings");
    if (!isSettings && section != QLatin1String("RaceSettings"))
        return;
    // A peer changes this race only when the race accepts configuration from the network.
    if (!isSendConfigurationFromNet) {
        qWarning() << "Parameters from the network refused: receiving configuration is off";
        return;
    }
    for (const QJsonValue &element : data) {
        if (!element.isObject()) {
            qWarning() << "Parameter message element is not an object; skipped";
            continue;
        }
        setJsonRaceParameters(element.toObject(), isSettings);
    }
}

bool RunningRace::setJsonRaceParameters(const QJsonObject &parameters, bool isSettings)
{
    QMutexLocker locker(&parametersMutex);
    try {
        QVector<ParameterGroup> groups;
        if (prgOStopwatch)
            groups.append(ParameterGroup::Search);
        else if (prgOBackup)
            groups.append(ParameterGroup::General);
        if (isSettings)
            groups += deviceGroups();
        // Every member is checked first; only those that name a parameter of
        // the section and hold a valid value are applied, and nothing else changes.
        QStringList known;
        for (ParameterGroup group : groups) {
            for (const RaceParameter *p : RaceParameters::group(group)) {
                known << p->key;
                if (!p->fallbackKey.isEmpty())
                    known << p->fallbackKey;
            }
        }
        for (auto it = parameters.begin(); it != parameters.end(); ++it) {
            if (!known.contains(it.key()))
                qWarning().noquote() << QStringLiteral("Parameter message: unknown key %1 ignored").arg(it.key());
        }
        const auto read = [&parameters](const QString &key) {
            const QJsonValue member = parameters.value(key);
            return member.isUndefined() ? QVariant() : member.toVariant();
        };
        QVector<QPair<const RaceParameter *, QVariant>> accepted;
        for (ParameterGroup group : groups) {
            for (const RaceParameter *p : RaceParameters::group(group)) {
                const bool ownOnly = p->transfer == ParameterTransfer::OwnStore;
                if (!ownOnly && !RaceParameters::travels(*p, true, QVariant()))
                    continue;
                const QVariant stored = readStored(*p, read);
                if (!stored.isValid())
                    continue;
                QVariant value;
                if (!RaceParameters::parse(*p, stored, value)) {
                    qWarning().noquote() << QStringLiteral("Parameter message: value of %1 refused").arg(p->key);
                    continue;
                }
                if (ownOnly && !RaceParameters::travels(*p, true, value))
                    continue;
                accepted.append({p, value});
            }
        }
        for (const auto &entry : accepted) {
            if (!entry.first->write(*this, entry.second))
                qWarning().noquote() << QStringLiteral("Parameter message: %1 refused").arg(entry.first->key);
        }
        for (ParameterGroup group : groups)
            afterGroupLoaded(group, nullptr);
        publishTimeParameters();
        if (application)
            Utils::postMailbox(3, 13, QVariant(), QVariant());
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

} // namespace Vq::Kov3::UI
