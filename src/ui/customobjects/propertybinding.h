#pragma once

#include <QObject>
#include <QString>

namespace Vq::Kov3::UI {

// One text property that bindings on both sides can follow.
class PropertyBinding : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit PropertyBinding(QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

Q_SIGNALS:
    void textChanged();

private:
    QString m_text;
};

} // namespace Vq::Kov3::UI
