#pragma once

#include <QObject>

namespace Vq::Kov3::UI {

// The program's numeric codes, published through the meta-object so that QML
// reads them as Kov3Enum.<KEY>. Everywhere else they travel as plain integers,
// and many are stored in race databases and sent to peers: never renumber.
class Kov3Enum : public QObject
{
    Q_OBJECT

public:
    explicit Kov3Enum(QObject *parent = nullptr);
    ~Kov3Enum() override;

    enum VersionType { STANDARD_VERSION = 0, HERMIL_VERSION = 1, VINTAGE_CARS_TRAINING_VERSION = 2 };
    Q_ENUM(VersionType)

    enum RaceStatus { OLD_RACE = 0, NEW_RACE = 1, RECALLED_RACE = 2 };
    Q_ENUM(RaceStatus)

    enum QLogicalChannel {
        QSTART = 0,
        QLAP1 = 1,
        QLAP2 = 2,
        QLAP3 = 3,
        QLAP4 = 4,
        QLAP5 = 5,
        QLAP6 = 6,
        QLAP7 = 7,
        QLAP8 = 8,
        QNO_LOGICAL_CHANNEL = 0xFFFB,
        QNOT_ASSIGNED = 0xFFFD,
        QAUX = 0xFFFE,
        QSTOP = 0xFFFF,
        QLAP_GENERIC = 0xFFF6,
        QMANUAL = 0xFFF5,
        QSTART2 = 0xFFF2,
        QSWIMMING_LAP_ADDED = 0xFFEF,
        QSWIMMING_LAP_REMOVED = 0xFFEE,
        QSWIMMING_BALANCE = 0xFFED
    };
    Q_ENUM(QLogicalChannel)

    enum Kov3Limits : quint32 {
        QMAX_LAP_NUMBER = 0xF000,
        QMAX_RUN_NUMBER = 999,
        QALL_RUNS = 1000,
        // All 32 bits set; read through the meta-enum (and so in QML) it is -1.
        QEMPTY_DATA = 0xFFFFFFFF,
        QMAX_LAP_RADIO = 15,
        QMAX_ATHLETE_NUMBER = 59999
    };
    Q_ENUM(Kov3Limits)

    // Radio and Bluetooth codes open blocks of 16: start, laps 1 to 14, stop.
    enum QPhysicalChannel {
        QDUMMY_PHYSICAL_CHANNEL = 0,
        QSTART_LINE = 1,
        QLAP_LINE = 2,
        QSTOP_LINE = 3,
        QAUX_LINE = 4,
        QSTART_KEY = 5,
        QLAP_KEY = 6,
        QSTOP_KEY = 7,
        QAUX_KEY = 8,
        QPOD0_CODE = 16,
        QPOD1_CODE = 32,
        QPOD2_CODE = 48,
        QPOD3_CODE = 64,
        QPOD4_CODE = 80,
        QPOD5_CODE = 96,
        QPOD6_CODE = 112,
        QPOD7_CODE = 128,
        QPOD8_CODE = 144,
        QPOD9_CODE = 160,
        QRADIO_CODE = 176,
        QRADIO_MODEM_CODE = 216,
        QPC_CODE = 217,
        QSMS_CODE = 218,
        QRADIO_SER_A = 224,
        QRADIO_SER_B = 240,
        QRADIO_SER_C = 256,
        QRADIO2_CODE = 272,
        QPOD0_RADIO_CODE = 288,
        QPOD1_RADIO_CODE = 304,
        QPOD2_RADIO_CODE = 320,
        QPOD3_RADIO_CODE = 336,
        QPOD4_RADIO_CODE = 352,
        QPOD5_RADIO_CODE = 368,
        QPOD6_RADIO_CODE = 384,
        QPOD7_RADIO_CODE = 400,
        QPOD8_RADIO_CODE = 416,
        QPOD9_RADIO_CODE = 432,
        QPODA_RADIO_CODE = 448,
        QPODB_RADIO_CODE = 464,
        QPODC_RADIO_CODE = 480,
        QPODD_RADIO_CODE = 496,
        QPODE_RADIO_CODE = 512,
        QPODF_RADIO_CODE = 528,
        QBT_DEVICE_CODE = 544,
        QC0_CODE = 560,
        QC1_CODE = 561,
        QC2_CODE = 562,
        QC3_CODE = 563,
        QC4_CODE = 564,
        QC5_CODE = 565,
        QC6_CODE = 566,
        QC7_CODE = 567,
        QC8_CODE = 568,
        QC9_CODE = 569,
        QLAST_CODE = 576,
        QNO_PHYSICAL_CHANNEL = 0xFFFF
    };
    Q_ENUM(QPhysicalChannel)

