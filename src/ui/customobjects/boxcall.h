#pragma once

#include <QPointer>

#include <functional>
#include <memory>

class QObject;
class QQuickWindow;

namespace Vq::Kov3::UI {

class MessageResult;

// One blocking request to a modal box of the main window, from any thread.
//
// The box is made, wired and opened in the GUI thread: at once when the caller
// runs there, by a queued call otherwise. The caller waits in a local event
// loop of its own thread (which keeps serving that thread's events) until the
// box closes, the application starts closing or, for a caller outside the GUI
// thread, the open race starts closing. The caller holds no lock while it
// waits, and nothing in the GUI thread ever waits for the caller, so a race
// that closes while a worker waits for the operator cannot hang.
namespace BoxCall {

using WindowSource = std::function<QQuickWindow *()>;

// Where the item "mainItem" is looked for; the application's main window
// unless set (tests show the shell in a window of their own).
void setWindowSource(WindowSource source);

enum class Outcome {
    NoBox,    // no box could be made or opened: the request's failure result
    Finished, // the wait ended, with or without an answer in the result
};

struct Request
{
    // The function of "mainItem" that makes the box: "addMessageBox" ...
    const char *addFunction = nullptr;
    // The box's answer signal and the result's slot it goes to, as SIGNAL()
    // and SLOT() give them; none for a notice that answers nothing.
    const char *resultSignal = nullptr;
    const char *resultSlot = nullptr;
    // Opens the new box, in the GUI thread; false when it could not be opened.
    std::function<bool(QObject *box)> open;
};

// mainItem is the caller's kept pointer to the host item, used in the GUI
// thread only.
Outcome run(QPointer<QObject> *mainItem, const Request &request, const std::shared_ptr<MessageResult> &result);

} // namespace BoxCall

} // namespace Vq::Kov3::UI
