#pragma once

#include <QObject>
#include <QVariant>

namespace Vq::Kov3::UI {

class RunningRace;

// The group bibs of the open race for QML. Stands in for the race data models: it loads nothing yet; refresh is where a caller asks for a reload.
class GroupBibsListModelEx : public QObject
{
    Q_OBJECT

public:
    explicit GroupBibsListModelEx(RunningRace *race, QObject *parent = nullptr);
    ~GroupBibsListModelEx() override;

    RunningRace *race() const { return m_race; }
    void refresh() { ++m_refreshCount; }
    int refreshCount() const { return m_refreshCount; }

private:
    RunningRace *m_race;
    int m_refreshCount = 0;
};

} // namespace Vq::Kov3::UI
