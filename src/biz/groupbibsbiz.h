#pragma once

#include "basebiz.h"
#include "groupbib.h"
#include "groupbibsdal.h"

namespace Vq::Kov3::Biz {

// The bib ranges of the groups of the open race.
class GroupBibsBiz
    : public BaseBiz<Entities::GroupBib, QList<QSharedPointer<Entities::GroupBib>>, QVariant, Dal::GroupBibsDal>
{
public:
    GroupBibsBiz();

    QList<QSharedPointer<Entities::GroupBib>> listFilter(const QVariant &idRace);
    // In every race: drops ranges without a start, closes ranges without an end.
    void removeEmptyValues();
};

} // namespace Vq::Kov3::Biz
