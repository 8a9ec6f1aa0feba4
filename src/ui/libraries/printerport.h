#pragma once

#include <QByteArray>
#include <QTcpServer>

namespace Vq::Kov3::UI {

class Printer;

// The printer's stream for the desktop, which has no printer: every fragment
// the printer emits reaches each connected client as the bytes a thermal
// printer would receive. Text is ISO 8859-1 (other characters become '?'),
// CR ends a printed line, LF passes unchanged, and a fragment printed with a
// large line feed doubles each of its CRs. A client receives the fragments
// emitted after it connected; what it sends is read and dropped.
class PrinterPort : public QTcpServer
{
    Q_OBJECT

public:
    explicit PrinterPort(Printer *printer, QObject *parent = nullptr);
    ~PrinterPort() override;

    // Listens on the address of the program's servers; false when it cannot.
    bool start(quint16 port);
    int clientCount() const { return m_clients; }
    // The printer's bytes of one fragment.
    static QByteArray toPrinterBytes(const QString &text, bool largeLF);

Q_SIGNALS:
    void sendSocketData(const QByteArray &data);
    void clientCountChanged(int count);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void onNewText(const QString &text, bool largeLF);

    int m_clients = 0;
};

} // namespace Vq::Kov3::UI
