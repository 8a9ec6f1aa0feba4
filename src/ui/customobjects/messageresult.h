#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

namespace Vq::Kov3::UI {

// The answer of one box. The box writes it in the GUI thread while the caller
// may wait in another, so every field is read and written under the lock.
class MessageResult : public QObject
{
    Q_OBJECT

public:
    explicit MessageResult(QObject *parent = nullptr);

    int value() const;
    QString string() const;
    int index() const;
    QVariant aux() const;
    bool received() const;

public Q_SLOTS:
    void setResult(int value);
    void setResult(int value, const QString &string);
    void setResult(int value, int index);
    void setResult(int value, int index, const QVariant &aux);

private:
    mutable QMutex m_mutex;
    int m_value = 0;
    QString m_string;
    int m_index = 0;
    QVariant m_aux;
    bool m_received = false;
};

} // namespace Vq::Kov3::UI
