#include "inputcombobox.h"

#include "boxcall.h"
#include "messageresult.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

namespace Vq::Kov3::UI {

InputComboBox::InputComboBox(QObject *parent)
    : QObject(parent)
{
}

int InputComboBox::resultKey() const
{
    QMutexLocker locker(&m_resultMutex);
    return m_resultKey;
}

void InputComboBox::setResultKey(int value)
{
    QMutexLocker locker(&m_resultMutex);
    m_resultKey = value;
}

int InputComboBox::resultIndex() const
{
    QMutexLocker locker(&m_resultMutex);
    return m_resultIndex;
}

void InputComboBox::setResultIndex(int value)
{
    QMutexLocker locker(&m_resultMutex);
    m_resultIndex = value;
}

void InputComboBox::storeResult(int key, int index)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, key, index] { storeResult(key, index); }, Qt::QueuedConnection);
        return;
    }
    QMutexLocker locker(&m_resultMutex);
    m_resultKey = key;
    m_resultIndex = index;
}

int InputComboBox::show(int index, const QString &title, const QVariant &list, const QString &textF1,
                        const QString &textF2, const QString &textF3, const QString &textF4, const QString &textF5)
{
    const QString f4 = textF4.isNull() ? tr("Ok") : textF4;
    const QString f5 = textF5.isNull() ? tr("Cancel") : textF5;
    return ask(index, title, list, {textF1, textF2, textF3, f4, f5}, nullptr);
}

int InputComboBox::show(int index, const QString &title, const QVariant &list, int *chosen, const QString &textF1,
                        const QString &textF2, const QString &textF3)
{
    return ask(index, title, list, {textF1, textF2, textF3, tr("Ok"), tr("Cancel")}, chosen);
}

int InputComboBox::ask(int index, const QString &title, const QVariant &list, const QStringList &captions,
                       int *chosen)
{
    auto result = std::make_shared<MessageResult>();
    BoxCall::Request request;
    request.addFunction = "addInputComboBox";
    request.resultSignal = SIGNAL(setResult(int, int));
    request.resultSlot = SLOT(setResult(int, int));
    request.open = [this, index, title, list, captions](QObject *box) {
        // Wired for this one emission only: another request's box must not hear it.
        const auto connection = connect(this,
                                        SIGNAL(setVisible(QVariant, QVariant, QVariant, QVariant, QVariant, QVariant,
                                                          QVariant, QVariant)),
                                        box,
                                        SLOT(setVisible(QVariant, QVariant, QVariant, QVariant, QVariant, QVariant,
                                                        QVariant, QVariant)),
                                        Qt::DirectConnection);
        if (!connection)
            return false;
        Q_EMIT setVisible(index, title, list, captions.value(0), captions.value(1), captions.value(2),
                          captions.value(3), captions.value(4));
        disconnect(connection);
        return true;
    };
    if (BoxCall::run(&m_mainItem, request, result) == BoxCall::Outcome::NoBox)
        return 0;
    const int key = result->received() ? result->value() : 0;
    const int row = result->received() ? result->index() : index;
    storeResult(key, row);
    if (chosen)
        *chosen = row;
    return key;
}

} // namespace Vq::Kov3::UI
