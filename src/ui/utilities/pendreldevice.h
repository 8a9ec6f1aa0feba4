#pragma once

#include "sema.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <optional>

namespace Vq::Kov3::UI {

// The display clock: the one object through which the program commands the
// clock (JSON frames between TAB and STX) and learns its state from the
// clock's own messages, which the serial input hands over. One command is in
// flight at a time; the others wait in their order until the clock
// acknowledges the head or the reply time-out empties the queue.
class PendrelDevice : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString selectedDeviceAddress READ getSelectedDeviceAddress WRITE setSelectedDeviceAddress NOTIFY
                   selectedDeviceAddressChanged)

public:
    static constexpr int DefaultReplyTimeoutMs = 10000;
    // The largest clock frame the serial input collects; longer ones are dropped.
    static constexpr int MaximumFrameLength = 64 * 1024;
    // The display-board mode the clock reports for "Displayboard".
    static constexpr int PENDREL_DISPLAYBOARD_MODE = 1;

    // Where a frame's bytes leave. path 1 is the radio link to one device
    // (address given), path 2 the displayboard channel. The application's
    // routes are used unless a test sets its own.
    struct Routes
    {
        std::function<bool()> gateOpen;
        std::function<bool()> deviceLink;
        std::function<void(const QByteArray &bytes, const QString &address)> sendToDevice;
        // False when the displayboard channel cannot take the frame now.
        std::function<bool(const QByteArray &bytes)> sendToBoards;
    };

    // The routes of the running program: its device link, its open race's boards.
    static Routes applicationRoutes();

    explicit PendrelDevice(QObject *parent = nullptr);

    QString getSelectedDeviceAddress() const;
    void setSelectedDeviceAddress(const QString &address);
    void setRoutes(const Routes &routes) { m_routes = routes; }
    void setReplyTimeoutMs(int ms);
    int replyTimeoutMs() const { return m_replyTimeoutMs; }
    int queuedCommands() const;

    static bool hasValue(const QJsonValue &value);

    // ---- the link ----
    QString convertToJSonString(const QString &section, const QJsonObject &params, bool framed);
    void sendCommand(const QString &message, const QString &deviceAddress);
    void acknowledgeCommand(const QString &id, const QString &section, const QJsonArray &data);
    void checkError(const QString &section, const QJsonArray &data);
    static QJsonArray sequenceToJsonArray(const QList<SemaInterval> &sequence);

    // ---- the clock's data messages ----
    void convertJSonArray(const QString &section, const QJsonArray &data, const QString &address);
    // Empty when the message may be applied; otherwise why it is refused.
    static QString validateMessage(const QString &section, const QJsonArray &data);

    // ---- commands used by the start light ----
    void setSequence(const QString &sequenceId, const QString &sequenceName, const QList<SemaInterval> &sequence);
    void setStartSequence(int sequenceMode, const QString &startTime, const QString &startDate,
                          const QString &repetitionTime, const QString &sequenceId, const QString &sequenceName,
                          const QList<SemaInterval> &sequence, bool withSequence, const QString &bibNumber,
                          bool withBibNumber);

    // QML maps to intervals and starting-list rows.
    static QList<SemaInterval> intervalsFromQml(const QVariantList &list);
    static QJsonArray startingListFromQml(const QVariantList &list);

    Q_INVOKABLE void getStatus(const QString &deviceAddress = QString());
    Q_INVOKABLE void setCurrentSequenceId(const QString &sequenceId);
    Q_INVOKABLE void getCurrentSequenceId();
    Q_INVOKABLE void setCurrentSequenceName(const QString &sequenceName);
    Q_INVOKABLE void getCurrentSequenceName();
    Q_INVOKABLE void stopSequence();
    Q_INVOKABLE void pauseSequence();
    Q_INVOKABLE void restartSequence();
    Q_INVOKABLE void getWifiEnabled();
    Q_INVOKABLE void setNetwork(const QString &networkName, const QString &password);
    Q_INVOKABLE void getNetworkList();
    Q_INVOKABLE void enableWifi(bool enable);
    Q_INVOKABLE void setSettings(int language, int dateFormat, int timeFormat, int visualizationMode,
                                 bool isHighContrast, bool isTapHandlerEnabled, bool isShowTimeOfDay,
                                 bool isCheckFalseStart, bool isGenerateStart, int offMode, bool isSkipOutOfWindow,
                                 bool isRestartWithNextMinute, int delayFalseStart, int outputSoundVolume,
                                 int displayboardMode, int powerSaveTime, int brightnessMode, int brightness,
                                 int displayboardTimeColor);
    Q_INVOKABLE void getSettings();
    Q_INVOKABLE void getVersionNumber();
    Q_INVOKABLE void getSerialNumber();
    Q_INVOKABLE void setGPSEnabled(bool isEnabled);
    Q_INVOKABLE void getGPSEnabled();
    Q_INVOKABLE void setGPSSyncMode(int gpsSyncMode);
    Q_INVOKABLE void getGPSSyncMode();
    Q_INVOKABLE void setGPSTimeZoneShift(int gpsTimeZoneShift);
    Q_INVOKABLE void getGPSTimeZoneShift();
    Q_INVOKABLE void getAllSequences();
    Q_INVOKABLE void getEthernetSettings();
    Q_INVOKABLE void setEthernetSettings(const QString &address, const QString &netMask, const QString &mode);
    Q_INVOKABLE void getWifiSettings();
    Q_INVOKABLE void setWifiSettings(const QString &address, const QString &netMask, const QString &mode);
    Q_INVOKABLE void clearOldStatus();
    Q_INVOKABLE void setRepetitionTimes(const QString &repetitionTime1, const QString &repetitionTime2,
                                        const QString &repetitionTime3, const QString &repetitionTimeIndex);
    Q_INVOKABLE void getRepetitionTimes();
    Q_INVOKABLE bool saveSequence(const QString &sequenceId, const QString &sequenceName, const QVariantList &list,
                                  const QString &fileName);
    Q_INVOKABLE void setSequenceQML(const QString &sequenceId, const QString &sequenceName, const QVariantList &list);
    Q_INVOKABLE void setTestSequence(const QString &sequenceId, const QString &sequenceName);
    Q_INVOKABLE void deleteSequenceById(const QString &sequenceId);
    Q_INVOKABLE void deleteSequenceByName(const QString &sequenceName);
    Q_INVOKABLE void setSema(int semaColor, int semaSound, const QString &semaText, const QString &showTime,
                             const QString &showDate);
    void setBibNumber(std::optional<uint> bibNumber);
    Q_INVOKABLE void setBibNumber(const QString &bibNumber);
    Q_INVOKABLE void sendText(const QString &text);
    Q_INVOKABLE void setMessage(const QString &text);
    Q_INVOKABLE void deleteStartingListById(const QString &startingListId);
    Q_INVOKABLE void deleteStartingListByName(const QString &startingListName);
    Q_INVOKABLE void setCurrentStartingListId(const QString &startingListId);
    Q_INVOKABLE void getCurrentStartingListId();
    Q_INVOKABLE void setCurrentStartingListName(const QString &startingListName);
    Q_INVOKABLE void getCurrentStartingListName();
    Q_INVOKABLE void setStartingList(const QString &startingListId, const QString &startingListName,
                                     const QVariantList &listStartingList, bool selectStartList = false);
    Q_INVOKABLE void saveStartingList(const QString &startingListId, const QString &startingListName,
                                      const QVariantList &list, const QString &fileName);
    Q_INVOKABLE void sendSetEnabledOutputStatus();
    Q_INVOKABLE void sendSetDisableOutputStatus();

