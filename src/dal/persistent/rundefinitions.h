#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

class Races;

// Per run and heat: length, event, lanes and settings.
#define VQ_RUNDEFINITIONS_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(QVariant, idRunDefinition) \
    COL(qint64, Run) \
    OPT(qint64, Heat) \
    OPT(qint64, RaceLength) \
    OPT(QString, EventName) \
    OPT(QString, Sex) \
    OPT(QString, Style) \
    OPT(QString, Category) \
    OPT(bool, IsRelay) \
    OPT(qint64, Lane1) \
    OPT(qint64, Lane2) \
    OPT(qint64, Lane3) \
    OPT(qint64, Lane4) \
    OPT(qint64, Lane5) \
    OPT(qint64, Lane6) \
    OPT(qint64, Lane7) \
    OPT(qint64, Lane8) \
    OPT(qint64, Lane9) \
    OPT(qint64, Lane10) \
    OPT(QString, StartTime) \
    OPT(QString, Note) \
    OPT(QString, Extra) \
    M2O(Races, idRace)

class RunDefinitions
{
    VQ_PERSISTENT_CLASS(RunDefinitions, VQ_RUNDEFINITIONS_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
