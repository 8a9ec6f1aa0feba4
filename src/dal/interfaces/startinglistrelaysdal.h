#pragma once

#include "basedal.h"
#include "startinglistrelay.h"

#include <QVariant>

namespace Vq::Kov3::Dal {

// The members of a relay entry; used only for the conversions of starting
// lists and athletes.
class StartingListRelaysDal
    : public virtual BaseDal<Entities::StartingListRelay, QList<QSharedPointer<Entities::StartingListRelay>>,
                             QVariant>
{
public:
    ~StartingListRelaysDal() override = default;
};

} // namespace Vq::Kov3::Dal
