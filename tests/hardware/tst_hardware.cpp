#include "hardwarefakes.h"

#include "bizdisplay.h"
#include "bizfschecker.h"
#include "bizhw.h"
#include "bizled.h"
#include "bizmassstorage.h"
#include "gps.h"
#include "systemhw.h"
#include "systemstatus.h"
#include "timer10ms.h"
#include "touchlistener.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTouchEvent>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
using namespace HardwareFakes;


class TestHardware : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void firstStartWritesNothing();
    void settingsKey_data();
    void settingsKey();
    void loadSettingsRestoresButLocks();
    void brightness();
    void ignoredWrites();
    void resetToDefault();
    void raceParametersRoundTrip();
    void raceParametersDefaults();
    void raceParameter_data();
    void raceParameter();
    void lineLockFromWorker();
    void touchListener_data();
    void touchListener();
    void disabledTouch();

    void wifiRecords();
    void wifiDataLoading_data();
    void wifiDataLoading();
    void passwordsNeverInTheClear();
    void refusedPasswordKeptNowhere();
    void passwordsMovedOutOfSettings();
    void drives();
    void mountedVolumes();
    void radioDeviceNames_data();
    void radioDeviceNames();
    void fixedReadings();

    void gpsSyncMode();
    void gpsLoadAndReset();
    void gpsSatellites();
    void gpsWarmUp();
    void systemStatus();

    void version();
    void timer10ms();
    void helperClasses();

private:
    std::unique_ptr<SystemHw> makeHw(bool refuse = false)
    {
        return std::make_unique<SystemHw>(std::make_unique<MemoryCredentialStore>(&m_secrets, refuse),
                                          std::make_unique<FakeVolumeSource>(&m_roots, &m_volumes));
    }
    QString settingsText()
    {
        QSettings settings;
        settings.sync();
        QFile file(settings.fileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QMap<QString, QString> m_secrets;
    QStringList m_roots;
    QVector<VolumeInfo> m_volumes;
};

void TestHardware::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("OrvixTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_hardware"));
    qputenv("ORVIX_SILENT", "1");
    installMessageCapture();
}

void TestHardware::init()
{
    QSettings().clear();
    QSettings().sync();
    m_secrets.clear();
    m_roots.clear();
    m_volumes.clear();
    capturedMessages().clear();
}

// ---------------------------------------------------------------------------
// Settings and properties
// ---------------------------------------------------------------------------

void TestHardware::firstStartWritesNothing()
{
    auto hw = makeHw();
    GPS gps;
    gps.loadSettings();
    hw->loadSettings();
    QSettings settings;
    QCOMPARE(settings.allKeys(), QStringList());
    QCOMPARE(hw->brightness(), quint16(1));
    QCOMPARE(hw->isBatteryTooLow(), false);
    QCOMPARE(hw->batteryPerc(), 100);
    QCOMPARE(hw->isExtSupplyValid(), true);
    QCOMPARE(gps.tuStatusStr(), QStringLiteral("Disabled"));
}

void TestHardware::settingsKey_data()
{
    QTest::addColumn<bool>("onGps");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    // The line locks and the Bluetooth switch write and signal on every write.
    QTest::addColumn<bool>("everyWrite");

    QTest::newRow("powerSaveTime") << false << "powerSaveTime" << "PowerSaveTime" << QVariant(5) << false;
    QTest::newRow("ambientLightEnabled") << false << "ambientLightEnabled" << "AmbientLightEnabled" << QVariant(true)
                                         << false;
    QTest::newRow("brightness") << false << "brightness" << "Brightness" << QVariant(7) << false;
    QTest::newRow("virtualKeyboardEnabled") << false << "virtualKeyboardEnabled" << "VirtualKeyboardEnabled"
                                            << QVariant(false) << false;
    QTest::newRow("isKeyBeepOn") << false << "isKeyBeepOn" << "IsKeyBeepOn" << QVariant(false) << false;
    QTest::newRow("isWifiEnabled") << false << "isWifiEnabled" << "IsWifiEnabled" << QVariant(true) << false;
    QTest::newRow("isBluetoothEnabled") << false << "isBluetoothEnabled" << "IsBluetoothEnabled" << QVariant(true)
                                        << true;
    QTest::newRow("allLineStatusLocked") << false << "allLineStatusLocked" << "AllLineStatusLocked"
                                         << QVariant(true) << true;
    QTest::newRow("lineStatusStartLocked") << false << "lineStatusStartLocked" << "LineStatusStartLocked"
                                           << QVariant(true) << true;
    QTest::newRow("lineStatusLapLocked") << false << "lineStatusLapLocked" << "LineStatusLapLocked" << QVariant(true)
                                         << true;
    QTest::newRow("lineStatusStopLocked") << false << "lineStatusStopLocked" << "LineStatusStopLocked"
                                          << QVariant(true) << true;
    QTest::newRow("lineStatusAuxLocked") << false << "lineStatusAuxLocked" << "LineStatusAuxLocked" << QVariant(true)
                                         << true;
    QTest::newRow("syncMode") << true << "syncMode" << "GPSSyncMode" << QVariant(2) << false;
    QTest::newRow("timeZoneShift") << true << "timeZoneShift" << "GPSTimeZoneShift" << QVariant(-210) << false;
}

