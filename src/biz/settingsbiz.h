#pragma once

#include "basebiz.h"
#include "setting.h"
#include "settingsdal.h"

class QJsonObject;

namespace Vq::Kov3::Biz {

// The race parameters. The store can be exchanged while the service lives:
// the race database, a preset's XML file or a caller's JSON object answer the
// same calls. Callers that exchange the store hold their own lock around it.
class SettingsBiz
    : public BaseBiz<Entities::Setting, QList<QSharedPointer<Entities::Setting>>, QVariant, Dal::SettingsDal>
{
public:
    SettingsBiz();

    // Inserts the parameter, or replaces the stored one of the same race and name.
    QSharedPointer<Entities::Setting> add(QSharedPointer<Entities::Setting> entity) override;
    // The stored value of one parameter; invalid when there is none.
    QVariant get(const QVariant &idRace, const QString &parameterName);

    // The store exchanges report nothing: a store that cannot be made throws
    // and the previous one stays in use.
    void useJsonDal(QJsonObject *json);
    void useDatabaseDal();
    void useXmlDal(const QString &fileName);
};

} // namespace Vq::Kov3::Biz
