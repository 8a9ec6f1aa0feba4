#include "qxclass.h"
#include "qxfactory.h"

#include <QMutex>
#include <QMutexLocker>

namespace qx {

QStringList IxClass::columnNames() const
{
    QStringList names{key.name};
    for (const IxDataMember &m : data)
        names.append(m.name);
    for (const IxRelation &r : relations) {
        if (r.kind == IxRelation::ManyToOne)
            names.append(r.foreignKey);
    }
    return names;
}

const IxRelation *IxClass::relation(const QString &relationName) const
{
    for (const IxRelation &r : relations) {
        if (r.name == relationName)
            return &r;
    }
    return nullptr;
}

int IxClass::manyToOneCount() const
{
    int n = 0;
    for (const IxRelation &r : relations)
        n += r.kind == IxRelation::ManyToOne ? 1 : 0;
    return n;
}

namespace {
struct FactoryRegistry
{
    QMutex mutex;
    QList<IxFactory *> entries;
};

FactoryRegistry &registry()
{
    static FactoryRegistry r;
    return r;
}
} // namespace

IxFactory::IxFactory(const QString &key)
    : m_key(key)
{
    QMutexLocker lock(&registry().mutex);
    registry().entries.append(this);
}

IxFactory::~IxFactory()
{
    QMutexLocker lock(&registry().mutex);
    registry().entries.removeAll(this);
}

std::shared_ptr<void> create(const QString &key)
{
    QMutexLocker lock(&registry().mutex);
    for (const IxFactory *f : std::as_const(registry().entries)) {
        if (f->key() == key)
            return f->createShared();
    }
    return {};
}

QStringList factoryKeys()
{
    QMutexLocker lock(&registry().mutex);
    QStringList keys;
    for (const IxFactory *f : std::as_const(registry().entries))
        keys.append(f->key());
    return keys;
}

void QxClassX::registerAllClasses(bool, bool)
{
    QMutexLocker lock(&registry().mutex);
    for (const IxFactory *f : std::as_const(registry().entries))
        f->description();
}

const IxClass *QxClassX::getClass(const QString &className)
{
    QMutexLocker lock(&registry().mutex);
    for (const IxFactory *f : std::as_const(registry().entries)) {
        const IxClass &c = f->description();
        if (c.name == className || f->key() == className)
            return &c;
    }
    return nullptr;
}

} // namespace qx
