#pragma once

#include <QMutex>
#include <QObject>

namespace Vq::Kov3::UI {

// A long-lived worker that lives in a thread of its own: its thread's start
// calls process, quit asks it to end, finished says it has ended (and quits
// the thread). Suspended workers keep their thread but do no work.
class ThreadWorker : public QObject
{
    Q_OBJECT

public:
    explicit ThreadWorker(QObject *parent = nullptr);

    bool isSuspended() const;

public Q_SLOTS:
    virtual void process();
    virtual void quitHandler();
    void suspend();
    void resume();

Q_SIGNALS:
    void quit();
    void finished();

private:
    mutable QMutex m_mutex;
    bool m_suspended = false;
};

} // namespace Vq::Kov3::UI
