#include "datetime.h"

#include "tickclock.h"
#include "timecontext.h"
#include "kov3enum.h"
#include "utils.h"

#include <QDebug>

#include <cstdio>
#include <cstring>
#include <limits>

namespace Vq::Kov3::UI {

namespace {

using F = Kov3Enum;

// The formatted text has at most 14 characters; room for the terminator and
// for the longest snprintf output of a time of day.
constexpr int TextWidth = 14;
constexpr int TextCapacity = 32;
// The text wrappers hand the formatter this much room.
constexpr int WrapperBufferSize = 18;

constexpr qint64 TicksPerSecond = DateTime::QSEC1;
constexpr qint64 TicksPerMinute = DateTime::QMIN1;
constexpr qint64 TicksPerHour = DateTime::QH1;
constexpr qint64 TicksPerDmil = DateTime::QDMIL1;

// Years beyond this have no place in a race and would overflow the tick count.
constexpr int LastYear = 9999;
// The calendar of the tick conversions counts every fourth year as a leap year,
// which holds up to this year.
constexpr int LastParsedYear = 2099;

constexpr int MonthDays[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

int precisionOf(unsigned format)
{
    // Cutting more than the 13 visible positions would leave the text.
    return qMin(int(format & 0x1F), TextWidth - 1);
}

int leadOf(unsigned format)
{
    return int((format >> 8) & 0x1F);
}

bool isRunningForm(unsigned format)
{
    return format & (F::QFMT_RUNNING | F::QFMT_GAP);
}

bool isCronoForm(unsigned format)
{
    return format & F::QFMT_CRONO;
}

int textLength(const char *text)
{
    return int(std::strlen(text));
}

void endTextAt(char *text, int position)
{
    if (position >= 0 && position < textLength(text))
        text[position] = 0;
}

void blankPositions(char *text, int from, int to)
{
    const int length = textLength(text);
    for (int i = qMax(from, 0); i <= to && i < length; ++i)
        text[i] = ' ';
}

// Blanks the lead positions and then, below the limit, the characters listed in
// suppressible; stops at the first other character.
void blankLeading(char *text, int lead, int limit, const char *suppressible)
{
    for (int i = 0; text[i] != 0; ++i) {
        if (i < lead)
            text[i] = ' ';
        else if (i < limit && std::strchr(suppressible, text[i]))
            text[i] = ' ';
        else
            break;
    }
}

// Stopwatch and plain forms: the lead becomes blank, and so does a ':' that
// would otherwise start the visible part.
void blankLeadAndColon(char *text, int lead)
{
    const int length = textLength(text);
    blankPositions(text, 0, qMin(lead, length) - 1);
    if (lead < length && text[lead] == ':')
        text[lead] = ' ';
}

void cutRunningForm(char *text, unsigned format)
{
    const int n = precisionOf(format);
    if (format & F::QRIGHT_SPACES)
        blankPositions(text, 10, 12);
    else if (n > 0)
        blankPositions(text, TextWidth - 1 - n, 12);
    if (!(format & F::QRIGHT_OVERWRITE))
        endTextAt(text, TextWidth - 1 - n);
}

void cutCronoForm(char *text, unsigned format, bool fullDecimals)
{
    const int n = precisionOf(format);
    blankLeadAndColon(text, leadOf(format));
    if (format & F::QRIGHT_OVERWRITE) {
        endTextAt(text, TextWidth - 1 - n);
    } else if (fullDecimals) {
        endTextAt(text, TextWidth - 1);
    } else if (n > 0 && textLength(text) == TextWidth) {
        // The digits beyond the precision stay visible behind a '_'.
        for (int i = TextWidth - 1; i >= TextWidth - n; --i)
            text[i] = text[i - 1];
        text[TextWidth - 1 - n] = '_';
    }
}

void cutPlainForm(char *text, unsigned format)
{
    const int n = precisionOf(format);
    blankLeadAndColon(text, leadOf(format));
    if ((format & F::QRIGHT_SPACES) && n > 0)
        blankPositions(text, TextWidth - 1 - n, 12);
    else
        endTextAt(text, TextWidth - 1 - n);
}

// The programs whose stopwatch times always show four decimals.
bool showsFullDecimals()
{
    const auto race = TimeContext::runningRace();
    return race && race->isPcOnlineOrOBackup();
}

void placeSignAndPrefix(char *text, int start, qint64 ticks, unsigned format, char prefix, bool proportional)
{
    const int length = textLength(text);
    if (start >= length)
        return;
    const bool gap = format & F::QFMT_GAP;
    if ((prefix == '+' || prefix == '-') && (ticks < 0 || (ticks > 0 && gap)))
        prefix = 0;
    char sign = 0;
    if (ticks < 0)
        sign = '-';
    else if (ticks > 0 && gap)
        sign = '+';

    int p = start;
    while (p < length && text[p] == ' ')
        ++p;
    if (proportional && (p == 3 || p == 6 || p == 9))
        --p;

    if (!prefix) {
        if (p < 1)
            return;
        if (sign)
            text[p - 1] = sign;
    } else if (!sign) {
        if (p < 1)
            return;
        text[p - 1] = prefix;
    } else if (p >= 2) {
        text[p - 2] = prefix;
        text[p - 1] = sign;
    } else {
        text[0] = prefix;
        p = 1;
    }
    if (p < length && text[p] == ':')
        text[p] = ' ';
}

unsigned updatePosition(const char *text, char *shown, int start)
{
    if (start >= TextWidth)
        return TextWidth;
    for (int i = start; i < TextWidth; ++i) {
        const bool differs = shown[i] != text[i];
        shown[i] = text[i];
        if (differs)
            return unsigned(i);
        if (text[i] == 0)
            break;
    }
    return TextWidth;
}

char prefixChar(const QString &prefix)
{
    return prefix.isEmpty() ? 0 : prefix.at(0).toLatin1();
}

QString formatToString(qint64 ticks, unsigned format, bool onlySeconds, bool noDots, char prefix,
                       bool proportionalFont)
{
    char buffer[WrapperBufferSize] = {};
    DateTime::timeFormatter(ticks, buffer, WrapperBufferSize, format, onlySeconds, noDots, prefix, proportionalFont);
    return QString::fromLocal8Bit(buffer);
}

bool onlySecondsOrRace(const QVariant &onlySeconds, const RaceTimeParameters &race)
{
    return onlySeconds.isValid() && !onlySeconds.isNull() ? onlySeconds.toBool() : race.isOnlySeconds;
}

// ---- Parsing helpers ----

// A run of decimal digits; anything else (signs, blanks, nothing) is not a
// number. Long runs saturate far above every accepted field.
bool readNumber(QStringView text, qint64 &value)
{
    if (text.isEmpty())
        return false;
    constexpr qint64 Saturation = 1000000000000000LL;
    value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        if (value < Saturation)
            value = value * 10 + (c.unicode() - '0');
    }
    return true;
}

bool readField(QStringView text, qint64 maximum, qint64 &value)
{
    return readNumber(text, value) && value <= maximum;
}

// The typing aids of the entry fields: '_' marks hidden decimals and blanks
// stand for zeros.
QString cleanedText(const QString &text)
{
    QString result = text;
    result.remove(QLatin1Char('_'));
    result.replace(QLatin1Char(' '), QLatin1Char('0'));
    return result;
}

// Fraction digits in ten-thousandths: 1 to 3 digits are scaled, more are taken
// as read. Above 9999 the text is rejected.
bool readScaledFraction(QStringView digits, qint64 &fraction)
{
    if (!readNumber(digits, fraction))
        return false;
    switch (digits.size()) {
    case 1:
        fraction *= 1000;
        break;
    case 2:
        fraction *= 100;
        break;
    case 3:
        fraction *= 10;
        break;
    default:
        break;
    }
    return fraction <= 9999;
}

qint64 composeTicks(qint64 hours, qint64 minutes, qint64 seconds, qint64 fraction)
{
    return hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond + fraction * TicksPerDmil;
}

bool parseSecondsOnly(const QString &text, qint64 &ticks)
{
    int separator = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('.') || text.at(i) == QLatin1Char(',')) {
            separator = i;
            break;
        }
    }
    constexpr qint64 MaximumSeconds = std::numeric_limits<qint64>::max() / TicksPerSecond - 1;
    qint64 seconds = 0;
    if (separator < 0 || !readField(QStringView(text).left(separator), MaximumSeconds, seconds))
        return false;
    const QStringView digits = QStringView(text).mid(separator + 1);
    qint64 fraction = 0;
    if (digits.size() < 1 || digits.size() > 4 || !readNumber(digits, fraction))
        return false;
    static constexpr qint64 Scale[] = {0, 5000, 500, 50, 5};
    ticks = seconds * TicksPerSecond + fraction * Scale[digits.size()];
    return true;
}

