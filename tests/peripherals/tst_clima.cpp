// The weather probe: averages of the station's and the probe's samples, the
// sliding window and the staleness rule, the weather keys in the Extra of
// stop events, and the periodic and per-event printouts.
#include "clima.h"
#include "event.h"
#include "printer.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Vq::Kov3::UI;

namespace {

constexpr qint64 Second = 50000;

ClimaSample climaAt(qint64 ticks, int direction = 90, double speed = 2.0, int humidity = 50,
                    double temperature = -1.0)
{
    ClimaSample s;
    s.field1 = direction;
    s.field2 = speed;
    s.field4 = 1013;
    s.field5 = humidity;
    s.field6 = temperature;
    s.field7 = -5.0;
    s.ticks = ticks;
    return s;
}

QSharedPointer<Vq::Kov3::Entities::Event> climaEvent(uint logicalChannel, const QString &extra = QString())
{
    auto event = QSharedPointer<Vq::Kov3::Entities::Event>::create();
    event->setBibNumber(7);
    event->setRun(1);
    event->setLogicalChannel(logicalChannel);
    if (!extra.isNull())
        event->setExtra(extra);
    return event;
}

// A probe in use with a printer whose fragments are kept.
struct ClimaRig
{
    Printer printer;
    Clima clima;
    QString printed;

    ClimaRig()
    {
        printer.setIsEnabled(true);
        clima.setPrinter(&printer);
        clima.setIsUsingClimaProbe(true);
        QObject::connect(&printer, &Printer::newText, [this](const QString &text, bool) { printed += text; });
    }
};

} // namespace

class TestClima : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void averages_data();
    void averages();
    void snowAverage();
    void windowAndStaleness();
    void eventKeys();
    void readBack();
    void periodicPrintout();
    void eventPrintout();
    void labels();
    void settings();
};

void TestClima::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("OrvixTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_clima"));
    QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName()).clear();
}

void TestClima::averages_data()
{
    QTest::addColumn<QList<int>>("directions");
    QTest::addColumn<QList<int>>("humidities");
    QTest::addColumn<QList<double>>("temperatures");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("humidity");
    QTest::addColumn<QString>("temperature");
    QTest::newRow("north across 0") << QList<int> {350, 10} << QList<int> {50, 51} << QList<double> {1.5, 2.0}
                                    << QStringLiteral("0°") << QStringLiteral("50%RU") << QStringLiteral("1.8°C");
    QTest::newRow("east") << QList<int> {80, 100} << QList<int> {40, 40} << QList<double> {-1.5, -2.0}
                          << QStringLiteral("90°") << QStringLiteral("40%RU") << QStringLiteral("-1.8°C");
    // Opposite directions cancel: the latest sample's direction stands.
    QTest::newRow("opposite") << QList<int> {0, 180} << QList<int> {1, 2} << QList<double> {0.0, 0.1}
                              << QStringLiteral("180°") << QStringLiteral("1%RU") << QStringLiteral("0.1°C");
    QTest::newRow("one sample") << QList<int> {359} << QList<int> {99} << QList<double> {-12.3}
                                << QStringLiteral("359°") << QStringLiteral("99%RU") << QStringLiteral("-12.3°C");
}

void TestClima::averages()
{
    QFETCH(QList<int>, directions);
    QFETCH(QList<int>, humidities);
    QFETCH(QList<double>, temperatures);
    QFETCH(QString, direction);
    QFETCH(QString, humidity);
    QFETCH(QString, temperature);
    ClimaRig rig;
    QSignalSpy changed(&rig.clima, &Clima::avgClimaEventChanged);
    QVERIFY(rig.clima.getAvgTemperature().isEmpty());
    for (int i = 0; i < directions.size(); ++i)
        rig.clima.addClimaSample(climaAt(i, directions.at(i), 2.0, humidities.at(i), temperatures.at(i)));
    QCOMPARE(changed.count(), directions.size());
    QCOMPARE(rig.clima.getAvgWindDirection(), direction);
    QCOMPARE(rig.clima.getAvgHumidity(), humidity);
    QCOMPARE(rig.clima.getAvgTemperature(), temperature);
    QCOMPARE(rig.clima.getAvgWindSpeed(), QStringLiteral("2.0m/s"));
    QCOMPARE(rig.clima.getAvgPressure(), QStringLiteral("1013hPa"));
    QCOMPARE(rig.clima.getAvgDewpoint(), QStringLiteral("-5.0°C"));
}

