#pragma once

#include "basebiz.h"
#include "racesdal.h"
#include "race.h"

namespace Vq::Kov3::Biz {

// The races of the open race database.
class RacesBiz : public BaseBiz<Entities::Race, QList<QSharedPointer<Entities::Race>>, QVariant, Dal::RacesDal>
{
public:
    RacesBiz();
};

} // namespace Vq::Kov3::Biz
