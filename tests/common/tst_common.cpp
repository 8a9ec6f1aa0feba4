#include "constants.h"
#include "logfile.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <boost/assert.hpp>

using namespace Vq::Kov3;
using Common::LogFile;
using Exceptions::VqException;

namespace {
QStringList s_captured;
QtMessageHandler s_qtHandler = nullptr;

void captureHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    s_captured << message;
}

int functionWithCatchSite()
{
    try {
        BOOST_ASSERT_MSG(1 + 1 == 3, "arithmetic is broken");
        return 1;
    } catch (std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "functionWithCatchSite", __FILE__, __LINE__);
    }
    return -1;
}
} // namespace

class TestCommon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void logLine_data();
    void logLine();
    void logFileWrites();
    void logFileDisabled();
    void logFileConcurrentLines();
    void exceptionReport_data();
    void exceptionReport();
    void exceptionMembers();
    void assertionBecomesException();
    void qualifiedFunctionName_data();
    void qualifiedFunctionName();
    void startLightSequenceIds();
};

void TestCommon::logLine_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expectedTail");

    const QString init = QStringLiteral("bool Vq::Kov3::UI::Application::init()");
    const QString setter = QStringLiteral("void Vq::Kov3::Entities::Event::setBibNumber(qint64)");
    QTest::newRow("warning from init") << int(QtWarningMsg) << init << "disk full" << "WARN|*|init||disk full";
    QTest::newRow("debug") << int(QtDebugMsg) << init << "d" << "DEBUG|*|init||d";
    QTest::newRow("info is DEBUG") << int(QtInfoMsg) << init << "i" << "DEBUG|*|init||i";
    QTest::newRow("critical is ERROR") << int(QtCriticalMsg) << init << "c" << "ERROR|*|init||c";
    QTest::newRow("fatal is ERROR") << int(QtFatalMsg) << init << "f" << "ERROR|*|init||f";
    QTest::newRow("entity setter") << int(QtDebugMsg) << setter << "x" << "DEBUG|*|setBibNumber|Event|x";
    QTest::newRow("entity at the very end")
        << int(QtDebugMsg) << QStringLiteral("Vq::Kov3::Entities::Event") << "x"
        << "DEBUG|*|Vq::Kov3::Entities::Event||x";
    QTest::newRow("template arguments")
        << int(QtDebugMsg) << QStringLiteral("void Vq::Kov3::Biz::BaseBiz<T>::add(QSharedPointer<T>) [with T = X]")
        << "x" << "DEBUG|*|add||x";
    QTest::newRow("no plain parameter list: whole text")
        << int(QtDebugMsg) << QStringLiteral("f(g (h))") << "x" << "DEBUG|*|f(g (h))||x";
    QTest::newRow("no function") << int(QtDebugMsg) << QString() << "plain" << "DEBUG|*|||plain";
    QTest::newRow("bars and line breaks unchanged")
        << int(QtDebugMsg) << init << "a|b\nc" << "DEBUG|*|init||a|b\nc";
}

void TestCommon::logLine()
{
    QFETCH(int, type);
    QFETCH(QString, function);
    QFETCH(QString, message);
    QFETCH(QString, expectedTail);

    const QDateTime time(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
    const QByteArray functionBytes = function.toLocal8Bit();
    const QString line = LogFile::formatLine(QtMsgType(type), function.isNull() ? nullptr : functionBytes.constData(),
                                             message, time);
    QCOMPARE(line, QString(expectedTail).replace(QLatin1Char('*'), QStringLiteral("2026-03-04 05:06:07.089")));
}

void TestCommon::logFileWrites()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Orvix.log"));
    qApp->setProperty("LOGFILE", path);
    qApp->setProperty("LOGFILE_ENABLED", true);
    LogFile::install();
    qWarning("first");
    qInfo("second");
    LogFile::uninstall();
    qWarning("after uninstall");

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(QRegularExpression(QStringLiteral("^WARN\\|\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\|logFileWrites\\|\\|first$"))
                .match(lines.at(0))
                .hasMatch());
    QVERIFY(lines.at(1).startsWith(QStringLiteral("DEBUG|")));
    QVERIFY(lines.at(1).endsWith(QStringLiteral("|logFileWrites||second")));
}

void TestCommon::logFileDisabled()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Orvix.log"));
    qApp->setProperty("LOGFILE", path);
    qApp->setProperty("LOGFILE_ENABLED", false);
    s_captured.clear();
    // The message still reaches the handler that was there before.
    qInstallMessageHandler(captureHandler);
    LogFile::install();
    qWarning("not in the file");
    LogFile::uninstall();
    QVERIFY(!QFile::exists(path));
    QCOMPARE(s_captured, QStringList{QStringLiteral("not in the file")});

    // An unwritable path costs the line and nothing else.
    qApp->setProperty("LOGFILE", dir.filePath(QStringLiteral("missing/folder/Orvix.log")));
    qApp->setProperty("LOGFILE_ENABLED", true);
    LogFile::install();
    qWarning("lost");
    LogFile::uninstall();
}

