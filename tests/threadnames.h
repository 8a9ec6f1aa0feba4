#pragma once

// The system's names of a process's threads (cut at 15 bytes), read from /proc:
// tests check by name that a worker started or ended.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

namespace testsupport {

inline QStringList threadNames(qint64 pid = QCoreApplication::applicationPid())
{
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            names.append(QString::fromUtf8(comm.readAll()).trimmed());
    }
    return names;
}

} // namespace testsupport
