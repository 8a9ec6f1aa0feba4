#pragma once

#include "threadworker.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;

namespace google::protobuf {
template <typename Element>
class RepeatedPtrField;
}

namespace protoKov3 {
class Athlete;
class Envelope;
class EvtRaceEvent;
class Group;
class StartingListItem;
class Synchronizationes;
} // namespace protoKov3

namespace Vq::Kov3::Entities {
class Event;
}

namespace Vq::Kov3::UI {

class AppLinkFrameReader;
class RunningRace;
class Serial;

// What the app link needs of the open race: its event journal, the
// conversions of the list models and the synchronisation list. The handler
// holds one while a race is open; tests and the fuzz target hand it their own.
class AppLinkRace
{
public:
    using EventPtr = QSharedPointer<Entities::Event>;

    virtual ~AppLinkRace();

    virtual int getHistoricalEventsCount() = 0;
    virtual EventPtr getHistoricalEvent(uint index) = 0;
    // Up to count rows from index on, as getHistoricalEvent gives each; ends
    // at the journal's end. The handler reads the journal this way, a packet
    // at a time, rather than by one query per row.
    virtual QList<EventPtr> getHistoricalEvents(uint index, int count);
    virtual bool isSingleGroupStart() = 0;
    virtual bool convertEventToProtobuf(const EventPtr &event, protoKov3::EvtRaceEvent &message) = 0;
    // The receiving conversions answer false when their model is missing.
    virtual bool convertProtobufToEvent(const protoKov3::EvtRaceEvent &message, bool forcedSendAll) = 0;
    virtual bool convertProtobufToAthletes(const google::protobuf::RepeatedPtrField<protoKov3::Athlete> &items,
                                           bool clearData) = 0;
    virtual bool convertProtobufToStartingLists(
        const google::protobuf::RepeatedPtrField<protoKov3::StartingListItem> &items, bool clearData) = 0;
    virtual bool convertProtobufToGroups(const google::protobuf::RepeatedPtrField<protoKov3::Group> &groups,
                                         bool clearData, bool lastPacket) = 0;
    virtual void fillSynchronizationes(protoKov3::Synchronizationes &message) = 0;
    virtual QString idRace() = 0;
    virtual QString idConfiguration() = 0;
    // Drops the connections that the race's objects have to the receiver.
    virtual void disconnectFrom(QObject *receiver) { Q_UNUSED(receiver) }
};

// The open race's models behind the app link.
class RunningRaceAppLink : public AppLinkRace
{
public:
    explicit RunningRaceAppLink(QSharedPointer<RunningRace> race);

    int getHistoricalEventsCount() override;
    EventPtr getHistoricalEvent(uint index) override;
    QList<EventPtr> getHistoricalEvents(uint index, int count) override;
    bool isSingleGroupStart() override;
    bool convertEventToProtobuf(const EventPtr &event, protoKov3::EvtRaceEvent &message) override;
    bool convertProtobufToEvent(const protoKov3::EvtRaceEvent &message, bool forcedSendAll) override;
    bool convertProtobufToAthletes(const google::protobuf::RepeatedPtrField<protoKov3::Athlete> &items,
                                   bool clearData) override;
    bool convertProtobufToStartingLists(const google::protobuf::RepeatedPtrField<protoKov3::StartingListItem> &items,
                                        bool clearData) override;
    bool convertProtobufToGroups(const google::protobuf::RepeatedPtrField<protoKov3::Group> &groups, bool clearData,
                                 bool lastPacket) override;
    void fillSynchronizationes(protoKov3::Synchronizationes &message) override;
    QString idRace() override;
    QString idConfiguration() override;
    void disconnectFrom(QObject *receiver) override;

    const QSharedPointer<RunningRace> &race() const { return m_race; }

private:
    QSharedPointer<RunningRace> m_race;
};

// The device's end of the app link: reads the envelopes that an app sends on
// the serial link's connections, answers its requests, stores the lists and
// events it sends, and streams the race's event journal to it in packets of
// twenty, one packet in flight, each written again every ten seconds until
// the app acknowledges it.
class HandleProtobufBTThread : public ThreadWorker
{
    Q_OBJECT

public:
    using Writer = std::function<void(const QByteArray &frame)>;

    static constexpr int EventsPerPacket = 20;
    static constexpr int ResendIntervalMs = 10000;

    explicit HandleProtobufBTThread(QObject *parent = nullptr);
    // A handler of this link rather than the application's.
    explicit HandleProtobufBTThread(Serial *serial, QObject *parent = nullptr);
    ~HandleProtobufBTThread() override;

    void suspendThread() { suspend(); }
    void resumeThread() { resume(); }

    // Envelope handling, in the handler's thread.
    void handleData(quint32 msgId, const protoKov3::Envelope &envelope, quint32 connection = 0);
    void handleAck(quint32 msgId);
    void sendPacket(quint32 msgId, const QByteArray &frame);
    void sendAck(quint32 msgId);
    void sendEvents(bool force);
    void sendInfo();

    // Where frames go and which race is served, for tests and the fuzz target:
    // without them the serial link and the application's open race are used.
    void setWriter(Writer writer);
    void setRace(std::shared_ptr<AppLinkRace> race);
    void setConnectedForTest(bool connected) { m_connected = connected; }

    // State seen by tests.
    int nextIndex() const;
    quint32 nextMsgId() const { return m_nextMsgId; }
    int queuedPackets() const;
    bool isSending() const;
    bool isResendTimerActive() const;
    qsizetype pendingBytes() const;

public Q_SLOTS:
    void process() override;
    void quitHandler() override;
    void onBTDataReady();
    void onRaceIsOpen();
    void onRaceIsClosing();
    void onDataReceived(const QByteArray &data, quint32 connection = 0);
    void onConnectedChanged(bool isConnected);
    void sendSynchronizationes();
    void resend();

private:
    struct Packet
    {
        quint32 msgId = 0;
        QByteArray frame;
    };

    std::shared_ptr<AppLinkRace> currentRace() const;
    void write(const QByteArray &frame);
    quint32 takeMsgId() { return m_nextMsgId++; }
    void handleRequest(const protoKov3::Envelope &envelope, quint32 connection);
    void sendEventsPacket(int lastIndex, bool force, std::unique_ptr<protoKov3::Envelope> &pending);
    void startTimerIfConnected();
    void dropRace();
    // What the handler needs of the application (a file of its own, so that
    // the handler runs without one in the fuzz target).
    void connectApplication();
    void releaseThreadConnection();
    static bool isApplicationClosing();
    static QString deviceSerialNumber();

    Serial *m_serial = nullptr;
    Writer m_writer;
    mutable QRecursiveMutex m_stateMutex;
    QMutex m_receiveMutex;
    QList<Packet> m_sendQueue;
    QTimer *m_resendTimer = nullptr;
    quint32 m_nextMsgId = 0;
    int m_nextIndex = 1;
    bool m_connected = false;
    bool m_sending = false;
    // The race served; replaced by the handler's thread, cleared at a race's
    // close from the thread that closes it (before its models go).
    mutable QMutex m_raceMutex;
    std::shared_ptr<AppLinkRace> m_race;
    std::atomic<bool> m_raceClosing {false};
    // One frame reader per connection, so that interleaved bytes of two
    // clients never make one frame.
    QHash<quint32, std::shared_ptr<AppLinkFrameReader>> m_readers;
};

} // namespace Vq::Kov3::UI
