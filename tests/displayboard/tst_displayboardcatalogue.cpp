// The catalogue of display functions: every id answers the name, model and
// kind it had when boards were configured with it; the text-tab entries and
// their LED forms put the frames below on the displayboard port (read back
// by a peer), and a translation that takes other values than its source is
// refused.

#include "availabledisplayboards.h"
#include "boardframes.h"
#include "result.h"
#include "runningrace.h"
#include "tickclock.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTranslator>

#include <memory>

using namespace Vq::Kov3::UI;

namespace {

constexpr qint64 Second = 50000;
constexpr qint64 t6234 = 62 * Second + 34 * 500; // 1:02.34
constexpr qint64 t1234 = 12 * Second + 34 * 500; // 12.34

struct DescribeRow
{
    unsigned id;
    const char *name;
    const char *model;
    const char *kind;
};

// Name, model and kind of every id outside a dual program (track letters are
// blanks there); an LED form answers its own model and its wrapped id's name
// and kind; 95 and 132 answer nothing. The swimming lane and place ids (and
// their LED forms) answer by board row: tst_catalogueswimming asks them.
const DescribeRow describeRows[] = {
    {0, "Running Time", "Sanvel", "Dynamic"},
    {1, "Rank Num", "Sanvel", "Static"},
    {2, "Rank Num Time", "Sanvel", "Dynamic"},
    {3, "Athlete Name", "Sanvel", "Static"},
    {4, "Rank Num Time", "nDorLED", "Dynamic"},
    {5, "R Rank N Num", "Sanvel", "Static"},
    {6, "RRank NNum Time", "Sanvel", "Dynamic"},
    {7, "Rank Num Time", "Dorgan", "Dynamic"},
    {8, "Graphic Time", "nDorLED", "Dynamic"},
    {9, "Static Split Time", "Sanvel", "Static"},
    {10, "Static LAP Time", "Sanvel", "Static"},
    {11, "Average Speed", "Sanvel", "Static"},
    {12, "Speed lap", "Sanvel", "Static"},
    {13, "Rank Num Name TimeG", "Dorgan", "Dynamic"},
    {14, "Graphic Time", "Dorgan", "Dynamic"},
    {15, "Time Split Lap", "Dorgan", "Dynamic"},
    {16, "Average Speed & Lap Speed", "Dorgan", "Static"},
    {17, "1&2 Num Time Name", "Dorgan", "Static"},
    {18, "3&4 Num Time Name", "Dorgan", "Static"},
    {19, "5&6 Num Time Name", "Dorgan", "Static"},
    {20, "  &   & Gap", "Dorgan", "Dynamic"},
    {21, "Time + Split + Lap", "Sanvel", "Dynamic"},
    {22, "  Track|  Track", "Sanvel", "Dynamic"},
    {23, "Name Time", "Sanvel", "Dynamic"},
    {24, "Point Time", "Sanvel", "Dynamic"},
    {25, "Track N.  |Track N.  ", "Sanvel", "Dynamic"},
    {26, "Time   Track", "Sanvel", "Dynamic"},
    {27, "Gap + Running + Gap", "Sanvel", "Dynamic"},
    {28, "Name Time", "Dorgan", "Dynamic"},
    {29, "Name TimeG   Track", "Dorgan", "Dynamic"},
    {30, "Num Name Time R&B", "Dorgan", "Dynamic"},
    {31, "Lap  &  track", "Dorgan", "Dynamic"},
    {32, "1&2&3 Num Time Name", "Dorgan", "Static"},
    {33, "4&5&6 Num Time Name", "Dorgan", "Static"},
    {34, "Num Time", "Sanvel", "Dynamic"},
    {35, "L Lap N Num", "Sanvel", "Static"},
    {36, "Graphic Gap", "Dorgan", "Dynamic"},
    {37, "Radio Speed", "Sanvel", "Static"},
    {38, "Num Time Penalty G", "Dorgan", "Dynamic"},
    {39, "Num Time Point", "Sanvel", "Dynamic"},
    {40, "Num Time G Penalty", "Dorgan", "Dynamic"},
    {44, "Time G", "Dorgan", "Dynamic"},
    {60, "Time & Rol 2 Rank", "Dorgan", "Dynamic"},
    {61, "Time & Rol 3Rank", "Dorgan", "Dynamic"},
    {62, "Time & Rol 2 Rank", "Dorgan", "Dynamic"},
    {63, "Time & Rol 3 Rank", "Dorgan", "Dynamic"},
    {64, "Rolling rank from 1st (2 Pos)", "Dorgan", "Static"},
    {65, "Rolling rank from 3th (2 Pos)", "Dorgan", "Static"},
    {66, "Rolling rank from 5th (2 Pos)", "Dorgan", "Static"},
    {67, "Rolling rank from 1st (3 Pos)", "Dorgan", "Static"},
    {68, "Rolling rank from 4th (3 Pos)", "Dorgan", "Static"},
    {69, "Rolling rank from 1st (1 Pos)", "Sanvel", "Static"},
    {70, "Rolling rank from 2nd (1 Pos)", "Sanvel", "Static"},
    {71, "Rolling rank from 3th (1 Pos)", "Sanvel", "Static"},
    {72, "Time + prev + next", "Dorgan", "Dynamic"},
    {73, "Previous in rank", "Sanvel", "Static"},
    {74, "Next in rank", "Sanvel", "Static"},
    {75, "Rank Num Time Name", "Sanvel", "Static"},
    {76, "Rank Num Name Gap Time", "Dorgan", "Dynamic"},
    {77, "Rank Num Gap Time", "Dorgan", "Dynamic"},
    {78, "Dynamic Lap Time", "Sanvel", "Dynamic"},
    {79, "Rider/Horse Name", "Dorgan", "Dynamic"},
    {80, "Rider/Horse Name", "Dorgan", "Dynamic"},
    {81, "Horse Name", "Sanvel", "Static"},
    {82, "Num Time", "nSan Pix", "Dynamic"},
    {83, "Running Time", "ZELK", "Dynamic"},
    {84, "Rank Num Time", "ZELK", "Dynamic"},
    {85, "Gap", "ZELK", "Static"},
    {86, "Gap", "ZELK", "Static"},
    {87, "Best time", "ZELK", "Static"},
    {88, "Best time", "ZELK", "Static"},
    {89, "Num Rank Pen Time", "ZELK", "Dynamic"},
    {90, "Num Time Point", "ZELK", "Dynamic"},
    {91, "Time + Time To Beat", "Dorgan", "Dynamic"},
    {92, "Time + Next To Beat", "Dorgan", "Dynamic"},
    {93, "Split and Lap", "Dorgan", "Dynamic"},
    {94, "Graphic Gap", "Dorgan", "Dynamic"},
    {95, "", "", ""},
    {96, "Name Best time", "Dorgan", "Static"},
    {97, "Rank Num Time Name BIG", "Dorgan", "Dynamic"},
    {98, "Next To Beat BIG", "Dorgan", "Dynamic"},
    {99, "Num Rider/Horse ", "Dorgan", "Dynamic"},
    {100, "Time Penalty G", "Dorgan", "Dynamic"},
    {101, "Gap", "Sanvel", "Dynamic"},
    {102, "Time + Last Arrived", "Dorgan", "Dynamic"},
    {103, "Num Time + Rank", "Sanvel", "Dynamic"},
    {104, "Name Time G  & ", "Dorgan", "Dynamic"},
    {105, "Name  & ", "Dorgan", "Dynamic"},
    {106, "", "Dorgan", "Dynamic"},
    {107, "Graphic Time", "Dorgan", "Dynamic"},
    {108, "Gap + Running + Gap", "ZELK", "Dynamic"},
    {109, "1&2 Num Time Name", "Dorgan", "Static"},
    {110, "3&4 Num Time Name", "Dorgan", "Static"},
    {111, "5&6 Num Time Name", "Dorgan", "Static"},
    {112, "Rank Num Name Gap Time", "Dorgan", "Dynamic"},
    {113, "Rank Num Name TimeG2", "Dorgan", "Dynamic"},
    {114, "Time G2", "Dorgan", "Dynamic"},
    {118, "Athlete Name", "Dorgan", "Dynamic"},
    {119, "Horse Name", "Dorgan", "Dynamic"},
    {120, "Running Time", "ZELK", "Dynamic"},
    {121, "Rank Num Time", "ZELK", "Dynamic"},
    {122, "TAB Ares", "ARES", "Dynamic"},
    {123, "TAB Ares2", "ARES", "Dynamic"},
    {124, "Num Time", "Sanvel", "Dynamic"},
    {125, "1&2 Num Time", "Dorgan", "Static"},
    {126, "3&4 Num Time", "Dorgan", "Static"},
    {127, "5&6 Num Time", "Dorgan", "Static"},
    {128, "1&2&3 Num Time", "Dorgan", "Static"},
    {129, "4&5&6 Num Time", "Dorgan", "Static"},
    {130, "1&2&3 Start list", "Dorgan", "Static"},
    {131, "4&5&6 Start list", "Dorgan", "Static"},
    {132, "", "", ""},
    {133, "Num Name Speed", "Dorgan", "Dynamic"},
    {134, "Speed", "Dorgan", "Dynamic"},
    {135, "Num Speed", "nSan Pix", "Dynamic"},
    {136, "Speed Track", "ZELK", "Dynamic"},
    {137, "1 Num Time Name", "Sanvel", "Static"},
    {138, "2 Num Time Name", "Sanvel", "Static"},
    {139, "3 Num Time Name", "Sanvel", "Static"},
    {140, "Time Split Lap", "nDorLED", "Dynamic"},
    {141, "Average Speed & Lap Speed", "nDorLED", "Static"},
    {142, "1&2 Num Time Name", "nDorLED", "Static"},
    {143, "3&4 Num Time Name", "nDorLED", "Static"},
    {144, "5&6 Num Time Name", "nDorLED", "Static"},
    {145, "  &   & Gap", "nDorLED", "Dynamic"},
    {146, "Name Time", "nDorLED", "Dynamic"},
    {147, "Name TimeG   Track", "nDorLED", "Dynamic"},
    {148, "Num Name Time R&B", "nDorLED", "Dynamic"},
    {149, "Lap  &  track", "nDorLED", "Dynamic"},
    {150, "1&2&3 Num Time Name", "nDorLED", "Static"},
    {151, "4&5&6 Num Time Name", "nDorLED", "Static"},
    {152, "Graphic Gap", "nDorLED", "Dynamic"},
    {153, "Num Time Penalty G", "nDorLED", "Dynamic"},
    {154, "Num Time G Penalty", "nDorLED", "Dynamic"},
    {155, "Time G", "nDorLED", "Dynamic"},
    {168, "Time & Rol 2 Rank", "nDorLED", "Dynamic"},
    {169, "Time & Rol 3Rank", "nDorLED", "Dynamic"},
    {170, "Time & Rol 2 Rank", "nDorLED", "Dynamic"},
    {171, "Time & Rol 3 Rank", "nDorLED", "Dynamic"},
    {172, "Rolling rank from 1st (2 Pos)", "nDorLED", "Static"},
    {173, "Rolling rank from 3th (2 Pos)", "nDorLED", "Static"},
    {174, "Rolling rank from 5th (2 Pos)", "nDorLED", "Static"},
    {175, "Rolling rank from 1st (3 Pos)", "nDorLED", "Static"},
    {176, "Rolling rank from 4th (3 Pos)", "nDorLED", "Static"},
    {177, "Time + prev + next", "nDorLED", "Dynamic"},
    {178, "Rank Num Name Gap Time", "nDorLED", "Dynamic"},
    {179, "Rank Num Gap Time", "nDorLED", "Dynamic"},
    {180, "Rider/Horse Name", "nDorLED", "Dynamic"},
    {181, "Rider/Horse Name", "nDorLED", "Dynamic"},
    {182, "Time + Time To Beat", "nDorLED", "Dynamic"},
    {183, "Time + Next To Beat", "nDorLED", "Dynamic"},
    {184, "Split and Lap", "nDorLED", "Dynamic"},
    {185, "Graphic Gap", "nDorLED", "Dynamic"},
    {186, "", "nDorLED", ""},
    {187, "Name Best time", "nDorLED", "Static"},
    {188, "Rank Num Time Name BIG", "nDorLED", "Dynamic"},
    {189, "Next To Beat BIG", "nDorLED", "Dynamic"},
    {190, "Num Rider/Horse ", "nDorLED", "Dynamic"},
    {191, "Time Penalty G", "nDorLED", "Dynamic"},
    {192, "Time + Last Arrived", "nDorLED", "Dynamic"},
    {193, "Name Time G  & ", "nDorLED", "Dynamic"},
    {194, "Name  & ", "nDorLED", "Dynamic"},
    {195, "", "nDorLED", "Dynamic"},
    {196, "Graphic Time", "nDorLED", "Dynamic"},
    {197, "1&2 Num Time Name", "nDorLED", "Static"},
    {198, "3&4 Num Time Name", "nDorLED", "Static"},
    {199, "5&6 Num Time Name", "nDorLED", "Static"},
    {200, "Rank Num Name Gap Time", "nDorLED", "Dynamic"},
    {201, "Rank Num Name TimeG2", "nDorLED", "Dynamic"},
    {202, "Time G2", "nDorLED", "Dynamic"},
    {203, "Athlete Name", "nDorLED", "Dynamic"},
    {204, "Horse Name", "nDorLED", "Dynamic"},
    {205, "1&2 Num Time", "nDorLED", "Static"},
    {206, "3&4 Num Time", "nDorLED", "Static"},
    {207, "5&6 Num Time", "nDorLED", "Static"},
    {208, "1&2&3 Num Time", "nDorLED", "Static"},
    {209, "4&5&6 Num Time", "nDorLED", "Static"},
    {210, "1&2&3 Start list", "nDorLED", "Static"},
    {211, "4&5&6 Start list", "nDorLED", "Static"},
    {212, "", "nDorLED", ""},
    {213, "Num Name Speed", "nDorLED", "Dynamic"},
    {214, "Speed", "nDorLED", "Dynamic"},
    {215, "Penalty", "nDorLED", "Static"},
    {216, "  &  ", "nDorLED", "Dynamic"},
    {217, "LAP   &  ", "nDorLED", "Dynamic"},
    {218, "Time G", "nDorLED", "Dynamic"},
    {219, "Time G2", "nDorLED", "Dynamic"},
    {220, "Penalty", "Dorgan", "Static"},
    {221, "Penalty", "Sanvel", "Static"},
    {222, "TAB OSM6", "OSM6", "Dynamic"},
    {223, "Rank Num Name TimeG", "nDorLED", "Dynamic"},
    {224, "Lap counter", "Sanvel", "Static"},
    {225, "  &  ", "Dorgan", "Dynamic"},
    {226, "LAP   &  ", "Dorgan", "Dynamic"},
    {227, "Average Speed", "ZELK", "Static"},
    {228, "Time G", "Dorgan", "Dynamic"},
    {229, "Time G2", "Dorgan", "Dynamic"},
    {230, "Num Time (Narrow)", "nSan LED", "Dynamic"},
    {231, "nRank Num Time Name", "Sanvel", "Static"},
    {232, "Rolling rank from n (1 Pos)", "Sanvel", "Static"},
    {233, "nRank Num Time", "Sanvel", "Static"},
    {234, "Rolling rank from n (1 Pos)", "Sanvel", "Static"},
    {235, "Last n Arrived", "Sanvel", "Static"},
    {236, "Last n Arrived", "Sanvel", "Static"},
    {237, "Track Name  |Track Name  ", "Sanvel", "Static"},
    {238, "Track Name  |Track Name  ", "Sanvel", "Static"},
    {239, "Track Name  ", "Sanvel", "Static"},
    {240, "Track Name  ", "Sanvel", "Static"},
    {241, "Num Time   Track", "Sanvel", "Dynamic"},
    {242, "Running Time", "nSan LED", "Dynamic"},
    {243, "Rank Num", "nSan LED", "Static"},
    {244, "Rank Num Time", "nSan LED", "Dynamic"},
    {245, "Athlete Name", "nSan LED", "Static"},
    {246, "R Rank N Num", "nSan LED", "Static"},
    {247, "RRank NNum Time", "nSan LED", "Dynamic"},
    {248, "Static Split Time", "nSan LED", "Static"},
    {249, "Static LAP Time", "nSan LED", "Static"},
    {250, "Average Speed", "nSan LED", "Static"},
    {251, "Speed lap", "nSan LED", "Static"},
    {252, "Time + Split + Lap", "nSan LED", "Dynamic"},
    {253, "  Track|  Track", "nSan LED", "Dynamic"},
    {254, "Name Time", "nSan LED", "Dynamic"},
    {255, "Point Time", "nSan LED", "Dynamic"},
    {256, "Track N.  |Track N.  ", "nSan LED", "Dynamic"},
    {257, "Time   Track", "nSan LED", "Dynamic"},
    {258, "Gap + Running + Gap", "nSan LED", "Dynamic"},
    {259, "Num Time", "nSan LED", "Dynamic"},
    {260, "L Lap N Num", "nSan LED", "Static"},
    {261, "Radio Speed", "nSan LED", "Static"},
    {262, "Num Time Point", "nSan LED", "Dynamic"},
    {269, "Rolling rank from 1st (1 Pos)", "nSan LED", "Static"},
    {270, "Rolling rank from 2nd (1 Pos)", "nSan LED", "Static"},
    {271, "Rolling rank from 3th (1 Pos)", "nSan LED", "Static"},
    {272, "Previous in rank", "nSan LED", "Static"},
    {273, "Next in rank", "nSan LED", "Static"},
    {274, "Rank Num Time Name", "nSan LED", "Static"},
    {275, "Dynamic Lap Time", "nSan LED", "Dynamic"},
    {276, "Horse Name", "nSan LED", "Static"},
    {277, "Gap", "nSan LED", "Dynamic"},
    {278, "Num Time + Rank", "nSan LED", "Dynamic"},
    {282, "Num Time", "nSan LED", "Dynamic"},
    {283, "1 Num Time Name", "nSan LED", "Static"},
    {284, "2 Num Time Name", "nSan LED", "Static"},
    {285, "3 Num Time Name", "nSan LED", "Static"},
    {286, "Penalty", "nSan LED", "Static"},
    {287, "Lap counter", "nSan LED", "Static"},
    {288, "nRank Num Time Name", "nSan LED", "Static"},
    {289, "Rolling rank from n (1 Pos)", "nSan LED", "Static"},
    {290, "nRank Num Time", "nSan LED", "Static"},
    {291, "Rolling rank from n (1 Pos)", "nSan LED", "Static"},
    {292, "Last n Arrived", "nSan LED", "Static"},
    {293, "Last n Arrived", "nSan LED", "Static"},
    {294, "Track Name  |Track Name  ", "nSan LED", "Static"},
    {295, "Track Name  |Track Name  ", "nSan LED", "Static"},
    {296, "Track Name  ", "nSan LED", "Static"},
    {297, "Track Name  ", "nSan LED", "Static"},
    {298, "Num Time   Track", "nSan LED", "Dynamic"},
    {299, "Num Time (Narrow) + Rank", "nSan LED", "Dynamic"},
    {300, "Running Time", "Pendrel", "Dynamic"},
    {301, "Running Time", "VR975", "Dynamic"},
    {302, "Best time", "Sanvel", "Static"},
    {303, "Best time", "nSan LED", "Static"},
    {304, "n/n+1 Rank Num Time Name", "Dorgan", "Static"},
    {305, "n/n+1 Rank Num Time Name", "nDorLED", "Static"},
    {306, "Group Name", "Sanvel", "Static"},
    {307, "Group Name", "nSan LED", "Static"},
    {308, "R 1 LLane Time", "ZELK", "Dynamic"},
    {309, "Pen Num Time", "Dorgan", "Dynamic"},
    {310, "Pen Num Time", "nDorLED", "Dynamic"},
    {311, "Num TimeG   Track", "Dorgan", "Dynamic"},
    {312, "Num TimeG   Track", "nDorLED", "Dynamic"},
    {313, "Num TimeG   Track", "Dorgan", "Dynamic"},
    {314, "Num TimeG   Track", "nDorLED", "Dynamic"},
    {315, "n/n+1 Rank Num Time", "Dorgan", "Static"},
    {316, "n/n+1 Rank Num Time", "nDorLED", "Static"},
    {317, "n/n+1 Rank Num Time Name", "Dorgan", "Static"},
    {318, "n/n+1 Rank Num Time Name", "nDorLED", "Static"},
    {319, "n/n+1/n+2 Rank Num Time Name", "Dorgan", "Static"},
    {320, "n/n+1/n+2 Rank Num Time Name", "nDorLED", "Static"},
    {321, "n/n+1/n+2 Rank Num Time", "Dorgan", "Static"},
    {322, "n/n+1/n+2 Rank Num Time", "nDorLED", "Static"},
    {323, "Running Time", "Longines", "Dynamic"},
    {324, "Running Time", "Omega Tl5005", "Dynamic"},
    {325, "Running Time", "Gemini", "Dynamic"},
    {326, "Running Time", "Telecron", "Dynamic"},
    {327, "nRank Num Time", "ZELK", "Static"},
    {328, "Rolling rank from n", "ZELK", "Static"},
};

class FixedClock : public TickClock::Source
{
public:
    QDateTime wallClock() const override { return QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC); }
    qint64 monotonicNanoseconds() const override { return 0; }
};

