#pragma once

#include <QObject>
#include <QVariant>

namespace Vq::Kov3::UI {

class RunningRace;

// The backup program object. Stands in for the backup program: it answers the calls the open race makes and runs no worker yet.
class PrgOBackup : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool checkEventExist MEMBER checkEventExist)
    Q_PROPERTY(int timeToConfirm MEMBER timeToConfirm)
    Q_PROPERTY(bool isAlwaysInEdit MEMBER isAlwaysInEdit)
    Q_PROPERTY(bool isPrintTimeImmediately MEMBER isPrintTimeImmediately)
    Q_PROPERTY(int bibMode MEMBER bibMode)
    Q_PROPERTY(bool isSTNEnabled MEMBER isSTNEnabled)

public:
    explicit PrgOBackup(RunningRace *race, QObject *parent = nullptr);
    ~PrgOBackup() override;

    RunningRace *race() const { return m_race; }
    void setConfiguration();
    void printRaceHeader(bool isNewRace);
    void closeThreads();
    void onQuitFromSettings();

    // The program's own race parameters (event check, confirmation, edit, printout, bibs).
    bool checkEventExist = false;
    int timeToConfirm = 6;
    bool isAlwaysInEdit = false;
    bool isPrintTimeImmediately = false;
    int bibMode = 0;
    bool isSTNEnabled = false;

private:
    RunningRace *m_race;
};

} // namespace Vq::Kov3::UI
