#include "timevalidator.h"

#include "datetime.h"

namespace Vq::Kov3::UI {

TimeValidator::TimeValidator(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State TimeValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos)
    if (input.isEmpty())
        return Acceptable;
    qint64 ticks = 0;
    return DateTime::stringToTimeWithPoint(input, ticks, false, QLatin1Char(':'), QLatin1Char('.')) ? Acceptable
                                                                                                     : Invalid;
}

} // namespace Vq::Kov3::UI
