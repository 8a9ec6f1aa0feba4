#pragma once

#include <QObject>
#include <QVariant>

namespace Vq::Kov3::UI {

class RunningRace;

// The GSM modem of the open race. Stands in for the modem work.
class Modem : public QObject
{
    Q_OBJECT

public:
    explicit Modem(RunningRace *race, QObject *parent = nullptr);
    ~Modem() override;

    RunningRace *race() const { return m_race; }

private:
    RunningRace *m_race;
};

} // namespace Vq::Kov3::UI
