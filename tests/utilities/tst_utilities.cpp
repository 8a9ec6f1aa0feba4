#include "application.h"
#include "runningrace.h"
#include "timecontext.h"
#include "utils.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Vq::Kov3::UI;

class TestUtilities : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void configurationNames_data();
    void configurationNames();
    void programNames();
    void logicalChannels_data();
    void logicalChannels();
    void shortLabels_data();
    void shortLabels();
    void timeAbbreviations_data();
    void timeAbbreviations();
    void forerunner_data();
    void forerunner();
    void channelMaps();

    void rounding();
    void files();
    void copyFile();
    void addresses_data();
    void addresses();
    void layeredSvg();
    void grabWithoutWindow();
};

void TestUtilities::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvix"));
    QCoreApplication::setApplicationVersion(QStringLiteral("3.0.0"));
    QSettings().clear();
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), nullptr);
    application->createRawEventsLists();
}

void TestUtilities::cleanupTestCase()
{
    application->deleteVars();
    application.reset();
}

void TestUtilities::configurationNames_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("SI_AS") << "SI_AS" << "Alpine Ski";
    QTest::newRow("SI_TW fixed") << "SI_TW" << "Speed/Telwah";
    QTest::newRow("SS_BA fixed") << "SS_BA" << "Baloon";
    QTest::newRow("SJ_AP fixed") << "SJ_AP" << "Airplane";
    QTest::newRow("PC_AS composed") << "PC_AS" << "Vintage cars - Multi lines";
    QTest::newRow("AS_AS") << "AS_AS" << "Vintage cars";
    QTest::newRow("AS_A1") << "AS_A1" << "Vintage cars - Single line";
    QTest::newRow("SW_AS") << "SW_AS" << "Automatic 2 sides + Start";
    QTest::newRow("ST_ST") << "ST_ST" << "Standard";
    QTest::newRow("BK_ST") << "BK_ST" << "Standard";
    QTest::newRow("BK_NO unnamed") << "BK_NO" << "";
    QTest::newRow("lower case") << "si_as" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("unknown") << "ZZ_ZZ" << "";
}

void TestUtilities::configurationNames()
{
    QFETCH(QString, code);
    QTEST(Utils::getConfigurationName(code), "name");
}

void TestUtilities::programNames()
{
    const QStringList codes = {"SI", "GS", "PC", "SS", "SJ", "PS", "DT", "SW", "TL", "AS", "VT", "ST", "BK"};
    const QStringList names = {"Single Starts",   "Group Starts", "PC-Online",    "Simple Stopwatch",
                               "Show Jumping",    "Parallel Slalom", "Dual Timer", "Swimming",
                               "Training Light",  "Vintage Cars", "Vintage Cars Training", "Stopwatch", "Backup"};
    for (int i = 0; i < codes.size(); ++i)
        QCOMPARE(Utils::getProgramName(codes[i]), names[i]);
    QCOMPARE(Utils::getProgramName(QStringLiteral("XX")), QString());
    QCOMPARE(Utils::getProgramName(QStringLiteral("st")), QString());
}

void TestUtilities::logicalChannels_data()
{
    QTest::addColumn<uint>("channel");
    QTest::addColumn<QString>("name");
    QTest::newRow("start") << 0u << "C0";
    QTest::newRow("lap 1") << 1u << "C3";
    QTest::newRow("lap 3") << 3u << "C2";
    QTest::newRow("lap 8") << 8u << "C9";
    QTest::newRow("lap 9") << 9u << "";
    QTest::newRow("stop") << 65535u << "C1";
    QTest::newRow("aux") << 65534u << "";
}

void TestUtilities::logicalChannels()
{
    QFETCH(uint, channel);
    QTEST(Utils::getLogicalChannelString(channel), "name");
    QTEST(Utils::getLogicalChannelForOrbeloForm(channel), "name");
}

void TestUtilities::shortLabels_data()
{
    QTest::addColumn<uint>("channel");
    QTest::addColumn<int>("programKind");
    QTest::addColumn<QString>("label");
    QTest::newRow("start") << 0u << 10 << "STA";
    QTest::newRow("stop") << 65535u << 10 << "STO";
    QTest::newRow("aux") << 65534u << 10 << "AUX";
    QTest::newRow("generic lap") << 65526u << 10 << "L G";
    QTest::newRow("manual") << 65525u << 10 << "MAN";
    QTest::newRow("countdown") << 65524u << 10 << "CND";
    QTest::newRow("missed gate") << 65521u << 10 << "MIG";
    QTest::newRow("lap added") << 65519u << 10 << "+";
    QTest::newRow("lap removed") << 65518u << 10 << "-";
    QTest::newRow("start pad") << 65517u << 10 << "SPD";
    QTest::newRow("lap 1") << 1u << 10 << "L 1";
    QTest::newRow("lap 12") << 12u << 10 << "L12";
    QTest::newRow("lap 105") << 105u << 10 << "L 5";
    QTest::newRow("last lap") << 61440u << 10 << "L40";
    QTest::newRow("beyond laps") << 61441u << 10 << "";
    QTest::newRow("no channel") << 65531u << 10 << "";
    QTest::newRow("not assigned") << 65533u << 10 << "";
    QTest::newRow("trial") << 3u << 9 << "T 3";
}