// The dual timer or the parallel slalom as the catalogue reads them.
class FakeDual : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE char getTrackLetter(int track) { return track == 0 ? 'R' : 'B'; }
    Q_INVOKABLE QString getTrackColorString(int track) { return track == 0 ? QStringLiteral("Red") : QStringLiteral("Blue"); }
    Q_INVOKABLE bool isShowGap(int run) { return run != 0; }
    // The swimming program's lane numbers, from 1.
    Q_INVOKABLE int getValueFromLaneNumber(int lane) { return lane; }
};

// The board with the results answered by the test.
class Board : public AvailableDisplayboards
{
public:
    using AvailableDisplayboards::AvailableDisplayboards;
    Result runResult;
    // Times by bib; a bib not listed has the run result's time.
    QMap<quint32, qint64> runTimes;
    qint64 penaltyTicks = 0;
    bool overTimeLimit = false;

protected:
    void calcRunResultOf(const DisplayboardCommand &command, bool, quint64, Result &result) override
    {
        result = runResult;
        if (command.bib && runTimes.contains(*command.bib))
            result.RunTime = runTimes.value(*command.bib);
        else if (command.bib && !runTimes.isEmpty())
            result.RunTime = boost::none;
    }
    bool isOverTimeLimitOf(quint32, int) override { return overTimeLimit; }
    void getShowJumpingResult(const DisplayboardCommand &, Result &result, OptionalTicks *time, qint64 *penalty,
                              int *, double *) override
    {
        result = runResult;
        *time = runResult.RunTime;
        if (penalty)
            *penalty = penaltyTicks;
    }
    bool rankingActive() override { return false; }
};

