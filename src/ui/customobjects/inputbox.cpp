#include "inputbox.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QThread>

#include <memory>

namespace Vq::Kov3::UI {

InputBox::InputBox(QObject *parent)
    : QObject(parent)
{
}

InputBox *InputBox::shared()
{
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

int InputBox::show(const QString &title, QString &text, const QString &textF1, const QString &textF2,
                   const QString &textF3, const QString &textF4, const QString &textF5, int inputMethod,
                   int maxLength, const QVariantMap *map, const QString &mask)
{
    Q_UNUSED(inputMethod)
    Q_UNUSED(maxLength)
    Q_UNUSED(map)
    Q_UNUSED(mask)
    // Shown in the GUI thread; a worker waits for the answer there.
    if (QThread::currentThread() != thread()) {
        int key = 0;
        QMetaObject::invokeMethod(
            this, [&] { key = show(title, text, textF1, textF2, textF3, textF4, textF5, inputMethod, maxLength, map, mask); },
            Qt::BlockingQueuedConnection);
        return key;
    }
    qDebug().noquote() << "InputBox::show" << title << text;
    Q_EMIT entryAsked(title, text);
    if (!m_script)
        return 0;
    QString entered = text;
    const int key = m_script(title, entered, {textF1, textF2, textF3, textF4, textF5});
    resultKey = key;
    resultString = entered;
    text = entered;
    return key;
}

} // namespace Vq::Kov3::UI