bool isTimeSeparatorOfFixedLayout(QChar c)
{
    return c == QLatin1Char(':') || c == QLatin1Char('.');
}

bool isDecimalSeparatorOfFixedLayout(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

bool isFixedLayout(const QString &text)
{
    const int length = text.size();
    return length >= 8 && length <= 14 && isTimeSeparatorOfFixedLayout(text.at(2))
        && isTimeSeparatorOfFixedLayout(text.at(5))
        && (length == 8 || isDecimalSeparatorOfFixedLayout(text.at(8)));
}

bool parseFixedLayout(const QString &text, qint64 &ticks)
{
    const QStringView view(text);
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    if (!readField(view.mid(0, 2), 23, hours) || !readField(view.mid(3, 2), 59, minutes)
        || !readField(view.mid(6, 2), 59, seconds))
        return false;
    qint64 fraction = 0;
    const int length = text.size();
    if (length >= 10 && isDecimalSeparatorOfFixedLayout(text.at(8))) {
        const QStringView digits = view.mid(9);
        if (!readNumber(digits, fraction))
            return false;
        static constexpr qint64 Scale[] = {1000, 100, 10, 1};
        if (length <= 13)
            fraction *= Scale[length - 10];
        else
            fraction /= 10;
        if (fraction > 9999)
            return false;
    }
    ticks = composeTicks(hours, minutes, seconds, fraction);
    return true;
}

// Reads one field of one or two digits that ends just before 'end'; moves end
// to the field's first character.
bool readFieldBefore(const QString &text, int &end, qint64 maximum, qint64 &value)
{
    const int size = qMin(end, 2);
    if (size < 1 || !readField(QStringView(text).mid(end - size, size), maximum, value))
        return false;
    end -= size;
    return true;
}

bool parseFreeLayout(const QString &text, qint64 &ticks, QChar timeSeparator, QChar decimalSeparator)
{
    int end = text.size();
    qint64 fraction = 0;
    const int decimal = text.lastIndexOf(decimalSeparator);
    if (decimal >= 1) {
        if (!readScaledFraction(QStringView(text).mid(decimal + 1), fraction))
            return false;
        end = decimal;
    }
    qint64 seconds = 0;
    qint64 minutes = 0;
    qint64 hours = 0;
    if (!readFieldBefore(text, end, 59, seconds))
        return false;
    if (end >= 2) {
        if (text.at(end - 1) != timeSeparator)
            return false;
        --end;
        if (!readFieldBefore(text, end, 59, minutes))
            return false;
        if (end >= 2) {
            if (text.at(end - 1) != timeSeparator)
                return false;
            --end;
            if (!readFieldBefore(text, end, 23, hours))
                return false;
        }
    }
    ticks = composeTicks(hours, minutes, seconds, fraction);
    return true;
}

QChar dateSeparatorOfFormat(int dateFormat)
{
    switch (dateFormat) {
    case F::DATE_FORMAT_DD_MM_YYYY_POINT:
        return QLatin1Char('.');
    case F::DATE_FORMAT_DD_MM_YYYY_LINE:
        return QLatin1Char('-');
    default:
        return QLatin1Char('/');
    }
}

bool isFourYearLeap(qint64 year)
{
    return year % 4 == 0;
}

// The longest day of a month when the year is not known yet.
qint64 maximumDay(qint64 month)
{
    return MonthDays[1][month - 1];
}

bool readYear(QStringView text, qint64 &year)
{
    QString yearText = text.toString();
    if (yearText.size() == 2)
        yearText.prepend(QLatin1String("20"));
    return readNumber(yearText, year) && year >= 1970 && year <= LastParsedYear;
}

QString dateText(const DateTime::DateParts &parts)
{
    return QString::asprintf("%02u/%02u/%04u", parts.day, parts.month, parts.year);
}

QString formattedDate(quint32 day, quint32 month, quint32 year, int dateFormat)
{
    switch (dateFormat) {
    case F::DATE_FORMAT_MM_DD_YYYY:
        return QString::asprintf("%02u/%02u/%04u", month, day, year);
    case F::DATE_FORMAT_DD_MM_YYYY_POINT:
        return QString::asprintf("%02u.%02u.%04u", day, month, year);
    case F::DATE_FORMAT_DD_MM_YYYY_LINE:
        return QString::asprintf("%02u-%02u-%04u", day, month, year);
    default:
        return QString::asprintf("%02u/%02u/%04u", day, month, year);
    }
}

// A count of days typed on the synchronisation pages; out of reach of any
// clock correction beyond about 27 centuries.
bool readDays(const QString &text, qint64 &days)
{
    constexpr qint64 MaximumDays = 1000000;
    bool ok = false;
    days = text.trimmed().toLongLong(&ok);
    if (!ok || days > MaximumDays || days < -MaximumDays) {
        days = 0;
        return false;
    }
    return true;
}

qint64 textsToTicks(const QString &timeString, const QString &dateString)
{
    qint64 time = 0;
    DateTime::stringToTimeWithPoint(timeString, time);
    qint64 days = 0;
    readDays(dateString, days);
    return time + days * DateTime::Day;
}

} // namespace

