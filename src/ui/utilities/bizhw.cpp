#include "bizhw.h"

#include <QFile>

namespace Vq::Kov3::BizHW {

QString getVersion()
{
    QFile file(QStringLiteral(":/VERSION"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readLine()).trimmed();
}

} // namespace Vq::Kov3::BizHW
