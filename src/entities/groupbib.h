#pragma once

#include "baseentity.h"
#include "entityshape.h"

namespace Vq::Kov3::Entities {

class Group;

// A row of GroupBibs: one range of bibs, BibFrom to BibTo inclusive, of a group.
class GroupBib : public BaseEntity
{
    Q_OBJECT
    Q_MOC_INCLUDE("group.h")
    VQ_KEY(QVariant, idGroupBib, IdGroupBib)
    VQ_COLUMN(qlonglong, BibFrom, BibFrom)
    VQ_COLUMN(qlonglong, BibTo, BibTo)
    VQ_RELATION(Group, idGroup, IdGroup)

public:
    explicit GroupBib(QObject *parent = nullptr);
    explicit GroupBib(const QVariant &idGroupBib, QObject *parent = nullptr);
    ~GroupBib() override;
};

} // namespace Vq::Kov3::Entities
