-- Raw-events database: every impulse accepted by the event intake, as received.
-- One file per installation, created by the statements below.
SELECT 1;
PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE [RawEvents] (
  [idRawEvent] uniqueidentifier NOT NULL
, [idRace] uniqueidentifier NOT NULL
, [RowIndex] bigint NOT NULL DEFAULT -1
, [BibNumber] bigint NOT NULL
, [Ticks] bigint NOT NULL
, [TicksAux] bigint NULL
, [PhysicalChannel] bigint NOT NULL
, [LogicalChannel] bigint NOT NULL
, [Penalty] double NULL
, [RadioSpeed] bigint NULL
, [Aux] bigint NULL
, [Flag] bigint NOT NULL
, [DeviceId] bigint NULL
, CONSTRAINT [sqlite_autoindex_RawEvents_1] PRIMARY KEY ([idRawEvent])
);
CREATE TRIGGER [RawEventsRowIndex] AFTER INSERT ON [RawEvents] FOR EACH ROW BEGIN UPDATE [RawEvents] SET [RowIndex] = NEW.rowid WHERE [idRawEvent] = NEW.[idRawEvent]^ END;
COMMIT;
