#pragma once

#include <QSharedPointer>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>

namespace Vq::Kov3::Entities {
class Event;
}

namespace Vq::Kov3::UI {

// One request to the displayboards: a command queued on a track, or a query
// that asks a display function to describe itself. A display function always
// receives its own copy, and no copy carries the event: only the renderer
// that set it on its working copy sees it.
class DisplayboardCommand
{
public:
    DisplayboardCommand() = default;
    DisplayboardCommand(const DisplayboardCommand &other);
    DisplayboardCommand &operator=(const DisplayboardCommand &other);
    ~DisplayboardCommand() = default;

    std::optional<quint32> bib;
    // Hold time in 10 ms ticks: the track's next command waits this long.
    std::optional<quint32> tick;
    // 0-based group of the competitor, found when the command is queued.
    std::optional<quint32> group;
    std::optional<quint32> value1;
    std::optional<quint32> value2;
    std::optional<quint32> value3;
    std::optional<quint32> value4;
    std::optional<qint64> time;
    QSharedPointer<Entities::Event> event;
    qint32 displayMode = 0;
    qint32 displayType = 255;
    qint32 track = 0;
    qint32 operation = 0;
    qint32 run = 0;
    qint32 logicalChannel = 65531;
    quint8 flag = 1;
    quint8 listQuery = 0;

private:
    void copyFields(const DisplayboardCommand &other);
};

// The operation codes a command carries.
namespace DisplayboardOperation {
enum : qint32 {
    BoardModel = 32,
    Number = 33,
    Name = 34,
    FirstSampleRow = 35,
    Kind = 36,
    BeforeStart = 37,
    SecondSampleRow = 38,
    ProgramKinds = 40,
    StopRefresh = 42,
    RotationReset = 44,
    CapabilityQuery = 45,
    WidthQuery = 46,
    VisualVariant = 47,
    AskDataPrompt = 48,
    NameWithData = 49,
    SplitResult = 50,
    Clear = 64,
    ClearDual = 65,
    ClearCompetitor = 66,
    ClearLanePair = 67,
    ClearNamesKept = 68,
    Result = 128,
    SecondResultPage = 129,
    ThirdResultPage = 130,
    ResultFollowUp = 131,
    RotationStep = 132,
    ListsRefresh = 133,
    PenaltyResult = 134,
    Hold = 135,
    AlternativeResult = 138,
    StartRunningTime = 512,
    StopRunningTime = 513,
};

// Results (bit 7) take part in the queue rules; 512 and 513 share bit 9.
constexpr bool isResult(qint32 operation) { return (operation & 0x80) != 0; }
constexpr bool isRunningTime(qint32 operation) { return (operation & 0x200) != 0; }
// The rotation step and the lists refresh redraw what shows; they never
// become a track's last command.
constexpr bool keepsLastCommand(qint32 operation) { return operation == RotationStep || operation == ListsRefresh; }
constexpr bool isDescribe(qint32 operation)
{
    return (operation >= BoardModel && operation <= Kind) || operation == SecondSampleRow
        || operation == ProgramKinds || (operation >= VisualVariant && operation <= NameWithData);
}
} // namespace DisplayboardOperation

// Logical channels the queue rules look at.
namespace DisplayboardChannel {
enum : qint32 { Start = 0, NoChannel = 65531, Stop = 65535 };
}

// A catalogue entry bound to the displayboard: the command (a copy) and the
// board row 0 to 15. A describe operation answers with text or a list of
// program kinds; every other operation answers with an empty value.
using DisplayboardFunction = std::function<QVariant(DisplayboardCommand, unsigned)>;

} // namespace Vq::Kov3::UI