    enum RankDisplayMode {
        RANK_RUN = 0,
        RANK_TOTAL = 1,
        RANK_LAP = 2,
        RANK_AVG_SPEED = 3,
        RANK_AVG_SPEED_ST = 4,
        RANK_RADIO_SPEED = 5,
        RANK_CHALLENGE_RUN = 6,
        RANK_CHALLENGE_TOTAL = 7
    };
    Q_ENUM(RankDisplayMode)

    enum SpeedUnit { SPEED_UNIT_MS = 0, SPEED_UNIT_KMH = 1, SPEED_UNIT_MPH = 2, SPEED_UNIT_KNT = 3 };
    Q_ENUM(SpeedUnit)

    enum SpeedMaxRange { M_CM = 0, KM_M = 1 };
    Q_ENUM(SpeedMaxRange)

    enum RankingType {
        RANK_TYPE_ARRIVAL_TIME = 0,
        RANK_TYPE_INTERMEDIATE = 1,
        RANK_TYPE_SPEED = 2,
        RANK_TYPE_TIME_LIST = 3,
        RANK_TYPE_BIB_NUMBER = 4,
        RANK_TYPE_GUNDERSEN = 5,
        RANK_TYPE_CHALLENGE = 6
    };
    Q_ENUM(RankingType)

    enum RankingSubTypeTime {
        RANK_SUB_TYPE_TOTAL = 0,
        RANK_SUB_TYPE_RUN = 1,
        RANK_SUB_TYPE_BIB_NUMBER = 2,
        RANK_SUB_TYPE_ALL_TIMES = 3,
        MAX_RANK_SUB_TYPE_TIME = 4
    };
    Q_ENUM(RankingSubTypeTime)

    enum RankingSubTypeIntermediate {
        RANK_SUB_TYPE_LAP = 0,
        RANK_SUB_TYPE_SPLIT_RUN = 1,
        RANK_SUB_TYPE_SPLIT_TOTAL = 2,
        MAX_RANK_SUB_TYPE_LAP = 3
    };
    Q_ENUM(RankingSubTypeIntermediate)

    enum RankingSubTypeSpeed {
        RANK_SUB_TYPE_AVERAGE_SPEED = 0,
        RANK_SUB_TYPE_AVERAGE_SPEED_ST = 1,
        RANK_SUB_TYPE_RADIO_SPEED = 2,
        MAX_RANK_SUB_TYPE_SPEED = 3
    };
    Q_ENUM(RankingSubTypeSpeed)

    enum RankingColor { RANK_NO_COLOR = 0, RANK_TRACK_R = 1, RANK_TRACK_B = 2, MAX_RANK_COLOR = 3 };
    Q_ENUM(RankingColor)

    enum DateFormat {
        DATE_FORMAT_DD_MM_YYYY = 0,
        DATE_FORMAT_MM_DD_YYYY = 1,
        DATE_FORMAT_DD_MM_YYYY_POINT = 2,
        DATE_FORMAT_DD_MM_YYYY_LINE = 3
    };
    Q_ENUM(DateFormat)

    enum TimeFormat { TIME_FORMAT_24_H = 0, TIME_FORMAT_12_H = 1 };
    Q_ENUM(TimeFormat)

    enum RankType { ORDINAL = 0, COMPETITION = 1, DENSE = 2 };
    Q_ENUM(RankType)

    enum TieMode { TIE_FIRST_HIGHER = 0, TIE_FIRST_LOWER = 1, TIE_ARRIVAL_ORDER = 2, TIE_HIGHER_PRECISION = 3 };
    Q_ENUM(TieMode)

    // Characters cut from the end of "hh:mm:ss.ffff"; whole seconds cut the
    // decimal point too.
    enum TimePrecision {
        TIME_PRECISION_SEC = 5,
        TIME_PRECISION_DEC = 3,
        TIME_PRECISION_CEN = 2,
        TIME_PRECISION_MIL = 1,
        TIME_PRECISION_DMIL = 0
    };
    Q_ENUM(TimePrecision)

    // A step in ticks of the time base (50000 a second).
    enum PointPrecision {
        POINT_PRECISION_UNIT = 50000,
        POINT_PRECISION_CEN = 500,
        POINT_PRECISION_MIL = 50,
        POINT_PRECISION_DEC = 5000
    };
    Q_ENUM(PointPrecision)

