#pragma once

#include <QGuiApplication>

namespace Vq::Kov3::UI {

// The process's application object. An exception that escapes the delivery
// of an event is logged and the event counts as handled, so one faulty slot
// never ends a race.
class KovProApplication : public QGuiApplication
{
    Q_OBJECT

public:
    KovProApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace Vq::Kov3::UI
