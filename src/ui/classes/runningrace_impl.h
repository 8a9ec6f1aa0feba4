#pragma once

// Template members of RunningRace; included at the end of runningrace.h.

#include <QJsonDocument>
#include <QJsonValue>

#include <limits>
#include <type_traits>

namespace Vq::Kov3::UI {

namespace ParameterText {

// A whole number from a stored or received value: a decimal text (blanks
// around it allowed), a JSON/QVariant integer, or a double without fraction.
bool toInt64(const QVariant &value, qint64 &result);
// "0"/"1"/"true"/"false" and numbers (not 0 = true).
bool toBool(const QVariant &value, bool &result);
bool isBlank(const QVariant &value);

template<typename T>
bool toNumber(const QVariant &value, T &result)
{
    qint64 number = 0;
    if (!toInt64(value, number))
        return false;
    if (number < qint64(std::numeric_limits<T>::min()) || (std::is_unsigned_v<T> ? quint64(number) > quint64(std::numeric_limits<T>::max()) : number > qint64(std::numeric_limits<T>::max())))
        return false;
    result = T(number);
    return true;
}

// A JSON member value of a map: a whole number, or a boolean for flags.
template<typename V>
bool fromJson(const QJsonValue &json, V &result)
{
    if constexpr (std::is_same_v<V, bool>) {
        if (json.isBool()) {
            result = json.toBool();
            return true;
        }
        qint64 number = 0;
        if (!json.isDouble() || !toInt64(json.toVariant(), number))
            return false;
        result = number != 0;
        return true;
    } else {
        if (!json.isDouble())
            return false;
        return toNumber(json.toVariant(), result);
    }
}

} // namespace ParameterText

template<typename T>
T RunningRace::loadValue(const QVariant &idRace, const QString &key, T defaultValue)
{
    const QVariant value = loadValue(idRace, key);
    if (!value.isValid())
        return defaultValue;
    if constexpr (std::is_same_v<T, bool>) {
        bool result = false;
        return ParameterText::toBool(value, result) ? result : defaultValue;
    } else if constexpr (std::is_integral_v<T>) {
        T result {};
        return ParameterText::toNumber(value, result) ? result : defaultValue;
    } else {
        // boost::optional of a number or a flag: a blank value is unset.
        using V = typename T::value_type;
        if (ParameterText::isBlank(value))
            return defaultValue;
        V result {};
        if constexpr (std::is_same_v<V, bool>) {
            if (!ParameterText::toBool(value, result))
                return defaultValue;
        } else if (!ParameterText::toNumber(value, result)) {
            return defaultValue;
        }
        return T(result);
    }
}

template<typename K, typename V>
bool RunningRace::convertJSonToMap(const QString &text, QMap<K, V> &target)
{
    if (text.isEmpty())
        return true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    QMap<K, V> result;
    for (auto it = object.begin(); it != object.end(); ++it) {
        K key {};
        V value {};
        if (!ParameterText::toNumber(QVariant(it.key()), key) || !ParameterText::fromJson(it.value(), value))
            return false;
        result.insert(key, value);
    }
    target = result;
    return true;
}

template<typename K, typename V>
QString RunningRace::convertMapToJSon(const QMap<K, V> &source, const boost::optional<V> &skipValue)
{
    QJsonObject object;
    for (auto it = source.begin(); it != source.end(); ++it) {
        if (skipValue && *skipValue == it.value())
            continue;
        if constexpr (std::is_same_v<V, bool>)
            object.insert(QString::number(it.key()), it.value() ? 1 : 0);
        else
            object.insert(QString::number(it.key()), qint64(it.value()));
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace Vq::Kov3::UI
