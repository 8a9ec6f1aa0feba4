#pragma once

#include <QObject>
#include <QVariant>

namespace Vq::Kov3::UI {

class RunningRace;

// The starting list of the open race for QML (all runs, or one run). Stands in for the race data models: it loads nothing yet.
class StartingListsListModelEx : public QObject
{
    Q_OBJECT

public:
    explicit StartingListsListModelEx(RunningRace *race, bool isNext, QObject *parent = nullptr);
    ~StartingListsListModelEx() override;

    RunningRace *race() const { return m_race; }
    StartingListsListModelEx(RunningRace *race, uint run, bool isNext, QObject *parent = nullptr);
    void refresh() { ++m_refreshCount; }
    int refreshCount() const { return m_refreshCount; }
    uint run() const { return m_run; }
    void setRun(uint run) { m_run = run; }

private:
    RunningRace *m_race;
    int m_refreshCount = 0;
    uint m_run = 0;
};

} // namespace Vq::Kov3::UI
