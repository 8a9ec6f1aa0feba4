#pragma once

#include "basebiz.h"
#include "displayboard.h"
#include "displayboardsdal.h"

namespace Vq::Kov3::Biz {

// The displayboards configured for the open race.
class DisplayboardsBiz : public BaseBiz<Entities::Displayboard, QList<QSharedPointer<Entities::Displayboard>>,
                                        QVariant, Dal::DisplayboardsDal>
{
public:
    DisplayboardsBiz();

    QList<QSharedPointer<Entities::Displayboard>> listFilter(const QVariant &idRace);
};

} // namespace Vq::Kov3::Biz
