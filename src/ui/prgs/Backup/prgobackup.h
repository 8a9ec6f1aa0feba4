#pragma once

#include "bkenum.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <boost/optional.hpp>

#include <memory>

namespace Vq::Kov3::UI {

class RunningRace;
class OBackupThread;
class VqTimer;

// The backup program: a time-of-day memory. Every impulse becomes an event at
// once and the operator gives it a bib, beforehand (the current bib) or within
// the confirmation window that the edit timer times. This object holds the
// program's settings, presets the race, refreshes the memory counters, the
// confirmation gauge and the start light, prints its part of the race header,
// and runs the worker that does the timing in its own thread.
class PrgOBackup : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool checkEventExist READ getCheckEventExist WRITE setCheckEventExist NOTIFY checkEventExistChanged)
    Q_PROPERTY(bool isSTNEnabled READ getIsSTNEnabled WRITE setIsSTNEnabled NOTIFY isSTNEnabledChanged)
    Q_PROPERTY(int timeToConfirm READ getTimeToConfirm WRITE setTimeToConfirm NOTIFY timeToConfirmChanged)
    Q_PROPERTY(bool isUsingBibs READ getIsUsingBibs NOTIFY isUsingBibsChanged)
    Q_PROPERTY(bool isAlwaysInEdit READ getIsAlwaysInEdit WRITE setIsAlwaysInEdit NOTIFY isAlwaysInEditChanged)
    Q_PROPERTY(bool isPrintTimeImmediately READ getIsPrintTimeImmediately WRITE setIsPrintTimeImmediately NOTIFY
                   isPrintTimeImmediatelyChanged)
    Q_PROPERTY(int bibMode READ getBibMode WRITE setBibMode NOTIFY bibModeChanged)
    Q_PROPERTY(int currentUiStatus READ getCurrentUiStatus WRITE setCurrentUiStatus NOTIFY currentUIStatusChanged)

public:
    explicit PrgOBackup(RunningRace *race, QObject *parent = nullptr);
    ~PrgOBackup() override;

    RunningRace *race() const { return m_race; }
    OBackupThread *worker() const { return m_worker; }
    VqTimer *editTimer() const { return m_editTimer.get(); }
    // The bib the next impulse gets, for the start light; none without a worker.
    boost::optional<int> currentBib() const;

    Q_INVOKABLE void init(QObject *form);
    Q_INVOKABLE void setIdConfiguration(const QString &idConfiguration);
    Q_INVOKABLE void setConfiguration();
    Q_INVOKABLE bool checkQuit() { return true; }
    Q_INVOKABLE int searchNextRun(int bibNumber);
    Q_INVOKABLE void resetSetCurrentUiStatus();

    void closeThreads();
    void printRaceHeader(bool withName);
    // Every 100 ms in the cyclic handler's thread: memory, gauge, start light.
    void refreshStatus(unsigned slot);

    bool getCheckEventExist() const { return checkEventExist; }
    void setCheckEventExist(bool value);
    bool getIsSTNEnabled() const { return isSTNEnabled; }
    void setIsSTNEnabled(bool value);
    int getTimeToConfirm() const { return timeToConfirm; }
    void setTimeToConfirm(int value);
    bool getIsUsingBibs() const { return configuration == 0; }
    bool getIsAlwaysInEdit() const { return isAlwaysInEdit; }
    void setIsAlwaysInEdit(bool value);
    bool getIsPrintTimeImmediately() const { return isPrintTimeImmediately; }
    void setIsPrintTimeImmediately(bool value);
    int getBibMode() const { return bibMode; }
    void setBibMode(int value);
    int getCurrentUiStatus() const { return currentUiStatus; }
    void setCurrentUiStatus(int value);

    // The settings; the open race loads and saves the stored ones directly as
    // race parameters. The worker reads them as plain values.
    bool checkEventExist = true;
    bool isSTNEnabled = false;
    int timeToConfirm = 0;
    bool isAlwaysInEdit = true;
    bool isPrintTimeImmediately = false;
    int bibMode = BKEnum::BIB_MODE_INCREASE_BIB;
    int currentUiStatus = BKEnum::STATUS_SELECTED_BIB_NUMBER;
    // Both presets of the program use bibs.
    int configuration = 0;

public Q_SLOTS:
    void onQuitFromSettings();
    void onQmlDestroyed(QObject *obj) { Q_UNUSED(obj) }

Q_SIGNALS:
    void timerGaugeChanged(int value, int maxValue);
    void memoryChanged(QString text);
    void logicalChannelChanged(int logicalChannel);
    void bibNumberChanged(QString text);
    void timeChanged(QString text);
    void runChanged(QString text);
    void timeWithTimerChanged(QString text);
    void closing();
    void configurationChanged();
    void semaGreenChanged(bool isOn);
    void semaYellowChanged(bool isOn);
    void semaRedChanged(bool isOn);
    void semaTimeChanged(QString text);
    void semaPixelsChanged(int pixels);
    void checkEventExistChanged();
    void isSTNEnabledChanged();
    void timeToConfirmChanged();
    void isUsingBibsChanged();
    void isAlwaysInEditChanged();
    void isPrintTimeImmediatelyChanged();
    void bibModeChanged();
    void currentUIStatusChanged();

private:
    QString configurationCode() const;
    void applyPreset();
    void applyConfigurationCode(const QString &code);
    void resetStatusCache();
    void stopStatusRefresh();

    RunningRace *m_race = nullptr;
    QPointer<QObject> m_form;
    OBackupThread *m_worker = nullptr;
    std::unique_ptr<VqTimer> m_editTimer;
    QList<QMetaObject::Connection> m_formConnections;
    // What refreshStatus last sent; used only in the cyclic handler's thread.
    int m_lastLive = -1;
    int m_lastLocked = -1;
    bool m_lastLinesActive = false;
    boost::optional<int> m_lastGauge;
    boost::optional<int> m_lastSemaColour;
    boost::optional<QString> m_lastSemaText;
    boost::optional<int> m_lastSemaPixels;
};

} // namespace Vq::Kov3::UI
