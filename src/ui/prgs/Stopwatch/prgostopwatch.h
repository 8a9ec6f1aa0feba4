#pragma once

#include <QObject>
#include <QVariant>

namespace Vq::Kov3::UI {

class RunningRace;

// The stopwatch program object. Stands in for the stopwatch program: it answers the calls the open race makes and runs no worker yet.
class PrgOStopwatch : public QObject
{
    Q_OBJECT

public:
    explicit PrgOStopwatch(RunningRace *race, QObject *parent = nullptr);
    ~PrgOStopwatch() override;

    RunningRace *race() const { return m_race; }
    void setConfiguration();
    void printRaceHeader(bool isNewRace);
    void closeThreads();
    void suspendThread() { m_suspended = true; }
    void resumeThread() { m_suspended = false; }
    bool isSuspended() const { return m_suspended; }
    void saveCategory();

private:
    RunningRace *m_race;
    bool m_suspended = false;
};

} // namespace Vq::Kov3::UI
