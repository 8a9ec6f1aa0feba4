#pragma once

#include "basedal.h"
#include "setting.h"

namespace Vq::Kov3::Dal {

// The parameters of a race as name/value rows. Besides the race database,
// the XML and JSON settings stores implement it, and the settings service
// swaps between them.
class SettingsDal : public virtual BaseDal<Entities::Setting, QList<QSharedPointer<Entities::Setting>>, QVariant>
{
public:
    ~SettingsDal() override = default;

    // The race's settings by parameter name.
    virtual QList<QSharedPointer<Entities::Setting>> listFilter(const QVariant &idRace) = 0;
    // Copies every parameter of the source race to the target race, all or none.
    virtual void copyFromRace(const QVariant &sourceRace, const QVariant &targetRace) = 0;
    // The stored text of one parameter; an invalid QVariant when it is not stored.
    virtual QVariant get(const QVariant &idRace, const QString &parameterName) = 0;
};

} // namespace Vq::Kov3::Dal