void TestUtilities::shortLabels()
{
    QFETCH(uint, channel);
    QFETCH(int, programKind);
    auto race = QSharedPointer<RunningRace>::create();
    race->setProgramKind(programKind);
    application->setRunningRace(race);
    QTEST(Utils::getShortLogicalChannelString(channel), "label");
    application->setRunningRace(nullptr);
    if (programKind != 9)
        QTEST(Utils::getShortLogicalChannelString(channel), "label");
}

void TestUtilities::timeAbbreviations_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("RT de") << "de_DE" << "RT" << "LZ";
    QTest::newRow("IT de") << "de_DE" << "IT" << "ZW";
    QTest::newRow("RT it") << "it_IT" << "RT" << "TN";
    QTest::newRow("FT es") << "es_ES" << "FT" << "TL";
    QTest::newRow("ST fr") << "fr_FR" << "ST" << "ST";
    QTest::newRow("RT en") << "en_EN" << "RT" << "RT";
    QTest::newRow("RT zh") << "zh_CN" << "RT" << "RT";
    QTest::newRow("unknown de") << "de_DE" << "XX" << "XX";
    QTest::newRow("lower case de") << "de_DE" << "rt" << "rt";
}

void TestUtilities::timeAbbreviations()
{
    QFETCH(QString, language);
    QFETCH(QString, input);
    application->setCurrentLanguage(language);
    QTEST(Utils::translateTimeAbbreviation(input), "output");
    application->setCurrentLanguage(QStringLiteral("en_EN"));
}

void TestUtilities::forerunner_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("isForerunner");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::newRow("fits") << "Ann" << 10 << false << "Ann       " << 3;
    QTest::newRow("cut in word") << "John Smith" << 7 << false << "John S." << 7;
    QTest::newRow("single letter dropped") << "John Smith" << 6 << false << "John  " << 6;
    QTest::newRow("cut at blank") << "John Smith" << 4 << false << "John" << 4;
    QTest::newRow("width 2") << "Bob" << 2 << false << "B." << 2;
    QTest::newRow("width 0") << "Bob" << 0 << false << "" << 0;
    QTest::newRow("negative width") << "Bob" << -3 << false << "" << 0;
    QTest::newRow("forerunner") << "Bob" << 12 << true << "Forerunner  " << 10;
}

void TestUtilities::forerunner()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(bool, isForerunner);
    QString text;
    const int result = Utils::getForerunnerString(name, text, width, isForerunner);
    QTEST(text, "text");
    QTEST(result, "result");
}

void TestUtilities::channelMaps()
{
    QMap<int, int> map;
    Utils::setDefaultPhysic2Logic(&map);
    QCOMPARE(map.size(), 577);
    QCOMPARE(map.value(562), 3);
    QCOMPARE(map.value(561), 65535);
    QCOMPARE(map.value(189), 13);
    QCOMPARE(map.value(190), 65526);
    QCOMPARE(map.value(191), 65535);
    QCOMPARE(map.value(16), 65533);
    QCOMPARE(map.value(3), 65535);
    QCOMPARE(map.value(298), 10);
    QCOMPARE(map.value(299), 65535);
    QCOMPARE(map.value(300), 65533);
    QCOMPARE(map.value(559), 65535);
    QCOMPARE(Utils::logicalChannelFromByte(251), 65531);
    QCOMPARE(Utils::logicalChannelFromByte(255), 65535);
    QCOMPARE(Utils::logicalChannelFromByte(7), 7);

    // The wired pod assignments go to the pods' radio channels.
    Utils::copyOrbenoLogicalChannelToOrbeloRadio(); // no race: nothing happens
    auto race = QSharedPointer<RunningRace>::create();
    application->setRunningRace(race);
    race->setPhysic2Logic(16 + 16 * 2 + 3, 7);
    race->setPhysic2Logic(296 + 16 * 2, 1);
    Utils::copyOrbenoLogicalChannelToOrbeloRadio();
    QCOMPARE(race->getPhysic2Logic(288 + 16 * 2 + 3), 7);
    QCOMPARE(race->getPhysic2Logic(296 + 16 * 2), 65533);
    QCOMPARE(race->getPhysic2Logic(299 + 16 * 9), 65533);
    application->setRunningRace(nullptr);
}

