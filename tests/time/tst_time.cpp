#include "datetime.h"
#include "tickclock.h"
#include "timecontext.h"
#include "kov3enum.h"

#include <QRandomGenerator>
#include <QTest>

#include <limits>
#include <memory>

using namespace Vq::Kov3::UI;
using F = Kov3Enum;
using OptionalTicks = DateTime::OptionalTicks;

Q_DECLARE_METATYPE(OptionalTicks)

namespace {

constexpr qint64 Day = DateTime::Day;
constexpr qint64 Hour = DateTime::QH1;
constexpr qint64 Minute = DateTime::QMIN1;
constexpr qint64 Second = DateTime::QSEC1;
constexpr qint64 Dmil = DateTime::QDMIL1;
constexpr qint64 Largest = std::numeric_limits<qint64>::max();
constexpr qint64 Smallest = std::numeric_limits<qint64>::min();

qint64 clock(int h, int m, int s, int dmil = 0)
{
    return h * Hour + m * Minute + s * Second + dmil * Dmil;
}

qint64 date(int day, int month, int year)
{
    return DateTime::fromDateParts(DateTime::DateParts{quint32(day), quint32(month), quint32(year)});
}

// A clock the test moves by hand.
class FakeClock : public TickClock::Source
{
public:
    QDateTime wall;
    qint64 nanoseconds = 0;
    QDateTime wallClock() const override { return wall; }
    qint64 monotonicNanoseconds() const override { return nanoseconds; }
};

// Opens a race with the given parameters for the length of a scope.
class RaceScope
{
public:
    explicit RaceScope(RaceTimeParameters parameters = {})
    {
        TimeContext::setRunningRace(std::make_shared<const RaceTimeParameters>(parameters));
    }
    ~RaceScope() { TimeContext::setRunningRace(nullptr); }
};

struct SyncCall
{
    int origin = -1;
    qint64 timestamp = 0;
    OptionalTicks offset;
};

} // namespace

class TestTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void clockFollowsMonotonicTime();
    void clockTimeOfDayAndDate();
    void qDateTimeToTicks();

    void timeParts_data();
    void timeParts();
    void dateParts_data();
    void dateParts();
    void datePartsRoundTripOverWholeRange();
    void dateByFormat();
    void isDateValid_data();
    void isDateValid();
    void onlyDateAndTime();

    void formatter_data();
    void formatter();
    void formatterSmallBuffer();
    void formatterUpdateCheck();
    void emptyTimeString_data();
    void emptyTimeString();
    void raceWrappers();
    void timeGap_data();
    void timeGap();
    void penalties();
    void masks();
    void dates();

    void parseTime_data();
    void parseTime();
    void formatThenParse_data();
    void formatThenParse();
    void parseDate_data();
    void parseDate();
    void compactTime_data();
    void compactTime();
    void compactDate_data();
    void compactDate();
    void changeTimeAndDate();
    void resultTimeAndDate();

    void roundTime_data();
    void roundTime();
    void roundToRacePrecision();
    void compare();

    void synchronisation();
    void rejectedSynchronisation_data();
    void rejectedSynchronisation();

    void randomTextNeverCrashes();

private:
    std::shared_ptr<FakeClock> m_clock;
    QList<SyncCall> m_syncCalls;
};

void TestTime::init()
{
    TimeContext::setRunningRace(nullptr);
    TimeContext::setDateFormat(F::DATE_FORMAT_DD_MM_YYYY);
    TimeContext::setTimeZoneShift(0);
    m_syncCalls.clear();
    TimeContext::setSynchronizationRecorder(
        [this](int origin, qint64 timestamp, OptionalTicks offset, OptionalTicks) {
            m_syncCalls.append(SyncCall{origin, timestamp, offset});
        });
    m_clock = std::make_shared<FakeClock>();
    m_clock->wall = QDateTime(QDate(2025, 3, 5), QTime(14, 30), Qt::OffsetFromUTC, 3600);
    TickClock::setSource(m_clock);
}

void TestTime::cleanup()
{
    TimeContext::setSynchronizationRecorder(nullptr);
    TimeContext::setRunningRace(nullptr);
    TickClock::setSource(nullptr);
}

// ---- Time base ----

void TestTime::clockFollowsMonotonicTime()
{
    // 12:00 local on 1970-01-02, one hour east of UTC.
    m_clock->wall = QDateTime(QDate(1970, 1, 2), QTime(12, 0), Qt::OffsetFromUTC, 3600);
    TickClock::synchronize();
    QCOMPARE(DateTime::getDateTime(), Q_INT64_C(6480000000));

    m_clock->nanoseconds += 1500000000; // 1.5 s
    QCOMPARE(DateTime::getDateTime(), Q_INT64_C(6480000000) + 75000);

    // A daylight-saving change or a stepped wall clock does not move the ticks ...
    m_clock->wall = m_clock->wall.addSecs(3600).toOffsetFromUtc(7200);
    QCOMPARE(DateTime::getDateTime(), Q_INT64_C(6480000000) + 75000);

    // ... until the clock is synchronised on purpose.
    DateTime::setSynchronization(0, 0);
    QCOMPARE(DateTime::getDateTime(), Q_INT64_C(6480000000) + 2 * Hour);
}

void TestTime::clockTimeOfDayAndDate()
{
    m_clock->wall = QDateTime(QDate(2024, 6, 1), QTime(0, 0), Qt::OffsetFromUTC, 7200);
    TickClock::synchronize();
    QCOMPARE(DateTime::getTime(), 0);
    QCOMPARE(DateTime::getDate(), date(1, 6, 2024));
    m_clock->nanoseconds += 3723000000000LL; // 1:02:03
    QCOMPARE(DateTime::getTime(), clock(1, 2, 3));
    QCOMPARE(DateTime::getDate() % Day, 0);
    qint64 ticks = 0;
    DateTime::getCurrentTicks(ticks);
    OptionalTicks optional;
    DateTime::getCurrentTicksOptional(optional);
    QCOMPARE(ticks, date(1, 6, 2024) + clock(1, 2, 3));
    QCOMPARE(optional, OptionalTicks(ticks));
}

void TestTime::qDateTimeToTicks()
{
    const QDateTime local(QDate(1970, 1, 2), QTime(12, 0), Qt::OffsetFromUTC, -5 * 3600);
    QCOMPARE(DateTime::qDateTimeToTicks(local), Q_INT64_C(6480000000));
    QCOMPARE(DateTime::qDateTimeToTicks(QDateTime()), 0);
}

// ---- Parts ----

