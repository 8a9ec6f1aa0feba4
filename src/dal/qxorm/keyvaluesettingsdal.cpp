#include "keyvaluesettingsdal.h"

namespace Vq::Kov3::Dal_QxORM {

// A file or a message has no rows to look up by id.
KeyValueSettingsDal::SettingPtr KeyValueSettingsDal::getSingle(const QVariant &key, bool withRelations)
{
    Q_UNUSED(key)
    Q_UNUSED(withRelations)
    return {};
}

KeyValueSettingsDal::SettingList KeyValueSettingsDal::list(int page, int pageSize, bool withRelations)
{
    Q_UNUSED(page)
    Q_UNUSED(pageSize)
    return list(withRelations);
}

KeyValueSettingsDal::SettingList KeyValueSettingsDal::list(bool withRelations)
{
    Q_UNUSED(withRelations)
    const auto pairs = entries();
    SettingList result;
    result.reserve(pairs.size());
    for (const auto &pair : pairs) {
        auto setting = SettingPtr::create();
        setting->setParameterName(pair.first);
        setting->setDataValue(pair.second);
        result.append(setting);
    }
    return result;
}

KeyValueSettingsDal::SettingPtr KeyValueSettingsDal::add(SettingPtr setting)
{
    if (setting)
        store(setting->getParameterName(), setting->getDataValue());
    return setting;
}

void KeyValueSettingsDal::update(const SettingList &settings)
{
    for (const SettingPtr &setting : settings)
        update(setting);
}

KeyValueSettingsDal::SettingPtr KeyValueSettingsDal::update(const SettingPtr setting)
{
    return add(setting);
}

KeyValueSettingsDal::SettingPtr KeyValueSettingsDal::remove(SettingPtr setting)
{
    if (setting)
        erase(setting->getParameterName());
    return {};
}

void KeyValueSettingsDal::clear()
{
    eraseAll();
}

KeyValueSettingsDal::SettingList KeyValueSettingsDal::listFilter(const QVariant &idRace)
{
    Q_UNUSED(idRace)
    return list(false);
}

// Copying between races has no meaning outside the race database.
void KeyValueSettingsDal::copyFromRace(const QVariant &from, const QVariant &to)
{
    Q_UNUSED(from)
    Q_UNUSED(to)
}

QVariant KeyValueSettingsDal::get(const QVariant &idRace, const QString &name)
{
    Q_UNUSED(idRace)
    return value(name);
}

} // namespace Vq::Kov3::Dal_QxORM
