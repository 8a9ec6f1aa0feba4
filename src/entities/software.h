#pragma once

#include "baseentity.h"
#include "entityshape.h"

namespace Vq::Kov3::Entities {

// A row of Softwares: one named version record of a race database.
class Software : public BaseEntity
{
    Q_OBJECT
    VQ_KEY(QVariant, idSoftware, IdSoftware)
    VQ_COLUMN(QString, SoftwareName, SoftwareName)
    VQ_COLUMN(qlonglong, MajorVersion, MajorVersion)
    VQ_COLUMN(qlonglong, MinorVersion, MinorVersion)
    VQ_COLUMN(qlonglong, RevisionVersion, RevisionVersion)
    VQ_COLUMN(qlonglong, BuildVersion, BuildVersion)

public:
    explicit Software(QObject *parent = nullptr);
    ~Software() override;
};

} // namespace Vq::Kov3::Entities