void TestHardware::settingsKey()
{
    QFETCH(bool, onGps);
    QFETCH(QString, property);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(bool, everyWrite);

    auto hw = makeHw();
    GPS gps;
    hw->loadSettings();
    gps.loadSettings();
    QObject *object = onGps ? static_cast<QObject *>(&gps) : hw.get();
    const QMetaProperty meta = object->metaObject()->property(object->metaObject()->indexOfProperty(qPrintable(property)));
    QVERIFY(meta.isValid());
    QSignalSpy spy(object, meta.notifySignal());

    QVERIFY(meta.write(object, value));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(QSettings().value(key).toString(), value.toString());
    if (value.typeId() == QMetaType::Int)
        QCOMPARE(meta.read(object).toInt(), value.toInt());
    else
        QCOMPARE(meta.read(object).toString(), value.toString());

    // The same value again.
    QSettings().remove(key);
    QVERIFY(meta.write(object, value));
    QCOMPARE(spy.count(), everyWrite ? 2 : 1);
    QCOMPARE(QSettings().contains(key), everyWrite);
}

void TestHardware::loadSettingsRestoresButLocks()
{
    {
        QSettings settings;
        settings.setValue("VirtualKeyboardEnabled", false);
        settings.setValue("IsKeyBeepOn", false);
        settings.setValue("PowerSaveTime", 10);
        settings.setValue("Brightness", 0);
        settings.setValue("IsWifiEnabled", true);
        for (const char *key : {"AllLineStatusLocked", "LineStatusStartLocked", "LineStatusLapLocked",
                                "LineStatusStopLocked", "LineStatusAuxLocked"})
            settings.setValue(key, true);
    }
    auto hw = makeHw();
    QSignalSpy brightness(hw.get(), &SystemHw::brightnessChanged);
    QSignalSpy wifi(hw.get(), &SystemHw::isWifiEnabledChanged);
    QSignalSpy keyboard(hw.get(), &SystemHw::virtualKeyboardEnabledChanged);
    hw->loadSettings();
    QCOMPARE(hw->virtualKeyboardEnabled(), false);
    QCOMPARE(keyboard.count(), 0);
    QCOMPARE(hw->isKeyBeepOn(), false);
    QCOMPARE(hw->powerSaveTime(), 10);
    // A stored 0 would leave the screen dark.
    QCOMPARE(hw->brightness(), quint16(1));
    QCOMPARE(brightness.count(), 1);
    QCOMPARE(hw->isWifiEnabled(), true);
    QCOMPARE(wifi.count(), 1);
    // Every run starts unlocked.
    QCOMPARE(hw->allLineStatusLocked(), false);
    QCOMPARE(hw->lineStatusStartLocked(), false);
    QCOMPARE(hw->lineStatusLapLocked(), false);
    QCOMPARE(hw->lineStatusStopLocked(), false);
    QCOMPARE(hw->lineStatusAuxLocked(), false);
}

void TestHardware::brightness()
{
    auto hw = makeHw();
    hw->loadSettings();
    QSignalSpy changed(hw.get(), &SystemHw::brightnessChanged);
    QSignalSpy ambient(hw.get(), &SystemHw::ambientLightEnabledChanged);
    hw->setBrightness(99);
    QCOMPARE(hw->brightness(), hw->getMaxBrightness());
    QCOMPARE(QSettings().value("Brightness").toInt(), 10);
    hw->setBrightness(0);
    QCOMPARE(hw->brightness(), quint16(1));
    QCOMPARE(changed.count(), 2);

    hw->setAmbientLightEnabled(true);
    QCOMPARE(ambient.count(), 1);
    QCOMPARE(changed.count(), 3);
    QSettings().remove("Brightness");
    hw->setBrightness(6);
    QCOMPARE(changed.count(), 3);
    QVERIFY(!QSettings().contains("Brightness"));
    hw->setAmbientLightEnabled(false);
    QCOMPARE(hw->brightness(), quint16(1));
}

void TestHardware::ignoredWrites()
{
    auto hw = makeHw();
    QVERIFY(hw->setProperty("isRechargeEnabled", false));
    QVERIFY(hw->setProperty("isNtpServerEnabled", true));
    QVERIFY(hw->setProperty("isDorvelEnabled", true));
    QVERIFY(hw->setProperty("isBTMultiConnectionEnabled", true));
    QCOMPARE(hw->isRechargeEnabled(), true);
    QCOMPARE(hw->isNtpServerEnabled(), false);
    QCOMPARE(hw->isDorvelEnabled(), false);
    QCOMPARE(hw->isBTMultiConnectionEnabled(), false);
    // Hold-offs signal every write and are never stored.
    QSignalSpy holdoff(hw.get(), &SystemHw::lineStatusStopHoldoffChanged);
    hw->setLineStatusStopHoldoff(true);
    hw->setLineStatusStopHoldoff(true);
    QCOMPARE(holdoff.count(), 2);
    QCOMPARE(holdoff.at(1).at(0).toBool(), true);
    QCOMPARE(QSettings().allKeys(), QStringList());
}

