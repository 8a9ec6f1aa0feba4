// The displayboard frame builders on any name, number and time: every frame
// keeps its fixed length and its terminator, whatever it is given.
#include "boardframes.h"
#include "fuzzsupport.h"

#include <cstring>

using namespace Vq::Kov3::UI;
namespace BF = Vq::Kov3::UI::BoardFrames;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceQtMessages();
    return 0;
}

namespace {

template <typename T>
T take(const uint8_t *&data, size_t &size)
{
    T value {};
    const size_t n = std::min(size, sizeof(T));
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

void checkLine(const QByteArray &line, int length)
{
    FUZZ_CHECK(line.size() == length);
    FUZZ_CHECK(line.endsWith('\r'));
    FUZZ_CHECK(!line.contains('\0'));
    FUZZ_CHECK(line.indexOf('\r') == length - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const qint64 time = take<qint64>(data, size);
    const qint64 bib = take<qint64>(data, size);
    const qint64 rank = take<qint64>(data, size);
    const qint64 penalty = take<qint64>(data, size);
    const double value = take<double>(data, size);
    const uint8_t row = take<uint8_t>(data, size);
    const char state = char(take<uint8_t>(data, size));
    const int blankLimit = int(take<int8_t>(data, size));
    const uint8_t flags = take<uint8_t>(data, size);
    const int precision = int(take<int8_t>(data, size));
    const QByteArray name(reinterpret_cast<const char *>(data), int(size));

    BF::TimeOptions options;
    options.precision = precision;
    options.onlySeconds = flags & 1;
    options.timeWithoutPoint = flags & 2;
    options.runningWithDecimal = flags & 4;
    options.visualizationMode = (flags & 8) ? 0x2000 : unsigned(flags) << 8;
    const bool running = flags & 16;

    FUZZ_CHECK(BF::lineProtocolDigits(options, state, time, blankLimit).size() == 12);
    const QByteArray timeLine = BF::lineProtocolTimeLine(options, row, bib, time, rank, state, blankLimit);
    if (row <= 15) {
        checkLine(timeLine, 24);
        checkLine(BF::lineProtocolBlankLine(row), 24);
    } else {
        FUZZ_CHECK(timeLine.isEmpty());
    }
    if (row <= BF::MaxLineIndex) {
        checkLine(BF::lineProtocolClearLine(unsigned(row)), 22);
        checkLine(BF::lineProtocolCountLine(options, row, unsigned(rank), time), 22);
        checkLine(BF::lineProtocolLaneLine(options, row, time), 20);
    } else {
        FUZZ_CHECK(BF::lineProtocolClearLine(unsigned(row)).isEmpty());
        FUZZ_CHECK(BF::lineProtocolLaneLine(options, row, time).isEmpty());
    }
    checkLine(BF::lineProtocolClearLine(boost::none), 22);
    checkLine(BF::lineProtocolValueLine(options, bib, time, value, state), 24);
    const QByteArray rankLines = BF::lineProtocolRankLines(options, bib, time, penalty, state, rank, row);
    FUZZ_CHECK(rankLines.size() == 24 || rankLines.size() == 48);
    checkLine(rankLines.left(24), 24);
    if (rankLines.size() == 48)
        checkLine(rankLines.mid(24), 24);

    QByteArray record(BF::SpeedTrackLength, ' ');
    record[BF::SpeedTrackLength - 1] = '\0';
    BF::writeSpeedTrackHalf(record, row & 1, flags & 32, quint32(bib), time, penalty, time ^ penalty, quint32(rank));
    FUZZ_CHECK(record.size() == BF::SpeedTrackLength);
    FUZZ_CHECK(record.at(BF::SpeedTrackLength - 1) == '\0');
    FUZZ_CHECK(!record.left(BF::SpeedTrackLength - 1).contains('\0'));

    const QByteArray osm6 = BF::osm6Line(row, name);
    if (row <= 10) {
        FUZZ_CHECK(osm6.size() == 23 + row);
        FUZZ_CHECK(osm6.endsWith('\x04'));
        // The name never brings a frame byte of its own.
        const QByteArray shown = osm6.mid(7 + row);
        for (int i = 0; i < shown.size() - 1; ++i)
            FUZZ_CHECK(uchar(shown.at(i)) >= 0x20 || shown.at(i) == '\x02');
    } else {
        FUZZ_CHECK(osm6.isEmpty());
    }
    const QByteArray gemini = BF::geminiTime(bib, time, precision, state);
    FUZZ_CHECK(gemini.size() == 24 && gemini.at(23) == '\x04');
    const QByteArray telecron = BF::telecronTime(options, bib, time, state);
    FUZZ_CHECK(telecron.size() == 9 && uchar(telecron.at(8)) == 0xF0);
    const QByteArray vr975 = BF::vr975Time(time, precision, running, options.onlySeconds);
    FUZZ_CHECK(vr975.size() == 12 && vr975.endsWith('\n') && !vr975.contains('\0'));
    const QByteArray omega = BF::omegaTime(time, precision, running, options.runningWithDecimal, options.onlySeconds);
    FUZZ_CHECK(omega.size() == 25 && omega.endsWith('\x04'));
    const QByteArray longines =
        BF::longinesTime(time, precision, running, options.runningWithDecimal, options.onlySeconds);
    FUZZ_CHECK(longines.startsWith("$CST>") && longines.size() >= 9 && longines.size() <= 9 + 14);
    FUZZ_CHECK(BF::pendrelTime(time, precision, running, options.onlySeconds).size() <= 20);
    FUZZ_CHECK(BF::packTelecronDigits(name).size() == 6);
    BF::lineProtocolChannelLetter(bib, int(rank));
    return 0;
}