void TestUtilities::rounding()
{
    QCOMPARE(Utils::round(2.5, 0), 3.0);
    QCOMPARE(Utils::round(-1.5), -2.0);
    QCOMPARE(Utils::round(1.2345, 2), 1.23);
    QCOMPARE(Utils::roundPenalty(1.2345), 1.2345);
    QCOMPARE(Utils::getPenaltyPrecision(), 0);
    RaceTimeParameters parameters;
    parameters.pointPrecision = 5000;
    TimeContext::setRunningRace(std::make_shared<const RaceTimeParameters>(parameters));
    QCOMPARE(Utils::roundPenalty(1.2345), 1.2);
    parameters.pointPrecision = 50000;
    TimeContext::setRunningRace(std::make_shared<const RaceTimeParameters>(parameters));
    QCOMPARE(Utils::roundPenalty(1.2345), 1.0);
    QCOMPARE(Utils::getPenaltyPrecision(), 5);
    TimeContext::setRunningRace(nullptr);

    QVERIFY(Utils::isEqual(0.1 + 0.2, 0.3));
    QVERIFY(!Utils::isEqual(0.1, 0.1001));
    QVERIFY(Utils::isEqual(boost::optional<double>(), boost::optional<double>()));
    QVERIFY(!Utils::isEqual(boost::optional<double>(), boost::optional<double>(0.0)));
    QCOMPARE(Utils::secondsToTicks(0.00001), qint64(1));
    QCOMPARE(Utils::secondsToTicks(-0.00001), qint64(-1));
    QCOMPARE(Utils::secondsToTicksAbs(-2.0), qint64(100000));
    QCOMPARE(Utils::secondsToTicksAbs(boost::none), qint64(0));
}

void TestUtilities::files()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("a/b"));
    QVERIFY(!Utils::existsDir(folder));
    QVERIFY(Utils::makeDir(folder));
    QVERIFY(!Utils::makeDir(folder));
    QVERIFY(Utils::existsDir(folder));
    QVERIFY(Utils::dirExists(folder));
    const QString file = dir.filePath(QStringLiteral("a/b/f.txt"));
    QVERIFY(!Utils::deleteFile(file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    QVERIFY(Utils::fileExists(file));
    QVERIFY(!Utils::existsDir(file));
    // A folder that still holds a file stays.
    QVERIFY(!Utils::deleteDir(folder));
    QVERIFY(Utils::deleteFile(file));
    QVERIFY(Utils::deleteDir(folder));
    QVERIFY(!Utils::dirExists(folder));
    QVERIFY(!Utils::fileExists(QString()));
}

void TestUtilities::copyFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("race.qvb"));
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("race data");
    f.close();
    QVERIFY(!Utils::copyFile(source, source));
    // The same file under another spelling is refused, and left alone.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("sub"))));
    QVERIFY(!Utils::copyFile(source, dir.filePath(QStringLiteral("sub/../race.qvb"))));
    QVERIFY(!Utils::copyFile(source, dir.path() + QStringLiteral("//race.qvb")));
    QVERIFY(QFile::exists(source));

    const QString dest = dir.filePath(QStringLiteral("sub/copy.qvb"));
    QVERIFY(Utils::copyFile(source, dest));
    QFile copy(dest);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("race data"));
    copy.close();
    // An existing destination is replaced.
    QVERIFY(Utils::copyFile(source, dest));
    QVERIFY(!Utils::copyFile(dir.filePath(QStringLiteral("missing")), dest));
    QVERIFY(QFile::exists(dest));
}

