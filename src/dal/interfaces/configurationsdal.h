#pragma once

#include "basedal.h"
#include "configuration.h"

namespace Vq::Kov3::Dal {

// The configurations of the timing programs.
class ConfigurationsDal
    : public virtual BaseDal<Entities::Configuration, QList<QSharedPointer<Entities::Configuration>>, QString>
{
public:
    ~ConfigurationsDal() override = default;

    // The configurations of one program and version type, by RowIndex.
    virtual QList<QSharedPointer<Entities::Configuration>> listByProgram(const QString &idProgram,
                                                                         int versionType) = 0;
};

} // namespace Vq::Kov3::Dal
