#include "kovnetthread.h"

#include "kovnet.h"
#include "serverlisten.h"
#include "vqexception.h"

#include <QDebug>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTime>
#include <QTimer>

namespace Vq::Kov3::UI {

namespace {

QString netNow()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")) + QStringLiteral(": ");
}

QString netPeerText(const QTcpSocket *socket)
{
    return QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
}

} // namespace

KovNetThread::KovNetThread(KovNet *link, RunningRace *race, const QString &name, bool master, QObject *parent)
    : QObject(parent)
    , m_link(link)
    , m_race(race)
    , m_name(name)
    , m_master(master)
{
}

KovNetThread::~KovNetThread() = default;

int KovNetThread::queuedMessages() const
{
    QMutexLocker locker(&m_sendLock);
    return int(m_queue.size());
}

void KovNetThread::process()
{
    m_timer = new QTimer(this);
    m_timer->setInterval(ResendInterval);
    connect(m_timer, &QTimer::timeout, this, [this] { sendData(QString()); });
    if (m_master) {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &KovNetThread::newConnection);
        ServerListen::listen(*m_server, KovNet::Port, QStringLiteral("mirroring link"));
    } else {
        m_socket = new QTcpSocket(this);
        connect(m_socket, &QTcpSocket::connected, this, [this] {
            m_peerConnected = true;
            qInfo().noquote() << netNow() + QStringLiteral("Mirroring link: connected to the master at %1")
                                                 .arg(netPeerText(m_socket));
        });
        connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
            qWarning().noquote() << netNow() + QStringLiteral("Mirroring link: connection to the master: %1")
                                                   .arg(m_socket->errorString());
        });
        setPeer(m_socket);
        m_socket->connectToHost(KovNet::Address, KovNet::Port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    }
    connect(this, &KovNetThread::quit, this, &KovNetThread::quitHandler);
}

void KovNetThread::quitHandler()
{
    // What lives in this thread goes here, not in the thread that deletes the worker.
    if (m_timer)
        m_timer->stop();
    delete m_timer;
    m_timer = nullptr;
    if (m_server)
        m_server->close();
    if (m_peer)
        m_peer->abort();
    m_peerConnected = false;
    const QList<QTcpSocket *> sockets = findChildren<QTcpSocket *>();
    qDeleteAll(sockets);
    delete m_server;
    m_server = nullptr;
    m_socket = nullptr;
    Q_EMIT finished();
}

void KovNetThread::setPeer(QTcpSocket *socket)
{
    m_peer = socket;
    m_reader.reset();
    m_peerConnected = socket && socket->state() == QAbstractSocket::ConnectedState;
    if (!socket)
        return;
    connect(socket, &QTcpSocket::readyRead, this, &KovNetThread::readyRead, Qt::UniqueConnection);
    connect(socket, &QTcpSocket::disconnected, this, &KovNetThread::disconnected, Qt::UniqueConnection);
}

void KovNetThread::newConnection()
{
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        // One slave at a time: a second one would take over the link.
        if (m_peer && m_peer->state() == QAbstractSocket::ConnectedState) {
            qWarning().noquote() << netNow()
                    + QStringLiteral("Mirroring link: connection from %1 refused, a slave is connected")
                          .arg(netPeerText(socket));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        qInfo().noquote() << netNow() + QStringLiteral("Mirroring link: slave connected from %1").arg(netPeerText(socket));
        if (m_peer)
            m_peer->deleteLater();
        setPeer(socket);
        // The slave gets everything the race holds; the lists are built where
        // the race lives.
        QMetaObject::invokeMethod(m_link, "sendLists", Qt::QueuedConnection);
        // A message still outstanding goes to the new peer at once.
        QMutexLocker locker(&m_sendLock);
        if (!m_queue.isEmpty() && m_timer)
            m_timer->start(0);
    }
}

void KovNetThread::disconnected()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket || socket != m_peer)
        return;
    qInfo().noquote() << netNow() + QStringLiteral("Mirroring link: peer %1 disconnected").arg(netPeerText(socket));
    m_peerConnected = false;
    m_reader.reset();
    m_peer = nullptr;
    if (socket != m_socket)
        socket->deleteLater();
}

void KovNetThread::onNetDataReady(const QString &netData)
{
    if (!netData.isEmpty())
        sendData(netData);
}

KovNetMessage KovNetThread::messageOf(const QString &framed)
{
    QByteArray bytes = framed.toUtf8();
    if (bytes.startsWith(KovNetFrameReader::Tab))
        bytes.remove(0, 1);
    if (bytes.endsWith(KovNetFrameReader::Stx))
        bytes.chop(1);
    KovNetMessage message;
    QString error;
    if (!KovNetMessages::read(bytes, message, error))
        return KovNetMessage();
    return message;
}