Q_SIGNALS:
    void startTimer();
    void stopTimer();
    void statusChanged(bool newStatus);
    void someError(const QString &err);
    void someMessage(const QString &msg);
    void ipAddressChanged();
    void semaStatus1(const QString &isActive, const QString &timeOfDay, const QString &isRunning,
                     const QString &color, const QString &pixels, const QString &time,
                     const QString &displayboardMode, const QString &bibNumber);
    void semaStatus2(const QString &isSynchronized, bool isGPSEnabled, const QString &isGPSValid,
                     const QString &gpsSynchedStatus, const QString &isGPSSynchedByCountinuos,
                     const QString &gpsNumSatellites);
    void semaStatus3(const QString &address, bool isWifiEnabled, const QString &wifiSignalLevel,
                     const QString &batteryPerc, const QString &isExtSupplyValid, const QString &isLowBattery);
    void eventReceived(const QString &phisicalChannel, const QString &time, const QString &date, bool isAuto,
                       int bibNumber);
    void calibrationReceived(const QString &message, const QString &duration, const QString &remaining);
    void versionNumber(const QString &version);
    void serialNumber(const QString &serialNumber);
    void wifiEnabled(bool enabled);
    void wifiScanResultsDone(const QVariantList &list);
    void sequencesResultsDone(const QVariantList &list);
    void settings1Received(const QVariant &language, const QVariant &dateFormat, const QVariant &timeFormat,
                           const QVariant &visualizationMode, const QVariant &isHighContrast,
                           const QVariant &isTapHandlerEnabled, const QVariant &isShowTimeOfDay,
                           const QVariant &isCheckFalseStart);
    void settings2Received(const QVariant &isGenerateStart, const QVariant &offMode, const QVariant &isSkipOutOfWindow,
                           const QVariant &isRestartWithNextMinute, const QVariant &delayFalseStart);
    void settings3Received(const QVariant &outputSoundVolume, const QVariant &displayboardMode,
                           const QVariant &powerSaveTime, const QVariant &brightnessMode, const QVariant &brightness,
                           const QVariant &displayboardTimeColor);
    void currentSequenceName(const QString &sequenceName);
    void currentSequenceId(const QString &sequenceId);
    void gpsIsEnabled(bool enabled);
    void gpsSyncMode(int syncMode);
    void gpsTimeZoneShift(int timeZoneShift);
    void repetitionTimesReceived(const QString &repetitionTime1, const QString &repetitionTime2,
                                 const QString &repetitionTime3, const QString &repetitionTimeIndex);
    void ethernetSettings(const QString &address, const QString &netMask, const QString &mode);
    void wifiSettings(const QString &address, const QString &netMask, const QString &mode);
    void selectedDeviceAddressChanged();

