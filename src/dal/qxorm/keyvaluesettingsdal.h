#pragma once

#include "settingsdal.h"

#include <QPair>
#include <QVector>

namespace Vq::Kov3::Dal_QxORM {

// What the file and message stores of the race parameters share: they hold
// name/value pairs without ids or races, so every operation of the settings
// interface reduces to four primitives on the pairs.
class KeyValueSettingsDal : public Dal::SettingsDal
{
public:
    using SettingPtr = QSharedPointer<Entities::Setting>;
    using SettingList = QList<SettingPtr>;

    SettingPtr getSingle(const QVariant &key, bool withRelations) override;
    SettingList list(int page, int pageSize, bool withRelations) override;
    SettingList list(bool withRelations) override;
    SettingPtr add(SettingPtr setting) override;
    void update(const SettingList &settings) override;
    SettingPtr update(const SettingPtr setting) override;
    SettingPtr remove(SettingPtr setting) override;
    void clear() override;

    SettingList listFilter(const QVariant &idRace) override;
    void copyFromRace(const QVariant &from, const QVariant &to) override;
    QVariant get(const QVariant &idRace, const QString &name) override;

protected:
    // Name and value as text, in ascending name order.
    virtual QVector<QPair<QString, QString>> entries() const = 0;
    virtual void store(const QString &name, const QString &value) = 0;
    virtual void erase(const QString &name) = 0;
    virtual void eraseAll() = 0;
    virtual QVariant value(const QString &name) const = 0;
};

} // namespace Vq::Kov3::Dal_QxORM
