#pragma once

#include "baseentity.h"
#include "entityshape.h"

namespace Vq::Kov3::Entities {

class Athlete;
class Configuration;
class Displayboard;
class DualTimerItem;
class Event;
class Group;
class NextTo;
class Point;
class RunDefinition;
class Setting;
class StartingList;

// A row of Races: one race. A race that stands for a stored race database also carries that
// file's path in the undeclared dynamic property "Path".
class Race : public BaseEntity
{
    Q_OBJECT
    Q_MOC_INCLUDE("athlete.h")
    Q_MOC_INCLUDE("configuration.h")
    Q_MOC_INCLUDE("displayboard.h")
    Q_MOC_INCLUDE("dualtimeritem.h")
    Q_MOC_INCLUDE("event.h")
    Q_MOC_INCLUDE("group.h")
    Q_MOC_INCLUDE("nextto.h")
    Q_MOC_INCLUDE("point.h")
    Q_MOC_INCLUDE("rundefinition.h")
    Q_MOC_INCLUDE("setting.h")
    Q_MOC_INCLUDE("startinglist.h")
    VQ_KEY(QVariant, idRace, IdRace)
    VQ_OPTIONAL(QString, Category, Category)
    VQ_COLUMN(QString, RaceName, RaceName)
    VQ_OPTIONAL(QString, Sex, Sex)
    VQ_OPTIONAL(QDateTime, RaceDate, RaceDate)
    VQ_OPTIONAL(QString, Place, Place)
    VQ_OPTIONAL(QString, SessionId, SessionId)
    VQ_OPTIONAL(QString, Operator, Operator)
    VQ_RELATION(Configuration, idConfiguration, IdConfiguration)
    VQ_CHILDREN(Athlete, Athletes)
    VQ_CHILDREN(Point, Points)
    VQ_CHILDREN(Group, Groups)
    VQ_CHILDREN(Setting, Settings)
    VQ_CHILDREN(NextTo, NextTos)
    VQ_CHILDREN(RunDefinition, RunDefinitions)
    VQ_CHILDREN(Displayboard, Displayboards)
    VQ_CHILDREN(DualTimerItem, DualTimerItems)
    VQ_CHILDREN(StartingList, StartingLists)
    VQ_CHILDREN(Event, Events)

public:
    explicit Race(QObject *parent = nullptr);
    explicit Race(const QVariant &idRace, QObject *parent = nullptr);
    ~Race() override;
};

} // namespace Vq::Kov3::Entities