void TestUtilities::addresses_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("output");
    QTest::newRow("mask 24") << "netmaskToPrefixLength" << QVariant("255.255.255.0") << QVariant(24);
    QTest::newRow("mask 0") << "netmaskToPrefixLength" << QVariant("0.0.0.0") << QVariant(0);
    QTest::newRow("mask 32") << "netmaskToPrefixLength" << QVariant("255.255.255.255") << QVariant(32);
    QTest::newRow("mask gap") << "netmaskToPrefixLength" << QVariant("255.255.0.255") << QVariant(-1);
    QTest::newRow("mask v6 text") << "netmaskToPrefixLength" << QVariant("ffff::") << QVariant(-1);
    QTest::newRow("mask garbage") << "netmaskToPrefixLength" << QVariant("abc") << QVariant(-1);
    QTest::newRow("prefix 20") << "prefixLengthToNetmask" << QVariant(20) << QVariant("255.255.240.0");
    QTest::newRow("prefix 0") << "prefixLengthToNetmask" << QVariant(0) << QVariant("0.0.0.0");
    QTest::newRow("prefix 33") << "prefixLengthToNetmask" << QVariant(33) << QVariant("");
    QTest::newRow("v6 mask 64") << "netmaskToPrefixLength6" << QVariant("ffff:ffff:ffff:ffff::") << QVariant(64);
    QTest::newRow("v6 mask gap") << "netmaskToPrefixLength6" << QVariant("ffff:0:ffff::") << QVariant(-1);
    QTest::newRow("v6 mask v4") << "netmaskToPrefixLength6" << QVariant("255.0.0.0") << QVariant(-1);
    QTest::newRow("v6 prefix 64") << "prefixLengthToNetmask6" << QVariant(64) << QVariant("ffff:ffff:ffff:ffff::");
    QTest::newRow("v6 prefix 12") << "prefixLengthToNetmask6" << QVariant(12) << QVariant("fff0::");
    QTest::newRow("v6 prefix 129") << "prefixLengthToNetmask6" << QVariant(129) << QVariant("");
    QTest::newRow("to mask") << "maskConvertFromIPAddress" << QVariant("192.168.1.1") << QVariant("192.168.001.001");
    QTest::newRow("to mask short") << "maskConvertFromIPAddress" << QVariant("10.0.0") << QVariant("");
    QTest::newRow("from mask") << "ipAddressConvertFromMask" << QVariant("192.168.001.001") << QVariant("192.168.1.1");
    QTest::newRow("from mask empty") << "ipAddressConvertFromMask" << QVariant("") << QVariant("0.0.0.0");
}

void TestUtilities::addresses()
{
    QFETCH(QString, function);
    QFETCH(QVariant, input);
    QFETCH(QVariant, output);
    QVariant result;
    if (function == QLatin1String("netmaskToPrefixLength"))
        result = Utils::netmaskToPrefixLength(input.toString());
    else if (function == QLatin1String("prefixLengthToNetmask"))
        result = Utils::prefixLengthToNetmask(input.toInt());
    else if (function == QLatin1String("netmaskToPrefixLength6"))
        result = Utils::netmaskToPrefixLength6(input.toString());
    else if (function == QLatin1String("prefixLengthToNetmask6"))
        result = Utils::prefixLengthToNetmask6(input.toInt());
    else if (function == QLatin1String("maskConvertFromIPAddress"))
        result = Utils::maskConvertFromIPAddress(input.toString());
    else
        result = Utils::ipAddressConvertFromMask(input.toString());
    QCOMPARE(result.toString(), output.toString());
}

void TestUtilities::layeredSvg()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList languages = {"fr_FR", "es_ES", "it_IT", "de_DE", "en_EN"};
    QStringList frames;
    for (const QString &language : languages) {
        QImage image(480, 854, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QString path = dir.filePath(language + QStringLiteral(".png"));
        QVERIFY(image.save(path));
        frames.append(path);
    }
    const QString output = dir.filePath(QStringLiteral("page.svg"));
    Utils::saveLayeredSvg(frames, languages, QStringLiteral("Settings <1>"), {"Menu", "Settings ]]> x"}, output);
    for (const QString &frame : std::as_const(frames))
        QVERIFY(!QFile::exists(frame));

    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.startsWith(QStringLiteral("<svg width=\"")));
    QVERIFY(text.contains(QStringLiteral("viewBox=\"0 0 480 854\"")));
    QVERIFY(text.contains(QStringLiteral("\n  <title>Settings &lt;1&gt;</title>\n")));
    QVERIFY(text.contains(QStringLiteral(">3.0.0</text>")));
    QVERIFY(text.contains(QStringLiteral(">fr es it de en</text>")));
    QVERIFY(text.contains(QStringLiteral("id=\"ribbon\" opacity=\"0.75\"")));
    // Well-formed XML with one layer per language, in order.
    QXmlStreamReader reader(text);
    QStringList layers;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement
            && reader.attributes().value(QStringLiteral("inkscape:groupmode")) == QLatin1String("layer"))
            layers.append(reader.attributes().value(QStringLiteral("inkscape:label")).toString());
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(layers, languages);
}

void TestUtilities::grabWithoutWindow()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shot.png"));
    QVERIFY(!Utils::grabWindow(nullptr, path));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestUtilities)
#include "tst_utilities.moc"
