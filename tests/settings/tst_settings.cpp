#include "application.h"
#include "datetime.h"
#include "pendreldevice.h"
#include "printer.h"
#include "gps.h"
#include "infobarmessage.h"
#include "kov3enum.h"
#include "race.h"
#include "racefixture.h"
#include "msgbox.h"
#include "runningrace.h"
#include "synchronizatione.h"
#include "systemhw.h"
#include "tickclock.h"
#include "utils.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Vq::Kov3::UI;
using Vq::Kov3::Entities::Synchronizatione;

namespace {

constexpr qint64 Second = 50000;
constexpr qint64 Day = 4320000000LL;

// A clock the test sets by hand.
class FakeClock : public TickClock::Source
{
public:
    QDateTime wall = QDateTime(QDate(2026, 9, 29), QTime(11, 0), Qt::OffsetFromUTC, 0);
    qint64 nanoseconds = 0;
    QDateTime wallClock() const override { return wall; }
    qint64 monotonicNanoseconds() const override { return nanoseconds; }
};

const QStringList ApplicationKeys = {
    "VersionType", "CurrentLanguage", "RaceCorrectlyClosed", "RaceOnceRecovered", "LastRaceDB", "DateFormat",
    "TimeFormat", "SettingsExportDirectory", "DisplayboardTypeName", "DatabaseExportDirectory", "RadioChannel",
    "IsRadioChannelEnabled", "RadioFrequency", "IsTVMTriggerEnabled", "PIN", "IsHighContrastTimingMenu",
    "IsTapHandlerEnabled", "UseHDReadyResolution", "SecondsReferenceData", "AskToSynchronizeAtBegin",
    "BeepEnabled", "BiboInversion", "PDFResultType", "IsInTimingMenu"};

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void defaults_data();
    void defaults();
    void survivesRestart_data();
    void survivesRestart();
    void unchangedValueWritesNothing();
    void specialSetters();
    void resetToDefault();
    void unreadableValues_data();
    void unreadableValues();
    void unreadableStoreFile();
    void raceRecovery();
    void missingLastRace();
    void defaultPinSetting();

    void formatStrings_data();
    void formatStrings();
    void buildDate();
    void languages();
    void translationFromWorkingFolder();

    void waitOverlay();
    void infoBar();
    void printerOutOfPaper();
    void tones();

    void manualShifts();
    void storedRecordSurvivesRestart();
    void unusableStoredRecord_data();
    void unusableStoredRecord();
    void externalSyncStopsGps();
    void recordGoesToOpenRace();
    void synchroSchedule();
    void synchroTick();

private:
    // A fresh application object on the current store, as at start-up.
    void start();
    void stop();
    QSettings &store() { return application->settings(); }

    std::shared_ptr<FakeClock> m_clock;
};

void TestSettings::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvix"));
    QStandardPaths::setTestModeEnabled(true);
}

void TestSettings::init()
{
    QSettings().clear();
    QSettings().sync();
    m_clock = std::make_shared<FakeClock>();
    TickClock::setSource(m_clock);
}

void TestSettings::cleanup()
{
    stop();
    TickClock::setSource(nullptr);
    QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).removeRecursively();
}

void TestSettings::start()
{
    stop();
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), nullptr);
    QVERIFY(application->init());
}

void TestSettings::stop()
{
    if (!application)
        return;
    application->aboutToQuit();
    application.reset();
}

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

void TestSettings::defaults_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("versionType") << "versionType" << QVariant(0);
    QTest::newRow("currentLanguage") << "currentLanguage" << QVariant(QString());
    QTest::newRow("raceCorrectlyClosed") << "raceCorrectlyClosed" << QVariant(true);
    QTest::newRow("lastRaceDB") << "lastRaceDB" << QVariant(QString());
    QTest::newRow("dateFormat") << "dateFormat" << QVariant(0);
    QTest::newRow("timeFormat") << "timeFormat" << QVariant(0);
    QTest::newRow("settingsExportDirectory") << "settingsExportDirectory" << QVariant(QString());
    QTest::newRow("displayboardTypeName") << "displayboardTypeName" << QVariant(QStringLiteral("ZELK"));
    QTest::newRow("databaseExportDirectory") << "databaseExportDirectory" << QVariant(QString());
    QTest::newRow("radioChannel") << "radioChannel" << QVariant(0u);
    QTest::newRow("isRadioChannelEnabled") << "isRadioChannelEnabled" << QVariant(false);
    QTest::newRow("radioFrequency") << "radioFrequency" << QVariant(47u);
    QTest::newRow("isTVMTriggerEnabled") << "isTVMTriggerEnabled" << QVariant(false);
    QTest::newRow("pin") << "pin" << QVariant(Application::BuiltInDefaultPin);
    QTest::newRow("isHighContrastTimingMenu") << "isHighContrastTimingMenu" << QVariant(false);
    QTest::newRow("isTapHandlerEnabled") << "isTapHandlerEnabled" << QVariant(false);
    QTest::newRow("useHDReadyResolution") << "useHDReadyResolution" << QVariant(false);
    QTest::newRow("secondsReferenceData") << "secondsReferenceData" << QVariant(5);
    QTest::newRow("askToSynchronizeAtBegin") << "askToSynchronizeAtBegin" << QVariant(true);
    QTest::newRow("beepEnabled") << "beepEnabled" << QVariant(true);
    QTest::newRow("biboInversion") << "biboInversion" << QVariant();
    QTest::newRow("raceRecovery") << "raceRecovery" << QVariant(false);
    QTest::newRow("synchronizationOrigin") << "synchronizationOrigin" << QVariant(0);
    QTest::newRow("synchroAtTime") << "synchroAtTime" << QVariant(QString());
}