void TestHardware::resetToDefault()
{
    auto hw = makeHw();
    hw->loadSettings();
    hw->setPowerSaveTime(5);
    hw->setBrightness(3);
    hw->setLineStatusLapLocked(true);
    hw->setAuxLineBreak(true);
    hw->setIsWifiEnabled(true);
    hw->setIsBluetoothEnabled(true);
    hw->setWifiData("Net", "ipAddress", "10.0.0.2");
    hw->setWifiData("Net", "password", "record-secret");
    hw->setWifiPassword("Cafe", "table-secret");
    QSignalSpy lap(hw.get(), &SystemHw::lineStatusLapLockedChanged);
    QSignalSpy aux(hw.get(), &SystemHw::auxLineBreakChanged);

    hw->resetToDefault();
    QCOMPARE(hw->powerSaveTime(), 0);
    QCOMPARE(hw->brightness(), hw->getMaxBrightness());
    QCOMPARE(hw->lineStatusLapLocked(), false);
    QCOMPARE(lap.count(), 1);
    QCOMPARE(QSettings().value("LineStatusLapLocked").toBool(), false);
    QCOMPARE(aux.count(), 1);
    QCOMPARE(hw->isWifiEnabled(), false);
    QCOMPARE(hw->isBluetoothEnabled(), false);
    // The records and their passwords stay; the password table goes.
    QCOMPARE(hw->getWifiData("Net", "ipAddress").toString(), QStringLiteral("10.0.0.2"));
    QCOMPARE(hw->getWifiData("Net", "password").toString(), QStringLiteral("record-secret"));
    QVERIFY(QSettings().contains("WifiData"));
    QCOMPARE(hw->getWifiPassword("Cafe"), QString());
    QVERIFY(!QSettings().contains("WifiPasswords"));
}

void TestHardware::raceParametersRoundTrip()
{
    MemoryParameterStore store;
    {
        auto hw = makeHw();
        hw->loadSettings();
        hw->setPowerSaveTime(30);
        hw->setBrightness(4);
        hw->setIsKeyBeepOn(false);
        hw->setIsBluetoothEnabled(true);
        hw->setIsWifiEnabled(true);
        hw->setWifiData("Net", "isStatic", true);
        hw->setWifiPassword("Cafe", "table-secret");
        hw->saveRaceParameters(store);
    }
    QCOMPARE(store.order,
             (QStringList {"AmbientLightEnabled", "PowerSaveTime", "Brightness", "IsKeyBeepOn", "IsBluetoothEnabled",
                           "IsDorvelEnabled", "IsWifiEnabled", "WifiPasswords", "WifiData", "IsNtpServerEnabled"}));
    QCOMPARE(store.rows.value("PowerSaveTime"), QStringLiteral("30"));
    QCOMPARE(store.rows.value("Brightness"), QStringLiteral("4"));
    QCOMPARE(store.rows.value("IsKeyBeepOn"), QStringLiteral("0"));
    QCOMPARE(store.rows.value("IsDorvelEnabled"), QStringLiteral("0"));
    QCOMPARE(store.rows.value("WifiPasswords"), QStringLiteral(R"({"Cafe":""})"));
    QCOMPARE(store.rows.value("WifiData"),
             QStringLiteral(R"([{"ipAddress":"","isStatic":true,"key":"Net","networkPrefixLength":24}])"));

    QSettings().clear();
    m_secrets.clear();
    auto hw = makeHw();
    hw->loadSettings();
    QSignalSpy beep(hw.get(), &SystemHw::isKeyBeepOnChanged);
    hw->loadRaceParameters(store);
    QCOMPARE(hw->powerSaveTime(), 30);
    QCOMPARE(hw->brightness(), quint16(4));
    QCOMPARE(hw->isKeyBeepOn(), false);
    QCOMPARE(beep.count(), 1);
    QCOMPARE(QSettings().value("IsKeyBeepOn").toBool(), false);
    QCOMPARE(hw->isBluetoothEnabled(), true);
    QCOMPARE(hw->isWifiEnabled(), true);
    QCOMPARE(hw->getWifiData("Net", "isStatic").toBool(), true);
    QCOMPARE(hw->getWifiPassword("Cafe"), QString());
}

void TestHardware::raceParametersDefaults()
{
    auto hw = makeHw();
    hw->loadSettings();
    hw->setBrightness(6);
    hw->setIsKeyBeepOn(false);
    hw->setWifiData("Net", "ipAddress", "10.0.0.9");
    MemoryParameterStore empty;
    QSignalSpy brightness(hw.get(), &SystemHw::brightnessChanged);
    hw->loadRaceParameters(empty);
    // Brightness defaults to the current one; the key beep to on.
    QCOMPARE(hw->brightness(), quint16(6));
    QCOMPARE(brightness.count(), 0);
    QCOMPARE(hw->isKeyBeepOn(), true);
    // An empty "WifiData" leaves the records alone.
    QCOMPARE(hw->getWifiData("Net", "ipAddress").toString(), QStringLiteral("10.0.0.9"));
}