void TestClima::snowAverage()
{
    ClimaRig rig;
    QSignalSpy changed(&rig.clima, &Clima::avgSnowTemperatureChanged);
    rig.clima.addSnowTemperatureSampleAt(-3.0, 0);
    rig.clima.addSnowTemperatureSampleAt(-4.0, 0);
    QCOMPARE(rig.clima.getAvgSnowTemperature(), QStringLiteral("-3.5°C"));
    QCOMPARE(changed.count(), 2);
    QVERIFY(rig.clima.getAvgTemperature().isEmpty());
}

void TestClima::windowAndStaleness()
{
    ClimaRig rig;
    const qint64 t0 = 1000 * Second;
    // One sample a second, a 3 s window: the last 3 s stay after each pass.
    for (int i = 0; i <= 6; ++i) {
        rig.clima.addClimaSample(climaAt(t0 + i * Second, 90, 2.0, 50 + i));
        rig.clima.serviceStepAt(t0 + i * Second);
        QCOMPARE(rig.clima.stationSampleCount(), qMin(i + 1, 4));
    }
    QCOMPARE(rig.clima.getAvgHumidity(), QStringLiteral("54%RU")); // 53..56
    // The newest alone is never dropped by the window, only once it is 5 s old.
    const qint64 last = t0 + 6 * Second;
    rig.clima.serviceStepAt(last + 5 * Second);
    QCOMPARE(rig.clima.stationSampleCount(), 1);
    QCOMPARE(rig.clima.getAvgHumidity(), QStringLiteral("56%RU"));
    QSignalSpy changed(&rig.clima, &Clima::avgClimaEventChanged);
    rig.clima.serviceStepAt(last + 5 * Second + 1);
    QCOMPARE(rig.clima.stationSampleCount(), 0);
    QVERIFY(rig.clima.getAvgHumidity().isEmpty());
    QCOMPARE(changed.count(), 1);
    // The snow list follows the same rules.
    rig.clima.addSnowTemperatureSampleAt(-2.0, last);
    rig.clima.serviceStepAt(last + 6 * Second);
    QCOMPARE(rig.clima.snowSampleCount(), 0);
}

void TestClima::eventKeys()
{
    ClimaRig rig;
    rig.clima.addClimaSample(climaAt(0, 350, 2.5, 50, 1.5));
    rig.clima.addClimaSample(climaAt(0, 10, 2.0, 51, 2.0));
    rig.clima.addSnowTemperatureSampleAt(-4.2, 0);
    auto stop = climaEvent(0xFFFF, QStringLiteral("{\"Other\":\"kept\",\"Humidity\":1}"));
    rig.clima.addClimaToEventInfo(stop);
    const QJsonObject o = QJsonDocument::fromJson(stop->getExtra()->toUtf8()).object();
    QCOMPARE(o.value(QStringLiteral("Other")).toString(), QStringLiteral("kept"));
    QCOMPARE(o.value(QStringLiteral("WindDirection")).toInt(), 0);
    QCOMPARE(o.value(QStringLiteral("Humidity")).toInt(), 50);
    QCOMPARE(float(o.value(QStringLiteral("Temperature")).toDouble()), 1.8f);
    QCOMPARE(float(o.value(QStringLiteral("WindSpeed")).toDouble()), 2.3f);
    QCOMPARE(o.value(QStringLiteral("Pressure")).toInt(), 1013);
    QCOMPARE(float(o.value(QStringLiteral("Dewpoint")).toDouble()), -5.0f);
    QCOMPARE(float(o.value(QStringLiteral("SnowTemperature")).toDouble()), -4.2f);
    // Other channels get nothing; an Extra that is no object becomes one.
    auto lap = climaEvent(1);
    rig.clima.addClimaToEventInfo(lap);
    QVERIFY(!lap->getExtra());
    auto broken = climaEvent(0xFFFF, QStringLiteral("[1,2"));
    rig.clima.addClimaToEventInfo(broken);
    QVERIFY(broken->getExtra()->contains(QStringLiteral("\"Humidity\":50")));
}