void TestSettings::defaults()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    start();
    QCOMPARE(application->property(qPrintable(property)), value);
    QCOMPARE(application->pdfResultType(), 0);
    // Loading an empty store writes none of the application's own keys.
    for (const QString &key : ApplicationKeys)
        QVERIFY2(!store().contains(key), qPrintable(key));
}

void TestSettings::survivesRestart_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("versionType") << "versionType" << "VersionType" << QVariant(2);
    QTest::newRow("currentLanguage") << "currentLanguage" << "CurrentLanguage" << QVariant(QStringLiteral("de_DE"));
    QTest::newRow("dateFormat") << "dateFormat" << "DateFormat" << QVariant(3);
    QTest::newRow("timeFormat") << "timeFormat" << "TimeFormat" << QVariant(1);
    QTest::newRow("displayboardTypeName") << "displayboardTypeName" << "DisplayboardTypeName"
                                          << QVariant(QStringLiteral("Board 2"));
    QTest::newRow("radioChannel") << "radioChannel" << "RadioChannel" << QVariant(4000000000u);
    QTest::newRow("isRadioChannelEnabled") << "isRadioChannelEnabled" << "IsRadioChannelEnabled" << QVariant(true);
    QTest::newRow("radioFrequency") << "radioFrequency" << "RadioFrequency" << QVariant(12u);
    QTest::newRow("isTVMTriggerEnabled") << "isTVMTriggerEnabled" << "IsTVMTriggerEnabled" << QVariant(true);
    QTest::newRow("pin") << "pin" << "PIN" << QVariant(4321);
    QTest::newRow("isHighContrastTimingMenu") << "isHighContrastTimingMenu" << "IsHighContrastTimingMenu"
                                              << QVariant(true);
    QTest::newRow("isTapHandlerEnabled") << "isTapHandlerEnabled" << "IsTapHandlerEnabled" << QVariant(true);
    QTest::newRow("useHDReadyResolution") << "useHDReadyResolution" << "UseHDReadyResolution" << QVariant(true);
    QTest::newRow("secondsReferenceData") << "secondsReferenceData" << "SecondsReferenceData" << QVariant(-3);
    QTest::newRow("askToSynchronizeAtBegin") << "askToSynchronizeAtBegin" << "AskToSynchronizeAtBegin"
                                             << QVariant(false);
    QTest::newRow("beepEnabled") << "beepEnabled" << "BeepEnabled" << QVariant(false);
    QTest::newRow("biboInversion") << "biboInversion" << "BiboInversion" << QVariant(3);
}

void TestSettings::survivesRestart()
{
    QFETCH(QString, property);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    const QString storeFile = QSettings().fileName();
    start();
    const QMetaProperty meta =
        application->metaObject()->property(application->metaObject()->indexOfProperty(qPrintable(property)));
    QSignalSpy spy(application.data(), meta.notifySignal());
    QVERIFY(application->setProperty(qPrintable(property), value));
    QCOMPARE(spy.count(), 1);
    // Written at once, not only at shutdown, and onto the disk rather than
    // into this process's settings cache: a power loss right after keeps it.
    // (Read before any other QSettings object exists: destroying one flushes.)
    QFile onDisk(storeFile);
    QVERIFY(onDisk.open(QIODevice::ReadOnly));
    QVERIFY2(onDisk.readAll().contains(key.toUtf8() + '='), qPrintable(key));
    QVERIFY(QSettings().contains(key));
    QCOMPARE(application->property(qPrintable(property)), value);

    start();
    QCOMPARE(application->property(qPrintable(property)), value);
}

void TestSettings::unchangedValueWritesNothing()
{
    start();
    QSignalSpy beep(application.data(), &Application::beepEnabledChanged);
    application->setBeepEnabled(true);
    QCOMPARE(beep.count(), 0);
    QVERIFY(!store().contains(QStringLiteral("BeepEnabled")));

    QSignalSpy format(application.data(), &Application::dateFormatChanged);
    QSignalSpy formatString(application.data(), &Application::dateFormatStringChanged);
    QSignalSpy dateTimeString(application.data(), &Application::dateTimeFormatStringChanged);
    application->setDateFormat(2);
    application->setDateFormat(2);
    QCOMPARE(format.count(), 1);
    QCOMPARE(formatString.count(), 1);
    QCOMPARE(dateTimeString.count(), 1);

    // The run-time marks signal every write and are never stored.
    QSignalSpy mark(application.data(), &Application::isInStatusLineChanged);
    application->setIsInStatusLine(false);
    application->setIsInStatusLine(false);
    QCOMPARE(mark.count(), 2);
    QVERIFY(!store().contains(QStringLiteral("IsInStatusLine")));
}

