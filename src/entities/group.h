#pragma once

#include "baseentity.h"
#include "entityshape.h"

namespace Vq::Kov3::Entities {

class GroupBib;
class Race;

// A row of Groups: a named group of athletes of one run; its bibs are the ranges in GroupBibs.
class Group : public BaseEntity
{
    Q_OBJECT
    Q_MOC_INCLUDE("groupbib.h")
    Q_MOC_INCLUDE("race.h")
    VQ_KEY(QVariant, idGroup, IdGroup)
    VQ_COLUMN(qlonglong, Run, Run)
    VQ_COLUMN(qlonglong, GroupIndex, GroupIndex)
    VQ_OPTIONAL(QString, GroupName, GroupName)
    VQ_OPTIONAL(QDateTime, StartTime, StartTime)
    VQ_OPTIONAL(bool, IsStartGroup, IsStartGroup)
    VQ_OPTIONAL(qlonglong, TotalLaps, TotalLaps)
    VQ_OPTIONAL(qlonglong, Header, Header)
    VQ_CHILDREN(GroupBib, GroupBibs)
    VQ_RELATION(Race, idRace, IdRace)

public:
    explicit Group(QObject *parent = nullptr);
    explicit Group(const QVariant &idGroup, QObject *parent = nullptr);
    ~Group() override;
};

} // namespace Vq::Kov3::Entities
