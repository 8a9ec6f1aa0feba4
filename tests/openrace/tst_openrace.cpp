#include "application.h"
#include "clima.h"
#include "gps.h"
#include "modem.h"
#include "prgostopwatch.h"
#include "printer.h"
#include "runningdisplayboard.h"
#include "sema.h"
#include "serial.h"
#include "xmlsettingsdal.h"
#include "basedal_qxorm_orvix.h"
#include "configuration.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventsbiz.h"
#include "race.h"
#include "racefixture.h"
#include "raceparameters.h"
#include "racesbiz.h"
#include "kovnet.h"
#include "runningrace.h"
#include "startinglist.h"
#include "startinglistsbiz.h"
#include "startinglistslistmodelex.h"
#include "qxsqldatabase.h"
#include "timecontext.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <QThreadPool>
#include <QThread>

#include <QTimer>

#include <atomic>
#include <cstring>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
using daofixture::newId;
using daofixture::raceRef;

namespace {

// A race of the file as the application hands it to the open race: with its
// configuration and that configuration's program.
QSharedPointer<Entities::Race> loadRace(const QVariant &id, const QString &configuration = QStringLiteral("ST_ST"))
{
    auto race = Biz::RacesBiz().getSingle(id, false);
    race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(configuration, true));
    return race;
}