// One text frame of the board stream: the board row, the column and the text.
struct TextFrame
{
    int row;
    int column;
    QByteArray text;
};

// Splits the stream into its ESC-framed text frames, checking each check byte.
QStringList parseTextFrames(const QByteArray &stream, QString *error)
{
    QStringList frames;
    int i = 0;
    while (i < stream.size()) {
        if (stream.at(i) != '\x1b') {
            *error = QStringLiteral("no ESC at %1").arg(i);
            return frames;
        }
        const int etx = stream.indexOf('\x03', i);
        if (etx < 0 || etx + 1 >= stream.size()) {
            *error = QStringLiteral("unterminated frame at %1").arg(i);
            return frames;
        }
        int sum = 0;
        for (int k = i; k <= etx; ++k)
            sum += uchar(stream.at(k));
        if (uchar(stream.at(etx + 1)) != sum % 128) {
            *error = QStringLiteral("bad check byte at %1").arg(etx + 1);
            return frames;
        }
        const QByteArray body = stream.mid(i + 1, etx - i - 1);
        if (body.size() < 4 || body.at(1) != 'S') {
            frames << QStringLiteral("?%1").arg(QString::fromLatin1(body.toHex()));
        } else {
            const int row = body.at(0) == ' ' ? -1 : body.at(0) - 'A';
            const int column = (body.at(2) - '0') * 10 + (body.at(3) - '0');
            frames << QStringLiteral("%1|%2|%3").arg(row).arg(column).arg(QString::fromLatin1(body.mid(4)));
        }
        i = etx + 2;
    }
    return frames;
}

DisplayboardCommand command(int operation, std::optional<quint32> bib = 12u)
{
    DisplayboardCommand c;
    c.operation = operation;
    c.bib = bib;
    c.run = 1;
    c.logicalChannel = 0xFFFF;
    return c;
}

QVariant ask(AvailableDisplayboards &board, unsigned id, int operation, int track = 0, int displayType = 255)
{
    DisplayboardCommand c;
    c.operation = operation;
    c.track = track;
    c.displayType = displayType;
    c.logicalChannel = 0xFFFB;
    return board.catalogue.value(id)(c, 0);
}

// Every answer a pseudo-language gives: the source in guillemets; one text
// is given with other values than its source.
class PseudoTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *disambiguation, int) const override
    {
        Q_UNUSED(disambiguation)
        // The board's own texts are filed by lupdate under its class.
        if (qstrcmp(context, FunctionDisplayboard::staticMetaObject.className()) == 0)
            return QStringLiteral("\u00ab%1\u00bb").arg(QString::fromUtf8(source));
        if (qstrcmp(context, AvailableDisplayboards::TranslationContext) != 0)
            return QString();
        if (qstrcmp(source, "Num Time %c Track") == 0)
            return QStringLiteral("Zeit %s Bahn");
        return QStringLiteral("\u00ab%1\u00bb").arg(QString::fromUtf8(source));
    }
    bool isEmpty() const override { return false; }
};

} // namespace

class TestDisplayboardCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void table();
    void describeEveryId_data();
    void describeEveryId();
    void describeByProgram_data();
    void describeByProgram();
    void widths();
    void textTabFrames_data();
    void textTabFrames();
    void twoTrackFrames_data();
    void twoTrackFrames();
    void graphicDrawings_data();
    void graphicDrawings();
    void twoTrackDrawings_data();
    void twoTrackDrawings();
    void ledForms_data();
    void ledForms();
    void runningTimeStops_data();
    void runningTimeStops();
    void translation();

private:
    std::unique_ptr<RunningRace> m_race;
    std::unique_ptr<Board> m_board;
    std::shared_ptr<FixedClock> m_clock;
    FakeDual m_dual;
};

void TestDisplayboardCatalogue::init()
{
    m_clock = std::make_shared<FixedClock>();
    TickClock::setSource(m_clock);
    m_race = std::make_unique<RunningRace>();
    m_race->timePrecision = 2;
    m_board = std::make_unique<Board>(m_race.get(), nullptr, false);
    m_board->buildFunctionTable();
}

void TestDisplayboardCatalogue::cleanup()
{
    // The fake program's state is set per row.
    for (const QByteArray &name : m_dual.dynamicPropertyNames())
        m_dual.setProperty(name.constData(), QVariant());
    for (QObject *&slot : m_race->otherProgramObjects)
        slot = nullptr;
    m_board.reset();
    m_race.reset();
    TickClock::setSource(nullptr);
}

void TestDisplayboardCatalogue::table()
{
    QCOMPARE(m_board->catalogue.size(), 329);
    QCOMPARE(m_board->catalogue.firstKey(), 0u);
    QCOMPARE(m_board->catalogue.lastKey(), 328u);
    for (auto it = m_board->catalogue.cbegin(); it != m_board->catalogue.cend(); ++it)
        QVERIFY2(bool(it.value()), qPrintable(QString::number(it.key())));
    // Built once: a second build binds the same ids again.
    m_board->buildFunctionTable();
    QCOMPARE(m_board->catalogue.size(), 329);

    // What the catalogue list offers: the drawn entries and their LED forms;
    // never the empty ids nor the entries still to come.
    for (unsigned id : {0u, 1u, 2u, 3u, 21u, 23u, 24u, 34u, 17u, 18u, 32u, 33u, 130u, 242u, 245u, 259u, 142u, 20u,
                        30u, 31u, 145u, 148u, 149u})
        QVERIFY2(AvailableDisplayboards::isCatalogueIdBuilt(id), qPrintable(QString::number(id)));
    for (unsigned id : {95u, 132u, 186u, 212u, 329u})
        QVERIFY2(!AvailableDisplayboards::isCatalogueIdBuilt(id), qPrintable(QString::number(id)));
    for (unsigned id : {95u, 132u}) {
        for (int op : {32, 33, 34, 35, 36, 38, 40, 46, 128, 512})
            QVERIFY(!ask(*m_board, id, op).isValid());
    }
}

void TestDisplayboardCatalogue::describeEveryId_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<uint>("program");
    // Both tracks on one row are drawn in the dual programs only; the
    // times of both tracks need the race's two-track program for a name.
    const QList<unsigned> dualOnly {22, 25, 253, 256, 237, 238, 239, 240, 294, 295, 296, 297, 218, 219, 228, 229};
    for (const DescribeRow &row : describeRows) {
        QTest::addRow("%u", row.id) << row.id << QString::fromUtf8(row.name) << QString::fromUtf8(row.model)
                                    << QString::fromUtf8(row.kind) << (dualOnly.contains(row.id) ? 3u : 255u);
    }
}

void TestDisplayboardCatalogue::describeEveryId()
{
    QFETCH(unsigned, id);
    QFETCH(QString, name);
    QFETCH(QString, model);
    QFETCH(QString, kind);
    QFETCH(uint, program);
    m_race->setProgramKind(program);
    QCOMPARE(ask(*m_board, id, 34).toString(), name);
    QCOMPARE(ask(*m_board, id, 32).toString(), model);
    QCOMPARE(ask(*m_board, id, 36).toString(), kind);
    // Track 1 asks nothing of an entry of track 0 (nor of the stand-ins).
    // The line-protocol, OSM6/Ares and two-track ZELK pages, the text-tab
    // gap (and its LED form) describe themselves on either track.
    const QList<unsigned> anyTrack {22, 25, 27, 253, 256, 258, 237, 238, 239, 240, 294, 295, 296, 297, 83, 84, 101,
                                    108, 120, 121, 122, 123, 136, 222, 277, 308, 327, 328};
    if (model != QLatin1String("Dorgan") && model != QLatin1String("nDorLED") && !anyTrack.contains(id))
        QVERIFY(!ask(*m_board, id, 34, 1).isValid());
}

