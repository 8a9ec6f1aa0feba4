#pragma once

#include "baseentity.h"
#include "entityshape.h"

namespace Vq::Kov3::Entities {

// A row of Logs: one row of the log table.
class Log : public BaseEntity
{
    Q_OBJECT
    VQ_KEY(QVariant, idLog, IdLog)
    VQ_OPTIONAL(qlonglong, Severity, Severity)
    VQ_COLUMN(QString, Username, Username)
    VQ_COLUMN(QString, Operation, Operation)
    VQ_COLUMN(QDateTime, LogDate, LogDate)
    VQ_OPTIONAL(QString, EntityType, EntityType)
    VQ_OPTIONAL(QString, Message, Message)

public:
    explicit Log(QObject *parent = nullptr);
    ~Log() override;
};

} // namespace Vq::Kov3::Entities
