#pragma once

#include "basedal_qxorm.h"
#include "nexttos.h"
#include "nexttosdal.h"

namespace Vq::Kov3::Dal_QxORM {

// The next-to-start queues over the mapping layer.
class NextTosDal
    : public BaseDal<Entities::NextTo, QList<QSharedPointer<Entities::NextTo>>, QVariant, NextTos>
    , public Dal::NextTosDal
{
public:
    std::shared_ptr<NextTos> toPersistent(QSharedPointer<Entities::NextTo> entity) override;
    QSharedPointer<Entities::NextTo> toEntity(std::shared_ptr<NextTos> row) override;

    QSharedPointer<Entities::NextTo> getNextTo(const QVariant &idRace, const boost::optional<int> &logicalChannel,
                                               bool onlyLapChannels, const boost::optional<int> &bibNumber,
                                               const boost::optional<bool> &forward) override;
    QSharedPointer<Entities::NextTo> existsNextTo(const QVariant &idRace, int bibNumber, int run,
                                                  int logicalChannel) override;
    qint64 setRowIndex(const QVariant &idRace, QSharedPointer<Entities::NextTo> entry) override;

protected:
    void applyDefaultOrder(qx::QxSqlQuery &query) override;

private:
    QSharedPointer<Entities::NextTo> fetchFirst(const qx::QxSqlQuery &query);
};

} // namespace Vq::Kov3::Dal_QxORM