DateTime::DateTime(QObject *parent)
    : QObject(parent)
{
}

// ---------------------------------------------------------------------------
// Current time
// ---------------------------------------------------------------------------

qint64 DateTime::getDateTime()
{
    return TickClock::now();
}

qint64 DateTime::getTime()
{
    return getDateTime() % Day;
}

qint64 DateTime::getDate()
{
    return getDateTime() / Day * Day;
}

void DateTime::getCurrentTicks(qint64 &ticks)
{
    ticks = getDateTime();
}

void DateTime::getCurrentTicksOptional(OptionalTicks &ticks)
{
    ticks = getDateTime();
}

QString DateTime::getDebugTime()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

qint64 DateTime::qDateTimeToTicks(const QDateTime &time)
{
    return TickClock::localTicks(time);
}

// ---------------------------------------------------------------------------
// Days and time of day
// ---------------------------------------------------------------------------

qint64 DateTime::getDay(qint64 ticks, bool asTicks)
{
    const qint64 day = ticks / Day;
    return asTicks ? day * Day : day;
}

qint64 DateTime::getTimeOfDay(qint64 ticks)
{
    return ticks % Day;
}

QVariant DateTime::getOnlyDate(const QVariant &dateTime, bool fullTime)
{
    bool ok = false;
    const qint64 ticks = dateTime.isValid() ? dateTime.toLongLong(&ok) : 0;
    if (!ok)
        return QVariant();
    return QVariant::fromValue(getDay(ticks, fullTime));
}

QVariant DateTime::getOnlyTime(const QVariant &dateTime)
{
    bool ok = false;
    const qint64 ticks = dateTime.isValid() ? dateTime.toLongLong(&ok) : 0;
    if (!ok)
        return QVariant();
    return QVariant::fromValue(getTimeOfDay(ticks));
}

// ---------------------------------------------------------------------------
// Parts of a time and of a date
// ---------------------------------------------------------------------------

void DateTime::toTimeParts(qint64 ticks, TimeParts &parts, int timeFormat)
{
    const qint64 r = qAbs(ticks % Day);
    parts.hours = quint32(r / TicksPerHour);
    parts.minutes = quint32(r % TicksPerHour / TicksPerMinute);
    parts.seconds = quint32(r % TicksPerMinute / TicksPerSecond);
    parts.tenThousandths = quint32(r % TicksPerSecond / TicksPerDmil);
    if (timeFormat == F::TIME_FORMAT_12_H && parts.hours > 12)
        parts.hours -= 12;
}

