#pragma once

#include "lockeddeque.h"
#include "mailbox.h"
#include "serialenum.h"
#include "serialrunning.h"

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QSharedPointer>
#include <QTcpServer>
#include <QVariant>

#include <boost/optional.hpp>

#include <QAbstractItemModel>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <mutex>

class SocketThread;

namespace Vq::Kov3::Entities {
class Event;
}

namespace Vq::Kov3::UI {

class Clima;
class CyclicHandlerEx;
class EventsListModelEx;
class GroupsListModelEx;
class Modem;
class RankingsListModelEx;
class RunningRace;
class TimerSoftware;
struct Result;

// The device's serial link. On the desktop its only carrier is a TCP server
// on port 21968: every record addressed to the first serial port goes to the
// connected clients, and the bytes each client sends wait in a queue of
// their own for the serial input interpreter. The other ports exist as
// settings only.
//
// Threads: the server, its connections and the per-connection bookkeeping
// live in the GUI thread. Output may be asked for from any thread; it reaches
// the sockets by queued calls. The output choices and per-port settings are
// written by the GUI thread and read by workers, so they are atomics or sit
// behind settingsLock.
// Lock order of the input side: a port's lock, the queue's own lock, the
// input notification mailbox's lock. The queue table's lock only finds or
// makes an entry and is held while taking no other lock.
class Serial : public QTcpServer
{
    Q_OBJECT
    Q_PROPERTY(bool isTimeOnline READ getIsTimeOnline WRITE setIsTimeOnline)
    Q_PROPERTY(bool isTotalTimeOnline READ getIsTotalTimeOnline WRITE setIsTotalTimeOnline)
    Q_PROPERTY(bool isRunTimeOnline READ getIsRunTimeOnline WRITE setIsRunTimeOnline)
    Q_PROPERTY(bool isLapTimeOnline READ getIsLapTimeOnline WRITE setIsLapTimeOnline)
    Q_PROPERTY(bool isSkippedOnline READ getIsSkippedOnline WRITE setIsSkippedOnline)
    Q_PROPERTY(bool isSpeedOnline READ getIsSpeedOnline WRITE setIsSpeedOnline)
    Q_PROPERTY(QVariant runOffline READ getRunOffline WRITE setRunOffline NOTIFY runOfflineChanged)
    Q_PROPERTY(QVariant groupOffline READ getGroupOffline WRITE setGroupOffline NOTIFY groupOfflineChanged)
    Q_PROPERTY(bool isTimeOffline READ getIsTimeOffline WRITE setIsTimeOffline)
    Q_PROPERTY(bool isTotalTimeOffline READ getIsTotalTimeOffline WRITE setIsTotalTimeOffline)
    Q_PROPERTY(bool isRunTimeOffline READ getIsRunTimeOffline WRITE setIsRunTimeOffline)
    Q_PROPERTY(bool isLapTimeOffline READ getIsLapTimeOffline WRITE setIsLapTimeOffline)
    Q_PROPERTY(bool isNpNaSqOffline READ getIsNpNaSqOffline WRITE setIsNpNaSqOffline)
    Q_PROPERTY(bool isSkippedOffline READ getIsSkippedOffline WRITE setIsSkippedOffline)
    Q_PROPERTY(bool isSpeedOffline READ getIsSpeedOffline WRITE setIsSpeedOffline)
    Q_PROPERTY(bool downloadInProgress READ getDownloadInProgress WRITE setDownloadInProgress NOTIFY downloadInProgressChanged)
    Q_PROPERTY(bool isModemHuaweiEnabled READ getIsModemHuaweiEnabled NOTIFY isModemHuaweiEnabledChanged)
    Q_PROPERTY(Vq::Kov3::UI::SerialEnum::ProtocolType outputProtocol READ getOutputProtocol WRITE setOutputProtocol NOTIFY outputProtocolChanged)
    Q_PROPERTY(Vq::Kov3::UI::SerialEnum::USBDataTransferMode usbDataTransferMode READ getUsbDataTransferMode WRITE setUsbDataTransferMode NOTIFY usbDataTransferModeChanged)

public:
    static constexpr quint16 Port = 21968;
    // Each connection's unread input and unsent output; far above the
    // largest list a peer uploads.
    static constexpr qint64 DefaultBufferCap = qint64(16) * 1024 * 1024;
    // The index of the first TCP client; the ports themselves use their type.
    static constexpr quint32 FirstClientIndex = 1000;
    // The application's software timers 20 to 27 time the reads of the ports.
    static constexpr int FirstReadTimer = 20;