private:
    struct QueuedCommand
    {
        QString message;
        QString deviceAddress;
    };

    void send(const QString &section, const QJsonObject &params, const QString &deviceAddress);
    QString deviceAddress() const;
    bool gateOpen() const;
    void deliver(const QByteArray &bytes, const QString &address, bool bothPaths);
    void replyTimedOut();
    void armTimer();
    void applyStatus(const QJsonObject &element);
    void emitSettings(const QJsonArray &data);
    static bool writeDocument(const QString &fileName, const QJsonObject &document);

    QString m_selectedDeviceAddress;
    mutable QMutex m_addressLock;
    int m_replyTimeoutMs = DefaultReplyTimeoutMs;

    // The clock's last reported state, written only by the decoder.
    struct StatusCache
    {
        QString isActive, timeOfDay, isRunning, color, pixels, time, displayboardMode, bibNumber;
        QString isSynchronized, isGPSValid, gpsSynchedStatus, isGPSSynchedByCountinuos, gpsNumSatellites;
        QString wifiSignalLevel, batteryPerc, isExtSupplyValid, isLowBattery;
        bool isGPSEnabled = false;
        bool isWifiEnabled = false;
    } m_status;

    mutable QMutex m_sendLock;
    QString m_inFlightId;
    QList<QueuedCommand> m_commandQueue;
    QTimer m_replyTimer;
    Routes m_routes;
};

} // namespace Vq::Kov3::UI
