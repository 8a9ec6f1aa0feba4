#include "handlebibnumberthread.h"

#include "basedal_qxorm_orvix.h"
#include "ostopwatchthread.h"
#include "prgostopwatch.h"

#include <QDebug>
#include <QThread>

namespace Vq::Kov3::UI {

HandleBibNumberThread::HandleBibNumberThread(QObject *form, PrgOStopwatch *program, QObject *parent)
    : QObject(parent)
    , form(form)
    , prg(program)
{
}

HandleBibNumberThread::~HandleBibNumberThread()
{
    qDebug() << "********~HandleBibNumberThread********";
}

HandleBibNumberThread *HandleBibNumberThread::create(QObject *form, PrgOStopwatch *program)
{
    auto *thread = new QThread();
    thread->setObjectName(QStringLiteral("Thread"));
    auto *worker = new HandleBibNumberThread(form, program);
    // The quit runs in the thread that asks for it: it must end an entry
    // that blocks the worker's own thread.
    connect(worker, &HandleBibNumberThread::quit, worker, &HandleBibNumberThread::quitHandler,
            Qt::DirectConnection);
    worker->moveToThread(thread);
    connect(thread, &QThread::started, worker, &HandleBibNumberThread::process);
    connect(worker, &HandleBibNumberThread::finished, worker, []() { Dal_QxORM::closeThreadConnection(); },
            Qt::DirectConnection);
    connect(worker, &HandleBibNumberThread::finished, thread, &QThread::quit, Qt::DirectConnection);
    return worker;
}

void HandleBibNumberThread::process()
{
    if (!form)
        return;
    if (form->metaObject()->indexOfSignal("checkBibNumberFocus(int,QVariant)") < 0) {
        qWarning() << "HandleBibNumberThread: the form has no checkBibNumberFocus(int, QVariant)";
        return;
    }
    connect(form, SIGNAL(checkBibNumberFocus(int, QVariant)), this, SLOT(onBibNumberCheckFocus(int, QVariant)),
            Qt::QueuedConnection);
}

void HandleBibNumberThread::quitHandler()
{
    isQuit = true;
    if (keyControl.isEntryActive())
        keyControl.setQuit(boost::none, true, false);
    Q_EMIT finished();
}

void HandleBibNumberThread::onBibNumberCheckFocus(int row, QVariant object)
{
    // Requests queued behind an entry that the closing race ended are dropped.
    if (isQuit || !prg || !prg->worker())
        return;
    QObject *inputItem = object.value<QObject *>();
    if (!inputItem && object.canConvert<QObject *>()) {
        QVariant converted = object;
        if (converted.convert(QMetaType::fromType<QObject *>()))
            inputItem = converted.value<QObject *>();
    }
    if (!inputItem)
        return;
    prg->worker()->setBibNumber(row, inputItem, &keyControl);
}

} // namespace Vq::Kov3::UI
