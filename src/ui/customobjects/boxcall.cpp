#include "boxcall.h"

#include "application.h"
#include "messageresult.h"
#include "utils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QJSEngine>
#include <QMetaObject>
#include <QMutexLocker>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRecursiveMutex>
#include <QThread>

namespace Vq::Kov3::UI {

namespace {

BoxCall::WindowSource &boxCallWindowSource()
{
    static BoxCall::WindowSource source;
    return source;
}

// What the caller and the GUI thread share for one request.
struct BoxCallState
{
    QRecursiveMutex mutex;
    // The waiting caller's loop; null once the caller has left it.
    QEventLoop *loop = nullptr;
    bool abandoned = false;
    bool noBox = false;
    QPointer<QObject> box;
    std::shared_ptr<MessageResult> result;
    // Made and removed in the GUI thread only.
    QList<QMetaObject::Connection> connections;
};

using BoxCallStatePtr = std::shared_ptr<BoxCallState>;

// Ends the caller's wait. Posted, so that a quit that comes before the loop
// runs is not lost; never after the caller has left the loop.
void boxCallQuit(const BoxCallStatePtr &state)
{
    QMutexLocker locker(&state->mutex);
    if (state->loop)
        QMetaObject::invokeMethod(state->loop, "quit", Qt::QueuedConnection);
}

QQuickItem *boxCallFindItem(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = boxCallFindItem(child, name))
            return found;
    }
    return nullptr;
}

QObject *boxCallMainItem(QPointer<QObject> *kept)
{
    if (*kept)
        return kept->data();
    const BoxCall::WindowSource &source = boxCallWindowSource();
    QQuickWindow *window = source ? source() : (application ? application->mainWindow() : nullptr);
    if (!window)
        return nullptr;
    const QString name = QStringLiteral("mainItem");
    QObject *found = window->findChild<QObject *>(name);
    if (!found)
        found = boxCallFindItem(window->contentItem(), name);
    *kept = found;
    return found;
}

} // namespace

// Lives on the box (its child), so it goes with it; carries the box's end to
// the waiting caller.
class BoxCallWatcher : public QObject
{
    Q_OBJECT

public:
    BoxCallWatcher(BoxCallStatePtr state, QObject *box)
        : QObject(box)
        , m_state(std::move(state))
    {
    }

public Q_SLOTS:
    void closed() { boxCallQuit(m_state); }

private:
    BoxCallStatePtr m_state;
};

namespace {

// In the GUI thread: makes, wires and opens the box; false when there is none.
bool boxCallCreate(const BoxCallStatePtr &state, QPointer<QObject> *kept, const BoxCall::Request &request)
{
    QMutexLocker locker(&state->mutex);
    if (state->abandoned)
        return false;
    QObject *host = boxCallMainItem(kept);
    if (!host)
        return false;
    QVariant returned;
    if (!QMetaObject::invokeMethod(host, request.addFunction, Qt::DirectConnection, Q_RETURN_ARG(QVariant, returned)))
        return false;
    QObject *box = returned.value<QObject *>();
    if (!box)
        return false;
    // The native side deletes the box; the script engine must not meanwhile.
    QJSEngine::setObjectOwnership(box, QJSEngine::CppOwnership);
    state->box = box;
    auto *watcher = new BoxCallWatcher(state, box);
    state->connections << QObject::connect(box, SIGNAL(closing()), watcher, SLOT(closed()), Qt::DirectConnection);
    if (request.resultSignal && state->result)
        state->connections << QObject::connect(box, request.resultSignal, state->result.get(), request.resultSlot,
                                               Qt::DirectConnection);
    if (request.open && !request.open(box)) {
        for (const auto &connection : std::as_const(state->connections))
            QObject::disconnect(connection);
        state->connections.clear();
        state->box = nullptr;
        box->deleteLater();
        return false;
    }
    return true;
}

// In the GUI thread, once the caller has left its wait: a box still open (the
// application or the race closing) is closed without an answer, and every box
// goes.
void boxCallCleanup(const BoxCallStatePtr &state)
{
    QMutexLocker locker(&state->mutex);
    for (const auto &connection : std::as_const(state->connections))
        QObject::disconnect(connection);
    state->connections.clear();
    if (QObject *box = state->box.data()) {
        if (!box->property("isClosing").toBool() && box->property("visible").toBool())
            QMetaObject::invokeMethod(box, "setClose", Qt::DirectConnection);
        box->deleteLater();
    }
    state->box = nullptr;
    state->result.reset();
}

} // namespace

void BoxCall::setWindowSource(WindowSource source)
{
    boxCallWindowSource() = std::move(source);
}

BoxCall::Outcome BoxCall::run(QPointer<QObject> *mainItem, const Request &request,
                              const std::shared_ptr<MessageResult> &result)
{
    QCoreApplication *gui = QCoreApplication::instance();
    if (!gui)
        return Outcome::NoBox;
    // Nobody answers any more.
    if (application && application->isClosing())
        return Outcome::Finished;
    const bool inGui = QThread::currentThread() == gui->thread();

    auto state = std::make_shared<BoxCallState>();
    state->result = result;
    QEventLoop loop;
    {
        QMutexLocker locker(&state->mutex);
        state->loop = &loop;
    }
    QList<QMetaObject::Connection> quitWatch;
    if (application) {
        quitWatch << QObject::connect(application.data(), &Application::isClosingChanged, [state] { boxCallQuit(state); });
        // A worker that waits for the operator is let go when the race closes,
        // since the closing waits for the worker.
        if (!inGui)
            quitWatch << QObject::connect(application.data(), &Application::raceIsClosing, [state] { boxCallQuit(state); });
    }

    if (inGui) {
        if (!boxCallCreate(state, mainItem, request)) {
            for (const auto &connection : std::as_const(quitWatch))
                QObject::disconnect(connection);
            QMutexLocker locker(&state->mutex);
            state->loop = nullptr;
            state->abandoned = true;
            return Outcome::NoBox;
        }
    } else {
        const Request copy = request;
        QMetaObject::invokeMethod(
            gui,
            [state, mainItem, copy] {
                if (!boxCallCreate(state, mainItem, copy)) {
                    QMutexLocker locker(&state->mutex);
                    state->noBox = true;
                    boxCallQuit(state);
                }
            },
            Qt::QueuedConnection);
    }

    Utils::execEventLoop(loop);

    for (const auto &connection : std::as_const(quitWatch))
        QObject::disconnect(connection);
    bool noBox = false;
    {
        QMutexLocker locker(&state->mutex);
        state->loop = nullptr;
        state->abandoned = true;
        noBox = state->noBox;
    }
    if (inGui)
        boxCallCleanup(state);
    else
        QMetaObject::invokeMethod(gui, [state] { boxCallCleanup(state); }, Qt::QueuedConnection);
    return noBox ? Outcome::NoBox : Outcome::Finished;
}

} // namespace Vq::Kov3::UI

#include "boxcall.moc"
