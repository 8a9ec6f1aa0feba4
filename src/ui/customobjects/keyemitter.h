#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>

class QQuickWindow;
class TestCustomObjects;

namespace Vq::Kov3::UI {

// Turns key codes into key events for QML items, and keeps the keys typed
// ahead while no entry runs so that a field in edit mode can pick them up.
//
// The posting slots may be called from any thread: a call from another thread
// is carried into the GUI thread first, because the focus item and its
// properties belong there. The events reach their receiver through the event
// queue. The queue operations may be called from any thread too.
class KeyEmitter : public QObject
{
    Q_OBJECT

public:
    // Where the emitter finds the main window and the hardware Alt state; by
    // default the application object's window and system-hardware object.
    using WindowSource = std::function<QQuickWindow *()>;
    using AltSource = std::function<bool()>;

    explicit KeyEmitter(QObject *parent = nullptr);

    void setSources(WindowSource window, AltSource altPressed);

    // The typed-ahead queue.
    void addKey(int key);
    void insertKeyFirst(int key);
    // The oldest key, or 0 when the queue is empty.
    int takeKey();
    void clearKeys();
    // Whether a new key may be queued: true before the first queued key, when
    // the clock was set back, or once milliseconds have passed since the last one.
    bool isKeyHoldoffElapsed(qint64 milliseconds);

    Q_INVOKABLE int getKeyFromString(const QString &text);

public Q_SLOTS:
    void emitKey(Qt::Key key, QObject *receiver = nullptr, bool altPressed = false, bool shiftPressed = false,
                 bool ctrlPressed = false, uint nativeScanCode = 0);
    void pressKey(Qt::Key key, QObject *receiver = nullptr, const QString &text = QString());
    void releaseKey(Qt::Key key, QObject *receiver = nullptr);
    // Delivers every queued key to receiver, or to its ancestor named parentName.
    void handleKey(QObject *receiver, bool isSendPostEvent = true, const QString &parentName = QString());
    bool isContainingNumbers();
    // An input-method commit of text; the DEL character deletes the character before the cursor.
    void sendKey(const QString &text, QObject *receiver = nullptr);

private:
    // The test holds the queue's lock from another thread.
    friend class ::TestCustomObjects;

    QQuickWindow *mainWindow() const;
    bool hardwareAltPressed() const;
    // Chooses the receiver of a single press or release, as pressKey and releaseKey share it.
    QObject *singleKeyReceiver(Qt::Key key, QObject *receiver) const;
    // Runs call in the GUI thread: at once there, queued from any other thread.
    // The receiver is watched, so a receiver destroyed meanwhile gets nothing.
    template<typename Call>
    bool runInGuiThread(QObject *receiver, Call call);

    WindowSource m_windowSource;
    AltSource m_altSource;

    QMutex m_mutex;
    QList<int> m_pendingKeys;
    bool m_hasQueuedKey = false;
    qint64 m_lastKeyTime = 0;
};

} // namespace Vq::Kov3::UI
