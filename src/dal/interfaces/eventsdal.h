#pragma once

#include "basedal.h"
#include "event.h"
#include "eventcriteria.h"

#include <QStringList>

#include <boost/optional.hpp>

namespace Vq::Kov3::Dal {

// The timing events of a race. The declaration order of the operations is
// fixed: callers rely on it.
class EventsDal : public virtual BaseDal<Entities::Event, QList<QSharedPointer<Entities::Event>>, QVariant>
{
public:
    using EventList = QList<QSharedPointer<Entities::Event>>;

    // What identifies a stored event to a lookup: its key and its passage.
    struct EventKey
    {
        QString idEvent;
        qint64 bibNumber = 0;
        qint64 run = 0;
        qint64 logicalChannel = 0;
    };

    ~EventsDal() override = default;

    // The race's events by RowIndex, all or the window of rowsCount from startRow.
    virtual EventList listFilter(const QVariant &idRace, const boost::optional<int> &rowsCount,
                                 const boost::optional<int> &startRow) = 0;
    // Events of the race (of one run); onlyValid leaves out annulled, skipped and forerunner events.
    virtual int count(const QVariant &idRace, bool onlyValid, boost::optional<int> run) = 0;
    // Copies every event of the source race to the target race, all or none.
    virtual void copyFromRace(const QVariant &sourceRace, const QVariant &targetRace) = 0;
    // Start, lap and stop events that meet the criteria, in the given order
    // ("Events.RowIndex" when the list is empty).
    virtual EventList findEvents(const EventCriteria &criteria, const QStringList &orderBy, bool ascending,
                                 boost::optional<int> limit) = 0;
    // The first event on any channel that meets the criteria (Aux and Aux2 included), or null.
    virtual QSharedPointer<Entities::Event> findFirstEvent(const EventCriteria &criteria,
                                                           const QStringList &orderBy, bool ascending) = 0;
    // The event with this key, or null.
    virtual QSharedPointer<Entities::Event> findEvent(const QVariant &idEvent, bool withRelations) = 0;
    // Start (or passage) events of the competitors on course, by time.
    virtual EventList listRunningEvents(const QVariant &idRace, bool groupMode, bool listMembers,
                                        bool groupsPerRun, bool forerunnerMode, const boost::optional<int> &run,
                                        const boost::optional<int> &channel, const boost::optional<int> &step) = 0;
    // Whether the bib has a valid start and no valid stop in the run.
    virtual bool isRunning(const QVariant &idRace, int bibNumber, int run, const boost::optional<int> &eventChannel,
                           bool groupMode, bool forerunnerMode, bool groupsPerRun) = 0;
    // The one event at this RowIndex; throws when there is none or more than one.
    virtual QSharedPointer<Entities::Event> getSingleByRowIndex(int rowIndex, bool withRelations) = 0;
    virtual void deleteByRace(const QVariant &idRace) = 0;
    // Highest Aux of the run's events plus 1; 1 when none.
    virtual int getChallengeNumber(const QVariant &idRace, int run, qint64 nandBits, qint64 andBits) = 0;
    // Highest Aux of the bib's events in the run plus 1; 1 when none.
    virtual int getMaxAuxValue(const QVariant &idRace, int run, int bibNumber, qint64 nandBits,
                               qint64 andBits) = 0;
    // Highest start or lap channel the bib reached in the run.
    virtual boost::optional<int> getMaxLogicalChannel(const QVariant &idRace, int run, int bibNumber,
                                                      qint64 nandBits, qint64 andBits) = 0;
    // Highest bib with a start in the run plus 1; 1 when none.
    virtual int getMaxBibNumberStarted(const QVariant &idRace, int run, qint64 nandBits, qint64 andBits) = 0;
    // Distinct (bib, run) pairs with an event on the channel (65531: any channel).
    virtual int getNumberOfPassages(const QVariant &idRace, int run, int logicalChannel, qint64 nandBits,
                                    qint64 andBits) = 0;
    // The key and passage of every stored event of every race, in no order.
    virtual QList<EventKey> listKeys() = 0;
    // Whether findFirstEvent would find an event for the criteria.
    virtual bool existsEvent(const EventCriteria &criteria) = 0;
};

} // namespace Vq::Kov3::Dal
