#pragma once

#include <QObject>
#include <QVariant>

#include <atomic>

namespace Vq::Kov3::UI {

class RunningRace;

// The results of the open race. Stands in for the result models: no background job yet.
class ResultsListModel : public QObject
{
    Q_OBJECT

public:
    explicit ResultsListModel(RunningRace *race, QObject *parent = nullptr);
    ~ResultsListModel() override;

    RunningRace *race() const { return m_race; }
    void clear() {}
    void refresh() {}
    // Counted (from any thread), for the lists that change the athletes under it.
    void refreshAthleteList() { ++m_athleteRefreshes; }
    int athleteRefreshes() const { return m_athleteRefreshes; }
    void closeThread() {}

private:
    RunningRace *m_race;
    std::atomic_int m_athleteRefreshes {0};
};

} // namespace Vq::Kov3::UI