    enum PenaltyMode { NO_PENALTY = 0, PENALTY_MODE_POINT = 1, PENALTY_MODE_TIME = 2 };
    Q_ENUM(PenaltyMode)

    enum PenaltyOrder { PENALTY_DESC = 0, PENALTY_ASC = 1 };
    Q_ENUM(PenaltyOrder)

    enum ReferenceTimeType {
        TEMPO_DI_RIFERIMENTO_LAP = 0,
        TEMPO_DI_RIFERIMENTO_SPLIT = 1,
        TEMPO_DI_RIFERIMENTO_ORA = 2,
        MAX_TEMPO_RIFERIMENTO = 3
    };
    Q_ENUM(ReferenceTimeType)

    enum DisplayMode {
        SHOW_MANCHE = 0,
        SHOW_TOTAL = 1,
        SHOW_LAP = 2,
        SHOW_COUNTDOWN = 3,
        SHOW_GROUP = 4,
        SHOW_GUNDERSEN = 5,
        SHOW_GAP = 6,
        SHOW_FORERUNNER = 7,
        NO_DISPLAY_MODE = 8
    };
    Q_ENUM(DisplayMode)

    enum LastLapsMode {
        NO_TAKE_LAPS = 0,
        TAKE_LAPS = 1,
        TAKE_LAPS_WITHOUT = 2,
        TAKE_LAPS_ALL = 3,
        TAKE_LAPS_WITHOUT_ALL = 4
    };
    Q_ENUM(LastLapsMode)

    enum PenaltyPointVisualizationMode { PEN = 0, PTS = 1 };
    Q_ENUM(PenaltyPointVisualizationMode)

    // The toolkit's own key codes: the device's space is the no-break space,
    // its start key the Home key and its stop key the Cancel key.
    enum QKeys {
        QNO_KEY = 0,
        QKEY_0 = Qt::Key_0,
        QKEY_1 = Qt::Key_1,
        QKEY_2 = Qt::Key_2,
        QKEY_3 = Qt::Key_3,
        QKEY_4 = Qt::Key_4,
        QKEY_5 = Qt::Key_5,
        QKEY_6 = Qt::Key_6,
        QKEY_7 = Qt::Key_7,
        QKEY_8 = Qt::Key_8,
        QKEY_9 = Qt::Key_9,
        QKEY_SPACE = Qt::Key_nobreakspace,
        QKEY_ESCAPE = Qt::Key_Escape,
        QKEY_BACK = Qt::Key_Backspace,
        QKEY_ENTER = Qt::Key_Enter,
        QKEY_RETURN = Qt::Key_Return,
        QKEY_ARR_UP = Qt::Key_Up,
        QKEY_ARR_DOWN = Qt::Key_Down,
        QKEY_ARR_LEFT = Qt::Key_Left,
        QKEY_ARR_RIGHT = Qt::Key_Right,
        QKEY_F1 = Qt::Key_F1,
        QKEY_F2 = Qt::Key_F2,
        QKEY_F3 = Qt::Key_F3,
        QKEY_F4 = Qt::Key_F4,
        QKEY_F5 = Qt::Key_F5,
        QKEY_F6 = Qt::Key_F6,
        QKEY_F7 = Qt::Key_F7,
        QKEY_F8 = Qt::Key_F8,
        QKEY_F9 = Qt::Key_F9,
        QKEY_MENU = Qt::Key_Menu,
        QKEY_ALT = Qt::Key_Alt,
        QKEY_SHIFT = Qt::Key_Shift,
        QKEY_DELETE = Qt::Key_Delete,
        QKEY_START = Qt::Key_Home,
        QKEY_STOP = Qt::Key_Cancel
    };
    Q_ENUM(QKeys)

    // Bits of the format word of the time displays.
    enum QTimeFormatMode {
        QFMT_RUNNING = 0x2000,
        QFMT_CRONO = 0x4000,
        QFMT_GAP = 0x8000,
        QRIGHT_OVERWRITE = 0x20,
        QLEFT_OVERWRITE = 0x40,
        QRIGHT_SPACES = 0x80,
        QFMT_CRONO_RIGHT_OVERWRITE = QFMT_CRONO | QRIGHT_OVERWRITE
    };
    Q_ENUM(QTimeFormatMode)

