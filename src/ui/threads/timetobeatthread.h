#pragma once

#include "threadworker.h"

namespace Vq::Kov3::UI {

class RunningRace;

// The worker of the "Time to beat thread". Stands in for the time-to-beat work
// of the programs that use it: it does nothing but end when asked to.
class TimeToBeatThread : public ThreadWorker
{
    Q_OBJECT

public:
    explicit TimeToBeatThread(RunningRace *race, QObject *parent = nullptr);

    RunningRace *race() const { return m_race; }

public Q_SLOTS:
    void process() override;

private:
    RunningRace *m_race;
};

} // namespace Vq::Kov3::UI