    // The per-port settings, one table each.
    enum PortSetting { PcOnlineOn, PcOfflineOn, DataType, TickType, Speed, PortSettingCount };

    explicit Serial(QObject *parent = nullptr);
    ~Serial() override;

    // ---- settings and lifecycle ----
    void loadGlobalSettings();
    void resetToDefault();
    void setCurrentRace(RunningRace *race);
    RunningRace *currentRace() const { return race.load(); }

    SerialEnum::ProtocolType getOutputProtocol() const { return outputProtocol.load(); }
    void setOutputProtocol(SerialEnum::ProtocolType protocol);
    SerialEnum::USBDataTransferMode getUsbDataTransferMode() const { return usbDataTransferMode.load(); }
    void setUsbDataTransferMode(SerialEnum::USBDataTransferMode mode);
    Q_INVOKABLE QString getOutputProtocolName() const;

    // ---- output choices ----
    bool getIsTimeOnline() const { return isTimeOnline; }
    void setIsTimeOnline(bool value) { isTimeOnline = value; }
    bool getIsTotalTimeOnline() const { return isTotalTimeOnline; }
    void setIsTotalTimeOnline(bool value) { isTotalTimeOnline = value; }
    bool getIsRunTimeOnline() const { return isRunTimeOnline; }
    void setIsRunTimeOnline(bool value) { isRunTimeOnline = value; }
    bool getIsLapTimeOnline() const { return isLapTimeOnline; }
    void setIsLapTimeOnline(bool value) { isLapTimeOnline = value; }
    bool getIsSkippedOnline() const { return isSkippedOnline; }
    void setIsSkippedOnline(bool value) { isSkippedOnline = value; }
    bool getIsSpeedOnline() const { return isSpeedOnline; }
    void setIsSpeedOnline(bool value) { isSpeedOnline = value; }
    bool getIsTimeOffline() const { return isTimeOffline; }
    void setIsTimeOffline(bool value) { isTimeOffline = value; }
    bool getIsTotalTimeOffline() const { return isTotalTimeOffline; }
    void setIsTotalTimeOffline(bool value) { isTotalTimeOffline = value; }
    bool getIsRunTimeOffline() const { return isRunTimeOffline; }
    void setIsRunTimeOffline(bool value) { isRunTimeOffline = value; }
    bool getIsLapTimeOffline() const { return isLapTimeOffline; }
    void setIsLapTimeOffline(bool value) { isLapTimeOffline = value; }
    bool getIsNpNaSqOffline() const { return isNpNaSqOffline; }
    void setIsNpNaSqOffline(bool value) { isNpNaSqOffline = value; }
    bool getIsSkippedOffline() const { return isSkippedOffline; }
    void setIsSkippedOffline(bool value) { isSkippedOffline = value; }
    bool getIsSpeedOffline() const { return isSpeedOffline; }
    void setIsSpeedOffline(bool value) { isSpeedOffline = value; }

    // The number, or an invalid QVariant when unset. A null or empty value
    // clears; the change signal follows every write.
    QVariant getRunOffline() const;
    void setRunOffline(const QVariant &value);
    QVariant getGroupOffline() const;
    void setGroupOffline(const QVariant &value);
    boost::optional<uint> runOfflineValue() const;
    boost::optional<uint> groupOfflineValue() const;
    void setRunOfflineValue(boost::optional<uint> value);
    void setGroupOfflineValue(boost::optional<uint> value);

    bool getDownloadInProgress() const { return downloadInProgress; }
    void setDownloadInProgress(bool value);
    bool getIsModemHuaweiEnabled() const { return false; }

    // The running number of the extended records: the value to print, and
    // the counter advanced past it (000000 to 999999, then 0 again). Atomic,
    // so that two outputs never print the same number.
    uint takeRecordCounter();