    // Named bits of the event flag word (and of the ranking filter mask).
    enum EventFlag {
        QKEYB = 0x40,
        QANN = 0x20,
        QNP = 0x80,
        QNA = 0x100,
        QSQ = 0x200,
        QFG = 0x1000,
        QEL = 0x2000,
        QSKIP = 0x8000,
        QPISTA_R = 0x20000000,
        QPISTA_B = 0x40000000,
        QSWIMMING_MANUAL = 0x2000000,
        QSWIMMING_AUTO = 0x4000000,
        QSWIMMING_3_MANUAL = 0x8000000,
        QWAS_LOCKED = 0x800000
    };
    Q_ENUM(EventFlag)

    // Bits of the ranking flag word; bit 1 has no name.
    enum RankFlag {
        QRANK_OUT_AFTER_PHASE1 = 0x1,
        QRANK_PREV_MANCHE = 0x4,
        QRANK_EL = 0x8,
        QRANK_SQ = 0x10,
        QRANK_NA = 0x20,
        QRANK_NP = 0x40,
        QRANK_FG = 0x80,
        QRANK_FORERUNNER = 0x100,
        QRANK_SPLIT = 0x200,
        QRANK_JG = 0x400
    };
    Q_ENUM(RankFlag)

    enum RadioType {
        STANDARD_RADIO_TYPE = 0,
        ORBELO_RADIO_TYPE = 1,
        BRISEL_RADIO_TYPE = 2,
        LUMASK_RADIO_TYPE = 3,
        BT_RADIO_TYPE = 4
    };
    Q_ENUM(RadioType)

    enum TovantiTrigger {
        TVM_TRIGGER_DISABLED = 0,
        TVM_TRIGGER_IMMEDIATE = 1,
        TVM_TRIGGER_NEAR = 2,
        TVM_TRIGGER_FAR = 3,
        TVM_TRIGGER_VERY_FAR = 4
    };
    Q_ENUM(TovantiTrigger)

    enum PendrelDisplayboardMode { PENDREL_COUNTDOWN_MODE = 0, PENDREL_DISPLAYBOARD_MODE = 1 };
    Q_ENUM(PendrelDisplayboardMode)

    enum EmulatorDisplayboardType { EMULATOR_DISP_TYPE_ALPHA = 0, EMULATOR_DISP_TYPE_GRAPHIC = 1 };
    Q_ENUM(EmulatorDisplayboardType)

    enum EmulatorOrbeloType { EMULATOR_ORBELO_TYPE = 0, EMULATOR_ORBELO_RADIO_TYPE = 1 };
    Q_ENUM(EmulatorOrbeloType)

    enum ClimaMode { NO_CLIMA = 0, CLIMA_GMX500 = 1 };
    Q_ENUM(ClimaMode)

    enum SynchronizationOrigin {
        NO_SYNCH_ORIGIN = 0,
        SYNC_GPS_CONTINUOUS_ORIGIN = 1,
        SYNC_GPS_ONE_TIME_ORIGIN = 2,
        SYNC_NET_ORIGIN = 3,
        SYNC_LINE_ORIGIN = 4,
        SYNC_BUTTON_ORIGIN = 5,
        SYNC_ZOR_ORIGIN = 6,
        SYNC_MANUAL_SHIFT_ORIGIN = 7
    };
    Q_ENUM(SynchronizationOrigin)

    enum BTTimeBaseSynchSource {
        TB_SYNC_SOURCE_NONE = 0,
        TB_SYNC_SOURCE_LINE = 1,
        TB_SYNC_SOURCE_DORVEL = 2,
        TB_SYNC_SOURCE_GPS_ONE_TIME = 3,
        TB_SYNC_SOURCE_GPS_CONTINUOUS = 4
    };
    Q_ENUM(BTTimeBaseSynchSource)

    enum TriggerDirection { TRIGGER_DOWN = 0, TRIGGER_UP = 1, TRIGGER_BOTH = 2 };
    Q_ENUM(TriggerDirection)

    // QBITn = 1 << n.
    enum Bits {
        QBIT0 = 0x1,
        QBIT1 = 0x2,
        QBIT2 = 0x4,
        QBIT3 = 0x8,
        QBIT4 = 0x10,
        QBIT5 = 0x20,
        QBIT6 = 0x40,
        QBIT7 = 0x80,
        QBIT8 = 0x100,
        QBIT9 = 0x200,
        QBITA = 0x400,
        QBITB = 0x800,
        QBITC = 0x1000,
        QBITD = 0x2000,
        QBITE = 0x4000,
        QBITF = 0x8000
    };
    Q_ENUM(Bits)
};

} // namespace Vq::Kov3::UI
