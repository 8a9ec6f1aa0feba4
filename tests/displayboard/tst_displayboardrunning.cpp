// A stopwatch race with a running-time row on its text tab: the start of a
// competitor makes the board's running time count on the displayboard port,
// as a board connected to 127.0.0.1:21967 reads it, until the finish.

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

// The texts of the text frames of board row A, with their column.
QStringList rowTexts(const QByteArray &stream)
{
    QStringList texts;
    static const QRegularExpression frame(QStringLiteral("\\x1b(.)S(\\d\\d)([^\\x03]*)\\x03"));
    const QString text = QString::fromLatin1(stream);
    for (auto it = frame.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        if (match.captured(1) == QLatin1String("A"))
            texts << match.captured(2) + QLatin1Char('|') + match.captured(3);
    }
    return texts;
}

int shownTimes(const QStringList &texts)
{
    int count = 0;
    for (const QString &entry : texts)
        count += entry.section(QLatin1Char('|'), 1).trimmed().isEmpty() ? 0 : 1;
    return count;
}

// Seconds shown by "  m:ss.d" or "   ss.d" style texts.
double shownSeconds(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() == 2)
        return parts.at(0).toDouble() * 60 + parts.at(1).toDouble();
    return parts.at(0).toDouble();
}

} // namespace

class TestDisplayboardRunning : public QObject, public Fixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUpApplication("OrvixDisplayboardRunning");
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
    void startCountsOnThePort();

private:
    QThread *m_thread = nullptr;
    CyclicHandlerEx *m_handler = nullptr;
};

void TestDisplayboardRunning::startCountsOnThePort()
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
    // Board row A: the running time of the text tab (catalogue id 0).
    QVERIFY(m_race->displayboardsModel);
    m_race->displayboardsModel->convertJSonArray(QJsonArray {QJsonObject {
        {QStringLiteral("idDisplayboard"), daofixture::newId()},
        {QStringLiteral("RowIndex"), 0},
        {QStringLiteral("DisplayboardIndex"), 0}}});
    board->recreateBdispFunctions();
    QVERIFY(board->hasRowFunction(0));

    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, DeviceDisplayboard::Port);
    QVERIFY(peer.waitForConnected(5000));
    QTRY_COMPARE(board->clientCount(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(RawEventsListModel::countLiveEvents() == 0, 20000);

    // The start, stamped now: the board follows the competitor on course.
    send(StartLine, DateTime::getDateTime() - 2 * S);
    QTRY_VERIFY_WITH_TIMEOUT(board->hasCyclicFunction(0, 0), 20000);
    QByteArray stream;
    QStringList texts;
    QTRY_VERIFY_WITH_TIMEOUT((stream += peer.readAll(), texts = rowTexts(stream), shownTimes(texts) >= 3), 10000);
    // The running time counts up from the start, at column 0 of row A.
    double previous = -1;
    double first = -1;
    for (const QString &entry : std::as_const(texts)) {
        const QString text = entry.section(QLatin1Char('|'), 1);
        if (text.trimmed().isEmpty())
            continue;
        const double seconds = shownSeconds(text);
        QVERIFY2(seconds >= previous, qPrintable(texts.join(QLatin1Char('\n'))));
        previous = seconds;
        if (first < 0)
            first = seconds;
    }
    QVERIFY2(previous >= 2.0 && previous < 30.0, qPrintable(texts.join(QLatin1Char('\n'))));
    QVERIFY2(previous > first, qPrintable(texts.join(QLatin1Char('\n'))));
    QVERIFY(m_race->isRunningTimeShownA);

    // The finish ends the refresh.
    send(StopLine, DateTime::getDateTime());
    QTRY_VERIFY_WITH_TIMEOUT(!board->hasCyclicFunction(0, 0), 20000);
    board->cyclicHandler = nullptr;
}

QTEST_MAIN(TestDisplayboardRunning)
#include "tst_displayboardrunning.moc"
