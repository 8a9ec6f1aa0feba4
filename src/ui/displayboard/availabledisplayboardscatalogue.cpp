#include "availabledisplayboards.h"

#include <array>

namespace Vq::Kov3::UI {

// One id of the catalogue. An id whose entry is not drawn yet keeps its
// name, model and kind so that a stored board row still reads right.
struct AvailableDisplayboards::CatalogueRow
{
    // The shared renderers a renderer form calls with its constant arguments.
    enum class Renderer : quint8 {
        RotatingTwo,
        RotatingThree,
        StartListThree,
        AverageSpeed,
        GraphicRankName,
        GraphicTime,
        StaticLaneRank,
        RankLane,
        LaneRank,
        LineRunning,
        LineTime,
        BestTimeLine,
        LineRanking,
        Osm6Ares,
        LaneA,
        LaneB,
        RankLaneC,
    };
    enum class Form : quint8 { Own, NDorLed, NSanLed, Renderer, Empty };

    unsigned id;
    Form form;
    AvailableDisplayboards::Entry entry;
    unsigned wrapped;
    Renderer renderer;
    std::array<int, 4> args;
    const char *name;
    const char *model;
    const char *kind;
};

namespace {

using AD = AvailableDisplayboards;
using CatalogueRow = AD::CatalogueRow;
using R = CatalogueRow::Renderer;
using Form = CatalogueRow::Form;

constexpr CatalogueRow own(unsigned id, const char *name, const char *model, const char *kind, AD::Entry entry = nullptr)
{
    return {id, Form::Own, entry, 0, R::RotatingTwo, {}, name, model, kind};
}
constexpr CatalogueRow dor(unsigned id, unsigned wrapped)
{
    return {id, Form::NDorLed, nullptr, wrapped, R::RotatingTwo, {}, nullptr, nullptr, nullptr};
}
constexpr CatalogueRow san(unsigned id, unsigned wrapped)
{
    return {id, Form::NSanLed, nullptr, wrapped, R::RotatingTwo, {}, nullptr, nullptr, nullptr};
}
constexpr CatalogueRow render(unsigned id, R renderer, int a, int b, int c, int d, const char *name = nullptr,
                              const char *model = nullptr, const char *kind = nullptr)
{
    return {id, Form::Renderer, nullptr, 0, renderer, {a, b, c, d}, name, model, kind};
}
// A renderer form with an entry of its own in front of the renderer.
constexpr CatalogueRow thin(unsigned id, R renderer, int a, int b, int c, int d, AD::Entry entry)
{
    return {id, Form::Renderer, entry, 0, renderer, {a, b, c, d}, nullptr, nullptr, nullptr};
}
constexpr CatalogueRow none(unsigned id)
{
    return {id, Form::Empty, nullptr, 0, R::RotatingTwo, {}, nullptr, nullptr, nullptr};
}

} // namespace

// The ids never move: a board row and a preset store them. Defined as a
// member so that lupdate files the marked names under the class.
constexpr CatalogueRow AvailableDisplayboards::catalogueRows[] = {
    own(0, QT_TR_NOOP("Running Time"), "Sanvel", "Dynamic", &AD::tabRunningTime),
    own(1, QT_TR_NOOP("Rank Num"), "Sanvel", "Static", &AD::tabRankNum),
    own(2, QT_TR_NOOP("Rank Num Time"), "Sanvel", "Dynamic", &AD::tabRankNumTime),
    own(3, QT_TR_NOOP("Athlete Name"), "Sanvel", "Static", &AD::tabAthleteName),
    dor(4, 7),
    own(5, QT_TR_NOOP("R Rank N Num"), "Sanvel", "Static", &AD::tabRankNumLabels),
    own(6, QT_TR_NOOP("RRank NNum Time"), "Sanvel", "Dynamic", &AD::tabRankNumTimeLabels),
    own(7, QT_TR_NOOP("Rank Num Time"), "Dorgan", "Dynamic", &AD::graphicRankNumTime),
    dor(8, 14),
    own(9, QT_TR_NOOP("Static Split Time"), "Sanvel", "Static", &AD::tabStaticSplitTime),
    own(10, QT_TR_NOOP("Static LAP Time"), "Sanvel", "Static", &AD::tabStaticLapTime),
    render(11, R::AverageSpeed, 0, 0, 0, 0, QT_TR_NOOP("Average Speed"), "Sanvel", "Static"),
    own(12, QT_TR_NOOP("Speed lap"), "Sanvel", "Static", &AD::tabSpeedLap),
    render(13, R::GraphicRankName, 4, 0, 0, 0, QT_TR_NOOP("Rank Num Name TimeG"), "Dorgan", "Dynamic"),
    own(14, QT_TR_NOOP("Graphic Time"), "Dorgan", "Dynamic", &AD::graphicTrackZeroTime),
    own(15, QT_TR_NOOP("Time Split Lap"), "Dorgan", "Dynamic", &AD::graphicTimeSplitLap),
    own(16, QT_TR_NOOP("Average Speed & Lap Speed"), "Dorgan", "Static", &AD::graphicAverageLapSpeed),
    thin(17, R::RotatingTwo, 1, 2, 0, 0, &AD::graphicRankPositions12),
    thin(18, R::RotatingTwo, 3, 2, 0, 0, &AD::graphicRankPositions34),
    render(19, R::RotatingTwo, 5, 2, 0, 0),
    own(20, QT_TR_NOOP("%c & %c & Gap"), "Dorgan", "Dynamic", &AD::graphicTwoTracksGap),
    own(21, QT_TR_NOOP("Time + Split + Lap"), "Sanvel", "Dynamic", &AD::tabTimeSplitLap),
    own(22, QT_TR_NOOP("%c Track|%c Track"), "Sanvel", "Dynamic", &AD::tabTwoTracksTime),
    own(23, QT_TR_NOOP("Name Time"), "Sanvel", "Dynamic", &AD::tabNameTime),
    own(24, QT_TR_NOOP("Point Time"), "Sanvel", "Dynamic", &AD::tabPointTime),
    own(25, QT_TR_NOOP("Track N. %c|Track N. %c"), "Sanvel", "Dynamic", &AD::tabTrackNumbers),
    own(26, QT_TR_NOOP("Time %c Track"), "Sanvel", "Dynamic", &AD::tabTimeSecondTrack),
    own(27, QT_TR_NOOP("Gap + Running + Gap"), "Sanvel", "Dynamic", &AD::tabGapRunningGap),
    own(28, QT_TR_NOOP("Name Time"), "Dorgan", "Dynamic", &AD::graphicNameTime),
    own(29, QT_TR_NOOP("Name TimeG %c Track"), "Dorgan", "Dynamic", &AD::graphicNameTimeSecondTrack),
    own(30, QT_TR_NOOP("Num Name Time R&B"), "Dorgan", "Dynamic", &AD::graphicNumNameTimeRedBlue),
    own(31, QT_TR_NOOP("Lap %c&%c track"), "Dorgan", "Dynamic", &AD::graphicLapTwoTracks),
    thin(32, R::RotatingThree, 1, 2, 0, 0, &AD::graphicRankPositions123),
    thin(33, R::RotatingThree, 4, 2, 0, 0, &AD::graphicRankPositions456),
    own(34, QT_TR_NOOP("Num Time"), "Sanvel", "Dynamic", &AD::tabNumTime),
    own(35, QT_TR_NOOP("L Lap N Num"), "Sanvel", "Static", &AD::tabLapNumber),
    own(36, QT_TR_NOOP("Graphic Gap"), "Dorgan", "Dynamic", &AD::graphicGapWide),
    own(37, QT_TR_NOOP("Radio Speed"), "Sanvel", "Static", &AD::tabRadioSpeed),
    own(38, QT_TR_NOOP("Num Time Penalty G"), "Dorgan", "Dynamic", &AD::familyEntry<&AD::penaltyPage, 38>),
    own(39, QT_TR_NOOP("Num Time Point"), "Sanvel", "Dynamic", &AD::tabNumTimePoint),
    own(40, QT_TR_NOOP("Num Time G Penalty"), "Dorgan", "Dynamic", &AD::familyEntry<&AD::penaltyPage, 40>),
    render(41, R::StaticLaneRank, 2, 0, 0, 0, QT_TR_NOOP("Lane%2.1u RRank Time"), "Sanvel", "Static"),
    render(42, R::RankLane, 2, 0, 0, 0, QT_TR_NOOP("R%2.1u LLane Time"), "Sanvel", "Dynamic"),
    render(43, R::LaneRank, 2, 0, 0, 0, QT_TR_NOOP("LLane RRank Time"), "Sanvel", "Dynamic"),
    render(44, R::GraphicTime, 4, 0, 0, 0, QT_TR_NOOP("Time G"), "Dorgan", "Dynamic"),
    render(45, R::LaneA, 2, 3, 0, 0, QT_TR_NOOP("L%2.1u RRank Time"), "Dorgan", "Dynamic"),
    render(46, R::LaneB, 2, 3, 0, 0, QT_TR_NOOP("L%1.1u-%-2.1u Rank Time"), "Dorgan", "Static"),
    own(47, QT_TR_NOOP("L%2.1u RRank Time"), "Dorgan", "Static", &AD::graphicLaneRow),
    own(48, QT_TR_NOOP("R%2.1u LLane Time"), "Dorgan", "Dynamic", &AD::graphicPlaceRow),
    render(49, R::StaticLaneRank, 4, 0, 0, 0, QT_TR_NOOP("Lane%2.1u RRank Time"), "Sanvel", "Static"),
    render(50, R::RankLane, 4, 0, 0, 0, QT_TR_NOOP("R%2.1u LLane Time"), "Sanvel", "Dynamic"),
    render(51, R::LaneRank, 4, 0, 0, 0, QT_TR_NOOP("LLane RRank Time"), "Sanvel", "Dynamic"),
    render(52, R::RankLaneC, 2, 3, 0, 0, QT_TR_NOOP("R%1.1u-%-2.1u Lane Time"), "Dorgan", "Dynamic"),
    render(53, R::LaneA, 1, 3, 0, 0, QT_TR_NOOP("L%2.1u RRank Time"), "Dorgan", "Dynamic"),
    render(54, R::LaneB, 1, 3, 0, 0, QT_TR_NOOP("L%1.1u-%-2.1u Rank Time"), "Dorgan", "Static"),
    render(55, R::RankLaneC, 1, 3, 0, 0, QT_TR_NOOP("R%1.1u-%-2.1u Lane Time"), "Dorgan", "Dynamic"),
    render(56, R::LaneB, 2, 2, 0, 0, QT_TR_NOOP("L%1.1u-%-2.1u Rank Time"), "Dorgan", "Static"),
    render(57, R::RankLaneC, 2, 2, 0, 0, QT_TR_NOOP("R%1.1u-%-2.1u Lane Time"), "Dorgan", "Dynamic"),
    render(58, R::LaneB, 1, 2, 0, 0, QT_TR_NOOP("L%1.1u-%-2.1u Rank Time"), "Dorgan", "Static"),
    render(59, R::RankLaneC, 1, 2, 0, 0, QT_TR_NOOP("R%1.1u-%-2.1u Lane Time"), "Dorgan", "Dynamic"),
    own(60, QT_TR_NOOP("Time & Rol 2 Rank"), "Dorgan", "Dynamic", &AD::timeRollingTwo),
    own(61, QT_TR_NOOP("Time & Rol 3Rank"), "Dorgan", "Dynamic", &AD::timeRollingThree),
    own(62, QT_TR_NOOP("Time & Rol 2 Rank"), "Dorgan", "Dynamic", &AD::timeRollingTwoNames),
    own(63, QT_TR_NOOP("Time & Rol 3 Rank"), "Dorgan", "Dynamic", &AD::timeRollingThreeNames),
    own(64, QT_TR_NOOP("Rolling rank from 1st (2 Pos)"), "Dorgan", "Static", &AD::graphicRollingFrom1Two),
    own(65, QT_TR_NOOP("Rolling rank from 3th (2 Pos)"), "Dorgan", "Static", &AD::graphicRollingFrom3Two),
    own(66, QT_TR_NOOP("Rolling rank from 5th (2 Pos)"), "Dorgan", "Static", &AD::graphicRollingFrom5Two),
    own(67, QT_TR_NOOP("Rolling rank from 1st (3 Pos)"), "Dorgan", "Static", &AD::graphicRollingFrom1Three),
    own(68, QT_TR_NOOP("Rolling rank from 4th (3 Pos)"), "Dorgan", "Static", &AD::graphicRollingFrom4Three),
    own(69, QT_TR_NOOP("Rolling rank from 1st (1 Pos)"), "Sanvel", "Static", &AD::tabRollingFrom1),
    own(70, QT_TR_NOOP("Rolling rank from 2nd (1 Pos)"), "Sanvel", "Static", &AD::tabRollingFrom2),
    own(71, QT_TR_NOOP("Rolling rank from 3th (1 Pos)"), "Sanvel", "Static", &AD::tabRollingFrom3),
    own(72, QT_TR_NOOP("Time + prev + next"), "Dorgan", "Dynamic", &AD::graphicTimePrevNext),
    own(73, QT_TR_NOOP("Previous in rank"), "Sanvel", "Static", &AD::tabPreviousInRank),
    own(74, QT_TR_NOOP("Next in rank"), "Sanvel", "Static", &AD::tabNextInRank),
    own(75, QT_TR_NOOP("Rank Num Time Name"), "Sanvel", "Static", &AD::tabRankNumTimeName),
    own(76, QT_TR_NOOP("Rank Num Name Gap Time"), "Dorgan", "Dynamic", &AD::familyEntry<&AD::gapRankPage, 76>),
    own(77, QT_TR_NOOP("Rank Num Gap Time"), "Dorgan", "Dynamic", &AD::familyEntry<&AD::gapRankPage, 77>),
    own(78, QT_TR_NOOP("Dynamic Lap Time"), "Sanvel", "Dynamic", &AD::tabDynamicLapTime),
    own(79, QT_TR_NOOP("Rider/Horse Name"), "Dorgan", "Dynamic", &AD::familyEntry<&AD::nameRowPage, 79>),
    own(80, QT_TR_NOOP("Rider/Horse Name"), "Dorgan", "Dynamic", &AD::familyEntry<&AD::nameRowPage, 80>),
    own(81, QT_TR_NOOP("Horse Name"), "Sanvel", "Static", &AD::tabHorseName),
    own(82, QT_TR_NOOP("Num Time"), "nSan Pix", "Dynamic", &AD::pixNumTime),
    render(83, R::LineRunning, 1, 7, 0, 0, QT_TR_NOOP("Running Time"), "ZELK", "Dynamic"),
    render(84, R::LineRunning, 2, 7, 0, 0, QT_TR_NOOP("Rank Num Time"), "ZELK", "Dynamic"),
    render(85, R::LineTime, 1, 0, 0, 0, QT_TR_NOOP("Gap"), "ZELK", "Static"),
    render(86, R::LineTime, 2, 0, 0, 0, QT_TR_NOOP("Gap"), "ZELK", "Static"),
    render(87, R::BestTimeLine, 1, 0, 0, 0, QT_TR_NOOP("Best time"), "ZELK", "Static"),
    render(88, R::BestTimeLine, 2, 0, 0, 0, QT_TR_NOOP("Best time"), "ZELK", "Static"),
    own(89, QT_TR_NOOP("Num Rank Pen Time"), "ZELK", "Dynamic", &AD::lineNumRankPenTime),
    own(90, QT_TR_NOOP("Num Time Point"), "ZELK", "Dynamic", &AD::lineNumTimePoint),
    own(91, QT_TR_NOOP("Time + Time To Beat"), "Dorgan", "Dynamic", &AD::graphicTimeToBeat),
    own(92, QT_TR_NOOP("Time + Next To Beat"), "Dorgan", "Dynamic", &AD::graphicNextToBeat),
    own(93, QT_TR_NOOP("Split and Lap"), "Dorgan", "Dynamic", &AD::graphicSplitAndLap),
    own(94, QT_TR_NOOP("Graphic Gap"), "Dorgan", "Dynamic", &AD::graphicGapNarrow),
    none(95),
    own(96, QT_TR_NOOP("Name Best time"), "Dorgan", "Static", &AD::graphicLeaderNameTime),
    own(97, QT_TR_NOOP("Rank Num Time Name BIG"), "Dorgan", "Dynamic", &AD::graphicRankNumTimeNameBig),
    own(98, QT_TR_NOOP("Next To Beat BIG"), "Dorgan", "Dynamic", &AD::graphicNextToBeatBig),
    own(99, QT_TR_NOOP("Num Rider/Horse "), "Dorgan", "Dynamic", &AD::familyEntry<&AD::nameRowPage, 99>),
    own(100, QT_TR_NOOP("Time Penalty G"), "Dorgan", "Dynamic", &AD::familyEntry<&AD::penaltyPage, 100>),
    own(101, QT_TR_NOOP("Gap"), "Sanvel", "Dynamic", &AD::tabGap),
    own(102, QT_TR_NOOP("Time + Last Arrived"), "Dorgan", "Dynamic", &AD::graphicTimeLastArrived),
    own(103, QT_TR_NOOP("Num Time + Rank"), "Sanvel", "Dynamic", &AD::tabNumTimeRank),
    own(104, QT_TR_NOOP("Name Time G %c&%c"), "Dorgan", "Dynamic", &AD::familyEntry<&AD::graphicWinnerPage, 104>),
    own(105, QT_TR_NOOP("Name %s & %s"), "Dorgan", "Dynamic", &AD::familyEntry<&AD::graphicWinnerPage, 105>),
    own(106, QT_TR_NOOP("Time G %c & %c"), "Dorgan", "Dynamic", &AD::familyEntry<&AD::graphicWinnerPage, 106>),
    own(107, QT_TR_NOOP("Graphic Time"), "Dorgan", "Dynamic", &AD::graphicTrackOneTime),
    own(108, QT_TR_NOOP("Gap + Running + Gap"), "ZELK", "Dynamic", &AD::lineGapRunningGap),
    render(109, R::RotatingTwo, 1, 3, 0, 0),
    render(110, R::RotatingTwo, 3, 3, 0, 0),
    render(111, R::RotatingTwo, 5, 3, 0, 0),
    own(112, QT_TR_NOOP("Rank Num Name Gap Time"), "Dorgan", "Dynamic", &AD::familyEntry<&AD::gapRankPage, 112>),
    render(113, R::GraphicRankName, 6, 0, 0, 0, QT_TR_NOOP("Rank Num Name TimeG2"), "Dorgan", "Dynamic"),
    render(114, R::GraphicTime, 6, 0, 0, 0, QT_TR_NOOP("Time G2"), "Dorgan", "Dynamic"),
    render(115, R::StaticLaneRank, 1, 0, 0, 0, QT_TR_NOOP("Lane%2.1u RRank Time"), "Sanvel", "Static"),
    render(116, R::RankLane, 1, 0, 0, 0, QT_TR_NOOP("R%2.1u LLane Time"), "Sanvel", "Dynamic"),
    render(117, R::LaneRank, 1, 0, 0, 0, QT_TR_NOOP("LLane RRank Time"), "Sanvel", "Dynamic"),
    own(118, QT_TR_NOOP("Athlete Name"), "Dorgan", "Dynamic", &AD::familyEntry<&AD::nameRowPage, 118>),
    own(119, QT_TR_NOOP("Horse Name"), "Dorgan", "Dynamic", &AD::familyEntry<&AD::nameRowPage, 119>),
    render(120, R::LineRunning, 1, 7, 1, 0, QT_TR_NOOP("Running time %c"), "ZELK", "Dynamic"),
    render(121, R::LineRunning, 2, 7, 1, 0, QT_TR_NOOP("Rank Num Time %c"), "ZELK", "Dynamic"),
    render(122, R::Osm6Ares, 2, 0, 0, 0, QT_TR_NOOP("TAB Ares"), "ARES", "Dynamic"),
    render(123, R::Osm6Ares, 1, 0, 0, 0, QT_TR_NOOP("TAB Ares2"), "ARES", "Dynamic"),
    own(124, QT_TR_NOOP("Num Time"), "Sanvel", "Dynamic", &AD::tabNumTimeWide),
    render(125, R::RotatingTwo, 1, 1, 0, 0),
    render(126, R::RotatingTwo, 3, 1, 0, 0),
    render(127, R::RotatingTwo, 5, 1, 0, 0),
    render(128, R::RotatingThree, 1, 1, 0, 0),
    render(129, R::RotatingThree, 4, 1, 0, 0),
    render(130, R::StartListThree, 0, 0, 0, 0),
    render(131, R::StartListThree, 3, 0, 0, 0),
    none(132),
    own(133, QT_TR_NOOP("Num Name Speed"), "Dorgan", "Dynamic", &AD::familyEntry<&AD::speedPage, 133>),
    own(134, QT_TR_NOOP("Speed"), "Dorgan", "Dynamic", &AD::familyEntry<&AD::speedPage, 134>),
    own(135, QT_TR_NOOP("Num Speed"), "nSan Pix", "Dynamic", &AD::pixNumSpeed),
    own(136, QT_TR_NOOP("Speed Track"), "ZELK", "Dynamic", &AD::lineSpeedTrack),
    own(137, QT_TR_NOOP("1 Num Time Name"), "Sanvel", "Static", &AD::tabRankLineFirst),
    own(138, QT_TR_NOOP("2 Num Time Name"), "Sanvel", "Static", &AD::tabRankLineSecond),
    own(139, QT_TR_NOOP("3 Num Time Name"), "Sanvel", "Static", &AD::tabRankLineThird),
    dor(140, 15),
    dor(141, 16),
    dor(142, 17),
    dor(143, 18),
    dor(144, 19),
    dor(145, 20),
    dor(146, 28),
    dor(147, 29),
    dor(148, 30),
    dor(149, 31),
    dor(150, 32),
    dor(151, 33),
    dor(152, 36),
    dor(153, 38),
    dor(154, 40),
    dor(155, 44),
    dor(156, 45),
    dor(157, 46),
    dor(158, 47),
    dor(159, 48),
    dor(160, 52),
    dor(161, 53),
    dor(162, 54),
    dor(163, 55),
    dor(164, 56),
    dor(165, 57),
    dor(166, 58),
    dor(167, 59),
    dor(168, 60),
    dor(169, 61),
    dor(170, 62),
    dor(171, 63),
    dor(172, 64),
    dor(173, 65),
    dor(174, 66),
    dor(175, 67),
    dor(176, 68),
    dor(177, 72),
    dor(178, 76),
    dor(179, 77),
    dor(180, 79),
    dor(181, 80),
    dor(182, 91),
    dor(183, 92),
    dor(184, 93),
    dor(185, 94),
    dor(186, 95),
    dor(187, 96),
    dor(188, 97),
    dor(189, 98),
    dor(190, 99),
    dor(191, 100),
    dor(192, 102),
    dor(193, 104),
    dor(194, 105),
    dor(195, 106),
    dor(196, 107),
    dor(197, 109),
    dor(198, 110),
    dor(199, 111),
    dor(200, 112),
    dor(201, 113),
    dor(202, 114),
    dor(203, 118),
    dor(204, 119),
    dor(205, 125),
    dor(206, 126),
    dor(207, 127),
    dor(208, 128),
    dor(209, 129),
    dor(210, 130),
    dor(211, 131),
    dor(212, 132),
    dor(213, 133),
    dor(214, 134),
    dor(215, 220),
    dor(216, 225),
    dor(217, 226),
    dor(218, 228),
    dor(219, 229),
    own(220, QT_TR_NOOP("Penalty"), "Dorgan", "Static", &AD::familyEntry<&AD::penaltyPage, 220>),
    own(221, QT_TR_NOOP("Penalty"), "Sanvel", "Static", &AD::tabPenalty),
    render(222, R::Osm6Ares, 1, 1, 0, 0, QT_TR_NOOP("TAB OSM6"), "OSM6", "Dynamic"),
    dor(223, 13),
    own(224, QT_TR_NOOP("Lap counter"), "Sanvel", "Static", &AD::tabLapCounter),
    own(225, QT_TR_NOOP("%c & %c"), "Dorgan", "Dynamic", &AD::graphicBothTrackTimes),
    own(226, QT_TR_NOOP("LAP %c & %c"), "Dorgan", "Dynamic", &AD::graphicBothTrackLaps),
    render(227, R::AverageSpeed, 4, 0, 0, 0, QT_TR_NOOP("Average Speed"), "ZELK", "Static"),
    render(228, R::GraphicTime, 4, 1, 0, 0, QT_TR_NOOP("Time %c Track"), "Dorgan", "Dynamic"),
    render(229, R::GraphicTime, 6, 1, 0, 0, QT_TR_NOOP("Time %c Track"), "Dorgan", "Dynamic"),
    own(230, QT_TR_NOOP("Num Time (Narrow)"), "nSan LED", "Dynamic", &AD::ledNumTime),
    own(231, QT_TR_NOOP("nRank Num Time Name"), "Sanvel", "Static", &AD::tabEnteredPosition),
    own(232, QT_TR_NOOP("Rolling rank from n (1 Pos)"), "Sanvel", "Static", &AD::tabRollingFromEntered),
    own(233, QT_TR_NOOP("nRank Num Time"), "Sanvel", "Static", &AD::tabEnteredPositionShort),
    own(234, QT_TR_NOOP("Rolling rank from n (1 Pos)"), "Sanvel", "Static", &AD::tabRollingFromEnteredShort),
    own(235, QT_TR_NOOP("Last n Arrived"), "Sanvel", "Static", &AD::tabLastArrived),
    own(236, QT_TR_NOOP("Last n Arrived"), "Sanvel", "Static", &AD::tabLastArrivedShort),
    own(237, QT_TR_NOOP("Track Name %c|Track Name %c"), "Sanvel", "Static", &AD::familyEntry<&AD::tabTrackNames, 237>),
    own(238, QT_TR_NOOP("Track Name %c|Track Name %c"), "Sanvel", "Static", &AD::familyEntry<&AD::tabTrackNames, 238>),
    own(239, QT_TR_NOOP("Track Name %c"), "Sanvel", "Static", &AD::familyEntry<&AD::tabTrackNames, 239>),
    own(240, QT_TR_NOOP("Track Name %c"), "Sanvel", "Static", &AD::familyEntry<&AD::tabTrackNames, 240>),
    own(241, QT_TR_NOOP("Num Time %c Track"), "Sanvel", "Dynamic", &AD::tabNumTimeTrackOne),
    san(242, 0),
    san(243, 1),
    san(244, 2),
    san(245, 3),
    san(246, 5),
    san(247, 6),
    san(248, 9),
    san(249, 10),
    san(250, 11),
    san(251, 12),
    san(252, 21),
    san(253, 22),
    san(254, 23),
    san(255, 24),
    san(256, 25),
    san(257, 26),
    san(258, 27),
    san(259, 34),
    san(260, 35),
    san(261, 37),
    san(262, 39),
    san(263, 41),
    san(264, 42),
    san(265, 43),
    san(266, 49),
    san(267, 50),
    san(268, 51),
    san(269, 69),
    san(270, 70),
    san(271, 71),
    san(272, 73),
    san(273, 74),
    san(274, 75),
    san(275, 78),
    san(276, 81),
    san(277, 101),
    san(278, 103),
    san(279, 115),
    san(280, 116),
    san(281, 117),
    san(282, 124),
    san(283, 137),
    san(284, 138),
    san(285, 139),
    san(286, 221),
    san(287, 224),
    san(288, 231),
    san(289, 232),
    san(290, 233),
    san(291, 234),
    san(292, 235),
    san(293, 236),
    san(294, 237),
    san(295, 238),
    san(296, 239),
    san(297, 240),
    san(298, 241),
    own(299, QT_TR_NOOP("Num Time (Narrow) + Rank"), "nSan LED", "Dynamic", &AD::ledNumTimeRank),
    own(300, QT_TR_NOOP("Running Time"), "Pendrel", "Dynamic", &AD::familyEntry<&AD::makerRunningTime, 300>),
    own(301, QT_TR_NOOP("Running Time"), "VR975", "Dynamic", &AD::familyEntry<&AD::makerRunningTime, 301>),
    own(302, QT_TR_NOOP("Best time"), "Sanvel", "Static", &AD::tabBestTime),
    san(303, 302),
    render(304, R::RotatingTwo, 7, 3, 0, 1),
    dor(305, 304),
    own(306, QT_TR_NOOP("Group Name"), "Sanvel", "Static", &AD::tabGroupName),
    san(307, 306),
    render(308, R::LineRanking, 0, 0, 0, 0, QT_TR_NOOP("R%2.1u LLane Time"), "ZELK", "Dynamic"),
    own(309, QT_TR_NOOP("Pen Num Time"), "Dorgan", "Dynamic", &AD::graphicPenaltyNumTime),
    dor(310, 309),
    own(311, QT_TR_NOOP("Num TimeG %c Track"), "Dorgan", "Dynamic", &AD::graphicNumTimeTrackZero),
    dor(312, 311),
    own(313, QT_TR_NOOP("Num TimeG %c Track"), "Dorgan", "Dynamic", &AD::graphicNumTimeTrackOne),
    dor(314, 313),
    render(315, R::RotatingTwo, 0, 1, 0, 1),
    dor(316, 315),
    render(317, R::RotatingTwo, 0, 2, 0, 1),
    dor(318, 317),
    render(319, R::RotatingThree, 0, 2, 0, 1),
    dor(320, 319),
    render(321, R::RotatingThree, 0, 1, 0, 1),
    dor(322, 321),
    own(323, QT_TR_NOOP("Running Time"), "Longines", "Dynamic", &AD::familyEntry<&AD::makerRunningTime, 323>),
    own(324, QT_TR_NOOP("Running Time"), "Omega Tl5005", "Dynamic", &AD::familyEntry<&AD::makerRunningTime, 324>),
    own(325, QT_TR_NOOP("Running Time"), "Gemini", "Dynamic", &AD::familyEntry<&AD::makerRunningTime, 325>),
    own(326, QT_TR_NOOP("Running Time"), "Telecron", "Dynamic", &AD::familyEntry<&AD::makerRunningTime, 326>),
    own(327, QT_TR_NOOP("nRank Num Time"), "ZELK", "Static", &AD::lineRankPosition),
    own(328, QT_TR_NOOP("Rolling rank from n"), "ZELK", "Static", &AD::lineRollingRank),
};

namespace {

static_assert(std::size(AD::catalogueRows) == AvailableDisplayboards::CatalogueSize, "one row per catalogue id");

constexpr bool catalogueIdsInOrder()
{
    for (unsigned i = 0; i < std::size(AD::catalogueRows); ++i) {
        if (AD::catalogueRows[i].id != i)
            return false;
    }
    return true;
}
static_assert(catalogueIdsInOrder(), "the row of id n is row n of the table");

bool rendererDrawn(R renderer)
{
    return renderer == R::RotatingTwo || renderer == R::RotatingThree || renderer == R::StartListThree
        || renderer == R::StaticLaneRank || renderer == R::RankLane || renderer == R::LaneRank || renderer == R::LaneA
        || renderer == R::LaneB || renderer == R::RankLaneC || renderer == R::AverageSpeed
        || renderer == R::GraphicRankName || renderer == R::GraphicTime
        || renderer == R::LineRunning || renderer == R::LineTime || renderer == R::BestTimeLine
        || renderer == R::LineRanking || renderer == R::Osm6Ares;
}

bool rowBuilt(const CatalogueRow &row)
{
    switch (row.form) {
    case Form::Own: return row.entry != nullptr;
    case Form::Renderer: return row.entry != nullptr || rendererDrawn(row.renderer);
    case Form::NDorLed:
    case Form::NSanLed: return row.wrapped < std::size(AD::catalogueRows) && rowBuilt(AD::catalogueRows[row.wrapped]);
    case Form::Empty: return false;
    }
    return false;
}

} // namespace

bool AvailableDisplayboards::isCatalogueIdBuilt(unsigned id)
{
    return id < std::size(catalogueRows) && rowBuilt(catalogueRows[id]);
}

QVariant AvailableDisplayboards::describeOnly(const Describe &describe, const DisplayboardCommand &command,
                                             const QList<unsigned> &numbers) const
{
    if (command.track != 0)
        return QVariant();
    switch (command.operation) {
    case DisplayboardOperation::BoardModel: return QString::fromLatin1(describe.model);
    case DisplayboardOperation::Kind: return QString::fromLatin1(describe.kind);
    case DisplayboardOperation::Name: break;
    default: return QVariant();
    }
    // The letters (or colours) of the two tracks fill a name that names them,
    // the constant arguments (or the first position) its numbers.
    const QByteArray source(describe.name);
    QStringList colours;
    if (source.contains("%s")) {
        QObject *dual = dualProgram();
        for (int track = 0; track < 2; ++track) {
            QString colour;
            if (dual)
                QMetaObject::invokeMethod(dual, "getTrackColorString", Qt::DirectConnection,
                                          Q_RETURN_ARG(QString, colour), Q_ARG(int, track));
            colours << colour;
        }
    }
    return fillCatalogueName(catalogueFormat(describe.name), {trackLetter(0), trackLetter(1)}, colours,
                             numbers.isEmpty() ? QList<unsigned> {1, 2, 3} : numbers);
}

QVariant AvailableDisplayboards::rendererForm(unsigned id, const DisplayboardCommand &command, unsigned row)
{
    const CatalogueRow &entry = catalogueRows[id];
    const auto &a = entry.args;
    switch (entry.renderer) {
    case R::RotatingTwo: return rankingPositionPage(command, row, 2, unsigned(a[0]), a[1], unsigned(a[2]), a[3] != 0);
    case R::RotatingThree:
        return rankingPositionPage(command, row, 3, unsigned(a[0]), a[1], unsigned(a[2]), a[3] != 0);
    case R::StartListThree: return startListPage(command, row, unsigned(a[0]));
    case R::LaneRank: return displayLaneRank(command, row, unsigned(a[0]));
    case R::StaticLaneRank: return displayStaticLaneRank(command, row, unsigned(a[0]));
    case R::RankLane: return displayRankLane(command, row, unsigned(a[0]));
    case R::LaneA: return displayGraphicLaneRankDynamic(command, row, unsigned(a[0]), unsigned(a[1]));
    case R::LaneB: return displayGraphicLaneRankStatic(command, row, unsigned(a[0]), unsigned(a[1]));
    case R::RankLaneC: return displayGraphicRankingLane(command, row, unsigned(a[0]), unsigned(a[1]));
    case R::AverageSpeed: return displayAverageSpeed(command, row, a[0]);
    // Font, then the second track.
    case R::GraphicRankName: return displayGraphicRankName(command, row, a[0]);
    case R::GraphicTime: return displayGraphicTime(command, row, a[0], a[1] != 0);
    case R::LineRunning: return displayLineProtocolRunning(command, row, a[0], a[1], a[2]);
    case R::LineTime: return displayLineProtocolTime(command, row, a[0]);
    case R::BestTimeLine: return displayBestTimeLine(command, row, a[0]);
    case R::LineRanking: return displayLineProtocolRanking(command, row);
    case R::Osm6Ares: return displayOsm6Ares(command, row, a[0], a[1] != 0);
    default: break;
    }
    // A renderer still to come: only what the board row list reads.
    return describeOnly({entry.name, entry.model, entry.kind}, command,
                        {unsigned(a[0]), unsigned(a[1]), unsigned(a[2])});
}

void AvailableDisplayboards::buildFunctionTable()
{
    catalogue.clear();
    // Entries first: an LED form may wrap an id above its own.
    for (const CatalogueRow &row : catalogueRows) {
        switch (row.form) {
        case Form::Own:
        case Form::Renderer:
            if (row.entry) {
                const Entry entry = row.entry;
                catalogue.insert(row.id, [this, entry](DisplayboardCommand command, unsigned boardRow) {
                    return (this->*entry)(std::move(command), boardRow);
                });
            } else if (row.form == Form::Renderer) {
                const unsigned id = row.id;
                catalogue.insert(id, [this, id](DisplayboardCommand command, unsigned boardRow) {
                    return rendererForm(id, command, boardRow);
                });
            } else {
                const Describe describe {row.name, row.model, row.kind};
                catalogue.insert(row.id, [this, describe](DisplayboardCommand command, unsigned) {
                    return describeOnly(describe, command, {});
                });
            }
            break;
        case Form::Empty: catalogue.insert(row.id, &AvailableDisplayboards::emptyEntry); break;
        case Form::NDorLed:
        case Form::NSanLed: break;
        }
    }
    for (const CatalogueRow &row : catalogueRows) {
        if (row.form != Form::NDorLed && row.form != Form::NSanLed)
            continue;
        const DisplayboardFunction wrapped = catalogue.value(row.wrapped);
        if (row.form == Form::NDorLed)
            catalogue.insert(row.id, [wrapped](DisplayboardCommand command, unsigned boardRow) {
                return asNDorLED(std::move(command), boardRow, wrapped);
            });
        else
            catalogue.insert(row.id, [wrapped](DisplayboardCommand command, unsigned boardRow) {
                return asNSanLED(std::move(command), boardRow, wrapped);
            });
    }
}

} // namespace Vq::Kov3::UI
