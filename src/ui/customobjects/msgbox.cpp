#include "msgbox.h"

#include "boxcall.h"
#include "messageresult.h"

#include <QDebug>
#include <QMetaObject>
#include <QThread>

namespace Vq::Kov3::UI {

namespace {

// The nine arguments of the QML box's setVisible, queued.
bool msgBoxOpen(QObject *box, const QString &title, const QStringList &captions, int timeout, int escKey,
                int confirmKey)
{
    const bool queued = QMetaObject::invokeMethod(
        box, "setVisible", Qt::QueuedConnection, Q_ARG(QVariant, title), Q_ARG(QVariant, captions.value(0)),
        Q_ARG(QVariant, captions.value(1)), Q_ARG(QVariant, captions.value(2)), Q_ARG(QVariant, captions.value(3)),
        Q_ARG(QVariant, captions.value(4)), Q_ARG(QVariant, timeout), Q_ARG(QVariant, escKey),
        Q_ARG(QVariant, confirmKey));
    if (!queued)
        qDebug() << "setVisible MsgBox false";
    return queued;
}

} // namespace

MsgBox::MsgBox(QObject *parent)
    : QObject(parent)
{
}

void MsgBox::setScript(Script script)
{
    m_script = std::move(script);
}

void MsgBox::show(const QString &title, int timeout)
{
    qDebug().noquote() << "MsgBox::show" << title << timeout;
    Q_EMIT messageShown(title, timeout);
    if (m_script)
        return;
    BoxCall::Request request;
    request.addFunction = "addMessageBox";
    request.open = [title, timeout](QObject *box) {
        return msgBoxOpen(box, title, QStringList(), timeout, 0, 0);
    };
    BoxCall::run(&m_mainItem, request, nullptr);
}

void MsgBox::show(const QString &title)
{
    show(title, 1500);
}

int MsgBox::show(const QString &title, const QString &textF1, const QString &textF2, const QString &textF3,
                 const QString &textF4, const QString &textF5, int escKey, int confirmKey)
{
    qDebug().noquote() << "MsgBox::show" << title << textF1 << textF2 << textF3 << textF4 << textF5;
    return ask(title, {textF1, textF2, textF3, textF4, textF5}, escKey, confirmKey);
}

bool MsgBox::sure(const QString &title)
{
    qDebug().noquote() << "MsgBox::sure" << title;
    const QString header = title + QLatin1Char('\n') + tr("Are you sure?");
    return ask(header, {tr("Yes"), tr("No"), QString(), QString(), QString()}, Qt::Key_F2, Qt::Key_F1)
        == Qt::Key_F1;
}

bool MsgBox::setTitle(QObject *messageBox, const QVariant &value)
{
    return messageBox && QMetaObject::invokeMethod(messageBox, "setTitle", Qt::QueuedConnection, Q_ARG(QVariant, value));
}

bool MsgBox::setSubTitle(QObject *messageBox, const QVariant &value)
{
    return messageBox
        && QMetaObject::invokeMethod(messageBox, "setSubTitle", Qt::QueuedConnection, Q_ARG(QVariant, value));
}

int MsgBox::ask(const QString &title, const QStringList &captions, int escKey, int confirmKey)
{
    if (m_script)
        return scripted(title, captions, escKey, confirmKey);
    auto result = std::make_shared<MessageResult>();
    BoxCall::Request request;
    request.addFunction = "addMessageBox";
    request.resultSignal = SIGNAL(setResult(int));
    request.resultSlot = SLOT(setResult(int));
    request.open = [title, captions, escKey, confirmKey](QObject *box) {
        return msgBoxOpen(box, title, captions, 0, escKey, confirmKey);
    };
    if (BoxCall::run(&m_mainItem, request, result) == BoxCall::Outcome::NoBox)
        return escKey;
    return result->received() ? result->value() : 0;
}

// The script answers in the GUI thread; a worker waits there for it.
int MsgBox::scripted(const QString &title, const QStringList &captions, int escKey, int confirmKey)
{
    if (QThread::currentThread() != thread()) {
        int key = escKey;
        QMetaObject::invokeMethod(
            this, [&] { key = scripted(title, captions, escKey, confirmKey); }, Qt::BlockingQueuedConnection);
        return key;
    }
    Q_EMIT questionAsked(title);
    return m_script ? m_script(title, captions, escKey, confirmKey) : escKey;
}

} // namespace Vq::Kov3::UI