void TestSettings::specialSetters()
{
    start();
    // The export folder keeps the folder of the file it is given.
    application->setSettingsExportDirectory(QStringLiteral("/exports/race/result.pdf"));
    QCOMPARE(application->settingsExportDirectory(), QStringLiteral("/exports/race"));
    QCOMPARE(store().value(QStringLiteral("SettingsExportDirectory")).toString(), QStringLiteral("/exports/race"));
    store().remove(QStringLiteral("SettingsExportDirectory"));
    application->setSettingsExportDirectory(QStringLiteral("/exports/race/other.pdf"));
    QVERIFY(!store().contains(QStringLiteral("SettingsExportDirectory")));

    // An invalid number of inverted places removes the key.
    application->setBiboInversion(3);
    QCOMPARE(store().value(QStringLiteral("BiboInversion")).toInt(), 3);
    QSignalSpy bibo(application.data(), &Application::biboInversionChanged);
    application->setBiboInversion(3);
    QCOMPARE(bibo.count(), 0);
    application->setBiboInversion(QVariant());
    QCOMPARE(bibo.count(), 1);
    QVERIFY(!store().contains(QStringLiteral("BiboInversion")));
    QVERIFY(!application->biboInversion().isValid());

    // Members written from QML without touching the store.
    QSignalSpy lastRace(application.data(), &Application::lastRaceDBChanged);
    application->setProperty("lastRaceDB", QStringLiteral("/races/a.qvb"));
    QCOMPARE(lastRace.count(), 1);
    QVERIFY(!store().contains(QStringLiteral("LastRaceDB")));
    application->setProperty("databaseExportDirectory", QStringLiteral("/exports"));
    QCOMPARE(application->databaseExportDirectory(), QStringLiteral("/exports"));
    QVERIFY(!store().contains(QStringLiteral("DatabaseExportDirectory")));

    // Closing a race correctly clears the recovery mark; the timing screen too.
    application->setRaceCorrectlyClosed(false);
    QCOMPARE(store().value(QStringLiteral("RaceCorrectlyClosed")).toBool(), false);
    store().setValue(QStringLiteral("RaceOnceRecovered"), true);
    application->setRaceCorrectlyClosed(true);
    QCOMPARE(store().value(QStringLiteral("RaceOnceRecovered")).toBool(), false);
    store().setValue(QStringLiteral("RaceOnceRecovered"), true);
    application->saveIsInTimingMenu(true);
    QCOMPARE(store().value(QStringLiteral("IsInTimingMenu")).toBool(), true);
    QCOMPARE(store().value(QStringLiteral("RaceOnceRecovered")).toBool(), false);

    application->setPdfResultType(2);
    QCOMPARE(application->pdfResultType(), 2);
}

void TestSettings::resetToDefault()
{
    start();
    application->setDisplayboardTypeName(QStringLiteral("Other"));
    application->setRadioChannel(9);
    application->setRadioFrequency(3);
    application->setIsTVMTriggerEnabled(true);
    application->setPin(77);
    application->setIsHighContrastTimingMenu(true);
    application->setIsTapHandlerEnabled(true);
    application->setSecondsReferenceData(11);
    application->setAskToSynchronizeAtBegin(false);
    application->setBeepEnabled(false);
    application->setBiboInversion(4);
    application->setPdfResultType(3);
    // Kept by a reset.
    application->setVersionType(1);
    application->setCurrentLanguage(QStringLiteral("it_IT"));
    application->setDateFormat(2);
    application->setTimeFormat(1);
    application->setUseHDReadyResolution(true);
    application->gps()->setSyncMode(GPS::GPS_SYNC_CONTINUOUS);

    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        + QStringLiteral("/ZELK/Orvix");
    QVERIFY(QDir().mkpath(folder));
    QFile quickStart(folder + QStringLiteral("/QuickStart.xml"));
    QVERIFY(quickStart.open(QIODevice::WriteOnly));
    quickStart.write("<SettingsMap/>");
    quickStart.close();
    QCOMPARE(application->getFileNameDefaultConfiguration(), quickStart.fileName());

    application->resetToDefault();
    QCOMPARE(application->displayboardTypeName(), QStringLiteral("ZELK"));
    QCOMPARE(application->radioChannel(), 0u);
    QCOMPARE(application->isRadioChannelEnabled(), true); // false on a fresh store, true after a reset
    QCOMPARE(application->radioFrequency(), 47u);
    QCOMPARE(application->isTVMTriggerEnabled(), false);
    QCOMPARE(application->pin(), Application::BuiltInDefaultPin);
    QCOMPARE(application->isHighContrastTimingMenu(), false);
    QCOMPARE(application->isTapHandlerEnabled(), false);
    QCOMPARE(application->secondsReferenceData(), 5);
    QCOMPARE(application->askToSynchronizeAtBegin(), true);
    QCOMPARE(application->beepEnabled(), true);
    QVERIFY(!application->biboInversion().isValid());
    QVERIFY(!store().contains(QStringLiteral("BiboInversion")));
    QCOMPARE(application->pdfResultType(), 0);
    QCOMPARE(application->gps()->syncMode(), GPS::GPS_SYNC_NONE);
    QVERIFY(!quickStart.exists());
    QCOMPARE(application->getFileNameDefaultConfiguration(), QString());

    QCOMPARE(application->versionType(), 1);
    QCOMPARE(application->currentLanguage(), QStringLiteral("it_IT"));
    QCOMPARE(application->dateFormat(), 2);
    QCOMPARE(application->timeFormat(), 1);
    QCOMPARE(application->useHDReadyResolution(), true);

    // The reset values are stored: they hold after a restart too.
    start();
    QCOMPARE(application->isRadioChannelEnabled(), true);
    QCOMPARE(application->displayboardTypeName(), QStringLiteral("ZELK"));
    QCOMPARE(application->pin(), Application::BuiltInDefaultPin);
}