void TestTime::timeParts_data()
{
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<int>("timeFormat");
    QTest::addColumn<QList<quint32>>("expected"); // h, m, s, dmil

    QTest::newRow("negative second") << -Second << 0 << QList<quint32>{0, 0, 1, 0};
    QTest::newRow("13:05 12h") << clock(13, 5, 0) << 1 << QList<quint32>{1, 5, 0, 0};
    QTest::newRow("00:30 12h") << clock(0, 30, 0) << 1 << QList<quint32>{0, 30, 0, 0};
    QTest::newRow("12:10 12h") << clock(12, 10, 0) << 1 << QList<quint32>{12, 10, 0, 0};
    QTest::newRow("13:05 24h") << clock(13, 5, 0) << 0 << QList<quint32>{13, 5, 0, 0};
    QTest::newRow("over a day wraps") << Day + clock(1, 2, 3, 4) << 0 << QList<quint32>{1, 2, 3, 4};
    QTest::newRow("largest") << Largest << 0 << QList<quint32>{8, 18, 15, 5161};
    QTest::newRow("smallest") << Smallest << 0 << QList<quint32>{8, 18, 15, 5161};
}

void TestTime::timeParts()
{
    QFETCH(qint64, ticks);
    QFETCH(int, timeFormat);
    QFETCH(QList<quint32>, expected);
    DateTime::TimeParts parts;
    DateTime::toTimeParts(ticks, parts, timeFormat);
    QCOMPARE((QList<quint32>{parts.hours, parts.minutes, parts.seconds, parts.tenThousandths}), expected);
}

void TestTime::dateParts_data()
{
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<QList<quint32>>("expected"); // day, month, year

    QTest::newRow("epoch") << qint64(0) << QList<quint32>{1, 1, 1970};
    QTest::newRow("1972-02-29") << 789 * Day << QList<quint32>{29, 2, 1972};
    QTest::newRow("1972-03-01 late") << 790 * Day + Day - 1 << QList<quint32>{1, 3, 1972};
    QTest::newRow("2024-03-05") << 19787 * Day + clock(14, 30, 0) << QList<quint32>{5, 3, 2024};
    QTest::newRow("2099-12-31") << 47481 * Day << QList<quint32>{31, 12, 2099};
    QTest::newRow("negative") << -Day << QList<quint32>{0, 1, 1970};
}

void TestTime::dateParts()
{
    QFETCH(qint64, ticks);
    QFETCH(QList<quint32>, expected);
    DateTime::DateParts parts;
    DateTime::toDateParts(ticks, parts);
    QCOMPARE((QList<quint32>{parts.day, parts.month, parts.year}), expected);
}

void TestTime::datePartsRoundTripOverWholeRange()
{
    // Every day from 1970-01-01 to 2100-12-31, both directions, and in step
    // with Qt's calendar up to 2099.
    const QDate epoch(1970, 1, 1);
    for (qint64 day = 0; day <= 47846; ++day) {
        DateTime::DateParts parts;
        DateTime::toDateParts(day * Day + Day / 2, parts);
        if (DateTime::fromDateParts(parts) != day * Day)
            QFAIL(qPrintable(QStringLiteral("day %1 does not come back").arg(day)));
        if (day <= 47481) {
            const QDate expected = epoch.addDays(day);
            if (int(parts.day) != expected.day() || int(parts.month) != expected.month()
                || int(parts.year) != expected.year())
                QFAIL(qPrintable(QStringLiteral("day %1 is not %2").arg(day).arg(expected.toString())));
        }
    }
    // The four-year rule of the tick conversions keeps 2100-02-29.
    DateTime::DateParts parts;
    DateTime::toDateParts(date(29, 2, 2100), parts);
    QCOMPARE(parts.day, 29u);
    QCOMPARE(parts.month, 2u);
    QCOMPARE(DateTime::fromDateParts(DateTime::DateParts{1, 1, 1969}), 0);
    QCOMPARE(DateTime::fromDateParts(DateTime::DateParts{1, 1, 4000000000u}), 0);
}

void TestTime::dateByFormat()
{
    DateTime::DateParts parts;
    DateTime::toDatePartsByFormat(date(5, 3, 2024), parts, F::DATE_FORMAT_MM_DD_YYYY);
    QCOMPARE(parts.day, 3u);
    QCOMPARE(parts.month, 5u);
    DateTime::toDatePartsByFormat(date(5, 3, 2024), parts, F::DATE_FORMAT_DD_MM_YYYY_POINT);
    QCOMPARE(parts.day, 5u);
}

void TestTime::isDateValid_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("valid");
    QTest::newRow("2000-02-29") << 29 << 2 << 2000 << true;
    QTest::newRow("1900-02-29") << 29 << 2 << 1900 << false;
    QTest::newRow("2100-02-29") << 29 << 2 << 2100 << false;
    QTest::newRow("2024-04-31") << 31 << 4 << 2024 << false;
    QTest::newRow("month 13") << 1 << 13 << 2024 << false;
    QTest::newRow("month 0") << 1 << 0 << 2024 << false;
    QTest::newRow("day 0") << 0 << 1 << 2024 << false;
    QTest::newRow("2024-12-31") << 31 << 12 << 2024 << true;
}

void TestTime::isDateValid()
{
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(bool, valid);
    QCOMPARE(DateTime::isDateValid(day, month, year), valid);
}

void TestTime::onlyDateAndTime()
{
    QVERIFY(!DateTime::getOnlyDate(QVariant()).isValid());
    QVERIFY(!DateTime::getOnlyDate(QStringLiteral("noon")).isValid());
    QCOMPARE(DateTime::getOnlyDate(Q_INT64_C(4320000001)).toLongLong(), 1);
    QCOMPARE(DateTime::getOnlyDate(Q_INT64_C(4320000001), true).toLongLong(), Day);
    QCOMPARE(DateTime::getOnlyTime(Q_INT64_C(4320000001)).toLongLong(), 1);
    QVERIFY(!DateTime::getOnlyTime(QVariant()).isValid());
    QCOMPARE(DateTime::getDay(-1, false), 0);
    QCOMPARE(DateTime::getTimeOfDay(-1), -1);
}

// ---- Formatting ----