void TestHardware::raceParameter_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("saved");

    QTest::newRow("AmbientLightEnabled") << "AmbientLightEnabled" << "1" << "ambientLightEnabled" << QVariant(true) << "1";
    QTest::newRow("PowerSaveTime") << "PowerSaveTime" << "10" << "powerSaveTime" << QVariant(10) << "10";
    QTest::newRow("Brightness") << "Brightness" << "8" << "brightness" << QVariant(8) << "8";
    QTest::newRow("Brightness beyond the panel") << "Brightness" << "32" << "brightness" << QVariant(10) << "10";
    QTest::newRow("IsKeyBeepOn") << "IsKeyBeepOn" << "0" << "isKeyBeepOn" << QVariant(false) << "0";
    QTest::newRow("IsBluetoothEnabled") << "IsBluetoothEnabled" << "1" << "isBluetoothEnabled" << QVariant(true) << "1";
    QTest::newRow("IsWifiEnabled") << "IsWifiEnabled" << "1" << "isWifiEnabled" << QVariant(true) << "1";
    QTest::newRow("IsDorvelEnabled is not loaded") << "IsDorvelEnabled" << "1" << "isDorvelEnabled" << QVariant(false)
                                                   << "0";
    QTest::newRow("IsNtpServerEnabled is ignored") << "IsNtpServerEnabled" << "1" << "isNtpServerEnabled"
                                                   << QVariant(false) << "0";
    QTest::newRow("PowerSaveTime not a number") << "PowerSaveTime" << "ten" << "powerSaveTime" << QVariant(0) << "0";
    QTest::newRow("WifiPasswords are never taken") << "WifiPasswords" << R"({"Net":"pass"})" << ""
                                                   << QVariant() << "{}";
    QTest::newRow("WifiData") << "WifiData" << R"([{"key":"Net","isStatic":true}])" << "" << QVariant()
                              << R"([{"ipAddress":"","isStatic":true,"key":"Net","networkPrefixLength":0}])";
}

void TestHardware::raceParameter()
{
    QFETCH(QString, key);
    QFETCH(QString, loaded);
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(QString, saved);

    auto hw = makeHw();
    hw->loadSettings();
    MemoryParameterStore in;
    in.rows.insert(key, loaded);
    hw->loadRaceParameters(in);
    if (!property.isEmpty())
        QCOMPARE(hw->property(qPrintable(property)).toString(), value.toString());
    MemoryParameterStore out;
    hw->saveRaceParameters(out);
    QCOMPARE(out.rows.value(key), saved);
    QVERIFY(m_secrets.isEmpty());
}

void TestHardware::lineLockFromWorker()
{
    // A timing worker locks a line while the screen changes a setting of the
    // same settings object and reads the lock.
    auto hw = makeHw();
    QSignalSpy spy(hw.get(), &SystemHw::lineStatusStopLockedChanged);
    constexpr int Writes = 200;
    QThread *worker = QThread::create([&hw]() {
        for (int i = 0; i < Writes; ++i)
            hw->setLineStatusStopLocked(i % 2 == 0);
        hw->setLineStatusStopLocked(true);
    });
    worker->start();
    int seenLocked = 0;
    for (int i = 0; i < Writes; ++i) {
        hw->setPowerSaveTime(i % 3);
        seenLocked += hw->lineStatusStopLocked() ? 1 : 0;
    }
    QVERIFY(worker->wait(5000));
    delete worker;
    Q_UNUSED(seenLocked)
    QTRY_COMPARE(spy.count(), Writes + 1);
    QCOMPARE(hw->lineStatusStopLocked(), true);
    QCOMPARE(QSettings().value("LineStatusStopLocked").toBool(), true);
    QCOMPARE(QSettings().value("PowerSaveTime").toInt(), (Writes - 1) % 3);
}

// ---------------------------------------------------------------------------
// Touch listener
// ---------------------------------------------------------------------------

void TestHardware::touchListener_data()
{
    QTest::addColumn<bool>("touchEnabled");
    QTest::addColumn<bool>("standby");
    QTest::addColumn<int>("eventType");
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<int>("begins");
    QTest::addColumn<int>("ends");

    const int touchBegin = QEvent::TouchBegin;
    const int touchEnd = QEvent::TouchEnd;
    const int mousePress = QEvent::MouseButtonPress;
    const int mouseRelease = QEvent::MouseButtonRelease;
    QTest::newRow("touch on, touch press") << true << false << touchBegin << false << 1 << 0;
    QTest::newRow("touch on, touch release") << true << false << touchEnd << false << 0 << 1;
    QTest::newRow("touch on, mouse press") << true << false << mousePress << false << 1 << 0;
    QTest::newRow("touch on, mouse release") << true << false << mouseRelease << false << 0 << 1;
    QTest::newRow("touch off, touch press swallowed") << false << false << touchBegin << true << 0 << 0;
    QTest::newRow("touch off, mouse press passes silently") << false << false << mousePress << false << 0 << 0;
    QTest::newRow("standby, touch press told then swallowed") << true << true << touchBegin << true << 1 << 0;
    QTest::newRow("standby, mouse press") << true << true << mousePress << false << 1 << 0;
}

void TestHardware::touchListener()
{
    QFETCH(bool, touchEnabled);
    QFETCH(bool, standby);
    QFETCH(int, eventType);
    QFETCH(bool, filtered);
    QFETCH(int, begins);
    QFETCH(int, ends);

    auto hw = makeHw();
    hw->loadSettings();
    hw->setTouchEnabled(touchEnabled);
    hw->setIsInStandby(standby);
    QObject target;
    hw->touchListenerListenTo(&target);
    hw->touchListenerListenTo(nullptr);
    QSignalSpy began(hw.get(), &SystemHw::touchBegin);
    QSignalSpy ended(hw.get(), &SystemHw::touchEnd);

    std::unique_ptr<QEvent> event;
    const auto type = QEvent::Type(eventType);
    if (type == QEvent::TouchBegin || type == QEvent::TouchEnd)
        event = std::make_unique<QTouchEvent>(type);
    else
        event = std::make_unique<QMouseEvent>(type, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                                              Qt::NoModifier);
    QCOMPARE(hw->touchListener()->eventFilter(&target, event.get()), filtered);
    QCOMPARE(began.count(), begins);
    QCOMPARE(ended.count(), ends);
}