void DateTime::toTimePartsOptional(const OptionalTicks &ticks, TimeParts &parts)
{
    if (ticks)
        toTimeParts(*ticks, parts, F::TIME_FORMAT_24_H);
    else
        parts = TimeParts();
}

void DateTime::toDateParts(qint64 ticks, DateParts &parts)
{
    qint64 days = ticks / Day;
    if (days < 0) {
        // Before 1970 there is no date; the day reads 0.
        parts.day = 0;
        parts.month = 1;
        parts.year = 1970;
        return;
    }
    static constexpr qint64 CycleYears[4] = {365, 365, 366, 365};
    qint64 year = 1970 + days / 1461 * 4;
    days %= 1461;
    for (qint64 length : CycleYears) {
        if (days < length)
            break;
        days -= length;
        ++year;
    }
    const int leap = (year - 1970) % 4 == 2 ? 1 : 0;
    int month = 0;
    while (month < 11 && days >= MonthDays[leap][month]) {
        days -= MonthDays[leap][month];
        ++month;
    }
    parts.year = quint32(year);
    parts.month = quint32(month + 1);
    parts.day = quint32(days + 1);
}

void DateTime::toDatePartsByFormat(qint64 ticks, DateParts &parts, int dateFormat)
{
    toDateParts(ticks, parts);
    if (dateFormat == F::DATE_FORMAT_MM_DD_YYYY)
        std::swap(parts.day, parts.month);
}

qint64 DateTime::fromDateParts(const DateParts &parts)
{
    if (parts.year < 1970 || parts.year > LastYear || parts.month < 1 || parts.month > 12)
        return 0;
    const qint64 y = qint64(parts.year) - 1970;
    qint64 days = qint64(parts.day) - 1 + 1461 * (y / 4);
    static constexpr qint64 YearOffsets[4] = {0, 365, 730, 1096};
    days += YearOffsets[y % 4];
    const int leap = y % 4 == 2 ? 1 : 0;
    for (quint32 month = 1; month < parts.month; ++month)
        days += MonthDays[leap][month - 1];
    return days * Day;
}

