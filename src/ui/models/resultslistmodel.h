#pragma once

#include <QObject>
#include <QVariant>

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
    // Counted, for the lists that change the athletes under it.
    void refreshAthleteList() { ++m_athleteRefreshes; }
    int athleteRefreshes() const { return m_athleteRefreshes; }
    void closeThread() {}

private:
    RunningRace *m_race;
    int m_athleteRefreshes = 0;
};

} // namespace Vq::Kov3::UI