void TestTime::formatter_data()
{
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<uint>("format");
    QTest::addColumn<bool>("onlySeconds");
    QTest::addColumn<bool>("noDots");
    QTest::addColumn<char>("prefix");
    QTest::addColumn<int>("programKind"); // -1: no race open
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("start");

    const qint64 t153816 = clock(15, 38, 16, 1234);
    const qint64 t123456 = clock(12, 34, 56, 7890);
    // clang-format off
    QTest::newRow("plain dmil")         << t153816 << 0u << false << false << '\0' << -1 << "15:38:16.1234" << 0u;
    QTest::newRow("plain mil")          << t153816 << 1u << false << false << '\0' << -1 << "15:38:16.123" << 0u;
    QTest::newRow("plain cen")          << t153816 << 2u << false << false << '\0' << -1 << "15:38:16.12" << 0u;
    QTest::newRow("plain dec")          << t153816 << 3u << false << false << '\0' << -1 << "15:38:16.1" << 0u;
    QTest::newRow("plain sec")          << t153816 << 5u << false << false << '\0' << -1 << "15:38:16" << 0u;
    QTest::newRow("plain right spaces") << t153816 << 131u << false << false << '\0' << -1 << "15:38:16.1   " << 0u;
    QTest::newRow("plain seconds only") << clock(0, 1, 5, 1234) << 2u << true << false << '\0' << -1 << "00000065.12" << 0u;
    QTest::newRow("plain over a day")   << Day + clock(1, 0, 1) << 0u << false << false << '\0' << -1 << "01:00:01.0000" << 0u;
    QTest::newRow("plain negative")     << -5 * Second << 0u << false << false << '\0' << -1 << "00:00:05.0000" << 0u;
    QTest::newRow("plain lead prefix")  << clock(12, 0, 0) << 512u << false << false << 'A' << -1 << "  A00:00.0000" << 2u;
    QTest::newRow("plain lead left")    << clock(12, 0, 0) << 576u << false << false << '\0' << -1 << "   00:00.0000" << 0u;
    QTest::newRow("plain largest")      << Largest << 0u << false << false << '\0' << -1 << "08:18:15.5161" << 0u;
    QTest::newRow("plain smallest")     << Smallest << 0u << false << false << '\0' << -1 << "08:18:15.5161" << 0u;
    QTest::newRow("plain huge precision") << t153816 << 31u << false << false << '\0' << -1 << "" << 0u;

    QTest::newRow("running 5.1234")     << 5 * Second + 1234 * Dmil << 8192u << false << false << '\0' << -1 << "       5.1234" << 0u;
    QTest::newRow("running 65 s")       << 65 * Second << 8192u << false << false << '\0' << -1 << "    1:05.0000" << 0u;
    QTest::newRow("running 12 min")     << 12 * Minute << 8192u << false << false << '\0' << -1 << "   12:00.0000" << 0u;
    QTest::newRow("running 1 h")        << clock(1, 2, 3) << 8192u << false << false << '\0' << -1 << " 1:02:03.0000" << 0u;
    QTest::newRow("running 10 h")       << clock(10, 0, 0) << 8192u << false << false << '\0' << -1 << "10:00:00.0000" << 0u;
    QTest::newRow("running -5 s")       << -5 * Second << 8192u << false << false << '\0' << -1 << "      -5.0000" << 0u;
    QTest::newRow("running prefix sign") << -5 * Second << 8192u << false << false << 'B' << -1 << "     B-5.0000" << 0u;
    QTest::newRow("running right spaces") << 5 * Second + 1234 * Dmil << 8320u << false << false << '\0' << -1 << "       5.1   " << 0u;
    QTest::newRow("running overwrite dec") << 5 * Second + 1234 * Dmil << 8227u << false << false << '\0' << -1 << "       5.1    " << 0u;
    QTest::newRow("running sec")        << 5 * Second + 1234 * Dmil << 8197u << false << false << '\0' << -1 << "       5" << 0u;
    QTest::newRow("running seconds only") << clock(0, 1, 5, 1234) << 8192u << true << false << '\0' << -1 << "      65.1234" << 0u;
    QTest::newRow("running no dots")    << clock(1, 2, 3, 4) << 8192u << false << true << '\0' << -1 << "   0102030004" << 0u;
    QTest::newRow("gap +2.5")           << 5 * Second / 2 << 32768u << false << false << '\0' << -1 << "      +2.5000" << 0u;
    QTest::newRow("gap -2.5")           << -5 * Second / 2 << 32768u << false << false << '\0' << -1 << "      -2.5000" << 0u;
    QTest::newRow("gap 0")              << qint64(0) << 32768u << false << false << '\0' << -1 << "       0.0000" << 0u;
    QTest::newRow("gap drops + prefix") << 5 * Second / 2 << 32768u << false << false << '+' << -1 << "      +2.5000" << 0u;

    QTest::newRow("crono dmil")         << t123456 << 16384u << false << false << '\0' << -1 << "12:34:56.7890 " << 0u;
    QTest::newRow("crono dec")          << t123456 << 16387u << false << false << '\0' << -1 << "12:34:56.7_890" << 0u;
    QTest::newRow("crono sec")          << t123456 << 16389u << false << false << '\0' << -1 << "12:34:56_.7890" << 0u;
    QTest::newRow("crono dec backup")   << t123456 << 16387u << false << false << '\0' << 11 << "12:34:56.7890" << 0u;
    QTest::newRow("crono dec pc online") << t123456 << 16387u << false << false << '\0' << 7 << "12:34:56.7890" << 0u;
    QTest::newRow("crono dec stopwatch") << t123456 << 16387u << false << false << '\0' << 10 << "12:34:56.7_890" << 0u;
    QTest::newRow("crono overwrite sec") << t123456 << 16421u << false << false << '\0' << -1 << "12:34:56" << 0u;
    QTest::newRow("crono no dots")      << t123456 << 16384u << false << true << '\0' << -1 << "   1234567890 " << 0u;
    // clang-format on
}

void TestTime::formatter()
{
    QFETCH(qint64, ticks);
    QFETCH(uint, format);
    QFETCH(bool, onlySeconds);
    QFETCH(bool, noDots);
    QFETCH(char, prefix);
    QFETCH(int, programKind);
    QFETCH(QString, text);
    QFETCH(uint, start);

    std::unique_ptr<RaceScope> race;
    if (programKind >= 0) {
        RaceTimeParameters parameters;
        parameters.programKind = programKind;
        race = std::make_unique<RaceScope>(parameters);
    }
    char buffer[15];
    std::memset(buffer, 'x', sizeof buffer);
    const unsigned result = DateTime::timeFormatter(ticks, buffer, sizeof buffer, format, onlySeconds, noDots, prefix);
    QCOMPARE(QString::fromLatin1(buffer), text);
    QCOMPARE(result, start);
    QCOMPARE(DateTime::displayTime(ticks, format, onlySeconds, noDots,
                                   prefix ? QString(QLatin1Char(prefix)) : QString()),
             text);
}

