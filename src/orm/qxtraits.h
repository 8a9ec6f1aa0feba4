#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <boost/optional.hpp>

namespace qx::trait {

// How one member type travels to and from a column value. A NULL column is a
// null QVariant; only boost::optional members (and QVariant / QString /
// QDateTime members that hold nothing) bind as NULL.
template <typename T>
struct QxValue
{
    static QVariant toVariant(const T &value) { return QVariant::fromValue(value); }
    static void fromVariant(const QVariant &value, T &member) { member = value.value<T>(); }
};

template <>
struct QxValue<QVariant>
{
    static QVariant toVariant(const QVariant &value) { return value; }
    static void fromVariant(const QVariant &value, QVariant &member) { member = value; }
};

template <>
struct QxValue<qint64>
{
    static QVariant toVariant(qint64 value) { return QVariant(value); }
    static void fromVariant(const QVariant &value, qint64 &member) { member = value.toLongLong(); }
};

template <>
struct QxValue<double>
{
    static QVariant toVariant(double value) { return QVariant(value); }
    static void fromVariant(const QVariant &value, double &member) { member = value.toDouble(); }
};

template <>
struct QxValue<bool>
{
    static QVariant toVariant(bool value) { return QVariant(value); }
    static void fromVariant(const QVariant &value, bool &member) { member = value.toBool(); }
};

template <>
struct QxValue<QString>
{
    static QVariant toVariant(const QString &value) { return QVariant(value); }
    static void fromVariant(const QVariant &value, QString &member) { member = value.toString(); }
};

// Date-times are stored as ISO text with milliseconds; SQLite's own
// CURRENT_TIMESTAMP ("yyyy-MM-dd hh:mm:ss", UTC) is read as UTC.
template <>
struct QxValue<QDateTime>
{
    static QVariant toVariant(const QDateTime &value)
    {
        if (!value.isValid())
            return QVariant(QMetaType::fromType<QString>());
        return QVariant(value.toString(Qt::ISODateWithMs));
    }
    static void fromVariant(const QVariant &value, QDateTime &member)
    {
        member = QDateTime();
        if (value.isNull())
            return;
        if (value.metaType() == QMetaType::fromType<QDateTime>()) {
            member = value.toDateTime();
            return;
        }
        const QString text = value.toString();
        member = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!member.isValid()) {
            member = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            member.setTimeSpec(Qt::UTC);
        }
    }
};

template <typename T>
struct QxValue<boost::optional<T>>
{
    static QVariant toVariant(const boost::optional<T> &value)
    {
        if (!value)
            return QVariant(QMetaType::fromType<T>());
        return QxValue<T>::toVariant(*value);
    }
    static void fromVariant(const QVariant &value, boost::optional<T> &member)
    {
        if (value.isNull()) {
            member = boost::none;
            return;
        }
        T plain{};
        QxValue<T>::fromVariant(value, plain);
        member = plain;
    }
};

} // namespace qx::trait
