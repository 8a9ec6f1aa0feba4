#pragma once

#include <QTimer>

namespace Vq::Kov3::UI {

// The scheduler's tick source: a precise 10 ms timer.
class Timer10ms : public QTimer
{
    Q_OBJECT

public:
    explicit Timer10ms(QObject *parent = nullptr);
};

} // namespace Vq::Kov3::UI
