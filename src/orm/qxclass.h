#pragma once

#include "qxcollection.h"
#include "qxtraits.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <type_traits>

namespace qx {

class IxClass;

// How a table's key is made: text the caller supplies (a UUID in a QVariant or
// a code in a QString), or an integer the database assigns.
enum class KeyKind { Text, AutoIncrement };

// One mapped column: its name and how to read it from / write it into an object.
struct IxDataMember
{
    QString name;
    std::function<QVariant(const void *)> get;
    std::function<void(void *, const QVariant &)> set;
};

// One relation. A many-to-one relation is stored in the foreign-key column
// named like the relation; a one-to-many relation names the child's
// foreign-key column.
struct IxRelation
{
    enum Kind { ManyToOne, OneToMany };
    Kind kind = ManyToOne;
    QString name;
    QString foreignKey;
    std::function<const IxClass &()> target;
    // many-to-one: the related object (null when none) and its replacement
    std::function<std::shared_ptr<void>(const void *)> getObject;
    std::function<void(void *, std::shared_ptr<void>)> setObject;
    // one-to-many: empty the list, append one child under its key
    std::function<void(void *)> clearList;
    std::function<void(void *, const QVariant &, std::shared_ptr<void>)> addChild;
};

// The runtime description of one persistent class: table, key, columns in
// order and relations. Built once per class and never changed afterwards.
class IxClass
{
public:
    QString name;
    IxDataMember key;
    KeyKind keyKind = KeyKind::Text;
    QVector<IxDataMember> data;
    QVector<IxRelation> relations;
    std::function<std::shared_ptr<void>()> create;

    // Every column the class reads and writes: key, data columns, then the
    // foreign-key columns of its many-to-one relations.
    QStringList columnNames() const;
    const IxRelation *relation(const QString &name) const;
    int manyToOneCount() const;
};

template <typename T>
class QxClass;

// Fills the description of T; the persistent classes provide T::qxRegister.
template <typename T>
void register_class(QxClass<T> &t)
{
    T::qxRegister(t);
}

// Typed builder of an IxClass. The description of T is made the first time
// any thread asks for it (thread-safe through the static local).
template <typename T>
class QxClass
{
public:
    static const IxClass &get()
    {
        static const IxClass description = [] {
            QxClass<T> builder;
            builder.m_class.create = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
            register_class(builder);
            return builder.m_class;
        }();
        return description;
    }

    void setName(const QString &name) { m_class.name = name; }

    template <typename K>
    void id(K T::*member, const QString &column)
    {
        m_class.key = makeMember(member, column);
        m_class.keyKind = std::is_integral_v<K> ? KeyKind::AutoIncrement : KeyKind::Text;
    }

    template <typename V>
    void data(V T::*member, const QString &column)
    {
        m_class.data.append(makeMember(member, column));
    }

    template <typename Target>
    void relationManyToOne(std::shared_ptr<Target> T::*member, const QString &foreignKey)
    {
        IxRelation r;
        r.kind = IxRelation::ManyToOne;
        r.name = foreignKey;
        r.foreignKey = foreignKey;
        r.target = &QxClass<Target>::get;
        r.getObject = [member](const void *o) {
            return std::static_pointer_cast<void>(static_cast<const T *>(o)->*member);
        };
        r.setObject = [member](void *o, std::shared_ptr<void> related) {
            static_cast<T *>(o)->*member = std::static_pointer_cast<Target>(related);
        };
        m_class.relations.append(r);
    }

    template <typename K, typename Child>
    void relationOneToMany(QxCollection<K, std::shared_ptr<Child>> T::*member, const QString &name,
                           const QString &foreignKey)
    {
        IxRelation r;
        r.kind = IxRelation::OneToMany;
        r.name = name;
        r.foreignKey = foreignKey;
        r.target = &QxClass<Child>::get;
        r.clearList = [member](void *o) { (static_cast<T *>(o)->*member).clear(); };
        r.addChild = [member](void *o, const QVariant &key, std::shared_ptr<void> child) {
            (static_cast<T *>(o)->*member).insert(key.value<K>(), std::static_pointer_cast<Child>(child));
        };
        m_class.relations.append(r);
    }

private:
    template <typename V>
    static IxDataMember makeMember(V T::*member, const QString &column)
    {
        IxDataMember m;
        m.name = column;
        m.get = [member](const void *o) { return trait::QxValue<V>::toVariant(static_cast<const T *>(o)->*member); };
        m.set = [member](void *o, const QVariant &v) { trait::QxValue<V>::fromVariant(v, static_cast<T *>(o)->*member); };
        return m;
    }

    IxClass m_class;
};

// The registry of every class known to the factory (see qxfactory.h).
class QxClassX
{
public:
    // Builds the description of every class that has a factory entry; safe to
    // call again and from several threads. The flags are kept for the callers'
    // sake: descriptions are always complete and never hold a trace.
    static void registerAllClasses(bool initAllRelations = true, bool initValidator = true);
    static const IxClass *getClass(const QString &className);
};

} // namespace qx
