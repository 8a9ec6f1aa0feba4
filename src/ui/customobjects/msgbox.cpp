#include "msgbox.h"

#include <QDebug>
#include <QMetaObject>
#include <QThread>

namespace Vq::Kov3::UI {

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
}

int MsgBox::show(const QString &title, const QString &textF1, const QString &textF2, const QString &textF3,
                 const QString &textF4, const QString &textF5, int escKey, int confirmKey)
{
    qDebug().noquote() << "MsgBox::show" << title << textF1 << textF2 << textF3 << textF4 << textF5;
    return answer(title, {textF1, textF2, textF3, textF4, textF5}, escKey, confirmKey);
}

bool MsgBox::sure(const QString &title)
{
    qDebug().noquote() << "MsgBox::sure" << title;
    const QString header = title + QLatin1Char('\n') + tr("Are you sure?");
    return answer(header, {tr("Yes"), tr("No"), QString(), QString(), QString()}, Qt::Key_F2, Qt::Key_F1)
        == Qt::Key_F1;
}

// The box is shown in the GUI thread; a worker waits there for the answer
// without holding anything of its own.
int MsgBox::answer(const QString &title, const QStringList &captions, int escKey, int confirmKey)
{
    if (QThread::currentThread() != thread()) {
        int key = escKey;
        QMetaObject::invokeMethod(
            this, [&] { key = answer(title, captions, escKey, confirmKey); }, Qt::BlockingQueuedConnection);
        return key;
    }
    Q_EMIT questionAsked(title);
    if (!m_script)
        return escKey;
    return m_script(title, captions, escKey, confirmKey);
}

} // namespace Vq::Kov3::UI
