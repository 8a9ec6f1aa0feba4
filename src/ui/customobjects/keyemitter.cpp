#include "keyemitter.h"

#include "application.h"
#include "datetime.h"
#include "systemhw.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputDevice>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMutexLocker>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

namespace Vq::Kov3::UI {

namespace {

QString keyName(int key)
{
    return QKeySequence(key).toString(QKeySequence::PortableText);
}

bool isFunctionButton(int key)
{
    return key >= Qt::Key_F1 && key <= Qt::Key_F4;
}

bool handlesFunctionButtons(const QObject *item)
{
    return item && item->property("handleFunctionButtons").toBool();
}

void postKeyEvent(QObject *receiver, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                  const QString &text, uint nativeScanCode = 0, int priority = Qt::NormalEventPriority)
{
    QKeyEvent *event = nullptr;
    if (nativeScanCode != 0)
        event = new QKeyEvent(type, key, modifiers, nativeScanCode, 0, 0, text, false, 1,
                              QInputDevice::primaryKeyboard());
    else
        event = new QKeyEvent(type, key, modifiers, text, false, 1);
    QCoreApplication::postEvent(receiver, event, priority);
}

} // namespace

KeyEmitter::KeyEmitter(QObject *parent)
    : QObject(parent)
{
}

void KeyEmitter::setSources(WindowSource window, AltSource altPressed)
{
    m_windowSource = std::move(window);
    m_altSource = std::move(altPressed);
}

QQuickWindow *KeyEmitter::mainWindow() const
{
    if (m_windowSource)
        return m_windowSource();
    return application ? application->mainWindow() : nullptr;
}

bool KeyEmitter::hardwareAltPressed() const
{
    if (m_altSource)
        return m_altSource();
    // The page base keeps the device's Alt key there; a missing object or
    // property reads as off.
    SystemHw *systemHw = application ? application->systemHw() : nullptr;
    return systemHw && systemHw->property("isAltPressed").toBool();
}

template<typename Call>
bool KeyEmitter::runInGuiThread(QObject *receiver, Call call)
{
    if (QThread::currentThread() == thread())
        return false;
    const QPointer<QObject> guard(receiver);
    const bool hadReceiver = receiver != nullptr;
    QMetaObject::invokeMethod(
        this,
        [guard, hadReceiver, call]() {
            if (hadReceiver && !guard)
                return;
            call(guard.data());
        },
        Qt::QueuedConnection);
    return true;
}

void KeyEmitter::emitKey(Qt::Key key, QObject *receiver, bool altPressed, bool shiftPressed, bool ctrlPressed,
                         uint nativeScanCode)
{
    if (runInGuiThread(receiver, [=](QObject *target) {
            emitKey(key, target, altPressed, shiftPressed, ctrlPressed, nativeScanCode);
        }))
        return;

    Qt::KeyboardModifiers modifiers;
    if (altPressed || hardwareAltPressed())
        modifiers |= Qt::AltModifier;
    if (shiftPressed)
        modifiers |= Qt::ShiftModifier;
    if (ctrlPressed)
        modifiers |= Qt::ControlModifier;

    if (QQuickWindow *window = mainWindow()) {
        QQuickItem *focusItem = window->activeFocusItem();
        if (!focusItem)
            return;
        if (handlesFunctionButtons(focusItem) && isFunctionButton(key)) {
            postKeyEvent(focusItem, QEvent::KeyPress, key, modifiers, keyName(key));
            postKeyEvent(focusItem, QEvent::KeyRelease, key, modifiers, QString());
            if (!receiver)
                return;
        }
    }
    if (!receiver)
        receiver = QGuiApplication::focusObject();
    if (!receiver)
        return;
    postKeyEvent(receiver, QEvent::KeyPress, key, modifiers, keyName(key), nativeScanCode);
    postKeyEvent(receiver, QEvent::KeyRelease, key, modifiers, QString(), nativeScanCode);
}

QObject *KeyEmitter::singleKeyReceiver(Qt::Key key, QObject *receiver) const
{
    if (QQuickWindow *window = mainWindow()) {
        QQuickItem *focusItem = window->activeFocusItem();
        if (!focusItem)
            return nullptr;
        if (handlesFunctionButtons(focusItem) && isFunctionButton(key))
            receiver = focusItem;
    }
    if (!receiver)
        receiver = QGuiApplication::focusObject();
    return receiver;
}

void KeyEmitter::pressKey(Qt::Key key, QObject *receiver, const QString &text)
{
    if (runInGuiThread(receiver, [=](QObject *target) { pressKey(key, target, text); }))
        return;
    receiver = singleKeyReceiver(key, receiver);
    if (!receiver)
        return;
    const Qt::KeyboardModifiers modifiers = hardwareAltPressed() ? Qt::AltModifier : Qt::NoModifier;
    postKeyEvent(receiver, QEvent::KeyPress, key, modifiers, text.isEmpty() ? keyName(key) : text);
}

void KeyEmitter::releaseKey(Qt::Key key, QObject *receiver)
{
    if (runInGuiThread(receiver, [=](QObject *target) { releaseKey(key, target); }))
        return;
    receiver = singleKeyReceiver(key, receiver);
    if (!receiver)
        return;
    const Qt::KeyboardModifiers modifiers = hardwareAltPressed() ? Qt::AltModifier : Qt::NoModifier;
    postKeyEvent(receiver, QEvent::KeyRelease, key, modifiers, QString());
}

void KeyEmitter::sendKey(const QString &text, QObject *receiver)
{
    if (runInGuiThread(receiver, [=](QObject *target) { sendKey(text, target); }))
        return;
    if (QQuickWindow *window = mainWindow()) {
        receiver = window->activeFocusItem();
    } else if (!receiver) {
        receiver = QGuiApplication::focusObject();
    }
    if (!receiver)
        return;
    auto *event = new QInputMethodEvent;
    if (text == QStringLiteral("\x7F"))
        event->setCommitString(QString(), -1, 1);
    else
        event->setCommitString(text, 0, 0);
    QCoreApplication::postEvent(receiver, event);
}

void KeyEmitter::handleKey(QObject *receiver, bool isSendPostEvent, const QString &parentName)
{
    if (!receiver)
        return;
    QList<int> keys;
    {
        // A worker holding the queue must not stall the GUI thread: the keys
        // stay queued for the next call.
        if (!m_mutex.tryLock())
            return;
        keys.swap(m_pendingKeys);
        m_mutex.unlock();
    }
    try {
        QObject *target = receiver;
        if (!parentName.isEmpty()) {
            while (target->objectName() != parentName && target->parent())
                target = target->parent();
        }
        const Qt::KeyboardModifiers modifiers = hardwareAltPressed() ? Qt::AltModifier : Qt::NoModifier;
        for (const int key : qAsConst(keys)) {
            postKeyEvent(target, QEvent::KeyPress, key, modifiers, keyName(key), 0, Qt::HighEventPriority);
            postKeyEvent(target, QEvent::KeyRelease, key, modifiers, QString(), 0, Qt::HighEventPriority);
        }
        if (isSendPostEvent)
            QCoreApplication::sendPostedEvents(target, 0);
    } catch (std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::KeyEmitter::handleKey", __FILE__, __LINE__);
    }
}

bool KeyEmitter::isContainingNumbers()
{
    QMutexLocker locker(&m_mutex);
    for (const int key : qAsConst(m_pendingKeys)) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return true;
    }
    return false;
}

