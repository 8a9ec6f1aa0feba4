#pragma once

#include "vqexception.h"

#include <QSharedPointer>
#include <QSqlError>
#include <QString>

namespace Vq::Kov3::Exceptions {

// An SQL error of the data layer, carrying the driver's text, the exception
// that caused it and the entity the failing operation was given (if any).
template <typename E>
class VqDataException : public VqException
{
public:
    VqDataException(const QString &message, std::exception_ptr nested, QSharedPointer<E> entity)
        : VqException(message, std::move(nested))
    {
        setEntity(std::move(entity));
    }

    VqDataException(const QSqlError &error, QSharedPointer<E> entity)
        : VqException(error.text())
    {
        setEntity(std::move(entity));
    }

    VqDataException(const VqDataException &other) = default;
    VqDataException &operator=(const VqDataException &other) = default;
    ~VqDataException() override = default;

    QSharedPointer<E> entity() const { return m_entity; }
    QString entityClass() const { return m_entityClass; }

private:
    void setEntity(QSharedPointer<E> entity)
    {
        if (!entity)
            return;
        m_entityClass = QString::fromUtf8(entity->metaObject()->className());
        m_entity = std::move(entity);
    }

    QSharedPointer<E> m_entity;
    QString m_entityClass;
};

} // namespace Vq::Kov3::Exceptions
