#include "printerport.h"

#include "printer.h"
#include "serverlisten.h"
#include "socketthread.h"

#include <QDebug>

namespace Vq::Kov3::UI {

PrinterPort::PrinterPort(Printer *printer, QObject *parent)
    : QTcpServer(parent)
{
    // Queued even from the GUI thread: fragments of the workers wait in the
    // event queue, and one printed here must not overtake them.
    connect(printer, &Printer::newText, this, &PrinterPort::onNewText, Qt::QueuedConnection);
}

PrinterPort::~PrinterPort()
{
    // The clients go with the server, without telling a half-destroyed one.
    const QList<SocketThread *> clients = findChildren<SocketThread *>(QString(), Qt::FindDirectChildrenOnly);
    for (SocketThread *client : clients)
        disconnect(client, nullptr, this, nullptr);
    close();
}

bool PrinterPort::start(quint16 port)
{
    if (isListening())
        return true;
    return ServerListen::listen(*this, port, QStringLiteral("printer port"));
}

QByteArray PrinterPort::toPrinterBytes(const QString &text, bool largeLF)
{
    QByteArray bytes = text.toLatin1();
    if (largeLF)
        bytes.replace('\r', QByteArray("\r\r"));
    return bytes;
}

void PrinterPort::onNewText(const QString &text, bool largeLF)
{
    if (m_clients > 0)
        Q_EMIT sendSocketData(toPrinterBytes(text, largeLF));
}

void PrinterPort::incomingConnection(qintptr socketDescriptor)
{
    auto *client = new SocketThread(socketDescriptor, this);
    if (!client->isValid()) {
        delete client;
        return;
    }
    qInfo().noquote() << QStringLiteral("Printer port: client %1 connected").arg(client->peerText());
    // The wrapper hands the bytes to its socket in order; one that leaves
    // deletes itself and takes its connection with it.
    connect(this, &PrinterPort::sendSocketData, client, &SocketThread::sendData);
    ++m_clients;
    Q_EMIT clientCountChanged(m_clients);
    const QString peer = client->peerText();
    connect(client, &QObject::destroyed, this, [this, peer]() {
        --m_clients;
        qInfo().noquote() << QStringLiteral("Printer port: client %1 left").arg(peer);
        Q_EMIT clientCountChanged(m_clients);
    });
}

} // namespace Vq::Kov3::UI
