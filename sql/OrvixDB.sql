-- Script Date: 16.12.2026  Orvix race database schema
-- Database: OrvixDB (schema version 1.1.0)
-- Synchronizationes: -1 row(s)
-- Softwares: -1 row(s)
-- Rankings: -1 row(s)
-- Programs: -1 row(s)
-- Logs: -1 row(s)
-- HistoricalPoints: -1 row(s)
-- HistoricalEvents: -1 row(s)
-- Configurations: -1 row(s)
-- Races: -1 row(s)
-- Events: -1 row(s)
-- Points: -1 row(s)
-- Groups: -1 row(s)
-- GroupBibs: -1 row(s)
-- Settings: -1 row(s)
-- NextTos: -1 row(s)
-- RunDefinitions: -1 row(s)
-- Displayboards: -1 row(s)
-- DualTimerItems: -1 row(s)
-- ChangeLogs: -1 row(s)
-- Athletes: -1 row(s)
-- StartingLists: -1 row(s)
-- StartingListRelays: -1 row(s)
SELECT 1;
PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE [Synchronizationes] (
  [idSynchronization] INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL
, [Origin] bigint NOT NULL
, [Timestamp] bigint NOT NULL
, [Offset] bigint NULL
, [SourceOrigin] bigint NULL
, [Timeshift] bigint NULL
);
CREATE TABLE [Softwares] (
  [idSoftware] uniqueidentifier NOT NULL
, [SoftwareName] text NOT NULL
, [MajorVersion] bigint NOT NULL
, [MinorVersion] bigint NOT NULL
, [RevisionVersion] bigint NOT NULL
, [BuildVersion] bigint NOT NULL
, CONSTRAINT [sqlite_autoindex_Softwares_1] PRIMARY KEY ([idSoftware])
);
CREATE TABLE [Rankings] (
  [idRanking] uniqueidentifier NOT NULL
, [idRankingSet] uniqueidentifier NOT NULL
, [BibNumber] bigint NOT NULL
, [Run] bigint NOT NULL
, [LogicalChannel] bigint NOT NULL
, [Heat] bigint NULL
, [Sex] text NULL
, [Category] text NULL
, [Challenge] bigint NULL
, [RankingGroup] bigint NULL
, [Lap] bigint DEFAULT (0) NOT NULL
, [Penalty] double DEFAULT (0) NOT NULL
, [NetTime] bigint DEFAULT (0) NOT NULL
, [EventTime] bigint DEFAULT (0) NOT NULL
, [EventIndex] bigint NULL
, [RankingFlag] bigint DEFAULT (0) NOT NULL
, [Flag] bigint DEFAULT (0) NOT NULL
, [RankingPenalty] double DEFAULT (0) NOT NULL
, [RankingNetTime] bigint DEFAULT (0) NOT NULL
, CONSTRAINT [sqlite_autoindex_Rankings_1] PRIMARY KEY ([idRanking])
);
CREATE TABLE [Programs] (
  [idProgram] text NOT NULL
, [RowIndex] bigint NULL
, [ProgramName] text NOT NULL
, CONSTRAINT [sqlite_autoindex_Programs_1] PRIMARY KEY ([idProgram])
);
CREATE TABLE [Logs] (
  [idLog] uniqueidentifier NOT NULL
, [Severity] int NULL
, [Username] nvarchar(20) NOT NULL COLLATE NOCASE
, [Operation] nvarchar(50) NOT NULL COLLATE NOCASE
, [LogDate] datetime NOT NULL
, [EntityType] nvarchar(50) NULL COLLATE NOCASE
, [Message] ntext NULL
, CONSTRAINT [sqlite_autoindex_Logs_1] PRIMARY KEY ([idLog])
);
CREATE TABLE [HistoricalPoints] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL
, [Timestamp] timestamp DEFAULT (CURRENT_TIMESTAMP) NOT NULL
, [idPoint] uniqueidentifier NOT NULL
, [idRace] uniqueidentifier NOT NULL
, [RowIndex] bigint NOT NULL
, [BibNumber] bigint NULL
, [Run] bigint NULL
, [LogicCh] bigint NULL
, [Judge] bigint NULL
, [Flag] bigint NULL
, [Value] double NULL
, [Extra] text NULL
);
CREATE TABLE [HistoricalEvents] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL
, [Timestamp] timestamp DEFAULT (CURRENT_TIMESTAMP) NOT NULL
, [idEvent] uniqueidentifier NOT NULL
, [idRace] uniqueidentifier NOT NULL
, [LastModifiedDate] bigint NOT NULL
, [RowIndex] bigint NOT NULL
, [BibNumber] bigint NOT NULL
, [Run] bigint NOT NULL
, [Ticks] bigint NULL
, [TicksAux] bigint NULL
, [PhysicalChannel] bigint NOT NULL
, [LogicalChannel] bigint NOT NULL
, [Penalty] double NULL
, [RadioSpeed] bigint NULL
, [Aux] bigint NULL
, [Flag] bigint NOT NULL
, [TimeCorrection] bigint NULL
, [Extra] text NULL
, [Aux2] bigint NULL
, [DeviceId] bigint NULL
, [X] double NULL
, [Y] double NULL
, [Z] double NULL
, [idSync] bigint NULL
, [SyncOrigin] bigint NULL
, [DeviceType] text NULL
, [DeviceSerialNumber] text NULL
, [DeviceVersionNumber] text NULL
);
CREATE TABLE [Configurations] (
  [idConfiguration] text NOT NULL
, [idProgram] text NOT NULL
, [RowIndex] bigint NOT NULL
, [ConfigurationName] text NOT NULL
, [VersionType] bigint DEFAULT (0) NOT NULL
, CONSTRAINT [sqlite_autoindex_Configurations_1] PRIMARY KEY ([idConfiguration])
, CONSTRAINT [FK_Configurations_0_0] FOREIGN KEY ([idProgram]) REFERENCES [Programs] ([idProgram]) ON DELETE NO ACTION ON UPDATE NO ACTION
);
CREATE TABLE [Races] (
  [idRace] uniqueidentifier NOT NULL
, [idConfiguration] text NOT NULL
, [Category] text NULL
, [RaceName] text NOT NULL
, [Sex] text NULL
, [RaceDate] datetime NULL
, [Place] text NULL
, [SessionId] text NULL
, [Operator] text NULL
, CONSTRAINT [sqlite_autoindex_Races_1] PRIMARY KEY ([idRace])
, CONSTRAINT [FK_Races_0_0] FOREIGN KEY ([idConfiguration]) REFERENCES [Configurations] ([idConfiguration]) ON DELETE NO ACTION ON UPDATE NO ACTION
);
CREATE TABLE [Events] (
  [idEvent] uniqueidentifier NOT NULL
, [idRace] uniqueidentifier NOT NULL
, [LastModifiedDate] bigint DEFAULT (0) NOT NULL
, [RowIndex] bigint NOT NULL
, [BibNumber] bigint NOT NULL
, [Run] bigint NOT NULL
, [Ticks] bigint NULL
, [TicksAux] bigint NULL
, [PhysicalChannel] bigint NOT NULL
, [LogicalChannel] bigint NOT NULL
, [Penalty] double NULL
, [RadioSpeed] bigint NULL
, [Aux] bigint NULL
, [Flag] bigint NOT NULL
, [TimeCorrection] bigint NULL
, [Extra] text NULL
, [Aux2] bigint NULL
, [DeviceId] bigint NULL
, [X] double NULL
, [Y] double NULL
, [Z] double NULL
, [idSync] bigint NULL
, [SyncOrigin] bigint NULL
, [DeviceType] text NULL
, [DeviceSerialNumber] text NULL
, [DeviceVersionNumber] text NULL
, CONSTRAINT [sqlite_autoindex_Events_1] PRIMARY KEY ([idEvent])
, CONSTRAINT [FK_Events_0_0] FOREIGN KEY ([idRace]) REFERENCES [Races] ([idRace]) ON DELETE CASCADE ON UPDATE NO ACTION
);
CREATE TABLE [Points] (
  [idPoint] uniqueidentifier NOT NULL
, [idRace] uniqueidentifier NOT NULL
, [RowIndex] bigint NOT NULL
, [BibNumber] bigint NULL
, [Run] bigint NULL
, [LogicCh] bigint NULL
, [Judge] bigint NULL
, [Flag] bigint NULL
, [Value] double NULL
, [Extra] text NULL
, CONSTRAINT [sqlite_autoindex_Points_1] PRIMARY KEY ([idPoint])
, CONSTRAINT [FK_Points_0_0] FOREIGN KEY ([idRace]) REFERENCES [Races] ([idRace]) ON DELETE CASCADE ON UPDATE NO ACTION
);
CREATE TABLE [Groups] (
  [idGroup] uniqueidentifier NOT NULL
, [idRace] uniqueidentifier NOT NULL
, [Run] bigint NOT NULL
, [GroupIndex] bigint NOT NULL
, [GroupName] text NULL
, [StartTime] datetime NULL
, [IsStartGroup] bit NULL
, [TotalLaps] bigint NULL
, [Header] bigint NULL
, CONSTRAINT [sqlite_autoindex_Groups_1] PRIMARY KEY ([idGroup])
, CONSTRAINT [FK_Groups_0_0] FOREIGN KEY ([idRace]) REFERENCES [Races] ([idRace]) ON DELETE CASCADE ON UPDATE NO ACTION
);
CREATE TABLE [GroupBibs] (
  [idGroupBib] uniqueidentifier NOT NULL
, [idGroup] uniqueidentifier NOT NULL
, [BibFrom] bigint NOT NULL
, [BibTo] bigint NOT NULL
, CONSTRAINT [sqlite_autoindex_GroupBibs_1] PRIMARY KEY ([idGroupBib])
, CONSTRAINT [FK_GroupBibs_0_0] FOREIGN KEY ([idGroup]) REFERENCES [Groups] ([idGroup]) ON DELETE CASCADE ON UPDATE NO ACTION
);
CREATE TABLE [Settings] (
  [idSetting] uniqueidentifier NOT NULL
, [idRace] uniqueidentifier NOT NULL
, [ParameterName] text NOT NULL
, [DataValue] text NOT NULL
, CONSTRAINT [sqlite_autoindex_Settings_1] PRIMARY KEY ([idSetting])
, CONSTRAINT [FK_Settings_0_0] FOREIGN KEY ([idRace]) REFERENCES [Races] ([idRace]) ON DELETE CASCADE ON UPDATE NO ACTION
);
CREATE TABLE [NextTos] (
  [idNextTo] uniqueidentifier NOT NULL
, [idRace] uniqueidentifier NOT NULL
, [RowIndex] bigint NOT NULL
, [BibNumber] bigint NOT NULL
, [Run] bigint NOT NULL
, [LogicalChannel] bigint NOT NULL
, [idEvent] uniqueidentifier NULL
, [Flag] bigint NULL
, [Ticks] bigint NULL
, CONSTRAINT [sqlite_autoindex_NextTos_1] PRIMARY KEY ([idNextTo])
, CONSTRAINT [FK_NextTos_0_0] FOREIGN KEY ([idEvent]) REFERENCES [Events] ([idEvent]) ON DELETE CASCADE ON UPDATE NO ACTION
, CONSTRAINT [FK_NextTos_1_0] FOREIGN KEY ([idRace]) REFERENCES [Races] ([idRace]) ON DELETE CASCADE ON UPDATE NO ACTION
);
CREATE TABLE [RunDefinitions] (
  [idRunDefinition] uniqueidentifier NOT NULL
, [idRace] uniqueidentifier NOT NULL
, [Run] bigint NOT NULL
, [Heat] bigint NULL
, [RaceLength] bigint NULL
, [EventName] text NULL
, [Sex] text NULL
, [Style] text NULL
, [Category] text NULL
, [IsRelay] bit NULL
, [Lane1] bigint NULL
, [Lane2] bigint NULL
, [Lane3] bigint NULL
, [Lane4] bigint NULL
, [Lane5] bigint NULL
, [Lane6] bigint NULL
, [Lane7] bigint NULL
, [Lane8] bigint NULL
, [Lane9] bigint NULL
, [Lane10] bigint NULL
, [StartTime] text NULL
, [Note] text NULL
, [Extra] text NULL
, CONSTRAINT [sqlite_autoindex_RunDefinitions_1] PRIMARY KEY ([idRunDefinition])
, CONSTRAINT [FK_RunDefinitions_0_0] FOREIGN KEY ([idRace]) REFERENCES [Races] ([idRace]) ON DELETE CASCADE ON UPDATE NO ACTION
);
CREATE TABLE [Displayboards] (
  [idDisplayboard] uniqueidentifier NOT NULL
, [idRace] uniqueidentifier NOT NULL
, [RowIndex] bigint NOT NULL
, [DisplayboardIndex] bigint NOT NULL
, [IPAddress] text NULL
, [Data] bigint NULL
, CONSTRAINT [sqlite_autoindex_Displayboards_1] PRIMARY KEY ([idDisplayboard])
, CONSTRAINT [FK_Displayboards_0_0] FOREIGN KEY ([idRace]) REFERENCES [Races] ([idRace]) ON DELETE CASCADE ON UPDATE NO ACTION
);
CREATE TABLE [DualTimerItems] (
  [idDualTimerItem] uniqueidentifier NOT NULL
, [idRace] uniqueidentifier NOT NULL
, [QueueIndex] int NOT NULL
, [RowIndex] int NOT NULL
, [ItemIndex] int NOT NULL
, [StartTimerValue] int NOT NULL
, [TimerValue] int NOT NULL
, [IsArrived] bool NOT NULL
, CONSTRAINT [sqlite_autoindex_DualTimerItems_1] PRIMARY KEY ([idDualTimerItem])
, CONSTRAINT [FK_DualTimerItems_0_0] FOREIGN KEY ([idRace]) REFERENCES [Races] ([idRace]) ON DELETE CASCADE ON UPDATE NO ACTION
);
CREATE TABLE [ChangeLogs] (
  [id] INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL
, [Timestamp] timestamp DEFAULT (CURRENT_TIMESTAMP) NOT NULL
, [idEntity] uniqueidentifier NOT NULL
, [TableName] text NOT NULL
, [ColumnName] text NOT NULL
, [OldValue] text NULL
, [NewValue] text NULL
);
CREATE TABLE [Athletes] (
  [idAthlete] uniqueidentifier NOT NULL
, [idRace] uniqueidentifier NOT NULL
, [BibNumber] bigint NULL
, [Surname] text NULL
, [Name] text NULL
, [AuxiliaryName] text NULL
, [Nation] text NULL
, [Sex] text NULL
, [BirthDate] text NULL
, [Category] text NULL
, [GroupName] text NULL
, [Club] text NULL
, [Code] text NULL
, [Notes] text NULL
, CONSTRAINT [sqlite_autoindex_Athletes_1] PRIMARY KEY ([idAthlete])
, CONSTRAINT [FK_Athletes_0_0] FOREIGN KEY ([idRace]) REFERENCES [Races] ([idRace]) ON DELETE CASCADE ON UPDATE NO ACTION
);
CREATE TABLE [StartingLists] (
  [idStartingList] uniqueidentifier NOT NULL
, [idRace] uniqueidentifier NOT NULL
, [idAthlete] uniqueidentifier NULL
, [BibNumber] bigint NULL
, [Run] bigint NULL
, [Heat] bigint NULL
, [Lane] bigint NULL
, [RowIndex] bigint NULL
, [Notes] text NULL
, [StartTime] datetime NULL
, [Gap] datetime NULL
, [Aux] bigint NULL
, [Reference] bigint NULL
, CONSTRAINT [sqlite_autoindex_StartingLists_1] PRIMARY KEY ([idStartingList])
, CONSTRAINT [FK_StartingLists_0_0] FOREIGN KEY ([idRace]) REFERENCES [Races] ([idRace]) ON DELETE CASCADE ON UPDATE NO ACTION
, CONSTRAINT [FK_StartingLists_1_0] FOREIGN KEY ([idAthlete]) REFERENCES [Athletes] ([idAthlete]) ON DELETE CASCADE ON UPDATE NO ACTION
);
CREATE TABLE [StartingListRelays] (
  [idStartingListRelay] uniqueidentifier NOT NULL
, [idStartingList] uniqueidentifier NOT NULL
, [idAthlete] uniqueidentifier NOT NULL
, CONSTRAINT [sqlite_autoindex_StartingListRelays_1] PRIMARY KEY ([idStartingListRelay])
, CONSTRAINT [FK_StartingListRelays_1_0] FOREIGN KEY ([idStartingList]) REFERENCES [StartingLists] ([idStartingList]) ON DELETE CASCADE ON UPDATE NO ACTION
, CONSTRAINT [FK_StartingListRelays_0_0] FOREIGN KEY ([idAthlete]) REFERENCES [Athletes] ([idAthlete]) ON DELETE CASCADE ON UPDATE NO ACTION
);
INSERT INTO [Softwares] ([idSoftware],[SoftwareName],[MajorVersion],[MinorVersion],[RevisionVersion],[BuildVersion]) VALUES('9cd770de-8777-4a19-ad9d-492af05b9957','OrvixDB',1,1,0,0);
INSERT INTO [Programs] ([idProgram],[RowIndex],[ProgramName]) VALUES('BK',2,'Backup');
INSERT INTO [Programs] ([idProgram],[RowIndex],[ProgramName]) VALUES('ST',1,'Stopwatch');
INSERT INTO [Configurations] ([idConfiguration],[idProgram],[RowIndex],[ConfigurationName],[VersionType]) VALUES('BK_ST','BK',1,'Standard',0);
INSERT INTO [Configurations] ([idConfiguration],[idProgram],[RowIndex],[ConfigurationName],[VersionType]) VALUES('ST_AS','ST',2,'Alpine Ski',0);
INSERT INTO [Configurations] ([idConfiguration],[idProgram],[RowIndex],[ConfigurationName],[VersionType]) VALUES('ST_NS','ST',3,'Nordic Ski',0);
INSERT INTO [Configurations] ([idConfiguration],[idProgram],[RowIndex],[ConfigurationName],[VersionType]) VALUES('ST_ST','ST',1,'Standard',0);
CREATE INDEX [Rankings_idxRankings2] ON [Rankings] ([idRankingSet] ASC,[LogicalChannel] ASC,[RankingGroup] ASC,[Run] DESC,[RankingFlag] ASC,[Lap] ASC,[Penalty] ASC,[NetTime] ASC);
CREATE INDEX [Rankings_idxRankings] ON [Rankings] ([idRankingSet] ASC,[LogicalChannel] ASC,[RankingGroup] ASC,[Run] DESC,[RankingFlag] ASC,[Lap] ASC,[Penalty] DESC,[NetTime] ASC);
CREATE UNIQUE INDEX [Groups_idxGroups] ON [Groups] ([idRace] ASC,[Run] ASC,[GroupIndex] ASC);
CREATE UNIQUE INDEX [Settings_idxSettings] ON [Settings] ([idRace] ASC,[ParameterName] ASC);
CREATE UNIQUE INDEX [DualTimerItems_idxDualTimerItems] ON [DualTimerItems] ([idRace] ASC,[ItemIndex] ASC);
CREATE UNIQUE INDEX [StartingLists_idxStartingLists] ON [StartingLists] ([idRace] ASC,[Run] ASC,[BibNumber] ASC);
CREATE TRIGGER [PointsChangeLogsUpdateJudge]
BEFORE UPDATE OF [Judge] ON [Points]
FOR EACH ROW
BEGIN
INSERT INTO ChangeLogs (idEntity, TableName, ColumnName, OldValue, NewValue) VALUES (NEW.idPoint, 'Points', 'Judge', OLD.Judge, NEW.Judge);
END;
CREATE TRIGGER [PointsChangeLogsUpdateBibNumber]
BEFORE UPDATE OF [BibNumber] ON [Points]
FOR EACH ROW
BEGIN
INSERT INTO ChangeLogs (idEntity, TableName, ColumnName, OldValue, NewValue) VALUES (NEW.idPoint, 'Points', 'BibNumber', OLD.BibNumber, NEW.BibNumber);
END;
CREATE TRIGGER [PointsChangeLogsInsert]
BEFORE INSERT ON [Points]
FOR EACH ROW
BEGIN
INSERT INTO ChangeLogs (idEntity, TableName, ColumnName, OldValue, NewValue) VALUES (NEW.idPoint, 'Points', 'BibNumber', NULL, NEW.BibNumber), (NEW.idPoint, 'Points', 'Run', NULL, NEW.Run), (NEW.idPoint, 'Points', 'LogicCh', NULL, NEW.LogicCh), (NEW.idPoint, 'Points', 'Judge', NULL, NEW.Judge), (NEW.idPoint, 'Points', 'Flag', NULL, NEW.Flag), (NEW.idPoint, 'Points', 'Value', NULL, NEW.Value);
END;
CREATE TRIGGER [PointsHistoricalInsert]
BEFORE INSERT ON [Points]
FOR EACH ROW
BEGIN
INSERT INTO HistoricalPoints (idPoint, idRace, RowIndex, BibNumber, Run, LogicCh, Judge, Flag, Value) VALUES (NEW.idPoint, NEW.idRace, NEW.RowIndex, NEW.BibNumber, NEW.Run, NEW.LogicCh, NEW.Judge, NEW.Flag, NEW.Value);
END;
CREATE TRIGGER [PointsHistoricalUpdate]
BEFORE UPDATE ON [Points]
FOR EACH ROW
BEGIN
INSERT INTO HistoricalPoints (idPoint, idRace, RowIndex, BibNumber, Run, LogicCh, Judge, Flag, Value) VALUES (OLD.idPoint, OLD.idRace, OLD.RowIndex, OLD.BibNumber, OLD.Run, OLD.LogicCh, OLD.Judge, OLD.Flag, OLD.Value);
END;
CREATE TRIGGER [PointsChangeLogsUpdateValue]
BEFORE UPDATE OF [Value] ON [Points]
FOR EACH ROW
BEGIN
INSERT INTO ChangeLogs (idEntity, TableName, ColumnName, OldValue, NewValue) VALUES (NEW.idPoint, 'Points', 'Value', OLD.Value, NEW.Value);
END;
CREATE TRIGGER [PointsChangeLogsUpdateLogicCh]
BEFORE UPDATE OF [LogicCh] ON [Points]
FOR EACH ROW
BEGIN
INSERT INTO ChangeLogs (idEntity, TableName, ColumnName, OldValue, NewValue) VALUES (NEW.idPoint, 'Points', 'LogicCh', OLD.LogicCh, NEW.LogicCh);
END;
CREATE TRIGGER [PointsChangeLogsUpdateRun]
BEFORE UPDATE OF [Run] ON [Points]
FOR EACH ROW
BEGIN
INSERT INTO ChangeLogs (idEntity, TableName, ColumnName, OldValue, NewValue) VALUES (NEW.idPoint, 'Points', 'Run', OLD.Run, NEW.Run);
END;
CREATE TRIGGER [PointsChangeLogsUpdateFlag]
BEFORE UPDATE OF [Flag] ON [Points]
FOR EACH ROW
BEGIN
INSERT INTO ChangeLogs (idEntity, TableName, ColumnName, OldValue, NewValue) VALUES (NEW.idPoint, 'Points', 'Flag', OLD.Flag, NEW.Flag);
END;
CREATE TRIGGER [fki_Configurations_idProgram_Programs_idProgram] BEFORE INSERT ON [Configurations] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Insert on table Configurations violates foreign key constraint FK_Configurations_0_0') WHERE (SELECT idProgram FROM Programs WHERE idProgram = NEW.idProgram) IS NULL; END;
CREATE TRIGGER [fku_Configurations_idProgram_Programs_idProgram] BEFORE UPDATE ON [Configurations] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Update on table Configurations violates foreign key constraint FK_Configurations_0_0') WHERE (SELECT idProgram FROM Programs WHERE idProgram = NEW.idProgram) IS NULL; END;
CREATE TRIGGER [fki_Races_idConfiguration_Configurations_idConfiguration] BEFORE INSERT ON [Races] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Insert on table Races violates foreign key constraint FK_Races_0_0') WHERE (SELECT idConfiguration FROM Configurations WHERE idConfiguration = NEW.idConfiguration) IS NULL; END;
CREATE TRIGGER [fku_Races_idConfiguration_Configurations_idConfiguration] BEFORE UPDATE ON [Races] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Update on table Races violates foreign key constraint FK_Races_0_0') WHERE (SELECT idConfiguration FROM Configurations WHERE idConfiguration = NEW.idConfiguration) IS NULL; END;
CREATE TRIGGER [fki_DualTimerItems_idRace_Races_idRace] BEFORE INSERT ON [DualTimerItems] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Insert on table DualTimerItems violates foreign key constraint FK_DualTimerItems_0_0') WHERE (SELECT idRace FROM Races WHERE idRace = NEW.idRace) IS NULL; END;
CREATE TRIGGER [fku_DualTimerItems_idRace_Races_idRace] BEFORE UPDATE ON [DualTimerItems] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Update on table DualTimerItems violates foreign key constraint FK_DualTimerItems_0_0') WHERE (SELECT idRace FROM Races WHERE idRace = NEW.idRace) IS NULL; END;
CREATE TRIGGER [fki_Displayboards_idRace_Races_idRace] BEFORE INSERT ON [Displayboards] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Insert on table Displayboards violates foreign key constraint FK_Displayboards_0_0') WHERE (SELECT idRace FROM Races WHERE idRace = NEW.idRace) IS NULL; END;
CREATE TRIGGER [fku_Displayboards_idRace_Races_idRace] BEFORE UPDATE ON [Displayboards] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Update on table Displayboards violates foreign key constraint FK_Displayboards_0_0') WHERE (SELECT idRace FROM Races WHERE idRace = NEW.idRace) IS NULL; END;
CREATE TRIGGER [fki_RunDefinitions_idRace_Races_idRace] BEFORE INSERT ON [RunDefinitions] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Insert on table RunDefinitions violates foreign key constraint FK_RunDefinitions_0_0') WHERE (SELECT idRace FROM Races WHERE idRace = NEW.idRace) IS NULL; END;
CREATE TRIGGER [fku_RunDefinitions_idRace_Races_idRace] BEFORE UPDATE ON [RunDefinitions] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Update on table RunDefinitions violates foreign key constraint FK_RunDefinitions_0_0') WHERE (SELECT idRace FROM Races WHERE idRace = NEW.idRace) IS NULL; END;
CREATE TRIGGER [fki_NextTos_idRace_Races_idRace] BEFORE INSERT ON [NextTos] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Insert on table NextTos violates foreign key constraint FK_NextTos_0_0') WHERE (SELECT idRace FROM Races WHERE idRace = NEW.idRace) IS NULL; END;
CREATE TRIGGER [fku_NextTos_idRace_Races_idRace] BEFORE UPDATE ON [NextTos] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Update on table NextTos violates foreign key constraint FK_NextTos_0_0') WHERE (SELECT idRace FROM Races WHERE idRace = NEW.idRace) IS NULL; END;
CREATE TRIGGER [fki_NextTos_idEvent_Events_idEvent] BEFORE INSERT ON [NextTos] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Insert on table NextTos violates foreign key constraint FK_NextTos_1_0') WHERE NEW.idEvent IS NOT NULL AND (SELECT idEvent FROM Events WHERE idEvent = NEW.idEvent) IS NULL; END;
CREATE TRIGGER [fku_NextTos_idEvent_Events_idEvent] BEFORE UPDATE ON [NextTos] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Update on table NextTos violates foreign key constraint FK_NextTos_1_0') WHERE NEW.idEvent IS NOT NULL AND (SELECT idEvent FROM Events WHERE idEvent = NEW.idEvent) IS NULL; END;
CREATE TRIGGER [fki_Settings_idRace_Races_idRace] BEFORE INSERT ON [Settings] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Insert on table Settings violates foreign key constraint FK_Settings_0_0') WHERE (SELECT idRace FROM Races WHERE idRace = NEW.idRace) IS NULL; END;
CREATE TRIGGER [fku_Settings_idRace_Races_idRace] BEFORE UPDATE ON [Settings] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Update on table Settings violates foreign key constraint FK_Settings_0_0') WHERE (SELECT idRace FROM Races WHERE idRace = NEW.idRace) IS NULL; END;
CREATE TRIGGER [fki_Groups_idRace_Races_idRace] BEFORE INSERT ON [Groups] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Insert on table Groups violates foreign key constraint FK_Groups_0_0') WHERE (SELECT idRace FROM Races WHERE idRace = NEW.idRace) IS NULL; END;
CREATE TRIGGER [fku_Groups_idRace_Races_idRace] BEFORE UPDATE ON [Groups] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Update on table Groups violates foreign key constraint FK_Groups_0_0') WHERE (SELECT idRace FROM Races WHERE idRace = NEW.idRace) IS NULL; END;
CREATE TRIGGER [fki_GroupBibs_idGroup_Groups_idGroup] BEFORE INSERT ON [GroupBibs] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Insert on table GroupBibs violates foreign key constraint FK_GroupBibs_0_0') WHERE (SELECT idGroup FROM Groups WHERE idGroup = NEW.idGroup) IS NULL; END;
CREATE TRIGGER [fku_GroupBibs_idGroup_Groups_idGroup] BEFORE UPDATE ON [GroupBibs] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Update on table GroupBibs violates foreign key constraint FK_GroupBibs_0_0') WHERE (SELECT idGroup FROM Groups WHERE idGroup = NEW.idGroup) IS NULL; END;
CREATE TRIGGER [fki_Points_idRace_Races_idRace] BEFORE INSERT ON [Points] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Insert on table Points violates foreign key constraint FK_Points_0_0') WHERE (SELECT idRace FROM Races WHERE idRace = NEW.idRace) IS NULL; END;
CREATE TRIGGER [fku_Points_idRace_Races_idRace] BEFORE UPDATE ON [Points] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Update on table Points violates foreign key constraint FK_Points_0_0') WHERE (SELECT idRace FROM Races WHERE idRace = NEW.idRace) IS NULL; END;
CREATE TRIGGER [fki_Athletes_idRace_Races_idRace] BEFORE INSERT ON [Athletes] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Insert on table Athletes violates foreign key constraint FK_Athletes_0_0') WHERE (SELECT idRace FROM Races WHERE idRace = NEW.idRace) IS NULL; END;
CREATE TRIGGER [fku_Athletes_idRace_Races_idRace] BEFORE UPDATE ON [Athletes] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Update on table Athletes violates foreign key constraint FK_Athletes_0_0') WHERE (SELECT idRace FROM Races WHERE idRace = NEW.idRace) IS NULL; END;
CREATE TRIGGER [fki_StartingLists_idAthlete_Athletes_idAthlete] BEFORE INSERT ON [StartingLists] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Insert on table StartingLists violates foreign key constraint FK_StartingLists_0_0') WHERE NEW.idAthlete IS NOT NULL AND (SELECT idAthlete FROM Athletes WHERE idAthlete = NEW.idAthlete) IS NULL; END;
CREATE TRIGGER [fku_StartingLists_idAthlete_Athletes_idAthlete] BEFORE UPDATE ON [StartingLists] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Update on table StartingLists violates foreign key constraint FK_StartingLists_0_0') WHERE NEW.idAthlete IS NOT NULL AND (SELECT idAthlete FROM Athletes WHERE idAthlete = NEW.idAthlete) IS NULL; END;
CREATE TRIGGER [fki_StartingLists_idRace_Races_idRace] BEFORE INSERT ON [StartingLists] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Insert on table StartingLists violates foreign key constraint FK_StartingLists_1_0') WHERE (SELECT idRace FROM Races WHERE idRace = NEW.idRace) IS NULL; END;
CREATE TRIGGER [fku_StartingLists_idRace_Races_idRace] BEFORE UPDATE ON [StartingLists] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Update on table StartingLists violates foreign key constraint FK_StartingLists_1_0') WHERE (SELECT idRace FROM Races WHERE idRace = NEW.idRace) IS NULL; END;
CREATE TRIGGER [fki_StartingListRelays_idStartingList_StartingLists_idStartingList] BEFORE INSERT ON [StartingListRelays] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Insert on table StartingListRelays violates foreign key constraint FK_StartingListRelays_0_0') WHERE (SELECT idStartingList FROM StartingLists WHERE idStartingList = NEW.idStartingList) IS NULL; END;
CREATE TRIGGER [fku_StartingListRelays_idStartingList_StartingLists_idStartingList] BEFORE UPDATE ON [StartingListRelays] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Update on table StartingListRelays violates foreign key constraint FK_StartingListRelays_0_0') WHERE (SELECT idStartingList FROM StartingLists WHERE idStartingList = NEW.idStartingList) IS NULL; END;
CREATE TRIGGER [fki_StartingListRelays_idAthlete_Athletes_idAthlete] BEFORE INSERT ON [StartingListRelays] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Insert on table StartingListRelays violates foreign key constraint FK_StartingListRelays_1_0') WHERE (SELECT idAthlete FROM Athletes WHERE idAthlete = NEW.idAthlete) IS NULL; END;
CREATE TRIGGER [fku_StartingListRelays_idAthlete_Athletes_idAthlete] BEFORE UPDATE ON [StartingListRelays] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Update on table StartingListRelays violates foreign key constraint FK_StartingListRelays_1_0') WHERE (SELECT idAthlete FROM Athletes WHERE idAthlete = NEW.idAthlete) IS NULL; END;
CREATE TRIGGER [EventsChangeLogsUpdateTicksAux]
BEFORE UPDATE OF [TicksAux] ON [Events]
FOR EACH ROW
BEGIN
INSERT INTO ChangeLogs (idEntity, TableName, ColumnName, OldValue, NewValue) VALUES (NEW.idEvent, 'Events', 'TicksAux', OLD.TicksAux, NEW.TicksAux);
END;
CREATE TRIGGER [EventsChangeLogsInsert]
BEFORE INSERT ON [Events]
FOR EACH ROW
BEGIN
INSERT INTO ChangeLogs (idEntity, TableName, ColumnName, OldValue, NewValue) VALUES (NEW.idEvent, 'Events', 'BibNumber', NULL, NEW.BibNumber), (NEW.idEvent, 'Events', 'Run', NULL, NEW.Run), (NEW.idEvent, 'Events', 'Ticks', NULL, NEW.Ticks), (NEW.idEvent, 'Events', 'TicksAux', NULL, NEW.TicksAux), (NEW.idEvent, 'Events', 'LogicalChannel', NULL, NEW.LogicalChannel), (NEW.idEvent, 'Events', 'Penalty', NULL, NEW.Penalty), (NEW.idEvent, 'Events', 'RadioSpeed', NULL, NEW.RadioSpeed), (NEW.idEvent, 'Events', 'Aux', NULL, NEW.Aux), (NEW.idEvent, 'Events', 'Flag', NULL, NEW.Flag), (NEW.idEvent, 'Events', 'TimeCorrection', NULL, NEW.TimeCorrection), (NEW.idEvent, 'Events', 'Extra', NULL, NEW.Extra);
END;
CREATE TRIGGER [EventsHistoricalUpdate]
BEFORE UPDATE ON [Events]
FOR EACH ROW
BEGIN
INSERT INTO HistoricalEvents (idEvent, idRace, LastModifiedDate, RowIndex, BibNumber, Run, Ticks, TicksAux, PhysicalChannel, LogicalChannel, Penalty, RadioSpeed, Aux, Flag, TimeCorrection, Extra, Aux2, DeviceId, X, Y, Z, idSync, SyncOrigin, DeviceType, DeviceSerialNumber, DeviceVersionNumber) VALUES (NEW.idEvent, NEW.idRace, NEW.LastModifiedDate, NEW.RowIndex, NEW.BibNumber, NEW.Run, NEW.Ticks, NEW.TicksAux, NEW.PhysicalChannel, NEW.LogicalChannel, NEW.Penalty, NEW.RadioSpeed, NEW.Aux, NEW.Flag, NEW.TimeCorrection, NEW.Extra, NEW.Aux2, NEW.DeviceId, NEW.X, NEW.Y, NEW.Z, NEW.idSync, NEW.SyncOrigin, NEW.DeviceType, NEW.DeviceSerialNumber, NEW.DeviceVersionNumber);
END;
CREATE TRIGGER [EventsChangeLogsUpdateTicks]
BEFORE UPDATE OF [Ticks] ON [Events]
FOR EACH ROW
BEGIN
INSERT INTO ChangeLogs (idEntity, TableName, ColumnName, OldValue, NewValue) VALUES (NEW.idEvent, 'Events', 'Ticks', OLD.Ticks, NEW.Ticks);
END;
CREATE TRIGGER [EventsChangeLogsUpdatePenalty]
BEFORE UPDATE OF [Penalty] ON [Events]
FOR EACH ROW
BEGIN
INSERT INTO ChangeLogs (idEntity, TableName, ColumnName, OldValue, NewValue) VALUES (NEW.idEvent, 'Events', 'Penalty', OLD.Penalty, NEW.Penalty);
END;
CREATE TRIGGER [EventsChangeLogsUpdateRadioSpeed]
BEFORE UPDATE OF [RadioSpeed] ON [Events]
FOR EACH ROW
BEGIN
INSERT INTO ChangeLogs (idEntity, TableName, ColumnName, OldValue, NewValue) VALUES (NEW.idEvent, 'Events', 'RadioSpeed', OLD.RadioSpeed, NEW.RadioSpeed);
END;
CREATE TRIGGER [EventsChangeLogsUpdateAux]
BEFORE UPDATE OF [Aux] ON [Events]
FOR EACH ROW
BEGIN
INSERT INTO ChangeLogs (idEntity, TableName, ColumnName, OldValue, NewValue) VALUES (NEW.idEvent, 'Events', 'Aux', OLD.Aux, NEW.Aux);
END;
CREATE TRIGGER [EventsChangeLogsUpdateBibNumber]
BEFORE UPDATE OF [BibNumber] ON [Events]
FOR EACH ROW
BEGIN
INSERT INTO ChangeLogs (idEntity, TableName, ColumnName, OldValue, NewValue) VALUES (NEW.idEvent, 'Events', 'BibNumber', OLD.BibNumber, NEW.BibNumber);
END;
CREATE TRIGGER [EventsChangeLogsUpdateRun]
BEFORE UPDATE OF [Run] ON [Events]
FOR EACH ROW
BEGIN
INSERT INTO ChangeLogs (idEntity, TableName, ColumnName, OldValue, NewValue) VALUES (NEW.idEvent, 'Events', 'Run', OLD.Run, NEW.Run);
END;
CREATE TRIGGER [EventsChangeLogsUpdateFlag]
BEFORE UPDATE OF [Flag] ON [Events]
FOR EACH ROW
BEGIN
INSERT INTO ChangeLogs (idEntity, TableName, ColumnName, OldValue, NewValue) VALUES (NEW.idEvent, 'Events', 'Flag', OLD.Flag, NEW.Flag);
END;
CREATE TRIGGER [EventsChangeLogsUpdateTimeCorrection]
BEFORE UPDATE OF [TimeCorrection] ON [Events]
FOR EACH ROW
BEGIN
INSERT INTO ChangeLogs (idEntity, TableName, ColumnName, OldValue, NewValue) VALUES (NEW.idEvent, 'Events', 'TimeCorrection', OLD.TimeCorrection, NEW.TimeCorrection);
END;
CREATE TRIGGER [EventsHistoricalInsert]
BEFORE INSERT ON [Events]
FOR EACH ROW
BEGIN
INSERT INTO HistoricalEvents (idEvent, idRace, LastModifiedDate, RowIndex, BibNumber, Run, Ticks, TicksAux, PhysicalChannel, LogicalChannel, Penalty, RadioSpeed, Aux, Flag, TimeCorrection, Extra, Aux2, DeviceId, X, Y, Z, idSync, SyncOrigin, DeviceType, DeviceSerialNumber, DeviceVersionNumber) VALUES (NEW.idEvent, NEW.idRace, NEW.LastModifiedDate, NEW.RowIndex, NEW.BibNumber, NEW.Run, NEW.Ticks, NEW.TicksAux, NEW.PhysicalChannel, NEW.LogicalChannel, NEW.Penalty, NEW.RadioSpeed, NEW.Aux, NEW.Flag, NEW.TimeCorrection, NEW.Extra, NEW.Aux2, NEW.DeviceId, NEW.X, NEW.Y, NEW.Z, NEW.idSync, NEW.SyncOrigin, NEW.DeviceType, NEW.DeviceSerialNumber, NEW.DeviceVersionNumber);
END;
CREATE TRIGGER [EventsChangeLogsUpdateLogicalChannel]
BEFORE UPDATE OF [LogicalChannel] ON [Events]
FOR EACH ROW
BEGIN
INSERT INTO ChangeLogs (idEntity, TableName, ColumnName, OldValue, NewValue) VALUES (NEW.idEvent, 'Events', 'LogicalChannel', OLD.LogicalChannel, NEW.LogicalChannel);
END;
CREATE TRIGGER [fki_Events_idRace_Races_idRace] BEFORE INSERT ON [Events] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Insert on table Events violates foreign key constraint FK_Events_0_0') WHERE NOT EXISTS (SELECT 1 FROM Races WHERE idRace = NEW.idRace); END;
CREATE TRIGGER [fku_Events_idRace_Races_idRace] BEFORE UPDATE ON [Events] FOR EACH ROW BEGIN SELECT RAISE(ROLLBACK, 'Update on table Events violates foreign key constraint FK_Events_0_0') WHERE NOT EXISTS (SELECT 1 FROM Races WHERE idRace = NEW.idRace); END;
CREATE VIEW [vwGroupBibs] AS
WITH RECURSIVE tab(BibFrom, BibTo, idGroup) AS (
  SELECT BibFrom, BibTo, idGroup FROM GroupBibs
  UNION ALL
  SELECT BibFrom + 1, BibTo, idGroup FROM tab WHERE BibFrom < BibTo
)
SELECT DISTINCT idGroup, BibFrom AS BibNumber FROM tab;
COMMIT;