void TestTime::formatterSmallBuffer()
{
    char buffer[14];
    std::memset(buffer, 'x', sizeof buffer);
    QCOMPARE(DateTime::timeFormatter(clock(1, 2, 3), buffer, sizeof buffer, 0), 0u);
    QCOMPARE(buffer[0], '\0');
    QCOMPARE(DateTime::timeFormatter(clock(1, 2, 3), nullptr, 15, 0), 0u);
}

void TestTime::formatterUpdateCheck()
{
    char shown[14];
    std::memset(shown, 0, sizeof shown);
    char buffer[15];
    // Nothing shown yet: redraw from the first position.
    QCOMPARE(DateTime::timeFormatter(clock(1, 2, 3), buffer, 15, 0, false, false, 0, false, shown), 0u);
    // The copy is brought up to date only up to the first difference.
    QCOMPARE(QByteArray(shown, 1), QByteArray("0"));
    // Complete the copy, then change only the seconds.
    std::memcpy(shown, "01:02:03.0000", 14);
    QCOMPARE(DateTime::timeFormatter(clock(1, 2, 3), buffer, 15, 0, false, false, 0, false, shown), 14u);
    QCOMPARE(DateTime::timeFormatter(clock(1, 2, 4), buffer, 15, 0, false, false, 0, false, shown), 7u);
    QCOMPARE(QByteArray(shown, 13), QByteArray("01:02:04.0000"));
    // A start beyond the text has nothing to redraw.
    QCOMPARE(DateTime::timeFormatter(clock(1, 2, 4), buffer, 15, 20u << 8, false, false, 0, false, shown), 14u);
}

void TestTime::emptyTimeString_data()
{
    QTest::addColumn<uint>("format");
    QTest::addColumn<bool>("onlySeconds");
    QTest::addColumn<bool>("noDots");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << 0u << false << false << "--:--:--.----";
    QTest::newRow("plain dec") << 3u << false << false << "--:--:--.-";
    QTest::newRow("plain seconds only") << 0u << true << false << "--------.----";
    QTest::newRow("running") << 8192u << false << false << "--:--:--.----";
    QTest::newRow("running overwrite") << 8224u << false << false << "--:--:--.---- ";
    QTest::newRow("running lead 3") << 8192u + 768u << false << false << "   --:--.----";
    QTest::newRow("running seconds only") << 8194u << true << false << "--------.--";
    QTest::newRow("running no dots") << 8192u << false << true << "   ----------";
    QTest::newRow("crono dec") << 16387u << false << false << "--:--:--.-_---";
    QTest::newRow("crono overwrite sec") << 16421u << false << false << "--:--:--";
}

void TestTime::emptyTimeString()
{
    QFETCH(uint, format);
    QFETCH(bool, onlySeconds);
    QFETCH(bool, noDots);
    QFETCH(QString, text);
    QCOMPARE(DateTime::emptyTimeString(format, onlySeconds, noDots), text);
}

void TestTime::raceWrappers()
{
    const qint64 t = 5 * Second + 1234 * Dmil;
    QCOMPARE(DateTime::displayNetTime(t), QString());
    QCOMPARE(DateTime::displayRunningTime(t), QString());
    QCOMPARE(DateTime::displayTimeWithRaceFormat(t, 0), QString());
    QCOMPARE(DateTime::displayCronoTime(clock(12, 34, 56, 7890)), QStringLiteral("12:34:56.7890 "));

    RaceTimeParameters parameters;
    parameters.timePrecision = F::TIME_PRECISION_CEN;
    RaceScope race(parameters);
    QCOMPARE(DateTime::displayNetTime(t), QStringLiteral("       5.12"));
    QCOMPARE(DateTime::displayNetTime(65 * Second, 0, true), QStringLiteral("      65.00"));
    QCOMPARE(DateTime::displayTimeWithRaceFormat(t, 0), QStringLiteral("       5.12"));
    QCOMPARE(DateTime::displayTimeWithRaceFormat(boost::none, 0), QString());
    // Full width with the right overwrite, then the cut positions dropped.
    QCOMPARE(DateTime::displayRunningTime(t, 8192 + 2), QStringLiteral("       5.12"));
    QCOMPARE(DateTime::displayCronoTime(clock(12, 34, 56, 7890)), QStringLiteral("12:34:56.78_90"));
    QCOMPARE(DateTime::displayCronoTime(clock(12, 34, 56, 7890), 3, true), QStringLiteral("   1234567_890"));
    QCOMPARE(DateTime::formatOptionalTime(boost::none), QString());
    QCOMPARE(DateTime::formatOptionalTime(t, 8192), QStringLiteral("       5.1234"));
    char buffer[15] = "unchanged";
    QCOMPARE(DateTime::formatOptionalTimeToBuffer(boost::none, buffer, 15), 0u);
    QCOMPARE(buffer[0], '\0');
}

void TestTime::timeGap_data()
{
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<bool>("forceShow");
    QTest::addColumn<QString>("text");
    QTest::newRow("one day") << Day << false << "+1 Day";
    QTest::newRow("three days") << 3 * Day << false << "+3 Days";
    QTest::newRow("just below two days") << 2 * Day - 1 << false << "+1 Day";
    QTest::newRow("zero hidden") << qint64(0) << false << "";
    QTest::newRow("zero forced") << qint64(0) << true << "       0.0";
    QTest::newRow("positive") << 5 * Second / 2 << false << "      +2.5";
    QTest::newRow("negative") << -5 * Second / 2 << false << "      -2.5";
}

void TestTime::timeGap()
{
    QFETCH(qint64, ticks);
    QFETCH(bool, forceShow);
    QFETCH(QString, text);
    QCOMPARE(DateTime::displayTimeGap(ticks, 0, QVariant(), forceShow), QString());
    RaceTimeParameters parameters;
    parameters.timePrecision = F::TIME_PRECISION_DEC;
    RaceScope race(parameters);
    QCOMPARE(DateTime::displayTimeGap(ticks, 0, QVariant(), forceShow), text);
}

void TestTime::penalties()
{
    // Without a race the penalty shows four decimals.
    QCOMPARE(DateTime::displayPenalty(2.5), QStringLiteral("2.5000"));
    RaceTimeParameters parameters;
    parameters.pointPrecision = 500;
    RaceScope race(parameters);
    QCOMPARE(DateTime::displayPenalty(2.5), QStringLiteral("2.50"));
    QCOMPARE(DateTime::displayPenaltyNoTrimmed(2.5), QStringLiteral("       2.50"));
    QCOMPARE(DateTime::displayPenalty(-1.25), QStringLiteral("-1.25"));
    QCOMPARE(DateTime::displayOptionalPenalty(boost::none), QString());
    QCOMPARE(DateTime::displayOptionalPenalty(4.0), QStringLiteral("4.00"));
}