    // ---- per-port settings (index: a SerialEnum::SerialType) ----
    Q_INVOKABLE bool getPcOnlineOn(uint index) const { return portValue(PcOnlineOn, index) != 0; }
    Q_INVOKABLE void setPcOnlineOn(uint index, bool value) { setPortValue(PcOnlineOn, index, value ? 1 : 0); }
    Q_INVOKABLE bool getPcOfflineOn(uint index) const { return portValue(PcOfflineOn, index) != 0; }
    Q_INVOKABLE void setPcOfflineOn(uint index, bool value) { setPortValue(PcOfflineOn, index, value ? 1 : 0); }
    Q_INVOKABLE int getSerialDataType(uint index) const { return portValue(DataType, index); }
    Q_INVOKABLE void setSerialDataType(uint index, int value) { setPortValue(DataType, index, value); }
    Q_INVOKABLE int getSerialTickType(uint index) const { return portValue(TickType, index); }
    Q_INVOKABLE void setSerialTickType(uint index, int value) { setPortValue(TickType, index, value); }
    Q_INVOKABLE int getSerialSpeed(uint index) const { return portValue(Speed, index); }
    Q_INVOKABLE void setSerialSpeed(uint index, int value);
    Q_INVOKABLE bool checkSerialSpeedMoreThan9600() const;
    // A whole table, for the race parameters; a stored table changes only the ports it names.
    QMap<uint, int> portSettings(PortSetting setting) const;
    void setPortSettings(PortSetting setting, const QMap<uint, int> &values);

    // The bib a record carries for the event: 0 where the backup or PC-online
    // program runs without bibs, the Aux2 number where the simple stopwatch
    // handles bibs itself, else the event's own bib.
    static uint recordBibOf(const RunningRace *race, const Entities::Event &event);
    // The weather values stored with an event, each with the kind letter of
    // its record: '6' air temperature, '7' snow temperature, '8' humidity,
    // 'W' wind speed, 'w' wind direction; absent values are left out.
    struct WeatherMeasure
    {
        char kind = 0;
        double value = 0;
    };
    static QList<WeatherMeasure> weatherMeasuresOf(const QSharedPointer<Entities::Event> &event);
    // The show-jumping records of a finish event, in output order: 'u' the
    // start's time correction, 'G' net time, 'H'/'h' total, 'J'/'j' time
    // penalty, 'I'/'i' fault penalty, 'k' total of the second phase, 'p' the
    // added time (the lower-case letters for events of the run's second phase).
    struct ShowJumpingValue
    {
        char kind = 0;
        qint64 ticks = 0;
    };
    static QList<ShowJumpingValue> showJumpingValuesOf(EventsListModelEx &events,
                                                       const QSharedPointer<Entities::Event> &event);

    // ---- channel masks ----
    static uint channelMaskOfPort(uint type);
    uint getOnlineChannels() const;
    uint getOfflineChannels() const;
    uint getOnlinePCA() const { return onlineBit(SerialEnum::SER_PCA); }
    uint getOnlinePCB() const { return onlineBit(SerialEnum::SER_PCB); }
    uint getOnlineUSB() const { return onlineBit(SerialEnum::SER_USB); }
    uint getOnlineServerTcp() const { return onlineBit(SerialEnum::SERVER_TCP); }
    uint getOnlineBluetooth() const { return onlineBit(SerialEnum::BLUETOOTH); }
    uint getOfflinePCA() const { return offlineBit(SerialEnum::SER_PCA); }
    uint getOfflinePCB() const { return offlineBit(SerialEnum::SER_PCB); }
    uint getOfflineUSB() const { return offlineBit(SerialEnum::SER_USB); }
    uint getOfflineServerTcp() const { return offlineBit(SerialEnum::SERVER_TCP); }
    uint getOfflineBluetooth() const { return offlineBit(SerialEnum::BLUETOOTH); }

    // ---- event output (any thread) ----
    // The records of one stored or changed event with its kind letter:
    // online picks the online channels (else the offline ones), live asks for
    // the time-of-day record, reoutput sends again, for a start, the results
    // of the later events of that bib and run.
    void serial_outEvent(bool online, bool live, const QSharedPointer<Entities::Event> &event, char kind,
                         bool reoutput);
    // The time-of-day record of one event; bibOut and groupOut, when given,
    // receive the bib and group it used.
    void serial_outLive(const QSharedPointer<Entities::Event> &event, char kind, uint *bibOut = nullptr,
                        boost::optional<uint> *groupOut = nullptr);
    // The group (or lane) number printed with an event.
    boost::optional<uint> getGroup(const QSharedPointer<Entities::Event> &event) const;