void TestClima::readBack()
{
    Clima::Values v;
    QVERIFY(!Clima::readClimaInfo({}, v));
    QVERIFY(!Clima::readClimaInfo(climaEvent(0xFFFF), v));
    QVERIFY(!Clima::readClimaInfo(climaEvent(0xFFFF, QString("")), v));
    QVERIFY(Clima::readClimaInfo(climaEvent(0xFFFF, QStringLiteral("not json")), v));
    QVERIFY(!v.any());
    QVERIFY(Clima::readClimaInfo(climaEvent(0xFFFF, QStringLiteral("{\"Pressure\":990,\"Temperature\":-3.2}")), v));
    QCOMPARE(*v.pressure, 990);
    QCOMPARE(*v.temperature, -3.2f);
    QVERIFY(!v.humidity);
}

void TestClima::periodicPrintout()
{
    ClimaRig rig;
    rig.clima.setRepeatitionTimeClima(60);
    const qint64 t0 = 1000 * Second;
    // Without data nothing is printed and nothing is armed.
    rig.clima.serviceStepAt(t0);
    QVERIFY(rig.printed.isEmpty());
    qint64 now = t0;
    const auto feed = [&rig, &now](qint64 until) {
        for (; now <= until; now += Second) {
            rig.clima.addClimaSample(climaAt(now, 90, 2.0, 50, -12.3));
            rig.clima.serviceStepAt(now);
        }
    };
    feed(t0 + 59 * Second);
    QVERIFY(rig.printed.isEmpty());
    feed(t0 + 60 * Second);
    QVERIFY2(rig.printed.contains(QStringLiteral("*** CLIMATIC DATA ***")), qPrintable(rig.printed));
    QVERIFY(rig.printed.contains(QStringLiteral("Air temp. = -12.3°C")));
    QVERIFY(rig.printed.contains(QStringLiteral("Direction =    90°")));
    QVERIFY(rig.printed.contains(QStringLiteral("Humidity  =    50%RU")));
    QVERIFY(rig.printed.endsWith(QStringLiteral("*************\r\n\r\n")));
    rig.printed.clear();
    feed(t0 + 119 * Second);
    QVERIFY(rig.printed.isEmpty());
    feed(t0 + 120 * Second);
    QCOMPARE(rig.printed.count(QStringLiteral("CLIMATIC")), 1);
}

void TestClima::eventPrintout()
{
    ClimaRig rig;
    rig.clima.isPrintClimaEnabled = true;
    rig.clima.printClimaOfEvent(7, 1, 0xFFFF, climaEvent(0xFFFF, QStringLiteral("{\"Other\":1}")));
    QVERIFY(rig.printed.isEmpty());
    rig.clima.printClimaOfEvent(7, 1, 1, climaEvent(0xFFFF, QStringLiteral("{\"Pressure\":990}")));
    QVERIFY(rig.printed.isEmpty());
    rig.clima.printClimaOfEvent(7, 1, 0xFFFF, climaEvent(0xFFFF, QStringLiteral("{\"Pressure\":990}")));
    QCOMPARE(rig.printed, QStringLiteral("\r\nPressure  =   990hPa\r\n"));
}

void TestClima::labels()
{
    QCOMPARE(Clima::fitLabel(QStringLiteral("Temperature!"), 10), QStringLiteral("Temperatu."));
    QCOMPARE(Clima::fitLabel(QStringLiteral("Air"), 10), QStringLiteral("Air       "));
    QCOMPARE(Clima::fitLabel(QStringLiteral("0123456789"), 10), QStringLiteral("0123456789"));
}

void TestClima::settings()
{
    {
        Clima clima;
        clima.setWindowClimaProbe(7);
        clima.setRepeatitionTimeClima(30);
        clima.setIsUsingClimaProbe(true);
    }
    Clima loaded;
    QSignalSpy using_(&loaded, &Clima::isUsingClimaProbeChanged);
    loaded.loadSettings();
    QCOMPARE(loaded.getWindowClimaProbe(), 7);
    QCOMPARE(loaded.getRepeatitionTimeClima(), qint64(30));
    QVERIFY(loaded.isUsingClimaProbe());
    QCOMPARE(using_.count(), 1);
    loaded.resetToDefault();
    QCOMPARE(loaded.getWindowClimaProbe(), 3);
    QVERIFY(!loaded.isUsingClimaProbe());
    Clima again;
    again.loadSettings();
    QCOMPARE(again.getWindowClimaProbe(), 3);
}

QTEST_GUILESS_MAIN(TestClima)
#include "tst_clima.moc"