void TestSettings::unreadableValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("int as word") << "DateFormat" << QVariant(QStringLiteral("dd/mm")) << "dateFormat" << QVariant(0);
    QTest::newRow("int as fraction") << "SecondsReferenceData" << QVariant(QStringLiteral("1.5"))
                                     << "secondsReferenceData" << QVariant(5);
    QTest::newRow("int as list") << "PIN" << QVariant(QStringList {"1", "2"}) << "pin"
                                 << QVariant(Application::BuiltInDefaultPin);
    QTest::newRow("uint negative") << "RadioFrequency" << QVariant(QStringLiteral("-4")) << "radioFrequency"
                                   << QVariant(47u);
    QTest::newRow("bool as word") << "BeepEnabled" << QVariant(QStringLiteral("maybe")) << "beepEnabled"
                                  << QVariant(true);
    QTest::newRow("bool as number") << "AskToSynchronizeAtBegin" << QVariant(7) << "askToSynchronizeAtBegin"
                                    << QVariant(true);
    QTest::newRow("text as list") << "DisplayboardTypeName" << QVariant(QStringList {"A", "B"})
                                  << "displayboardTypeName" << QVariant(QStringLiteral("ZELK"));
    QTest::newRow("bibo as word") << "BiboInversion" << QVariant(QStringLiteral("three")) << "biboInversion"
                                  << QVariant();
}

void TestSettings::unreadableValues()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);
    {
        QSettings settings;
        settings.setValue(key, stored);
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(key + QStringLiteral(".*unreadable")));
    start();
    QCOMPARE(application->property(qPrintable(property)), expected);
    // The stored text stays for inspection.
    QVERIFY(store().contains(key));
}

void TestSettings::unreadableStoreFile()
{
    const QString path = QSettings().fileName();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("\x01\x02[General\nBeepEnabled=\"\nPIN=12\x00\xff\xfe junk ]]]\n[[[", 40);
    file.close();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be read|unreadable")));
    start();
    QCOMPARE(application->beepEnabled(), true);
    QCOMPARE(application->dateFormat(), 0);
}

void TestSettings::raceRecovery()
{
    QSettings().setValue(QStringLiteral("RaceCorrectlyClosed"), false);
    start();
    QCOMPARE(application->raceRecovery(), true);
    QCOMPARE(store().value(QStringLiteral("RaceOnceRecovered")).toBool(), true);
    // The stored flag is only read for the decision.
    QCOMPARE(application->raceCorrectlyClosed(), true);
    // The program ends abnormally again before the race was shown for long:
    // the next start does not reopen it.
    start();
    QCOMPARE(application->raceRecovery(), false);
}

void TestSettings::missingLastRace()
{
    QSettings().setValue(QStringLiteral("LastRaceDB"), QStringLiteral("/no/such/race.qvb"));
    start();
    QCOMPARE(application->lastRaceDB(), QString());
    QCOMPARE(store().value(QStringLiteral("LastRaceDB")).toString(), QStringLiteral("/no/such/race.qvb"));
}

void TestSettings::defaultPinSetting()
{
    // The PIN a fresh store and a reset give can itself be configured.
    QSettings().setValue(QStringLiteral("DefaultPIN"), 2468);
    start();
    QCOMPARE(application->pin(), 2468);
    application->setPin(1);
    application->resetToDefault();
    QCOMPARE(application->pin(), 2468);
}

// ---------------------------------------------------------------------------
// Languages and formats
// ---------------------------------------------------------------------------

void TestSettings::formatStrings_data()
{
    QTest::addColumn<int>("dateFormat");
    QTest::addColumn<int>("timeFormat");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("reduced");
    QTest::addColumn<QString>("dateTime");
    QTest::newRow("0 0") << 0 << 0 << "dd/MM/yyyy" << "dd/MM" << "dd/MM/yyyy HH:mm:ss";
    QTest::newRow("1 0") << 1 << 0 << "MM/dd/yyyy" << "MM/dd" << "MM/dd/yyyy HH:mm:ss";
    QTest::newRow("7 0") << 7 << 0 << "MM/dd/yyyy" << "MM/dd" << "MM/dd/yyyy HH:mm:ss";
    QTest::newRow("2 0") << 2 << 0 << "dd.MM.yyyy" << "dd.MM" << "dd.MM.yyyy HH:mm:ss";
    QTest::newRow("3 1") << 3 << 1 << "dd-MM-yyyy" << "dd-MM" << "dd-MM-yyyy HH:mm:ssap";
    QTest::newRow("0 5") << 0 << 5 << "dd/MM/yyyy" << "dd/MM" << "dd/MM/yyyy HH:mm:ssap";
}