void TestHardware::disabledTouch()
{
    qApp->setProperty("DISABLE_TOUCH", true);
    TouchListener listener;
    qApp->setProperty("DISABLE_TOUCH", QVariant());
    QVERIFY(listener.isDisabled());
    QSignalSpy began(&listener, &TouchListener::touchBegin);
    QSignalSpy keys(&listener, &TouchListener::keyPress);
    QTouchEvent touch(QEvent::TouchBegin);
    QVERIFY(listener.eventFilter(this, &touch));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QVERIFY(!listener.eventFilter(this, &key));
    QCOMPARE(began.count(), 0);
    QCOMPARE(keys.count(), 1);
    QVERIFY(!TouchListener().isDisabled());
}

// ---------------------------------------------------------------------------
// Wi-Fi
// ---------------------------------------------------------------------------

void TestHardware::wifiRecords()
{
    auto hw = makeHw();
    hw->loadSettings();
    QCOMPARE(hw->getWifiData("Net", "networkPrefixLength").toInt(), 24);
    QVERIFY(!hw->getWifiData("Net", "colour").isValid());
    // A read creates the record in memory only.
    QVERIFY(!QSettings().contains("WifiData"));
    hw->setWifiData("Net", "isStatic", true);
    QCOMPARE(QSettings().value("WifiData").toString(),
             QStringLiteral(R"([{"ipAddress":"","isStatic":true,"key":"Net","networkPrefixLength":24}])"));
    hw->setWifiData("Alpha", "colour", "red");
    QVERIFY(QSettings().value("WifiData").toString().startsWith(QStringLiteral(R"([{"ipAddress":"","isStatic":false,"key":"Alpha")")));
    QCOMPARE(hw->getListWifiNetwork().size(), 4);
    QCOMPARE(hw->getListWifiNetwork().at(2).toMap().value("SSID").toString(), QStringLiteral("GuestHotspot"));
    QCOMPARE(hw->getListWifiNetwork().at(2).toMap().value("Selected").toBool(), true);
}

void TestHardware::wifiDataLoading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("records");
    QTest::addColumn<bool>("isStatic");
    QTest::addColumn<int>("prefix");

    QTest::newRow("static record") << R"([{"ipAddress":"10.1.1.1","isStatic":true,"key":"Net","networkPrefixLength":16}])"
                                   << 1 << true << 16;
    QTest::newRow("no prefix gives 0") << R"([{"key":"Net","ipAddress":"10.1.1.1"}])" << 1 << false << 0;
    QTest::newRow("not a bool, not a number") << R"([{"key":"Net","isStatic":"yes","networkPrefixLength":"8"}])"
                                              << 1 << false << 0;
    QTest::newRow("later element wins") << R"([{"key":"Net","networkPrefixLength":8},{"key":"Net","networkPrefixLength":9}])"
                                        << 1 << false << 9;
    QTest::newRow("not JSON") << "{broken" << 0 << false << -1;
    QTest::newRow("an object, not a list") << R"({"key":"Net"})" << 0 << false << -1;
}

void TestHardware::wifiDataLoading()
{
    QFETCH(QString, text);
    QFETCH(int, records);
    QFETCH(bool, isStatic);
    QFETCH(int, prefix);

    QSettings().setValue("WifiData", text);
    auto hw = makeHw();
    hw->setWifiData("Old", "ipAddress", "1.2.3.4");
    QSettings().setValue("WifiData", text);
    hw->loadSettings();
    QCOMPARE(hw->wifiRecords().size(), records);
    if (records == 0)
        return;
    QCOMPARE(hw->wifiRecords().value("Net").isStatic, isStatic);
    QCOMPARE(hw->wifiRecords().value("Net").networkPrefixLength, prefix);
}

