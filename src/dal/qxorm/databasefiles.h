#pragma once

#include <QStringList>

namespace Vq::Kov3::Dal_QxORM {

// The suffixes of the files SQLite keeps beside a database file. They belong
// to it: the write-ahead log holds committed rows and a journal a half-done
// transaction, so they follow the file when it moves and go only after it.
inline QStringList databaseCompanionSuffixes()
{
    return {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
}

} // namespace Vq::Kov3::Dal_QxORM