QVariant addRace(const QString &name, const QString &configuration = QStringLiteral("ST_ST"))
{
    auto race = raceRef(newId());
    race->setRaceName(name);
    race->setRaceDate(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    race->setSessionId(QStringLiteral("session-7"));
    race->setOperator(QStringLiteral("Anna"));
    race->setIdConfiguration(QSharedPointer<Entities::Configuration>::create(configuration));
    Biz::RacesBiz().add(race);
    return race->getIdRace();
}

// The displayboard rows travel in an envelope with a new identifier each
// time; only their data say what a race holds.
QString normalised(const QString &key, const QString &value)
{
    if (key != QLatin1String("Displayboards"))
        return value;
    const QJsonObject envelope = QJsonDocument::fromJson(value.toUtf8()).object();
    return QString::fromUtf8(QJsonDocument(envelope.value(QStringLiteral("Data")).toArray()).toJson(QJsonDocument::Compact));
}

QString text(const RunningRace &race, const QString &key)
{
    const RaceParameter *p = RaceParameters::find(key);
    return normalised(key, RaceParameters::format(*p, p->read(race)));
}

bool setText(RunningRace &race, const QString &key, const QString &value)
{
    const RaceParameter *p = RaceParameters::find(key);
    QVariant parsed;
    return RaceParameters::parse(*p, value, parsed) && p->write(race, parsed);
}

QStringList allTexts(const RunningRace &race)
{
    QStringList texts;
    for (const RaceParameter &p : RaceParameters::table())
        texts << p.key + QLatin1Char('=') + text(race, p.key);
    return texts;
}

// Parameter texts with the board rows' ids blanked.
QStringList withoutBoardIds(QStringList texts)
{
    static const QRegularExpression id(QStringLiteral("\"idDisplayboard\":\"[^\"]*\""));
    for (QString &text : texts) {
        if (text.startsWith(QLatin1String("Displayboards=")))
            text.replace(id, QStringLiteral("\"idDisplayboard\":\"\""));
    }
    return texts;
}

int threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// Every race parameter as the race is to have it: its key, the value a race
// gets when nothing is stored, a valid value, a value (as a JSON literal)
// that must be refused, and how it travels:
//   k  a race without the key keeps what it has
//   o  kept in the race's own file only
//   f  carried by settings files and messages only
//   a  a race-level value of the application (read and written only when asked)
//   s  never leaves the device
//   B  belongs to the backup program (all others to the stopwatch or to every race)
struct ParameterCase
{
    const char *key;
    const char *defaultText;
    const char *valid;
    const char *bad;
    const char *flags;
};

const QVector<ParameterCase> &parameterCases()
{
    static const QVector<ParameterCase> cases {
        // running race
        {"IdConfiguration", "ST_ST", "ST_ST", "5", "k"},
        {"TimePrecision", "2", "3", "9", ""},
        {"TimeRounding1", "500", "500", "0", ""},
        {"TimeRounding2", "0", "2500", "-1", ""},
        {"IsCronoCut", "0", "1", "\"x\"", ""},
        {"IsIaafRule", "0", "1", "\"maybe\"", ""},
        {"IsGapEnabled", "1", "0", "\"x\"", ""},
        {"IsMultibase", "1", "0", "7.5", ""},
        {"SpeedUnit", "1", "3", "9", ""},
        {"SpeedMaxRange", "0", "1", "2", ""},
        {"DisplayMode", "0", "4", "300", ""},
        {"IsOnlySeconds", "0", "1", "\"x\"", ""},
        {"RankType", "1", "2", "3", ""},
        {"TieMode", "2", "3", "4", ""},
        {"BestTimeOfRuns", "0", "2", "-1", ""},
        {"IsHandlePenaltiesWithoutTimes", "0", "1", "\"x\"", ""},
        {"PenaltyMode", "1", "2", "3", ""},
        {"PenaltyOrder", "0", "1", "2", ""},
        {"ReferenceTimeType", "0", "2", "\"a\"", ""},
        {"PenaltyFactorInTime", "0", "5000000000", "1.5", ""},
        {"MaxReferenceTime", "0", "3000000000", "-5", ""},
        {"PrecisionReferenceTime", "50000", "500", "0", ""},
        {"IsTovantiFilterEnabled", "0", "1", "\"x\"", ""},
        {"UseAveragePenalty", "0", "1", "\"x\"", ""},
        {"IsUseAthleteReferenceTime", "0", "1", "\"x\"", ""},
        {"PointPrecision", "50000", "500", "60000", ""},
        {"PenaltyPointVisualizationMode", "0", "1", "2", ""},
        {"LockKeyDeleteEvents", "0", "1", "\"x\"", ""},
        {"IsPrintDataFromNet", "1", "0", "\"x\"", ""},
        {"IsEditFromNetEnabled", "0", "1", "\"x\"", ""},
        {"IsSendConfigurationFromNet", "1", "0", "\"x\"", ""},
        {"IsSendStartGroupForAll", "0", "1", "\"x\"", ""},
        {"IsGroupRunEnabled", "0", "1", "\"x\"", ""},
        {"TimeToRefreshListView", "0", "5", "-1", ""},
        {"IsCreateNewEventAfterChanges", "0", "1", "\"x\"", ""},
        {"IsDisplayEventLockedWithPopup", "0", "1", "\"x\"", ""},
        {"IsReferenceTimeEnabled", "0", "1", "\"x\"", ""},
        {"IsReferenceTimeEnabledForFinish", "1", "0", "\"x\"", ""},
        {"IsForerunnerEnabled", "0", "1", "\"x\"", "o"},
        {"CurrentRun", "1", "3", "-1", "o"},
        {"MaxRuns", "1", "4", "0", "o"},
        {"DisplayboardNumber", "1", "7", "256", "o"},
        {"EmulatorDisplayboardType", "0", "1", "2", ""},
        {"EmulatorDisplayboardRows", "1", "2", "17", ""},
        {"EmulatorDisplayboardColumns", "1", "3", "5", ""},
        {"EmulatorDisplayboardZoom", "1", "1.5", "\"big\"", ""},
        {"MemoFilterSource", "0", "5", "-1", ""},
        {"Physic2Logic", "", R"({"1":5})", R"("[1,2]")", "k"},
        {"HoldoffTimes", "", R"({"1":3000000})", R"("{\"1\":\"x\"}")", "k"},
        {"TriggerDirection", "", R"({"2":1})", R"("{\"2\":5}")", "k"},
        {"RadioEventCorrectionEnabled", "", R"({"176":1})", R"("{\"900\":1}")", "k"},
        {"LineStatusStart", "", R"({"1":1})", R"("[1]")", "k"},
        {"LineStatusLap", "", R"({"2":1})", R"("[1]")", "k"},
        {"LineStatusStop", "", R"({"3":1})", R"("[1]")", "k"},
        {"LineStatusAux", "", R"({"4":1})", R"("[1]")", "k"},
        {"IsNoiseFilterStartOn", "1", "0", "\"x\"", ""},
        {"IsNoiseFilterLapOn", "0", "1", "\"x\"", ""},
        {"IsNoiseFilterStopOn", "0", "1", "\"x\"", ""},
        {"IsNoiseFilterAuxOn", "0", "1", "\"x\"", ""},
        {"RunsForTotal", "", R"({"1":1,"2":0})", R"("{\"-1\":1}")", "k"},
        {"AverageSpeedLeng", "", R"({"0":150000})", R"("{\"0\":-5}")", "k"},
        {"RadioSpeedLeng", "", R"({"1":2000})", R"("x")", "k"},
        {"ReferenceTimes", "", R"({"1":3000000000})", R"("{")", "k"},
        {"ReferenceData", "", R"([{"key":[1],"lowerGap":2,"time":3000000000,"upperGap":0}])", R"("{}")", "k"},
        {"ReferenceBibNumber", "", "12", "-3", "o"},
        {"ReferenceRun", "", "2", "\"z\"", "o"},
        {"ReferenceIsForerunner", "", "1", "\"q\"", "o"},
        // printer
        {"PrinterIsPrintCrono", "1", "0", "\"x\"", ""},
        {"PrinterIsNamePrintoutEnabled", "0", "1", "\"x\"", ""},
        {"PrinterIsNationPrintoutEnabled", "0", "1", "\"x\"", ""},
        {"PrinterIsReducedPrintout", "1", "0", "\"x\"", ""},
        {"PrinterIsTotalPrintingEnabled", "1", "0", "\"x\"", ""},
        {"PrinterSendPrintoutToSerial", "0", "2", "-1", ""},
        {"PrinterIsPrintGap", "1", "0", "\"y\"", ""},
        // serial link
        {"SerialIsTimeOnline", "1", "0", "\"x\"", ""},
        {"SerialIsTotalTimeOnline", "1", "0", "\"x\"", ""},
        {"SerialIsRunTimeOnline", "1", "0", "\"x\"", ""},
        {"SerialIsLapTimeOnline", "0", "1", "\"x\"", ""},
        {"SerialIsSkippedOnline", "0", "1", "\"x\"", ""},
        {"SerialIsSpeedOnline", "0", "1", "\"x\"", ""},
        {"SerialRunOffline", "", "3", "-1", ""},
        {"SerialGroupOffline", "", "4", "\"g\"", ""},
        {"SerialIsTimeOffline", "1", "0", "\"x\"", ""},
        {"SerialIsTotalTimeOffline", "1", "0", "\"x\"", ""},
        {"SerialIsRunTimeOffline", "1", "0", "\"x\"", ""},
        {"SerialIsLapTimeOffline", "0", "1", "\"x\"", ""},
        {"SerialIsNpNaSqOffline", "0", "1", "\"x\"", ""},
        {"SerialIsSkippedOffline", "0", "1", "\"x\"", ""},
        {"SerialIsSpeedOffline", "0", "1", "\"x\"", ""},
        {"SerialPcOnlineOn", "", R"({"1":1})", R"("{\"1\":\"x\"}")", "k"},
        {"SerialPcOfflineOn", "", R"({"2":1})", R"("{\"a\":1}")", "k"},
        {"SerialDataType", "", R"({"1":2})", R"("{\"1\":-2}")", "k"},
        {"SerialTickType", "", R"({"1":1})", R"("[]")", "k"},
        {"SerialSpeed", "", R"({"1":9600})", R"("{\"1\":-1}")", "k"},
        {"SerialCounter", "0", "17", "1000000", ""},
        // running displayboard
        {"DisplayboardSerialSpeed", "9600", "19200", "-1", "k"},
        {"DisplayboardStopPause", "5", "20", "-1", "k"},
        {"DisplayboardLapPause", "5", "3", "\"a\"", "k"},
        {"DisplayboardNationVisible", "0", "1", "\"x\"", "k"},
        {"DisplayboardTimeWithoutPoint", "0", "1", "\"x\"", "k"},
        {"DisplayboardBlockAfterFirstArrival", "0", "1", "\"x\"", "k"},
        {"DisplayboardShowLapOnDisplayboard", "0", "1", "\"x\"", "k"},
        {"DisplayboardShowLapRank", "0", "1", "\"x\"", "k"},
        {"DisplayboardTickDelay", "0", "1500", "-1", "k"},
        {"DisplayboardMaxScroll", "0", "4", "-1", "k"},
        {"DisplayboardPauseScroll", "200", "300", "-1", "k"},
        {"DisplayboardVisualizationMode", "8192", "8193", "-1", "k"},
        {"DisplayboardRankingTimeInGap", "0", "1", "\"x\"", "k"},
        {"DisplayboardRotatingRankByPage", "0", "1", "\"x\"", "k"},
        {"DisplayboardIsShowUnicodeText", "0", "1", "\"x\"", "k"},
        {"DisplayboardIsShowUnicodeTextAccent", "0", "1", "\"x\"", "k"},
        {"DisplayboardIsUnicodeTextDefaultDisplayboardFont", "0", "1", "\"x\"", "k"},
        {"DisplayboardIsRunningTimeWithDecimal", "0", "1", "\"x\"", "k"},
        {"DisplayboardNetPort", "0", "5000", "70000", "k"},
        {"DisplayboardVisualizationTimeMode", "0", "1", "2", "k"},
        {"Displayboards", "[]",
         R"({"Data":[{"DisplayboardIndex":3,"IPAddress":"10.0.0.7","RowIndex":1,"idDisplayboard":"b1"}],"Header":{"ID":"x","Section":"","Type":"Displayboards"}})",
         R"("{\"Data\":[],\"Header\":{\"Type\":\"Events\"}}")", "kf"},
        // weather probe
        {"IsPrintClimaEnabled", "0", "1", "\"x\"", "k"},
        // start light
        {"SemaSequenceMode", "0", "2", "3", ""},
        {"SemaTabType", "1", "3", "5", ""},
        {"SemaSetTimeFalseStart", "0", "25000", "-1", ""},
        {"SemaLegalTimeFalseStart", "0", "5000", "\"x\"", ""},
        {"SemaLogicalFalseStart", "1", "2", "70000", ""},
        {"SemaLogicalBlueFalseStart", "65531", "65535", "-1", ""},
        {"SemaIsCheckFalseStart", "0", "1", "\"x\"", ""},
        {"SemaIsGenerateStart", "0", "1", "\"x\"", ""},
        {"SemaOffMode", "0", "2", "4", ""},
        {"SemaSequenceType", "", R"({"0":8})", R"("{\"0\":10}")", "k"},
        {"SemaInterval", "", R"([{"color":2,"isFalseStartWindow":false,"key":[0,1],"sound":1,"time":-500000}])",
         R"("{}")", "k"},
        {"SemaStartTime", "", "1800000000", "-1", ""},
        {"SemaStartDate", "", "90000000000", "\"d\"", ""},
        {"SemaIsSkipOutOfWindow", "0", "1", "\"x\"", ""},
        {"SemaIsRestartWithNextMinute", "1", "0", "\"x\"", ""},
        {"SemaIsInternalSound", "1", "0", "\"x\"", ""},
        {"SemaRepetitionTime", "", "3000000", "-1", ""},
        // modem
        {"PrintNetTimeModem", "0", "1", "\"x\"", ""},
        {"ForceDisplayboardOnStopModem", "0", "1", "\"x\"", ""},
        {"ModemType", "0", "2", "-1", ""},
        {"ModemSerialType", "0", "1", "-1", ""},
        {"PhoneNumbers", "", "+3912,+3934", "5", ""},
        // real-time ranking
        {"IsRealTimeRankingEnabled", "0", "1", "\"x\"", ""},
        // stopwatch program
        {"StartAutoSearch", "1", "2", "3", ""},
        {"StopAutoSearch", "1", "3", "4", ""},
        {"IsBlockStartEvents", "0", "1", "\"x\"", ""},
        {"IsBlockStopEvents", "0", "1", "\"x\"", ""},
        {"IsStopAutoStore", "0", "1", "\"x\"", ""},
        {"ConfirmTimeStop", "300000", "100000", "-1", ""},
        {"ConfirmTimeLap", "150000", "100000", "\"x\"", ""},
        {"ConfirmTimeStart", "300000", "0", "-5", ""},
        {"IsPrintAllNetTimesAtStop", "1", "0", "\"x\"", ""},
        {"IsLapModeAuto", "1", "0", "\"x\"", ""},
        {"IsSkipIsOutAcceptanceWindow", "0", "1", "\"x\"", ""},
        {"PrintStartTimeMode", "0", "1", "-1", ""},
        {"PrintIntermediateTimeMode", "0", "1", "256", ""},
        {"isFirstCompetitorForReferenceTime", "0", "1", "\"x\"", ""},
        // backup program
        {"CheckEventExist", "0", "1", "\"x\"", "B"},
        {"TimeToConfirm", "6", "10", "1000", "B"},
        {"IsAlwaysInEdit", "0", "1", "\"x\"", "B"},
        {"IsPrintTimeImmediately", "0", "1", "\"x\"", "B"},
        {"BibMode", "0", "2", "4", "B"},
        {"IsSTNEnabled", "0", "1", "\"x\"", "B"},
        // race-level values of the application and its devices
        {"DateFormat", "0", "2", "4", "a"},
        {"TimeFormat", "0", "1", "2", "a"},
        {"DisplayboardTypeName", "ZELK", "ALGE", "5", "a"},
        {"RadioChannel", "0", "3", "-1", "a"},
        {"IsRadioChannelEnabled", "1", "0", "\"x\"", "a"},
        {"RadioFrequency", "47", "50", "-1", "a"},
        {"IsTVMTriggerEnabled", "0", "1", "\"x\"", "a"},
        {"PIN", "0", "1234", "-1", "aks"},
        {"IsHighContrastTimingMenu", "0", "1", "\"x\"", "a"},
        {"IsTapHandlerEnabled", "0", "1", "\"x\"", "a"},
        {"SecondsReferenceData", "5", "10", "-1", "a"},
        {"AskToSynchronizeAtBegin", "1", "0", "\"x\"", "a"},
        {"PDFResultType", "0", "1", "-1", "a"},
        {"GPSSyncMode", "0", "1", "3", "ak"},
        {"GPSTimeZoneShift", "0", "60", "1000", "ak"},
        {"SerialOutputProtocol", "5", "2", "-1", "a"},
        {"USBDataTransferMode", "0", "1", "-1", "a"},
        {"IsPrinterEnabled", "1", "0", "\"x\"", "a"},
        {"IsPrintConfiguration", "1", "0", "\"x\"", "a"},
        {"IsPrintLogo", "1", "0", "\"x\"", "a"},
    };
    return cases;
}

bool has(const ParameterCase &c, char flag)
{
    return std::strchr(c.flags, flag) != nullptr;
}

QString configurationOf(const ParameterCase &c)
{
    return has(c, 'B') ? QStringLiteral("BK_ST") : QStringLiteral("ST_ST");
}

QVariant jsonLiteral(const char *literal)
{
    return QJsonDocument::fromJson(QByteArray("[") + literal + "]").array().at(0).toVariant();
}

// Points the pool at another race file.
void usePoolOn(const QString &path)
{
    Dal_QxORM::closePool();
    Dal_QxORM::closeThreadConnection();
    racefixture::setDatabaseName(path);
    Dal_QxORM::openPool();
}

// Runs a statement on the pool's connection with its values bound in order.
bool execute(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(qx::QxSqlDatabase::getDatabase());
    if (!query.prepare(sql))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

QVariant valueOf(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(qx::QxSqlDatabase::getDatabase());
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

// Every file and folder under a folder, with the contents of the files.
QStringList folderContents(const QString &path)
{
    QStringList entries;
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        QFile file(entry);
        entries << entry + QLatin1Char('=')
                + (QFileInfo(entry).isDir() || !file.open(QIODevice::ReadOnly) ? QString() : QString::fromUtf8(file.readAll()));
    }
    entries.sort();
    return entries;
}

void deleteStoredParameters(const QVariant &idRace)
{
    QSqlQuery query(qx::QxSqlDatabase::getDatabase());
    query.prepare(QStringLiteral("DELETE FROM Settings WHERE idRace = :id"));
    query.bindValue(QStringLiteral(":id"), idRace);
    QVERIFY(query.exec());
}

} // namespace

class TestOpenRace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void defaultsOnNewRace();
    void valueSurvivesReopening_data();
    void valueSurvivesReopening();
    void reopeningKeepsRaceRow();
    void jsonOutAndIn();
    void jsonMessageChangesOnlyValidMembers_data();
    void jsonMessageChangesOnlyValidMembers();
    void jsonMessageRefusedWhenReceivingIsOff();
    void precision_data();
    void precision();
    void precisionAndRoundingSignals_data();
    void precisionAndRoundingSignals();
    void emulatorShapeFromQml_data();
    void emulatorShapeFromQml();
    void currentRunSignalsAndSaves();
    void channelMaps_data();
    void channelMaps();
    void holdoffs();
    void channelReadsFromAnotherThread();
    void storedMapLaidOverDefault();
    void referenceWindow_data();
    void referenceWindow();
    void speedLengthsAndRuns();
    void xmlExportAndImport();
    void failedPresetSaveKeepsFiles_data();
    void failedPresetSaveKeepsFiles();
    void clearRaceEventsKeepsOthers();
    void importFromOtherRaceFile_data();
    void importFromOtherRaceFile();
    void failedImportLeavesTheRaceAsStored();
    void poolJobsEndBeforeTheRace();
    void importKeepsRowsOfOtherRaces();
    void initFailureUndoes();
    void openAndClose100Times();

    void everyParameterListed();
    void parameter_data();
    void parameter();
    void jsonAndPresetForms_data();
    void jsonAndPresetForms();
    void runKeysStayWithTheRace();
    void ownStoreLoadSignals();
    void olderTriggerDirectionName();
    void popupDefaultFollowsProgram();
    void deviceValueForms();
    void serialLinkFollowsRace();

private:
    QSharedPointer<RunningRace> open(const QVariant &id, bool isNew, const QString &configuration = QStringLiteral("ST_ST"));
    void close(QSharedPointer<RunningRace> &race);

    // The application's devices, made anew for every race opened, so that a
    // value read back comes from the store and not from an object that kept it.
    std::unique_ptr<Printer> m_printer;
    std::unique_ptr<Serial> m_serial;
    std::unique_ptr<Clima> m_clima;
    std::unique_ptr<GPS> m_gps;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_race;
};

void TestOpenRace::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixOpenRace"));
    Entities::registerMetaTypes();
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), nullptr);
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
}

void TestOpenRace::cleanupTestCase()
{
    application->deleteVars();
    application.reset();
}

void TestOpenRace::init()
{
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    m_race = addRace(QStringLiteral("Main"));
}

void TestOpenRace::cleanup()
{
    m_file.reset();
    Dal_QxORM::closeThreadConnection();
}

QSharedPointer<RunningRace> TestOpenRace::open(const QVariant &id, bool isNew, const QString &configuration)
{
    auto race = QSharedPointer<RunningRace>::create(nullptr, loadRace(id, configuration), isNew);
    m_printer = std::make_unique<Printer>();
    m_serial = std::make_unique<Serial>();
    m_clima = std::make_unique<Clima>();
    m_gps = std::make_unique<GPS>();
    race->printer = m_printer.get();
    race->serial = m_serial.get();
    race->clima = m_clima.get();
    race->gps = m_gps.get();
    race->init(QString(), false, false);
    return race;
}

void TestOpenRace::close(QSharedPointer<RunningRace> &race)
{
    application->setIsRaceClosing(true);
    race->closeThreads();
    race->closeRace();
    QVERIFY(!application->isRaceClosing());
    race.reset();
}

void TestOpenRace::defaultsOnNewRace()
{
    // Nothing stored for this race: every parameter reads its default.
    RunningRace race(nullptr, loadRace(m_race), true);
    QVERIFY(race.loadRaceParameters());
    for (const RaceParameter &p : RaceParameters::table()) {
        // Maps keep what they hold when nothing is stored; the configuration is the race's own.
        // Race-level values are the application's, read only when asked for.
        if (p.type == ParameterType::Json || p.key == QLatin1String("IdConfiguration")
            || p.group == ParameterGroup::Application)
            continue;
        QCOMPARE(p.key + QLatin1Char('=') + text(race, p.key),
                 p.key + QLatin1Char('=') + RaceParameters::format(p, p.defaultOf(race)));
    }
    QCOMPARE(race.getPhysic2Logic(1), 0u);
    QCOMPARE(race.getPhysic2Logic(9), RunningRace::NotAssigned);
}

void TestOpenRace::valueSurvivesReopening_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("precision") << "TimePrecision" << "3";
    QTest::newRow("rounding") << "TimeRounding2" << "2500";
    QTest::newRow("flag") << "IsCronoCut" << "1";
    QTest::newRow("enum") << "SpeedUnit" << "2";
    QTest::newRow("run") << "CurrentRun" << "4";
    QTest::newRow("zoom") << "EmulatorDisplayboardZoom" << "1.5";
    QTest::newRow("64-bit hold-off") << "HoldoffTimes" << R"({"1":3000000,"2":50})";
    QTest::newRow("64-bit reference") << "ReferenceTimes" << R"({"1":3000000000,"2":7})";
    QTest::newRow("reference data") << "ReferenceData" << R"([{"key":[1],"lowerGap":2,"time":3000000000,"upperGap":0}])";
    QTest::newRow("optional set") << "ReferenceBibNumber" << "12";
    QTest::newRow("optional flag unset") << "ReferenceIsForerunner" << "";
    QTest::newRow("trigger") << "TriggerDirection" << R"({"2":1,"3":2})";
    QTest::newRow("noise filter") << "IsNoiseFilterLapOn" << "0";
}

void TestOpenRace::valueSurvivesReopening()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    auto race = open(m_race, true);
    QVERIFY(setText(*race, key, value));
    close(race);
    race = open(m_race, false);
    QCOMPARE(text(*race, key), value);
    close(race);
}

void TestOpenRace::reopeningKeepsRaceRow()
{
    auto race = open(m_race, false);
    close(race);
    const auto stored = Biz::RacesBiz().getSingle(m_race, false);
    QCOMPARE(stored->getRaceDate(), boost::optional<QDateTime>(QDateTime(QDate(2024, 5, 1), QTime(10, 0))));
    QCOMPARE(stored->getSessionId(), boost::optional<QString>(QStringLiteral("session-7")));
    QCOMPARE(stored->getOperator(), boost::optional<QString>(QStringLiteral("Anna")));
}

void TestOpenRace::jsonOutAndIn()
{
    auto first = open(m_race, true);
    QVERIFY(setText(*first, QStringLiteral("TimePrecision"), QStringLiteral("1")));
    QVERIFY(setText(*first, QStringLiteral("TimeRounding2"), QStringLiteral("25")));
    QVERIFY(setText(*first, QStringLiteral("Physic2Logic"), QStringLiteral(R"({"1":5})")));
    QVERIFY(setText(*first, QStringLiteral("ReferenceTimes"), QStringLiteral(R"({"1":4000000000})")));
    QVERIFY(setText(*first, QStringLiteral("IsMultibase"), QStringLiteral("0")));
    const QString message = first->getJsonRaceParameters(true, true);
    QVERIFY(message.startsWith(QLatin1Char('\t')) && message.endsWith(QChar(2)));
    const QString other = first->getJsonRaceParameters(true, false);
    const QJsonObject envelope = QJsonDocument::fromJson(other.toUtf8()).object();
    QCOMPARE(envelope.value(QStringLiteral("Header")).toObject().value(QStringLiteral("Type")).toString(), QStringLiteral("Commands"));
    QCOMPARE(envelope.value(QStringLiteral("Header")).toObject().value(QStringLiteral("Section")).toString(), QStringLiteral("Settings"));
    QVERIFY(QJsonDocument::fromJson(message.mid(1, message.size() - 2).toUtf8()).object().value(QStringLiteral("Header")).toObject().value(QStringLiteral("ID"))
            != envelope.value(QStringLiteral("Header")).toObject().value(QStringLiteral("ID")));
    const QStringList sent = allTexts(*first);
    close(first);

    const QVariant otherRace = addRace(QStringLiteral("Mirror"));
    auto second = open(otherRace, true);
    QVERIFY(allTexts(*second) != sent);
    second->convertJSonArray(QStringLiteral("Settings"), envelope.value(QStringLiteral("Data")).toArray());
    // The board rows' ids belong to the first race of this file: the second takes copies under ids of its own.
    QCOMPARE(withoutBoardIds(allTexts(*second)), withoutBoardIds(sent));
    close(second);
}

void TestOpenRace::jsonMessageChangesOnlyValidMembers_data()
{
    QTest::addColumn<QString>("members");
    QTest::addColumn<QStringList>("changed");
    QTest::newRow("unknown key") << R"({"NoSuchKey":"1","SpeedUnit":"3"})" << QStringList {"SpeedUnit=3"};
    QTest::newRow("wrong type") << R"({"TimePrecision":"abc","IsCronoCut":true})" << QStringList {"IsCronoCut=1"};
    QTest::newRow("out of range") << R"({"SpeedUnit":"9","BestTimeOfRuns":"3"})" << QStringList {"BestTimeOfRuns=3"};
    QTest::newRow("unknown precision") << R"({"TimePrecision":4})" << QStringList {};
    QTest::newRow("zero unit") << R"({"TimeRounding1":"0"})" << QStringList {};
    QTest::newRow("bad map") << R"({"Physic2Logic":"[1,2]","HoldoffTimes":"{\"1\":\"x\"}"})" << QStringList {};
    QTest::newRow("one member") << R"({"IsGapEnabled":1})" << QStringList {"IsGapEnabled=1"};
    QTest::newRow("empty") << R"({})" << QStringList {};
}

void TestOpenRace::jsonMessageChangesOnlyValidMembers()
{
    QFETCH(QString, members);
    QFETCH(QStringList, changed);
    auto race = open(m_race, true);
    const QStringList before = allTexts(*race);
    const qint64 unit = race->getPrecisionUnit();
    const QJsonObject object = QJsonDocument::fromJson(members.toUtf8()).object();
    race->convertJSonArray(QStringLiteral("Settings"), QJsonArray {object, QStringLiteral("not an object")});
    QStringList differences;
    const QStringList after = allTexts(*race);
    for (int i = 0; i < after.size(); ++i) {
        if (after.at(i) != before.at(i))
            differences << after.at(i);
    }
    QCOMPARE(differences, changed);
    QCOMPARE(race->getPrecisionUnit(), unit);
    QVERIFY(race->getTimeRounding() >= 0);
    close(race);
}

void TestOpenRace::jsonMessageRefusedWhenReceivingIsOff()
{
    auto race = open(m_race, true);
    race->isSendConfigurationFromNet = false;
    const QJsonObject object {{QStringLiteral("SpeedUnit"), QStringLiteral("3")}};
    race->convertJSonArray(QStringLiteral("Settings"), QJsonArray {object});
    QCOMPARE(race->speedUnit, 1);
    race->isSendConfigurationFromNet = true;
    race->convertJSonArray(QStringLiteral("Events"), QJsonArray {object});
    QCOMPARE(race->speedUnit, 1);
    race->convertJSonArray(QStringLiteral("RaceSettings"), QJsonArray {object});
    QCOMPARE(race->speedUnit, 1);
    race->convertJSonArray(QStringLiteral("Settings"), QJsonArray {object});
    QCOMPARE(race->speedUnit, 3);
    close(race);
}

void TestOpenRace::precision_data()
{
    QTest::addColumn<uint>("precision");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("unit");
    QTest::addColumn<qint64>("threshold");
    QTest::addColumn<qint64>("rounding");
    // Starting from precision 2 (unit 500) and a rounding of 5 tenths; the
    // tenths of a 5-tick digit truncate.
    QTest::newRow("dmil") << 0u << true << qint64(5) << qint64(2) << qint64(4);
    QTest::newRow("mil") << 1u << true << qint64(50) << qint64(25) << qint64(5);
    QTest::newRow("cen") << 2u << true << qint64(500) << qint64(250) << qint64(5);
    QTest::newRow("dec") << 3u << true << qint64(5000) << qint64(2500) << qint64(5);
    QTest::newRow("four refused") << 4u << false << qint64(500) << qint64(250) << qint64(5);
    QTest::newRow("sec") << 5u << true << qint64(50000) << qint64(25000) << qint64(5);
    QTest::newRow("six refused") << 6u << false << qint64(500) << qint64(250) << qint64(5);
}

void TestOpenRace::precision()
{
    QFETCH(uint, precision);
    QFETCH(bool, accepted);
    QFETCH(qint64, unit);
    QFETCH(qint64, threshold);
    QFETCH(qint64, rounding);
    RunningRace race;
    race.setTimeRounding(5);
    QCOMPARE(race.getRoundingThreshold(), qint64(250));
    QCOMPARE(race.setTimePrecision(precision), accepted);
    QCOMPARE(race.getPrecisionUnit(), unit);
    QCOMPARE(race.getRoundingThreshold(), threshold);
    QCOMPARE(race.getTimeRounding(), rounding);
}

void TestOpenRace::precisionAndRoundingSignals_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("precision"); // -1: not given
    QTest::addColumn<int>("rounding");  // in tenths of the unit; -1: not given
    QTest::addColumn<int>("precisionSignals");
    QTest::addColumn<int>("roundingSignals");
    // Starting from precision 2 (unit 500) and a rounding of 3 tenths.
    QTest::newRow("setter: precision") << "setter" << 3 << -1 << 1 << 0;
    QTest::newRow("setter: same precision") << "setter" << 2 << -1 << 0 << 0;
    QTest::newRow("setter: refused precision") << "setter" << 4 << -1 << 0 << 0;
    QTest::newRow("setter: precision truncating the rounding") << "setter" << 0 << -1 << 1 << 1;
    QTest::newRow("setter: rounding") << "setter" << -1 << 5 << 0 << 1;
    QTest::newRow("setter: same rounding") << "setter" << -1 << 3 << 0 << 0;
    QTest::newRow("message: both") << "message" << 3 << 5 << 1 << 1;
    QTest::newRow("message: same values") << "message" << 2 << 3 << 0 << 0;
    QTest::newRow("loading: both") << "load" << 3 << 5 << 1 << 1;
    QTest::newRow("loading: same values") << "load" << 2 << 3 << 0 << 0;
}

void TestOpenRace::precisionAndRoundingSignals()
{
    QFETCH(QString, how);
    QFETCH(int, precision);
    QFETCH(int, rounding);
    QFETCH(int, precisionSignals);
    QFETCH(int, roundingSignals);
    auto race = open(m_race, true);
    race->setTimeRounding(3);
    QVERIFY(race->saveRaceParameters());
    QSignalSpy precisionChanged(race.data(), &RunningRace::setTimePrecisionChanged);
    QSignalSpy roundingChanged(race.data(), &RunningRace::setTimeRoundingChanged);
    const qint64 threshold = rounding * RunningRace::precisionUnitOf(precision < 0 ? 2 : precision) / 10;
    if (how == QLatin1String("setter")) {
        if (precision >= 0)
            race->setTimePrecision(uint(precision));
        if (rounding >= 0)
            race->setTimeRounding(rounding);
    } else if (how == QLatin1String("message")) {
        const QJsonObject members {{QStringLiteral("TimePrecision"), precision},
                                   {QStringLiteral("TimeRounding2"), threshold}};
        race->convertJSonArray(QStringLiteral("Settings"), QJsonArray {members});
    } else {
        QVERIFY(race->saveValue(QStringLiteral("TimePrecision"), QString::number(precision)));
        QVERIFY(race->saveValue(QStringLiteral("TimeRounding2"), QString::number(threshold)));
        QVERIFY(race->loadRaceParameters());
    }
    QCOMPARE(precisionChanged.count(), precisionSignals);
    QCOMPARE(roundingChanged.count(), roundingSignals);
    if (precisionSignals > 0)
        QCOMPARE(race->property("timePrecision").toInt(), precision);
    if (rounding >= 0 && roundingSignals > 0)
        QCOMPARE(race->property("timeRounding").toInt(), rounding);
    close(race);
}

void TestOpenRace::emulatorShapeFromQml_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("rows: most") << "EmulatorDisplayboardRows" << 16 << true;
    QTest::newRow("rows: one too many") << "EmulatorDisplayboardRows" << 17 << false;
    QTest::newRow("rows: none") << "EmulatorDisplayboardRows" << 0 << false;
    QTest::newRow("columns: most") << "EmulatorDisplayboardColumns" << 4 << true;
    QTest::newRow("columns: one too many") << "EmulatorDisplayboardColumns" << 5 << false;
    QTest::newRow("columns: negative") << "EmulatorDisplayboardColumns" << -1 << false;
}

void TestOpenRace::emulatorShapeFromQml()
{
    QFETCH(QString, key);
    QFETCH(int, value);
    QFETCH(bool, accepted);
    auto race = open(m_race, true);
    // The property as QML names it: the key with a lower-case first letter.
    const QByteArray property = (key.left(1).toLower() + key.mid(1)).toLatin1();
    const int before = race->property(property).toInt();
    const QString stored = race->loadValue(m_race, key, QStringLiteral("<none>"));
    QSignalSpy changed(race.data(), key == QLatin1String("EmulatorDisplayboardRows")
                                        ? &RunningRace::emulatorDisplayboardRowsChanged
                                        : &RunningRace::emulatorDisplayboardColumnsChanged);
    if (!accepted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(key + QStringLiteral(".*refused")));
    QVERIFY(race->setProperty(property, value));
    QCOMPARE(race->property(property).toInt(), accepted ? value : before);
    QCOMPARE(changed.count(), accepted ? 1 : 0);
    QCOMPARE(race->loadValue(m_race, key, QStringLiteral("<none>")), accepted ? QString::number(value) : stored);
    close(race);
}

void TestOpenRace::currentRunSignalsAndSaves()
{
    auto race = open(m_race, true);
    QStringList order;
    connect(race.data(), &RunningRace::maxRunsChanged, this, [&order]() { order << "max"; });
    connect(race.data(), &RunningRace::currentRunChanged, this, [&order]() { order << "current"; });
    race->setCurrentRun(1);
    QVERIFY(order.isEmpty());
    race->setCurrentRun(5);
    QCOMPARE(order, (QStringList {"max", "current"}));
    QCOMPARE(race->loadValue<uint>(m_race, QStringLiteral("MaxRuns"), 0u), 5u);
    QCOMPARE(race->loadValue<uint>(m_race, QStringLiteral("CurrentRun"), 0u), 5u);
    race->setCurrentRun(1000);
    QCOMPARE(race->getMaxRuns(), 5u);
    QCOMPARE(race->getCurrentRun(), 1000u);
    race->setMaxRuns(1000);
    QCOMPARE(race->getMaxRuns(), 5u);
    // The time code sees the open race's precision.
    QVERIFY(TimeContext::runningRace());
    QCOMPARE(TimeContext::runningRace()->roundingUnit, race->getPrecisionUnit());
    close(race);
    QVERIFY(!TimeContext::runningRace());
}

void TestOpenRace::channelMaps_data()
{
    QTest::addColumn<int>("physical");
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("logical"); // -1: refused
    QTest::newRow("start line falling") << 1 << 0 << 0;
    QTest::newRow("start line rising refused") << 1 << 1 << -1;
    QTest::newRow("start line undefined edge") << 1 << 2 << 0;
    QTest::newRow("lap line rising (up)") << 2 << 1 << 1;
    QTest::newRow("lap line falling refused (up)") << 2 << 0 << -1;
    QTest::newRow("stop line both") << 3 << 1 << 65535;
    QTest::newRow("stop key") << 7 << 0 << 65535;
    QTest::newRow("channel 9 not assigned") << 9 << 0 << -1;
    QTest::newRow("radio start") << 176 << 0 << 0;
    QTest::newRow("radio generic lap") << 190 << 0 << 65526;
    QTest::newRow("multiport C2") << 562 << 0 << 3;
    QTest::newRow("beyond the maps") << 700 << 0 << -1;
    QTest::newRow("negative") << -3 << 0 << -1;
}

void TestOpenRace::channelMaps()
{
    QFETCH(int, physical);
    QFETCH(int, edge);
    QFETCH(int, logical);
    auto race = open(m_race, true);
    race->setTriggerDirection(2, 1);
    race->setTriggerDirection(3, 2);
    const uint mapped = race->getPhysic2Logic(physical);
    const int result = mapped == RunningRace::NotAssigned || !race->acceptsEdge(physical, edge) ? -1 : int(mapped);
    QCOMPARE(result, logical);
    // Reading never adds an entry.
    QVERIFY(!race->channelMaps()->physic2Logic.contains(700));
    QVERIFY(!race->channelMaps()->triggerDirection.contains(physical) || physical == 2 || physical == 3);
    close(race);
}

void TestOpenRace::holdoffs()
{
    auto race = open(m_race, true);
    QCOMPARE(race->getHoldoffTimesByPhysicalChannel(1), 500);
    QCOMPARE(race->getHoldoffTimesByPhysicalChannel(560), 500);
    QCOMPARE(race->getHoldoffTimesByPhysicalChannel(6), 50);
    QCOMPARE(race->getHoldoffTimesByPhysicalChannel(0), 200);
    QCOMPARE(race->getHoldoffTimes(0), 500);
    QCOMPARE(race->getHoldoffTimes(12345), 0);
    race->setHoldoffTimes(65531, 0);
    QCOMPARE(race->getHoldoffTimesByPhysicalChannel(176), 1);
    QCOMPARE(race->getHoldoffTimesByPhysicalChannel(2), 0);
    QCOMPARE(race->getHoldoffTimesByPhysicalChannel(5), 50);
    QCOMPARE(race->getListPhysic2Logic().mid(0, 3), (QVariantList {0u, 65535u, 1u}));
    QVERIFY(!race->getListPhysic2Logic().contains(65533u));
    close(race);
}

void TestOpenRace::channelReadsFromAnotherThread()
{
    // The intake reads while the settings page edits: every read sees either
    // the old or the new assignment, never a half-made map.
    RunningRace race;
    std::atomic<bool> stop {false};
    std::atomic<int> wrong {0};
    QThread *reader = QThread::create([&]() {
        while (!stop.load()) {
            const uint v = race.getPhysic2Logic(1);
            if (v != 0u && v != 3u)
                ++wrong;
            if (race.getPhysic2Logic(2) != 1u)
                ++wrong;
        }
    });
    reader->start();
    for (int i = 0; i < 2000; ++i)
        race.setPhysic2Logic(1, i % 2 ? 3u : 0u);
    stop = true;
    reader->wait();
    delete reader;
    QCOMPARE(wrong.load(), 0);
}

void TestOpenRace::storedMapLaidOverDefault()
{
    auto race = open(m_race, true);
    QVERIFY(race->saveValue(QStringLiteral("Physic2Logic"), QStringLiteral(R"({"1":3})")));
    QVERIFY(race->loadRaceParameters());
    QCOMPARE(race->getPhysic2Logic(1), 3u);
    QCOMPARE(race->getPhysic2Logic(2), 1u);
    QCOMPARE(race->getPhysic2Logic(50), RunningRace::NotAssigned);
    // A stored text that is no map is not taken.
    QVERIFY(race->saveValue(QStringLiteral("Physic2Logic"), QStringLiteral("{}x")));
    QVERIFY(race->loadRaceParameters());
    QCOMPARE(race->getPhysic2Logic(1), 3u);
    close(race);
}

void TestOpenRace::referenceWindow_data()
{
    QTest::addColumn<qlonglong>("time");
    QTest::addColumn<bool>("inside");
    QTest::newRow("before") << qlonglong(399999) << false;
    QTest::newRow("lower bound") << qlonglong(400000) << true;
    QTest::newRow("far later") << qlonglong(90000000) << true;
}

void TestOpenRace::referenceWindow()
{
    QFETCH(qlonglong, time);
    QFETCH(bool, inside);
    RunningRace race;
    race.isReferenceTimeEnabled = true;
    race.setListReferenceData({QVariantList {1, 500000, 2, 0}, QVariantList {2}});
    QCOMPARE(race.checkInReference(1, time), inside);
    QVERIFY(!race.getReferenceMaxTime(1).isValid());
    QCOMPARE(race.getReferenceMinTime(1).toLongLong(), 400000);
    QVERIFY(!race.existsReference(2));
    race.isReferenceTimeEnabledForFinish = false;
    QVERIFY(race.checkInReference(65535, 0));
}

void TestOpenRace::speedLengthsAndRuns()
{
    RunningRace race;
    race.setAverageSpeedLength(0, 150000);
    race.setAverageSpeedLength(2, 65526);
    race.setAverageSpeedLength(3, 0);
    QCOMPARE(race.getAverageSpeedLength(3), 0u);
    QCOMPARE(race.getListAverageSpeedLength(), (QVariantList {150000u, 65526u}));
    QCOMPARE(race.getListAverageSpeedLogicalChannel(), (QVariantList {0, 2}));
    race.resetRunForTotal(2);
    QCOMPARE(race.getListRunsForTotal(), (QVariantList {2}));
    QVERIFY(!race.getRunsForTotal(1));
    race.setListReferenceTimes({qlonglong(5), qlonglong(6)});
    QCOMPARE(race.getReferenceTimes(2), 6);
    QCOMPARE(race.getReferenceTimes(0), 0);
    QCOMPARE(race.getListReferenceTimes().size(), 2);
}

void TestOpenRace::xmlExportAndImport()
{
    QTemporaryDir dir;
    const QString preset = dir.filePath(QStringLiteral("mine.qvi"));
    auto race = open(m_race, true);
    QVERIFY(setText(*race, QStringLiteral("SpeedUnit"), QStringLiteral("3")));
    QVERIFY(race->exportConfiguration(preset));
    QVERIFY(race->checkToImportConfiguration(preset));
    QVERIFY(!race->checkToImportConfiguration(dir.filePath(QStringLiteral("missing.qvi"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing.qvi"))));
    // Saving over an existing file replaces it.
    QVERIFY(setText(*race, QStringLiteral("SpeedUnit"), QStringLiteral("2")));
    QVERIFY(race->saveRaceParameters(preset));
    QVERIFY(setText(*race, QStringLiteral("SpeedUnit"), QStringLiteral("0")));
    QVERIFY(race->importConfiguration(preset));
    QCOMPARE(race->speedUnit, 2);
    // A key missing from the file gives its default.
    QFile file(preset);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<?xml version=\"1.0\"?>\n<SettingsMap>\n    <IdConfiguration>BK_ST</IdConfiguration>\n</SettingsMap>\n");
    file.close();
    QVERIFY(race->loadRaceParameters(preset));
    QCOMPARE(race->speedUnit, 1);
    QVERIFY(!race->checkToImportConfiguration(preset));
    QVERIFY(!race->loadRaceParameters(dir.filePath(QStringLiteral("nothing.xml"))));
    close(race);
}

void TestOpenRace::failedPresetSaveKeepsFiles_data()
{
    QTest::addColumn<QString>("target");   // what stands at the preset's path beforehand
    QTest::addColumn<bool>("unwritable");   // whether the race holds a value XML cannot carry
    QTest::addColumn<bool>("saved");
    QTest::newRow("over an old preset") << "preset" << false << true;
    QTest::newRow("unwritable value over an old preset") << "preset" << true << true;
    QTest::newRow("unwritable value to a new file") << "nothing" << true << true;
    QTest::newRow("a folder at the path") << "folder" << false << false;
    QTest::newRow("missing parent folder") << "no parent" << false << false;
}

void TestOpenRace::failedPresetSaveKeepsFiles()
{
    QFETCH(QString, target);
    QFETCH(bool, unwritable);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    QString preset = dir.filePath(QStringLiteral("mine.qvi"));
    if (target == QLatin1String("preset")) {
        QFile file(preset);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?>\n<SettingsMap>\n    <IdConfiguration>ST_ST</IdConfiguration>\n"
                   "    <SpeedUnit>2</SpeedUnit>\n    <StaleKey>1</StaleKey>\n</SettingsMap>\n");
    } else if (target == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("mine.qvi")));
    } else if (target == QLatin1String("no parent")) {
        preset = dir.filePath(QStringLiteral("missing/mine.qvi"));
    }
    auto race = open(m_race, true);
    QVERIFY(setText(*race, QStringLiteral("SpeedUnit"), QStringLiteral("3")));
    // A control character has no form in the settings file; phone numbers,
    // the race's only free text, refuse one when they are set, so the save
    // goes through without it.
    if (unwritable)
        race->getModem()->setPhoneNumbersText(QStringLiteral("+39,") + QChar(1));
    const QStringList before = folderContents(dir.path());
    QCOMPARE(race->exportConfiguration(preset), saved);
    if (saved) {
        // The old file is replaced as a whole: nothing of it is kept.
        Dal_QxORM::XmlSettingsDal xml(preset);
        QCOMPARE(xml.get(m_race, QStringLiteral("SpeedUnit")).toString(), QStringLiteral("3"));
        QVERIFY(!xml.get(m_race, QStringLiteral("StaleKey")).isValid());
        if (unwritable)
            QCOMPARE(xml.get(m_race, QStringLiteral("PhoneNumbers")).toString(), QStringLiteral("+39"));
    } else {
        QCOMPARE(folderContents(dir.path()), before);
    }
    close(race);
    if (!saved)
        QCOMPARE(folderContents(dir.path()), before);
}

void TestOpenRace::clearRaceEventsKeepsOthers()
{
    const QVariant other = addRace(QStringLiteral("Other"));
    for (const QVariant &id : {m_race, other}) {
        auto event = QSharedPointer<Entities::Event>::create(QVariant(newId()));
        event->setIdRace(raceRef(id));
        event->setBibNumber(7);
        Biz::EventsBiz().add(event);
    }
    auto entry = QSharedPointer<Entities::StartingList>::create(QVariant(newId()));
    entry->setIdRace(raceRef(m_race));
    entry->setBibNumber(qint64(7));
    Biz::StartingListsBiz().add(entry);
    auto race = open(m_race, true);
    QVERIFY(race->saveValue(QStringLiteral("BibNumberRun1"), QStringLiteral("12")));
    QVERIFY(race->saveValue(QStringLiteral("bibNumberRun1"), QStringLiteral("12")));
    QSignalSpy nextReloads(race->getNextStartingListModel(), &QAbstractItemModel::modelReset);
    QVERIFY(race->clearRaceEvents());
    const auto count = [](const QString &sql, const QVariant &id) {
        QSqlQuery query(qx::QxSqlDatabase::getDatabase());
        query.prepare(sql);
        query.bindValue(QStringLiteral(":id"), id);
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    };
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Events WHERE idRace = :id"), m_race), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Events WHERE idRace = :id"), other), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM StartingLists WHERE idRace = :id"), m_race), 1);
    QCOMPARE(race->loadValue(m_race, QStringLiteral("BibNumberRun1"), QStringLiteral("x")), QString());
    QCOMPARE(race->loadValue(m_race, QStringLiteral("bibNumberRun1"), QStringLiteral("x")), QStringLiteral("12"));
    QVERIFY(nextReloads.size() > 0);
    close(race);
}

void TestOpenRace::importFromOtherRaceFile_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestOpenRace::importFromOtherRaceFile()
{
    QFETCH(bool, answer);
    // The other file: a race with parameters and one athlete.
    QTemporaryDir dir;
    const QString otherPath = dir.filePath(QStringLiteral("other.qvb"));
    const QString ownPath = m_file->path();
    usePoolOn(otherPath);
    const QVariant otherRace = addRace(QStringLiteral("Source"));
    {
        auto source = open(otherRace, true);
        QVERIFY(setText(*source, QStringLiteral("SpeedUnit"), QStringLiteral("3")));
        QVERIFY(source->saveRaceParameters());
        close(source);
        QSqlQuery query(qx::QxSqlDatabase::getDatabase());
        query.prepare(QStringLiteral("INSERT INTO Athletes (idAthlete, idRace, Surname) VALUES (:a, :r, 'Rossi')"));
        query.bindValue(QStringLiteral(":a"), newId());
        query.bindValue(QStringLiteral(":r"), otherRace);
        QVERIFY(query.exec());
    }
    usePoolOn(ownPath);

    // Our race has an athlete with a starting-list entry that must survive.
    const QString ownAthlete = newId();
    {
        QSqlQuery query(qx::QxSqlDatabase::getDatabase());
        query.prepare(QStringLiteral("INSERT INTO Athletes (idAthlete, idRace, Surname) VALUES (:a, :r, 'Own')"));
        query.bindValue(QStringLiteral(":a"), ownAthlete);
        query.bindValue(QStringLiteral(":r"), m_race);
        QVERIFY(query.exec());
        query.prepare(QStringLiteral("INSERT INTO StartingLists (idStartingList, idRace, idAthlete, BibNumber) VALUES (:s, :r, :a, 3)"));
        query.bindValue(QStringLiteral(":s"), newId());
        query.bindValue(QStringLiteral(":r"), m_race);
        query.bindValue(QStringLiteral(":a"), ownAthlete);
        QVERIFY(query.exec());
    }
    auto race = open(m_race, true);
    QStringList asked;
    race->setConfirmHandler([&asked, answer](const QString &title) {
        asked << title;
        return answer;
    });
    // The race's own workers open and drop their per-thread connections at any
    // time; what must not stay behind is the import's side connection.
    const auto sideConnections = [] {
        QStringList names = QSqlDatabase::connectionNames();
        names.removeIf([](const QString &name) { return name.startsWith(QLatin1String("qx_")); });
        names.sort();
        return names;
    };
    const QStringList connections = sideConnections();
    QVERIFY(race->importConfiguration(otherPath));
    QCOMPARE(sideConnections(), connections);
    QCOMPARE(race->speedUnit, 3);
    QCOMPARE(asked, QStringList {"Import athletes"});
    QCOMPARE(race->loadValue<int>(m_race, QStringLiteral("SpeedUnit"), 0), 3);
    QSqlQuery query(qx::QxSqlDatabase::getDatabase());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Athletes WHERE idRace = :r"));
    query.bindValue(QStringLiteral(":r"), m_race);
    QVERIFY(query.exec() && query.next());
    QCOMPARE(query.value(0).toInt(), answer ? 2 : 1);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM StartingLists WHERE idRace = :r"));
    query.bindValue(QStringLiteral(":r"), m_race);
    QVERIFY(query.exec() && query.next());
    QCOMPARE(query.value(0).toInt(), 1);
    close(race);
}

// When the transaction that stores the imported values fails, the open race
// keeps what its file holds: the values reach it only after the commit.
void TestOpenRace::failedImportLeavesTheRaceAsStored()
{
    QTemporaryDir dir;
    const QString otherPath = dir.filePath(QStringLiteral("other.qvb"));
    const QString ownPath = m_file->path();
    usePoolOn(otherPath);
    {
        auto source = open(addRace(QStringLiteral("Source")), true);
        QVERIFY(setText(*source, QStringLiteral("SpeedUnit"), QStringLiteral("3")));
        QVERIFY(source->saveRaceParameters());
        close(source);
    }
    usePoolOn(ownPath);

    auto race = open(m_race, true);
    race->setConfirmHandler([](const QString &) { return true; });
    const int before = race->speedUnit;
    QVERIFY(before != 3);
    QVERIFY(execute(QStringLiteral("CREATE TRIGGER refuseSpeedUnit BEFORE INSERT ON Settings "
                                   "WHEN NEW.ParameterName = 'SpeedUnit' BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                    {}));
    QVERIFY(execute(QStringLiteral("CREATE TRIGGER refuseSpeedUnitUpdate BEFORE UPDATE ON Settings "
                                   "WHEN NEW.ParameterName = 'SpeedUnit' BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                    {}));
    {
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(".*")));
        QVERIFY(!race->importConfiguration(otherPath));
    }
    QCOMPARE(race->speedUnit, before);
    QCOMPARE(race->loadValue<int>(m_race, QStringLiteral("SpeedUnit"), before), before);
    QVERIFY(execute(QStringLiteral("DROP TRIGGER refuseSpeedUnit"), {}));
    QVERIFY(execute(QStringLiteral("DROP TRIGGER refuseSpeedUnitUpdate"), {}));

    QVERIFY(race->importConfiguration(otherPath));
    QCOMPARE(race->speedUnit, 3);
    QCOMPARE(race->loadValue<int>(m_race, QStringLiteral("SpeedUnit"), 0), 3);
    close(race);
}

// A net-data job still waiting for the link when the race closes runs to its
// end before the race's objects go; none starts once closing began.
void TestOpenRace::poolJobsEndBeforeTheRace()
{
    auto race = open(m_race, true);
    KovNet *link = race->getNet();
    QVERIFY(link);
    link->setActive(true);
    std::atomic<int> sent {0};
    connect(race.data(), &RunningRace::netDataReady, this, [&sent](const QString &) { ++sent; },
            Qt::DirectConnection);
    link->mutex().lock();
    race->sendNetData(true, true);
    bool released = false;
    QTimer::singleShot(200, this, [link, &released] {
        released = true;
        link->mutex().unlock();
    });
    close(race);
    QVERIFY(released);
    QCOMPARE(sent.load(), 1);
}

void TestOpenRace::importKeepsRowsOfOtherRaces()
{
    // The other file holds, under its race, rows whose ids this file already
    // holds: some for another race of this file, one for the open race.
    const QString athleteOfOther = newId(), athleteOfOwn = newId(), newAthlete = newId();
    const QString boardOfOther = newId();
    const QString groupOfOther = newId(), newGroup = newId();
    const QString bibOfOther = newId(), bibUnderOthersGroup = newId(), newBib = newId();
    QTemporaryDir dir;
    const QString otherPath = dir.filePath(QStringLiteral("other.qvb"));
    const QString ownPath = m_file->path();
    usePoolOn(otherPath);
    {
        const QVariant source = addRace(QStringLiteral("Source"));
        for (const QString &athlete : {athleteOfOther, athleteOfOwn, newAthlete})
            QVERIFY(execute(QStringLiteral("INSERT INTO Athletes (idAthlete, idRace, Surname) VALUES (?, ?, 'Imported')"),
                            {athlete, source}));
        QVERIFY(execute(QStringLiteral("INSERT INTO Displayboards (idDisplayboard, idRace, RowIndex, DisplayboardIndex) "
                                       "VALUES (?, ?, 1, 1)"),
                        {boardOfOther, source}));
        QVERIFY(execute(QStringLiteral("INSERT INTO Groups (idGroup, idRace, Run, GroupIndex, GroupName) VALUES (?, ?, 1, ?, 'Imported')"),
                        {groupOfOther, source, 1}));
        QVERIFY(execute(QStringLiteral("INSERT INTO Groups (idGroup, idRace, Run, GroupIndex, GroupName) VALUES (?, ?, 1, ?, 'Imported')"),
                        {newGroup, source, 2}));
        QVERIFY(execute(QStringLiteral("INSERT INTO GroupBibs (idGroupBib, idGroup, BibFrom, BibTo) VALUES (?, ?, 1, 9)"),
                        {bibUnderOthersGroup, groupOfOther}));
        QVERIFY(execute(QStringLiteral("INSERT INTO GroupBibs (idGroupBib, idGroup, BibFrom, BibTo) VALUES (?, ?, 1, 9)"),
                        {bibOfOther, newGroup}));
        QVERIFY(execute(QStringLiteral("INSERT INTO GroupBibs (idGroupBib, idGroup, BibFrom, BibTo) VALUES (?, ?, 10, 19)"),
                        {newBib, newGroup}));
    }
    usePoolOn(ownPath);

    const QVariant other = addRace(QStringLiteral("Other"));
    QVERIFY(execute(QStringLiteral("INSERT INTO Athletes (idAthlete, idRace, Surname) VALUES (?, ?, 'Kept')"),
                    {athleteOfOther, other}));
    QVERIFY(execute(QStringLiteral("INSERT INTO Athletes (idAthlete, idRace, Surname) VALUES (?, ?, 'Kept')"),
                    {athleteOfOwn, m_race}));
    QVERIFY(execute(QStringLiteral("INSERT INTO Displayboards (idDisplayboard, idRace, RowIndex, DisplayboardIndex) "
                                   "VALUES (?, ?, 5, 5)"),
                    {boardOfOther, other}));
    QVERIFY(execute(QStringLiteral("INSERT INTO Groups (idGroup, idRace, Run, GroupIndex, GroupName) VALUES (?, ?, 1, 1, 'Kept')"),
                    {groupOfOther, other}));
    QVERIFY(execute(QStringLiteral("INSERT INTO GroupBibs (idGroupBib, idGroup, BibFrom, BibTo) VALUES (?, ?, 100, 200)"),
                    {bibOfOther, groupOfOther}));
    const auto rowsOf = [](const QString &table, const QVariant &race) {
        QSqlQuery query(qx::QxSqlDatabase::getDatabase());
        query.prepare(QStringLiteral("SELECT * FROM %1 WHERE idRace = ? ORDER BY 1").arg(table));
        query.addBindValue(race);
        QStringList rows;
        if (query.exec()) {
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < query.record().count(); ++i)
                    values << query.value(i).toString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows;
    };
    const QString bibsOfOther = QStringLiteral("SELECT GroupBibs.idGroupBib || '|' || GroupBibs.idGroup || '|' || BibFrom "
                                               "FROM GroupBibs JOIN Groups USING (idGroup) WHERE idRace = ?");
    const QStringList otherBefore = rowsOf(QStringLiteral("Athletes"), other) + rowsOf(QStringLiteral("Displayboards"), other)
        + rowsOf(QStringLiteral("Groups"), other) + QStringList {valueOf(bibsOfOther, {other}).toString()};

    auto race = open(m_race, true);
    race->setConfirmHandler([](const QString &) { return true; });
    for (const QString &left : {QStringLiteral("Displayboards ") + boardOfOther, QStringLiteral("Athletes ") + athleteOfOther,
                                QStringLiteral("Groups ") + groupOfOther, QStringLiteral("GroupBibs ") + bibUnderOthersGroup,
                                QStringLiteral("GroupBibs ") + bibOfOther})
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(left) + QStringLiteral(" not imported")));
    QVERIFY(race->importConfiguration(otherPath));

    // The other race's rows are as they were; the open race took the rest.
    QCOMPARE(rowsOf(QStringLiteral("Athletes"), other) + rowsOf(QStringLiteral("Displayboards"), other)
                 + rowsOf(QStringLiteral("Groups"), other) + QStringList {valueOf(bibsOfOther, {other}).toString()},
             otherBefore);
    const QString own = QStringLiteral("SELECT group_concat(%1, ',') FROM (SELECT %1 FROM %2 WHERE idRace = ? ORDER BY %1)");
    QStringList athletes {athleteOfOwn, newAthlete};
    athletes.sort();
    QCOMPARE(valueOf(own.arg(QStringLiteral("idAthlete"), QStringLiteral("Athletes")), {m_race}).toString(),
             athletes.join(QLatin1Char(',')));
    QCOMPARE(valueOf(QStringLiteral("SELECT Surname FROM Athletes WHERE idAthlete = ?"), {athleteOfOwn}).toString(),
             QStringLiteral("Imported"));
    QCOMPARE(valueOf(own.arg(QStringLiteral("idGroup"), QStringLiteral("Groups")), {m_race}).toString(), newGroup);
    QCOMPARE(valueOf(QStringLiteral("SELECT group_concat(idGroupBib) FROM GroupBibs JOIN Groups USING (idGroup) WHERE idRace = ?"),
                     {m_race})
                 .toString(),
             newBib);
    // The other race's board row stays its own (the open race keeps the row of its program).
    QVERIFY(!valueOf(own.arg(QStringLiteral("idDisplayboard"), QStringLiteral("Displayboards")), {m_race})
                 .toString()
                 .contains(boardOfOther));
    close(race);
}

void TestOpenRace::initFailureUndoes()
{
    QTemporaryDir dir;
    auto race = QSharedPointer<RunningRace>::create(nullptr, loadRace(m_race), true);
    QVERIFY_THROWS_EXCEPTION(std::exception, race->init(dir.filePath(QStringLiteral("missing.qvi")), false, false));
    QVERIFY(race->ownedObjects().isEmpty());
    QVERIFY(!race->isOStopwatch());
    QVERIFY(!TimeContext::runningRace());
}

void TestOpenRace::openAndClose100Times()
{
    // Idle pool threads end at once here, so that the count below sees only
    // threads that something still holds.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int expiry = pool->expiryTimeout();
    pool->setExpiryTimeout(0);
    const auto restore = qScopeGuard([pool, expiry] { pool->setExpiryTimeout(expiry); });
    // A first round settles what the first opening creates once per process.
    auto race = open(m_race, false, QStringLiteral("BK_ST"));
    close(race);
    pool->waitForDone();
    QTest::qWait(50);
    const int connections = QSqlDatabase::connectionNames().size();
    const int threads = threadCount();
    int alive = 0;
    for (int i = 0; i < 100; ++i) {
        race = open(m_race, i % 2 == 0, i % 3 == 0 ? QStringLiteral("BK_ST") : QStringLiteral("ST_ST"));
        QVERIFY(race->isOStopwatch() || race->isOBackup());
        const QList<QObject *> objects = race->ownedObjects();
        QCOMPARE(objects.size(), 20);
        alive += int(objects.size());
        for (QObject *object : objects)
            connect(object, &QObject::destroyed, this, [&alive]() { --alive; });
        close(race);
        QCOMPARE(alive, 0);
    }
    QCOMPARE(QSqlDatabase::connectionNames().size(), connections);
    pool->waitForDone();
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), threads, 5000);
}

void TestOpenRace::everyParameterListed()
{
    // The list above is the reference: no parameter of the race is missing
    // from it, none is listed twice, and none is listed that the race lacks.
    QStringList listed;
    for (const ParameterCase &c : parameterCases())
        listed << QLatin1String(c.key);
    QStringList table;
    for (const RaceParameter &p : RaceParameters::table())
        table << p.key;
    QCOMPARE(listed.size(), QSet<QString>(listed.begin(), listed.end()).size());
    listed.sort();
    table.sort();
    QCOMPARE(table, listed);
}

void TestOpenRace::parameter_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < parameterCases().size(); ++i)
        QTest::newRow(parameterCases().at(i).key) << i;
}

