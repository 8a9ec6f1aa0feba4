#pragma once

#include "entityshape.h"

// The columns an event and each of its history copies share, from
// LastModifiedDate to DeviceVersionNumber, in table order.
#define VQ_EVENT_COLUMNS                                                                              \
    VQ_COLUMN(qlonglong, LastModifiedDate, LastModifiedDate)                                          \
    VQ_COLUMN(qlonglong, RowIndex, RowIndex)                                                          \
    VQ_COLUMN(qlonglong, BibNumber, BibNumber)                                                        \
    VQ_COLUMN(qlonglong, Run, Run)                                                                    \
    VQ_OPTIONAL(qlonglong, Ticks, Ticks)                                                              \
    VQ_OPTIONAL(qlonglong, TicksAux, TicksAux)                                                        \
    VQ_COLUMN(qlonglong, PhysicalChannel, PhysicalChannel)                                            \
    VQ_COLUMN(qlonglong, LogicalChannel, LogicalChannel)                                              \
    VQ_OPTIONAL(double, Penalty, Penalty)                                                             \
    VQ_OPTIONAL(qlonglong, RadioSpeed, RadioSpeed)                                                    \
    VQ_OPTIONAL(qlonglong, Aux, Aux)                                                                  \
    VQ_COLUMN(qlonglong, Flag, Flag)                                                                  \
    VQ_OPTIONAL(qlonglong, TimeCorrection, TimeCorrection)                                            \
    VQ_OPTIONAL(QString, Extra, Extra)                                                                \
    VQ_OPTIONAL(qlonglong, Aux2, Aux2)                                                                \
    VQ_OPTIONAL(qlonglong, DeviceId, DeviceId)                                                        \
    VQ_OPTIONAL(double, X, X)                                                                         \
    VQ_OPTIONAL(double, Y, Y)                                                                         \
    VQ_OPTIONAL(double, Z, Z)                                                                         \
    VQ_OPTIONAL(qlonglong, idSync, IdSync)                                                            \
    VQ_OPTIONAL(qlonglong, SyncOrigin, SyncOrigin)                                                    \
    VQ_OPTIONAL(QString, DeviceType, DeviceType)                                                      \
    VQ_OPTIONAL(QString, DeviceSerialNumber, DeviceSerialNumber)                                      \
    VQ_OPTIONAL(QString, DeviceVersionNumber, DeviceVersionNumber)
