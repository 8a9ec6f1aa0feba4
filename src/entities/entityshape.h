#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include <boost/optional.hpp>

// The one shape every entity class shares: a property, its accessors, its
// member and its change signal per column, declared by the macros below so
// that the 22 classes differ only in their column lists.

namespace Vq::Kov3::Entities {

template<class E>
using EntityPtr = QSharedPointer<E>;

template<class E>
using EntityList = QList<QSharedPointer<E>>;

namespace Shape {

// Ids, numbers, date-times, optionals, relations (by object identity) and
// lists (same objects in the same order) compare by their own ==; a NaN
// never equals, so writing one always stores and signals.
template<typename T>
inline bool sameValue(const T &stored, const T &value)
{
    return stored == value;
}

// A text of a NOT NULL column: writing an empty text always counts as a
// change, so that clearing a name reaches every listener even when it was
// already empty.
inline bool sameValue(const QString &stored, const QString &value)
{
    return !value.isEmpty() && stored == value;
}

// Stores value and tells whether anything changed.
template<typename T>
inline bool assign(T &member, const T &value)
{
    if (sameValue(member, value))
        return false;
    member = value;
    return true;
}

inline QString keyText(const QVariant &id)
{
    return id.toString();
}

inline QString keyText(const QString &id)
{
    return id;
}

inline QString keyText(qint64 id)
{
    return QString::number(id);
}

} // namespace Shape
} // namespace Vq::Kov3::Entities

Q_DECLARE_METATYPE(boost::optional<qlonglong>)
Q_DECLARE_METATYPE(boost::optional<double>)
Q_DECLARE_METATYPE(boost::optional<QString>)
Q_DECLARE_METATYPE(boost::optional<QDateTime>)
Q_DECLARE_METATYPE(boost::optional<bool>)

// A NOT NULL column (and a relation or a list): property Name of Type with
// getUpper/setUpper and the signal NameChanged. Members start value-initialised:
// 0, false, empty text, invalid id or date-time, null pointer, empty list.
#define VQ_COLUMN(Type, Name, Upper)                                                                  \
    Q_PROPERTY(Type Name READ get##Upper WRITE set##Upper NOTIFY Name##Changed)                       \
public:                                                                                               \
    Type get##Upper() const { return m_##Name; }                                                      \
    void set##Upper(const Type &value)                                                                \
    {                                                                                                 \
        if (::Vq::Kov3::Entities::Shape::assign(m_##Name, value))                                     \
            Q_EMIT Name##Changed();                                                                   \
    }                                                                                                 \
    Q_SIGNAL void Name##Changed();                                                                    \
                                                                                                      \
private:                                                                                              \
    Type m_##Name {};                                                                                 \
                                                                                                      \
public:

// A NULL column: the optional Name (empty for SQL NULL) and its plain view
// Name_ (the held value or the type's default), both notified by NameChanged.
// Writing the view stores an optional that holds the written value.
#define VQ_OPTIONAL(Type, Name, Upper)                                                                \
    Q_PROPERTY(boost::optional<Type> Name READ get##Upper WRITE set##Upper NOTIFY Name##Changed)      \
    Q_PROPERTY(Type Name##_ READ get##Upper##_ WRITE write##Upper##_ NOTIFY Name##Changed)            \
public:                                                                                               \
    boost::optional<Type> get##Upper() const { return m_##Name; }                                     \
    Type get##Upper##_() const { return m_##Name.value_or(Type()); }                                  \
    void set##Upper(const boost::optional<Type> &value)                                               \
    {                                                                                                 \
        if (::Vq::Kov3::Entities::Shape::assign(m_##Name, value))                                     \
            Q_EMIT Name##Changed();                                                                   \
    }                                                                                                 \
    Q_SIGNAL void Name##Changed();                                                                    \
                                                                                                      \
private:                                                                                              \
    void write##Upper##_(const Type &value) { set##Upper(boost::optional<Type>(value)); }             \
    boost::optional<Type> m_##Name;                                                                   \
                                                                                                      \
public:

// A relation: the related row's entity, null for NULL or not loaded.
#define VQ_RELATION(Target, Name, Upper) VQ_COLUMN(EntityPtr<Target>, Name, Upper)

// The children of a parent row. The reference accessor lets a conversion fill
// the list in place without signalling.
#define VQ_CHILDREN(Child, Name)                                                                      \
    VQ_COLUMN(EntityList<Child>, Name, Name)                                    \
    EntityList<Child> &get##Name##Ref() { return m_##Name; }

// The read-only Key (the id as text) followed by the id column itself.
#define VQ_KEY(IdType, Name, Upper)                                                                   \
    Q_PROPERTY(QString Key READ getKey)                                                               \
public:                                                                                               \
    QString getKey() const override { return ::Vq::Kov3::Entities::Shape::keyText(m_##Name); }        \
    VQ_COLUMN(IdType, Name, Upper)
