#pragma once

#include "baseentity.h"
#include "entityshape.h"

namespace Vq::Kov3::Entities {

// A row of Synchronizationes: one synchronisation of the time base.
class Synchronizatione : public BaseEntity
{
    Q_OBJECT
    VQ_KEY(qlonglong, idSynchronization, IdSynchronization)
    VQ_COLUMN(qlonglong, Origin, Origin)
    VQ_COLUMN(qlonglong, Timestamp, Timestamp)
    VQ_OPTIONAL(qlonglong, Offset, Offset)
    VQ_OPTIONAL(qlonglong, SourceOrigin, SourceOrigin)
    VQ_OPTIONAL(qlonglong, Timeshift, Timeshift)

public:
    explicit Synchronizatione(QObject *parent = nullptr);
    ~Synchronizatione() override;
};

} // namespace Vq::Kov3::Entities