void TestTime::masks()
{
    QCOMPARE(DateTime::getTimeMask(3), QStringLiteral("99:99:99.9;-"));
    QCOMPARE(DateTime::getTimeMask(5), QStringLiteral("99:99:99;-"));
    QCOMPARE(DateTime::getTimeMask(2, QStringLiteral("-"), true), QStringLiteral("99999999.99;-"));
    QCOMPARE(DateTime::getCronoTimeMask(QStringLiteral("-"), 3), QStringLiteral("99:99:99.9_999;-"));
    QCOMPARE(DateTime::getCronoTimeMask(QStringLiteral("-"), 0), QStringLiteral("99:99:99.9999 ;-"));
    {
        RaceTimeParameters parameters;
        parameters.timePrecision = F::TIME_PRECISION_CEN;
        parameters.programKind = 11;
        parameters.pointPrecision = 500;
        RaceScope race(parameters);
        QCOMPARE(DateTime::getTimeMask(255), QStringLiteral("99:99:99.99;-"));
        QCOMPARE(DateTime::getCronoTimeMask(), QStringLiteral("99:99:99.9999;-"));
        QCOMPARE(DateTime::getPointMask(), QStringLiteral("0009.99; "));
    }
    QCOMPARE(DateTime::getDateMask(), QStringLiteral("99/99/9999;-"));
    QCOMPARE(DateTime::getEmptyDate(), QStringLiteral("--/--/----"));
    TimeContext::setDateFormat(F::DATE_FORMAT_DD_MM_YYYY_POINT);
    QCOMPARE(DateTime::getDateMask(), QStringLiteral("99.99.9999;-"));
    QCOMPARE(DateTime::getEmptyDate(), QStringLiteral("--.--.----"));
    TimeContext::setDateFormat(F::DATE_FORMAT_DD_MM_YYYY_LINE);
    QCOMPARE(DateTime::getDateMask(QStringLiteral("_")), QStringLiteral("99-99-9999;_"));
    QCOMPARE(DateTime::getEmptyDate(), QStringLiteral("__-__-____"));
    QVERIFY(DateTime::isEmptyDateTime(QStringLiteral("--:--:--.-")));
    QVERIFY(!DateTime::isEmptyDateTime(QStringLiteral("--:-1:--.-")));
}

void TestTime::dates()
{
    const qint64 t = date(5, 3, 2025) + clock(14, 30, 0);
    QCOMPARE(DateTime::displayDate(t), QStringLiteral("05/03/2025"));
    QCOMPARE(DateTime::formatDate(t, true), QStringLiteral("05032025"));
    QCOMPARE(DateTime::formatDate(boost::none), QString());
    TimeContext::setTimeZoneShift(60);
    QCOMPARE(DateTime::displayDateTime(t), QStringLiteral("13:30:00T05/03/2025+01:00"));
    QCOMPARE(DateTime::displayDateTime(t, false), QStringLiteral("14:30:00T05/03/2025"));
    TimeContext::setTimeZoneShift(-90);
    QCOMPARE(DateTime::displayDateTime(date(5, 3, 2025) + clock(23, 0, 0)),
             QStringLiteral("00:30:00T06/03/2025-01:30"));
    TimeContext::setDateFormat(F::DATE_FORMAT_MM_DD_YYYY);
    QCOMPARE(DateTime::displayDate(t), QStringLiteral("03/05/2025"));
    // The date separator of the display is always '/'.
    TimeContext::setDateFormat(F::DATE_FORMAT_DD_MM_YYYY_POINT);
    QCOMPARE(DateTime::displayDate(t), QStringLiteral("05/03/2025"));
}

// ---- Parsing ----

void TestTime::parseTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("onlySeconds");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("ticks");

    // clang-format off
    QTest::newRow("fixed three decimals") << "12:34:56.789" << false << true << Q_INT64_C(2264839450);
    QTest::newRow("fixed no decimals")    << "12:34:56" << false << true << clock(12, 34, 56);
    QTest::newRow("fixed dots")           << "12.34.56" << false << true << clock(12, 34, 56);
    QTest::newRow("fixed bare point")     << "12:34:56." << false << true << clock(12, 34, 56);
    QTest::newRow("fixed comma five")     << "12:34:56,12345" << false << true << clock(12, 34, 56, 1234);
    QTest::newRow("fixed one decimal")    << "01:02:03.4" << false << true << clock(1, 2, 3, 4000);
    QTest::newRow("fixed largest")        << "23:59:59.9999" << false << true << Day - Dmil;
    QTest::newRow("stopwatch marker")     << "12:34:56.7_890" << false << true << clock(12, 34, 56, 7890);
    QTest::newRow("blanks are zeros")     << " 1:02:03.4" << false << true << clock(1, 2, 3, 4000);
    QTest::newRow("free minutes")         << "1:02" << false << true << clock(0, 1, 2);
    QTest::newRow("free seconds decimal") << "5.3" << false << true << clock(0, 0, 5, 3000);
    QTest::newRow("free hours")           << "1:02:03.25" << false << true << clock(1, 2, 3, 2500);
    QTest::newRow("free four decimals")   << "7.0001" << false << true << clock(0, 0, 7, 1);
    QTest::newRow("free single leading")  << "123" << false << true << clock(0, 0, 23);
    QTest::newRow("seconds only")         << "12345.67" << true << true << Q_INT64_C(617283500);
    QTest::newRow("seconds only comma")   << "3,5" << true << true << clock(0, 0, 3, 5000);
    QTest::newRow("hours above 23")       << "24:00:00.0000" << false << false << qint64(0);
    QTest::newRow("minutes above 59")     << "23:60:00" << false << false << qint64(0);
    QTest::newRow("seconds above 59")     << "00:00:60" << false << false << qint64(0);
    QTest::newRow("free seconds above 59") << "75" << false << false << qint64(0);
    QTest::newRow("free wrong separator") << "1-02" << false << false << qint64(0);
    QTest::newRow("free one digit field") << "1:2:3" << false << false << qint64(0);
    QTest::newRow("free one digit minutes") << "1:2:03" << false << false << qint64(0);
    QTest::newRow("empty")                << "" << false << false << qint64(0);
    QTest::newRow("only markers")         << "__" << false << false << qint64(0);
    QTest::newRow("letters")              << "ab:cd:ef" << false << false << qint64(0);
    QTest::newRow("signed field")         << "-1:00:00" << false << false << qint64(0);
    QTest::newRow("empty fraction")       << "5." << false << false << qint64(0);
    QTest::newRow("fraction too large")   << "5.12345" << false << false << qint64(0);
    QTest::newRow("seconds only no fraction") << "12345" << true << false << qint64(0);
    QTest::newRow("seconds only long fraction") << "12345.67890" << true << false << qint64(0);
    QTest::newRow("seconds only bad fraction") << "12345.6x" << true << false << qint64(0);
    QTest::newRow("seconds only overflow") << "99999999999999999999999.5" << true << false << qint64(0);
    // clang-format on
}

