#pragma once

#include "basedal_qxorm_orvix.h"

#include <QString>
#include <QThread>

namespace Vq::Kov3::UI {

// Runs a timing program's worker in a thread of its own, named for the logs:
// the worker's process() starts with the thread, and its finished() closes
// the thread's database connection and ends the thread.
template<typename Worker>
QThread *startProgramThread(Worker *worker, const QString &name)
{
    auto *thread = new QThread();
    thread->setObjectName(name);
    worker->moveToThread(thread);
    QObject::connect(thread, &QThread::started, worker, &Worker::process);
    QObject::connect(worker, &Worker::finished, worker, []() { Dal_QxORM::closeThreadConnection(); },
                     Qt::DirectConnection);
    QObject::connect(worker, &Worker::finished, thread, &QThread::quit, Qt::DirectConnection);
    thread->start(QThread::InheritPriority);
    return thread;
}

} // namespace Vq::Kov3::UI
