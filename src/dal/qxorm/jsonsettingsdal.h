#pragma once

#include "keyvaluesettingsdal.h"

#include <QByteArray>
#include <QJsonObject>

namespace Vq::Kov3::Dal_QxORM {

// Race parameters as the string members of a JSON object that belongs to the
// caller (an export or a received message). Every change is visible in the
// caller's object at once; the store keeps no copy and writes nothing else.
class JsonSettingsDal : public KeyValueSettingsDal
{
public:
    // The object must outlive the store. Throws VqException for a null pointer.
    explicit JsonSettingsDal(QJsonObject *json);
    ~JsonSettingsDal() override;

    // The object held by a JSON text. Throws VqException, naming the fault and
    // where it is, when the text is not a JSON object; the caller's object is
    // then left as it was.
    static QJsonObject parse(const QByteArray &text);

protected:
    QVector<QPair<QString, QString>> entries() const override;
    void store(const QString &name, const QString &value) override;
    void erase(const QString &name) override;
    void eraseAll() override;
    QVariant value(const QString &name) const override;

private:
    QJsonObject *m_json;
};

} // namespace Vq::Kov3::Dal_QxORM
