#pragma once

#include <QObject>

namespace Vq::Kov3::UI {

// Watches the main window's input: reports touches (and mouse presses, which
// stand for them on the desktop) and swallows touch input while the touch
// screen is off, disabled or the unit is in standby. Mouse and key events
// always pass.
class TouchListener : public QObject
{
    Q_OBJECT

public:
    explicit TouchListener(QObject *parent = nullptr);

    Q_INVOKABLE void listenTo(QObject *object);

    bool isDisabled() const { return m_disabled; }
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchEnabled(bool value) { m_touchEnabled = value; }
    bool isStandby() const { return m_standby; }
    void setStandby(bool value) { m_standby = value; }

    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void touchBegin();
    void touchEnd();
    void keyPress();

private:
    bool m_disabled = false;
    bool m_touchEnabled = true;
    bool m_standby = false;
};

} // namespace Vq::Kov3::UI