void TestHardware::passwordsNeverInTheClear()
{
    const QStringList secrets = {"rec0rd-pass-1", "t4ble-pass-2", "race-rec-pass-3", "race-table-pass-4"};
    MemoryParameterStore race;
    {
        auto hw = makeHw();
        hw->loadSettings();
        hw->setWifiData("Net", "password", secrets.at(0));
        hw->setWifiPassword("Cafe", secrets.at(1));
        QCOMPARE(hw->getWifiData("Net", "password").toString(), secrets.at(0));
        QCOMPARE(hw->getWifiPassword("Cafe"), secrets.at(1));

        // A race that carries passwords plants none.
        MemoryParameterStore incoming;
        incoming.rows.insert("WifiData",
                             QStringLiteral(R"([{"key":"Net","password":"%1"},{"key":"Remote","password":"%1"}])")
                                 .arg(secrets.at(2)));
        incoming.rows.insert("WifiPasswords", QStringLiteral(R"({"Cafe":"%1","Evil":"%1"})").arg(secrets.at(3)));
        hw->loadRaceParameters(incoming);
        QCOMPARE(hw->getWifiData("Net", "password").toString(), secrets.at(0));
        QCOMPARE(hw->getWifiData("Remote", "password").toString(), QString());
        QCOMPARE(hw->getWifiPassword("Cafe"), secrets.at(1));
        QCOMPARE(hw->getWifiPassword("Evil"), QString());

        hw->saveRaceParameters(race);
        hw->resetToDefault();
        hw->saveRaceParameters(race);
    }
    const QString settings = settingsText();
    QVERIFY(settings.contains(QStringLiteral("WifiData")));
    QString raceText;
    for (auto it = race.rows.cbegin(); it != race.rows.cend(); ++it)
        raceText += it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n');
    const QString log = capturedMessages().join(QLatin1Char('\n'));
    for (const QString &secret : secrets) {
        QVERIFY2(!settings.contains(secret), qPrintable(secret));
        QVERIFY2(!raceText.contains(secret), qPrintable(secret));
        QVERIFY2(!log.contains(secret), qPrintable(secret));
    }
    for (auto it = m_secrets.cbegin(); it != m_secrets.cend(); ++it) {
        QVERIFY(it.value() != secrets.at(2));
        QVERIFY(it.value() != secrets.at(3));
    }
}

void TestHardware::refusedPasswordKeptNowhere()
{
    const QString secret = QStringLiteral("n0where-to-go");
    auto hw = makeHw(true);
    hw->loadSettings();
    hw->setWifiData("Net", "password", secret);
    hw->setWifiPassword("Cafe", secret);
    QCOMPARE(hw->getWifiData("Net", "password").toString(), QString());
    QCOMPARE(hw->getWifiPassword("Cafe"), QString());
    const QString log = capturedMessages().join(QLatin1Char('\n'));
    QVERIFY(log.contains(QStringLiteral("Wi-Fi password of Net not kept by the secret store")));
    QVERIFY(!log.contains(secret));
    QVERIFY(!settingsText().contains(secret));
    QVERIFY(m_secrets.isEmpty());
}

void TestHardware::passwordsMovedOutOfSettings()
{
    {
        QSettings settings;
        settings.setValue("WifiData", R"([{"key":"Net","password":"old-rec-pass","isStatic":true}])");
        settings.setValue("WifiPasswords", R"({"Cafe":"old-table-pass","Empty":""})");
    }
    auto hw = makeHw();
    hw->loadSettings();
    QCOMPARE(hw->getWifiData("Net", "password").toString(), QStringLiteral("old-rec-pass"));
    QCOMPARE(hw->getWifiData("Net", "isStatic").toBool(), true);
    QCOMPARE(hw->getWifiPassword("Cafe"), QStringLiteral("old-table-pass"));
    QVERIFY(!QSettings().contains("WifiPasswords"));
    const QString settings = settingsText();
    QVERIFY(!settings.contains(QStringLiteral("old-rec-pass")));
    QVERIFY(!settings.contains(QStringLiteral("old-table-pass")));
}

// ---------------------------------------------------------------------------
// Drives, radio devices, fixed readings
// ---------------------------------------------------------------------------

void TestHardware::drives()
{
    auto hw = makeHw();
    QSignalSpy changed(hw.get(), &SystemHw::devicesConnectedChanged);
    m_roots = {"/"};
    // The baseline starts empty.
    hw->checkForDriveChanges();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(hw->drives(), QStringList {"/"});
    hw->checkForDriveChanges();
    QCOMPARE(changed.count(), 1);

    m_roots << "/media/user/STICK";
    hw->checkForDriveChanges();
    QCOMPARE(changed.count(), 2);
    QCOMPARE(hw->drives().size(), 2);
    hw->checkForDriveChanges();
    QCOMPARE(changed.count(), 2);

    // One out, another in: same count, different roots.
    m_roots = {"/", "/media/user/OTHER"};
    hw->checkForDriveChanges();
    QCOMPARE(changed.count(), 3);
    hw->mountedVolumes();
    hw->checkForDriveChanges();
    QCOMPARE(changed.count(), 3);
}

void TestHardware::mountedVolumes()
{
    auto hw = makeHw();
    m_volumes = {{"/", "/", "root", "ext4", true},
                 {"/media/user/STICK", "STICK", "STICK", "vfat", true},
                 {"/proc", "/proc", "", "", true},
                 {"/broken", "broken", "", "ext4", false}};
    const QVariantList list = hw->mountedVolumes();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).toMap().value("DisplayName").toString(), QStringLiteral("/"));
    QCOMPARE(list.at(1).toMap().value("DisplayName").toString(), QStringLiteral("/media/user/STICK STICK"));
    QCOMPARE(list.at(1).toMap().value("Name").toString(), QStringLiteral("STICK"));
    QCOMPARE(list.at(1).toMap().value("RootPath").toString(), QStringLiteral("/media/user/STICK"));

    // The system's own source offers "/" at least.
    SystemVolumeSource system;
    QVERIFY(system.driveRoots().contains(QStringLiteral("/")));
}

