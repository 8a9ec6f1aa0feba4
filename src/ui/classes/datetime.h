#pragma once

#include <QChar>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <boost/optional.hpp>

namespace Vq::Kov3::UI {

// The program's time base: every time is a signed count of ticks of 1/50000 s.
// This class turns the clock into ticks, splits ticks into dates and times of
// day, formats them for screens, printouts, serial records and displayboards,
// and reads typed or received texts back. It keeps no state of its own; QML
// knows it as DateTimeUtil.
class DateTime : public QObject
{
    Q_OBJECT

public:
    enum TimeConst {
        QSEC1 = 50000,
        QDEC1 = 5000,
        QCEN1 = 500,
        QMIL1 = 50,
        QDMIL1 = 5,
        QMIN1 = 3000000,
        QH1 = 180000000,
    };
    Q_ENUM(TimeConst)

    static constexpr qint64 Day = 4320000000LL;

    using OptionalTicks = boost::optional<qint64>;

    struct TimeParts
    {
        quint32 tenThousandths = 0;
        quint32 seconds = 0;
        quint32 minutes = 0;
        quint32 hours = 0;
    };

    struct DateParts
    {
        quint32 day = 0;
        quint32 month = 0;
        quint32 year = 0;
    };

    explicit DateTime(QObject *parent = nullptr);

    // ---- Current time ----
    Q_INVOKABLE static qint64 getDateTime();
    Q_INVOKABLE static qint64 getTime();
    Q_INVOKABLE static qint64 getDate();
    static void getCurrentTicks(qint64 &ticks);
    static void getCurrentTicksOptional(OptionalTicks &ticks);
    Q_INVOKABLE static QString getDebugTime();
    Q_INVOKABLE static qint64 qDateTimeToTicks(const QDateTime &time);

    // ---- Days and time of day ----
    static qint64 getDay(qint64 ticks, bool asTicks);
    static qint64 getTimeOfDay(qint64 ticks);
    Q_INVOKABLE static QVariant getOnlyDate(const QVariant &dateTime, bool fullTime = false);
    Q_INVOKABLE static QVariant getOnlyTime(const QVariant &dateTime);

    // ---- Parts of a time and of a date ----
    static void toTimeParts(qint64 ticks, TimeParts &parts, int timeFormat);
    static void toTimePartsOptional(const OptionalTicks &ticks, TimeParts &parts);
    static void toDateParts(qint64 ticks, DateParts &parts);
    static void toDatePartsByFormat(qint64 ticks, DateParts &parts, int dateFormat);
    // Ticks of 00:00 of the date; 0 for a year outside 1970 to 9999.
    static qint64 fromDateParts(const DateParts &parts);
    Q_INVOKABLE static bool isDateValid(int day, int month, int year);

    // ---- Formatting ----
    // Writes the time of day of ticks into buffer (at least 15 bytes) under the
    // format word; answers the position from which callers print, or with
    // updateCheck (the 14 characters shown last) the first position that changed.
    static unsigned timeFormatter(qint64 ticks, char *buffer, int size, unsigned format, bool onlySeconds = false,
                                  bool noDots = false, char prefix = 0, bool proportionalFont = false,
                                  char *updateCheck = nullptr);

    Q_INVOKABLE static QString displayTime(qint64 dateTime, uint format = 0, bool onlySeconds = false,
                                           bool noDots = false, const QString &prefix = QString(),
                                           bool proportionalFont = false);
    Q_INVOKABLE static QString displayRunningTime(qint64 dateTime, uint format = 0, bool onlySeconds = false,
                                                  bool noDots = false, const QString &prefix = QString(),
                                                  bool proportionalFont = false);
    Q_INVOKABLE static QString displayNetTime(qint64 dateTime, uint format = 0,
                                              const QVariant &onlySeconds = QVariant());
    static QString displayTimeWithRaceFormat(const OptionalTicks &dateTime, unsigned format,
                                             boost::optional<bool> onlySeconds = boost::none);
    Q_INVOKABLE static QString displayTimeGap(qint64 dateTime, uint format = 0,
                                              const QVariant &onlySeconds = QVariant(), bool forceShow = false);
    Q_INVOKABLE static QString displayCronoTime(qint64 dateTime);
    Q_INVOKABLE static QString displayCronoTime(qint64 dateTime, int precision, bool no_dots = false);
    Q_INVOKABLE static QString displayPenalty(double penalty, uint format = 8192);
    Q_INVOKABLE static QString displayPenaltyNoTrimmed(double penalty, uint format = 8192);
    static QString displayOptionalPenalty(const boost::optional<double> &penalty, unsigned format = 8192);
    static QString formatOptionalTime(const OptionalTicks &ticks, unsigned format = 0, bool onlySeconds = false,
                                      bool noDots = false, char prefix = 0, bool proportionalFont = false);
    static unsigned formatOptionalTimeToBuffer(const OptionalTicks &ticks, char *buffer, int size,
                                               unsigned format = 0, bool onlySeconds = false, bool noDots = false,
                                               char prefix = 0, bool proportionalFont = false,
                                               char *updateCheck = nullptr);
    Q_INVOKABLE static QString emptyTimeString(uint format, bool onlySeconds = false, bool noDots = false);
    Q_INVOKABLE static QString displayDate(qint64 dateTime);
    static QString formatDate(const OptionalTicks &dateTime, bool compact = false);
    Q_INVOKABLE static QString displayDateTime(qint64 dateTime, bool showTimeZone = true);