void TestDisplayboardCatalogue::describeByProgram_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("program");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QVariant>("answer");

    const QVariant none;
    const QVariantList runningKinds {0, 10, 1, 2, 4, 3, 6, 7, 11, 8};
    QTest::newRow("0 name in the dual timer") << 0u << 6u << 0 << 34 << QVariant(QStringLiteral("Time R Track"));
    QTest::newRow("0 name in the parallel slalom") << 0u << 3u << 0 << 34 << QVariant(QStringLiteral("Time R Track"));
    QTest::newRow("0 name in the stopwatch") << 0u << 10u << 0 << 34 << QVariant(QStringLiteral("Running Time"));
    QTest::newRow("0 programs") << 0u << 10u << 0 << 40 << QVariant(runningKinds);
    QTest::newRow("0 elements") << 0u << 10u << 0 << 33 << QVariant(QStringLiteral("1"));
    QTest::newRow("0 first sample") << 0u << 10u << 0 << 35 << QVariant(QStringLiteral( " 34:56.78"));
    QTest::newRow("0 second sample") << 0u << 10u << 0 << 38 << QVariant(QString());
    QTest::newRow("0 ask prompt") << 0u << 10u << 0 << 48 << none;
    QTest::newRow("0 for track 1") << 0u << 6u << 1 << 34 << none;
    QTest::newRow("1 programs") << 1u << 10u << 0 << 40 << QVariant(QVariantList {0, 10, 1, 2, 8});
    QTest::newRow("1 first sample") << 1u << 0u << 0 << 35 << QVariant(QStringLiteral("123 4567"));
    QTest::newRow("2 elements") << 2u << 0u << 0 << 33 << QVariant(QStringLiteral("2"));
    QTest::newRow("2 first sample") << 2u << 0u << 0 << 35 << QVariant(QStringLiteral("123 4567  34:56.78"));
    QTest::newRow("3 programs") << 3u << 0u << 0 << 40 << QVariant(QVariantList {0, 10, 1, 5, 4, 8});
    QTest::newRow("21 only the simple stopwatch") << 21u << 0u << 0 << 40 << QVariant(QVariantList {2});
    QTest::newRow("23 first sample") << 23u << 0u << 0 << 35 << QVariant(QStringLiteral("Name  34:56.78"));
    QTest::newRow("24 only show jumping") << 24u << 4u << 0 << 40 << QVariant(QVariantList {4});
    QTest::newRow("24 first sample") << 24u << 4u << 0 << 35 << QVariant(QStringLiteral("12  56.78"));
    QTest::newRow("34 name in the dual timer") << 34u << 6u << 0 << 34 << QVariant(QStringLiteral("Num Time R Track"));
    QTest::newRow("34 programs") << 34u << 0u << 0 << 40 << QVariant(QVariantList {0, 10, 1, 2, 4, 3, 6, 8});
    QTest::newRow("34 first sample") << 34u << 0u << 0 << 35 << QVariant(QStringLiteral("123 56.78"));
    QTest::newRow("LED tab of 0: model") << 242u << 0u << 0 << 32 << QVariant(QStringLiteral("nSan LED"));
    QTest::newRow("LED tab of 0: track 1") << 242u << 0u << 1 << 32 << none;
    QTest::newRow("LED tab of 0: name in the dual timer") << 242u << 6u << 0 << 34
                                                         << QVariant(QStringLiteral("Time R Track"));
    QTest::newRow("LED tab of 0: programs") << 242u << 0u << 0 << 40 << QVariant(runningKinds);
    QTest::newRow("LED graphic of 17: name") << 142u << 0u << 0 << 34 << QVariant(QStringLiteral("1&2 Num Time Name"));
    QTest::newRow("LED graphic of 17: model") << 142u << 0u << 0 << 32 << QVariant(QStringLiteral("nDorLED"));
    QTest::newRow("rotating page 125: narrow") << 125u << 0u << 0 << 34 << QVariant(QStringLiteral("1&2 Num Time"));
    QTest::newRow("17 in swimming, track 1") << 17u << 5u << 1 << 34 << none;
    QTest::newRow("15 model on the LED board") << 140u << 0u << 0 << 32 << QVariant(QStringLiteral("nDorLED"));
    QTest::newRow("28 in the dual timer") << 28u << 6u << 0 << 34 << QVariant(QStringLiteral("Name TimeG R Track"));
    QTest::newRow("28 sample in the dual timer") << 28u << 6u << 0 << 35 << QVariant(QStringLiteral("Name R"));
    QTest::newRow("29 name") << 29u << 3u << 0 << 34 << QVariant(QStringLiteral("Name TimeG B Track"));
    QTest::newRow("29 programs") << 29u << 3u << 0 << 40 << QVariant(QVariantList {3, 6});
    QTest::newRow("29 asked on track 1") << 29u << 3u << 1 << 34 << none;
    QTest::newRow("rotating page 32 in swimming") << 32u << 5u << 0 << 34
                                                  << QVariant(QStringLiteral("1&2&3 Lane Time Name"));
    QTest::newRow("stand-in 225 in the dual timer") << 225u << 6u << 0 << 34 << QVariant(QStringLiteral("R & B"));
    QTest::newRow("stand-in 105 in the dual timer") << 105u << 6u << 0 << 34
                                                    << QVariant(QStringLiteral("Name Red & Blue"));
    QTest::newRow("22 in the dual timer") << 22u << 6u << 0 << 40 << QVariant(QVariantList {3, 6});
    QTest::newRow("22 outside the two-track programs") << 22u << 0u << 0 << 40 << QVariant(QVariantList {});
    QTest::newRow("22 name outside them") << 22u << 0u << 0 << 34 << none;
    QTest::newRow("22 name in the dual timer") << 22u << 6u << 1 << 34 << QVariant(QStringLiteral("R Track|B Track"));
    QTest::newRow("22 name in swimming") << 22u << 5u << 0 << 34 << QVariant(QStringLiteral("Time Lane 1-2"));
    QTest::newRow("22 programs in swimming") << 22u << 5u << 0 << 40 << QVariant(QVariantList {5});
    QTest::newRow("25 name in the dual timer") << 25u << 6u << 0 << 34
                                               << QVariant(QStringLiteral("Track N. R|Track N. B"));
    QTest::newRow("25 outside the dual programs") << 25u << 5u << 0 << 40 << QVariant(QVariantList {});
    QTest::newRow("25 model outside them") << 25u << 5u << 0 << 32 << none;
    QTest::newRow("26 name: the second track") << 26u << 6u << 0 << 34 << QVariant(QStringLiteral("Time B Track"));
    QTest::newRow("26 asked on track 1") << 26u << 6u << 1 << 34 << none;
    QTest::newRow("27 programs") << 27u << 3u << 1 << 40 << QVariant(QVariantList {3, 6});
    QTest::newRow("LED tab of 25: model") << 256u << 6u << 0 << 32 << QVariant(QStringLiteral("nSan LED"));
    QTest::newRow("LED tab of 25: not offered outside the dual programs") << 256u << 0u << 0 << 40
                                                                         << QVariant(QVariantList {});
    // The second track's page names the second track.
    QTest::newRow("renderer 120 in the dual timer") << 120u << 6u << 0 << 34
                                                    << QVariant(QStringLiteral("Running time B"));
    // The two-track graphic entries answer commands of both tracks.
    const QString sample14 = QStringLiteral(" 12:34:56.78  ");
    QTest::newRow("20 name in the dual timer") << 20u << 6u << 0 << 34 << QVariant(QStringLiteral("R & B & Gap"));
    QTest::newRow("20 name asked on track 1") << 20u << 3u << 1 << 34 << QVariant(QStringLiteral("R & B & Gap"));
    QTest::newRow("20 first sample") << 20u << 6u << 0 << 35 << QVariant(QStringLiteral("T 12:34:56.78"));
    QTest::newRow("20 second sample") << 20u << 3u << 0 << 38 << QVariant(QStringLiteral("R&B&Gap"));
    QTest::newRow("20 elements") << 20u << 3u << 1 << 33 << QVariant(QStringLiteral("1"));
    QTest::newRow("20 programs") << 20u << 3u << 0 << 40 << QVariant(QVariantList {3, 6});
    QTest::newRow("20 programs in quad skating") << 20u << 6u << 0 << 40 << QVariant(QVariantList {});
    QTest::newRow("20 ask prompt") << 20u << 6u << 0 << 48 << none;
    QTest::newRow("30 name") << 30u << 6u << 1 << 34 << QVariant(QStringLiteral("Num Name Time R&B"));
    QTest::newRow("30 elements") << 30u << 6u << 0 << 33 << QVariant(QStringLiteral("2"));
    QTest::newRow("30 first sample") << 30u << 6u << 0 << 35
                                     << QVariant(QStringLiteral("Number Name R  Number Name B"));
    QTest::newRow("30 second sample") << 30u << 3u << 0 << 38 << QVariant(sample14 + sample14);
    QTest::newRow("30 programs in quad skating") << 30u << 6u << 1 << 40 << QVariant(QVariantList {});
    QTest::newRow("30 programs in the rally") << 30u << 6u << 1 << 40 << QVariant(QVariantList {3, 6});
    QTest::newRow("LED graphic of 30: model") << 148u << 6u << 0 << 32 << QVariant(QStringLiteral("nDorLED"));
    QTest::newRow("LED graphic of 30: programs") << 148u << 3u << 0 << 40 << QVariant(QVariantList {3, 6});
    QTest::newRow("31 name") << 31u << 3u << 0 << 34 << QVariant(QStringLiteral("Lap R&B track"));
    QTest::newRow("31 first sample") << 31u << 3u << 1 << 35
                                     << QVariant(QStringLiteral("Lap   Red Track & Lap  Blue Track"));
    QTest::newRow("31 second sample") << 31u << 6u << 0 << 38 << QVariant(sample14 + sample14);
    QTest::newRow("31 elements") << 31u << 6u << 0 << 33 << QVariant(QStringLiteral("2"));
    QTest::newRow("31 name asked on a third track") << 31u << 6u << 2 << 34 << QVariant(QStringLiteral("Lap R&B track"));
    QTest::newRow("LED graphic of 31: model") << 149u << 6u << 0 << 32 << QVariant(QStringLiteral("nDorLED"));
    QTest::newRow("LED graphic of 20: name") << 145u << 6u << 0 << 34 << QVariant(QStringLiteral("R & B & Gap"));
}