void TestHardware::radioDeviceNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("brisel500");
    QTest::addColumn<bool>("noRadio");
    QTest::addColumn<bool>("light");

    QTest::newRow("OBR") << "OBR7" << "Orbelo" << false << false << false;
    QTest::newRow("BRL1") << "BRL1234" << "Brisel 500mW" << true << false << false;
    QTest::newRow("BRL") << "BRL2345" << "Brisel" << false << false << false;
    QTest::newRow("PDK") << "PDK9" << "Pendrel" << false << false << false;
    QTest::newRow("LMK002") << "LMK0021" << "Lumask (No Radio)" << false << true << false;
    QTest::newRow("LMK004") << "LMK0040" << "Lumask (Light)" << false << false << true;
    QTest::newRow("LMK") << "LMK003" << "Lumask" << false << false << false;
    QTest::newRow("lower case") << "pdk1" << "pdk1" << false << false << false;
    QTest::newRow("empty") << "" << "" << false << false << false;
}

void TestHardware::radioDeviceNames()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFETCH(bool, brisel500);
    QFETCH(bool, noRadio);
    QFETCH(bool, light);
    auto hw = makeHw();
    QCOMPARE(SystemHw::radioDeviceDisplayName(name), shown);
    QCOMPARE(hw->getIsBrisel500(name), brisel500);
    QCOMPARE(hw->getIsLumaskNoRadio(name), noRadio);
    QCOMPARE(hw->getIsLumaskLight(name), light);
}

void TestHardware::fixedReadings()
{
    auto hw = makeHw();
    const QVariantMap voltages = hw->getVoltageData();
    QCOMPARE(voltages.size(), 12);
    QCOMPARE(voltages.value("AdcTimingLap").toString(), QStringLiteral("0.06"));
    QCOMPARE(voltages.value("AdcTimingAuxLow").toString(), QStringLiteral("0.00"));
    QCOMPARE(voltages.value("AdcTimingStopHigh").toString(), QStringLiteral("0.10"));
    QCOMPARE(hw->checkADCVoltageChanged(), false);
    QCOMPARE(hw->getEthernetList(), QVariantList());
    QCOMPARE(hw->audioOutputs().size(), 12);
    QCOMPARE(hw->getMaxBrightness(), quint16(10));
    // No outside script runs and no process is signalled.
    hw->startTouchLog();
    hw->stopTouchLog();
    hw->stopTouchLog();
    QCOMPARE(hw->getIsLinkActive("eth0"), true);
    QCOMPARE(hw->getNetworkSetting("wlan0").value("Interface").toString(), QStringLiteral("wlan0"));
}

// ---------------------------------------------------------------------------
// GPS and status readings
// ---------------------------------------------------------------------------

void TestHardware::gpsSyncMode()
{
    GPS gps;
    gps.setSyncMode(GPS::GPS_SYNC_CONTINUOUS);
    QVERIFY(gps.isSynchedByCountinuos());
    QVERIFY(gps.isEnabled());
    QStringList order;
    connect(&gps, &GPS::isValidChanged, this, [&order]() { order << "isValidChanged"; });
    connect(&gps, &GPS::isSynchedByCountinuosChanged, this, [&order]() { order << "isSynchedByCountinuosChanged"; });
    connect(&gps, &GPS::syncModeChanged, this, [&order]() { order << "syncModeChanged"; });
    connect(&gps, &GPS::isEnabledChanged, this, [&order]() { order << "isEnabledChanged"; });
    gps.setSyncMode(GPS::GPS_SYNC_ONE_TIME);
    QCOMPARE(order, (QStringList {"isValidChanged", "isSynchedByCountinuosChanged", "syncModeChanged", "isEnabledChanged"}));
    QVERIFY(!gps.isSynchedByCountinuos());
    order.clear();
    QSettings().remove("GPSSyncMode");
    gps.setSyncMode(GPS::GPS_SYNC_ONE_TIME);
    QVERIFY(order.isEmpty());
    QVERIFY(!QSettings().contains("GPSSyncMode"));

    gps.setSyncMode(GPS::GPS_SYNC_NONE);
    QVERIFY(!gps.isEnabled());
    QSignalSpy enabled(&gps, &GPS::isEnabledChanged);
    gps.setIsShowSatellites(true);
    QVERIFY(gps.isEnabled());
    QCOMPARE(enabled.count(), 0);
    gps.setIsShowSatellites(false);
    gps.setIsInCalibrationMenu(true);
    QVERIFY(gps.isEnabled());
    // Outside the enumeration: kept, never continuous, not in use.
    gps.setIsInCalibrationMenu(false);
    gps.setSyncMode(7);
    QCOMPARE(int(gps.syncMode()), 7);
    QVERIFY(!gps.isEnabled());
    QVERIFY(!gps.isSynchedByCountinuos());
}

void TestHardware::gpsLoadAndReset()
{
    QSettings().setValue("GPSSyncMode", 2);
    QSettings().setValue("GPSTimeZoneShift", 330);
    GPS gps;
    QSignalSpy mode(&gps, &GPS::syncModeChanged);
    QSignalSpy zone(&gps, &GPS::timeZoneShiftChanged);
    gps.loadSettings();
    QCOMPARE(gps.syncMode(), GPS::GPS_SYNC_CONTINUOUS);
    QVERIFY(gps.isSynchedByCountinuos());
    QCOMPARE(gps.timeZoneShift(), 330);
    QCOMPARE(mode.count(), 1);
    QCOMPARE(zone.count(), 0);
    gps.resetToDefault();
    QCOMPARE(gps.syncMode(), GPS::GPS_SYNC_NONE);
    QCOMPARE(gps.timeZoneShift(), 0);
    QCOMPARE(QSettings().value("GPSSyncMode").toInt(), 0);
    QCOMPARE(QSettings().value("GPSTimeZoneShift").toInt(), 0);
    QVERIFY(!gps.isValid());
    QVERIFY(!gps.locLat().isValid());
}

