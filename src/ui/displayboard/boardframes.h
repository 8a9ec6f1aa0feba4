#pragma once

#include <QByteArray>
#include <QString>

#include <boost/optional.hpp>

namespace Vq::Kov3::UI {

// The byte frames of the line-protocol boards and of the other makers' boards,
// built from values alone so that they can be checked (and fuzzed) without a
// board device. Every builder returns a frame of fixed length whatever it is
// given: a value wider than its field is written as blanks, never shifted into
// the next field, and no builder writes past its own array.
namespace BoardFrames {

// What the frames read of the race and of the board settings.
struct TimeOptions
{
    int precision = 2; // the race's time precision code: 0 DMIL, 1 MIL, 2 CEN, 3 DEC, 5 SEC
    bool onlySeconds = false;
    unsigned visualizationMode = 0x2000;
    bool timeWithoutPoint = false;
    bool runningWithDecimal = false;
};

// Bibs the boards show (0 means no competitor) and ranks they have room for.
constexpr bool isShownBib(qint64 bib) { return bib >= 1 && bib <= 999; }
constexpr bool isShownRank(qint64 rank) { return rank >= 1 && rank <= 99; }
constexpr int LineLength = 24;
constexpr int CounterLineLength = 22;
constexpr int LaneLineLength = 20;
constexpr int SpeedTrackLength = 43;
constexpr int SpeedTrackHalfLength = 20;
constexpr quint32 NoCompetitor = 64999;
// The counter and lane lines are addressed 'A' + index: 'Z' is the last letter.
constexpr unsigned MaxLineIndex = 25;

// ---- the line protocol ----
// The 12-character time field.
QByteArray lineProtocolDigits(const TimeOptions &options, char state, qint64 time, int blankLimit);
// A time line; rows 0 to 15 (an empty array for any other row).
QByteArray lineProtocolTimeLine(const TimeOptions &options, unsigned row, qint64 bib, qint64 time, qint64 rank,
                                char state, int blankLimit);
QByteArray lineProtocolBlankLine(unsigned row);
// The counter and lane lines: an empty array for an index beyond MaxLineIndex.
QByteArray lineProtocolClearLine(const boost::optional<unsigned> &index);
QByteArray lineProtocolCountLine(const TimeOptions &options, unsigned index, unsigned count, qint64 time);
QByteArray lineProtocolLaneLine(const TimeOptions &options, unsigned lane, qint64 time);
QByteArray lineProtocolValueLine(const TimeOptions &options, qint64 bib, qint64 time, double value, char state);
// One line while a competitor runs (states '1' to '3'), else two: each 24 bytes.
QByteArray lineProtocolRankLines(const TimeOptions &options, qint64 bib, qint64 time,
                                 const boost::optional<qint64> &penalty, char state, qint64 rank, int showJumpingStatus);
// The letter of a result's channel on the two-track result line.
char lineProtocolChannelLetter(qint64 logicalChannel, int displayMode);

// One half of the Speed Track record, written into record at offset 1 (track A)
// or 22 (track B); fields not given keep what the record held.
void writeSpeedTrackHalf(QByteArray &record, int track, bool hideHundredths, quint32 bib,
                         const boost::optional<qint64> &runTime, const boost::optional<qint64> &lapTime,
                         const boost::optional<qint64> &finalTime, const boost::optional<quint32> &rank);

// ---- the other makers' boards ----
// OSM6 and Ares: rows 0 to 10 (an empty array for any other row); text as Latin-1 bytes.
QByteArray osm6Line(unsigned row, const QByteArray &text);
QByteArray geminiClear();
QByteArray geminiTime(qint64 bib, qint64 time, int precision, char state);
QByteArray telecronClear();
QByteArray telecronTime(const TimeOptions &options, qint64 bib, qint64 time, char state);
// Six bytes of twelve characters; a blank is the nibble 0xA.
QByteArray packTelecronDigits(const QByteArray &twelve);
QByteArray vr975Clear();
QByteArray vr975Time(qint64 time, int precision, bool running, bool onlySeconds);
QString pendrelClear();
QString pendrelTime(qint64 time, int precision, bool running, bool onlySeconds);
// The bytes handed to the checksum frame sender: the clear frames carry the
// ETX trailer, the time frames go without it.
QByteArray longinesClear();
QByteArray longinesTime(qint64 time, int precision, bool running, bool runningWithDecimal, bool onlySeconds);
QByteArray omegaClear();
QByteArray omegaTime(qint64 time, int precision, bool running, bool runningWithDecimal, bool onlySeconds);

} // namespace BoardFrames

} // namespace Vq::Kov3::UI