void TestDisplayboardCatalogue::describeByProgram()
{
    QFETCH(unsigned, id);
    QFETCH(uint, program);
    QFETCH(int, track);
    QFETCH(int, operation);
    QFETCH(QVariant, answer);
    m_race->setProgramKind(program);
    if (program == 3 || program == 5 || program == 6)
        m_race->otherProgramObjects[program] = &m_dual;
    const QByteArray tag(QTest::currentDataTag());
    if (tag.contains("quad skating"))
        m_dual.setProperty("configuration", 2);
    else if (tag.contains("rally"))
        m_dual.setProperty("configuration", 3);
    const QVariant actual = ask(*m_board, id, operation, track);
    QCOMPARE(actual.isValid(), answer.isValid());
    if (answer.userType() == QMetaType::QVariantList)
        QCOMPARE(actual.toList(), answer.toList());
    else if (answer.isValid())
        QCOMPARE(actual.toString(), answer.toString());
}

void TestDisplayboardCatalogue::widths()
{
    // Operation 46 sums the widths of the configured rows and keeps the widest.
    const QList<QPair<unsigned, int>> widths {{0, 14}, {1, 14}, {2, 28}, {3, 23}, {21, 14}, {23, 28}, {24, 14}, {34, 19}, {26, 14}, {27, 14}, {15, 113}, {16, 120}, {28, 90}, {29, 90}, {20, 113}, {30, 180}, {31, 114}};
    for (const auto &[id, width] : widths) {
        m_board->widthSum = 5;
        m_board->widthMax = 20;
        QVERIFY(!ask(*m_board, id, 46).isValid());
        QCOMPARE(m_board->widthSum, 5 + width);
        QCOMPARE(m_board->widthMax, quint32(std::max(20, width)));
    }
    // An LED form adds the width of the entry it wraps.
    m_board->widthSum = 0;
    m_board->widthMax = 0;
    ask(*m_board, 259, 46);
    QCOMPARE(m_board->widthSum, 19);
}

void TestDisplayboardCatalogue::textTabFrames_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("program");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("bib"); // -1: none
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("withTime");
    QTest::addColumn<QStringList>("frames");

    const QString blanks9(9, QLatin1Char(' '));
    QTest::newRow("1 before start, bib 7") << 1u << 0u << 2 << 37 << 7 << 0 << false << QStringList {"2|0|       7 "};
    QTest::newRow("1 before start, bib 0") << 1u << 0u << 2 << 37 << 0 << 0 << false << QStringList {"2|0|" + blanks9};
    QTest::newRow("1 start in group mode") << 1u << 1u << 2 << 512 << 7 << 4 << false << QStringList {"2|0|" + blanks9};
    QTest::newRow("1 start") << 1u << 0u << 2 << 512 << 1234 << 0 << false << QStringList {"2|0|    1234 "};
    QTest::newRow("1 clear") << 1u << 0u << 2 << 64 << 7 << 0 << false << QStringList {"2|0|" + blanks9};
    QTest::newRow("1 clear of lanes does nothing") << 1u << 0u << 2 << 67 << 7 << 0 << false << QStringList {};
    QTest::newRow("0 result") << 0u << 0u << 2 << 128 << 12 << 0 << true << QStringList {"2|0| ", "2|1|   12.34"};
    QTest::newRow("0 clear") << 0u << 0u << 2 << 66 << 12 << 0 << false << QStringList {"2|0|" + blanks9};
    QTest::newRow("0 clear of lanes does nothing") << 0u << 0u << 2 << 67 << 12 << 0 << false << QStringList {};
    QTest::newRow("2 result without time: both modules blank")
        << 2u << 0u << 2 << 128 << 12 << 0 << false << QStringList {"2|0|" + QString(18, QLatin1Char(' '))};
    QTest::newRow("3 clear") << 3u << 0u << 2 << 64 << 12 << 0 << false << QStringList {"2|0|" + QString(18, QLatin1Char(' '))};
    QTest::newRow("21 lap page") << 21u << 2u << 2 << 129 << 12 << 0 << true << QStringList {"2|0| ", "2|1|   12.34"};
    QTest::newRow("21 clear of names kept does nothing") << 21u << 2u << 2 << 68 << 12 << 0 << false << QStringList {};
    QTest::newRow("24 points and time") << 24u << 4u << 2 << 128 << 12 << 0 << true << QStringList {"2|0|12", "2|3| ", "2|4|12.34"};
    QTest::newRow("24 clear") << 24u << 4u << 2 << 65 << 12 << 0 << false << QStringList {"2|0|" + blanks9};
    QTest::newRow("34 result") << 34u << 0u << 2 << 128 << 12 << 0 << true << QStringList {"2|0| 12", "2|3| ", "2|4|12.34"};
    QTest::newRow("34 bib of four digits") << 34u << 0u << 2 << 128 << 1234 << 0 << true
                                          << QStringList {"2|0|---", "2|3| ", "2|4|12.34"};
    QTest::newRow("34 thousandths") << 34u << 0u << 3 << 128 << 12 << 0 << true << QStringList {"2|0| 12", "2|4| 12.3"};
    QTest::newRow("34 without time") << 34u << 0u << 2 << 128 << 12 << 0 << false
                                     << QStringList {"2|0|" + blanks9, "2|3|" + blanks9};
    QTest::newRow("34 over the time limit") << 34u << 0u << 2 << 128 << 12 << 0 << true
                                           << QStringList {"2|0| 12", "2|3| Elim."};
    QTest::newRow("34 track 1 does nothing") << 34u << 0u << 2 << 128 << 12 << 0 << true << QStringList {};
}

void TestDisplayboardCatalogue::textTabFrames()
{
    QFETCH(unsigned, id);
    QFETCH(uint, program);
    QFETCH(int, precision);
    QFETCH(int, operation);
    QFETCH(int, bib);
    QFETCH(int, mode);
    QFETCH(bool, withTime);
    QFETCH(QStringList, frames);

    m_race->setProgramKind(program);
    m_race->timePrecision = precision;
    Board served(m_race.get(), nullptr, true);
    served.buildFunctionTable();
    QVERIFY(served.isListening());
    served.runResult.BibNumber = bib < 0 ? 0 : quint32(bib);
    served.runResult.Run = 1;
    served.runResult.LogicalChannel = 0xFFFF;
    if (withTime)
        served.runResult.RunTime = t1234;
    served.penaltyTicks = 625000; // 12.5 points
    served.overTimeLimit = QByteArray(QTest::currentDataTag()).contains("time limit");
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, DeviceDisplayboard::Port);
    QVERIFY(peer.waitForConnected(5000));
    QTRY_COMPARE(served.clientCount(), 1);

    QSignalSpy out(&served, &DeviceDisplayboard::sendSocketData);
    DisplayboardCommand c = command(operation, bib < 0 ? std::nullopt : std::optional<quint32>(quint32(bib)));
    c.displayMode = mode;
    if (QByteArray(QTest::currentDataTag()).contains("track 1"))
        c.track = 1;
    QVERIFY(!served.catalogue.value(id)(c, 2).isValid());
    QByteArray expected;
    for (const QList<QVariant> &call : out)
        expected += call.at(0).toByteArray();
    QByteArray received;
    if (!expected.isEmpty())
        QTRY_VERIFY((received += peer.readAll()).size() >= expected.size());
    QCOMPARE(received, expected);
    QString error;
    const QStringList parsed = parseTextFrames(received, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(parsed.join(QLatin1Char('\n')), frames.join(QLatin1Char('\n')));
}

void TestDisplayboardCatalogue::twoTrackFrames_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("program");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QList<int>>("values"); // status 0, status 1, bib 0, bib 1; -1: none
    QTest::addColumn<int>("leftSide");
    QTest::addColumn<QStringList>("frames");

    const QString blanks9(9, QLatin1Char(' '));
    const QString blanks18(18, QLatin1Char(' '));
    const int red = 0x20000000;
    const int blue = 0x40000000;
    QTest::newRow("25 red on the left") << 25u << 6u << 0 << 128 << QList<int> {1, 1, 12, 15} << red
                                        << QStringList {"2|0|Red 12", "2|9|Blue 15"};
    QTest::newRow("25 no competitor on red") << 25u << 6u << 1 << 512 << QList<int> {0, 1, 64999, 15} << red
                                             << QStringList {"2|0|" + blanks9, "2|9|Blue 15"};
    QTest::newRow("25 blue on the left") << 25u << 3u << 0 << 37 << QList<int> {0, 0, 12, 15} << blue
                                         << QStringList {"2|9|Red 12", "2|0|Blue 15"};
    QTest::newRow("25 clear") << 25u << 3u << 1 << 67 << QList<int> {-1, -1, -1, -1} << red << QStringList {"2|0|" + blanks18};
    QTest::newRow("25 outside the dual programs") << 25u << 0u << 0 << 128 << QList<int> {1, 1, 12, 15} << red
                                                  << QStringList {};
    QTest::newRow("26 result of track 1") << 26u << 6u << 1 << 128 << QList<int> {-1, 2, -1, 15} << red
                                          << QStringList {"2|0| ", "2|1|   15.00"};
    QTest::newRow("26 result of track 0: nothing") << 26u << 6u << 0 << 128 << QList<int> {2, -1, 12, -1} << red
                                                   << QStringList {};
    QTest::newRow("26 clear while track 0 runs") << 26u << 6u << 1 << 64 << QList<int> {1, 2, -1, -1} << red
                                                 << QStringList {"2|0|" + blanks9};
    QTest::newRow("27 before start clears") << 27u << 3u << 0 << 37 << QList<int> {-1, -1, -1, -1} << red
                                            << QStringList {"2|0|" + blanks9};
    QTest::newRow("27 no running time in run 0") << 27u << 3u << 0 << 512 << QList<int> {-1, -1, -1, -1} << red
                                                 << QStringList {"2|0|" + blanks9};
    // Without both statuses track 0 takes the right half, whatever the side.
    QTest::newRow("22 track 0 alone, statuses unknown") << 22u << 6u << 0 << 128 << QList<int> {-1, -1, 12, 15} << red
                                                        << QStringList {"2|0|" + blanks18, "2|9| ", "2|10|   12.00"};
    QTest::newRow("22 track 1 alone, statuses unknown") << 22u << 6u << 1 << 131 << QList<int> {-1, -1, 12, 15} << red
                                                        << QStringList {"2|0|" + blanks18, "2|0| ", "2|1|   15.00"};
    QTest::newRow("22 a time of 0 wins") << 22u << 3u << 0 << 128 << QList<int> {-1, -1, 7, 15} << red
                                         << QStringList {"2|0|" + blanks18, "2|9| Winner  "};
    // With both statuses the track flag puts the red track on the left.
    QTest::newRow("22 clear, other track stopped") << 22u << 6u << 0 << 64 << QList<int> {2, 2, 12, 15} << red
                                                   << QStringList {"2|0|" + blanks9};
    QTest::newRow("22 clear of track 1, statuses known") << 22u << 6u << 1 << 66 << QList<int> {1, 2, 12, 15} << red
                                                         << QStringList {"2|9|" + blanks9};
    QTest::newRow("22 clear of lanes") << 22u << 6u << 0 << 67 << QList<int> {2, 2, 12, 15} << red
                                       << QStringList {"2|0|" + blanks18};
    QTest::newRow("22 outside the two-track programs") << 22u << 0u << 0 << 128 << QList<int> {2, 2, 12, 15} << red
                                                       << QStringList {};
}