void TestOpenRace::parameter()
{
    QFETCH(int, index);
    const ParameterCase &c = parameterCases().at(index);
    const QString key = QLatin1String(c.key);
    const RaceParameter *p = RaceParameters::find(key);
    QVERIFY(p);
    const bool raceLevel = has(c, 'a');
    const bool filesOnly = has(c, 'f');
    QTemporaryDir dir;
    const QString preset = dir.filePath(QStringLiteral("one.qvi"));

    auto race = open(m_race, true, configurationOf(c));
    QVERIFY(setText(*race, key, QLatin1String(c.valid)));
    const QString valid = text(*race, key);

    // Nothing stored: the default, or what the race had for a kept value.
    deleteStoredParameters(m_race);
    QVERIFY(race->loadRaceParameters(QString(), true));
    QCOMPARE(text(*race, key), has(c, 'k') ? valid : QString::fromLatin1(c.defaultText));

    // A valid value survives closing and reopening the race.
    QVERIFY(setText(*race, key, QLatin1String(c.valid)));
    QCOMPARE(text(*race, key), valid);
    QVERIFY(race->saveRaceParameters(QString(), true));
    if (filesOnly)
        QVERIFY(race->saveRaceParameters(preset, true));
    close(race);
    race = open(m_race, false, configurationOf(c));
    if (raceLevel || filesOnly) {
        if (raceLevel)
            QVERIFY(setText(*race, key, QLatin1String(c.defaultText)));
        QVERIFY(race->loadRaceParameters(filesOnly ? preset : QString(), true));
    }
    QCOMPARE(text(*race, key), valid);

    // A wrong value is refused, whatever way it comes, and nothing changes.
    const QVariant bad = jsonLiteral(c.bad);
    QVERIFY2(bad.isValid(), c.bad);
    QVariant parsed;
    QVERIFY(!RaceParameters::parse(*p, bad, parsed));
    const QString stored = race->loadValue(m_race, key, QStringLiteral("<none>"));
    if (!raceLevel) {
        const QJsonObject message {{key, QJsonValue::fromVariant(bad)}};
        race->convertJSonArray(QStringLiteral("Settings"), QJsonArray {message});
    }
    QCOMPARE(text(*race, key), valid);
    QCOMPARE(race->loadValue(m_race, key, QStringLiteral("<none>")), stored);
    close(race);
}

