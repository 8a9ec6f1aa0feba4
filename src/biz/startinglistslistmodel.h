#pragma once

#include "basemodel.h"
#include "startinglist.h"
#include "startinglistsbiz.h"
#include "race.h"
#include "athlete.h"

namespace Vq::Kov3::Biz {

// The starting-list entries: a bib's place in the start order of a run, with
// heat, lane, start time and gap. Every value column may be unset.
class StartingListsListModel
    : public BaseListModel<Entities::StartingList, QList<QSharedPointer<Entities::StartingList>>, QVariant,
                           Dal::StartingListsDal, StartingListsBiz>
{
    Q_OBJECT

public:
    using Base = BaseListModel<Entities::StartingList, QList<QSharedPointer<Entities::StartingList>>, QVariant,
                               Dal::StartingListsDal, StartingListsBiz>;

    explicit StartingListsListModel(QObject *parent = nullptr, Loader loader = Loader(), bool refreshNow = true);
    ~StartingListsListModel() override;

    VQ_LIST_MODEL_INVOKABLES(Entities::StartingList, QVariant)

protected:
    const Columns &columns() const override;
};

} // namespace Vq::Kov3::Biz
