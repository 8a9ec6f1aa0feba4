#include "touchlistener.h"

#include <QCoreApplication>
#include <QEvent>

namespace Vq::Kov3::UI {

TouchListener::TouchListener(QObject *parent)
    : QObject(parent)
{
    // A configuration may switch touch input off for the whole run.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        const QVariant disable = app->property("DISABLE_TOUCH");
        if (disable.isValid())
            m_disabled = disable.toBool();
    }
}

void TouchListener::listenTo(QObject *object)
{
    if (object)
        object->installEventFilter(this);
}

bool TouchListener::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress)
        Q_EMIT keyPress();
    if (!m_disabled && m_touchEnabled) {
        if (type == QEvent::TouchBegin || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            Q_EMIT touchBegin();
        else if (type == QEvent::TouchEnd || type == QEvent::MouseButtonRelease)
            Q_EMIT touchEnd();
    }
    if (m_standby || !m_touchEnabled || m_disabled) {
        if (type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd
            || type == QEvent::TouchCancel) {
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Vq::Kov3::UI
