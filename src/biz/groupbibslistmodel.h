#pragma once

#include "basemodel.h"
#include "groupbib.h"
#include "groupbibsbiz.h"
#include "group.h"

namespace Vq::Kov3::Biz {

// The bib ranges of the groups: the bibs BibFrom to BibTo, both included,
// belong to the group idGroup. The bounds are shown as stored, unchecked.
class GroupBibsListModel
    : public BaseListModel<Entities::GroupBib, QList<QSharedPointer<Entities::GroupBib>>, QVariant,
                           Dal::GroupBibsDal, GroupBibsBiz>
{
    Q_OBJECT

public:
    using Base = BaseListModel<Entities::GroupBib, QList<QSharedPointer<Entities::GroupBib>>, QVariant,
                               Dal::GroupBibsDal, GroupBibsBiz>;

    explicit GroupBibsListModel(QObject *parent = nullptr, Loader loader = Loader(), bool refreshNow = true);
    ~GroupBibsListModel() override;

    VQ_LIST_MODEL_INVOKABLES(Entities::GroupBib, QVariant)

protected:
    const Columns &columns() const override;
};

} // namespace Vq::Kov3::Biz
