#pragma once

#include "basebiz.h"
#include "startinglist.h"
#include "startinglistsdal.h"

#include <boost/optional.hpp>

namespace Vq::Kov3::Biz {

// The starting lists of the open race.
class StartingListsBiz : public BaseBiz<Entities::StartingList, QList<QSharedPointer<Entities::StartingList>>,
                                        QVariant, Dal::StartingListsDal>
{
public:
    using StartingListPtr = QSharedPointer<Entities::StartingList>;
    using StartingListList = QList<StartingListPtr>;

    StartingListsBiz();

    int count(const QVariant &idRace, int run);
    void deleteByRace(const QVariant &idRace);
    void deleteByRun(const QVariant &idRace, int run);
    // The rows of the run whose Reference is reference.
    StartingListList getAllBibNumberFromReferenceGundersen(const QVariant &idRace, int run, int reference);
    StartingListPtr getElement(const QVariant &idRace, int bibNumber, int run, const boost::optional<int> &heat);
    int getMaxRowIndexByRun(const QVariant &idRace, int run);
    StartingListPtr getNextAutoStart(const QVariant &idRace);
    StartingListList listFilter(const QVariant &idRace, const boost::optional<int> &run,
                                const boost::optional<int> &heat, bool notStartedOnly);
    // In every race of the database.
    void removeEmptyValues();
};

} // namespace Vq::Kov3::Biz