bool DateTime::isDateValid(int day, int month, int year)
{
    if (month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= MonthDays[leap ? 1 : 0][month - 1];
}

// ---------------------------------------------------------------------------
// Formatting
// ---------------------------------------------------------------------------

unsigned DateTime::timeFormatter(qint64 ticks, char *buffer, int size, unsigned format, bool onlySeconds,
                                 bool noDots, char prefix, bool proportionalFont, char *updateCheck)
{
    if (!buffer)
        return 0;
    if (size < TextWidth + 1) {
        if (size > 0)
            buffer[0] = 0;
        qDebug() << "timeFormatter size < 15";
        return 0;
    }

    const int lead = leadOf(format);
    TimeParts parts;
    toTimeParts(ticks, parts, F::TIME_FORMAT_24_H);
    const long long totalSeconds = parts.hours * 3600LL + parts.minutes * 60LL + parts.seconds;

    char text[TextCapacity] = {};
    bool proportional = false;
    const bool running = isRunningForm(format);
    if (running) {
        int zeroLimit = 0;
        if (onlySeconds && !isCronoForm(format)) {
            std::snprintf(text, sizeof text, noDots ? " %08lld%04u " : "%08lld.%04u ", totalSeconds,
                          parts.tenThousandths);
            zeroLimit = noDots ? 8 : 7;
        } else if (noDots) {
            std::snprintf(text, sizeof text, "   %02u%02u%02u%04u ", parts.hours, parts.minutes, parts.seconds,
                          parts.tenThousandths);
            zeroLimit = 8;
        } else {
            std::snprintf(text, sizeof text, "%02u:%02u:%02u.%04u ", parts.hours, parts.minutes, parts.seconds,
                          parts.tenThousandths);
            if (parts.hours >= 10)
                zeroLimit = 0;
            else if (parts.hours >= 1)
                zeroLimit = 1;
            else if (parts.minutes >= 10)
                zeroLimit = 3;
            else if (parts.minutes >= 1)
                zeroLimit = 4;
            else
                zeroLimit = 7;
            proportional = proportionalFont;
        }
        blankLeading(text, lead, zeroLimit, "0:");
        cutRunningForm(text, format);
    } else if (isCronoForm(format)) {
        std::snprintf(text, sizeof text, noDots ? "   %02u%02u%02u%04u " : "%02u:%02u:%02u.%04u ", parts.hours,
                      parts.minutes, parts.seconds, parts.tenThousandths);
        proportional = proportionalFont;
        cutCronoForm(text, format, showsFullDecimals());
    } else {
        if (onlySeconds)
            std::snprintf(text, sizeof text, "%08lld.%04u ", totalSeconds, parts.tenThousandths);
        else
            std::snprintf(text, sizeof text, "%02u:%02u:%02u.%04u", parts.hours, parts.minutes, parts.seconds,
                          parts.tenThousandths);
        proportional = proportionalFont;
        cutPlainForm(text, format);
    }

    const int start = (format & F::QLEFT_OVERWRITE) ? 0 : lead;
    if (running || prefix != 0)
        placeSignAndPrefix(text, start, ticks, format, prefix, proportional);

    std::memcpy(buffer, text, size_t(textLength(text)) + 1);
    if (!updateCheck)
        return unsigned(start);
    return updatePosition(buffer, updateCheck, start);
}

QString DateTime::displayTime(qint64 dateTime, uint format, bool onlySeconds, bool noDots, const QString &prefix,
                              bool proportionalFont)
{
    return formatToString(dateTime, format, onlySeconds, noDots, prefixChar(prefix), proportionalFont);
}

QString DateTime::displayRunningTime(qint64 dateTime, uint format, bool onlySeconds, bool noDots,
                                     const QString &prefix, bool proportionalFont)
{
    const auto race = TimeContext::runningRace();
    if (!race)
        return QString();
    QString text = formatToString(dateTime, format | F::QRIGHT_OVERWRITE, onlySeconds, noDots, prefixChar(prefix),
                                  proportionalFont);
    const int dropped = race->timePrecision + 1;
    if (dropped > 0 && text.size() >= dropped)
        text.chop(dropped);
    return text;
}

QString DateTime::displayNetTime(qint64 dateTime, uint format, const QVariant &onlySeconds)
{
    const auto race = TimeContext::runningRace();
    if (!race)
        return QString();
    return displayTime(dateTime, format + unsigned(race->timePrecision) + F::QFMT_RUNNING,
                       onlySecondsOrRace(onlySeconds, *race));
}

QString DateTime::displayTimeWithRaceFormat(const OptionalTicks &dateTime, unsigned format,
                                            boost::optional<bool> onlySeconds)
{
    if (!dateTime)
        return QString();
    return displayNetTime(*dateTime, format, onlySeconds ? QVariant(*onlySeconds) : QVariant());
}

QString DateTime::displayTimeGap(qint64 dateTime, uint format, const QVariant &onlySeconds, bool forceShow)
{
    const auto race = TimeContext::runningRace();
    if (!race || (dateTime == 0 && !forceShow))
        return QString();
    if (dateTime < Day)
        return displayTime(dateTime, format + unsigned(race->timePrecision) + F::QFMT_GAP,
                           onlySecondsOrRace(onlySeconds, *race));
    const qint64 days = dateTime / Day;
    return QStringLiteral("+") + QString::number(days) + QLatin1Char(' ')
        + (dateTime < 2 * Day ? tr("Day") : tr("Days"));
}

QString DateTime::displayCronoTime(qint64 dateTime)
{
    const auto race = TimeContext::runningRace();
    const unsigned precision = race ? unsigned(race->timePrecision) : 0;
    return displayTime(dateTime, precision + F::QFMT_CRONO);
}

QString DateTime::displayCronoTime(qint64 dateTime, int precision, bool no_dots)
{
    return displayTime(dateTime, unsigned(precision) + F::QFMT_CRONO, false, no_dots);
}

QString DateTime::displayPenalty(double penalty, uint format)
{
    return displayPenaltyNoTrimmed(penalty, format).trimmed();
}

QString DateTime::displayPenaltyNoTrimmed(double penalty, uint format)
{
    const qint64 ticks = Utils::secondsToTicks(penalty);
    return formatToString(ticks, format + unsigned(Utils::getPenaltyPrecision()), true, false, 0, false);
}

QString DateTime::displayOptionalPenalty(const boost::optional<double> &penalty, unsigned format)
{
    return penalty ? displayPenalty(*penalty, format) : QString();
}

QString DateTime::formatOptionalTime(const OptionalTicks &ticks, unsigned format, bool onlySeconds, bool noDots,
                                     char prefix, bool proportionalFont)
{
    return ticks ? formatToString(*ticks, format, onlySeconds, noDots, prefix, proportionalFont) : QString();
}

unsigned DateTime::formatOptionalTimeToBuffer(const OptionalTicks &ticks, char *buffer, int size, unsigned format,
                                              bool onlySeconds, bool noDots, char prefix, bool proportionalFont,
                                              char *updateCheck)
{
    if (!ticks) {
        if (buffer && size > 0)
            buffer[0] = 0;
        return 0;
    }
    return timeFormatter(*ticks, buffer, size, format, onlySeconds, noDots, prefix, proportionalFont, updateCheck);
}

QString DateTime::emptyTimeString(uint format, bool onlySeconds, bool noDots)
{
    char text[TextCapacity] = {};
    if (isRunningForm(format)) {
        int zeroLimit = 0;
        if (onlySeconds && !isCronoForm(format)) {
            std::strcpy(text, noDots ? " ------------ " : "--------.---- ");
            zeroLimit = noDots ? 8 : 7;
        } else if (noDots) {
            std::strcpy(text, "   ---------- ");
            zeroLimit = 8;
        } else {
            std::strcpy(text, "--:--:--.---- ");
            zeroLimit = 4;
        }
        blankLeading(text, leadOf(format), zeroLimit, ":");
        cutRunningForm(text, format);
    } else if (isCronoForm(format)) {
        std::strcpy(text, noDots ? "   ---------- " : "--:--:--.---- ");
        cutCronoForm(text, format, showsFullDecimals());
    } else {
        std::strcpy(text, onlySeconds ? "--------.---- " : "--:--:--.----");
        cutPlainForm(text, format);
    }
    return QString::fromLocal8Bit(text);
}

QString DateTime::displayDate(qint64 dateTime)
{
    DateParts parts;
    toDatePartsByFormat(dateTime, parts, TimeContext::dateFormat());
    return dateText(parts);
}

QString DateTime::formatDate(const OptionalTicks &dateTime, bool compact)
{
    if (!dateTime)
        return QString();
    DateParts parts;
    toDatePartsByFormat(*dateTime, parts, TimeContext::dateFormat());
    return compact ? QString::asprintf("%02u%02u%04u", parts.day, parts.month, parts.year) : dateText(parts);
}

QString DateTime::displayDateTime(qint64 dateTime, bool showTimeZone)
{
    QString zone;
    qint64 value = dateTime;
    if (showTimeZone) {
        const qint64 shift = TimeContext::timeZoneShift();
        const qint64 magnitude = qAbs(shift);
        zone = QString::asprintf("%c%02.2lld:%02.2lld", shift < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
        value = dateTime - shift * TicksPerMinute;
    }
    return displayTime(value, F::QFMT_CRONO_RIGHT_OVERWRITE + F::TIME_PRECISION_SEC) + QLatin1Char('T')
        + displayDate(value) + zone;
}

// ---------------------------------------------------------------------------
// Masks of the entry fields
// ---------------------------------------------------------------------------

namespace {

int precisionOrRace(int precision)
{
    if (precision != 255)
        return precision;
    const auto race = TimeContext::runningRace();
    return race ? race->timePrecision : 0;
}

QString maskOf(QString pattern, const QString &maskChar)
{
    pattern.replace(QLatin1Char('0'), QLatin1Char('9'));
    return pattern + QLatin1Char(';') + maskChar;
}

} // namespace

QString DateTime::getTimeMask(int precision, const QString &maskChar, bool onlySeconds)
{
    const QString pattern = displayTime(0, unsigned(precisionOrRace(precision)), onlySeconds).trimmed();
    return maskOf(pattern, maskChar);
}

QString DateTime::getCronoTimeMask(const QString &maskChar, int precision)
{
    return maskOf(displayTime(0, unsigned(precisionOrRace(precision)) + F::QFMT_CRONO), maskChar);
}

QString DateTime::getPointMask(const QString &maskChar)
{
    const unsigned format = unsigned(Utils::getPenaltyPrecision()) + F::QFMT_RUNNING + (4u << 8);
    QString pattern = displayTime(0, format, true).mid(4);
    pattern.replace(QLatin1Char('0'), QLatin1Char('9'));
    pattern.replace(QLatin1Char(' '), QLatin1Char('0'));
    return pattern.trimmed() + QLatin1Char(';') + maskChar;
}

QString DateTime::getDateMask(const QString &maskChar)
{
    switch (TimeContext::dateFormat()) {
    case F::DATE_FORMAT_DD_MM_YYYY_POINT:
        return QStringLiteral("99.99.9999;") + maskChar;
    case F::DATE_FORMAT_DD_MM_YYYY_LINE:
        return QStringLiteral("99-99-9999;") + maskChar;
    default:
        return QStringLiteral("99/99/9999;") + maskChar;
    }
}

QString DateTime::getEmptyDate()
{
    switch (TimeContext::dateFormat()) {
    case F::DATE_FORMAT_DD_MM_YYYY_POINT:
        return QStringLiteral("--.--.----");
    case F::DATE_FORMAT_DD_MM_YYYY_LINE:
        return QStringLiteral("__-__-____");
    default:
        return QStringLiteral("--/--/----");
    }
}

bool DateTime::isEmptyDateTime(const QString &text)
{
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------

bool DateTime::stringToTimeWithPoint(const QString &text, qint64 &ticks, bool onlySeconds, QChar timeSeparator,
                                     QChar decimalSeparator)
{
    ticks = 0;
    const QString cleaned = cleanedText(text);
    if (cleaned.isEmpty())
        return false;
    qint64 value = 0;
    bool accepted = false;
    if (onlySeconds)
        accepted = parseSecondsOnly(cleaned, value);
    else if (isFixedLayout(cleaned))
        accepted = parseFixedLayout(cleaned, value);
    else
        accepted = parseFreeLayout(cleaned, value, timeSeparator, decimalSeparator);
    if (accepted)
        ticks = value;
    return accepted;
}

DateTime::OptionalTicks DateTime::stringToTimeOptional(const QString &text, bool onlySeconds, QChar timeSeparator,
                                                       QChar decimalSeparator)
{
    qint64 ticks = 0;
    if (!stringToTimeWithPoint(text, ticks, onlySeconds, timeSeparator, decimalSeparator))
        return boost::none;
    return ticks;
}

qint64 DateTime::stringToTimeWithPointQML(const QString &origText, bool onlySeconds, const QString &timeSeparator,
                                          const QString &decimalSeparator)
{
    qint64 ticks = 0;
    stringToTimeWithPoint(origText, ticks, onlySeconds,
                          timeSeparator.isEmpty() ? QLatin1Char(':') : timeSeparator.at(0),
                          decimalSeparator.isEmpty() ? QLatin1Char('.') : decimalSeparator.at(0));
    return ticks;
}

bool DateTime::checkTime(const QString &input, bool onlySeconds, const QString &timeSeparator,
                         const QString &decimalSeparator)
{
    qint64 ticks = 0;
    return stringToTimeWithPoint(input, ticks, onlySeconds,
                                 timeSeparator.isEmpty() ? QLatin1Char(':') : timeSeparator.at(0),
                                 decimalSeparator.isEmpty() ? QLatin1Char('.') : decimalSeparator.at(0));
}

bool DateTime::stringToDateWithPoint(const QString &text, qint64 &ticks, boost::optional<QChar> separator,
                                     QString *resultText)
{
    ticks = 0;
    const int dateFormat = TimeContext::dateFormat();
    const QString cleaned = cleanedText(text);
    if (cleaned.isEmpty())
        return false;
    const QChar sep = separator ? *separator : dateSeparatorOfFormat(dateFormat);
    const int first = cleaned.indexOf(sep);
    const int second = first < 0 ? -1 : cleaned.indexOf(sep, first + 1);
    if (second < 0)
        return false;
    qint64 firstField = 0;
    qint64 secondField = 0;
    const QStringView view(cleaned);
    if (!readNumber(view.left(first), firstField) || !readNumber(view.mid(first + 1, second - first - 1), secondField))
        return false;
    qint64 day = firstField;
    qint64 month = secondField;
    if (dateFormat == F::DATE_FORMAT_MM_DD_YYYY)
        std::swap(day, month);

    bool valid = true;
    if (month < 1 || month > 12) {
        month = month < 1 ? 1 : 12;
        valid = false;
    }
    if (day < 1 || day > maximumDay(month)) {
        day = day < 1 ? 1 : maximumDay(month);
        valid = false;
    }
    qint64 year = 0;
    if (!readYear(view.mid(second + 1), year))
        return false;
    if (!isFourYearLeap(year) && month == 2 && day > 28) {
        day = 28;
        valid = false;
    }
    const DateParts parts{quint32(day), quint32(month), quint32(year)};
    ticks = fromDateParts(parts);
    if (valid)
        return true;
    if (resultText)
        *resultText = formattedDate(parts.day, parts.month, parts.year, dateFormat);
    return false;
}

DateTime::OptionalTicks DateTime::stringToDateOptional(const QString &text, boost::optional<QChar> separator,
                                                       QString *resultText)
{
    qint64 ticks = 0;
    if (!stringToDateWithPoint(text, ticks, separator, resultText))
        return boost::none;
    return ticks;
}

qint64 DateTime::stringToDateWithPointQML(const QString &origText, const QVariant &dateSeparator)
{
    boost::optional<QChar> separator;
    if (dateSeparator.isValid() && !dateSeparator.isNull()) {
        const QByteArray latin1 = dateSeparator.toString().toLatin1();
        if (!latin1.isEmpty())
            separator = QLatin1Char(latin1.at(0));
    }
    qint64 ticks = 0;
    stringToDateWithPoint(origText, ticks, separator);
    return ticks;
}

bool DateTime::checkDate(const QString &input)
{
    qint64 ticks = 0;
    return stringToDateWithPoint(input, ticks, dateSeparatorOfFormat(TimeContext::dateFormat()));
}

bool DateTime::checkDate(const QString &input, const QString &dateSeparator)
{
    qint64 ticks = 0;
    boost::optional<QChar> separator;
    if (!dateSeparator.isEmpty())
        separator = dateSeparator.at(0);
    return stringToDateWithPoint(input, ticks, separator);
}

bool DateTime::compactStringToTime(const QString &text, qint64 &ticks)
{
    ticks = 0;
    QString trimmed = text;
    while (trimmed.endsWith(QLatin1Char(' ')))
        trimmed.chop(1);
    if (trimmed.size() < 6)
        return false;
    const QStringView view(trimmed);
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    if (!readField(view.mid(0, 2), 23, hours) || !readField(view.mid(2, 2), 59, minutes)
        || !readField(view.mid(4, 2), 59, seconds))
        return false;
    qint64 fraction = 0;
    if (trimmed.size() >= 7 && trimmed.size() <= 10 && !readScaledFraction(view.mid(6), fraction))
        return false;
    ticks = composeTicks(hours, minutes, seconds, fraction);
    return true;
}

bool DateTime::compactStringToDate(const QString &text, qint64 &ticks)
{
    ticks = 0;
    const QStringView view(text);
    qint64 day = 0;
    qint64 month = 0;
    qint64 year = 0;
    if (!readNumber(view.mid(0, 2), day) || !readNumber(view.mid(2, 2), month) || !readYear(view.mid(4, 4), year))
        return false;
    if (TimeContext::dateFormat() == F::DATE_FORMAT_MM_DD_YYYY)
        std::swap(day, month);
    if (month < 1 || month > 12 || day < 1 || day > maximumDay(month))
        return false;
    if (!isFourYearLeap(year) && month == 2 && day > 28)
        return false;
    ticks = fromDateParts(DateParts{quint32(day), quint32(month), quint32(year)});
    return true;
}

bool DateTime::changeTimeAndDate(qint64 &ticks, const QString &timeText, const QString &dateText)
{
    qint64 date = 0;
    if (timeText.isEmpty()) {
        if (!stringToDateWithPoint(dateText, date))
            return false;
        ticks = ticks % Day + date;
        return true;
    }
    qint64 time = 0;
    if (!stringToTimeWithPoint(timeText, time))
        return false;
    if (dateText.isEmpty()) {
        ticks = ticks / Day * Day + time;
        return true;
    }
    if (!stringToDateWithPoint(dateText, date))
        return false;
    ticks = date + time;
    return true;
}

QString DateTime::resultTime(int sign, const QString &timeStringA, const QString &dateStringA,
                             const QString &timeStringB, const QString &dateStringB)
{
    const qint64 result = textsToTicks(timeStringA, dateStringA) + sign * textsToTicks(timeStringB, dateStringB);
    TimeParts parts;
    toTimeParts(result, parts, F::TIME_FORMAT_24_H);
    return QString::asprintf("%02u:%02u:%02u.%04u", parts.hours, parts.minutes, parts.seconds, parts.tenThousandths);
}

QString DateTime::resultDate(int sign, const QString &timeStringA, const QString &dateStringA,
                             const QString &timeStringB, const QString &dateStringB)
{
    const qint64 result = textsToTicks(timeStringA, dateStringA) + sign * textsToTicks(timeStringB, dateStringB);
    return QString::number(result / Day);
}

// ---------------------------------------------------------------------------
// Rounding
// ---------------------------------------------------------------------------

namespace {

void roundWithRule(qint64 &ticks, qint64 unit, qint64 threshold, bool iaafRule)
{
    // Without a unit there is nothing to round to.
    if (unit <= 0)
        return;
    const qint64 remainder = ticks % unit;
    ticks -= remainder;
    const bool up = iaafRule ? remainder > 0 : threshold != 0 && remainder >= threshold;
    qint64 rounded = 0;
    if (up && !__builtin_add_overflow(ticks, unit, &rounded))
        ticks = rounded;
}

} // namespace

void DateTime::roundTime(qint64 &ticks, qint64 unit, qint64 threshold)
{
    const auto race = TimeContext::runningRace();
    roundWithRule(ticks, unit, threshold, race && race->isIaafRule);
}

void DateTime::roundOptionalTime(OptionalTicks &ticks, qint64 unit, qint64 threshold)
{
    if (ticks)
        roundTime(*ticks, unit, threshold);
}

void DateTime::roundTimeToRacePrecision(qint64 &ticks)
{
    const auto race = TimeContext::runningRace();
    if (race)
        roundWithRule(ticks, race->roundingUnit, race->roundingThreshold, race->isIaafRule);
}

void DateTime::roundOptionalTimeToRacePrecision(OptionalTicks &ticks)
{
    if (ticks)
        roundTimeToRacePrecision(*ticks);
}

DateTime::OptionalTicks DateTime::truncateToDmil(const OptionalTicks &ticks)
{
    if (!ticks)
        return boost::none;
    return roundTimeLowPrecision(*ticks);
}

qint64 DateTime::roundTimeLowPrecision(qint64 dateTime)
{
    return dateTime / TicksPerDmil * TicksPerDmil;
}

// ---------------------------------------------------------------------------
// Comparison
// ---------------------------------------------------------------------------

namespace {

// |a - b|, held at the largest tick value where the true distance is larger.
qint64 distance(qint64 a, qint64 b)
{
    const quint64 d = a > b ? quint64(a) - quint64(b) : quint64(b) - quint64(a);
    constexpr quint64 Largest = quint64(std::numeric_limits<qint64>::max());
    return qint64(qMin(d, Largest));
}

} // namespace

int DateTime::compareTime(qint64 a, qint64 b, qint64 *difference)
{
    if (difference)
        *difference = distance(a, b);
    return a > b ? 1 : (a < b ? -1 : 0);
}

int DateTime::compareOptionalTime(const OptionalTicks &a, const OptionalTicks &b, OptionalTicks *difference)
{
    if (difference)
        *difference = boost::none;
    if (a && b) {
        qint64 d = 0;
        const int result = compareTime(*a, *b, &d);
        if (difference)
            *difference = d;
        return result;
    }
    if (!a && !b)
        return 0;
    return a ? 1 : -1;
}

// ---------------------------------------------------------------------------
// Clock synchronisation
// ---------------------------------------------------------------------------

void DateTime::recordSynchronization(int origin, qint64 timestamp, OptionalTicks offset)
{
    TimeContext::setLastSynchronization(origin, timestamp, offset, boost::none);
}

bool DateTime::setSynchronization(int origin, qint64 ticks)
{
    TickClock::synchronize();
    recordSynchronization(origin, ticks, boost::none);
    return true;
}

bool DateTime::setDateTime(int origin, qint64 tick, const QString &timeString, const QString &dateString)
{
    qint64 time = 0;
    qint64 date = 0;
    // A corrected date is still a date (the entry field shows the correction);
    // a text that does not read at all records nothing.
    if (!stringToTimeWithPoint(timeString, time) || (!stringToDateWithPoint(dateString, date) && date == 0)) {
        qDebug() << "setDateTime rejected" << timeString << dateString;
        return false;
    }
    const qint64 stated = date + time;
    TickClock::synchronize();
    recordSynchronization(origin, stated, stated - tick);
    return true;
}

bool DateTime::modifySynchroTime(int origin, int sign, const QString &timeString, const QString &dateString)
{
    qint64 time = 0;
    qint64 days = 0;
    const bool daysRead = dateString.trimmed().isEmpty() || readDays(dateString, days);
    if (!stringToTimeWithPoint(timeString, time) || !daysRead) {
        qDebug() << "modifySynchroTime rejected" << timeString << dateString;
        return false;
    }
    return modifySynchroTime(origin, sign * (days * Day + time));
}

bool DateTime::modifySynchroTime(int origin, qint64 value)
{
    TickClock::synchronize();
    recordSynchronization(origin, getDateTime(), value);
    return true;
}

} // namespace Vq::Kov3::UI
