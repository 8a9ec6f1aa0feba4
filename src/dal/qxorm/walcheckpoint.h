#pragma once

#include <QString>

class QSqlDatabase;

namespace Vq::Kov3::Dal_QxORM {

// How far a checkpoint goes: Passive copies what it can and never waits for a
// writer or reader; Truncate waits (the driver's busy timeout) and leaves an
// empty write-ahead log.
enum class WalCheckpointMode { Passive, Truncate };

// Moves the write-ahead log of the database at path into the file, on a
// connection of its own that is gone on return; safe from any thread while
// others write. A database busy with another checkpoint is no failure: the
// next one carries on. Up to passes passes, a millisecond apart, until one
// copies every page of the log; returns true when one did. purpose names the
// database in the log.
bool checkpointWal(const QString &path, WalCheckpointMode mode, const char *purpose, int passes = 1);

// The race file's checkpoints. A checkpoint run inside a commit stalls the
// thread that commits (an impulse being ranked waits for the flush of the
// whole log), so the pool's connections never checkpoint by themselves:
// after a number of commits or pages, and on a timer, the log is copied on a
// pool thread from a connection of its own, whichever thread wrote. Only when
// that cannot keep up with a writer that never pauses does the writer copy
// the log itself, between two of its commits, so that the log stays bounded.
// At most one checkpoint of the race file runs at a time.
namespace RaceFileCheckpoint {

constexpr int CommitBatch = 100;   // commits between two checkpoints aside
constexpr int PageBatch = 1000;    // pages of log written between them
constexpr int WriterPages = 4000;  // a log this long is copied by its writer
constexpr int IntervalMs = 1000;   // the timer: what a quiet spell left

// Turns the automatic checkpoint off on a pool connection and counts its
// commits. Throws nothing; false when the connection is no SQLite one.
bool attach(QSqlDatabase &db);
// Starts checkpointing the race file at path (the pool was opened); the
// timer runs in the calling thread when it has an event loop.
void start(const QString &path);
// The pool closed: no checkpoint aside starts any more, the one running is
// waited for, and unless told otherwise the log is emptied (truncated) so
// that the closed race is one file.
void stop(bool emptyLog = true);
// Waits until no checkpoint aside is queued or running.
void waitForIdle();
// Checkpoints aside (or writer's) that copied the whole log, since start.
int completedCount();

} // namespace RaceFileCheckpoint

} // namespace Vq::Kov3::Dal_QxORM
