#pragma once

#include <QObject>
#include <QString>

namespace Vq::Kov3::Entities {

// The common base of the entity classes. It adds no meta-object of its own:
// every entity's meta-object names QObject as its super class.
class BaseEntity : public QObject
{
public:
    explicit BaseEntity(QObject *parent = nullptr);
    ~BaseEntity() override;

    // The id as text; the list models find rows by it.
    virtual QString getKey() const = 0;
};

} // namespace Vq::Kov3::Entities
