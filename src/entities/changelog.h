#pragma once

#include "baseentity.h"
#include "entityshape.h"

namespace Vq::Kov3::Entities {

// A row of ChangeLogs: one changed column of an event or a judge's point, written by the database's triggers.
class ChangeLog : public BaseEntity
{
    Q_OBJECT
    VQ_KEY(qlonglong, id, Id)
    VQ_COLUMN(QDateTime, Timestamp, Timestamp)
    VQ_COLUMN(QVariant, idEntity, IdEntity)
    VQ_COLUMN(QString, TableName, TableName)
    VQ_COLUMN(QString, ColumnName, ColumnName)
    VQ_OPTIONAL(QString, OldValue, OldValue)
    VQ_OPTIONAL(QString, NewValue, NewValue)

public:
    explicit ChangeLog(QObject *parent = nullptr);
    ~ChangeLog() override;
};

} // namespace Vq::Kov3::Entities
