#include "socketthread.h"

#include <QDebug>
#include <QHostAddress>
#include <QTcpSocket>

#include <unistd.h>

namespace {
// A debug line shows this much of a block; a large upload is only counted.
constexpr int LoggedBytes = 256;
} // namespace

SocketThread::SocketThread(qintptr socketDescriptor, QObject *parent, qint64 maxUnsent)
    : QObject(parent)
    , socketDescriptor(socketDescriptor)
    , m_maxUnsent(maxUnsent)
{
    socket = new QTcpSocket();
    if (!socket->setSocketDescriptor(socketDescriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        qWarning().noquote() << QStringLiteral("Connection %1 could not be adopted (%2); closed")
                                    .arg(socketDescriptor)
                                    .arg(socket->errorString());
        // The socket did not take the descriptor over, so it is still ours to close.
        ::close(int(socketDescriptor));
        return;
    }
    // Only a connected TCP socket has a peer; anything else is not ours to serve.
    if (socket->peerAddress().isNull()) {
        qWarning().noquote() << QStringLiteral("Connection %1 could not be adopted (no TCP peer); closed").arg(socketDescriptor);
        socket->abort();
        return;
    }
    m_valid = true;
    // A server on every address sees IPv4 peers as mapped IPv6 ones; the log shows them plainly.
    QHostAddress peer = socket->peerAddress();
    bool isIPv4 = false;
    const quint32 ipv4 = peer.toIPv4Address(&isIPv4);
    if (isIPv4)
        peer = QHostAddress(ipv4);
    m_peer = QStringLiteral("%1:%2").arg(peer.toString()).arg(socket->peerPort());
    connections << connect(socket, &QTcpSocket::readyRead, this, &SocketThread::readyRead, Qt::DirectConnection);
    connections << connect(socket, &QTcpSocket::disconnected, this, &SocketThread::closed, Qt::DirectConnection);
    connections << connect(
        socket, &QTcpSocket::connected, this, [this]() { Q_EMIT connectedChanged(true); }, Qt::DirectConnection);
    connections << connect(this, &SocketThread::sendSocketData, socket,
                           [this](const QByteArray &data) { write(data); }, Qt::QueuedConnection);
}

SocketThread::~SocketThread()
{
    if (socket) {
        for (const QMetaObject::Connection &connection : std::as_const(connections))
            disconnect(connection);
        if (socket->isOpen())
            socket->close();
        socket->deleteLater();
        socket = nullptr;
    }
    connections.clear();
}

QString SocketThread::peerText() const
{
    return m_peer;
}

void SocketThread::abort(const QString &reason)
{
    if (!m_valid || m_closed)
        return;
    m_dropped = true;
    qWarning().noquote() << QStringLiteral("Connection %1 from %2 dropped: %3").arg(socketDescriptor).arg(m_peer, reason);
    socket->abort();
    // An abort of a connected socket says "disconnected" itself; make sure
    // the owner hears of it once in any case.
    closed();
}

void SocketThread::readyRead()
{
    try {
        if (!socket)
            return;
        const QByteArray bytes = socket->readAll();
        if (bytes.isEmpty())
            return;
        if (bytes.size() <= LoggedBytes)
            qDebug().nospace() << socketDescriptor << " Data in: " << bytes;
        else
            qDebug().nospace() << socketDescriptor << " Data in: " << bytes.left(LoggedBytes) << "... (" << bytes.size() << " bytes)";
        Q_EMIT dataReceived(bytes);
    } catch (...) {
    }
}

void SocketThread::sendData(const QByteArray &socketData)
{
    try {
        Q_EMIT sendSocketData(socketData);
    } catch (...) {
    }
}

void SocketThread::write(const QByteArray &data)
{
    if (!socket || !socket->isOpen() || m_closed)
        return;
    // A peer that does not read would let its unsent output grow without end.
    if (socket->bytesToWrite() + data.size() > m_maxUnsent) {
        abort(QStringLiteral("more than %1 bytes of output unsent").arg(m_maxUnsent));
        return;
    }
    socket->write(data);
}

void SocketThread::closed()
{
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT connectedChanged(false);
    deleteLater();
}
