// A stopwatch race whose text tab shows pages of one competitor in the
// running program: the number and time page (id 103) on row A counts the
// running time of the competitor on course after his number, and the static
// split-time page (id 9) on row B shows his time once he finishes; both as a
// board connected to 127.0.0.1:21967 reads them.

#include "cyclichandlerex.h"
#include "datetime.h"
#include "displayboardslistmodelex.h"
#include "runningdisplayboard.h"
#include "stopwatchfixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>

using namespace stopwatchfixture;

namespace {

// The texts of the text frames of a board row, with their column.
QStringList txrRowTexts(const QByteArray &stream, QChar rowLetter)
{
    QStringList texts;
    static const QRegularExpression frame(QStringLiteral("\\x1b(.)S(\\d\\d)([^\\x03]*)\\x03"));
    const QString text = QString::fromLatin1(stream);
    for (auto it = frame.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        if (match.captured(1) == rowLetter)
            texts << match.captured(2) + QLatin1Char('|') + match.captured(3);
    }
    return texts;
}

int txrShownTimes(const QStringList &texts)
{
    int count = 0;
    for (const QString &entry : texts)
        count += entry.section(QLatin1Char('|'), 1).trimmed().isEmpty() ? 0 : 1;
    return count;
}

// Seconds shown by "  m:ss.d" or "   ss.d" style texts.
double txrShownSeconds(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() == 2)
        return parts.at(0).toDouble() * 60 + parts.at(1).toDouble();
    return parts.at(0).toDouble();
}

} // namespace

class TestCatalogueTextRunning : public QObject, public Fixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUpApplication("OrvixCatalogueTextRunning");
        m_thread = new QThread;
        m_handler = new CyclicHandlerEx;
        m_handler->moveToThread(m_thread);
        connect(m_thread, &QThread::started, m_handler, &CyclicHandler::process);
        connect(m_handler, &CyclicHandler::finished, m_thread, &QThread::quit, Qt::DirectConnection);
        m_thread->start();
        QTRY_VERIFY(m_handler->slotState(15) == 3);
    }
    void cleanupTestCase()
    {
        QMetaObject::invokeMethod(m_handler, "quitHandler", Qt::QueuedConnection);
        m_thread->wait(5000);
        delete m_handler;
        delete m_thread;
        tearDownApplication();
    }
    void cleanup() { dropRace(); }
    void numberTimeAndSplit();

private:
    QThread *m_thread = nullptr;
    CyclicHandlerEx *m_handler = nullptr;
};

void TestCatalogueTextRunning::numberTimeAndSplit()
{
    newRace(5);
    openRace([](PrgOStopwatch *p) {
        p->startAutoSearch = STEnum::SEARCH_START_AUTO_UP;
        p->stopAutoSearch = STEnum::SEARCH_STOP_AUTO_FINISH;
        p->isStopAutoStore = true;
        p->confirmTimeStart = 0;
        p->confirmTimeLap = 0;
        p->confirmTimeStop = 0;
    });
    RunningDisplayboard *board = m_race->getDisplayboard();
    QVERIFY(board);
    board->cyclicHandler = m_handler;
    QVERIFY(m_race->displayboardsModel);
    m_race->displayboardsModel->convertJSonArray(QJsonArray {
        QJsonObject {{QStringLiteral("idDisplayboard"), daofixture::newId()},
                     {QStringLiteral("RowIndex"), 0},
                     {QStringLiteral("DisplayboardIndex"), 103}},
        QJsonObject {{QStringLiteral("idDisplayboard"), daofixture::newId()},
                     {QStringLiteral("RowIndex"), 1},
                     {QStringLiteral("DisplayboardIndex"), 9}}});
    board->recreateBdispFunctions();
    QVERIFY(board->hasRowFunction(0));
    QVERIFY(board->hasRowFunction(1));

    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, DeviceDisplayboard::Port);
    QVERIFY(peer.waitForConnected(5000));
    QTRY_COMPARE(board->clientCount(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(RawEventsListModel::countLiveEvents() == 0, 20000);

    send(StartLine, DateTime::getDateTime() - 2 * S);
    QTRY_VERIFY_WITH_TIMEOUT(board->hasCyclicFunction(0, 0), 20000);
    QByteArray stream;
    QStringList texts;
    // The number at column 0, then the running time in the time column.
    QStringList times;
    const auto timeTexts = [&]() {
        times.clear();
        for (const QString &entry : std::as_const(texts)) {
            if (entry.startsWith(QLatin1String("03|")) || entry.startsWith(QLatin1String("04|")))
                times << entry.section(QLatin1Char('|'), 1);
        }
        return times.size();
    };
    QTRY_VERIFY_WITH_TIMEOUT((stream += peer.readAll(), texts = txrRowTexts(stream, QLatin1Char('A')),
                              timeTexts() >= 2),
                             10000);
    QVERIFY2(times.size() >= 2, qPrintable(texts.join(QLatin1Char('\n'))));
    QVERIFY2(txrShownSeconds(times.last()) >= 2.0 && txrShownSeconds(times.last()) < 30.0,
             qPrintable(texts.join(QLatin1Char('\n'))));
    QVERIFY2(texts.filter(QRegularExpression(QStringLiteral("^00\\|\\s*\\d+$"))).size() >= 1,
             qPrintable(texts.join(QLatin1Char('\n'))));

    // The finish: row B shows the competitor's run time.
    send(StopLine, DateTime::getDateTime());
    QTRY_VERIFY_WITH_TIMEOUT(!board->hasCyclicFunction(0, 0), 20000);
    QStringList split;
    QTRY_VERIFY_WITH_TIMEOUT((stream += peer.readAll(), split = txrRowTexts(stream, QLatin1Char('B')),
                              txrShownTimes(split) >= 1),
                             10000);
    double shown = 0;
    for (const QString &entry : std::as_const(split)) {
        if (!entry.section(QLatin1Char('|'), 1).trimmed().isEmpty())
            shown = txrShownSeconds(entry.section(QLatin1Char('|'), 1));
    }
    QVERIFY2(shown >= 2.0 && shown < 30.0, qPrintable(split.join(QLatin1Char('\n'))));
    board->cyclicHandler = nullptr;
}

QTEST_MAIN(TestCatalogueTextRunning)
#include "tst_cataloguetextrunning.moc"
