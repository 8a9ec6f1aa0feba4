#include "bizhw.h"

#include <QFile>

namespace Vq::Kov3::BizHW {

namespace {

// One line of ":/VERSION", counted from 0; empty when it cannot be read.
QString versionLine(int index)
{
    QFile file(QStringLiteral(":/VERSION"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    for (int i = 0; i < index && !file.atEnd(); ++i)
        file.readLine();
    QString line = QString::fromUtf8(file.readLine());
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

} // namespace

QString getVersion()
{
    return versionLine(0);
}

QDate getBuildDate()
{
    return QDate::fromString(versionLine(1), QStringLiteral("yyyy-MM-dd"));
}

} // namespace Vq::Kov3::BizHW
