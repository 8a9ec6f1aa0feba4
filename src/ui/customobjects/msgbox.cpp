#include "msgbox.h"

#include <QDebug>

namespace Vq::Kov3::UI {

MsgBox::MsgBox(QObject *parent)
    : QObject(parent)
{
}

void MsgBox::show(const QString &title, int timeout)
{
    qDebug().noquote() << "MsgBox::show" << title << timeout;
    Q_EMIT messageShown(title, timeout);
}

bool MsgBox::sure(const QString &title)
{
    qDebug().noquote() << "MsgBox::sure" << title;
    Q_EMIT questionAsked(title);
    return false;
}

} // namespace Vq::Kov3::UI
