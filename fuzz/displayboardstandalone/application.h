#pragma once

// The application as the displayboard's threads test sees it: the two pause
// timers and the models' reset signal.
#include "timersoftware.h"

#include <QObject>
#include <QSharedPointer>

#include <array>

namespace Vq::Kov3::UI {

class Application : public QObject
{
    Q_OBJECT

public:
    TimerSoftware *timer(int index) { return &m_timers[size_t(index)]; }

Q_SIGNALS:
    void resetModels();

private:
    std::array<TimerSoftware, 2> m_timers;
};

extern QSharedPointer<Application> application;

} // namespace Vq::Kov3::UI
