#pragma once

#include "basebiz.h"
#include "historicalevent.h"
#include "historicaleventsdal.h"

namespace Vq::Kov3::Biz {

// The history of the events, written by the database's triggers and read
// back by position.
class HistoricalEventsBiz : public BaseBiz<Entities::HistoricalEvent,
                                           QList<QSharedPointer<Entities::HistoricalEvent>>, qint64,
                                           Dal::HistoricalEventsDal>
{
public:
    HistoricalEventsBiz();

    int count(const QVariant &idRace);
    // index 1 is the race's first history row.
    QSharedPointer<Entities::HistoricalEvent> getSingleByIdRace(const QString &idRace, int index, bool withRelations);
    // Up to count rows from position index on; shorter at the history's end.
    QList<QSharedPointer<Entities::HistoricalEvent>> getRangeByIdRace(const QString &idRace, int index, int count);
};

} // namespace Vq::Kov3::Biz
