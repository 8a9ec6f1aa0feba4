#pragma once

#include "keycontrol.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <atomic>

namespace Vq::Kov3::UI {

class PrgOStopwatch;

// The stopwatch's bib-entry worker: a row's number field asks for the keypad
// (the form's checkBibNumberFocus) and the entry runs here, blocking this
// thread while the operator types, so that the stopwatch worker keeps taking
// impulses. One entry runs at a time; later requests queue behind it.
class HandleBibNumberThread : public QObject
{
    Q_OBJECT

public:
    HandleBibNumberThread(QObject *form, PrgOStopwatch *program, QObject *parent = nullptr);
    ~HandleBibNumberThread() override;

    // The thread named "Thread" with the worker moved into it, not yet started.
    static HandleBibNumberThread *create(QObject *form, PrgOStopwatch *program);

    KeyControl &control() { return keyControl; }

public Q_SLOTS:
    void quitHandler();
    void process();
    void onBibNumberCheckFocus(int row, QVariant object);

Q_SIGNALS:
    void quit();
    void finished();

private:
    QPointer<QObject> form;
    PrgOStopwatch *prg = nullptr;
    // Without parent, so that it stays in the thread of the field (the GUI
    // thread) when the worker moves: it copies the field's text there while
    // the entry waits in this worker's thread.
    KeyControl keyControl;
    std::atomic_bool isQuit {false};
};

} // namespace Vq::Kov3::UI