void TestCommon::logFileConcurrentLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Orvix.log"));
    qApp->setProperty("LOGFILE", path);
    qApp->setProperty("LOGFILE_ENABLED", true);
    LogFile::install();
    constexpr int threads = 4;
    constexpr int perThread = 200;
    QList<QThread *> workers;
    for (int t = 0; t < threads; ++t) {
        workers << QThread::create([t]() {
            for (int i = 0; i < perThread; ++i)
                qDebug("thread %d line %d %s", t, i, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
        });
        workers.last()->start();
    }
    for (QThread *worker : workers) {
        worker->wait();
        delete worker;
    }
    LogFile::uninstall();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), threads * perThread);
    const QRegularExpression shape(QStringLiteral("^DEBUG\\|[^|]+\\|[^|]*\\|\\|thread \\d line \\d+ x{40}$"));
    for (const QString &line : lines)
        QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
}

void TestCommon::exceptionReport_data()
{
    QTest::addColumn<QByteArray>("what");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text") << QByteArray("no such race")
                          << "****Exception****  Vq::Kov3::UI::Application::importIdProgram :  no such race , file  "
                             "application.cpp  line  42";
    QTest::newRow("empty text") << QByteArray()
                                << "****Exception****  Vq::Kov3::UI::Application::importIdProgram :   , file  "
                                   "application.cpp  line  42";
}

void TestCommon::exceptionReport()
{
    QFETCH(QByteArray, what);
    QFETCH(QString, expected);
    QCOMPARE(Exceptions::exceptionReportText(what.constData(), "Vq::Kov3::UI::Application::importIdProgram",
                                             "application.cpp", 42),
             expected);

    // The logged line is the same text, at critical level.
    s_captured.clear();
    s_qtHandler = qInstallMessageHandler(captureHandler);
    Exceptions::inlineExceptionHandler(what.constData(), "Vq::Kov3::UI::Application::importIdProgram",
                                       "application.cpp", 42);
    qInstallMessageHandler(s_qtHandler);
    QCOMPARE(s_captured, QStringList{expected});
}

void TestCommon::exceptionMembers()
{
    const VqException plain(QStringLiteral("Zeit überschritten €"));
    QCOMPARE(plain.message(), QStringLiteral("Zeit überschritten €"));
    QCOMPARE(QByteArray(plain.what()), QStringLiteral("Zeit überschritten €").toLocal8Bit());
    QVERIFY(!plain.nested());

    std::exception_ptr cause;
    try {
        throw std::runtime_error("SQL: disk I/O error");
    } catch (...) {
        cause = std::current_exception();
    }
    const VqException wrapped(QStringLiteral("cannot store"), cause);
    const VqException copy(wrapped); // NOLINT(performance-unnecessary-copy-initialization)
    QVERIFY(copy.nested());
    QCOMPARE(QByteArray(copy.what()), QByteArray("cannot store"));
    try {
        std::rethrow_exception(copy.nested());
    } catch (std::runtime_error &e) {
        QCOMPARE(QByteArray(e.what()), QByteArray("SQL: disk I/O error"));
    }
}

void TestCommon::assertionBecomesException()
{
    s_captured.clear();
    s_qtHandler = qInstallMessageHandler(captureHandler);
    const int result = functionWithCatchSite();
    qInstallMessageHandler(s_qtHandler);
    QCOMPARE(result, -1);
    QVERIFY(s_captured.size() >= 3);
    QVERIFY(s_captured.first().startsWith(QStringLiteral("ASSERTION FAILED  ")));
    QVERIFY(s_captured.first().contains(QStringLiteral("arithmetic is broken")));
    QVERIFY(s_captured.last().startsWith(
        QStringLiteral("****Exception****  functionWithCatchSite :  ASSERTION FAILED arithmetic is broken , file")));
}

void TestCommon::qualifiedFunctionName_data()
{
    QTest::addColumn<QByteArray>("pretty");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("member") << QByteArray("bool Vq::Kov3::UI::Application::init()")
                            << QByteArray("Vq::Kov3::UI::Application::init");
    QTest::newRow("parameters and const")
        << QByteArray("QString Vq::Kov3::UI::Application::importIdProgram(const QString&) const")
        << QByteArray("Vq::Kov3::UI::Application::importIdProgram");
    QTest::newRow("template") << QByteArray("void Vq::Kov3::Biz::BaseBiz<T>::add(QSharedPointer<T>) [with T = int]")
                              << QByteArray("Vq::Kov3::Biz::BaseBiz<T>::add");
    QTest::newRow("free function") << QByteArray("int main(int, char**)") << QByteArray("main");
}

void TestCommon::qualifiedFunctionName()
{
    QFETCH(QByteArray, pretty);
    QFETCH(QByteArray, expected);
    QCOMPARE(Exceptions::qualifiedFunctionName(pretty.constData()), expected);
}

void TestCommon::startLightSequenceIds()
{
    QCOMPARE(Common::Constants::startLightSequenceId(2), QStringLiteral("99a229cb-3366-44f3-a29f-de19136cbc34"));
    QCOMPARE(Common::Constants::startLightSequenceId(0), QStringLiteral("FB5BC35B-EAF3-4E19-BB64-F5387B230522"));
    QVERIFY(Common::Constants::startLightSequenceId(10).isEmpty());
    QVERIFY(Common::Constants::startLightSequenceId(-1).isEmpty());
}

QTEST_GUILESS_MAIN(TestCommon)
#include "tst_common.moc"
