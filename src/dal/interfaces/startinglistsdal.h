#pragma once

#include "basedal.h"
#include "startinglist.h"

#include <QVariant>

#include <boost/optional.hpp>

namespace Vq::Kov3::Dal {

// The starting lists of a race: one entry per athlete and run. The
// declaration order of the operations is fixed: callers rely on it.
class StartingListsDal
    : public virtual BaseDal<Entities::StartingList, QList<QSharedPointer<Entities::StartingList>>, QVariant>
{
public:
    using StartingListPtr = QSharedPointer<Entities::StartingList>;
    using StartingListList = QList<StartingListPtr>;

    ~StartingListsDal() override = default;

    // The race's entries (of one run, of one heat) by run, heat, lane and row;
    // notStartedOnly leaves out athletes with a valid start in the entry's run.
    virtual StartingListList listFilter(const QVariant &idRace, const boost::optional<int> &run,
                                        const boost::optional<int> &heat, bool notStartedOnly) = 0;
    virtual void copyFromRace(const QVariant &sourceRace, const QVariant &targetRace) = 0;
    // The next athlete to start by start time or by gap after a started
    // reference: only BibNumber, Run, StartTime and Aux (the start in ticks) set.
    virtual StartingListPtr getNextAutoStart(const QVariant &idRace) = 0;
    // 0 when the run has no entry.
    virtual int getMaxRowIndexByRun(const QVariant &idRace, int run) = 0;
    // Entries of the run with a RowIndex.
    virtual int count(const QVariant &idRace, int run) = 0;
    virtual StartingListPtr getElementByAthlete(const QVariant &idRace, const QVariant &idAthlete, int run,
                                                const boost::optional<int> &heat) = 0;
    virtual StartingListPtr getElement(const QVariant &idRace, int bibNumber, int run,
                                       const boost::optional<int> &heat) = 0;
    virtual void deleteByRun(const QVariant &idRace, int run) = 0;
    virtual void deleteByRace(const QVariant &idRace) = 0;
    // Deletes the entries without a bib, in every race.
    virtual void removeEmptyValues() = 0;
    // The entries of the run that start after the athlete with bib reference.
    virtual StartingListList getAllBibNumberFromReferenceGundersen(const QVariant &idRace, int reference,
                                                                   int run) = 0;
};

} // namespace Vq::Kov3::Dal