    // ---- record formats (any thread) ----
    void serial_outRecord(uint channelMask, qint64 ticks, double measurement, uint bib,
                          const boost::optional<uint> &group, uint run, uint physicalChannel, uint logicalChannel,
                          char kind, const boost::optional<qint64> &aux, uint rank, qint64 flags,
                          const QString &text);
    // A memory record (or the protocol's line) to one port, for the requests of a peer.
    void serial_outScheduled(char id, uint sequence, const SerialPortInfo &portInfo, qint64 ticks,
                             double measurement, uint bib, const boost::optional<uint> &group, uint run,
                             uint physicalChannel, uint logicalChannel, char kind, char mark, uint value,
                             const boost::optional<qint64> &aux, qint64 flags, const QString &text);
    void sendZelkEvent(uint channelMask, uint port, char letter, uint bib, const QString &channel,
                       const QString &time, const QString &group, const QString &tail);
    void sendZelkLine(const SerialPortInfo &portInfo, char letter, uint bib, const QString &channel,
                      const QString &time, const QString &group, const QString &tail);
    void sendRadioModemFrame(const boost::optional<char> &kindLetter, bool flag, uint logicalChannel, uint bib,
                             const boost::optional<quint16> &value);
    char getProgramLetter() const;
    // The three-character code of a physical channel; empty when it has none.
    QString channelCode(uint physicalChannel) const;

    // ---- running-time and tick output ----
    // Runs the edit on dynamic output record index (0, 1 or 2) under its lock.
    void withDynamicOutput(int index, const std::function<void(SerialRunning &)> &edit);
    SerialRunning dynamicOutput(int index) const;
    bool startTrackOutput(int track);
    void startTick(int track);
    // One output of a dynamic output record (1 or 2; 0 is the time output's).
    void sendTick(int track);
    // An event of that bib, logical channel and run, with its kind letter
    // and time, is shown to both tracks; async makes an immediate output in
    // the link's own thread.
    void clearDynamicOutput(bool async, uint bibNumber, uint logicalChannel, uint run, char kind,
                            const boost::optional<qint64> &ticks);
    // The running or final time of record 0 (serial_outTime(0, ...)) or of a
    // record the caller owns.
    void serial_outTime(int index, const QString &mode, const QString &text, char value, bool force,
                        bool shortForm);
    void serial_outTime(SerialRunning &record, const QString &mode, const QString &text, char value, bool force,
                        bool shortForm);
    // Stops a track's cyclic output and switches it off (the remote stop command).
    void stopTrackOutput(int track);

    // ---- replays, ranking output and the offline download ----
    Q_INVOKABLE void sendLastEvents(int count = 0);
    Q_INVOKABLE void sendLastEventsWithTimeLimits(int count, const QString &fromTimeString,
                                                  const QString &fromDateString, const QString &toTimeString,
                                                  const QString &toDateString);
    // model: any item model with the roles "RankingPosition", "BibNumber",
    // "Run", "NetTime", "Group" and "Flag" (the ranking proxy or the rankings model).
    Q_INVOKABLE bool serialOutRanking(QAbstractItemModel *proxyModel, int rankingSubTypeTime);
    Q_INVOKABLE void sendOfflineData();
    bool serial_outDownloadEvents(const boost::optional<uint> &run, const boost::optional<uint> &group,
                                  quint64 orBits, quint64 nandBits, uint &counter);
    bool serial_outDownloadJumping(const boost::optional<uint> &run, uint &counter);
    bool serial_outDownloadTimes(const boost::optional<uint> &run, const boost::optional<uint> &group,
                                 char kindLetter, uint &counter);
    // The displayboard's feed of dynamic output record 0: its state (0 idle,
    // 2 running time), and a time line built from a result (mode "a", "b",
    // "c", "t", second text "0" or "p"/"P", track letter 0, 'R' or 'B'; flag
    // forces every port with ticks, group picks the short bib field). The
    // result's RunTime is the time shown.
    void setRunningTimeState(int state);
    int runningTimeState() const;
    void serial_outTime(const Result &record, const QString &mode, const QString &second, char track, int flag,
                        bool group);
    // Whether output number 1 to 7 (a port type) sends time lines: its tick
    // type is not SER_TICK_DISABLED.
    bool hasOutputProtocol(int number) const;

