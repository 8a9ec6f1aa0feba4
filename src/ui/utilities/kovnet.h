#pragma once

#include <QObject>
#include <QVariant>
#include <QRecursiveMutex>

namespace Vq::Kov3::UI {

class RunningRace;

// The mirroring link of the open race. Stands in for the mirroring work: never active, so nothing is sent.
class KovNet : public QObject
{
    Q_OBJECT

public:
    explicit KovNet(RunningRace *race, QObject *parent = nullptr);
    ~KovNet() override;

    RunningRace *race() const { return m_race; }
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    // Held while race data is prepared for the link.
    QRecursiveMutex &mutex() { return m_mutex; }

private:
    RunningRace *m_race;
    QRecursiveMutex m_mutex;
    bool m_active = false;
};

} // namespace Vq::Kov3::UI
