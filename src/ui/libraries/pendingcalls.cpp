#include "pendingcalls.h"

#include <QMutex>
#include <QMutexLocker>

namespace Vq::Kov3::UI {

namespace {

QMutex &pendingCallsMutex()
{
    static QMutex mutex;
    return mutex;
}

QStringList &pendingCallsList()
{
    static QStringList calls;
    return calls;
}

// The noted calls are for checks; a long run keeps only the latest.
constexpr int PendingCallsCap = 10000;

} // namespace

void PendingCalls::record(const QString &call)
{
    QMutexLocker locker(&pendingCallsMutex());
    QStringList &calls = pendingCallsList();
    if (calls.size() >= PendingCallsCap)
        calls.removeFirst();
    calls.append(call);
}

QStringList PendingCalls::take()
{
    QMutexLocker locker(&pendingCallsMutex());
    QStringList calls;
    calls.swap(pendingCallsList());
    return calls;
}

} // namespace Vq::Kov3::UI
