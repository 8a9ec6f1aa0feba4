#pragma once

#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWaitCondition>

#include <boost/optional.hpp>

#include <atomic>
#include <functional>

namespace Vq::Kov3::UI {

class TimerSoftware;

// The keypad entry of a worker on a QML line input (LineInput): the worker
// blocks in getInt, getTime or getText while the operator types into the
// field, and comes back with the value when an ending key, a quit or the
// time-out ends the entry.
//
// The field lives in the GUI thread and is never read from the worker: its
// shown text is copied in the GUI thread whenever it changes or reports a key,
// and kept, like every state the slots share with the entry, under the wake
// queue's mutex. The slots run in the controller's own thread (queued); the
// entry waits on the wake queue in 50 ms steps, serving its own thread's
// events meanwhile.
class KeyControl : public QObject
{
    Q_OBJECT

public:
    // Types one time entry in place of the operator (tests): the time shown
    // (none for an empty field) and the mask of the ending keys; sets the key
    // that ended it and returns the time.
    using TimeScript = std::function<qint64(const boost::optional<qint64> &shown, quint64 endKeyMask, int &key)>;

    explicit KeyControl(QObject *inputItem = nullptr, QObject *parent = nullptr);
    ~KeyControl() override;

    void setTimeScript(TimeScript script) { m_timeScript = std::move(script); }

    void setInputItem(QObject *inputItem);
    QObject *inputItem() const;
    bool isEntryActive() const { return m_isEntryActive.load(); }

    boost::optional<quint32> getInt(QObject *inputItem, bool isFocused, bool isCanLostFocus,
                                    const boost::optional<quint32> &defaultValue,
                                    const boost::optional<quint32> &minValue,
                                    const boost::optional<quint32> &maxValue, quint64 endKeyMask, int *pressedKey,
                                    bool *pressedShift, int entryMode = 0,
                                    const boost::optional<quint32> &timeout = boost::none, int timeoutKey = 0,
                                    TimerSoftware *timeoutTimer = nullptr, bool unused = false,
                                    quint64 abortKeyMask = 0, bool allowZeroDefault = false, qint64 unused2 = 0);
    boost::optional<quint32> getInt(bool isFocused, bool isCanLostFocus, const boost::optional<quint32> &defaultValue,
                                    const boost::optional<quint32> &minValue,
                                    const boost::optional<quint32> &maxValue, quint64 endKeyMask, int *pressedKey,
                                    bool *pressedShift, int entryMode = 0,
                                    const boost::optional<quint32> &timeout = boost::none, int timeoutKey = 0,
                                    TimerSoftware *timeoutTimer = nullptr, bool unused = false,
                                    quint64 abortKeyMask = 0, bool allowZeroDefault = false, qint64 unused2 = 0);

    qint64 getTime(QObject *inputItem, bool isFocused, bool isCanLostFocus, const boost::optional<qint64> &defaultTime,
                   quint64 endKeyMask, const boost::optional<int> &precision, int *pressedKey, bool *pressedShift,
                   int entryMode = 0, const boost::optional<quint32> &timeout = boost::none, int timeoutKey = 0,
                   TimerSoftware *timeoutTimer = nullptr, bool unused = false, quint64 abortKeyMask = 0);
    qint64 getTime(bool isFocused, bool isCanLostFocus, const boost::optional<qint64> &defaultTime,
                   quint64 endKeyMask, const boost::optional<int> &precision, int *pressedKey, bool *pressedShift,
                   int entryMode = 0, const boost::optional<quint32> &timeout = boost::none, int timeoutKey = 0,
                   TimerSoftware *timeoutTimer = nullptr, bool unused = false, quint64 abortKeyMask = 0);

    QString getText(QObject *inputItem, bool isFocused, bool isCanLostFocus, int *pressedKey, const QString &text);
    QString getText(bool isFocused, bool isCanLostFocus, int *pressedKey, const QString &text);

    Q_INVOKABLE void setIsShowFastBarCommand();

public Q_SLOTS:
    void onKeyPressed(int key, int modifiers);
    void onSetQuit();
    void timeOutTimer();
    void resetTimeout();
    // Ends the running entry from any thread: with mantainValue the shown
    // value is checked as if confirmed, otherwise the entry cancels. With
    // waitUntilSet the caller waits (in 10 ms steps) until the entry is over;
    // never from the thread that runs the entry.
    void setQuit();
    void setQuit(int keyToSet, bool waitUntilSet = false, bool mantainValue = false);

public:
    void setQuit(const boost::optional<int> &keyToSet, bool waitUntilSet, bool mantainValue);

Q_SIGNALS:
    void selectAll();
    void setKeyFilter(QVariant keyFilter);
    void setText(QVariant text);
    void setFocus(QVariant value);
    void setActiveFocus();
    void setError();
    void setEditActive(QVariant isActive, QVariant isFocused, QVariant mask, QVariant hasTimeValidator,
                       QVariant isCanLostFocus);
    void setAltPressed();
    void setAltReleased();

private:
    enum WakeCode : quint16 { WakeKey = 1, WakeQuit = 257 };

    // Whether an entry can run on the bound field; warns when not.
    bool canEnter(const char *entry);
    void postWake(quint16 code);
    void clearWakeQueue();
    // Waits for the next wake code, serving this thread's events; sets
    // quitRequested from it.
    void waitForWake();
    // The field's shown text as last copied in the GUI thread.
    QString shownText() const;
    // Copies the field's shown text now (in the GUI thread) and waits for it.
    QString fetchShownText();
    void copyShownText(QObject *field);
    // The opening every entry shares: out-pointers, key queue, timeout and end keys; returns whether
    // Escape cancels.
    bool beginEntry(int *pressedKey, bool *pressedShift, int entryMode, const boost::optional<quint32> &timeout,
                    TimerSoftware *timeoutTimer, quint64 endKeyMask, quint64 abortKeyMask);
    void buildEndKeys(quint64 endKeyMask, quint64 abortKeyMask, bool &cancelArmed);
    void armTimeout(const boost::optional<quint32> &timeout, TimerSoftware *timer);
    void clearSignalFlag(TimerSoftware *timer);
    void leaveEntry(TimerSoftware *timer);
    void clearKeysUnlessKept(int entryMode);
    int lastKey() const;
    bool quitRequested() const;
    bool timedOut() const;

    mutable QMutex m_mutex;
    QWaitCondition m_wakeCondition;
    QList<quint16> m_wakeQueue;
    QString m_shownText;
    quint64 m_shownTextSerial = 0;
    QPointer<QObject> m_inputItem;
    QList<int> m_endKeys;
    int m_lastKey = 0;
    bool m_quitRequested = false;
    bool m_timedOut = false;
    bool m_isFastBarKnown = false;
    bool m_isShowFastBarCommand = false;
    int *m_pressedKeyOut = nullptr;
    bool *m_pressedShiftOut = nullptr;
    TimerSoftware *m_timeoutTimer = nullptr;
    std::atomic<bool> m_isEntryActive {false};
    QList<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_raceClosing;
    QMetaObject::Connection m_applicationClosing;
    QObject *m_copier = nullptr;
    TimeScript m_timeScript;
};

} // namespace Vq::Kov3::UI