void TestOpenRace::jsonAndPresetForms_data()
{
    QTest::addColumn<QString>("configuration");
    QTest::newRow("stopwatch") << "ST_ST";
    QTest::newRow("backup") << "BK_ST";
}

void TestOpenRace::jsonAndPresetForms()
{
    QFETCH(QString, configuration);
    QTemporaryDir dir;
    const QString preset = dir.filePath(QStringLiteral("all.qvi"));
    QVector<const ParameterCase *> cases;
    for (const ParameterCase &c : parameterCases()) {
        if (configurationOf(c) == configuration || c.key == QByteArray("IdConfiguration"))
            cases << &c;
    }

    auto first = open(m_race, true, configuration);
    QMap<QString, QString> sent;
    for (const ParameterCase *c : cases) {
        if (c->key != QByteArray("IdConfiguration"))
            QVERIFY2(setText(*first, QLatin1String(c->key), QLatin1String(c->valid)), c->key);
        sent.insert(QLatin1String(c->key), text(*first, QLatin1String(c->key)));
    }
    const QString message = first->getJsonRaceParameters(true, false);
    QVERIFY(first->saveRaceParameters(preset, true));
    close(first);

    // Which keys each form carries.
    const QJsonArray data = QJsonDocument::fromJson(message.toUtf8()).object().value(QStringLiteral("Data")).toArray();
    QCOMPARE(data.size(), 1);
    const QJsonObject members = data.at(0).toObject();
    Dal_QxORM::XmlSettingsDal xml(preset);
    for (const ParameterCase *c : cases) {
        const QString key = QLatin1String(c->key);
        const bool travels = !has(*c, 'o') && !has(*c, 's');
        QVERIFY2(members.contains(key) == (travels && !has(*c, 'a')), c->key);
        QVERIFY2(xml.get(m_race, key).isValid() == travels, c->key);
        if (members.contains(key))
            QCOMPARE(normalised(key, members.value(key).toString()), sent.value(key));
    }

    // The preset loaded into another race gives that race the same values.
    const QVariant presetRace = addRace(QStringLiteral("From preset"), configuration);
    auto second = open(presetRace, true, configuration);
    for (const ParameterCase *c : cases) {
        if (has(*c, 'a') && !has(*c, 's'))
            QVERIFY(setText(*second, QLatin1String(c->key), QLatin1String(c->defaultText)));
    }
    QVERIFY(second->loadRaceParameters(preset, true));
    for (const ParameterCase *c : cases) {
        if (!has(*c, 'o') && !has(*c, 's'))
            QCOMPARE(withoutBoardIds({QLatin1String(c->key) + QLatin1Char('=') + text(*second, QLatin1String(c->key))}),
                     withoutBoardIds({QLatin1String(c->key) + QLatin1Char('=') + sent.value(QLatin1String(c->key))}));
    }
    close(second);

    // And so does the message.
    const QVariant messageRace = addRace(QStringLiteral("From message"), configuration);
    auto third = open(messageRace, true, configuration);
    third->convertJSonArray(QStringLiteral("Settings"), data);
    for (const ParameterCase *c : cases) {
        if (members.contains(QLatin1String(c->key)))
            QCOMPARE(withoutBoardIds({QLatin1String(c->key) + QLatin1Char('=') + text(*third, QLatin1String(c->key))}),
                     withoutBoardIds({QLatin1String(c->key) + QLatin1Char('=') + sent.value(QLatin1String(c->key))}));
    }
    close(third);
}

