#include "jsonsettingsdal.h"

#include "vqexception.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace Vq::Kov3::Dal_QxORM {

using Exceptions::VqException;

JsonSettingsDal::JsonSettingsDal(QJsonObject *json)
    : m_json(json)
{
    if (!m_json)
        throw VqException(QStringLiteral("JSON settings store without a JSON object"));
}

JsonSettingsDal::~JsonSettingsDal() = default;

QJsonObject JsonSettingsDal::parse(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        throw VqException(QStringLiteral("unable to read settings: %1 at offset %2")
                              .arg(error.errorString())
                              .arg(error.offset));
    if (!document.isObject())
        throw VqException(QStringLiteral("unable to read settings: the text is not a JSON object"));
    return document.object();
}

// Only string members are parameters as written; anything else lists empty.
QVector<QPair<QString, QString>> JsonSettingsDal::entries() const
{
    QVector<QPair<QString, QString>> result;
    result.reserve(m_json->size());
    for (auto it = m_json->constBegin(); it != m_json->constEnd(); ++it)
        result.append({it.key(), it.value().isString() ? it.value().toString() : QString()});
    return result;
}

void JsonSettingsDal::store(const QString &name, const QString &value)
{
    m_json->insert(name, value);
}

void JsonSettingsDal::erase(const QString &name)
{
    m_json->remove(name);
}

void JsonSettingsDal::eraseAll()
{
    *m_json = QJsonObject();
}

QVariant JsonSettingsDal::value(const QString &name) const
{
    const auto it = m_json->constFind(name);
    return it == m_json->constEnd() ? QVariant() : it.value().toVariant();
}

} // namespace Vq::Kov3::Dal_QxORM
