#include "sema.h"

#include "application.h"
#include "datetime.h"
#include "inputbox.h"
#include "messageresult.h"

#include <QEventLoop>
#include <QMutexLocker>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QThread>

namespace Vq::Kov3::UI {

namespace {

constexpr int SemaKeyF1 = 16777264;
constexpr int SemaKeyF2 = 16777265;
constexpr int SemaKeyF3 = 16777266;
constexpr int SemaKeyF4 = 16777267;
constexpr int SemaKeyF5 = 16777268;
constexpr int SemaKeyMenu = 16777301;
constexpr int SemaKeyReturn = 16777220;
constexpr int SemaKeyEnter = 16777221;

// The input box closes with OK (its second button) or Enter to confirm; key 0
// means it could not be shown and counts as Cancel.
bool semaConfirmed(int key)
{
    return key == SemaKeyF2 || key == SemaKeyReturn || key == SemaKeyEnter;
}

QString semaHhmmssOr(const boost::optional<qint64> &ticks, const QString &none)
{
    return ticks && *ticks != 0 ? DateTime::displayCronoTime(*ticks, 37) : none;
}

} // namespace

QObject *Sema::showSemaBox()
{
    if (m_boxFactory)
        return m_boxFactory();
    if (!application || !application->engine())
        return nullptr;
    if (!mainItem) {
        const auto roots = application->engine()->rootObjects();
        for (QObject *root : roots) {
            mainItem = root->findChild<QObject *>(QStringLiteral("mainItem"));
            if (mainItem)
                break;
        }
    }
    if (!mainItem || mainItem->metaObject()->indexOfMethod("addSemaBox()") < 0)
        return nullptr; // this build's main item offers no start-light box
    QVariant result;
    const Qt::ConnectionType type =
        QThread::currentThread() == mainItem->thread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection;
    if (!QMetaObject::invokeMethod(mainItem, "addSemaBox", type, Q_RETURN_ARG(QVariant, result)))
        return nullptr;
    QObject *box = result.value<QObject *>();
    if (box)
        QQmlEngine::setObjectOwnership(box, QQmlEngine::CppOwnership);
    return box;
}

void Sema::modifyAutoSequence()
{
    const QString onOff[2] = {tr("ON"), tr("OFF")};
    const QString quit = tr("Quit");
    {
        QMutexLocker locker(&stateMutex);
        if (!activationTime || sequenceMode == SemaEnum::SEQUENCE_MODE_MANUAL)
            return;
    }
    const bool autoMode = sequenceMode == SemaEnum::SEQUENCE_MODE_AUTO;
    QObject *box = showSemaBox();
    if (!box)
        return;

    QEventLoop loop;
    QList<QMetaObject::Connection> connections;
    const auto disconnectAll = [&] {
        for (const auto &c : std::as_const(connections))
            disconnect(c);
        connections.clear();
    };
    const auto closeBox = [&] {
        disconnectAll();
        QMutexLocker locker(&stateMutex);
        QMetaObject::invokeMethod(box, "setClose");
        box->deleteLater();
        box = nullptr;
    };
    // An input box for one time: nullopt when the dialog must end (no new box).
    const auto editTime = [&](const QString &title, const QString &initial, bool &apply, QString &text) {
        text = initial;
        disconnectAll();
        QMetaObject::invokeMethod(box, "setClose");
        InputBox *input = application ? application->inputBox() : InputBox::shared();
        const int key = input ? input->show(title, text, tr("CANCEL"), tr("OK"), QString(), QString(), QString(),
                                            65536, 8, nullptr, QStringLiteral("00:00:00;0"))
                              : 0;
        box->deleteLater();
        box = showSemaBox();
        if (!box)
            return false;
        apply = semaConfirmed(key);
        return true;
    };
    for (;;) {
        QString rep, time, seq;
        {
            QMutexLocker locker(&stateMutex);
            if (autoMode) {
                const int current = sequenceTypes.value(0, 0);
                rep = QStringLiteral("Rep:") + semaHhmmssOr(repetitionTimes.contains(current)
                                                            ? boost::optional<qint64>(repetitionTimes.value(current))
                                                            : boost::none,
                                                        QStringLiteral("--:--:--"));
                time = QStringLiteral("Time:")
                    + (startTime ? DateTime::displayCronoTime(*startTime, 37) : QStringLiteral("--:--:--"));
                seq = QStringLiteral("Seq:") + getStringSequenceType(sequenceTypes.value(sequencePosition, 0));
            }
        }
        MessageResult fresh;
        QMetaObject::invokeMethod(box, "setVisible", Qt::QueuedConnection, Q_ARG(QVariant, rep), Q_ARG(QVariant, time),
                                  Q_ARG(QVariant, seq), Q_ARG(QVariant, onOff[isOff ? 1 : 0]), Q_ARG(QVariant, quit));
        // A fresh holder per pass tells "no answer" (closing) from an answer.
        disconnectAll();
        connections << connect(box, SIGNAL(setResult(int)), &fresh, SLOT(setResult(int)));
        connections << connect(box, SIGNAL(setResult(int)), &loop, SLOT(quit()));
        if (application)
            connections << connect(application.data(), &Application::isClosingChanged, &loop, &QEventLoop::quit);
        loop.exec();
        if (!fresh.received())
            break;
        const int key = fresh.value();
        if (!autoMode) {
            if (key == SemaKeyF4)
                setIsOff(!isOff);
            if (key == SemaKeyF5 || key == SemaKeyMenu)
                break;
            continue;
        }
        if (key == SemaKeyF1) {
            QString text;
            bool apply = false;
            boost::optional<qint64> current;
            {
                QMutexLocker locker(&stateMutex);
                const int type = sequenceTypes.value(0, 0);
                if (repetitionTimes.contains(type))
                    current = repetitionTimes.value(type);
            }
            if (!editTime(tr("Repetition time"), semaHhmmssOr(current, QStringLiteral("00:00:00")), apply, text))
                return;
            if (apply) {
                QMutexLocker locker(&stateMutex);
                qint64 ticks = 0;
                const bool parsed = DateTime::stringToTimeWithPoint(text, ticks, false, QLatin1Char(':'), QLatin1Char('.'));
                if (isOff) {
                    changeRepetitionTimeWhenIsOff(parsed ? QVariant(qlonglong(ticks)) : QVariant());
                    if (parsed)
                        startSequenceCyclic();
                } else {
                    setRepetitionTime(parsed ? QVariant(qlonglong(ticks)) : QVariant());
                    setIsOff(false);
                }
            }
        } else if (key == SemaKeyF2) {
            QString text;
            bool apply = false;
            boost::optional<qint64> current;
            {
                QMutexLocker locker(&stateMutex);
                current = startTime;
            }
            const QString initial = current ? DateTime::displayCronoTime(*current, 37) : QStringLiteral("00:00:00");
            if (!editTime(tr("Start time"), initial, apply, text))
                return;
            if (apply) {
                QMutexLocker locker(&stateMutex);
                const bool wasOff = isOff;
                qint64 ticks = 0;
                if (DateTime::stringToTimeWithPoint(text, ticks, false, QLatin1Char(':'), QLatin1Char('.')) && ticks != 0) {
                    setStartTime(qlonglong(ticks));
                    setStartDate(qlonglong(DateTime::getDate()));
                    if (!wasOff)
                        activateSequence();
                }
            }
        } else if (key == SemaKeyF3) {
            QMutexLocker locker(&stateMutex);
            const int type = sequenceTypes.value(sequencePosition, 0);
            sequenceTypes.insert(sequencePosition, type + 1 < 7 ? type + 1 : 0);
        } else if (key == SemaKeyF4) {
            setIsOff(!isOff);
        }
        calculateRepetitionTime();
        if (key == SemaKeyF5 || key == SemaKeyMenu)
            break;
    }
    if (box)
        closeBox();
}

} // namespace Vq::Kov3::UI
