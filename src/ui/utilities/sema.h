#pragma once

#include <QObject>
#include <QVariant>

namespace Vq::Kov3::UI {

class RunningRace;

// The start light of the open race. Stands in for the start-light work: it keeps the sequence state only.
class Sema : public QObject
{
    Q_OBJECT

public:
    explicit Sema(RunningRace *race, QObject *parent = nullptr);
    ~Sema() override;

    RunningRace *race() const { return m_race; }
    void setSequenceStatus(int status) { m_status = status; }
    int sequenceStatus() const { return m_status; }
    void setSequenceActive(bool on, bool isOff)
    {
        m_active = on;
        m_off = isOff;
    }
    bool isSequenceActive() const { return m_active; }

private:
    RunningRace *m_race;
    int m_status = 0;
    bool m_active = false;
    bool m_off = true;
};

} // namespace Vq::Kov3::UI