void KovNetThread::writeToPeer(const QByteArray &bytes)
{
    if (!m_peer || m_peer->state() == QAbstractSocket::UnconnectedState)
        return;
    m_peer->write(bytes);
    m_peer->flush();
}

void KovNetThread::sendData(const QString &netData)
{
    QMutexLocker locker(&m_sendLock);
    if (!m_timer)
        return;
    if (!netData.isNull()) {
        const KovNetMessage message = messageOf(netData);
        m_queue.append(netData);
        m_queueIds.append(message.id);
        // One line a message on each side: what crossed the link can be counted afterwards.
        qDebug().noquote() << netNow()
                + QStringLiteral("Mirroring link: message %1 (%2, %3 rows) queued")
                      .arg(message.id, message.type.left(40))
                      .arg(message.data.size());
        if (m_queue.size() == 1) {
            m_outstandingId = m_queueIds.first();
            writeToPeer(netData.toUtf8());
            m_timer->setInterval(ResendInterval);
        }
    } else {
        if (m_queue.isEmpty()) {
            m_timer->stop();
            return;
        }
        m_outstandingId = m_queueIds.first();
        writeToPeer(m_queue.first().toUtf8());
        m_timer->setInterval(ResendInterval);
    }
    if (!m_timer->isActive())
        m_timer->start();
}

void KovNetThread::readyRead()
{
    QMutexLocker locker(&m_readLock);
    if (!m_peer)
        return;
    const QByteArray bytes = m_peer->readAll();
    parseData(bytes);
}

void KovNetThread::parseData(const QByteArray &bytes)
{
    try {
        const QList<QByteArray> frames = m_reader.append(bytes);
        for (const QByteArray &frame : frames)
            handleFrame(frame);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void KovNetThread::handleFrame(const QByteArray &frame)
{
    KovNetMessage message;
    QString error;
    if (!KovNetMessages::read(frame, message, error)) {
        qWarning().noquote() << netNow()
                + QStringLiteral("Mirroring link: a frame of %1 bytes from the peer was refused: %2")
                      .arg(frame.size())
                      .arg(error);
        return;
    }
    if (message.type == QLatin1String("ACK")) {
        QMutexLocker locker(&m_sendLock);
        if (message.id != m_outstandingId || m_outstandingId.isEmpty())
            return;
        if (!m_queue.isEmpty()) {
            m_queue.removeFirst();
            m_queueIds.removeFirst();
        }
        m_outstandingId.clear();
        if (m_timer) {
            if (m_queue.isEmpty())
                m_timer->stop();
            else
                m_timer->start(0);
        }
        return;
    }
    // A resend of what is already applied: its acknowledgement was lost or late.
    if (m_appliedIds.contains(message.id)) {
        writeToPeer(KovNetMessages::acknowledgement(message.id).toUtf8());
        return;
    }
    KovNet::Applied applied = KovNet::Applied::Refused;
    try {
        applied = m_link->applyMessage(message);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    if (applied == KovNet::Applied::Retry) {
        m_failedAttempts = message.id == m_failingId ? m_failedAttempts + 1 : 1;
        m_failingId = message.id;
        if (m_failedAttempts < KovNetThread::StoreAttempts) {
            qWarning().noquote() << netNow()
                    + QStringLiteral("Mirroring link: message %1 (%2) could not be stored now; it waits for its resend")
                          .arg(message.id, message.type.left(40));
            return;
        }
        // Left unacknowledged it would hold back everything behind it for good.
        qWarning().noquote() << netNow()
                + QStringLiteral("Mirroring link: message %1 (%2) refused, nothing stored: it could not be stored in "
                                 "%3 attempts")
                      .arg(message.id, message.type.left(40))
                      .arg(m_failedAttempts);
        applied = KovNet::Applied::Refused;
    }
    if (message.id == m_failingId) {
        m_failingId.clear();
        m_failedAttempts = 0;
    }
    writeToPeer(KovNetMessages::acknowledgement(message.id).toUtf8());
    if (applied == KovNet::Applied::Stored)
        qDebug().noquote() << netNow()
                + QStringLiteral("Mirroring link: message %1 (%2, %3 rows) applied")
                      .arg(message.id, message.type.left(40))
                      .arg(message.data.size());
    m_appliedIds.append(message.id);
    while (m_appliedIds.size() > RememberedIds)
        m_appliedIds.removeFirst();
}

} // namespace Vq::Kov3::UI
