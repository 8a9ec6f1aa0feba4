#pragma once

#include "entityshape.h"

// The columns a judge's point and each of its history copies share, from
// BibNumber to Extra, in table order.
#define VQ_POINT_COLUMNS                                                                              \
    VQ_OPTIONAL(qlonglong, BibNumber, BibNumber)                                                      \
    VQ_OPTIONAL(qlonglong, Run, Run)                                                                  \
    VQ_OPTIONAL(qlonglong, LogicCh, LogicCh)                                                          \
    VQ_OPTIONAL(qlonglong, Judge, Judge)                                                              \
    VQ_OPTIONAL(qlonglong, Flag, Flag)                                                                \
    VQ_OPTIONAL(double, Value, Value)                                                                 \
    VQ_OPTIONAL(QString, Extra, Extra)
