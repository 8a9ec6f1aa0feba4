#include "inputbox.h"

#include "application.h"
#include "boxcall.h"
#include "messageresult.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

#include <memory>

namespace Vq::Kov3::UI {

InputBox::InputBox(QObject *parent)
    : QObject(parent)
{
}

InputBox *InputBox::shared()
{
    if (application && application->inputBox())
        return application->inputBox();
    // Made by whichever thread asks first, but it always answers in the GUI thread.
    static const std::unique_ptr<InputBox> box = [] {
        auto b = std::make_unique<InputBox>();
        if (QCoreApplication::instance())
            b->moveToThread(QCoreApplication::instance()->thread());
        return b;
    }();
    return box.get();
}

void InputBox::setScript(Script script)
{
    m_script = std::move(script);
}

int InputBox::resultKey() const
{
    QMutexLocker locker(&m_resultMutex);
    return m_resultKey;
}

void InputBox::setResultKey(int value)
{
    QMutexLocker locker(&m_resultMutex);
    m_resultKey = value;
}

QString InputBox::resultString() const
{
    QMutexLocker locker(&m_resultMutex);
    return m_resultString;
}

void InputBox::setResultString(const QString &value)
{
    QMutexLocker locker(&m_resultMutex);
    m_resultString = value;
}

// The shared answer is QML's; it changes in the GUI thread only.
void InputBox::storeResult(int key, const QString &text)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, key, text] { storeResult(key, text); }, Qt::QueuedConnection);
        return;
    }
    QMutexLocker locker(&m_resultMutex);
    m_resultKey = key;
    m_resultString = text;
}

int InputBox::show(const QString &title, QString &text)
{
    return show(title, text, tr("Ok"), tr("Cancel"));
}

int InputBox::show(const QString &title, QString &text, const QString &textF1, const QString &textF2,
                   const QString &textF3, const QString &textF4, const QString &textF5, int inputMethod,
                   int maxLength, const QVariantMap *map, const QString &mask)
{
    qDebug().noquote() << "InputBox::show" << title << text;
    int key = 0;
    QString entered;
    const Answer answer = ask(title, text, {textF1, textF2, textF3, textF4, textF5}, inputMethod, maxLength,
                              map ? *map : QVariantMap(), mask, key, entered);
    switch (answer) {
    case Answer::None:
        return 0;
    case Answer::Closed:
        storeResult(0, text);
        return 0;
    case Answer::Answered:
        storeResult(key, entered);
        text = entered;
        return key;
    }
    return 0;
}

int InputBox::qmlShow(const QString &title, const QString &text, const QString &textF1, const QString &textF2,
                      const QString &textF3, const QString &textF4, const QString &textF5, int inputMethod,
                      int maxLength, const QString &mask)
{
    // QML leaves the two first captions out for "Ok" and "Cancel".
    const QString f1 = textF1.isNull() ? tr("Ok") : textF1;
    const QString f2 = textF2.isNull() ? tr("Cancel") : textF2;
    int key = 0;
    QString entered;
    const Answer answer = ask(title, text, {f1, f2, textF3, textF4, textF5}, inputMethod, maxLength, QVariantMap(),
                              mask, key, entered);
    switch (answer) {
    case Answer::None:
        return 0;
    case Answer::Closed:
        storeResult(0, text);
        return 0;
    case Answer::Answered:
        storeResult(key, entered);
        return key;
    }
    return 0;
}

InputBox::Answer InputBox::ask(const QString &title, const QString &text, const QStringList &captions,
                               int inputMethod, int maxLength, const QVariantMap &map, const QString &mask, int &key,
                               QString &entered)
{
    if (m_script) {
        // The script answers in the GUI thread; a worker waits there for it.
        auto run = [&] {
            Q_EMIT entryAsked(title, text);
            entered = text;
            key = m_script(title, entered, captions);
        };
        if (QThread::currentThread() != thread())
            QMetaObject::invokeMethod(this, run, Qt::BlockingQueuedConnection);
        else
            run();
        return Answer::Answered;
    }
    auto result = std::make_shared<MessageResult>();
    BoxCall::Request request;
    request.addFunction = "addInputBox";
    request.resultSignal = SIGNAL(setResult(int, QString));
    request.resultSlot = SLOT(setResult(int, QString));
    request.open = [this, title, text, captions, inputMethod, maxLength, map, mask](QObject *box) {
        // Wired for this one emission only: another request's box must not
        // hear it.
        const auto connection = connect(
            this,
            SIGNAL(setVisible(QVariant, QVariant, QVariant, QVariant, QVariant, QVariant, QVariant, QVariant,
                              QVariant, QVariant, QVariant, QVariant)),
            box,
            SLOT(setVisible(QVariant, QVariant, QVariant, QVariant, QVariant, QVariant, QVariant, QVariant,
                            QVariant, QVariant, QVariant, QVariant)),
            Qt::DirectConnection);
        if (!connection)
            return false;
        Q_EMIT setVisible(true, title, text, captions.value(0), captions.value(1), captions.value(2),
                          captions.value(3), captions.value(4), inputMethod, maxLength, map, mask);
        disconnect(connection);
        return true;
    };
    if (BoxCall::run(&m_mainItem, request, result) == BoxCall::Outcome::NoBox)
        return Answer::None;
    if (!result->received())
        return Answer::Closed;
    key = result->value();
    entered = result->string();
    return Answer::Answered;
}

} // namespace Vq::Kov3::UI
