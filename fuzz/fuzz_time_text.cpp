// The time and date parsers on any text, and the time formatter on any tick
// value and format word.
#include "datetime.h"
#include "fuzzsupport.h"
#include "timecontext.h"

#include <cstring>
#include <memory>

using namespace Vq::Kov3::UI;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    return 0;
}

namespace {

void fuzzFormatter(const uint8_t *data, size_t size)
{
    if (size < 12)
        return;
    qint64 ticks = 0;
    std::memcpy(&ticks, data, sizeof ticks);
    const unsigned format = unsigned(data[8]) | unsigned(data[9]) << 8;
    const uint8_t flags = data[10];
    const char prefix = char(data[11]);

    std::unique_ptr<char[]> buffer(new char[15]);
    std::unique_ptr<char[]> shown(new char[14]);
    std::memset(shown.get(), 'x', 14);
    const unsigned start = DateTime::timeFormatter(ticks, buffer.get(), 15, format, flags & 1, flags & 2, prefix,
                                                   flags & 4, (flags & 8) ? shown.get() : nullptr);
    FUZZ_CHECK(std::strlen(buffer.get()) <= 14);
    FUZZ_CHECK(start <= 31);
    FUZZ_CHECK(DateTime::emptyTimeString(format, flags & 1, flags & 2).size() <= 14);
    DateTime::displayDateTime(ticks);

    const qint64 unit = qint64(data[10]) * 5;
    qint64 rounded = ticks;
    DateTime::roundTime(rounded, unit, qint64(prefix));
    FUZZ_CHECK(unit <= 0 || rounded % unit == 0);
    qint64 difference = -1;
    DateTime::compareTime(ticks, rounded, &difference);
    FUZZ_CHECK(difference >= 0);
}

void fuzzParsers(uint8_t flags, const QString &text)
{
    const bool onlySeconds = flags & 1;
    const QChar timeSeparator = (flags & 8) ? QLatin1Char('.') : QLatin1Char(':');
    const QChar decimalSeparator = (flags & 16) ? QLatin1Char(',') : QLatin1Char('.');

    qint64 ticks = -1;
    if (DateTime::stringToTimeWithPoint(text, ticks, onlySeconds, timeSeparator, decimalSeparator)) {
        FUZZ_CHECK(ticks >= 0);
        FUZZ_CHECK(ticks % DateTime::QDMIL1 == 0);
        if (!onlySeconds) {
            FUZZ_CHECK(ticks < DateTime::Day);
            // What is read back from the formatted text is what was read.
            qint64 again = -1;
            FUZZ_CHECK(DateTime::stringToTimeWithPoint(DateTime::displayTime(ticks), again));
            FUZZ_CHECK(again == ticks);
        }
    } else {
        FUZZ_CHECK(ticks == 0);
    }

    QString corrected;
    if (DateTime::stringToDateWithPoint(text, ticks, boost::none, &corrected)) {
        FUZZ_CHECK(ticks >= 0 && ticks % DateTime::Day == 0);
        FUZZ_CHECK(corrected.isEmpty());
    } else if (ticks != 0) {
        // A corrected date reads back as it was corrected.
        FUZZ_CHECK(ticks > 0 && ticks % DateTime::Day == 0);
        qint64 again = -1;
        FUZZ_CHECK(DateTime::stringToDateWithPoint(corrected, again));
        FUZZ_CHECK(again == ticks);
    }

    FUZZ_CHECK(DateTime::compactStringToTime(text, ticks) || ticks == 0);
    FUZZ_CHECK(DateTime::compactStringToDate(text, ticks) || ticks == 0);
    DateTime::checkDate(text, QStringLiteral("-"));

    const int bar = text.indexOf(QLatin1Char('|'));
    const QString first = bar < 0 ? text : text.left(bar);
    const QString second = bar < 0 ? QString() : text.mid(bar + 1);
    qint64 eventTicks = 123456789;
    if (!DateTime::changeTimeAndDate(eventTicks, first, second))
        FUZZ_CHECK(eventTicks == 123456789);
    DateTime::resultTime((flags & 32) ? -1 : 1, first, second, second, first);
    DateTime::resultDate((flags & 32) ? -1 : 1, first, second, second, first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    TimeContext::setDateFormat((flags >> 1) & 3);
    if (flags & 64) {
        RaceTimeParameters race;
        race.programKind = 11;
        race.isIaafRule = true;
        TimeContext::setRunningRace(std::make_shared<const RaceTimeParameters>(race));
    } else {
        TimeContext::setRunningRace(nullptr);
    }
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const int length = int(size - 1);
    const QString text = (flags & 128) ? QString::fromLatin1(bytes, length) : QString::fromUtf8(bytes, length);
    fuzzParsers(flags, text);
    fuzzFormatter(data + 1, size - 1);
    return 0;
}