void TestSettings::formatStrings()
{
    QFETCH(int, dateFormat);
    QFETCH(int, timeFormat);
    start();
    application->setDateFormat(dateFormat);
    application->setTimeFormat(timeFormat);
    QTEST(application->dateFormatString(), "date");
    QTEST(application->dateFormatStringReduced(), "reduced");
    QTEST(application->dateTimeFormatString(), "dateTime");
}

void TestSettings::buildDate()
{
    start();
    QCOMPARE(application->getAppBuildDate(), QStringLiteral("29/09/2026"));
    application->setDateFormat(1);
    QCOMPARE(application->getAppBuildDate(), QStringLiteral("09/29/2026"));
    QCOMPARE(application->getVersionNumber(), QStringLiteral("3.0.0"));
}

void TestSettings::languages()
{
    start();
    QCOMPARE(Utils::getProgramName(QStringLiteral("ST")), QStringLiteral("Stopwatch"));
    QSignalSpy changed(application.data(), &Application::currentLanguageChanged);
    application->setCurrentLanguage(QStringLiteral("de_DE"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(Utils::getProgramName(QStringLiteral("ST")), QStringLiteral("Stoppuhr"));
    // Texts the catalogue leaves open stay in English.
    QCOMPARE(Utils::getConfigurationName(QStringLiteral("SS_BA")), QStringLiteral("Baloon"));
    QCOMPARE(Utils::getProgramName(QStringLiteral("PC")), QStringLiteral("PC-Online"));
    application->setCurrentLanguage(QStringLiteral("it_IT"));
    QCOMPARE(Utils::getProgramName(QStringLiteral("ST")), QStringLiteral("Cronometro"));
    application->setCurrentLanguage(QStringLiteral("fr_FR"));
    QCOMPARE(Utils::getProgramName(QStringLiteral("ST")), QStringLiteral("Chronomètre"));
    application->setCurrentLanguage(QStringLiteral("es_ES"));
    QCOMPARE(Utils::getProgramName(QStringLiteral("ST")), QStringLiteral("Cronómetro"));
    application->setCurrentLanguage(QStringLiteral("en_EN"));
    QCOMPARE(Utils::getProgramName(QStringLiteral("ST")), QStringLiteral("Stopwatch"));
    // No catalogue for Chinese: the source texts show.
    QTest::ignoreMessage(QtDebugMsg, "Translation file not found");
    application->setCurrentLanguage(QStringLiteral("zh_CN"));
    QCOMPARE(Utils::getProgramName(QStringLiteral("ST")), QStringLiteral("Stopwatch"));

    // The language is chosen again at the next start.
    application->setCurrentLanguage(QStringLiteral("de_DE"));
    start();
    QCOMPARE(Utils::getProgramName(QStringLiteral("ST")), QStringLiteral("Stoppuhr"));
    QVERIFY(Application::existTranslationFile(QStringLiteral(":/resources/languages/Orvix_de_DE.qm")));
    QVERIFY(!Application::existTranslationFile(QStringLiteral(":/resources/languages/Orvix_zh_CN.qm")));
}

void TestSettings::translationFromWorkingFolder()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    auto restore = qScopeGuard([&previous]() { QDir::setCurrent(previous); });
    // A German catalogue under the Spanish name in the working folder wins over
    // the built-in Spanish one; Italian never looks there.
    QVERIFY(QFile::copy(QStringLiteral(":/resources/languages/Orvix_de_DE.qm"),
                        folder.filePath(QStringLiteral("Orvix_es_ES.qm"))));
    QVERIFY(QFile::copy(QStringLiteral(":/resources/languages/Orvix_de_DE.qm"),
                        folder.filePath(QStringLiteral("Orvix_it_IT.qm"))));
    start();
    application->setCurrentLanguage(QStringLiteral("es_ES"));
    QCOMPARE(Utils::getProgramName(QStringLiteral("ST")), QStringLiteral("Stoppuhr"));
    application->setCurrentLanguage(QStringLiteral("it_IT"));
    QCOMPARE(Utils::getProgramName(QStringLiteral("ST")), QStringLiteral("Cronometro"));
    application->setCurrentLanguage(QStringLiteral("en_EN"));
}

// ---------------------------------------------------------------------------
// Notifications
// ---------------------------------------------------------------------------

void TestSettings::waitOverlay()
{
    start();
    QSignalSpy overlay(application.data(), &Application::waitPleaseChanged);
    QSignalSpy line1(application.data(), &Application::info1WaitPleaseChanged);
    application->showWaitPlease();
    application->showWaitPlease(true);
    application->hideWaitPlease();
    application->showInfo1WaitPlease(QStringLiteral("step 1"));
    QCOMPARE(overlay.count(), 3);
    QCOMPARE(overlay.at(0), (QVariantList {true, false, true}));
    QCOMPARE(overlay.at(1), (QVariantList {true, true, true}));
    QCOMPARE(overlay.at(2), (QVariantList {false, false, false}));
    QCOMPARE(line1.count(), 1);

    QSignalSpy box(application->messageBox(), &MsgBox::messageShown);
    Q_EMIT application->showMessageBox(QStringLiteral("Repetition"), 2000);
    QCOMPARE(box.count(), 1);
    QCOMPARE(box.at(0), (QVariantList {QStringLiteral("Repetition"), 2000}));
}

void TestSettings::printerOutOfPaper()
{
    start();
    Printer *printer = application->printer();
    QVERIFY(printer);
    QSignalSpy bar(application->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    QSignalSpy changed(printer, &Printer::isOutOfPaperChanged);
    printer->setIsOutOfPaper(false);
    QCOMPARE(changed.count(), 0);
    printer->setIsOutOfPaper(true);
    printer->setIsOutOfPaper(true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(bar.count(), 1);
    QCOMPARE(bar.at(0), (QVariantList {QStringLiteral("Printer is out of paper"), 1500, QStringLiteral("#d12f2f")}));
    // Paper back in: told by the flag alone.
    printer->setIsOutOfPaper(false);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(bar.count(), 1);
    QVERIFY(printer->property("isOutOfPaper").isValid());
}

void TestSettings::infoBar()
{
    start();
    QSignalSpy bar(application->infoBarMessage(), &InfoBarMessage::showInfoMessage);
    Q_EMIT application->radioInterruptedEvent(177);
    Q_EMIT application->radioLowBatteryEvent(300);
    Q_EMIT application->pendrelDevice()->someError(QStringLiteral("No answer"));
    Q_EMIT application->pendrelDevice()->someMessage(QStringLiteral("hello"));
    Utils::bibNumberNotFound(42);
    Utils::showInfoMessage(QStringLiteral("Saved"));
    QCOMPARE(bar.count(), 5);
    QCOMPARE(bar.at(0),
             (QVariantList {QStringLiteral("!!!ATTENTION Radio Rad 1 Lap 1 INTERRUPTED!!"), 3000,
                            QStringLiteral("#d29730")}));
    // A channel without a name: two blanks meet.
    QCOMPARE(bar.at(1), (QVariantList {QStringLiteral("Radio  in low battery"), 3000, QStringLiteral("#d29730")}));
    QCOMPARE(bar.at(2), (QVariantList {QStringLiteral("No answer"), 1500, QStringLiteral("#d12f2f")}));
    QCOMPARE(bar.at(3),
             (QVariantList {QStringLiteral("Number 42 not assigned  !"), 3000, QStringLiteral("#d29730")}));
    QCOMPARE(bar.at(4), (QVariantList {QStringLiteral("Saved"), 3000, QStringLiteral("#007743")}));
}

void TestSettings::tones()
{
    start();
    QSignalSpy sound(application->systemHw(), &SystemHw::soundRequested);
    application->sound1000Hz();
    application->setBeepEnabled(false);
    application->sound750Hz();
    application->setBeepEnabled(true);
    application->setRunningRace(QSharedPointer<RunningRace>::create());
    application->sound1250Hz();
    application->setRunningRace(nullptr);
    QCOMPARE(sound.count(), 3);
    QCOMPARE(sound.at(0), (QVariantList {1000, 300, true, true}));
    QCOMPARE(sound.at(1), (QVariantList {750, 300, false, false}));
    // With a race open only the internal sound is asked for.
    QCOMPARE(sound.at(2), (QVariantList {1250, 300, false, true}));
    QCOMPARE(application->systemHw()->audioOutputs().size(), 12);
}

// ---------------------------------------------------------------------------
// Last synchronisation
// ---------------------------------------------------------------------------

void TestSettings::manualShifts()
{
    start();
    const qint64 t = 88000000000000LL;
    application->setLastSynchronization(Kov3Enum::SYNC_LINE_ORIGIN, t, boost::none, boost::none);
    application->setLastSynchronization(Kov3Enum::SYNC_MANUAL_SHIFT_ORIGIN, t + 1, 2 * Second, boost::none);
    application->setLastSynchronization(Kov3Enum::SYNC_MANUAL_SHIFT_ORIGIN, t + 2, -Second / 2, boost::none);
    auto record = application->lastSynchronization();
    QCOMPARE(record->getOrigin(), qlonglong(Kov3Enum::SYNC_LINE_ORIGIN));
    QCOMPARE(record->getTimestamp(), t + 2);
    QCOMPARE(record->getOffset(), boost::optional<qlonglong>(-25000));
    QCOMPARE(record->getTimeshift(), boost::optional<qlonglong>(75000));
    QCOMPARE(store().value(QStringLiteral("LastSynchronization")).toString(),
             QStringLiteral("{\"Offset\":-25000,\"Origin\":4,\"Timeshift\":75000,\"Timestamp\":88000000000002}"));

    application->setLastSynchronization(Kov3Enum::SYNC_MANUAL_SHIFT_ORIGIN, t + 3, boost::none, boost::none);
    QVERIFY(!record->getTimeshift());
    application->setLastSynchronization(Kov3Enum::SYNC_MANUAL_SHIFT_ORIGIN, t + 4, Second, boost::none);
    QSignalSpy origin(application.data(), &Application::synchronizationOriginChanged);
    application->setLastSynchronization(Kov3Enum::SYNC_GPS_ONE_TIME_ORIGIN, t + 5, boost::none, boost::none);
    QCOMPARE(origin.count(), 1);
    QVERIFY(!record->getTimeshift());
    QCOMPARE(application->synchronizationOrigin(), int(Kov3Enum::SYNC_GPS_ONE_TIME_ORIGIN));

    // The operator's reset, through the time code as from QML.
    application->resetSynchronization();
    QCOMPARE(application->synchronizationOrigin(), int(Kov3Enum::NO_SYNCH_ORIGIN));
    QCOMPARE(application->getLastSynchronizationId(), Application::OptionalTicks(0));
}

void TestSettings::storedRecordSurvivesRestart()
{
    // The record is restored only while the system clock and the tick clock agree.
    m_clock->wall = QDateTime::currentDateTime();
    TickClock::synchronize();
    start();
    const qint64 t = 88123456789012LL;
    // Values well beyond 32 bits in every member.
    const qint64 shift = 30LL * 3600 * Second;
    const qint64 source = 5000000000LL;
    application->setLastSynchronization(Kov3Enum::SYNC_ZOR_ORIGIN, t, -7 * Second, source);
    application->setLastSynchronization(Kov3Enum::SYNC_MANUAL_SHIFT_ORIGIN, t + 9, shift, boost::none);
    const QString stored = store().value(QStringLiteral("LastSynchronization")).toString();
    QVERIFY(!stored.contains(QLatin1Char(' ')));
    // A crash: the next start restores the record instead of starting afresh.
    application->settings().setValue(QStringLiteral("ApplicationCorrectlyClosed"), false);
    application->settings().sync();
    application.reset();

    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), nullptr);
    QSignalSpy origin(application.data(), &Application::synchronizationOriginChanged);
    QVERIFY(application->init());
    // A restore neither signals nor writes.
    QCOMPARE(origin.count(), 0);
    auto record = application->lastSynchronization();
    QCOMPARE(record->getOrigin(), qlonglong(Kov3Enum::SYNC_ZOR_ORIGIN));
    QCOMPARE(record->getTimestamp(), t + 9);
    QCOMPARE(record->getOffset(), boost::optional<qlonglong>(shift));
    QCOMPARE(record->getSourceOrigin(), boost::optional<qlonglong>(source));
    QCOMPARE(record->getTimeshift(), boost::optional<qlonglong>(shift));
    QCOMPARE(store().value(QStringLiteral("LastSynchronization")).toString(), stored);

    // After a clean end the next start makes a fresh record.
    start();
    QCOMPARE(application->synchronizationOrigin(), int(Kov3Enum::NO_SYNCH_ORIGIN));
    QVERIFY(!application->lastSynchronization()->getTimeshift());
}

void TestSettings::unusableStoredRecord_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("no timestamp") << "{\"Origin\":4}";
    QTest::newRow("not json") << "{Origin:4,Timestamp";
    QTest::newRow("array") << "[4,5]";
    QTest::newRow("timestamp as text") << "{\"Origin\":4,\"Timestamp\":\"soon\"}";
}

