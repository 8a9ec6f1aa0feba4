#pragma once

// What a bootstrapped race file must hold, written out independently of the
// schema script, and a temporary race file opened through the pool.

#include "basedal_qxorm_orvix.h"
#include "qxorm.h"

#include <QCoreApplication>
#include <QPair>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

namespace racefixture {

inline const QVector<QPair<QString, QStringList>> &expectedTables()
{
    static const QVector<QPair<QString, QStringList>> tables{
    {QStringLiteral("Synchronizationes"),
     {"idSynchronization", "Origin", "Timestamp", "Offset", "SourceOrigin", "Timeshift"}},
    {QStringLiteral("Softwares"),
     {"idSoftware", "SoftwareName", "MajorVersion", "MinorVersion", "RevisionVersion", "BuildVersion"}},
    {QStringLiteral("Rankings"),
     {"idRanking", "idRankingSet", "BibNumber", "Run", "LogicalChannel", "Heat", "Sex", "Category", "Challenge", "RankingGroup", "Lap", "Penalty", "NetTime", "EventTime", "EventIndex", "RankingFlag", "Flag", "RankingPenalty", "RankingNetTime"}},
    {QStringLiteral("Programs"),
     {"idProgram", "RowIndex", "ProgramName"}},
    {QStringLiteral("Logs"),
     {"idLog", "Severity", "Username", "Operation", "LogDate", "EntityType", "Message"}},
    {QStringLiteral("HistoricalPoints"),
     {"id", "Timestamp", "idPoint", "idRace", "RowIndex", "BibNumber", "Run", "LogicCh", "Judge", "Flag", "Value", "Extra"}},
    {QStringLiteral("HistoricalEvents"),
     {"id", "Timestamp", "idEvent", "idRace", "LastModifiedDate", "RowIndex", "BibNumber", "Run", "Ticks", "TicksAux", "PhysicalChannel", "LogicalChannel", "Penalty", "RadioSpeed", "Aux", "Flag", "TimeCorrection", "Extra", "Aux2", "DeviceId", "X", "Y", "Z", "idSync", "SyncOrigin", "DeviceType", "DeviceSerialNumber", "DeviceVersionNumber"}},
    {QStringLiteral("Configurations"),
     {"idConfiguration", "idProgram", "RowIndex", "ConfigurationName", "VersionType"}},
    {QStringLiteral("Races"),
     {"idRace", "idConfiguration", "Category", "RaceName", "Sex", "RaceDate", "Place", "SessionId", "Operator"}},
    {QStringLiteral("Events"),
     {"idEvent", "idRace", "LastModifiedDate", "RowIndex", "BibNumber", "Run", "Ticks", "TicksAux", "PhysicalChannel", "LogicalChannel", "Penalty", "RadioSpeed", "Aux", "Flag", "TimeCorrection", "Extra", "Aux2", "DeviceId", "X", "Y", "Z", "idSync", "SyncOrigin", "DeviceType", "DeviceSerialNumber", "DeviceVersionNumber"}},
    {QStringLiteral("Points"),
     {"idPoint", "idRace", "RowIndex", "BibNumber", "Run", "LogicCh", "Judge", "Flag", "Value", "Extra"}},
    {QStringLiteral("Groups"),
     {"idGroup", "idRace", "Run", "GroupIndex", "GroupName", "StartTime", "IsStartGroup", "TotalLaps", "Header"}},
    {QStringLiteral("GroupBibs"),
     {"idGroupBib", "idGroup", "BibFrom", "BibTo"}},
    {QStringLiteral("Settings"),
     {"idSetting", "idRace", "ParameterName", "DataValue"}},
    {QStringLiteral("NextTos"),
     {"idNextTo", "idRace", "RowIndex", "BibNumber", "Run", "LogicalChannel", "idEvent", "Flag", "Ticks"}},
    {QStringLiteral("RunDefinitions"),
     {"idRunDefinition", "idRace", "Run", "Heat", "RaceLength", "EventName", "Sex", "Style", "Category", "IsRelay", "Lane1", "Lane2", "Lane3", "Lane4", "Lane5", "Lane6", "Lane7", "Lane8", "Lane9", "Lane10", "StartTime", "Note", "Extra"}},
    {QStringLiteral("Displayboards"),
     {"idDisplayboard", "idRace", "RowIndex", "DisplayboardIndex", "IPAddress", "Data"}},
    {QStringLiteral("DualTimerItems"),
     {"idDualTimerItem", "idRace", "QueueIndex", "RowIndex", "ItemIndex", "StartTimerValue", "TimerValue", "IsArrived"}},
    {QStringLiteral("ChangeLogs"),
     {"id", "Timestamp", "idEntity", "TableName", "ColumnName", "OldValue", "NewValue"}},
    {QStringLiteral("Athletes"),
     {"idAthlete", "idRace", "BibNumber", "Surname", "Name", "AuxiliaryName", "Nation", "Sex", "BirthDate", "Category", "GroupName", "Club", "Code", "Notes"}},
    {QStringLiteral("StartingLists"),
     {"idStartingList", "idRace", "idAthlete", "BibNumber", "Run", "Heat", "Lane", "RowIndex", "Notes", "StartTime", "Gap", "Aux", "Reference"}},
    {QStringLiteral("StartingListRelays"),
     {"idStartingListRelay", "idStartingList", "idAthlete"}},
    };
    return tables;
}

inline const QStringList &expectedTriggers()
{
    static const QStringList triggers{
        "PointsChangeLogsUpdateJudge", "PointsChangeLogsUpdateBibNumber", "PointsChangeLogsInsert", 
        "PointsHistoricalInsert", "PointsHistoricalUpdate", "PointsChangeLogsUpdateValue", 
        "PointsChangeLogsUpdateLogicCh", "PointsChangeLogsUpdateRun", "PointsChangeLogsUpdateFlag", 
        "fki_Configurations_idProgram_Programs_idProgram", "fku_Configurations_idProgram_Programs_idProgram", 
        "fki_Races_idConfiguration_Configurations_idConfiguration", 
        "fku_Races_idConfiguration_Configurations_idConfiguration", "fki_DualTimerItems_idRace_Races_idRace", 
        "fku_DualTimerItems_idRace_Races_idRace", "fki_Displayboards_idRace_Races_idRace", 
        "fku_Displayboards_idRace_Races_idRace", "fki_RunDefinitions_idRace_Races_idRace", 
        "fku_RunDefinitions_idRace_Races_idRace", "fki_NextTos_idRace_Races_idRace", 
        "fku_NextTos_idRace_Races_idRace", "fki_NextTos_idEvent_Events_idEvent", 
        "fku_NextTos_idEvent_Events_idEvent", "fki_Settings_idRace_Races_idRace", "fku_Settings_idRace_Races_idRace", 
        "fki_Groups_idRace_Races_idRace", "fku_Groups_idRace_Races_idRace", "fki_GroupBibs_idGroup_Groups_idGroup", 
        "fku_GroupBibs_idGroup_Groups_idGroup", "fki_Points_idRace_Races_idRace", "fku_Points_idRace_Races_idRace", 
        "fki_Athletes_idRace_Races_idRace", "fku_Athletes_idRace_Races_idRace", 
        "fki_StartingLists_idAthlete_Athletes_idAthlete", "fku_StartingLists_idAthlete_Athletes_idAthlete", 
        "fki_StartingLists_idRace_Races_idRace", "fku_StartingLists_idRace_Races_idRace", 
        "fki_StartingListRelays_idStartingList_StartingLists_idStartingList", 
        "fku_StartingListRelays_idStartingList_StartingLists_idStartingList", 
        "fki_StartingListRelays_idAthlete_Athletes_idAthlete", "fku_StartingListRelays_idAthlete_Athletes_idAthlete", 
        "EventsChangeLogsUpdateTicksAux", "EventsChangeLogsInsert", "EventsHistoricalUpdate", 
        "EventsChangeLogsUpdateTicks", "EventsChangeLogsUpdatePenalty", "EventsChangeLogsUpdateRadioSpeed", 
        "EventsChangeLogsUpdateAux", "EventsChangeLogsUpdateBibNumber", "EventsChangeLogsUpdateRun", 
        "EventsChangeLogsUpdateFlag", "EventsChangeLogsUpdateTimeCorrection", "EventsHistoricalInsert", 
        "EventsChangeLogsUpdateLogicalChannel", "fki_Events_idRace_Races_idRace", "fku_Events_idRace_Races_idRace", 
    };
    return triggers;
}

// Column names of a table (or view) as the file declares them.
inline QStringList tableColumns(const QString &table)
{
    QSqlDatabase db = qx::QxSqlDatabase::getDatabase();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(:table) ORDER BY cid"));
    q.bindValue(QStringLiteral(":table"), table);
    QStringList names;
    if (q.exec()) {
        while (q.next())
            names << q.value(0).toString();
    }
    return names;
}

// One value of a single-value statement on the calling thread's connection.
inline QVariant scalar(const QString &sql)
{
    QSqlDatabase db = qx::QxSqlDatabase::getDatabase();
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return {};
    return q.value(0);
}

inline bool execute(const QString &sql, QString *error = nullptr)
{
    QSqlDatabase db = qx::QxSqlDatabase::getDatabase();
    QSqlQuery q(db);
    const bool ok = q.exec(sql);
    if (!ok && error)
        *error = q.lastError().text();
    return ok;
}

inline void setDatabaseName(const QString &path)
{
    QCoreApplication::instance()->setProperty("DATABASE_NAME", path);
}

// A race file in its own temporary folder; the pool is closed on destruction.
class RaceFile
{
public:
    RaceFile() : m_path(m_dir.filePath(QStringLiteral("OrvixDB_test.qvb"))) {}
    ~RaceFile() { Vq::Kov3::Dal_QxORM::closePool(); }
    QString path() const { return m_path; }
    void open()
    {
        setDatabaseName(m_path);
        Vq::Kov3::Dal_QxORM::openPool();
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace racefixture
