#pragma once

#include <QObject>
#include <QString>

namespace Vq::Kov3::UI {

// The display clock device. Until its link is built it only offers the two
// signals through which it reports to the operator.
class PendrelDevice : public QObject
{
    Q_OBJECT

public:
    explicit PendrelDevice(QObject *parent = nullptr);

Q_SIGNALS:
    void someError(const QString &err);
    void someMessage(const QString &msg);
};

} // namespace Vq::Kov3::UI
