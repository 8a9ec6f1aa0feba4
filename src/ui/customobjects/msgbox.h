#pragma once

#include <QObject>
#include <QString>

namespace Vq::Kov3::UI {

// The modal message box of the main window. Until the QML box lands this
// object only announces what it was asked to show and answers questions with
// "no", so that nothing is overwritten or removed without an operator.
class MsgBox : public QObject
{
    Q_OBJECT

public:
    explicit MsgBox(QObject *parent = nullptr);

public Q_SLOTS:
    void show(const QString &title, int timeout);
    bool sure(const QString &title);

Q_SIGNALS:
    void messageShown(const QString &title, int timeout);
    void questionAsked(const QString &title);
};

} // namespace Vq::Kov3::UI
