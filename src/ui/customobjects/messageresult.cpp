#include "messageresult.h"

#include <QMutexLocker>

namespace Vq::Kov3::UI {

MessageResult::MessageResult(QObject *parent)
    : QObject(parent)
{
}

int MessageResult::value() const
{
    QMutexLocker locker(&m_mutex);
    return m_value;
}

QString MessageResult::string() const
{
    QMutexLocker locker(&m_mutex);
    return m_string;
}

int MessageResult::index() const
{
    QMutexLocker locker(&m_mutex);
    return m_index;
}

QVariant MessageResult::aux() const
{
    QMutexLocker locker(&m_mutex);
    return m_aux;
}

bool MessageResult::received() const
{
    QMutexLocker locker(&m_mutex);
    return m_received;
}

void MessageResult::setResult(int value)
{
    QMutexLocker locker(&m_mutex);
    m_value = value;
    m_received = true;
}

void MessageResult::setResult(int value, const QString &string)
{
    QMutexLocker locker(&m_mutex);
    m_value = value;
    m_string = string;
    m_received = true;
}

void MessageResult::setResult(int value, int index)
{
    QMutexLocker locker(&m_mutex);
    m_value = value;
    m_index = index;
    m_received = true;
}

void MessageResult::setResult(int value, int index, const QVariant &aux)
{
    QMutexLocker locker(&m_mutex);
    m_value = value;
    m_index = index;
    m_aux = aux;
    m_received = true;
}

} // namespace Vq::Kov3::UI