void TestOpenRace::runKeysStayWithTheRace()
{
    auto race = open(m_race, true);
    race->setCurrentRun(3);
    QSignalSpy current(race.data(), &RunningRace::currentRunChanged);
    race->convertJSonArray(QStringLiteral("Settings"),
                           {QJsonObject {{"CurrentRun", "5"}, {"MaxRuns", "9"}, {"DisplayboardNumber", "4"},
                                         {"IsForerunnerEnabled", "1"}, {"ReferenceBibNumber", "8"}}});
    QCOMPARE(race->getCurrentRun(), 3u);
    QCOMPARE(race->getMaxRuns(), 3u);
    QCOMPARE(race->getDisplayboardNumber(), 1);
    QVERIFY(!race->getIsForerunnerEnabled());
    QVERIFY(!race->getReferenceBibNumber().isValid());
    QCOMPARE(current.count(), 0);
    // A current run of 0 is the one that travels.
    race->convertJSonArray(QStringLiteral("Settings"), {QJsonObject {{"CurrentRun", "0"}}});
    QCOMPARE(race->getCurrentRun(), 0u);
    QCOMPARE(current.count(), 1);
    QVERIFY(QJsonDocument::fromJson(race->getJsonRaceParameters(true, false).toUtf8())
                .object().value(QStringLiteral("Data")).toArray().at(0).toObject()
                .value(QStringLiteral("CurrentRun")) == QJsonValue(QStringLiteral("0")));
    QTemporaryDir dir;
    const QString preset = dir.filePath(QStringLiteral("run0.qvi"));
    QVERIFY(race->saveRaceParameters(preset));
    race->setCurrentRun(2);
    QVERIFY(race->loadRaceParameters(preset));
    QCOMPARE(race->getCurrentRun(), 0u);
    close(race);
}

