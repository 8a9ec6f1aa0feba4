// The real program with a weather station on serial port A: its lines are
// averaged and the stop event stored while they arrive carries the weather
// in its Extra.
#include "processhome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTest>

#include <csignal>

class TestClimaProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stopCarriesWeather();
};

void TestClimaProcess::stopCarriesWeather()
{
    testsupport::ProcessHome home;
    // A start and, 4 s later, the stop of bib 8, stored at once.
    const QString impulses = QStringLiteral(
        "every=4000,prg:startAutoSearch=1,prg:stopAutoSearch=1,prg:isStopAutoStore=true,prg:confirmTimeStart=0,"
        "prg:confirmTimeLap=0,prg:confirmTimeStop=0,prg:init,560F,prg:changeBibNumber(1;8),561F");
    auto process = home.start({{QStringLiteral("ORVIX_TEST_ACTION"), QStringLiteral("newRace")},
                               {QStringLiteral("ORVIX_TEST_RACE"),
                                QStringLiteral("holdoff=0,clima:isUsingClimaProbe=true")},
                               {QStringLiteral("ORVIX_TEST_IMPULSES"), impulses}});
    QVERIFY(process->waitForStarted());
    const auto stop = qScopeGuard([&process] {
        ::kill(pid_t(process->processId()), SIGTERM);
        process->waitForFinished(30000);
    });
    QVERIFY2(home.waitFor(QStringLiteral("Test action newRace done"), 60000), qPrintable(home.log().right(3000)));
    const QString database = QRegularExpression(QStringLiteral("Test action newRace done (\\S+)"))
                                 .match(home.log())
                                 .captured(1);

    QTcpSocket station;
    for (int i = 0; i < 100 && station.state() != QAbstractSocket::ConnectedState; ++i) {
        station.connectToHost(QStringLiteral("127.0.0.1"), 21968);
        if (!station.waitForConnected(500))
            QTest::qWait(200);
    }
    QCOMPARE(station.state(), QAbstractSocket::ConnectedState);
    // Two alternating lines: directions 350 and 10 average to north.
    const QByteArray lines[2] = {"\x02Q,350,3.0,x,1012.6,50,-2.0,-6.0,a,b,c,d\r\n",
                                 "\x02Q,10,4.0,x,1012.6,51,-1.5,-6.0,a,b,c,d\r\n"};
    QJsonObject weather;
    for (int i = 0; i < 150 && weather.isEmpty(); ++i) {
        station.write(lines[i % 2]);
        station.write("VCP-RTD200,a,b,-4.5,c,d\r\n");
        station.waitForBytesWritten(1000);
        QTest::qWait(200);
        if (!home.log().contains(QStringLiteral("Test impulses done")))
            continue;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("clima"));
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("SELECT Extra FROM Events WHERE BibNumber = 8 AND LogicalChannel = 65535")));
        if (query.next())
            weather = QJsonDocument::fromJson(query.value(0).toString().toUtf8()).object();
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("clima"));
    QVERIFY2(!weather.isEmpty(), qPrintable(home.log().right(3000)));
    // Around north, whatever the last lines in the window were (a plain mean would say 180).
    const int direction = weather.value(QStringLiteral("WindDirection")).toInt();
    QVERIFY2(direction <= 5 || direction >= 355, qPrintable(QString::number(direction)));
    QCOMPARE(weather.value(QStringLiteral("Pressure")).toInt(), 1013);
    QVERIFY(weather.value(QStringLiteral("Humidity")).toInt() == 50);
    QCOMPARE(float(weather.value(QStringLiteral("SnowTemperature")).toDouble()), -4.5f);
    const double speed = weather.value(QStringLiteral("WindSpeed")).toDouble();
    QVERIFY2(speed >= 3.0 && speed <= 4.0, qPrintable(QString::number(speed)));
}

QTEST_GUILESS_MAIN(TestClimaProcess)
#include "tst_climaprocess.moc"
