#pragma once

#include <QObject>
#include <QVariant>

namespace Vq::Kov3::UI {

class RunningRace;
class RunningDisplayboard;

// The displayboard kinds a race can use. Stands in for the displayboard work.
class AvailableDisplayboardsListModel : public QObject
{
    Q_OBJECT

public:
    explicit AvailableDisplayboardsListModel(RunningRace *race, RunningDisplayboard *displayboard, QObject *parent = nullptr);
    ~AvailableDisplayboardsListModel() override;

    RunningRace *race() const { return m_race; }

private:
    RunningRace *m_race;
};

} // namespace Vq::Kov3::UI