void TestHardware::gpsSatellites()
{
    GPS gps;
    QSignalSpy count(&gps, &GPS::satCountChanged);
    QSignalSpy used(&gps, &GPS::usedChanged);
    QSignalSpy average(&gps, &GPS::avgCNOChanged);
    QSignalSpy update(&gps, &GPS::lastUpdateChanged);
    const QVariantList all = gps.refreshSatellitesStatus(false);
    QCOMPARE(all.size(), 10);
    int usedCount = 0;
    for (const QVariant &entry : all) {
        const QVariantMap map = entry.toMap();
        QVERIFY(map.value("CNO").toInt() >= 0 && map.value("CNO").toInt() < 70);
        QVERIFY((map.value("QualitInd").toInt() & ~100) == 0);
        usedCount += map.value("Used").toBool() ? 1 : 0;
    }
    QCOMPARE(used.last().at(0).toString(), QString::number(usedCount));
    QCOMPARE(count.last().at(0).toString(), QStringLiteral("10"));
    QVERIFY(average.last().at(0).toString().contains(QLatin1Char('.')));
    QCOMPARE(update.count(), 1);
    for (int i = 0; i < 5; ++i) {
        const QVariantList inUse = gps.refreshSatellitesStatus(true);
        for (const QVariant &entry : inUse)
            QVERIFY(entry.toMap().value("Used").toBool());
        QCOMPARE(used.last().at(0).toString(), QString::number(inUse.size()));
        QCOMPARE(count.last().at(0).toString(), QStringLiteral("10"));
    }
}

void TestHardware::gpsWarmUp()
{
    GPS gps;
    const int remaining = gps.secondsUntil15Min();
    QVERIFY(remaining > 0 && remaining <= GPS::WarmUpSeconds);
}

void TestHardware::systemStatus()
{
    SystemStatus status;
    QCOMPARE(status.battVoltage(), QStringLiteral("8030"));
    QCOMPARE(status.battCurrent(), QStringLiteral("-248"));
    QCOMPARE(status.pwrSupplyVoltage(), QStringLiteral("20695"));
    QCOMPARE(status.calibDAC(), QStringLiteral("33318"));
    QCOMPARE(status.calibRTC(), QString());
    QCOMPARE(status.metaObject()->propertyCount() - QObject::staticMetaObject.propertyCount(), 13);
}

// ---------------------------------------------------------------------------
// Hardware helper classes
// ---------------------------------------------------------------------------

void TestHardware::version()
{
    QCOMPARE(BizHW::getVersion(), QStringLiteral("0.8.0"));
    QCOMPARE(BizHW::getBuildDate(), QDate(2026, 11, 30));
}

void TestHardware::timer10ms()
{
    BizHW::Timer10ms timer;
    QCOMPARE(timer.timerType(), Qt::PreciseTimer);
    QCOMPARE(timer.interval(), 10);
    QSignalSpy ticks(&timer, &BizHW::Timer10ms::timeout);
    timer.start();
    QTRY_VERIFY(ticks.count() >= 3);
    timer.stop();
    QVERIFY(!timer.isActive());
    const int stopped = ticks.count();
    QTest::qWait(40);
    QCOMPARE(ticks.count(), stopped);
    timer.start();
    QVERIFY(timer.isActive());
    QTRY_VERIFY(ticks.count() > stopped);
}

void TestHardware::helperClasses()
{
    QTemporaryDir dir;
    BizHW::BizFSChecker checker(QDir(dir.path() + QStringLiteral("/missing")), QDir());
    QSignalSpy checked(&checker, &BizHW::BizFSChecker::checked);
    QVERIFY(checker.check());
    QCOMPARE(checked.count(), 0);
    BizHW::BizFSChecker real(QDir(dir.path()), QDir());
    QCOMPARE(real.root().path(), QDir(dir.path()).canonicalPath());

    QCOMPARE(BizHW::BizLED::deviceName(BizHW::BizLED::STATUS_GREEN), QStringLiteral("pca963x:led_green"));
    QCOMPARE(QString::fromLatin1(QMetaEnum::fromType<BizHW::BizLED::Leds>().valueToKey(BizHW::BizLED::STATUS_BLUE)),
             QStringLiteral("STATUS_BLUE"));
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << BizHW::BizLED::STATUS_BLUE << qint32(42);
    }
    QDataStream in(bytes);
    BizHW::BizLED::Leds first = BizHW::BizLED::STATUS_RED;
    BizHW::BizLED::Leds second = BizHW::BizLED::STATUS_GREEN;
    in >> first >> second;
    QCOMPARE(first, BizHW::BizLED::STATUS_BLUE);
    QCOMPARE(second, BizHW::BizLED::STATUS_RED);

    BizHW::BizMassStorage storage;
    QCOMPARE(storage.property("connection").toBool(), false);
    BizHW::BizDisplay display;
    BizHW::BizLED led;
    Q_UNUSED(display)
    Q_UNUSED(led)
}

QTEST_MAIN(TestHardware)
#include "tst_hardware.moc"