void TestDisplayboardCatalogue::twoTrackFrames()
{
    QFETCH(unsigned, id);
    QFETCH(uint, program);
    QFETCH(int, track);
    QFETCH(int, operation);
    QFETCH(QList<int>, values);
    QFETCH(int, leftSide);
    QFETCH(QStringList, frames);

    m_race->setProgramKind(program);
    m_race->currentRun = 0;
    if (program == 3 || program == 6)
        m_race->otherProgramObjects[program] = &m_dual;
    m_dual.setProperty("leftTrackSideDisplayboard", leftSide);
    m_board->runTimes = {{12u, 12 * Second}, {15u, 15 * Second}, {7u, 0}};
    QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
    DisplayboardCommand c = command(operation);
    c.track = track;
    std::optional<quint32> *fields[] = {&c.value1, &c.value2, &c.value3, &c.value4};
    for (int i = 0; i < 4; ++i) {
        if (values.at(i) >= 0)
            *fields[i] = quint32(values.at(i));
    }
    c.bib = track == 0 ? c.value3 : c.value4;
    m_board->catalogue.value(id)(c, 2);
    QByteArray stream;
    for (const QList<QVariant> &call : out)
        stream += call.at(0).toByteArray();
    QString error;
    const QStringList parsed = parseTextFrames(stream, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(parsed.join(QLatin1Char('\n')), frames.join(QLatin1Char('\n')));
}

namespace {
// Graphic drawings and clears of the board, in the order made.
struct DrawingRecorder
{
    explicit DrawingRecorder(DeviceDisplayboard *board)
    {
        QObject::connect(board, &DeviceDisplayboard::drawText, &context,
                         [this](int type, int x, int y, const QString &text, uint op, uint font, bool) {
                             calls << QStringLiteral("%1 %2,%3 f%4 op%5 [%6]").arg(type).arg(x).arg(y).arg(font).arg(op).arg(text);
                         });
        QObject::connect(board, &DeviceDisplayboard::resetRect, &context,
                         [this](int x, int y, int width, int height, uint op) {
                             calls << QStringLiteral("clear %1,%2 %3x%4 op%5").arg(x).arg(y).arg(width).arg(height).arg(op);
                         });
    }
    QObject context;
    QStringList calls;
};
} // namespace

void TestDisplayboardCatalogue::graphicDrawings_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("program");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("value1"); // -1: none
    QTest::addColumn<bool>("withLap");
    QTest::addColumn<QStringList>("contains"); // drawings expected among the calls
    QTest::addColumn<QStringList>("absent");   // texts that must not be drawn

    QTest::newRow("15 gap label in the simple stopwatch") << 15u << 2u << 0 << 128 << 2 << true
                                                          << QStringList {"1 0,64 f1 op128 [G]", "1 0,48 f1 op128 [T ]"}
                                                          << QStringList {"[L]"};
    QTest::newRow("15 lap label elsewhere") << 15u << 0u << 0 << 128 << 2 << true << QStringList {"1 0,64 f1 op128 [L]"}
                                            << QStringList {"[G]"};
    QTest::newRow("15 without lap time") << 15u << 0u << 0 << 128 << -1 << false
                                         << QStringList {"1 0,64 f1 op0 [               ]"} << QStringList {"[L]"};
    QTest::newRow("15 start in group mode") << 15u << 1u << 0 << 512 << -1 << false
                                            << QStringList {"clear 0,56 90x16 op0"} << QStringList {"[T ]"};
    QTest::newRow("28 over the time limit") << 28u << 4u << 0 << 128 << -1 << false
                                            << QStringList {"clear 0,60 90x12 op128", "1 15,60 f2 op0 [Deleted  ]"}
                                            << QStringList {};
    QTest::newRow("28 for track 1: nothing") << 28u << 6u << 1 << 128 << -1 << false << QStringList {}
                                             << QStringList {"Deleted"};
    QTest::newRow("29 ignores penalties") << 29u << 6u << 1 << 134 << -1 << false << QStringList {}
                                          << QStringList {"P"};
    QTest::newRow("29 clear of track 1") << 29u << 6u << 1 << 64 << -1 << false << QStringList {"clear 0,48 90x24 op0"}
                                         << QStringList {};
    QTest::newRow("16 speeds") << 16u << 0u << 0 << 128 << -1 << false
                               << QStringList {"1 0,48 f2 op128 [SAv]", "1 28,48 f2 op128 [ 12.50]", "1 0,60 f2 op128 [SLap]"}
                               << QStringList {};
}

void TestDisplayboardCatalogue::graphicDrawings()
{
    QFETCH(unsigned, id);
    QFETCH(uint, program);
    QFETCH(int, track);
    QFETCH(int, operation);
    QFETCH(int, value1);
    QFETCH(bool, withLap);
    QFETCH(QStringList, contains);
    QFETCH(QStringList, absent);

    m_race->setProgramKind(program);
    if (program == 3 || program == 6)
        m_race->otherProgramObjects[program] = &m_dual;
    m_board->runResult.BibNumber = 12;
    m_board->runResult.RunTime = t1234;
    m_board->runResult.AverageSpeedStSp = 12.5;
    m_board->runResult.AverageSpeed = 11.25;
    if (withLap)
        m_board->runResult.LapTime = 5 * Second;
    m_board->overTimeLimit = QByteArray(QTest::currentDataTag()).contains("time limit");
    DrawingRecorder recorder(m_board.get());
    DisplayboardCommand c = command(operation);
    c.track = track;
    c.displayMode = QByteArray(QTest::currentDataTag()).contains("group") ? 4 : 0;
    if (value1 >= 0)
        c.value1 = quint32(value1);
    m_board->catalogue.value(id)(c, 2);
    const QString all = recorder.calls.join(QLatin1Char('\n'));
    for (const QString &expected : contains)
        QVERIFY2(recorder.calls.contains(expected), qPrintable(expected + QStringLiteral(" not in\n") + all));
    for (const QString &text : absent)
        QVERIFY2(!all.contains(text), qPrintable(all));
    if (contains.isEmpty() && !QByteArray(QTest::currentDataTag()).contains("clear"))
        QVERIFY2(recorder.calls.isEmpty(), qPrintable(all));
}

