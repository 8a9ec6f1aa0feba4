#pragma once

#include <QObject>
#include <QVariant>

namespace Vq::Kov3::UI {

class RunningRace;
class RunningDisplayboard;

// The displayboards of the open race. Stands in for the displayboard work.
class DisplayboardsListModelEx : public QObject
{
    Q_OBJECT

public:
    explicit DisplayboardsListModelEx(RunningRace *race, RunningDisplayboard *displayboard, QObject *parent = nullptr);
    ~DisplayboardsListModelEx() override;

    RunningRace *race() const { return m_race; }
    void refresh() {}

private:
    RunningRace *m_race;
};

} // namespace Vq::Kov3::UI
