#pragma once

#include "baseentity.h"
#include "entityshape.h"

namespace Vq::Kov3::Entities {

class Race;

// A row of RunDefinitions: the definition of one run (and heat): names, lanes and the run's own settings as JSON.
class RunDefinition : public BaseEntity
{
    Q_OBJECT
    Q_MOC_INCLUDE("race.h")
    VQ_KEY(QVariant, idRunDefinition, IdRunDefinition)
    VQ_COLUMN(qlonglong, Run, Run)
    VQ_OPTIONAL(qlonglong, Heat, Heat)
    VQ_OPTIONAL(qlonglong, RaceLength, RaceLength)
    VQ_OPTIONAL(QString, EventName, EventName)
    VQ_OPTIONAL(QString, Sex, Sex)
    VQ_OPTIONAL(QString, Style, Style)
    VQ_OPTIONAL(QString, Category, Category)
    VQ_OPTIONAL(bool, IsRelay, IsRelay)
    VQ_OPTIONAL(qlonglong, Lane1, Lane1)
    VQ_OPTIONAL(qlonglong, Lane2, Lane2)
    VQ_OPTIONAL(qlonglong, Lane3, Lane3)
    VQ_OPTIONAL(qlonglong, Lane4, Lane4)
    VQ_OPTIONAL(qlonglong, Lane5, Lane5)
    VQ_OPTIONAL(qlonglong, Lane6, Lane6)
    VQ_OPTIONAL(qlonglong, Lane7, Lane7)
    VQ_OPTIONAL(qlonglong, Lane8, Lane8)
    VQ_OPTIONAL(qlonglong, Lane9, Lane9)
    VQ_OPTIONAL(qlonglong, Lane10, Lane10)
    VQ_OPTIONAL(QString, StartTime, StartTime)
    VQ_OPTIONAL(QString, Note, Note)
    VQ_OPTIONAL(QString, Extra, Extra)
    VQ_RELATION(Race, idRace, IdRace)

public:
    explicit RunDefinition(QObject *parent = nullptr);
    explicit RunDefinition(const QVariant &idRunDefinition, QObject *parent = nullptr);
    ~RunDefinition() override;
};

} // namespace Vq::Kov3::Entities