void TestDisplayboardCatalogue::twoTrackDrawings_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("program");
    QTest::addColumn<int>("track");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QList<int>>("values"); // value1 to value4 (track statuses, bibs); -1: none
    QTest::addColumn<QVariantMap>("state");  // the dual program's state; "currentRun" is the race's
    QTest::addColumn<QStringList>("calls");   // every drawing and clear, in order

    const int red = 0x20000000;
    const QVariantMap redLeft {{"leftTrackSideDisplayboard", red}};
    const QVariantMap redRight {{"leftTrackSideDisplayboard", 0}};
    const QString end = QStringLiteral("1 0,0 f0 op0 []");
    // A time as the time writer draws it without a fit width: hours and minutes as narrow blanks.
    const auto t = [](const char *text) { return QStringLiteral("  \u00ff  \u00ff") + QLatin1String(text); };
    const QStringList gapLabels {"1 0,48 f1 op128 [R]", "1 0,56 f1 op128 [B]", "1 0,64 f1 op128 [G]"};
    // Bibs 12 and 15 finish in 12 and 15 seconds.
    QTest::newRow("20 both times and the gap") << 20u << 6u << 0 << 128 << QList<int> {1, 1, 12, 15} << redLeft
                                               << (gapLabels + QStringList {"1 10,48 f1 op128 [" + t("12.00") + "]",
                                                                            "1 10,56 f1 op128 [" + t("15.00") + "]",
                                                                            "1 10,64 f1 op128 [" + t("+3.00") + "]", end});
    QTest::newRow("20 gap not shown in the run") << 20u << 6u << 1 << 128 << QList<int> {1, 1, 12, 15}
                                                 << QVariantMap {{"run", 0}}
                                                 << (gapLabels + QStringList {"1 10,48 f1 op128 [" + t("12.00") + "]",
                                                                              "1 10,56 f1 op128 [" + t("15.00") + "]", end});
    QTest::newRow("20 only track 1 known") << 20u << 3u << 0 << 128 << QList<int> {1, 1, 40, 15} << redLeft
                                           << (gapLabels + QStringList {"1 10,56 f1 op128 [" + t("15.00") + "]", end});
    QTest::newRow("20 neither known") << 20u << 3u << 0 << 128 << QList<int> {1, 1, -1, -1} << redLeft
                                      << (gapLabels + QStringList {end});
    QTest::newRow("20 clear") << 20u << 6u << 0 << 64 << QList<int> {2, 2, 12, 15} << redLeft
                              << QStringList {"clear 10,48 80x8 op0"};
    QTest::newRow("20 clear of the dual tracks, track 1") << 20u << 6u << 1 << 65 << QList<int> {2, 2, 12, 15}
                                                          << redLeft << QStringList {"clear 90,48 90x24 op0"};
    QTest::newRow("20 start, nothing to show") << 20u << 6u << 0 << 512 << QList<int> {0, 0, 12, 15} << redLeft
                                               << (QStringList {"clear 10,48 80x8 op0"} + gapLabels);

    // Bibs 21 and 22 finish in 25.31 and 25.80 seconds.
    QTest::newRow("30 winner after both stopped, red left")
        << 30u << 6u << 0 << 128 << QList<int> {2, 2, 21, 22} << redLeft
        << QStringList {"1 0,48 f2 op128 [N\u00ff 21]", "clear 40,48 50x12 op128", "1 90,48 f2 op128 [N\u00ff 22]",
                        "clear 130,48 50x12 op128", "clear 0,60 180x12 op128", "1 8,60 f2 op128 [ Winner  ]",
                        "1 98,60 f2 op0 [" + t("+0.49") + "]"};
    QTest::newRow("30 winner after both stopped, red right")
        << 30u << 6u << 1 << 131 << QList<int> {2, 2, 22, 21} << redRight
        << QStringList {"1 90,48 f2 op128 [N\u00ff 22]", "clear 130,48 50x12 op128", "1 0,48 f2 op128 [N\u00ff 21]",
                        "clear 40,48 50x12 op128", "clear 0,60 180x12 op128", "1 8,60 f2 op128 [ Winner  ]",
                        "1 98,60 f2 op0 [" + t("+0.49") + "]"};
    QTest::newRow("30 same time in a finished slalom")
        << 30u << 3u << 0 << 128 << QList<int> {2, 2, 12, 12} << QVariantMap {{"leftTrackSideDisplayboard", red}, {"state", 2}}
        << QStringList {"1 0,48 f2 op128 [N\u00ff 12]", "clear 40,48 50x12 op128", "1 90,48 f2 op128 [N\u00ff 12]",
                        "clear 130,48 50x12 op128", "clear 0,60 180x12 op128", "clear 0,60 180x12 op128",
                        "1 98,60 f2 op0 [SAMETIME]"};
    QTest::newRow("30 same time in the dual timer")
        << 30u << 6u << 0 << 128 << QList<int> {2, 2, 12, 12} << redLeft
        << QStringList {"1 0,48 f2 op128 [N\u00ff 12]", "clear 40,48 50x12 op128", "1 90,48 f2 op128 [N\u00ff 12]",
                        "clear 130,48 50x12 op128", "clear 0,60 180x12 op128", "1 8,60 f2 op128 [" + t("12.00") + "]",
                        "1 98,60 f2 op0 [" + t("12.00") + "]"};
    QTest::newRow("30 one track running: own time only")
        << 30u << 6u << 1 << 128 << QList<int> {1, 2, 64999, 15} << redLeft
        << QStringList {"1 0,48 f2 op128 [N\u00ff   ]", "clear 40,48 50x12 op128", "1 90,48 f2 op128 [N\u00ff 15]",
                        "clear 130,48 50x12 op128", "clear 0,60 180x12 op128", "1 98,60 f2 op0 [" + t("15.00") + "]"};
    QTest::newRow("30 red track deleted, bib above 999")
        << 30u << 6u << 1 << 128 << QList<int> {1, 2, 12, 1500} << QVariantMap {{"leftTrackSideDisplayboard", red}, {"isDeletedA", red}}
        << QStringList {"1 90,48 f2 op128 [N\u00ff   ]", "clear 130,48 50x12 op128", "clear 0,60 180x12 op128",
                        end};
    QTest::newRow("30 result before the first run: plain times")
        << 30u << 6u << 0 << 128 << QList<int> {2, 2, 21, 22} << QVariantMap {{"leftTrackSideDisplayboard", red}, {"currentRun", 0}}
        << QStringList {"clear 0,60 180x12 op128", "1 8,60 f2 op128 [" + t("25.31") + "]", "1 98,60 f2 op128 [" + t("25.80") + "]", end};
    QTest::newRow("30 before start waits for both tracks reset")
        << 30u << 6u << 0 << 37 << QList<int> {0, 1, 21, 22} << redLeft << QStringList {};
    QTest::newRow("30 before start, track 1 empty")
        << 30u << 6u << 0 << 37 << QList<int> {0, 0, 21, 64999} << redLeft
        << QStringList {"1 0,48 f2 op128 [N\u00ff 21]", "clear 40,48 50x12 op128", "1 90,48 f2 op128 [N\u00ff   ]",
                        "clear 130,48 50x12 op128", "clear 0,60 180x12 op128", "1 8,60 f2 op128 [" + t(" 0.00") + "]", end};
    QTest::newRow("30 start, nothing to show") << 30u << 6u << 1 << 512 << QList<int> {1, 1, 21, 22} << redLeft
                                               << QStringList {"clear 90,48 90x24 op0", "1 0,48 f2 op128 [N\u00ff 21]",
                                                               "clear 40,48 50x12 op128", "1 90,48 f2 op128 [N\u00ff 22]",
                                                               "clear 130,48 50x12 op128"};
    QTest::newRow("30 clear of the own half") << 30u << 6u << 1 << 66 << QList<int> {1, 1, 21, 22} << redLeft
                                              << QStringList {"clear 90,48 90x24 op0"};
    QTest::newRow("30 clear of the lower line") << 30u << 3u << 0 << 67 << QList<int> {1, 1, 21, 22} << redRight
                                                << QStringList {"clear 0,60 180x12 op0"};

    QTest::newRow("31 result with the lap position") << 31u << 6u << 0 << 128 << QList<int> {1, 1, 12, 15} << redLeft
                                                     << QStringList {"1 40,48 f2 op128 [  Red]", "1 10,60 f2 op128 [" + t("12.00") + "]",
                                                                     "1 0,48 f2 op128 [L\u00ff  3]", end};
    QTest::newRow("31 other track stopped") << 31u << 6u << 1 << 128 << QList<int> {2, 1, 12, 15} << redLeft
                                            << QStringList {"1 130,48 f2 op128 [ Blue]", "1 100,60 f2 op128 [" + t("15.00") + "]",
                                                            "1 90,48 f2 op128 [L\u00ff  3]",
                                                            "1 0,48 f2 op128 [R\u00ff   ]", end};
    QTest::newRow("31 without time") << 31u << 6u << 1 << 128 << QList<int> {1, 1, 12, 40} << redRight
                                     << QStringList {"clear 8,48 32x12 op128", "clear 48,48 42x12 op128",
                                                     "clear 0,60 90x12 op0"};
    QTest::newRow("31 before start") << 31u << 3u << 0 << 37 << QList<int> {0, 0, 12, 15} << redRight
                                     << QStringList {"clear 98,48 32x12 op128", "clear 90,60 90x12 op128",
                                                     "1 90,48 f2 op128 [L\u00ff]", "1 130,48 f2 op0 [  Red]"};
    QTest::newRow("31 start") << 31u << 6u << 1 << 512 << QList<int> {1, 1, 12, 15} << redLeft
                              << QStringList {"1 90,48 f2 op128 [L\u00ff]", "1 130,48 f2 op0 [ Blue]"};
    QTest::newRow("31 stop does nothing") << 31u << 3u << 0 << 513 << QList<int> {1, 1, 12, 15} << redRight
                                          << QStringList {};
    QTest::newRow("31 clear of the dual tracks") << 31u << 3u << 1 << 65 << QList<int> {1, 1, 12, 15} << redRight
                                                 << QStringList {"clear 0,48 180x24 op0"};
}

void TestDisplayboardCatalogue::twoTrackDrawings()
{
    QFETCH(unsigned, id);
    QFETCH(uint, program);
    QFETCH(int, track);
    QFETCH(int, operation);
    QFETCH(QList<int>, values);
    QFETCH(QVariantMap, state);
    QFETCH(QStringList, calls);

    m_race->setProgramKind(program);
    m_race->otherProgramObjects[program] = &m_dual;
    m_race->currentRun = state.value(QStringLiteral("currentRun"), 1).toUInt();
    for (auto it = state.cbegin(); it != state.cend(); ++it)
        m_dual.setProperty(it.key().toLatin1().constData(), it.value());
    m_board->runTimes = {{12u, 12 * Second}, {15u, 15 * Second}, {21u, 25 * Second + 31 * 500},
                         {22u, 25 * Second + 80 * 500}};
    DisplayboardCommand c = command(operation);
    c.track = track;
    c.run = state.value(QStringLiteral("run"), 1).toInt();
    c.logicalChannel = 3; // a lap passage: without a ranking its position is the lap
    std::optional<quint32> *fields[] = {&c.value1, &c.value2, &c.value3, &c.value4};
    for (int i = 0; i < 4; ++i) {
        if (values.at(i) >= 0)
            *fields[i] = quint32(values.at(i));
    }
    c.bib = track == 0 ? c.value3 : c.value4;
    DrawingRecorder recorder(m_board.get());
    m_board->catalogue.value(id)(c, 2);
    QCOMPARE(recorder.calls.join(QLatin1Char('\n')), calls.join(QLatin1Char('\n')));
}

void TestDisplayboardCatalogue::ledForms_data()
{
    QTest::addColumn<unsigned>("led");
    QTest::addColumn<unsigned>("wrapped");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("displayType");
    // The LED tab forms of this share and the entry each wraps.
    const QList<QPair<unsigned, unsigned>> tabs {{242, 0}, {243, 1}, {244, 2}, {245, 3}, {252, 21}, {254, 23},
                                                 {255, 24}, {259, 34}};
    for (const auto &[led, wrapped] : tabs) {
        for (int op : {37, 128, 64})
            QTest::addRow("%u of %u, %d", led, wrapped, op) << led << wrapped << op << 15;
    }
    // The LED graphic forms of the graphic entries.
    const QList<QPair<unsigned, unsigned>> graphics {{142, 17}, {143, 18}, {150, 32}, {151, 33}, {140, 15},
                                                     {141, 16}, {146, 28}, {145, 20}, {148, 30}, {149, 31}};
    for (const auto &[led, wrapped] : graphics) {
        for (int op : {128, 64})
            QTest::addRow("%u of %u, %d", led, wrapped, op) << led << wrapped << op << 13;
    }
}

