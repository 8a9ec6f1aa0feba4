#include "keycontrol.h"

namespace Vq::Kov3::UI {

KeyControl::KeyControl(QObject *inputItem, QObject *parent)
    : QObject(parent)
    , m_inputItem(inputItem)
{
}

qint64 KeyControl::getTime(QObject *inputItem, bool isFocused, bool isCanLostFocus,
                           const boost::optional<qint64> &defaultTime, quint64 endKeyMask,
                           const boost::optional<int> &precision, int *pressedKey, bool *pressedShift, int entryMode,
                           int timeout, int timeoutKey, TimerSoftware *timeoutTimer, bool unused,
                           quint64 abortKeyMask)
{
    Q_UNUSED(isFocused)
    Q_UNUSED(isCanLostFocus)
    Q_UNUSED(precision)
    Q_UNUSED(entryMode)
    Q_UNUSED(timeout)
    Q_UNUSED(timeoutKey)
    Q_UNUSED(timeoutTimer)
    Q_UNUSED(unused)
    Q_UNUSED(abortKeyMask)
    m_inputItem = inputItem;
    if (pressedShift)
        *pressedShift = false;
    int key = Qt::Key_Escape;
    qint64 time = defaultTime ? *defaultTime : 0;
    if (m_timeScript)
        time = m_timeScript(defaultTime, endKeyMask, key);
    if (pressedKey)
        *pressedKey = key;
    return time;
}

} // namespace Vq::Kov3::UI