int KeyEmitter::getKeyFromString(const QString &text)
{
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (sequence.isEmpty())
        return 0;
    const int key = sequence[0].toCombined() & 0x1FFFFFF;
    // A name that is no key parses as Qt::Key_unknown.
    return key == Qt::Key_unknown ? 0 : key;
}

void KeyEmitter::addKey(int key)
{
    QMutexLocker locker(&m_mutex);
    m_lastKeyTime = DateTime::getDateTime();
    m_hasQueuedKey = true;
    m_pendingKeys.append(key);
}

void KeyEmitter::insertKeyFirst(int key)
{
    QMutexLocker locker(&m_mutex);
    m_pendingKeys.prepend(key);
}

int KeyEmitter::takeKey()
{
    QMutexLocker locker(&m_mutex);
    return m_pendingKeys.isEmpty() ? 0 : m_pendingKeys.takeFirst();
}

void KeyEmitter::clearKeys()
{
    QMutexLocker locker(&m_mutex);
    m_pendingKeys.clear();
}

bool KeyEmitter::isKeyHoldoffElapsed(qint64 milliseconds)
{
    QMutexLocker locker(&m_mutex);
    const qint64 now = DateTime::getDateTime();
    return !m_hasQueuedKey || m_lastKeyTime > now || now - m_lastKeyTime >= milliseconds * DateTime::QMIL1;
}

} // namespace Vq::Kov3::UI
