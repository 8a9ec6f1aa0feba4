#pragma once

#include "entityshape.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace Vq::Kov3::Biz {

// How a list model reads and writes one column of its entity as a role.
// A model's role table is a list of these in the entity's property order.
template <typename E>
struct ModelColumn
{
    QByteArray name;
    // The role's value: a plain column as is, an unset optional or an unset
    // reference as an invalid QVariant, a reference as its target's key.
    std::function<QVariant(const E &)> read;
    // Sets the column from a value that QML or a caller hands over: Qt's
    // conversion to the column's type; a null value unsets an optional or a
    // reference. Empty for roles that cannot be written.
    std::function<void(E &, const QVariant &)> write;
    // The column's own value, and the setter that puts it back (through the
    // entity's setter, so its change signal fires only on a change).
    std::function<QVariant(const E &)> snapshot;
    std::function<void(E &, const QVariant &)> restore;
    // Whether two entities hold the same value (references by key).
    std::function<bool(const E &, const E &)> same;
    bool isId = false;
};

namespace ColumnConversion {

// Qt's conversion of a QVariant to a column type; what does not convert gives
// the type's default.
template <typename T>
T to(const QVariant &value)
{
    return qvariant_cast<T>(value);
}

// An id held as QVariant takes the value itself, unwrapped when QML or a
// queued call packed a QVariant inside it.
template <>
inline QVariant to<QVariant>(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QVariant>())
        return value.value<QVariant>();
    if (value.isNull() && value.metaType() == QMetaType::fromType<std::nullptr_t>())
        return QVariant();
    return value;
}

template <>
inline QDateTime to<QDateTime>(const QVariant &value)
{
    return value.toDateTime();
}

} // namespace ColumnConversion

// A NOT NULL column (or the id): any value is converted, null to the default.
template <typename E, typename T>
ModelColumn<E> column(const char *name, T (E::*get)() const, void (E::*set)(const T &), bool isId = false)
{
    ModelColumn<E> c;
    c.name = name;
    c.isId = isId;
    c.read = [get](const E &e) { return QVariant::fromValue((e.*get)()); };
    c.write = [set](E &e, const QVariant &v) { (e.*set)(ColumnConversion::to<T>(v)); };
    c.snapshot = c.read;
    c.restore = [set](E &e, const QVariant &v) { (e.*set)(v.value<T>()); };
    c.same = [get](const E &a, const E &b) { return (a.*get)() == (b.*get)(); };
    return c;
}

// A NULL column: unset reads as invalid; a null value unsets it.
template <typename E, typename T>
ModelColumn<E> column(const char *name, boost::optional<T> (E::*get)() const,
                      void (E::*set)(const boost::optional<T> &))
{
    ModelColumn<E> c;
    c.name = name;
    c.read = [get](const E &e) {
        const boost::optional<T> value = (e.*get)();
        return value ? QVariant::fromValue(*value) : QVariant();
    };
    c.write = [set](E &e, const QVariant &v) {
        if (v.isNull())
            (e.*set)(boost::none);
        else
            (e.*set)(boost::optional<T>(ColumnConversion::to<T>(v)));
    };
    c.snapshot = [get](const E &e) { return QVariant::fromValue((e.*get)()); };
    c.restore = [set](E &e, const QVariant &v) { (e.*set)(v.value<boost::optional<T>>()); };
    c.same = [get](const E &a, const E &b) { return (a.*get)() == (b.*get)(); };
    return c;
}

// A reference: reads as the target's key; a value becomes a new target that
// holds only that id, a null value clears the reference.
template <typename E, typename T>
ModelColumn<E> column(const char *name, QSharedPointer<T> (E::*get)() const, void (E::*set)(const QSharedPointer<T> &))
{
    ModelColumn<E> c;
    c.name = name;
    c.read = [get](const E &e) {
        const QSharedPointer<T> target = (e.*get)();
        return target ? QVariant(target->getKey()) : QVariant();
    };
    c.write = [set](E &e, const QVariant &v) {
        const QVariant id = ColumnConversion::to<QVariant>(v);
        (e.*set)(id.isNull() ? QSharedPointer<T>() : QSharedPointer<T>::create(id));
    };
    c.snapshot = [get](const E &e) { return QVariant::fromValue((e.*get)()); };
    c.restore = [set](E &e, const QVariant &v) { (e.*set)(v.value<QSharedPointer<T>>()); };
    c.same = [get](const E &a, const E &b) {
        const QSharedPointer<T> x = (a.*get)();
        const QSharedPointer<T> y = (b.*get)();
        return (!x && !y) || (x && y && x->getKey() == y->getKey());
    };
    return c;
}

template <typename E, typename T>
ModelColumn<E> idColumn(const char *name, T (E::*get)() const, void (E::*set)(const T &))
{
    return column<E, T>(name, get, set, true);
}

} // namespace Vq::Kov3::Biz

// One column of entity class Class whose property is Name (accessors getUpper/setUpper).
#define VQ_MODEL_COLUMN(Class, Name, Upper) ::Vq::Kov3::Biz::column<Class>(#Name, &Class::get##Upper, &Class::set##Upper)
#define VQ_MODEL_ID(Class, Name, Upper) ::Vq::Kov3::Biz::idColumn<Class>(#Name, &Class::get##Upper, &Class::set##Upper)
