#include "startinglistsbiz.h"

#include "startinglistsdal_qxorm.h"

namespace Vq::Kov3::Biz {

StartingListsBiz::StartingListsBiz()
    : BaseBiz(QSharedPointer<Dal_QxORM::StartingListsDal>::create())
{
}

int StartingListsBiz::count(const QVariant &idRace, int run)
{
    VQ_BIZ_FORWARD(dal->count(idRace, run))
}

void StartingListsBiz::deleteByRace(const QVariant &idRace)
{
    VQ_BIZ_FORWARD(dal->deleteByRace(idRace))
}

void StartingListsBiz::deleteByRun(const QVariant &idRace, int run)
{
    VQ_BIZ_FORWARD(dal->deleteByRun(idRace, run))
}

// The DAO takes the reference before the run.
StartingListsBiz::StartingListList StartingListsBiz::getAllBibNumberFromReferenceGundersen(const QVariant &idRace,
                                                                                            int run, int reference)
{
    VQ_BIZ_FORWARD(dal->getAllBibNumberFromReferenceGundersen(idRace, reference, run))
}

StartingListsBiz::StartingListPtr StartingListsBiz::getElement(const QVariant &idRace, int bibNumber, int run,
                                                               const boost::optional<int> &heat)
{
    VQ_BIZ_FORWARD(dal->getElement(idRace, bibNumber, run, heat))
}

int StartingListsBiz::getMaxRowIndexByRun(const QVariant &idRace, int run)
{
    VQ_BIZ_FORWARD(dal->getMaxRowIndexByRun(idRace, run))
}

StartingListsBiz::StartingListPtr StartingListsBiz::getNextAutoStart(const QVariant &idRace)
{
    VQ_BIZ_FORWARD(dal->getNextAutoStart(idRace))
}

StartingListsBiz::StartingListList StartingListsBiz::listFilter(const QVariant &idRace,
                                                                const boost::optional<int> &run,
                                                                const boost::optional<int> &heat, bool notStartedOnly)
{
    VQ_BIZ_FORWARD(dal->listFilter(idRace, run, heat, notStartedOnly))
}

void StartingListsBiz::removeEmptyValues()
{
    VQ_BIZ_FORWARD(dal->removeEmptyValues())
}

} // namespace Vq::Kov3::Biz
