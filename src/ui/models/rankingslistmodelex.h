#pragma once

#include <QObject>
#include <QRecursiveMutex>
#include <QVariant>

#include <atomic>

namespace Vq::Kov3::UI {

class RunningRace;
struct Result;

// A ranking of the open race (the real-time one or one on demand). Stands in for the ranking models: no computation yet.
class RankingsListModelEx : public QObject
{
    Q_OBJECT

public:
    explicit RankingsListModelEx(RunningRace *race, const QVariant &rankingSet, bool isRealTime, bool isFiltered, QObject *parent = nullptr);
    ~RankingsListModelEx() override;

    RunningRace *race() const { return m_race; }
    QVariant rankingSet() const { return m_rankingSet; }
    void redoRanking(bool isRefreshAthletes, bool isResetFilters) { Q_UNUSED(isRefreshAthletes) Q_UNUSED(isResetFilters) ++m_redoCount; }
    void stopRanking() {}
    int redoCount() const { return m_redoCount; }
    bool isEnabled = false;
    // The logical channel the real-time ranking ranks on.
    int rankLogicalChannel = 65535;
    // Incremental ranking of one athlete; the new position, 0 when nothing was
    // ranked. Until the ranking is computed, the call is noted and ranks only
    // while the ranking is enabled.
    int rankDisplay(const Result &result, int displayMode);
    // Removes the athlete's rows of a channel; whether the ranking changed.
    bool rankPurge(uint bibNumber, uint run, uint logicalChannel, bool refresh, bool wait);

    // The rows lock and the ranked count that the displayboard rotation reads.
    // Until the rankings are computed the count is what setCountAll gave.
    void lock() const { m_lock.lock(); }
    void unlock() const { m_lock.unlock(); }
    int countAll() const { return m_countAll.load(); }
    bool isEmpty() const { return m_countAll.load() == 0; }
    void setCountAll(int count) { m_countAll.store(count); }

private:
    mutable QRecursiveMutex m_lock;
    std::atomic<int> m_countAll {0};
    RunningRace *m_race;
    QVariant m_rankingSet;
    int m_redoCount = 0;
};

} // namespace Vq::Kov3::UI
