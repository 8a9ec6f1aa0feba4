#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

// Every stored state of an event, written by the database's triggers.
#define VQ_HISTORICALEVENTS_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(qint64, id) \
    COL(QDateTime, Timestamp) \
    COL(QVariant, idEvent) \
    COL(QVariant, idRace) \
    COL(qint64, LastModifiedDate) \
    COL(qint64, RowIndex) \
    COL(qint64, BibNumber) \
    COL(qint64, Run) \
    OPT(qint64, Ticks) \
    OPT(qint64, TicksAux) \
    COL(qint64, PhysicalChannel) \
    COL(qint64, LogicalChannel) \
    OPT(double, Penalty) \
    OPT(qint64, RadioSpeed) \
    OPT(qint64, Aux) \
    COL(qint64, Flag) \
    OPT(qint64, TimeCorrection) \
    OPT(QString, Extra) \
    OPT(qint64, Aux2) \
    OPT(qint64, DeviceId) \
    OPT(double, X) \
    OPT(double, Y) \
    OPT(double, Z) \
    OPT(qint64, idSync) \
    OPT(qint64, SyncOrigin) \
    OPT(QString, DeviceType) \
    OPT(QString, DeviceSerialNumber) \
    OPT(QString, DeviceVersionNumber)

class HistoricalEvents
{
    VQ_PERSISTENT_CLASS(HistoricalEvents, VQ_HISTORICALEVENTS_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
