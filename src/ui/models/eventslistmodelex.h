#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QVariant>

#include <boost/optional.hpp>

namespace Vq::Kov3::Entities {
class Event;
}

namespace Vq::Kov3::UI {

class RunningRace;

// What a search over the race's events looks for, and where it stands.
struct EventSearch
{
    QSharedPointer<Entities::Event> cursor;
    QSharedPointer<Entities::Event> stop;
    int direction = 0; // 0 forward, 1 backward
    int bibNumber = 0; // 0: any
    int run = 0;       // 0: any
    uint logicalChannel = 65531;
    uint physicalChannel = 65535;
    qulonglong andBits = 0;
    qulonglong nandBits = 0;
};

// The part of a run's result that callers here read.
struct RunResult
{
    boost::optional<qint64> netTime;
};

// The events of the open race for QML. Stands in for the race data models: it loads nothing yet; refresh is where a caller asks for a reload.
class EventsListModelEx : public QObject
{
    Q_OBJECT

public:
    explicit EventsListModelEx(RunningRace *race, QObject *parent = nullptr);
    ~EventsListModelEx() override;

    RunningRace *race() const { return m_race; }
    void refresh() { ++m_refreshCount; }
    int refreshCount() const { return m_refreshCount; }

    // The event search of the events model; until that model lands the race
    // has no events to search, so nothing is found.
    boost::optional<int> getMaxLogicalChannel(uint run, int bibNumber, qulonglong extraExcludedBits,
                                              qulonglong requiredBits) const;
    void initEventSearch(EventSearch &search, int direction) const;
    QSharedPointer<Entities::Event> findEvent(EventSearch &search, bool wrap) const;
    RunResult calcRunResult(const QSharedPointer<Entities::Event> &event) const;
    QSharedPointer<Entities::Event> move(const QSharedPointer<Entities::Event> &event, int offset) const;
    QSharedPointer<Entities::Event> last() const;

private:
    RunningRace *m_race;
    int m_refreshCount = 0;
};

} // namespace Vq::Kov3::UI
