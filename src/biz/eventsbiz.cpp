#include "eventsbiz.h"

#include "eventsdal_qxorm.h"

namespace Vq::Kov3::Biz {

EventsBiz::EventsBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::EventsDal>::create())
{
}

EventsBiz::EventList EventsBiz::listFilter(const QVariant &idRace, const boost::optional<int> &count,
                                           const boost::optional<int> &offset)
{
    VQ_BIZ_FORWARD(dal->listFilter(idRace, count, offset))
}

int EventsBiz::count(const QVariant &idRace, bool excludeInvalid, const boost::optional<int> &run)
{
    VQ_BIZ_FORWARD(dal->count(idRace, excludeInvalid, run))
}

EventsBiz::EventList EventsBiz::findEvents(const EventQuery &query, const QStringList &orderBy, bool ascending,
                                           const boost::optional<int> &limit)
{
    VQ_BIZ_FORWARD(dal->findEvents(query, orderBy, ascending, limit))
}

EventsBiz::EventPtr EventsBiz::findFirstEvent(const EventQuery &query, const QStringList &orderBy, bool ascending)
{
    VQ_BIZ_FORWARD(dal->findFirstEvent(query, orderBy, ascending))
}

EventsBiz::EventPtr EventsBiz::findEvent(const QVariant &idEvent, bool withRelations)
{
    VQ_BIZ_FORWARD(dal->findEvent(idEvent, withRelations))
}

EventsBiz::EventList EventsBiz::listRunningEvents(const QVariant &idRace, bool groupStart, bool byGroup,
                                                  bool groupsPerRun, bool forerunner, const boost::optional<int> &run,
                                                  const boost::optional<int> &logicalChannel,
                                                  const boost::optional<int> &channelStep)
{
    VQ_BIZ_FORWARD(
        dal->listRunningEvents(idRace, groupStart, byGroup, groupsPerRun, forerunner, run, logicalChannel, channelStep))
}

bool EventsBiz::isRunning(const QVariant &idRace, int bibNumber, int run, const boost::optional<int> &logicalChannel,
                          bool groupStart, bool forerunner, bool groupsPerRun)
{
    VQ_BIZ_FORWARD(dal->isRunning(idRace, bibNumber, run, logicalChannel, groupStart, forerunner, groupsPerRun))
}

int EventsBiz::getChallengeNumber(const QVariant &idRace, int run, qint64 nandBits, qint64 andBits)
{
    VQ_BIZ_FORWARD(dal->getChallengeNumber(idRace, run, nandBits, andBits))
}

int EventsBiz::getMaxAuxValue(const QVariant &idRace, int run, int bibNumber, qint64 nandBits, qint64 andBits)
{
    VQ_BIZ_FORWARD(dal->getMaxAuxValue(idRace, run, bibNumber, nandBits, andBits))
}

boost::optional<int> EventsBiz::getMaxLogicalChannel(const QVariant &idRace, int run, int bibNumber, qint64 nandBits,
                                                     qint64 andBits)
{
    VQ_BIZ_FORWARD(dal->getMaxLogicalChannel(idRace, run, bibNumber, nandBits, andBits))
}

int EventsBiz::getMaxBibNumberStarted(const QVariant &idRace, int run, qint64 nandBits, qint64 andBits)
{
    VQ_BIZ_FORWARD(dal->getMaxBibNumberStarted(idRace, run, nandBits, andBits))
}

int EventsBiz::getNumberOfPassages(const QVariant &idRace, int run, int logicalChannel, qint64 nandBits,
                                   qint64 andBits)
{
    VQ_BIZ_FORWARD(dal->getNumberOfPassages(idRace, run, logicalChannel, nandBits, andBits))
}

bool EventsBiz::existsEvent(const EventQuery &query)
{
    VQ_BIZ_FORWARD(dal->existsEvent(query))
}

QList<Dal::EventsDal::EventKey> EventsBiz::listKeys()
{
    VQ_BIZ_FORWARD(dal->listKeys())
}

} // namespace Vq::Kov3::Biz
