#include "threadworker.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>

namespace Vq::Kov3::UI {

ThreadWorker::ThreadWorker(QObject *parent)
    : QObject(parent)
{
    connect(this, &ThreadWorker::quit, this, &ThreadWorker::quitHandler);
}

bool ThreadWorker::isSuspended() const
{
    QMutexLocker locker(&m_mutex);
    return m_suspended;
}

void ThreadWorker::process()
{
    qDebug().noquote() << QStringLiteral("Started %1").arg(QThread::currentThread()->objectName());
}

void ThreadWorker::quitHandler()
{
    qDebug().noquote() << QStringLiteral("Stopped %1").arg(QThread::currentThread()->objectName());
    Q_EMIT finished();
}

void ThreadWorker::suspend()
{
    QMutexLocker locker(&m_mutex);
    m_suspended = true;
}

void ThreadWorker::resume()
{
    QMutexLocker locker(&m_mutex);
    m_suspended = false;
}

} // namespace Vq::Kov3::UI
