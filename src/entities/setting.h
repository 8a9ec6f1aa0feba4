#pragma once

#include "baseentity.h"
#include "entityshape.h"

namespace Vq::Kov3::Entities {

class Race;

// A row of Settings: one race parameter: a name with a text value.
class Setting : public BaseEntity
{
    Q_OBJECT
    Q_MOC_INCLUDE("race.h")
    VQ_KEY(QVariant, idSetting, IdSetting)
    VQ_COLUMN(QString, ParameterName, ParameterName)
    VQ_COLUMN(QString, DataValue, DataValue)
    VQ_RELATION(Race, idRace, IdRace)

public:
    explicit Setting(QObject *parent = nullptr);
    explicit Setting(const QVariant &idSetting, QObject *parent = nullptr);
    ~Setting() override;
};

} // namespace Vq::Kov3::Entities
