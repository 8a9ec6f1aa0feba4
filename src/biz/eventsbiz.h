#pragma once

#include "basebiz.h"
#include "event.h"
#include "eventcriteria.h"
#include "eventsdal.h"

#include <QStringList>

#include <boost/optional.hpp>

namespace Vq::Kov3::Biz {

// What findEvents and findFirstEvent look for.
using EventQuery = Dal::EventCriteria;

// The timing events of the open race.
class EventsBiz
    : public BaseBiz<Entities::Event, QList<QSharedPointer<Entities::Event>>, QVariant, Dal::EventsDal>
{
public:
    using EventPtr = QSharedPointer<Entities::Event>;
    using EventList = QList<EventPtr>;

    EventsBiz();

    EventList listFilter(const QVariant &idRace, const boost::optional<int> &count,
                         const boost::optional<int> &offset);
    int count(const QVariant &idRace, bool excludeInvalid, const boost::optional<int> &run);
    EventList findEvents(const EventQuery &query, const QStringList &orderBy, bool ascending,
                         const boost::optional<int> &limit);
    EventPtr findFirstEvent(const EventQuery &query, const QStringList &orderBy, bool ascending);
    EventPtr findEvent(const QVariant &idEvent, bool withRelations);
    EventList listRunningEvents(const QVariant &idRace, bool groupStart, bool byGroup, bool groupsPerRun,
                                bool forerunner, const boost::optional<int> &run,
                                const boost::optional<int> &logicalChannel, const boost::optional<int> &channelStep);
    bool isRunning(const QVariant &idRace, int bibNumber, int run, const boost::optional<int> &logicalChannel,
                   bool groupStart, bool forerunner, bool groupsPerRun);
    int getChallengeNumber(const QVariant &idRace, int run, qint64 nandBits, qint64 andBits);
    int getMaxAuxValue(const QVariant &idRace, int run, int bibNumber, qint64 nandBits, qint64 andBits);
    boost::optional<int> getMaxLogicalChannel(const QVariant &idRace, int run, int bibNumber, qint64 nandBits,
                                              qint64 andBits);
    int getMaxBibNumberStarted(const QVariant &idRace, int run, qint64 nandBits, qint64 andBits);
    // logicalChannel 65531 counts passages on every channel.
    int getNumberOfPassages(const QVariant &idRace, int run, int logicalChannel, qint64 nandBits, qint64 andBits);
    QList<Dal::EventsDal::EventKey> listKeys();
    bool existsEvent(const EventQuery &query);
};

} // namespace Vq::Kov3::Biz
