#pragma once

#include <QObject>
#include <QString>

namespace Vq::Kov3::UI {

// The source of the main window's info bar: whoever posts a short message
// emits it here, the bar in QML shows it for time ms in color.
class InfoBarMessage : public QObject
{
    Q_OBJECT

public:
    explicit InfoBarMessage(QObject *parent = nullptr);

Q_SIGNALS:
    void showInfoMessage(const QString &message, int time, const QString &color);
};

} // namespace Vq::Kov3::UI
