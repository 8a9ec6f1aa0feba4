#pragma once

#include <QAbstractSocket>
#include <QList>
#include <QMetaObject>
#include <QObject>

class QTcpSocket;

// One accepted TCP connection of a server: the socket's incoming bytes become
// one signal, outgoing bytes reach the socket in its own thread whichever
// thread asked for them. Not a thread of its own: it lives where the server
// accepted the connection. Used by every TCP server of the program.
class SocketThread : public QObject
{
    Q_OBJECT

public:
    // Far above the largest list a peer uploads or a download sends.
    static constexpr qint64 DefaultMaxUnsent = qint64(16) * 1024 * 1024;

    // A descriptor that cannot be adopted is closed at once; the wrapper is
    // then not valid and does nothing.
    explicit SocketThread(qintptr socketDescriptor, QObject *parent = nullptr,
                          qint64 maxUnsent = DefaultMaxUnsent);
    ~SocketThread() override;

    bool isValid() const { return m_valid; }
    qintptr descriptor() const { return socketDescriptor; }
    // "address:port" of the peer, for the log.
    QString peerText() const;
    // Drops the connection at once and says why in the log.
    void abort(const QString &reason);
    // True once abort dropped the connection: what it sent before is not to be trusted whole.
    bool wasDropped() const { return m_dropped; }

Q_SIGNALS:
    void error(QAbstractSocket::SocketError socketerror);
    void dataReceived(const QByteArray &data);
    void sendSocketData(const QByteArray &data);
    void connectedChanged(bool isConnected);

public Q_SLOTS:
    void readyRead();
    void sendData(const QByteArray &socketData);

private:
    void write(const QByteArray &data);
    void closed();

    QTcpSocket *socket = nullptr;
    qintptr socketDescriptor = -1;
    QList<QMetaObject::Connection> connections;
    qint64 m_maxUnsent;
    QString m_peer;
    bool m_valid = false;
    bool m_closed = false;
    bool m_dropped = false;
};
