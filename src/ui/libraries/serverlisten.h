#pragma once

#include <QHostAddress>
#include <QString>

class QTcpServer;

namespace Vq::Kov3::UI::ServerListen {

// The application setting that opens every server of the program to the
// machine's other addresses; without it they answer on loopback only.
extern const QString AllAddressesKey;

QHostAddress address();

// Listens on the address of the setting and logs the outcome: the address
// and port, or why the server could not listen. False when it could not.
bool listen(QTcpServer &server, quint16 port, const QString &name);

} // namespace Vq::Kov3::UI::ServerListen