void TestOpenRace::ownStoreLoadSignals()
{
    auto race = open(m_race, true);
    QVERIFY(race->saveValue(QStringLiteral("CurrentRun"), QStringLiteral("0")));
    QVERIFY(race->saveValue(QStringLiteral("EmulatorDisplayboardRows"), QStringLiteral("2")));
    QSignalSpy current(race.data(), &RunningRace::currentRunChanged);
    QSignalSpy forerunner(race.data(), &RunningRace::isForerunnerEnabledChanged);
    QSignalSpy board(race.data(), &RunningRace::displayboardNumberChanged);
    QSignalSpy maxRuns(race.data(), &RunningRace::maxRunsChanged);
    QSignalSpy rows(race.data(), &RunningRace::emulatorDisplayboardRowsChanged);
    QSignalSpy modem(race->getModem(), &Modem::modemTypeChanged);
    QVERIFY(race->loadRaceParameters());
    QCOMPARE(current.count(), 1);
    QCOMPARE(forerunner.count(), 1);
    QCOMPARE(board.count(), 1);
    QCOMPARE(maxRuns.count(), 1);
    QCOMPARE(rows.count(), 1);
    QCOMPARE(modem.count(), 1);
    QCOMPARE(race->startingListFormRun, 1);
    QCOMPARE(race->rankingFormRun, 1);
    QVERIFY(race->saveValue(QStringLiteral("EmulatorDisplayboardRows"), QStringLiteral("1")));
    QVERIFY(race->loadRaceParameters());
    QCOMPARE(rows.count(), 1);
    close(race);
}