    // ---- text output (any thread) ----
    void serialOutText(uint channelMask, uint port, const QString &text);
    // Records as bytes (Latin-1), so that every character is one byte on the line.
    void serialOutBytes(uint channelMask, uint port, const QByteArray &bytes);
    void serial_out(const SerialPortInfo &portInfo, const char *format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;
    void serial_out(uint channelMask, uint port, const char *format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 4, 5)))
#endif
        ;
    // App-link frames: to the connection in app mode only.
    void writeSocketData(const QByteArray &data);
    // A desktop has no radio carrier for the device commands.
    void sendBTDeviceFrame(const QByteArray &frame, const QString &deviceType, const QString &address);
    // Names and the radio link's transfer unit of real ports; none here (callers use 20 for 0).
    QString portName(quint32 port) const;
    int btMtu() const { return 0; }
    Q_INVOKABLE void sendSetBibNumber(uint bibNumber);

    // ---- app mode: one connection at a time speaks the app link ----
    // Called by the app link when a request arrives on a connection; that
    // connection's bytes stop reaching the interpreter and its queued bytes are dropped.
    void setAppMode(quint32 connection);
    bool isAppMode() const { return appConnection.load() != 0; }
    quint32 getAppConnection() const { return appConnection.load(); }
    bool isAppConnected() const { return appConnected.load(); }
    int clientCount() const;
    bool isClientConnected(quint32 connection) const;

    // ---- input queues: what the peers send, read byte by byte by the input interpreter ----
    void receiveSocketData(const QByteArray &data);
    void receiveSocketData(quint32 connection, const QByteArray &data);
    Q_INVOKABLE bool readTextFile(const QString &fileName);
    void putReceivedData(quint32 port, const char *data, qsizetype length);
    bool getChar(quint32 port, char &out);
    void ungetChar(quint32 port, char byte);
    void ungetBytes(quint32 port, const LockedDeque<char> &source, qsizetype count);
    bool isInputEmpty(quint32 port) const;
    void clearInput(quint32 port);
    void postInput(const boost::optional<SerialPortInfo> &portInfo);
    qsizetype inputSize(quint32 port) const;
    bool hasInputQueue(quint32 port) const { return findQueue(port) != nullptr; }
    // Woken by every block of input; the interpreter takes its items.
    Mailbox<boost::optional<SerialPortInfo>> &inputMailbox() { return m_inputMailbox; }

    // The application's software timer that times the reads of a port type
    // (the first port's for any type not listed); none for text-file input.
    static int readTimerIndex(uint type);
    TimerSoftware *readTimer(uint type) const;

    // Caps of each connection's unread input and unsent output (tests lower them).
    void setBufferCap(qint64 bytes) { m_bufferCap = bytes; }
    qint64 bufferCap() const { return m_bufferCap; }

    // ---- output choices (atomics: written by the GUI thread, read by workers) ----
    std::atomic<bool> isTimeOnline {true};
    std::atomic<bool> isTotalTimeOnline {true};
    std::atomic<bool> isRunTimeOnline {true};
    std::atomic<bool> isLapTimeOnline {false};
    std::atomic<bool> isSkippedOnline {false};
    std::atomic<bool> isSpeedOnline {false};
    std::atomic<bool> isTimeOffline {true};
    std::atomic<bool> isTotalTimeOffline {true};
    std::atomic<bool> isRunTimeOffline {true};
    std::atomic<bool> isLapTimeOffline {false};
    std::atomic<bool> isNpNaSqOffline {true};
    std::atomic<bool> isSkippedOffline {false};
    std::atomic<bool> isSpeedOffline {false};
    std::atomic<uint> recordCounter {0};

    // Serialises the group-start output jobs.
    QMutex groupStartLock;

    // References the output reads, refreshed when the race builds or releases its models.
    QPointer<EventsListModelEx> eventsModel;
    QPointer<GroupsListModelEx> groupsModel;
    QPointer<RankingsListModelEx> realTimeRankingModel;
    QPointer<Modem> modem;
    QPointer<Clima> clima;
    QPointer<CyclicHandlerEx> cyclicHandler;

Q_SIGNALS:
    void newText(const QString &text);
    void openWaitPlease(const QString &text);
    void openWaitPlease();
    void closeWaitPlease();
    void showTitleFormMessage(const QString &message);
    void showSubTitleFormMessage(const QString &message);
    void downloadInProgressChanged();
    void isModemHuaweiEnabledChanged();
    void runOfflineChanged();
    void groupOfflineChanged();
    void outputProtocolChanged();
    // Every block a client sends, with the connection it came from, for the app link.
    void receiveBTProtobufData(const QByteArray &data, quint32 connection);
    void serialOutDynamicAsync(int serRunning);
    void usbDataTransferModeChanged();
    void usbDeviceListChanged();
    // Bytes for the clients: connection 0 means every client not in app mode.
    void sendSocketData(const QByteArray &sendData, quint32 connection);
    void btAppConnectedChanged(bool isConnected);

public Q_SLOTS:
    void onRaceIsClosed() {}
    void onRaceIsOpen() {}
    void onSerialOutDynamicAsync(int serRunning);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    struct PortQueue
    {
        std::mutex lock;
        LockedDeque<char> queue;
        bool closed = false; // a client's connection that has ended
    };

