#pragma once

#include <QObject>
#include <QVariant>

namespace Vq::Kov3::UI {

class RunningRace;

// The backup program object. Stands in for the backup program: it answers the calls the open race makes and runs no worker yet.
class PrgOBackup : public QObject
{
    Q_OBJECT

public:
    explicit PrgOBackup(RunningRace *race, QObject *parent = nullptr);
    ~PrgOBackup() override;

    RunningRace *race() const { return m_race; }
    void setConfiguration();
    void printRaceHeader(bool isNewRace);
    void closeThreads();
    void onQuitFromSettings();

private:
    RunningRace *m_race;
};

} // namespace Vq::Kov3::UI
