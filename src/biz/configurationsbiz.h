#pragma once

#include "basebiz.h"
#include "configuration.h"
#include "configurationsdal.h"

namespace Vq::Kov3::Biz {

// The configurations (presets) of the timing programs.
class ConfigurationsBiz : public BaseBiz<Entities::Configuration, QList<QSharedPointer<Entities::Configuration>>,
                                         QString, Dal::ConfigurationsDal>
{
public:
    ConfigurationsBiz();

    // The configurations of one program for one edition, in their row order.
    QList<QSharedPointer<Entities::Configuration>> listByProgram(const QString &idProgram, int versionType);
};

} // namespace Vq::Kov3::Biz