void TestTime::parseTime()
{
    QFETCH(QString, text);
    QFETCH(bool, onlySeconds);
    QFETCH(bool, accepted);
    QFETCH(qint64, ticks);
    qint64 out = -1;
    QCOMPARE(DateTime::stringToTimeWithPoint(text, out, onlySeconds), accepted);
    QCOMPARE(out, ticks);
    QCOMPARE(DateTime::stringToTimeWithPointQML(text, onlySeconds), ticks);
    QCOMPARE(DateTime::checkTime(text, onlySeconds), accepted);
    QCOMPARE(DateTime::stringToTimeOptional(text, onlySeconds), accepted ? OptionalTicks(ticks) : OptionalTicks());
}

void TestTime::formatThenParse_data()
{
    QTest::addColumn<uint>("format");
    QTest::addColumn<bool>("onlySeconds");
    QTest::addColumn<qint64>("unit"); // what the text keeps of the time
    const struct {
        const char *name;
        uint precision;
        qint64 unit;
    } precisions[] = {{"dmil", 0, 5}, {"mil", 1, 50}, {"cen", 2, 500}, {"dec", 3, 5000}, {"sec", 5, 50000}};
    for (const auto &p : precisions) {
        QTest::addRow("plain %s", p.name) << p.precision << false << p.unit;
        QTest::addRow("seconds only %s", p.name) << p.precision << true << p.unit;
        QTest::addRow("running %s", p.name) << (p.precision | F::QFMT_RUNNING) << false << p.unit;
        // The running form is read back without its leading blanks; the
        // stopwatch form keeps every digit behind its marker.
        QTest::addRow("crono %s", p.name) << (p.precision | F::QFMT_CRONO) << false << qint64(5);
    }
}

void TestTime::formatThenParse()
{
    QFETCH(uint, format);
    QFETCH(bool, onlySeconds);
    QFETCH(qint64, unit);
    const qint64 samples[] = {0, Dmil, clock(0, 0, 59, 9999), clock(0, 1, 0), clock(9, 59, 59, 5),
                              clock(12, 34, 56, 7891), Day - Dmil};
    for (qint64 ticks : samples) {
        QString text = DateTime::displayTime(ticks, format, onlySeconds);
        if (format & F::QFMT_RUNNING)
            text = text.trimmed();
        if (onlySeconds && (format & 0x1F) == F::TIME_PRECISION_SEC)
            continue; // whole seconds carry no decimal point to read back
        qint64 parsed = -1;
        QVERIFY2(DateTime::stringToTimeWithPoint(text, parsed, onlySeconds), qPrintable(text));
        QCOMPARE(parsed, ticks / unit * unit);
    }
}

void TestTime::parseDate_data()
{
    QTest::addColumn<int>("dateFormat");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<QString>("corrected");

    // clang-format off
    QTest::newRow("31 February")   << 0 << "31/02/2024" << false << date(29, 2, 2024) << "29/02/2024";
    QTest::newRow("29 Feb 2023")   << 0 << "29/02/2023" << false << date(28, 2, 2023) << "28/02/2023";
    QTest::newRow("two-digit year") << 0 << "05/03/24" << true << date(5, 3, 2024) << "";
    QTest::newRow("before 1970")   << 0 << "05/03/1969" << false << qint64(0) << "";
    QTest::newRow("first day")     << 0 << "01/01/1970" << true << qint64(0) << "";
    QTest::newRow("last day")      << 0 << "31/12/2099" << true << date(31, 12, 2099) << "";
    QTest::newRow("after 2099")    << 0 << "01/01/2100" << false << qint64(0) << "";
    QTest::newRow("huge year")     << 0 << "01/01/99999999999999999999" << false << qint64(0) << "";
    QTest::newRow("day and month 0") << 0 << "00/00/2024" << false << date(1, 1, 2024) << "01/01/2024";
    QTest::newRow("month 13")      << 0 << "15/13/2024" << false << date(15, 12, 2024) << "15/12/2024";
    QTest::newRow("blanks")        << 0 << " 5/ 3/2024" << true << date(5, 3, 2024) << "";
    QTest::newRow("no year")       << 0 << "05/03" << false << qint64(0) << "";
    QTest::newRow("letters")       << 0 << "aa/03/2024" << false << qint64(0) << "";
    QTest::newRow("empty")         << 0 << "" << false << qint64(0) << "";
    QTest::newRow("month first")   << 1 << "02/29/2024" << true << date(29, 2, 2024) << "";
    QTest::newRow("month first corrected") << 1 << "04/31/2024" << false << date(30, 4, 2024) << "04/30/2024";
    QTest::newRow("points")        << 2 << "05.03.2024" << true << date(5, 3, 2024) << "";
    QTest::newRow("points corrected") << 2 << "31.06.2024" << false << date(30, 6, 2024) << "30.06.2024";
    QTest::newRow("lines")         << 3 << "05-03-2024" << true << date(5, 3, 2024) << "";
    QTest::newRow("wrong separator") << 3 << "05/03/2024" << false << qint64(0) << "";
    // clang-format on
}

void TestTime::parseDate()
{
    QFETCH(int, dateFormat);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(qint64, ticks);
    QFETCH(QString, corrected);
    TimeContext::setDateFormat(dateFormat);
    qint64 out = -1;
    QString resultText;
    QCOMPARE(DateTime::stringToDateWithPoint(text, out, boost::none, &resultText), accepted);
    QCOMPARE(out, ticks);
    QCOMPARE(resultText, corrected);
    QCOMPARE(DateTime::stringToDateWithPointQML(text), ticks);
    QCOMPARE(DateTime::checkDate(text), accepted);
    QCOMPARE(DateTime::stringToDateOptional(text), accepted ? OptionalTicks(ticks) : OptionalTicks());
}

