#pragma once

#include "basebiz.h"
#include "softwaresdal.h"
#include "software.h"

namespace Vq::Kov3::Biz {

// The software version rows of a race database.
class SoftwaresBiz : public BaseBiz<Entities::Software, QList<QSharedPointer<Entities::Software>>, QVariant, Dal::SoftwaresDal>
{
public:
    SoftwaresBiz();
};

} // namespace Vq::Kov3::Biz