void TestSettings::unusableStoredRecord()
{
    QFETCH(QString, stored);
    start();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("LastSynchronization holds no usable")));
    store().setValue(QStringLiteral("LastSynchronization"), stored);
    const qint64 now = 88000000000000LL;
    application->loadLastSynchronization(now);
    QCOMPARE(application->synchronizationOrigin(), int(Kov3Enum::NO_SYNCH_ORIGIN));
    QCOMPARE(application->lastSynchronization()->getTimestamp(), now);
    // The fresh record is written back.
    QCOMPARE(store().value(QStringLiteral("LastSynchronization")).toString(),
             QStringLiteral("{\"Origin\":0,\"Timestamp\":88000000000000}"));
}

void TestSettings::externalSyncStopsGps()
{
    start();
    GPS *gps = application->gps();
    gps->setSyncMode(GPS::GPS_SYNC_CONTINUOUS);
    application->setLastSynchronization(Kov3Enum::SYNC_GPS_CONTINUOUS_ORIGIN, 1, boost::none, boost::none);
    QCOMPARE(gps->syncMode(), int(GPS::GPS_SYNC_CONTINUOUS));
    application->setLastSynchronization(Kov3Enum::SYNC_LINE_ORIGIN, 2, boost::none, boost::none);
    QCOMPARE(gps->syncMode(), int(GPS::GPS_SYNC_NONE));
}