void TestTime::compactTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("ticks");
    QTest::newRow("whole seconds") << "123456" << true << clock(12, 34, 56);
    QTest::newRow("one decimal") << "1234567" << true << clock(12, 34, 56, 7000);
    QTest::newRow("four decimals") << "1234567891" << true << clock(12, 34, 56, 7891);
    QTest::newRow("trailing blanks") << "123456  " << true << clock(12, 34, 56);
    QTest::newRow("longer ignored") << "12345678912" << true << clock(12, 34, 56);
    QTest::newRow("too short") << "12345" << false << qint64(0);
    QTest::newRow("hours above 23") << "246000" << false << qint64(0);
    QTest::newRow("letters") << "12a456" << false << qint64(0);
    QTest::newRow("bad decimals") << "123456x" << false << qint64(0);
}

void TestTime::compactTime()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(qint64, ticks);
    qint64 out = -1;
    QCOMPARE(DateTime::compactStringToTime(text, out), accepted);
    QCOMPARE(out, ticks);
}

void TestTime::compactDate_data()
{
    QTest::addColumn<int>("dateFormat");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("ticks");
    QTest::newRow("full year") << 0 << "05032024" << true << date(5, 3, 2024);
    QTest::newRow("short year") << 0 << "050324" << true << date(5, 3, 2024);
    QTest::newRow("month first") << 1 << "03052024" << true << date(5, 3, 2024);
    QTest::newRow("29 Feb 2023") << 0 << "29022023" << false << qint64(0);
    QTest::newRow("31 April") << 0 << "31042024" << false << qint64(0);
    QTest::newRow("month 0") << 0 << "01002024" << false << qint64(0);
    QTest::newRow("1969") << 0 << "01011969" << false << qint64(0);
    QTest::newRow("short") << 0 << "0503" << false << qint64(0);
}

void TestTime::compactDate()
{
    QFETCH(int, dateFormat);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(qint64, ticks);
    TimeContext::setDateFormat(dateFormat);
    qint64 out = -1;
    QCOMPARE(DateTime::compactStringToDate(text, out), accepted);
    QCOMPARE(out, ticks);
}

void TestTime::changeTimeAndDate()
{
    const qint64 original = date(5, 3, 2024) + clock(10, 0, 0);
    qint64 ticks = original;
    QVERIFY(DateTime::changeTimeAndDate(ticks, QStringLiteral("11:22:33.4"), QString()));
    QCOMPARE(ticks, date(5, 3, 2024) + clock(11, 22, 33, 4000));
    QVERIFY(DateTime::changeTimeAndDate(ticks, QString(), QStringLiteral("06/03/2024")));
    QCOMPARE(ticks, date(6, 3, 2024) + clock(11, 22, 33, 4000));
    QVERIFY(DateTime::changeTimeAndDate(ticks, QStringLiteral("01:00:00"), QStringLiteral("01/01/2025")));
    QCOMPARE(ticks, date(1, 1, 2025) + clock(1, 0, 0));
    // A rejected text leaves the event's time alone.
    ticks = original;
    QVERIFY(!DateTime::changeTimeAndDate(ticks, QStringLiteral("25:00:00"), QString()));
    QVERIFY(!DateTime::changeTimeAndDate(ticks, QString(), QStringLiteral("31/02/2024")));
    QVERIFY(!DateTime::changeTimeAndDate(ticks, QStringLiteral("01:00:00"), QStringLiteral("x")));
    QCOMPARE(ticks, original);
}

void TestTime::resultTimeAndDate()
{
    const QString a = QStringLiteral("23:00:00.0000");
    const QString b = QStringLiteral("02:30:00.5000");
    QCOMPARE(DateTime::resultTime(1, a, QStringLiteral("3"), b, QStringLiteral("1")), QStringLiteral("01:30:00.5000"));
    QCOMPARE(DateTime::resultDate(1, a, QStringLiteral("3"), b, QStringLiteral("1")), QStringLiteral("5"));
    QCOMPARE(DateTime::resultTime(-1, a, QStringLiteral("0"), b, QStringLiteral("0")), QStringLiteral("20:29:59.5000"));
    QCOMPARE(DateTime::resultDate(-1, a, QStringLiteral("0"), b, QStringLiteral("1")), QStringLiteral("0"));
    // Days that are no number count as none, however large the text.
    QCOMPARE(DateTime::resultDate(1, a, QStringLiteral("99999999999999999"), b, QString()), QStringLiteral("1"));
}

// ---- Rounding and comparison ----

void TestTime::roundTime_data()
{
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<qint64>("unit");
    QTest::addColumn<qint64>("threshold");
    QTest::addColumn<bool>("iaaf");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("below threshold") << qint64(12345) << qint64(5000) << qint64(2500) << false << qint64(10000);
    QTest::newRow("at threshold") << qint64(12500) << qint64(5000) << qint64(2500) << false << qint64(15000);
    QTest::newRow("exact") << qint64(15000) << qint64(5000) << qint64(2500) << false << qint64(15000);
    QTest::newRow("iaaf") << qint64(10001) << qint64(5000) << qint64(2500) << true << qint64(15000);
    QTest::newRow("iaaf exact") << qint64(10000) << qint64(5000) << qint64(2500) << true << qint64(10000);
    QTest::newRow("threshold 0 truncates") << qint64(14999) << qint64(5000) << qint64(0) << false << qint64(10000);
    QTest::newRow("negative truncates") << qint64(-12345) << qint64(5000) << qint64(1) << false << qint64(-10000);
    QTest::newRow("negative iaaf") << qint64(-12345) << qint64(5000) << qint64(1) << true << qint64(-10000);
    QTest::newRow("no unit") << qint64(12345) << qint64(0) << qint64(1) << false << qint64(12345);
    QTest::newRow("largest") << Largest << qint64(5000) << qint64(1) << false << Largest - Largest % 5000;
    QTest::newRow("smallest") << Smallest << qint64(5000) << qint64(1) << false << Smallest - Smallest % 5000;
}

void TestTime::roundTime()
{
    QFETCH(qint64, ticks);
    QFETCH(qint64, unit);
    QFETCH(qint64, threshold);
    QFETCH(bool, iaaf);
    QFETCH(qint64, expected);
    std::unique_ptr<RaceScope> race;
    if (iaaf) {
        RaceTimeParameters parameters;
        parameters.isIaafRule = true;
        race = std::make_unique<RaceScope>(parameters);
    }
    DateTime::roundTime(ticks, unit, threshold);
    QCOMPARE(ticks, expected);
}

