#pragma once

#include "qxclass.h"

#include <QString>

#include <memory>

namespace qx {

// One factory entry per persistent class, keyed by its qualified class name;
// declare it as a static object so the class is known before main runs.
class IxFactory
{
public:
    explicit IxFactory(const QString &key);
    virtual ~IxFactory();
    IxFactory(const IxFactory &) = delete;
    IxFactory &operator=(const IxFactory &) = delete;

    QString key() const { return m_key; }
    virtual std::shared_ptr<void> createShared() const = 0;
    virtual const IxClass &description() const = 0;

private:
    QString m_key;
};

template <typename T>
class QxFactory : public IxFactory
{
public:
    using IxFactory::IxFactory;
    std::shared_ptr<void> createShared() const override { return std::make_shared<T>(); }
    const IxClass &description() const override { return QxClass<T>::get(); }
};

// Creates a default-constructed object of the class registered under key;
// null when no class has that key.
std::shared_ptr<void> create(const QString &key);

// Every registered factory key, in registration order.
QStringList factoryKeys();

} // namespace qx