void TestOpenRace::olderTriggerDirectionName()
{
    auto race = open(m_race, true);
    QVERIFY(race->saveValue(QStringLiteral("TriggerDirection"), QString()));
    QVERIFY(race->saveValue(QStringLiteral("IsNormallyOpen"), QStringLiteral(R"({"2":1})")));
    QVERIFY(race->loadRaceParameters());
    QCOMPARE(race->getTriggerDirection(2), 1);
    race->saveRunningRaceParameters();
    QCOMPARE(race->loadValue(m_race, QStringLiteral("TriggerDirection"), QString()), QStringLiteral(R"({"2":1})"));
    // A message may use the older name too.
    race->convertJSonArray(QStringLiteral("Settings"), {QJsonObject {{"IsNormallyOpen", R"({"3":2})"}}});
    QCOMPARE(race->getTriggerDirection(3), 2);
    close(race);
}

void TestOpenRace::popupDefaultFollowsProgram()
{
    RunningRace race(nullptr, loadRace(m_race), true);
    race.setProgramKind(0);
    QVERIFY(race.loadRaceParameters());
    QVERIFY(race.isDisplayEventLockedWithPopup);
    race.setProgramKind(10);
    QVERIFY(race.loadRaceParameters());
    QVERIFY(!race.isDisplayEventLockedWithPopup);
}