void TestSettings::recordGoesToOpenRace()
{
    start();
    auto race = QSharedPointer<RunningRace>::create();
    application->setRunningRace(race);
    QSignalSpy added(race.data(), &RunningRace::newSynchronization);
    application->setLastSynchronization(Kov3Enum::SYNC_BUTTON_ORIGIN, 5, boost::none, boost::none);
    QCOMPARE(added.count(), 1);
    QCOMPARE(race->synchronizations().last(), application->lastSynchronization());
    application->setRunningRace(nullptr);

    // A race of a file stores each record as a new row, and the record held
    // takes that row's key.
    racefixture::RaceFile file;
    file.open();
    auto stored = QSharedPointer<RunningRace>::create(
        nullptr, QSharedPointer<Vq::Kov3::Entities::Race>::create(QVariant(QStringLiteral("race-1"))));
    application->setRunningRace(stored);
    qint64 previous = 0;
    for (qint64 timestamp : {6, 7}) {
        application->setLastSynchronization(Kov3Enum::SYNC_BUTTON_ORIGIN, timestamp, boost::none, boost::none);
        const qint64 id = racefixture::scalar(QStringLiteral("SELECT MAX(idSynchronization) FROM Synchronizationes"))
                              .toLongLong();
        QVERIFY(id > previous);
        QVERIFY(application->getLastSynchronizationId());
        QCOMPARE(*application->getLastSynchronizationId(), id);
        QCOMPARE(racefixture::scalar(QStringLiteral("SELECT Timestamp FROM Synchronizationes WHERE idSynchronization = ")
                                     + QString::number(id))
                     .toLongLong(),
                 timestamp);
        previous = id;
    }
    application->setRunningRace(nullptr);
}

