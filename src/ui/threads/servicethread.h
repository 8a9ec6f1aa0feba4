#pragma once

#include "threadworker.h"

namespace Vq::Kov3::UI {

// The service worker; for now it only lives and stops with the program.
class ServiceThread : public ThreadWorker
{
    Q_OBJECT

public:
    explicit ServiceThread(QObject *parent = nullptr);

};

} // namespace Vq::Kov3::UI
