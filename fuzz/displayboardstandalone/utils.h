#pragma once

// The two thread helpers the displayboard's workers use.
#include <QEventLoop>
#include <QString>
#include <QThread>

namespace Vq::Kov3::UI {

struct Utils
{
    static void setCurrentThreadName(const QString &name) { QThread::currentThread()->setObjectName(name); }
    static void execEventLoop(QEventLoop &loop) { loop.exec(); }
};

} // namespace Vq::Kov3::UI