void TestSettings::synchroSchedule()
{
    start();
    QCOMPARE(application->getSecondsFromSynchroAtTime(), QVariant());
    // Half a second past noon: noon is tomorrow.
    m_clock->wall = QDateTime(QDate(2026, 9, 29), QTime(12, 0, 0, 500), Qt::OffsetFromUTC, 0);
    TickClock::synchronize();
    const qint64 today = DateTime::getDate();
    QSignalSpy changed(application.data(), &Application::synchroAtTimeChanged);
    application->setSynchroAtTime(QStringLiteral("12:00:00"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(application->synchroAtTime(), QStringLiteral("12:00:00"));
    QCOMPARE(application->getSecondsFromSynchroAtTime().toLongLong(), (Day - Second / 2) / 5000);
    QVERIFY(application->isSynchroTimerActive());

    // Two seconds before noon: today; 1.26 s before the pulse gives 12 tenths,
    // 0.04 s after it 0.
    m_clock->wall = QDateTime(QDate(2026, 9, 29), QTime(11, 59, 58), Qt::OffsetFromUTC, 0);
    TickClock::synchronize();
    application->setSynchroAtTime(QStringLiteral("12:00:00"));
    QCOMPARE(DateTime::getDate(), today);
    m_clock->nanoseconds = 740000000LL;
    QCOMPARE(application->getSecondsFromSynchroAtTime().toLongLong(), qint64(12));
    m_clock->nanoseconds = 2040000000LL;
    QCOMPARE(application->getSecondsFromSynchroAtTime().toLongLong(), qint64(0));

    // A text that does not read clears the schedule.
    QSignalSpy output(application->systemHw(), &SystemHw::synchroOutputRequested);
    application->setSynchroAtTime(QStringLiteral("25:99"));
    QCOMPARE(application->synchroAtTime(), QString());
    QCOMPARE(application->getSecondsFromSynchroAtTime(), QVariant());
    QVERIFY(!application->isSynchroTimerActive());
    QCOMPARE(output.last(), (QVariantList {qint64(0), 1, 0}));

    application->setRepetitionSynchroAtTime(QStringLiteral("00:01:00"));
    QCOMPARE(application->repetitionSynchroAtTime(), QStringLiteral("00:01:00"));
    application->setRepetitionSynchroAtTime(QString());
    QCOMPARE(application->repetitionSynchroAtTime(), QString());
}

void TestSettings::synchroTick()
{
    start();
    m_clock->wall = QDateTime(QDate(2026, 9, 29), QTime(11, 59, 59), Qt::OffsetFromUTC, 0);
    TickClock::synchronize();
    application->setSynchroAtTime(QStringLiteral("12:00:00"));
    application->setRepetitionSynchroAtTime(QStringLiteral("00:01:00"));
    const qint64 due = DateTime::getDate() + 12 * 3600 * Second;
    QSignalSpy sent(application.data(), &Application::synchSent);
    QSignalSpy reload(application.data(), &Application::reloadMenuModel);

    const auto at = [this](qint64 nanoseconds) {
        m_clock->nanoseconds = nanoseconds;
        application->synchroTimerTick();
    };
    at(900000000LL); // 11:59:59.9
    QCOMPARE(sent.count(), 0);
    at(1250000000LL); // 12:00:00.25
    at(1350000000LL);
    QCOMPARE(sent.count(), 1);
    QCOMPARE(reload.count(), 0);
    at(1550000000LL); // past 0.5 s: re-armed one minute later
    QCOMPARE(reload.count(), 1);
    QCOMPARE(reload.at(0).at(0).toString(), QStringLiteral("SynchroOutput"));
    QCOMPARE(application->synchroAtTime(), QStringLiteral("12:01:00"));
    QCOMPARE(application->getSecondsFromSynchroAtTime().toLongLong(),
             (due + 60 * Second - DateTime::getDateTime()) / 5000);

    application->setRepetitionSynchroAtTime(QString());
    at(61550000000LL);
    QCOMPARE(sent.count(), 2);
    QCOMPARE(application->synchroAtTime(), QString());
    QVERIFY(!application->isSynchroTimerActive());
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
