#include "eventslistmodelex.h"

namespace Vq::Kov3::UI {

EventsListModelEx::EventsListModelEx(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
}

EventsListModelEx::~EventsListModelEx() = default;
boost::optional<int> EventsListModelEx::getMaxLogicalChannel(uint run, int bibNumber, qulonglong extraExcludedBits,
                                                             qulonglong requiredBits) const
{
    Q_UNUSED(run)
    Q_UNUSED(bibNumber)
    Q_UNUSED(extraExcludedBits)
    Q_UNUSED(requiredBits)
    return boost::none;
}

void EventsListModelEx::initEventSearch(EventSearch &search, int direction) const
{
    search = EventSearch();
    search.direction = direction;
}

QSharedPointer<Entities::Event> EventsListModelEx::findEvent(EventSearch &search, bool wrap) const
{
    Q_UNUSED(search)
    Q_UNUSED(wrap)
    return {};
}

RunResult EventsListModelEx::calcRunResult(const QSharedPointer<Entities::Event> &event) const
{
    Q_UNUSED(event)
    return {};
}

QSharedPointer<Entities::Event> EventsListModelEx::move(const QSharedPointer<Entities::Event> &event, int offset) const
{
    Q_UNUSED(event)
    Q_UNUSED(offset)
    return {};
}

QSharedPointer<Entities::Event> EventsListModelEx::last() const
{
    return {};
}

} // namespace Vq::Kov3::UI
