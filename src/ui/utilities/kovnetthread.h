#pragma once

#include "kovnetframes.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QStringList>

#include <atomic>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace Vq::Kov3::UI {

class KovNet;
class RunningRace;

// The worker of the mirroring link, in its own thread. The master listens on
// port 21969 and takes one slave at a time; the slave connects once. Sending
// is stop-and-wait: the first queued message is outstanding and is written
// again every 3000 ms until the peer acknowledges it; the others wait in
// order. A received message is acknowledged once it is applied (or refused by
// its checks); one that could not be stored for now is not, so it comes again,
// up to StoreAttempts times: one that fails every time is then refused.
class KovNetThread : public QObject
{
    Q_OBJECT

public:
    static constexpr int ResendInterval = 3000;
    // Messages already applied whose resend is only acknowledged.
    static constexpr int RememberedIds = 32;
    // Times one message is tried before it is refused. A store that fails
    // this often (some 30 s of resends) will not succeed by waiting, and
    // everything the peer sends behind it waits meanwhile.
    static constexpr int StoreAttempts = 10;

    KovNetThread(KovNet *link, RunningRace *race, const QString &name, bool master, QObject *parent = nullptr);
    ~KovNetThread() override;

    QString name() const { return m_name; }
    bool isPeerConnected() const { return m_peerConnected.load(); }
    int queuedMessages() const;

    // A new message (text), or a resend tick (null text).
    void sendData(const QString &netData);
    // Received bytes of the peer socket.
    void parseData(const QByteArray &bytes);

Q_SIGNALS:
    void quit();
    void finished();

public Q_SLOTS:
    void onNetDataReady(const QString &netData);
    void process();
    void quitHandler();
    void newConnection();
    void readyRead();
    void disconnected();

private:
    void writeToPeer(const QByteArray &bytes);
    void setPeer(QTcpSocket *socket);
    void handleFrame(const QByteArray &frame);
    static KovNetMessage messageOf(const QString &framed);

    KovNet *m_link;
    RunningRace *m_race;
    QString m_name;
    bool m_master;
    QTimer *m_timer = nullptr;
    QStringList m_queue;
    QStringList m_queueIds;
    QString m_outstandingId;
    mutable QRecursiveMutex m_sendLock;
    QMutex m_readLock;
    QTcpServer *m_server = nullptr;
    QTcpSocket *m_socket = nullptr;
    QPointer<QTcpSocket> m_peer;
    std::atomic_bool m_peerConnected {false};
    KovNetFrameReader m_reader;
    QStringList m_appliedIds;
    // The message whose store failed last, and how often in a row.
    QString m_failingId;
    int m_failedAttempts = 0;
};

} // namespace Vq::Kov3::UI
