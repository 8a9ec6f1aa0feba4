#pragma once

#include <QMap>
#include <QObject>
#include <QVariant>

#include <boost/optional.hpp>

namespace Vq::Kov3::UI {

// The serial link (a TCP server in the emulator). The link itself comes with
// the serial work; until then the application's calls only reach these entry
// points, and the race's output settings are kept here.
class Serial : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isTimeOnline MEMBER isTimeOnline)
    Q_PROPERTY(bool isTotalTimeOnline MEMBER isTotalTimeOnline)
    Q_PROPERTY(bool isRunTimeOnline MEMBER isRunTimeOnline)
    Q_PROPERTY(bool isLapTimeOnline MEMBER isLapTimeOnline)
    Q_PROPERTY(bool isSkippedOnline MEMBER isSkippedOnline)
    Q_PROPERTY(bool isSpeedOnline MEMBER isSpeedOnline)
    Q_PROPERTY(bool isTimeOffline MEMBER isTimeOffline)
    Q_PROPERTY(bool isTotalTimeOffline MEMBER isTotalTimeOffline)
    Q_PROPERTY(bool isRunTimeOffline MEMBER isRunTimeOffline)
    Q_PROPERTY(bool isLapTimeOffline MEMBER isLapTimeOffline)
    Q_PROPERTY(bool isNpNaSqOffline MEMBER isNpNaSqOffline)
    Q_PROPERTY(bool isSkippedOffline MEMBER isSkippedOffline)
    Q_PROPERTY(bool isSpeedOffline MEMBER isSpeedOffline)
    Q_PROPERTY(QVariant runOffline READ getRunOffline)
    Q_PROPERTY(QVariant groupOffline READ getGroupOffline)
    Q_PROPERTY(int outputProtocol MEMBER outputProtocol)
    Q_PROPERTY(int usbDataTransferMode MEMBER usbDataTransferMode)

public:
    explicit Serial(QObject *parent = nullptr);

    void loadGlobalSettings();
    void resetToDefault();
    // Hands the race's output settings just read to the link; nothing to do
    // on the desktop.
    void applyRaceParameters();

    // The race whose output the link sends; null when no race is open.
    void setCurrentRace(QObject *race) { m_currentRace = race; }
    QObject *currentRace() const { return m_currentRace; }

    QVariant getRunOffline() const { return runOffline ? QVariant(*runOffline) : QVariant(); }
    QVariant getGroupOffline() const { return groupOffline ? QVariant(*groupOffline) : QVariant(); }
    // Per serial type; a type without an entry reads as off / 0.
    Q_INVOKABLE bool getPcOnlineOn(uint index) const { return pcOnlineOn.value(index, false); }
    Q_INVOKABLE void setPcOnlineOn(uint index, bool value) { pcOnlineOn.insert(index, value); }
    Q_INVOKABLE bool getPcOfflineOn(uint index) const { return pcOfflineOn.value(index, false); }
    Q_INVOKABLE void setPcOfflineOn(uint index, bool value) { pcOfflineOn.insert(index, value); }
    Q_INVOKABLE int getSerialDataType(uint index) const { return serialDataType.value(index, 0); }
    Q_INVOKABLE void setSerialDataType(uint index, int value) { serialDataType.insert(index, value); }
    Q_INVOKABLE int getSerialTickType(uint index) const { return serialTickType.value(index, 0); }
    Q_INVOKABLE void setSerialTickType(uint index, int value) { serialTickType.insert(index, value); }
    Q_INVOKABLE int getSerialSpeed(uint index) const { return serialSpeed.value(index, 0); }
    Q_INVOKABLE void setSerialSpeed(uint index, int value) { serialSpeed.insert(index, value); }

    bool isTimeOnline = true;
    bool isTotalTimeOnline = true;
    bool isRunTimeOnline = true;
    bool isLapTimeOnline = false;
    bool isSkippedOnline = false;
    bool isSpeedOnline = false;
    boost::optional<uint> runOffline;
    boost::optional<uint> groupOffline;
    bool isTimeOffline = true;
    bool isTotalTimeOffline = true;
    bool isRunTimeOffline = true;
    bool isLapTimeOffline = false;
    bool isNpNaSqOffline = false;
    bool isSkippedOffline = false;
    bool isSpeedOffline = false;
    QMap<uint, bool> pcOnlineOn;
    QMap<uint, bool> pcOfflineOn;
    QMap<uint, int> serialDataType;
    QMap<uint, int> serialTickType;
    QMap<uint, int> serialSpeed;
    // Output records sent; back to 0 after 999999.
    uint recordCounter = 0;
    int outputProtocol = 5;
    int usbDataTransferMode = 0;

private:
    QObject *m_currentRace = nullptr;
};

} // namespace Vq::Kov3::UI