    // ---- Masks of the entry fields ----
    Q_INVOKABLE static QString getTimeMask(int precision = 0, const QString &maskChar = QStringLiteral("-"),
                                           bool onlySeconds = false);
    Q_INVOKABLE static QString getCronoTimeMask(const QString &maskChar = QStringLiteral("-"), int precision = 255);
    Q_INVOKABLE static QString getPointMask(const QString &maskChar = QStringLiteral(" "));
    Q_INVOKABLE static QString getDateMask(const QString &maskChar = QStringLiteral("-"));
    Q_INVOKABLE static QString getEmptyDate();
    Q_INVOKABLE static bool isEmptyDateTime(const QString &text);

    // ---- Parsing ----
    // A rejected text leaves 0 in ticks; a date that had to be corrected
    // leaves the corrected date and answers false.
    static bool stringToTimeWithPoint(const QString &text, qint64 &ticks, bool onlySeconds = false,
                                      QChar timeSeparator = QLatin1Char(':'),
                                      QChar decimalSeparator = QLatin1Char('.'));
    static OptionalTicks stringToTimeOptional(const QString &text, bool onlySeconds = false,
                                              QChar timeSeparator = QLatin1Char(':'),
                                              QChar decimalSeparator = QLatin1Char('.'));
    Q_INVOKABLE static qint64 stringToTimeWithPointQML(const QString &origText, bool onlySeconds = false,
                                                       const QString &timeSeparator = QStringLiteral(":"),
                                                       const QString &decimalSeparator = QStringLiteral("."));
    Q_INVOKABLE static bool checkTime(const QString &input, bool onlySeconds = false,
                                      const QString &timeSeparator = QStringLiteral(":"),
                                      const QString &decimalSeparator = QStringLiteral("."));
    static bool stringToDateWithPoint(const QString &text, qint64 &ticks,
                                      boost::optional<QChar> separator = boost::none,
                                      QString *resultText = nullptr);
    static OptionalTicks stringToDateOptional(const QString &text, boost::optional<QChar> separator = boost::none,
                                              QString *resultText = nullptr);
    Q_INVOKABLE static qint64 stringToDateWithPointQML(const QString &origText,
                                                       const QVariant &dateSeparator = QVariant());
    Q_INVOKABLE static bool checkDate(const QString &input);
    Q_INVOKABLE static bool checkDate(const QString &input, const QString &dateSeparator);
    static bool compactStringToTime(const QString &text, qint64 &ticks);
    static bool compactStringToDate(const QString &text, qint64 &ticks);
    static bool changeTimeAndDate(qint64 &ticks, const QString &timeText, const QString &dateText);
    Q_INVOKABLE static QString resultTime(int sign, const QString &timeStringA, const QString &dateStringA,
                                          const QString &timeStringB, const QString &dateStringB);
    Q_INVOKABLE static QString resultDate(int sign, const QString &timeStringA, const QString &dateStringA,
                                          const QString &timeStringB, const QString &dateStringB);

    // ---- Rounding ----
    static void roundTime(qint64 &ticks, qint64 unit, qint64 threshold);
    static void roundOptionalTime(OptionalTicks &ticks, qint64 unit, qint64 threshold);
    static void roundTimeToRacePrecision(qint64 &ticks);
    static void roundOptionalTimeToRacePrecision(OptionalTicks &ticks);
    static OptionalTicks truncateToDmil(const OptionalTicks &ticks);
    Q_INVOKABLE static qint64 roundTimeLowPrecision(qint64 dateTime);

    // ---- Comparison ----
    static int compareTime(qint64 a, qint64 b, qint64 *difference = nullptr);
    static int compareOptionalTime(const OptionalTicks &a, const OptionalTicks &b,
                                   OptionalTicks *difference = nullptr);

    // ---- Clock synchronisation entered by the operator ----
    static bool setSynchronization(int origin, qint64 ticks);
    Q_INVOKABLE static bool setDateTime(int origin, qint64 tick, const QString &timeString,
                                        const QString &dateString);
    Q_INVOKABLE static bool modifySynchroTime(int origin, int sign, const QString &timeString,
                                              const QString &dateString);
    Q_INVOKABLE static bool modifySynchroTime(int origin, qint64 value);

private:
    static void recordSynchronization(int origin, qint64 timestamp, OptionalTicks offset);
};

} // namespace Vq::Kov3::UI
