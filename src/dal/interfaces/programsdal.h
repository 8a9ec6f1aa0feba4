#pragma once

#include "basedal.h"
#include "program.h"

namespace Vq::Kov3::Dal {

// The timing programs ("ST", "BK"); no operations beyond the generic ones.
class ProgramsDal : public virtual BaseDal<Entities::Program, QList<QSharedPointer<Entities::Program>>, QString>
{
public:
    ~ProgramsDal() override = default;
};

} // namespace Vq::Kov3::Dal
