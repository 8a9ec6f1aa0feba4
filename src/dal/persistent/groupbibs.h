#pragma once

#include "persistentclass.h"

namespace Vq::Kov3::Dal_QxORM {

class Groups;

// The bib ranges that make up a group.
#define VQ_GROUPBIBS_MEMBERS(KEY, COL, OPT, M2O, O2M) \
    KEY(QVariant, idGroupBib) \
    COL(qint64, BibFrom) \
    COL(qint64, BibTo) \
    M2O(Groups, idGroup)

class GroupBibs
{
    VQ_PERSISTENT_CLASS(GroupBibs, VQ_GROUPBIBS_MEMBERS)
};

} // namespace Vq::Kov3::Dal_QxORM
