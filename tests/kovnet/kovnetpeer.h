#pragma once

// A peer of the mirroring link written from the wire's description alone:
// frames are cut at TAB and STX here, not by the link's reader.

#include "kovnet.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>

namespace kovnettest {

using Vq::Kov3::UI::KovNet;

inline QByteArray frameOf(const QString &type, const QString &section, const QString &id, const QJsonArray &data)
{
    const QJsonObject root {{"Header", QJsonObject {{"Type", type}, {"Section", section}, {"ID", id}}},
                            {"Data", data}};
    return '\t' + QJsonDocument(root).toJson(QJsonDocument::Compact) + '\x02';
}

class Peer : public QObject
{
public:
    explicit Peer(QTcpSocket *socket = nullptr)
        : m_socket(socket ? socket : new QTcpSocket(this))
    {
        if (socket)
            socket->setParent(this);
        connect(m_socket, &QTcpSocket::readyRead, this, [this] { m_buffer += m_socket->readAll(); });
    }
    QTcpSocket *socket() const { return m_socket; }
    bool connectToLink()
    {
        m_socket->connectToHost(QStringLiteral("127.0.0.1"), KovNet::Port);
        return QTest::qWaitFor([this] { return m_socket->state() == QAbstractSocket::ConnectedState; }, 5000);
    }
    bool hasFrame() const
    {
        const int tab = int(m_buffer.indexOf('\t'));
        return tab >= 0 && m_buffer.indexOf('\x02', tab) > tab;
    }
    // The next frame's envelope; empty when none came in time.
    QJsonObject next(int timeoutMs = 10000)
    {
        if (!QTest::qWaitFor([this] { return hasFrame(); }, timeoutMs))
            return {};
        const int tab = int(m_buffer.indexOf('\t'));
        const int stx = int(m_buffer.indexOf('\x02', tab));
        const QByteArray json = m_buffer.mid(tab + 1, stx - tab - 1);
        m_buffer.remove(0, stx + 1);
        ++m_frames;
        return QJsonDocument::fromJson(json).object();
    }
    static QString typeOf(const QJsonObject &o) { return o.value("Header").toObject().value("Type").toString(); }
    static QString idOf(const QJsonObject &o) { return o.value("Header").toObject().value("ID").toString(); }
    void write(const QByteArray &bytes)
    {
        m_socket->write(bytes);
        m_socket->flush();
    }
    void ack(const QString &id) { write(frameOf(QStringLiteral("ACK"), QString(), id, {})); }
    // Acknowledges every frame until none comes for a while; the types seen.
    QStringList drain(int quietMs = 800)
    {
        QStringList types;
        for (QJsonObject o = next(quietMs); !o.isEmpty(); o = next(quietMs)) {
            types << typeOf(o);
            m_last.insert(typeOf(o), o);
            ack(idOf(o));
        }
        return types;
    }
    // The acknowledgement of a message; what the link sends meanwhile is acknowledged.
    QJsonObject nextAck(const QString &id, int timeoutMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            const QJsonObject o = next(int(timeoutMs - clock.elapsed()));
            if (o.isEmpty())
                break;
            if (typeOf(o) == QLatin1String("ACK") && idOf(o) == id)
                return o;
            if (typeOf(o) != QLatin1String("ACK"))
                ack(idOf(o));
        }
        return {};
    }
    QJsonObject last(const QString &type) const { return m_last.value(type); }
    int frames() const { return m_frames; }

private:
    QTcpSocket *m_socket;
    QByteArray m_buffer;
    QHash<QString, QJsonObject> m_last;
    int m_frames = 0;
};

} // namespace kovnettest
