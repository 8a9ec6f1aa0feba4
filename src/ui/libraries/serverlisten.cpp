#include "serverlisten.h"

#include <QDebug>
#include <QSettings>
#include <QTcpServer>

namespace Vq::Kov3::UI::ServerListen {

const QString AllAddressesKey = QStringLiteral("ListenOnAllAddresses");

QHostAddress address()
{
    const QVariant stored = QSettings().value(AllAddressesKey);
    const QString text = stored.toString().trimmed().toLower();
    const bool all = text == QLatin1String("true") || text == QLatin1String("1");
    return all ? QHostAddress(QHostAddress::Any) : QHostAddress(QHostAddress::LocalHost);
}

bool listen(QTcpServer &server, quint16 port, const QString &name)
{
    const QHostAddress on = address();
    const QString where = on == QHostAddress(QHostAddress::Any) ? QStringLiteral("every address")
                                                                 : on.toString();
    if (!server.listen(on, port)) {
        qWarning().noquote() << QStringLiteral("The %1 cannot listen on %2, port %3: %4")
                                    .arg(name, where)
                                    .arg(port)
                                    .arg(server.errorString());
        return false;
    }
    qInfo().noquote() << QStringLiteral("The %1 listens on %2, port %3").arg(name, where).arg(port);
    return true;
}

} // namespace Vq::Kov3::UI::ServerListen
