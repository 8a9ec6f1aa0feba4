#pragma once

#include <QObject>

#include <boost/optional.hpp>

#include <functional>

namespace Vq::Kov3::UI {

class TimerSoftware;

// The keypad entry of a worker on a QML input field. Until the entry on the
// fields lands, a script (set by the tests) types the entry; without one every
// entry ends with Escape and the time shown.
class KeyControl : public QObject
{
    Q_OBJECT

public:
    // Types one time entry: the time shown (none for an empty field) and the
    // mask of the ending keys; sets the key that ended it and returns the time.
    using TimeScript = std::function<qint64(const boost::optional<qint64> &shown, quint64 endKeyMask, int &key)>;

    explicit KeyControl(QObject *inputItem = nullptr, QObject *parent = nullptr);

    void setTimeScript(TimeScript script) { m_timeScript = std::move(script); }

    qint64 getTime(QObject *inputItem, bool isFocused, bool isCanLostFocus, const boost::optional<qint64> &defaultTime,
                   quint64 endKeyMask, const boost::optional<int> &precision, int *pressedKey, bool *pressedShift,
                   int entryMode, int timeout = 0, int timeoutKey = 0, TimerSoftware *timeoutTimer = nullptr,
                   bool unused = false, quint64 abortKeyMask = 0);

private:
    QObject *m_inputItem = nullptr;
    TimeScript m_timeScript;
};

} // namespace Vq::Kov3::UI
