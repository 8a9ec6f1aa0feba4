#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <exception>

namespace Vq::Kov3::UI {

// Runs f in the owner's thread and waits for it; a failure in there is
// thrown again in the caller's thread.
template<typename F>
void runInOwnerThread(QObject *owner, F f)
{
    if (QThread::currentThread() == owner->thread()) {
        f();
        return;
    }
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        owner,
        [&] {
            try {
                f();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}

} // namespace Vq::Kov3::UI
