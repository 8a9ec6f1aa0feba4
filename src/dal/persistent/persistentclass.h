#pragma once

// The shape every persistent class shares: one member per column (a plain
// value for NOT NULL, boost::optional for NULL columns), a shared pointer per
// many-to-one relation (named after its foreign-key column), a keyed
// collection per one-to-many relation, their accessors, the static name
// functions and the registration with the mapping layer.
//
// A class lists its members once, in order, as an X-macro taking five macros:
//   KEY(Type, Name)              the key column
//   COL(Type, Name)              a NOT NULL column
//   OPT(Type, Name)              a NULL-able column
//   M2O(Target, Name)            a many-to-one relation through column Name
//   O2M(ChildKey, Child, FKey)   list_of_<Child>, the child rows whose FKey is this row
// then declares itself with VQ_PERSISTENT_CLASS(Class, LIST) and, in its
// source, registers with VQ_PERSISTENT_IMPL(Class, LIST).

#include "qxorm.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <boost/optional.hpp>

#include <memory>

#define VQ_PX_KEY(T, Name)                                                                                             \
public:                                                                                                                \
    using key_type = T;                                                                                                \
    T get##Name() const { return m_##Name; }                                                                           \
    void set##Name(const T &value) { m_##Name = value; }                                                               \
    static QString column_##Name() { return QStringLiteral(#Name); }                                                   \
                                                                                                                       \
private:                                                                                                               \
    void qxSetKey(const T &value) { m_##Name = value; }                                                                \
    T m_##Name{};

#define VQ_PX_COL(T, Name)                                                                                             \
public:                                                                                                                \
    T get##Name() const { return m_##Name; }                                                                           \
    void set##Name(const T &value) { m_##Name = value; }                                                               \
    static QString column_##Name() { return QStringLiteral(#Name); }                                                   \
                                                                                                                       \
private:                                                                                                               \
    T m_##Name{};

#define VQ_PX_OPT(T, Name)                                                                                             \
public:                                                                                                                \
    T get##Name() const { return m_##Name ? *m_##Name : T(); }                                                         \
    boost::optional<T> get##Name##_() const { return m_##Name; }                                                       \
    void set##Name(const boost::optional<T> &value) { m_##Name = value; }                                              \
    static QString column_##Name() { return QStringLiteral(#Name); }                                                   \
                                                                                                                       \
private:                                                                                                               \
    boost::optional<T> m_##Name;

#define VQ_PX_M2O(Target, Name)                                                                                        \
public:                                                                                                                \
    std::shared_ptr<Target> get##Name() const { return m_##Name; }                                                     \
    void set##Name(const std::shared_ptr<Target> &value) { m_##Name = value; }                                         \
    static QString relation_##Name() { return QStringLiteral(#Name); }                                                 \
                                                                                                                       \
private:                                                                                                               \
    std::shared_ptr<Target> m_##Name;

#define VQ_PX_O2M(K, Child, FKey)                                                                                      \
public:                                                                                                                \
    using type_list_of_##Child = qx::QxCollection<K, std::shared_ptr<Child>>;                                          \
    type_list_of_##Child &list_of_##Child() { return m_list_of_##Child; }                                              \
    const type_list_of_##Child &list_of_##Child() const { return m_list_of_##Child; }                                  \
    type_list_of_##Child getlist_of_##Child() const { return m_list_of_##Child; }                                      \
    void setlist_of_##Child(const type_list_of_##Child &value)                                                         \
    {                                                                                                                  \
        if (&value != &m_list_of_##Child)                                                                              \
            m_list_of_##Child = value;                                                                                 \
    }                                                                                                                  \
    static QString relation_list_of_##Child() { return QStringLiteral("list_of_" #Child); }                            \
                                                                                                                       \
private:                                                                                                               \
    type_list_of_##Child m_list_of_##Child;

#define VQ_PERSISTENT_CLASS(Class, MEMBERS)                                                                            \
    MEMBERS(VQ_PX_KEY, VQ_PX_COL, VQ_PX_OPT, VQ_PX_M2O, VQ_PX_O2M)                                                     \
public:                                                                                                                \
    Class() = default;                                                                                                 \
    explicit Class(const key_type &id) { qxSetKey(id); }                                                               \
    Class(const Class &) = default;                                                                                    \
    Class &operator=(const Class &) = default;                                                                         \
    virtual ~Class();                                                                                                  \
    static QString table_name() { return QStringLiteral(#Class); }                                                     \
    static void qxRegister(qx::QxClass<Class> &t);

#define VQ_RX_KEY(T, Name) t.id(&Self::m_##Name, QStringLiteral(#Name));
#define VQ_RX_COL(T, Name) t.data(&Self::m_##Name, QStringLiteral(#Name));
#define VQ_RX_M2O(Target, Name) t.relationManyToOne(&Self::m_##Name, QStringLiteral(#Name));
#define VQ_RX_O2M(K, Child, FKey)                                                                                      \
    t.relationOneToMany(&Self::m_list_of_##Child, QStringLiteral("list_of_" #Child), QStringLiteral(#FKey));

// Registration and factory entry (key "Vq::Kov3::Dal_QxORM::<Class>"); use
// inside namespace Vq::Kov3::Dal_QxORM.
#define VQ_PERSISTENT_IMPL(Class, MEMBERS)                                                                             \
    Class::~Class() = default;                                                                                         \
    void Class::qxRegister(qx::QxClass<Class> &t)                                                                      \
    {                                                                                                                  \
        using Self = Class;                                                                                            \
        t.setName(QStringLiteral(#Class));                                                                             \
        MEMBERS(VQ_RX_KEY, VQ_RX_COL, VQ_RX_COL, VQ_RX_M2O, VQ_RX_O2M)                                                 \
    }                                                                                                                  \
    static const qx::QxFactory<Class> s_factory##Class(QStringLiteral("Vq::Kov3::Dal_QxORM::" #Class));
