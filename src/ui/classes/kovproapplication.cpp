#include "kovproapplication.h"

#include <QDebug>

#include <exception>

namespace Vq::Kov3::UI {

KovProApplication::KovProApplication(int &argc, char **argv)
    : QGuiApplication(argc, argv)
{
}

bool KovProApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QGuiApplication::notify(receiver, event);
    } catch (std::exception &e) {
        qCritical("****Exception**** KovProApplication %s", e.what());
    }
    return true;
}

} // namespace Vq::Kov3::UI
