// Label and name tables of Utils: the operator's words for the system's codes.
#include "utils.h"

#include "application.h"
#include "runningrace.h"

#include <QHash>

namespace Vq::Kov3::UI {

namespace {

// Logical channels with names of their own.
constexpr uint QSTART = 0;
constexpr uint QSTOP = 65535;
constexpr uint QAUX = 65534;
constexpr uint QLAP_GENERIC = 65526;
constexpr uint QMANUAL = 65525;
constexpr uint QCOUNTDOWN = 65524;
constexpr uint QMISSED_GATE = 65521;
constexpr uint QSWIMMING_LAP_ADDED = 65519;
constexpr uint QSWIMMING_LAP_REMOVED = 65518;
constexpr uint QSWIMMING_BALANCE = 65517;
constexpr uint QLAST_LAP = 61440;
constexpr int QNOT_ASSIGNED = 65533;
constexpr int QNO_LOGICAL_CHANNEL = 65531;
constexpr int LastPhysicalChannel = 576;

} // namespace

namespace {

// A configuration's name: translated unless fixed; the vintage-cars names put
// their own translated word in front.
struct ConfigurationName
{
    const char *code;
    const char *text;
    bool translated;
    bool vintageCars;
};

const ConfigurationName ConfigurationNames[] = {
    {"SI_AS", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Alpine Ski"), true, false},
    {"SI_CY", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Cycling"), true, false},
    {"SI_EN", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Endurance"), true, false},
    {"SI_NS", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Nordic Ski"), true, false},
    {"SI_PU", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Gundersen"), true, false},
    {"SI_RE", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Relay"), true, false},
    {"SI_TR", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Training"), true, false},
    {"SI_TW", "Speed/Telwah", false, false},
    {"GS_CY", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Cycling"), true, false},
    {"GS_EN", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Endurance"), true, false},
    {"GS_GE", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Generic"), true, false},
    {"GS_MA", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Marathon"), true, false},
    {"GS_NS", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Nordic Ski"), true, false},
    {"GS_RE", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Relay"), true, false},
    {"SS_AT", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Athletics"), true, false},
    {"SS_AB", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Athletics with Bib Numbers"), true, false},
    {"SS_CA", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Carving"), true, false},
    {"SS_CO", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Countdown"), true, false},
    {"SS_CY", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Cycling"), true, false},
    {"SS_MO", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Motorsport"), true, false},
    {"SS_PL", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Playtime"), true, false},
    {"SS_RE", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Relay"), true, false},
    {"SS_IP", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Hippodromes"), true, false},
    {"SS_BA", "Baloon", false, false},
    {"PC_ST", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Standard"), true, false},
    {"PC_BI", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "With bib numbers"), true, false},
    {"PC_AS", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Multi lines"), true, true},
    {"PC_A1", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Single line"), true, true},
    {"PC_SA", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Starts"), true, false},
    {"SW_MA", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Manual"), true, false},
    {"SW_A1", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Automatic 1 side"), true, false},
    {"SW_A2", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Automatic 2 sides"), true, false},
    {"SW_AS", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Automatic 2 sides + Start"), true, false},
    {"SW_M3", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "3 Manual 1 side"), true, false},
    {"SW_M6", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "3 Manual 2 sides"), true, false},
    {"SW_RO", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Rowing"), true, false},
    {"SW_RN", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Rowing no numbers"), true, false},
    {"SW_CL", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Climbing"), true, false},
    {"PS_SN", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Snowboard"), true, false},
    {"PS_AS", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Alpine Ski"), true, false},
    {"PS_RA", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Rally"), true, false},
    {"PS_RS", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Rock Speed"), true, false},
    {"PS_RE", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Relay"), true, false},
    {"PS_DR", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Dragster"), true, false},
    {"DT_CY", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Cycling"), true, false},
    {"DT_SK", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Skating"), true, false},
    {"DT_SQ", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Skating Quad"), true, false},
    {"DT_RA", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Rally"), true, false},
    {"TL_TR", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Training"), true, false},
    {"TL_RA", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Race"), true, false},
    {"AS_AS", nullptr, true, true},
    {"AS_A1", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Single line"), true, true},
    {"SJ_AP", "Airplane", false, false},
    {"VT_TR", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Training"), true, false},
    {"VT_RA", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Race"), true, false},
    {"ST_ST", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Standard"), true, false},
    {"ST_AS", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Alpine Ski"), true, false},
    {"ST_NS", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Nordic Ski"), true, false},
    {"BK_ST", QT_TRANSLATE_NOOP("Vq::Kov3::UI::Utils", "Standard"), true, false},
};

} // namespace

QString Utils::getConfigurationName(const QString &idConfiguration)
{
    for (const ConfigurationName &entry : ConfigurationNames) {
        if (idConfiguration != QLatin1String(entry.code))
            continue;
        if (!entry.translated)
            return QString::fromLatin1(entry.text);
        if (!entry.vintageCars)
            return tr(entry.text);
        const QString vintageCars = tr("Vintage cars");
        return entry.text ? vintageCars + QStringLiteral(" - ") + tr(entry.text) : vintageCars;
    }
    return QString();
}

QString Utils::getProgramName(const QString &idProgram)
{
    if (idProgram == QLatin1String("SI"))
        return tr("Single Starts");
    if (idProgram == QLatin1String("GS"))
        return tr("Group Starts");
    if (idProgram == QLatin1String("PC"))
        return tr("PC-Online");
    if (idProgram == QLatin1String("SS"))
        return tr("Simple Stopwatch");
    if (idProgram == QLatin1String("SJ"))
        return tr("Show Jumping");
    if (idProgram == QLatin1String("PS"))
        return tr("Parallel Slalom");
    if (idProgram == QLatin1String("DT"))
        return tr("Dual Timer");
    if (idProgram == QLatin1String("SW"))
        return tr("Swimming");
    if (idProgram == QLatin1String("TL"))
        return tr("Training Light");
    if (idProgram == QLatin1String("AS"))
        return tr("Vintage Cars");
    if (idProgram == QLatin1String("VT"))
        return tr("Vintage Cars Training");
    if (idProgram == QLatin1String("ST"))
        return tr("Stopwatch");
    if (idProgram == QLatin1String("BK"))
        return tr("Backup");
    return QString();
}

QString Utils::getLogicalChannelString(uint logicalChannel, qint64 flag, const QVariant &bibNumber)
{
    Q_UNUSED(flag)
    Q_UNUSED(bibNumber)
    // The names of the device's channel inputs: lap 1 is C3, lap 3 is C2.
    switch (logicalChannel) {
    case QSTART: return QStringLiteral("C0");
    case 1: return QStringLiteral("C3");
    case 2: return QStringLiteral("C4");
    case 3: return QStringLiteral("C2");
    case 4: return QStringLiteral("C5");
    case 5: return QStringLiteral("C6");
    case 6: return QStringLiteral("C7");
    case 7: return QStringLiteral("C8");
    case 8: return QStringLiteral("C9");
    case QSTOP: return QStringLiteral("C1");
    default: return QString();
    }
}

QString Utils::getLogicalChannelForOrbeloForm(uint logicalChannel)
{
    return getLogicalChannelString(logicalChannel);
}

QString Utils::getShortLogicalChannelString(uint logicalChannel, qint64 flag, const QVariant &bibNumber)
{
    Q_UNUSED(flag)
    Q_UNUSED(bibNumber)
    switch (logicalChannel) {
    case QSTART: return tr("STA", "START, max 3 letters");
    case QSTOP: return tr("STO", "START, max 3 letters");
    case QAUX: return tr("AUX");
    case QLAP_GENERIC: return tr("L G", "LAP GENERIC, max 3 letters");
    case QMANUAL: return tr("MAN", "MANUAL, max 3 letters");
    case QCOUNTDOWN: return tr("CND", "Countdown");
    case QMISSED_GATE: return tr("MIG", "Missed gate, max 3 letters");
    case QSWIMMING_LAP_ADDED: return QStringLiteral("+");
    case QSWIMMING_LAP_REMOVED: return QStringLiteral("-");
    case QSWIMMING_BALANCE: return tr("SPD", "StartPad");
    default: break;
    }
    if (logicalChannel < 1 || logicalChannel > QLAST_LAP)
        return QString();
    const QSharedPointer<RunningRace> race = application ? application->runningRace() : nullptr;
    const QString letter = race && race->isVintageCarsTraining() ? tr("T", "Trial, max 1 letter")
                                                                 : tr("L", "Lap, max 1 letter");
    return letter + QString::number(logicalChannel % 100).rightJustified(2, QLatin1Char(' '));
}

QString Utils::translateTimeAbbreviation(const QString &abbreviation)
{
    static const QStringList inputs = {QStringLiteral("RT"), QStringLiteral("ST"), QStringLiteral("FT"),
                                       QStringLiteral("TT"), QStringLiteral("MT"), QStringLiteral("SQ"),
                                       QStringLiteral("SP"), QStringLiteral("IT")};
    static const QHash<QString, QStringList> byLanguage = {
        {QStringLiteral("de_DE"), {"LZ", "SZ", "ZZ", "TZ", "MZ", "SQ", "SP", "ZW"}},
        {QStringLiteral("fr_FR"), {"RT", "ST", "FT", "TT", "MT", "SQ", "SP", "IT"}},
        {QStringLiteral("it_IT"), {"TN", "TP", "TA", "TT", "TM", "SQ", "SP", "IT"}},
        {QStringLiteral("es_ES"), {"TN", "TS", "TL", "TT", "TM", "SQ", "SP", "IT"}},
    };
    const int index = inputs.indexOf(abbreviation);
    if (index < 0 || !application)
        return abbreviation;
    const auto it = byLanguage.constFind(application->currentLanguage());
    return it == byLanguage.constEnd() ? abbreviation : it->at(index);
}

int Utils::getForerunnerString(const QString &name, QString &text, int width, bool forerunner)
{
    width = qMax(0, width);
    const QString s = forerunner ? tr("Forerunner") : name;
    const int length = int(s.length());
    if (length <= width) {
        text = s.leftJustified(width, QLatin1Char(' '));
        return length;
    }
    text = s.left(width + 1);
    const QChar blank = QLatin1Char(' ');
    if (text.at(width) != blank) {
        // The cut falls inside a word: its last kept letter becomes a full stop,
        // and a single letter after a blank is not kept at all.
        if (width > 1 && text.at(width - 1) != blank)
            text[width - 1] = QLatin1Char('.');
        if (width >= 3 && text.at(width - 2) == blank)
            text[width - 1] = blank;
    }
    text.truncate(width);
    return width;
}

void Utils::bibNumberNotFound(uint bibNumber)
{
    // The number goes in by text replacement: a format string from a
    // translation catalogue is never handed to a printf-style formatter.
    QString text = tr("Number %u not assigned  !");
    text.replace(QStringLiteral("%u"), QString::number(bibNumber));
    showInfoMessage(text, 3000, QStringLiteral("#d29730"));
}

int Utils::logicalChannelFromByte(int code)
{
    if (code == 251)
        return QNO_LOGICAL_CHANNEL;
    if (code == 255)
        return int(QSTOP);
    return code;
}

void Utils::setDefaultPhysic2Logic(QMap<int, int> *physic2Logic)
{
    if (!physic2Logic)
        return;
    QMap<int, int> &map = *physic2Logic;
    for (int channel = 0; channel <= LastPhysicalChannel; ++channel)
        map[channel] = QNOT_ASSIGNED;
    const int lineAndKeys[] = {0, 1, int(QSTOP), 2};
    for (int i = 0; i < 4; ++i) {
        map[1 + i] = lineAndKeys[i];
        map[5 + i] = lineAndKeys[i];
    }
    for (int block : {176, 272, 224, 240, 256, 544}) {
        for (int i = 0; i <= 13; ++i)
            map[block + i] = i;
        map[block + 14] = int(QLAP_GENERIC);
        map[block + 15] = int(QSTOP);
    }
    for (int j = 0; j <= 10; ++j)
        map[288 + j] = j;
    map[299] = int(QSTOP);
    const int devices[] = {0, int(QSTOP), 3, 1, 2, 4, 5, 6, 7, 8};
    for (int c = 0; c < 10; ++c)
        map[560 + c] = devices[c];
}

void Utils::copyOrbenoLogicalChannelToOrbeloRadio()
{
    const QSharedPointer<RunningRace> race = application ? application->runningRace() : nullptr;
    if (!race)
        return;
    for (int pod = 0; pod <= 9; ++pod) {
        for (int k = 0; k <= 7; ++k)
            race->setPhysic2Logic(288 + 16 * pod + k, race->getPhysic2Logic(16 + 16 * pod + k));
        for (int channel = 296 + 16 * pod; channel <= 299 + 16 * pod; ++channel)
            race->setPhysic2Logic(channel, QNOT_ASSIGNED);
    }
}

} // namespace Vq::Kov3::UI