void TestOpenRace::deviceValueForms()
{
    auto race = open(m_race, true);
    // The pauses travel as the properties show them; the tick delay as ticks.
    QVERIFY(setText(*race, QStringLiteral("DisplayboardStopPause"), QStringLiteral("20")));
    QCOMPARE(race->getDisplayboard()->stopPause, 2000u);
    race->getDisplayboard()->tickDelay = 1500;
    QCOMPARE(race->getDisplayboard()->property("tickDelay").toLongLong(), 30);
    QCOMPARE(text(*race, QStringLiteral("DisplayboardTickDelay")), QStringLiteral("1500"));
    // Any number but 0 switches the gaps on; they are written back as 1.
    QVERIFY(race->saveValue(QStringLiteral("PrinterIsPrintGap"), QStringLiteral("2")));
    QVERIFY(race->loadRaceParameters());
    QVERIFY(m_printer->isPrintGap);
    QCOMPARE(text(*race, QStringLiteral("PrinterIsPrintGap")), QStringLiteral("1"));
    // Empty parts between the commas give no number.
    QVERIFY(setText(*race, QStringLiteral("PhoneNumbers"), QStringLiteral(",+39,,+41,")));
    QCOMPARE(race->getModem()->phoneNumbers(), (QStringList {"+39", "+41"}));
    // Steps without the up-hill sequences get their default steps.
    QVERIFY(setText(*race, QStringLiteral("SemaInterval"),
                    QStringLiteral(R"([{"color":2,"isFalseStartWindow":true,"key":[0,1],"sound":1,"time":-500000}])")));
    QCOMPARE(race->getSema()->intervals.size(), 1 + 3 + 8);
    QVERIFY(race->getSema()->getInterval(0, 1).isFalseStartWindow);
    // The first-competitor key is read with its own spelling only.
    QVERIFY(race->saveValue(QStringLiteral("IsFirstCompetitorForReferenceTime"), QStringLiteral("1")));
    QVERIFY(race->loadRaceParameters());
    QVERIFY(!race->getPrgOStopwatch()->isFirstCompetitorForReferenceTime);
    // An absent repetition time removes the current one and says so.
    race->getSema()->setRepetitionTimeOf(0, 100);
    QSignalSpy repetition(race->getSema(), &Sema::repetitionTimeChanged);
    deleteStoredParameters(m_race);
    QVERIFY(race->loadRaceParameters());
    QCOMPARE(repetition.count(), 1);
    QVERIFY(!race->getSema()->repetitionTime().isValid());
    QVERIFY(race->loadRaceParameters());
    QCOMPARE(repetition.count(), 1);
    close(race);
}

// The serial link serves the open race: it learns of the opening and the
// close, its output choices start afresh, and the race's stored choices and
// protocol reach it through its own setters.
void TestOpenRace::serialLinkFollowsRace()
{
    auto race = open(m_race, true);
    Serial *serial = m_serial.get();
    QCOMPARE(serial->currentRace(), race.data());
    QVERIFY(setText(*race, QStringLiteral("SerialIsLapTimeOnline"), QStringLiteral("1")));
    QVERIFY(serial->isLapTimeOnline);
    QVERIFY(setText(*race, QStringLiteral("SerialPcOnlineOn"), QStringLiteral(R"({"1":0})")));
    QVERIFY(!serial->getPcOnlineOn(1));
    QCOMPARE(serial->portSettings(Serial::PcOnlineOn).size(), 12);
    QSignalSpy protocol(serial, &Serial::outputProtocolChanged);
    QVERIFY(setText(*race, QStringLiteral("SerialOutputProtocol"), QStringLiteral("0")));
    QCOMPARE(protocol.count(), 1);
    QCOMPARE(serial->getOutputProtocol(), SerialEnum::VELTRANO_PROTOCOL);
    serial->setRunOffline(4);
    close(race);
    QCOMPARE(serial->currentRace(), nullptr);
    QVERIFY(!serial->isLapTimeOnline);
    QVERIFY(!serial->getRunOffline().isValid());
}

QTEST_GUILESS_MAIN(TestOpenRace)
#include "tst_openrace.moc"