void TestTime::roundToRacePrecision()
{
    qint64 ticks = 12345;
    OptionalTicks optional = qint64(12345);
    DateTime::roundTimeToRacePrecision(ticks);
    DateTime::roundOptionalTimeToRacePrecision(optional);
    QCOMPARE(ticks, 12345);
    QCOMPARE(optional, OptionalTicks(12345));

    RaceTimeParameters parameters;
    parameters.roundingUnit = 500;
    parameters.roundingThreshold = 250;
    RaceScope race(parameters);
    DateTime::roundTimeToRacePrecision(ticks);
    DateTime::roundOptionalTimeToRacePrecision(optional);
    QCOMPARE(ticks, 12500);
    QCOMPARE(optional, OptionalTicks(12500));
    OptionalTicks empty;
    DateTime::roundOptionalTime(empty, 500, 250);
    QVERIFY(!empty);

    QCOMPARE(DateTime::truncateToDmil(qint64(12349)), OptionalTicks(12345));
    QCOMPARE(DateTime::truncateToDmil(qint64(-12349)), OptionalTicks(-12345));
    QVERIFY(!DateTime::truncateToDmil(boost::none));
    QCOMPARE(DateTime::roundTimeLowPrecision(9), 5);
}

void TestTime::compare()
{
    qint64 difference = -1;
    QCOMPARE(DateTime::compareTime(7, 5, &difference), 1);
    QCOMPARE(difference, 2);
    QCOMPARE(DateTime::compareTime(5, 7, &difference), -1);
    QCOMPARE(difference, 2);
    QCOMPARE(DateTime::compareTime(5, 5), 0);
    QCOMPARE(DateTime::compareTime(Largest, Smallest, &difference), 1);
    QCOMPARE(difference, Largest);

    OptionalTicks optionalDifference = qint64(99);
    QCOMPARE(DateTime::compareOptionalTime(boost::none, qint64(5), &optionalDifference), -1);
    QVERIFY(!optionalDifference);
    QCOMPARE(DateTime::compareOptionalTime(qint64(7), qint64(5), &optionalDifference), 1);
    QCOMPARE(optionalDifference, OptionalTicks(2));
    QCOMPARE(DateTime::compareOptionalTime(qint64(5), qint64(5), &optionalDifference), 0);
    QCOMPARE(optionalDifference, OptionalTicks(0));
    QCOMPARE(DateTime::compareOptionalTime(boost::none, boost::none), 0);
    QCOMPARE(DateTime::compareOptionalTime(qint64(Smallest), boost::none), 1);
}

// ---- Synchronisation ----

void TestTime::synchronisation()
{
    QVERIFY(DateTime::setSynchronization(5, 1234));
    QCOMPARE(m_syncCalls.size(), 1);
    QCOMPARE(m_syncCalls.last().origin, 5);
    QCOMPARE(m_syncCalls.last().timestamp, 1234);
    QVERIFY(!m_syncCalls.last().offset);

    // The impulse at 'tick' really happened at 10:00:00 on 5 March 2025.
    const qint64 tick = date(5, 3, 2025) + clock(9, 59, 58);
    QVERIFY(DateTime::setDateTime(4, tick, QStringLiteral("10:00:00.0000"), QStringLiteral("05/03/2025")));
    QCOMPARE(m_syncCalls.last().timestamp, date(5, 3, 2025) + clock(10, 0, 0));
    QCOMPARE(m_syncCalls.last().offset, OptionalTicks(2 * Second));

    // A corrected date is still used: the entry field shows the correction.
    QVERIFY(DateTime::setDateTime(4, tick, QStringLiteral("10:00:00"), QStringLiteral("31/02/2024")));
    QCOMPARE(m_syncCalls.last().timestamp, date(29, 2, 2024) + clock(10, 0, 0));

    const qint64 now = DateTime::getDateTime();
    QVERIFY(DateTime::modifySynchroTime(7, -1, QStringLiteral("00:00:02.5"), QStringLiteral("1")));
    QCOMPARE(m_syncCalls.last().origin, 7);
    QCOMPARE(m_syncCalls.last().timestamp, now);
    QCOMPARE(m_syncCalls.last().offset, OptionalTicks(-(Day + 2 * Second + Second / 2)));
    QVERIFY(DateTime::modifySynchroTime(7, 1, QStringLiteral("00:00:01"), QString()));
    QCOMPARE(m_syncCalls.last().offset, OptionalTicks(Second));
    QVERIFY(DateTime::modifySynchroTime(7, qint64(-25000)));
    QCOMPARE(m_syncCalls.last().offset, OptionalTicks(-25000));
}

void TestTime::rejectedSynchronisation_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("date");
    QTest::newRow("bad date") << "10:00:00" << "xx/03/2025";
    QTest::newRow("empty date") << "10:00:00" << "";
    QTest::newRow("date before 1970") << "10:00:00" << "01/01/1960";
    QTest::newRow("bad time") << "10:61:00" << "05/03/2025";
    QTest::newRow("empty time") << "" << "05/03/2025";
}

void TestTime::rejectedSynchronisation()
{
    QFETCH(QString, time);
    QFETCH(QString, date);
    QVERIFY(!DateTime::setDateTime(4, 0, time, date));
    QVERIFY(m_syncCalls.isEmpty());
    if (!time.isEmpty() && time != QLatin1String("10:00:00"))
        QVERIFY(!DateTime::modifySynchroTime(7, 1, time, QStringLiteral("0")));
    QVERIFY(!DateTime::modifySynchroTime(7, 1, QStringLiteral("00:00:01"), QStringLiteral("one")));
    QVERIFY(m_syncCalls.isEmpty());
}

void TestTime::randomTextNeverCrashes()
{
    // Bytes and characters of every kind; the fuzz targets go much further.
    QRandomGenerator random(20240229);
    const QString alphabet = QStringLiteral("0123456789:.,_ -/+aZ\u00e9\u20ac");
    for (int i = 0; i < 20000; ++i) {
        QString text;
        const int length = random.bounded(20);
        for (int j = 0; j < length; ++j)
            text.append(alphabet.at(random.bounded(alphabet.size())));
        qint64 ticks = 0;
        const bool onlySeconds = i % 2;
        if (!DateTime::stringToTimeWithPoint(text, ticks, onlySeconds))
            QCOMPARE(ticks, 0);
        else
            QVERIFY(ticks >= 0 && (onlySeconds || ticks < Day));
        DateTime::stringToDateWithPoint(text, ticks);
        DateTime::compactStringToTime(text, ticks);
        DateTime::compactStringToDate(text, ticks);
        char buffer[15];
        const qint64 value = qint64(random.generate64());
        DateTime::timeFormatter(value, buffer, 15, random.bounded(65536u), i % 3 == 0, i % 5 == 0,
                                char(random.bounded(128)), i % 7 == 0);
        QVERIFY(std::strlen(buffer) <= 14);
    }
}

QTEST_GUILESS_MAIN(TestTime)
#include "tst_time.moc"
