#pragma once

#include "basedal_qxorm.h"
#include "historicalevents.h"
#include "historicaleventsdal.h"

namespace Vq::Kov3::Dal_QxORM {

// The event history over the mapping layer; its rows come from the schema's
// triggers only.
class HistoricalEventsDal
    : public BaseDal<Entities::HistoricalEvent, QList<QSharedPointer<Entities::HistoricalEvent>>, qint64,
                     HistoricalEvents>
    , public Dal::HistoricalEventsDal
{
public:
    std::shared_ptr<HistoricalEvents> toPersistent(QSharedPointer<Entities::HistoricalEvent> entity) override;
    QSharedPointer<Entities::HistoricalEvent> toEntity(std::shared_ptr<HistoricalEvents> row) override;

    int count(const QVariant &idRace) override;
    bool existsHistoricalEvent(const QVariant &idRace, int id) override;
    QSharedPointer<Entities::HistoricalEvent> getSingleByIdRace(const QString &idRace, int index,
                                                                bool withRelations) override;
    QList<QSharedPointer<Entities::HistoricalEvent>> getRangeByIdRace(const QString &idRace, int index,
                                                                      int count) override;
};

} // namespace Vq::Kov3::Dal_QxORM
