#include "keycontrol.h"

#include "application.h"
#include "datetime.h"
#include "keyemitter.h"
#include "kov3enum.h"
#include "timecontext.h"
#include "timersoftware.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaMethod>
#include <QMutexLocker>
#include <QThread>
#include <QVariantList>

namespace Vq::Kov3::UI {

namespace {

// Qt's wait unlocks and relocks the mutex inside its own library, which the
// thread sanitizer does not see; telling it keeps its view of the lock true.
// Without the sanitizer the notes are empty.
bool keyControlWait(QWaitCondition &condition, QMutex &mutex, int ms)
{
    QtTsan::mutexPreUnlock(&mutex, 0);
    QtTsan::mutexPostUnlock(&mutex, 0);
    const bool woken = condition.wait(&mutex, ms);
    QtTsan::mutexPreLock(&mutex, 0);
    QtTsan::mutexPostLock(&mutex, 0, 0);
    return woken;
}

struct KeyControlMaskBit
{
    quint64 bit;
    int key;
};

// In the order the ending keys are listed: Escape, Menu, F1 to F5, Up, Down.
constexpr KeyControlMaskBit keyControlMaskBits[] = {
    {0x1ULL, Qt::Key_Escape}, {0x200000000ULL, Qt::Key_Menu}, {0x80ULL, Qt::Key_F1},  {0x100ULL, Qt::Key_F2},
    {0x200ULL, Qt::Key_F3},   {0x10000ULL, Qt::Key_F4},       {0x20000ULL, Qt::Key_F5}, {0x8ULL, Qt::Key_Up},
    {0x10ULL, Qt::Key_Down}};

constexpr quint64 keyControlFunctionKeyBits = 0x80ULL | 0x100ULL | 0x200ULL | 0x10000ULL | 0x20000ULL;

quint64 keyControlBitOf(int key)
{
    for (const KeyControlMaskBit &entry : keyControlMaskBits) {
        if (entry.key == key)
            return entry.bit;
    }
    return 0;
}

bool keyControlIsFunctionKey(int key)
{
    return key >= Qt::Key_F1 && key <= Qt::Key_F5;
}

} // namespace

// Copies the field's shown text in the field's (GUI) thread at every change
// and every key the field reports, before the key reaches the controller.
class KeyControlTextCopier : public QObject
{
    Q_OBJECT

public:
    explicit KeyControlTextCopier(std::function<void(QObject *)> copy)
        : m_copy(std::move(copy))
    {
    }

public Q_SLOTS:
    void copy()
    {
        if (QObject *field = sender())
            m_copy(field);
    }

private:
    std::function<void(QObject *)> m_copy;
};

namespace {

KeyControlTextCopier *keyControlCopier(KeyControl *control, std::function<void(QObject *)> copy)
{
    auto *copier = new KeyControlTextCopier(std::move(copy));
    copier->setParent(control);
    return copier;
}

} // namespace

KeyControl::KeyControl(QObject *inputItem, QObject *parent)
    : QObject(parent)
{
    // A worker waiting for the operator is let go when the race or the
    // application closes; both wait for the worker.
    if (application) {
        const auto release = [this] {
            if (m_isEntryActive.load())
                postWake(WakeQuit);
        };
        m_raceClosing = connect(application.data(), &Application::raceIsClosing, release);
        m_applicationClosing = connect(application.data(), &Application::isClosingChanged, release);
    }
    m_copier = keyControlCopier(this, [this](QObject *field) { copyShownText(field); });
    setInputItem(inputItem);
}

KeyControl::~KeyControl()
{
    disconnect(m_raceClosing);
    disconnect(m_applicationClosing);
    QMutexLocker locker(&m_mutex);
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
}

QObject *KeyControl::inputItem() const
{
    QMutexLocker locker(&m_mutex);
    return m_inputItem.data();
}

void KeyControl::setInputItem(QObject *item)
{
    QMutexLocker locker(&m_mutex);
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_isFastBarKnown = false;
    m_inputItem = item;
    if (!item)
        return;
    m_lastKey = 0;
    if (!item->parent())
        return;
    const auto queued = Qt::QueuedConnection;
    m_connections << connect(item, SIGNAL(keyPressed(int, int)), this, SLOT(onKeyPressed(int, int)), queued)
                  << connect(item, SIGNAL(setQuit()), this, SLOT(onSetQuit()), queued)
                  << connect(this, SIGNAL(selectAll()), item, SLOT(selectAll()), queued)
                  << connect(this, SIGNAL(setText(QVariant)), item, SLOT(setText(QVariant)), queued)
                  << connect(this, SIGNAL(setFocus(QVariant)), item, SLOT(setFocus(QVariant)), queued)
                  << connect(this, SIGNAL(setError()), item, SLOT(setError()), queued)
                  << connect(this, SIGNAL(setActiveFocus()), item, SLOT(setActiveFocus()), queued)
                  << connect(this, SIGNAL(setEditActive(QVariant, QVariant, QVariant, QVariant, QVariant)), item,
                             SLOT(setEditActive(QVariant, QVariant, QVariant, QVariant, QVariant)), queued)
                  << connect(this, SIGNAL(setKeyFilter(QVariant)), item, SLOT(setKeyFilter(QVariant)), queued);
    // The copies run at once in the field's thread, ahead of the queued key.
    m_connections << connect(item, SIGNAL(keyPressed(int, int)), m_copier, SLOT(copy()), Qt::DirectConnection)
                  << connect(item, SIGNAL(setQuit()), m_copier, SLOT(copy()), Qt::DirectConnection)
                  << connect(item, SIGNAL(displayTextChanged()), m_copier, SLOT(copy()), Qt::DirectConnection);
}

bool KeyControl::canEnter(const char *entry)
{
    QMutexLocker locker(&m_mutex);
    if (m_inputItem && m_inputItem->parent() && !m_connections.isEmpty())
        return true;
    qWarning() << "KeyControl::" << entry << ": no field to type into; the entry ends at once";
    return false;
}

void KeyControl::copyShownText(QObject *field)
{
    const QString text = field->property("displayText").toString();
    QMutexLocker locker(&m_mutex);
    if (field != m_inputItem.data())
        return;
    m_shownText = text;
    ++m_shownTextSerial;
    m_wakeCondition.wakeAll();
}

QString KeyControl::shownText() const
{
    QMutexLocker locker(&m_mutex);
    return m_shownText;
}

QString KeyControl::fetchShownText()
{
    QPointer<QObject> field;
    quint64 serial = 0;
    {
        QMutexLocker locker(&m_mutex);
        field = m_inputItem;
        serial = m_shownTextSerial;
    }
    if (!field)
        return QString();
    if (field->thread() == QThread::currentThread()) {
        copyShownText(field.data());
        return shownText();
    }
    QMetaObject::invokeMethod(
        field.data(), [this, field] {
            if (field)
                copyShownText(field.data());
        },
        Qt::QueuedConnection);
    QMutexLocker locker(&m_mutex);
    int rounds = 0;
    while (m_shownTextSerial == serial && !(application && application->isClosing()) && rounds < 100) {
        if (!keyControlWait(m_wakeCondition, m_mutex, 50)) {
            ++rounds;
            locker.unlock();
            QCoreApplication::processEvents();
            locker.relock();
        }
    }
    return m_shownText;
}

void KeyControl::postWake(quint16 code)
{
    QMutexLocker locker(&m_mutex);
    m_wakeQueue.append(code);
    m_wakeCondition.wakeAll();
}

void KeyControl::clearWakeQueue()
{
    QMutexLocker locker(&m_mutex);
    m_wakeQueue.clear();
}

void KeyControl::waitForWake()
{
    QMutexLocker locker(&m_mutex);
    while (m_wakeQueue.isEmpty()) {
        if (!keyControlWait(m_wakeCondition, m_mutex, 50)) {
            locker.unlock();
            QCoreApplication::processEvents();
            locker.relock();
        }
    }
    const quint16 code = m_wakeQueue.takeFirst();
    if ((code & 0xFF) != 0)
        m_quitRequested = (code >> 8) != 0;
}

int KeyControl::lastKey() const
{
    QMutexLocker locker(&m_mutex);
    return m_lastKey;
}

bool KeyControl::quitRequested() const
{
    QMutexLocker locker(&m_mutex);
    return m_quitRequested;
}

bool KeyControl::timedOut() const
{
    QMutexLocker locker(&m_mutex);
    return m_timedOut;
}

void KeyControl::clearKeysUnlessKept(int entryMode)
{
    if ((entryMode & 2) == 0 && application && application->keyEmitter())
        application->keyEmitter()->clearKeys();
}

bool KeyControl::beginEntry(int *pressedKey, bool *pressedShift, int entryMode,
                            const boost::optional<quint32> &timeout, TimerSoftware *timeoutTimer,
                            quint64 endKeyMask, quint64 abortKeyMask)
{
    {
        QMutexLocker locker(&m_mutex);
        m_endKeys.clear();
        m_quitRequested = false;
        m_pressedKeyOut = pressedKey;
        m_pressedShiftOut = pressedShift;
        m_timeoutTimer = timeoutTimer;
    }
    clearKeysUnlessKept(entryMode);
    armTimeout(timeout, timeoutTimer);
    bool cancelArmed = false;
    buildEndKeys(endKeyMask, abortKeyMask, cancelArmed);
    return cancelArmed;
}

void KeyControl::buildEndKeys(quint64 endKeyMask, quint64 abortKeyMask, bool &cancelArmed)
{
    const quint64 mask = endKeyMask | (abortKeyMask & keyControlFunctionKeyBits);
    QList<int> keys;
    for (const KeyControlMaskBit &entry : keyControlMaskBits) {
        if (mask & entry.bit)
            keys << entry.key;
    }
    cancelArmed = (endKeyMask & 0x1ULL) || (endKeyMask & 0x200000000ULL);
    QVariantList filter;
    for (const int key : std::as_const(keys))
        filter << key;
    {
        QMutexLocker locker(&m_mutex);
        m_endKeys = keys;
    }
    Q_EMIT setKeyFilter(QVariant(filter));
}

void KeyControl::armTimeout(const boost::optional<quint32> &timeout, TimerSoftware *timer)
{
    if (!timeout)
        return;
    {
        QMutexLocker locker(&m_mutex);
        m_timedOut = false;
    }
    if (!timer)
        return;
    timer->setCount(*timeout);
    QMutexLocker locker(&m_mutex);
    m_connections << connect(timer, &TimerSoftware::timerEnd, this, &KeyControl::timeOutTimer, Qt::QueuedConnection);
    timer->setSignalAtExpiry(true);
}

void KeyControl::leaveEntry(TimerSoftware *timer)
{
    Q_EMIT setEditActive(false, false, QString(), false, true);
    {
        QMutexLocker locker(&m_mutex);
        for (const auto &connection : std::as_const(m_connections))
            disconnect(connection);
        m_connections.clear();
        m_inputItem = nullptr;
        m_pressedKeyOut = nullptr;
        m_pressedShiftOut = nullptr;
        m_timeoutTimer = nullptr;
    }
    if (timer)
        timer->setSignalAtExpiry(false);
    m_isEntryActive = false;
}

boost::optional<quint32> KeyControl::getInt(QObject *inputItem, bool isFocused, bool isCanLostFocus,
                                            const boost::optional<quint32> &defaultValue,
                                            const boost::optional<quint32> &minValue,
                                            const boost::optional<quint32> &maxValue, quint64 endKeyMask,
                                            int *pressedKey, bool *pressedShift, int entryMode,
                                            const boost::optional<quint32> &timeout, int timeoutKey,
                                            TimerSoftware *timeoutTimer, bool unused, quint64 abortKeyMask,
                                            bool allowZeroDefault, qint64 unused2)
{
    if (inputItem)
        setInputItem(inputItem);
    return getInt(isFocused, isCanLostFocus, defaultValue, minValue, maxValue, endKeyMask, pressedKey, pressedShift,
                  entryMode, timeout, timeoutKey, timeoutTimer, unused, abortKeyMask, allowZeroDefault, unused2);
}

boost::optional<quint32> KeyControl::getInt(bool isFocused, bool isCanLostFocus,
                                            const boost::optional<quint32> &defaultValue,
                                            const boost::optional<quint32> &minValue,
                                            const boost::optional<quint32> &maxValue, quint64 endKeyMask,
                                            int *pressedKey, bool *pressedShift, int entryMode,
                                            const boost::optional<quint32> &timeout, int timeoutKey,
                                            TimerSoftware *timeoutTimer, bool, quint64 abortKeyMask,
                                            bool allowZeroDefault, qint64)
{
    if (!canEnter("getInt"))
        return defaultValue;
    boost::optional<quint32> result = defaultValue ? defaultValue : (minValue ? boost::optional<quint32>(0) : boost::none);
    const bool defaultCounts = defaultValue && (allowZeroDefault || *defaultValue != 0);
    if (timeout && *timeout == 0 && defaultCounts) {
        if (pressedKey)
            *pressedKey = timeoutKey;
        return defaultValue;
    }
    const bool cancelArmed = beginEntry(pressedKey, pressedShift, entryMode, timeout, timeoutTimer, endKeyMask,
                                        abortKeyMask);
    if (entryMode == 4)
        Q_EMIT setText(result ? QString::number(*result) : QString());
    clearWakeQueue();
    m_isEntryActive = true;
    Q_EMIT setEditActive(true, isFocused, QString(), false, isCanLostFocus);

    try {
        for (;;) {
            waitForWake();
            const int key = lastKey();
            if (quitRequested() || (key == Qt::Key_Escape && cancelArmed)) {
                result = defaultValue ? *defaultValue : 0u;
                Q_EMIT setText(defaultValue ? QString::number(*defaultValue) : QString());
                break;
            }
            if (keyControlIsFunctionKey(key) && (abortKeyMask & keyControlBitOf(key)))
                break;
            if (timedOut() && key == 0 && defaultCounts) {
                result = defaultValue;
                Q_EMIT setText(QString::number(*defaultValue));
                if (pressedKey)
                    *pressedKey = timeoutKey;
                break;
            }
            const QString text = shownText();
            if (text.isEmpty()) {
                if (minValue)
                    continue;
                result = boost::none;
                break;
            }
            bool ok = false;
            const qlonglong number = text.toLongLong(&ok);
            if (!ok)
                continue;
            // Compared as unsigned: "-1" is far above any maximum.
            const auto value = quint32(number);
            if ((minValue && value < *minValue) || (maxValue && value > *maxValue))
                continue;
            result = value;
            break;
        }
        clearKeysUnlessKept(entryMode);
        if (timeout && timeoutTimer) {
            if (defaultValue && shownText() == QString::number(*defaultValue))
                timeoutTimer->setCount(0);
            else
                timeoutTimer->stop();
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    leaveEntry(timeoutTimer);
    return result;
}

qint64 KeyControl::getTime(QObject *inputItem, bool isFocused, bool isCanLostFocus,
                           const boost::optional<qint64> &defaultTime, quint64 endKeyMask,
                           const boost::optional<int> &precision, int *pressedKey, bool *pressedShift, int entryMode,
                           const boost::optional<quint32> &timeout, int timeoutKey, TimerSoftware *timeoutTimer,
                           bool unused, quint64 abortKeyMask)
{
    if (m_timeScript) {
        // Typed by a script in place of the operator.
        if (pressedShift)
            *pressedShift = false;
        int key = Qt::Key_Escape;
        const qint64 time = m_timeScript(defaultTime, endKeyMask, key);
        if (pressedKey)
            *pressedKey = key;
        return time;
    }
    if (inputItem)
        setInputItem(inputItem);
    return getTime(isFocused, isCanLostFocus, defaultTime, endKeyMask, precision, pressedKey, pressedShift,
                   entryMode, timeout, timeoutKey, timeoutTimer, unused, abortKeyMask);
}

qint64 KeyControl::getTime(bool isFocused, bool isCanLostFocus, const boost::optional<qint64> &defaultTime,
                           quint64 endKeyMask, const boost::optional<int> &precision, int *pressedKey,
                           bool *pressedShift, int entryMode, const boost::optional<quint32> &timeout, int timeoutKey,
                           TimerSoftware *timeoutTimer, bool, quint64 abortKeyMask)
{
    if (!canEnter("getTime"))
        return defaultTime ? *defaultTime : 0;
    const QString before = fetchShownText();
    qint64 result = defaultTime ? *defaultTime : 0;
    if (timeout && *timeout == 0 && defaultTime && *defaultTime != 0) {
        if (pressedKey)
            *pressedKey = timeoutKey;
        return *defaultTime;
    }
    const bool cancelArmed = beginEntry(pressedKey, pressedShift, entryMode, timeout, timeoutTimer, endKeyMask,
                                        abortKeyMask);
    if (entryMode == 4) {
        QString zeros = before;
        for (QChar &c : zeros) {
            if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
                c = QLatin1Char('0');
        }
        Q_EMIT setText(zeros);
    }
    int format = 0;
    if (precision) {
        format = *precision;
    } else {
        const auto race = TimeContext::runningRace();
        format = (race ? race->timePrecision : 0) | Kov3Enum::QFMT_CRONO;
    }
    const QString mask = DateTime::getTimeMask(format, QStringLiteral("-"), false);
    m_isEntryActive = true;
    Q_EMIT setEditActive(true, isFocused, mask, true, isCanLostFocus);
    clearWakeQueue();

    try {
        for (;;) {
            waitForWake();
            const int key = lastKey();
            if (keyControlIsFunctionKey(key) && (abortKeyMask & keyControlBitOf(key)))
                break;
            const bool quit = quitRequested();
            if (quit || (key == Qt::Key_Escape && cancelArmed && defaultTime)) {
                if (defaultTime) {
                    result = *defaultTime;
                    Q_EMIT setText(before);
                }
                break;
            }
            if (timedOut() && key == 0 && defaultTime && *defaultTime != 0) {
                result = *defaultTime;
                Q_EMIT setText(before);
                if (pressedKey)
                    *pressedKey = timeoutKey;
                break;
            }
            // A text that is no time yet changes nothing: the last valid
            // value stays for an abort or a quit.
            qint64 parsed = 0;
            if (DateTime::stringToTimeWithPoint(shownText(), parsed, false, QLatin1Char(':'), QLatin1Char('.'))) {
                result = parsed;
                break;
            }
        }
        clearKeysUnlessKept(entryMode);
        if (timeout && timeoutTimer) {
            if (defaultTime && shownText() == before)
                timeoutTimer->setCount(0);
            else
                timeoutTimer->stop();
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    leaveEntry(timeoutTimer);
    return result;
}

QString KeyControl::getText(QObject *inputItem, bool isFocused, bool isCanLostFocus, int *pressedKey,
                            const QString &text)
{
    if (inputItem)
        setInputItem(inputItem);
    return getText(isFocused, isCanLostFocus, pressedKey, text);
}

QString KeyControl::getText(bool isFocused, bool isCanLostFocus, int *pressedKey, const QString &text)
{
    if (!canEnter("getText"))
        return text;
    QString result = text;
    {
        QMutexLocker locker(&m_mutex);
        m_quitRequested = false;
        m_pressedKeyOut = pressedKey;
        m_pressedShiftOut = nullptr;
        m_endKeys = {Qt::Key_Escape, Qt::Key_Menu};
    }
    Q_EMIT setText(result);
    m_isEntryActive = true;
    Q_EMIT setEditActive(true, isFocused, QString(), false, isCanLostFocus);
    clearWakeQueue();
    try {
        waitForWake();
        if (quitRequested() || lastKey() == Qt::Key_Escape) {
            result = text;
            Q_EMIT setText(text);
        } else {
            result = shownText();
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    leaveEntry(nullptr);
    return result;
}

void KeyControl::onKeyPressed(int key, int modifiers)
{
    bool selectText = false;
    bool ends = false;
    {
        QMutexLocker locker(&m_mutex);
        if (m_isFastBarKnown && m_isShowFastBarCommand && key == Qt::Key_F3) {
            // F3 belongs to the fast bar unless a modifier is held.
            if (modifiers == 0)
                return;
        } else if (key == 0) {
            return;
        }
        if (key == Qt::Key_Shift || key == Qt::Key_Alt)
            return;
        m_lastKey = key == Qt::Key_Menu ? int(Qt::Key_Escape) : key;
        selectText = m_lastKey == Qt::Key_Escape && !m_endKeys.contains(int(Qt::Key_Escape));
        if (m_timeoutTimer)
            m_timeoutTimer->stop();
        ends = m_lastKey == Qt::Key_Return || m_lastKey == Qt::Key_Enter || m_endKeys.contains(key);
        if (ends) {
            if (m_pressedKeyOut)
                *m_pressedKeyOut = key;
            if (m_pressedShiftOut)
                *m_pressedShiftOut = (modifiers & Qt::ShiftModifier) != 0;
        }
    }
    if (selectText)
        Q_EMIT selectAll();
    if (ends)
        postWake(WakeKey);
}

void KeyControl::onSetQuit()
{
    {
        QMutexLocker locker(&m_mutex);
        if (!m_inputItem)
            return;
    }
    postWake(WakeQuit);
}

void KeyControl::timeOutTimer()
{
    {
        QMutexLocker locker(&m_mutex);
        if (m_lastKey != 0 || m_quitRequested)
            return;
        m_timedOut = true;
    }
    postWake(WakeKey);
}

void KeyControl::resetTimeout()
{
    QMutexLocker locker(&m_mutex);
    if (m_timeoutTimer)
        m_timeoutTimer->stop();
}

void KeyControl::setQuit()
{
    setQuit(boost::none, false, false);
}

void KeyControl::setQuit(int keyToSet, bool waitUntilSet, bool mantainValue)
{
    setQuit(boost::optional<int>(keyToSet), waitUntilSet, mantainValue);
}

void KeyControl::setQuit(const boost::optional<int> &keyToSet, bool waitUntilSet, bool mantainValue)
{
    QPointer<QObject> field;
    {
        QMutexLocker locker(&m_mutex);
        if (!m_inputItem)
            return;
        field = m_inputItem;
        if (keyToSet) {
            if (m_pressedKeyOut)
                *m_pressedKeyOut = *keyToSet;
            if (m_pressedShiftOut)
                *m_pressedShiftOut = false;
        }
    }
    // In the field's thread the shown text is copied now, so that a value
    // kept by the quit is the one on the screen.
    if (field && field->thread() == QThread::currentThread())
        copyShownText(field.data());
    postWake(mantainValue ? WakeKey : WakeQuit);
    if (waitUntilSet) {
        while (m_isEntryActive.load())
            QThread::msleep(10);
    }
}

void KeyControl::setIsShowFastBarCommand()
{
    QMutexLocker locker(&m_mutex);
    m_isFastBarKnown = false;
    if (!m_inputItem)
        return;
    for (QObject *object = m_inputItem->parent(); object && object->parent(); object = object->parent()) {
        const QVariant value = object->property("isShowFastBarCommand");
        if (value.isValid()) {
            m_isShowFastBarCommand = value.toBool();
            m_isFastBarKnown = true;
            return;
        }
    }
}

} // namespace Vq::Kov3::UI

#include "keycontrol.moc"