    int portValue(PortSetting setting, uint index) const;
    void setPortValue(PortSetting setting, uint index, int value);
    uint onlineBit(uint type) const { return getPcOnlineOn(type) ? channelMaskOfPort(type) : 0; }
    uint offlineBit(uint type) const { return getPcOfflineOn(type) ? channelMaskOfPort(type) : 0; }
    void presetPorts();
    void resetOutputChoices();

    std::shared_ptr<PortQueue> findQueue(quint32 port) const;
    std::shared_ptr<PortQueue> ensureQueue(quint32 port);
    void dropQueueIfDone(quint32 port);
    qint64 totalInput() const;
    void onClientClosed(quint32 connection);

    // Application and race wiring, apart from the link itself.
    void connectApplication();
    void refreshReferences();
    void initChannelCodes();
    void clearDynamicOutput(int index);
    void runOfflineJob();
    void runLastEventsJob(int count);
    void runLastEventsWindowJob(int count, boost::optional<qint64> from, boost::optional<qint64> to);
    void runGroupStartJob(QSharedPointer<Entities::Event> event, char kind, boost::optional<uint> group,
                          qint64 kindFlags);
    void writeResultRecords(const QSharedPointer<Entities::Event> &e, uint mask, const boost::optional<uint> &group,
                            qint64 kindFlags);
    void writeShowJumpingRecords(const QSharedPointer<Entities::Event> &event, uint mask, uint bib, uint run,
                                 const boost::optional<uint> &group, qint64 kindFlags);
    void writeRunningRecord(const SerialRunning &record, uint mask, const SerialPortInfo *portInfo, char lead,
                            char stateLetter, qint64 time, const QString &dayField, bool shortForm);
    void cyclicOutput(int track);
    QString rankField(const boost::optional<uint> &rank) const;
    // Sets downloadInProgress and tells QML in the GUI thread.
    void changeDownloadInProgress(bool value);

    std::atomic<bool> downloadInProgress {false};
    // Physical channel -> three-character code; written once before the first output.
    QHash<uint, QString> m_channelCodes;
    std::atomic<bool> m_channelCodesReady {false};
    // The dynamic output records, each under its own lock.
    std::array<SerialRunning, 3> m_serRunning;
    mutable std::array<std::recursive_mutex, 3> m_serRunningLock;
    std::atomic<SerialEnum::ProtocolType> outputProtocol {SerialEnum::ZELK_VEDO_PROTOCOL};
    std::atomic<SerialEnum::USBDataTransferMode> usbDataTransferMode {SerialEnum::USB_DATA_TRANFER_NORMAL};
    std::atomic<RunningRace *> race {nullptr};

    // Standard locks, so that the thread sanitizer sees them.
    mutable std::mutex settingsLock;
    std::array<QMap<uint, int>, PortSettingCount> m_ports; // guarded by settingsLock
    boost::optional<uint> runOffline;                     // guarded by settingsLock
    boost::optional<uint> groupOffline;                   // guarded by settingsLock

    mutable std::shared_mutex m_queuesLock;
    std::map<quint32, std::shared_ptr<PortQueue>> m_queues; // guarded by m_queuesLock
    Mailbox<boost::optional<SerialPortInfo>> m_inputMailbox;

    // The connections, by their input index (GUI thread; read under m_clientsLock elsewhere).
    mutable std::mutex m_clientsLock;
    QHash<quint32, QPointer<SocketThread>> m_clients;
    quint32 m_nextClientIndex = FirstClientIndex;
    std::atomic<quint32> appConnection {0};
    std::atomic<bool> appConnected {false};
    std::atomic<qint64> m_bufferCap {DefaultBufferCap};
};

} // namespace Vq::Kov3::UI
