#pragma once

#include <QObject>
#include <QTimer>

namespace Vq::Kov3::BizHW {

// The cyclic scheduler's only time source: a precise, repeating 10 ms timer.
// It lives in the scheduler's thread; start and stop are called from there.
class Timer10ms : public QObject
{
    Q_OBJECT

public:
    explicit Timer10ms(QObject *parent = nullptr);

    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }
    Qt::TimerType timerType() const { return m_timer.timerType(); }

Q_SIGNALS:
    void timeout();

private:
    QTimer m_timer;
};

} // namespace Vq::Kov3::BizHW