void TestDisplayboardCatalogue::ledForms()
{
    QFETCH(unsigned, led);
    QFETCH(unsigned, wrapped);
    QFETCH(int, operation);
    QFETCH(int, displayType);
    // The LED form draws what its entry draws on a board of the LED type:
    // the same frames, the same drawings on the emulator.
    m_race->setProgramKind(0);
    m_board->runResult.BibNumber = 12;
    m_board->runResult.RunTime = t6234;
    const auto record = [&](unsigned id, int type) {
        QSignalSpy out(m_board.get(), &DeviceDisplayboard::sendSocketData);
        QSignalSpy drawn(m_board.get(), &DeviceDisplayboard::drawText);
        QSignalSpy cleared(m_board.get(), &DeviceDisplayboard::resetRect);
        DisplayboardCommand c = command(operation);
        c.displayType = type;
        m_board->catalogue.value(id)(c, 1);
        QStringList calls;
        for (const QList<QVariant> &call : out)
            calls << QString::fromLatin1(call.at(0).toByteArray().toHex());
        for (const QList<QVariant> &call : drawn)
            calls << QStringLiteral("%1 %2,%3 [%4] op%5 f%6")
                         .arg(call.at(0).toInt())
                         .arg(call.at(1).toInt())
                         .arg(call.at(2).toInt())
                         .arg(call.at(3).toString())
                         .arg(call.at(4).toUInt())
                         .arg(call.at(5).toUInt());
        for (const QList<QVariant> &call : cleared)
            calls << QStringLiteral("clear %1,%2 %3x%4").arg(call.at(0).toInt()).arg(call.at(1).toInt())
                         .arg(call.at(2).toInt()).arg(call.at(3).toInt());
        return calls;
    };
    // Entry 16 remembers the speeds it drew last: both calls start from the same state.
    record(wrapped, displayType);
    const QStringList viaLed = record(led, 255);
    const QStringList direct = record(wrapped, displayType);
    QCOMPARE(viaLed, direct);
    QVERIFY2(!viaLed.isEmpty() || operation == 37, qPrintable(QString::number(led)));
    // The type reaches the wrapped entry: the unset type would draw elsewhere or not at all.
    if (displayType == 13)
        QVERIFY(record(wrapped, 255) != viaLed || viaLed.isEmpty());
}

void TestDisplayboardCatalogue::runningTimeStops_data()
{
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<uint>("program");
    QTest::addColumn<int>("operation"); // above 1000: a command of track 1
    QTest::addColumn<int>("otherTrack"); // the other track's status; -1: none
    QTest::addColumn<bool>("stopped");

    QTest::newRow("0 stop in the stopwatch") << 0u << 10u << 513 << -1 << true;
    QTest::newRow("0 stop, other track running") << 0u << 3u << 513 << 1 << false;
    QTest::newRow("0 stop, other track stopped") << 0u << 3u << 513 << 2 << true;
    QTest::newRow("0 stop, other track unknown") << 0u << 3u << 513 << -1 << true;
    QTest::newRow("0 stop refresh, other track running") << 0u << 3u << 42 << 1 << true;
    QTest::newRow("0 clear, other track running") << 0u << 6u << 64 << 1 << false;
    QTest::newRow("0 value2 outside the dual programs") << 0u << 10u << 513 << 1 << true;
    QTest::newRow("34 stop, other track running") << 34u << 6u << 513 << 1 << false;
    QTest::newRow("34 stop refresh does nothing") << 34u << 6u << 42 << -1 << false;
    QTest::newRow("2 stop, whatever the other track") << 2u << 6u << 513 << 1 << true;
    QTest::newRow("3 never stops") << 3u << 0u << 64 << -1 << false;
    QTest::newRow("21 stop") << 21u << 2u << 513 << -1 << true;
    QTest::newRow("23 clear") << 23u << 0u << 66 << -1 << true;
    QTest::newRow("24 clear of the dual tracks") << 24u << 4u << 65 << -1 << true;
    QTest::newRow("LED tab of 0, other track running") << 242u << 3u << 513 << 1 << false;
    QTest::newRow("22 stop, other track stopped") << 22u << 6u << 513 << 2 << true;
    // Entry 26 follows track 1: its stop looks at track 0.
    QTest::newRow("26 track 1 stop, track 0 running") << 26u << 6u << 1513 << 1 << false;
    QTest::newRow("26 track 1 stop, track 0 stopped") << 26u << 6u << 1513 << 2 << true;
    QTest::newRow("26 track 1 stop, track 0 unknown") << 26u << 6u << 1513 << -1 << false;
    QTest::newRow("26 track 1 clear, track 0 stopped") << 26u << 3u << 1064 << 2 << true;
    QTest::newRow("26 track 1 stop refresh") << 26u << 3u << 1042 << 1 << true;
    QTest::newRow("22 stop, other track running") << 22u << 6u << 513 << 1 << false;
    QTest::newRow("22 stop refresh") << 22u << 6u << 42 << 1 << true;
    QTest::newRow("27 clear, other track stopped") << 27u << 3u << 64 << 2 << true;
    QTest::newRow("27 clear, other track unknown") << 27u << 3u << 64 << -1 << false;
    QTest::newRow("27 clear of the dual tracks") << 27u << 3u << 65 << 1 << true;
    // The two-track graphic rows: a track-1 command stops both tracks once track 0 is not running.
    QTest::newRow("20 track 1 stop, track 0 stopped") << 20u << 6u << 1513 << 2 << true;
    QTest::newRow("20 track 1 stop, track 0 running") << 20u << 6u << 1513 << 1 << false;
    QTest::newRow("20 stop, other track unknown") << 20u << 3u << 513 << -1 << false;
    QTest::newRow("20 track 1 clear of the dual tracks") << 20u << 3u << 1065 << 1 << true;
    QTest::newRow("30 clear, other track running") << 30u << 6u << 64 << 1 << false;
    QTest::newRow("30 track 1 clear, track 0 stopped") << 30u << 6u << 1066 << 2 << true;
    QTest::newRow("30 clear of the dual tracks") << 30u << 3u << 65 << 1 << true;
    QTest::newRow("30 stop refresh") << 30u << 3u << 1042 << 1 << true;
    QTest::newRow("31 stop does nothing") << 31u << 6u << 513 << 2 << false;
    QTest::newRow("31 stop refresh does nothing") << 31u << 6u << 42 << 2 << false;
    QTest::newRow("31 track 1 clear of the dual tracks") << 31u << 6u << 1065 << -1 << true;
}

void TestDisplayboardCatalogue::runningTimeStops()
{
    QFETCH(unsigned, id);
    QFETCH(uint, program);
    QFETCH(int, operation);
    QFETCH(int, otherTrack);
    QFETCH(bool, stopped);
    m_race->setProgramKind(program);
    const int track = operation > 1000 ? 1 : 0;
    {
        std::lock_guard<std::recursive_mutex> locker(m_board->cyclicMutex);
        m_board->cyclicFunctions[size_t(track)].insert(2, [](unsigned) {});
    }
    DisplayboardCommand c = command(operation % 1000);
    c.track = track;
    if (otherTrack >= 0)
        (track == 0 ? c.value2 : c.value1) = quint32(otherTrack);
    m_board->catalogue.value(id)(c, 2);
    QCOMPARE(!m_board->hasCyclicFunction(track, 2), stopped);
}

void TestDisplayboardCatalogue::translation()
{
    PseudoTranslator pseudo;
    QVERIFY(QCoreApplication::installTranslator(&pseudo));
    const auto remove = qScopeGuard([&] { QCoreApplication::removeTranslator(&pseudo); });

    // Names and sample rows are translated; models, kinds and the sample times are not.
    for (unsigned id : {0u, 1u, 2u, 3u, 21u, 23u, 24u, 34u, 5u, 7u, 20u, 30u, 31u}) {
        const QString name = ask(*m_board, id, 34).toString();
        QVERIFY2(name.startsWith(QChar(0xAB)) && name.endsWith(QChar(0xBB)), qPrintable(name));
        const QString model = ask(*m_board, id, 32).toString();
        QVERIFY2(model == QLatin1String("Sanvel") || model == QLatin1String("Dorgan"), qPrintable(model));
        const QString kind = ask(*m_board, id, 36).toString();
        QVERIFY(kind == QLatin1String("Static") || kind == QLatin1String("Dynamic"));
    }
    QCOMPARE(ask(*m_board, 1, 35).toString(), QStringLiteral("\u00ab123 4567\u00bb"));
    QCOMPARE(ask(*m_board, 0, 35).toString(), QStringLiteral( " 34:56.78"));
    QCOMPARE(ask(*m_board, 23, 35).toString(), QStringLiteral("\u00abName  34:56.78\u00bb"));
    QCOMPARE(ask(*m_board, 242, 32).toString(), QStringLiteral("nSan LED"));
    QCOMPARE(ask(*m_board, 242, 34).toString(), QStringLiteral("\u00abRunning Time\u00bb"));
    QCOMPARE(ask(*m_board, 130, 34).toString(), QStringLiteral("\u00ab1&2&3 Start list\u00bb"));

    // A translation with the track letter's conversion in the same place is taken.
    m_race->setProgramKind(6);
    m_race->otherProgramObjects[6] = &m_dual;
    QCOMPARE(ask(*m_board, 0, 34).toString(), QStringLiteral("\u00abTime R Track\u00bb"));
    // One that would hand the letter to a text conversion is refused, once.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Zeit %s Bahn.*Num Time %c Track")));
    QCOMPARE(ask(*m_board, 34, 34).toString(), QStringLiteral("Num Time R Track"));
    QCOMPARE(ask(*m_board, 34, 34).toString(), QStringLiteral("Num Time R Track"));
}

QTEST_MAIN(TestDisplayboardCatalogue)
#include "tst_displayboardcatalogue.moc"
