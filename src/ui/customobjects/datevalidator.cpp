#include "datevalidator.h"

#include "datetime.h"

namespace Vq::Kov3::UI {

DateValidator::DateValidator(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State DateValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos)
    if (input.isEmpty())
        return Acceptable;
    qint64 ticks = 0;
    QString corrected;
    if (DateTime::stringToDateWithPoint(input, ticks, QChar(QLatin1Char('/')), &corrected))
        return Acceptable;
    if (!corrected.isEmpty()) {
        // The parser writes the corrected date with the separator of the date
        // format setting; the field only ever accepts "/", so the correction
        // keeps that separator or the field could never become valid again.
        corrected.replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('/'));
        input = corrected;
    }
    return Invalid;
}

} // namespace Vq::Kov3::UI
