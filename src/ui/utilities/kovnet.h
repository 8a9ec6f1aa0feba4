#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

namespace Vq::Kov3::UI {

class RunningRace;
class KovNetThread;
struct KovNetMessage;

// The mirroring link of the open race: a master and a slave keep the same
// race data over one TCP connection on port 21969. The object lives in the
// GUI thread; while the link is active, one worker (KovNetThread) in the
// thread "NetThread-127.0.0.1" sends, receives and acknowledges the messages.
class KovNet : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY isActiveChanged)
    Q_PROPERTY(bool isMaster READ isMaster WRITE setIsMaster NOTIFY isMasterChanged)
    Q_PROPERTY(bool isSendEvents MEMBER m_isSendEvents)
    Q_PROPERTY(bool isSendGroups MEMBER m_isSendGroups)
    Q_PROPERTY(bool isSendAthletes MEMBER m_isSendAthletes)
    Q_PROPERTY(bool isSendStartingLists MEMBER m_isSendStartingLists)
    Q_PROPERTY(bool isSendDisplayboards MEMBER m_isSendDisplayboards)
    Q_PROPERTY(bool isSendConfiguration MEMBER m_isSendConfiguration)
    Q_PROPERTY(QString grandmasterSN READ grandmasterSN WRITE setGrandmasterSN NOTIFY grandmasterSNChanged)
    Q_PROPERTY(bool isSynchronized READ isSynchronized WRITE setIsSynchronized NOTIFY isSynchronizedChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)

public:
    using Done = std::shared_ptr<std::atomic_bool>;
    enum class Applied { Stored, Refused, Ignored, Retry };

    static constexpr quint16 Port = 21969;
    static const QString Address;
    // The application settings read when a race opens: the link on, and its role.
    static const QString ActiveSettingKey;
    static const QString MasterSettingKey;

    explicit KovNet(RunningRace *race, QObject *parent = nullptr);
    ~KovNet() override;

    RunningRace *race() const { return m_race; }
    bool isActive() const { return m_active.load(); }
    // True while the workers are being stopped: a long list being applied
    // gives up its remaining outputs so the race can close under it.
    bool isStopping() const { return m_stopping.load(); }
    void setIsActive(bool active);
    bool isMaster() const { return m_master.load(); }
    void setIsMaster(bool master);
    QString grandmasterSN() const { return m_grandmasterSN; }
    void setGrandmasterSN(const QString &serialNumber);
    bool isSynchronized() const { return m_isSynchronized; }
    void setIsSynchronized(bool synchronized);
    bool isConnected() const;
    // Sets the role and the link from the application settings.
    void loadApplicationSettings();

    // Switches the senders on or off without a connection: what they hand
    // over is kept in sentData() instead of being sent (tools and checks).
    void setActive(bool active);
    QStringList sentData() const;

    // Whether the link takes the impulses of that logical channel itself (its
    // table of channels). The table comes with the link; until then none is taken.
    bool isLogicalChannelMirrored(int logicalChannel) const
    {
        Q_UNUSED(logicalChannel)
        return false;
    }
    // The emit lock: held while a message for the link is built and handed over.
    QRecursiveMutex &mutex() { return m_mutex; }

    // Runs a job that prepares data for the link on a worker thread, holding
    // the emit lock. Jobs run one at a time in the order asked, so that lists
    // reach the peer in the order they were sent. Null, and nothing run, while
    // the link is inactive; otherwise a flag set when it is done.
    Done runJob(std::function<void()> job);
    // A job that emits the model's netDataReady with what build makes of it.
    template <typename Model, typename Build>
    Done publish(Model *model, Build build)
    {
        const QPointer<Model> guard(model);
        return runJob([guard, build] {
            if (guard)
                Q_EMIT guard->netDataReady(build(guard.data()));
        });
    }
    // Everything the race holds, for a slave that connects: athletes before
    // the starting lists whose entries link them, groups and their ranges,
    // the events, run definitions, then (as the race allows) displayboard
    // rows and the complete race parameters.
    Q_INVOKABLE void sendLists();
    // Applies a received list message to the race; false when it is not one
    // or was refused (the stored data is then as before).
    bool receiveList(const QByteArray &message);
    // Applies one received message (in the worker's thread): checked whole
    // first, then handed to the list it belongs to.
    Applied applyMessage(const KovNetMessage &message);

    Q_INVOKABLE QVariantList getKovNetList();
    int threadCount();
    void stopThreads();
    void stopThread(KovNetThread *worker, bool emitQuit);

    // Messages handed to the peer and messages from the peer applied, since the link was made.
    int sentMessages() const { return m_sentMessages.load(); }
    int appliedMessages() const { return m_appliedMessages.load(); }
    void countApplied() { ++m_appliedMessages; }

Q_SIGNALS:
    void addressChanged();
    void isActiveChanged();
    void isMasterChanged();
    void grandmasterSNChanged();
    void isSynchronizedChanged();
    void isConnectedChanged();
    void refreshSettings();

public Q_SLOTS:
    // Any thread: hands a framed message to the worker's send queue.
    void onNetDataReady(const QString &netData);

private:
    void restart();
    void startThread();
    void showWait(bool show);

    RunningRace *m_race;
    QRecursiveMutex m_mutex;
    mutable QRecursiveMutex m_mapLock;
    QMap<QString, KovNetThread *> m_workers;
    std::atomic_bool m_active {false};
    std::atomic_bool m_stopping {false};
    std::atomic_bool m_master {false};
    std::atomic_bool m_recording {false};
    bool m_isSendEvents = true;
    bool m_isSendGroups = true;
    bool m_isSendAthletes = true;
    bool m_isSendStartingLists = true;
    bool m_isSendDisplayboards = true;
    bool m_isSendConfiguration = true;
    QString m_grandmasterSN;
    bool m_isSynchronized = false;
    QThreadPool m_jobs;
    mutable QMutex m_sentLock;
    QStringList m_sent;
    std::atomic_int m_sentMessages {0};
    std::atomic_int m_appliedMessages {0};
};

} // namespace Vq::Kov3::UI
