#include "printer.h"
#include "qmltypes.h"

#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include "../testpaths.h"

using namespace Vq::Kov3;

namespace {

// The device's Alt state as the pages share it.
class AltState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isAltPressed MEMBER m_isAltPressed NOTIFY isAltPressedChanged)

public:
    using QObject::QObject;

Q_SIGNALS:
    void isAltPressedChanged();

private:
    bool m_isAltPressed = false;
};

constexpr qint64 TicksPerSecond = 50000;
constexpr qint64 TicksPerTenth = 5000;

} // namespace

// Key events as the platform delivers them, native scan codes and
// auto-repeats included, to a page of the stack.
class TestPageKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void dropDownShortcuts_data();
    void dropDownShortcuts();
    void paperFeed_data();
    void paperFeed();
    void heldRightOkClosesTheWindow_data();
    void heldRightOkClosesTheWindow();

private:
    bool press(int key, uint scanCode = 0, bool autoRepeat = false);
    QVariantList pressed() const { return m_page->property("pressed").toList(); }
    void setClock(qint64 ticks) { m_window->setProperty("clockTicks", double(ticks)); }

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    UI::Printer m_printer;
    AltState m_alt;
    QQuickWindow *m_window = nullptr;
    QQuickItem *m_page = nullptr;
    QObject *m_dropDown = nullptr;
};

void TestPageKeys::initTestCase()
{
    UI::registerQmlTypes();
}

void TestPageKeys::init()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->rootContext()->setContextProperty(QStringLiteral("printer"), &m_printer);
    m_engine->rootContext()->setContextProperty(QStringLiteral("systemHw"), &m_alt);
    m_engine->rootContext()->setContextProperty(QStringLiteral("appEmulator"), true);
    m_engine->load(QUrl::fromLocalFile(testsupport::testPath("ORVIX_FIXTURES_DIR") + QStringLiteral("/pagekeys/PageKeysShell.qml")));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    QVERIFY(m_window);
    m_page = m_window->property("page").value<QQuickItem *>();
    QVERIFY(m_page);
    m_dropDown = m_window->findChild<QObject *>(QStringLiteral("dropDown"));
    QVERIFY(m_dropDown);
    m_alt.setProperty("isAltPressed", false);
    m_printer.setIsOutOfPaper(false);
    setClock(1000 * TicksPerSecond);
}

void TestPageKeys::cleanup()
{
    m_engine.reset();
    m_window = nullptr;
    m_page = nullptr;
}

// Sends a press to the page; whether the page's handler accepted it.
bool TestPageKeys::press(int key, uint scanCode, bool autoRepeat)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, scanCode, 0, 0, QString(), autoRepeat, 1);
    QCoreApplication::sendEvent(m_page, &event);
    return event.isAccepted();
}

void TestPageKeys::dropDownShortcuts_data()
{
    QTest::addColumn<bool>("alt");
    QTest::addColumn<uint>("scanCode");
    QTest::addColumn<int>("executed"); // shortcut run, -1 for none
    QTest::addColumn<bool>("pageGetsIt");

    QTest::newRow("alt 1 (keycode 10)") << true << 10u << 1 << false;
    QTest::newRow("alt 4 (keycode 13)") << true << 13u << 4 << false;
    QTest::newRow("alt 0 (keycode 19)") << true << 19u << 0 << false;
    QTest::newRow("alt 3 (keycode 12)") << true << 12u << 3 << false;
    for (uint code = 2; code <= 9; ++code)
        QTest::addRow("alt keycode %u picks nothing", code) << true << code << -1 << true;
    QTest::newRow("alt 2 without entry (keycode 11)") << true << 11u << -1 << true;
    QTest::newRow("alt 9 without entry (keycode 18)") << true << 18u << -1 << true;
    QTest::newRow("alt keycode 20") << true << 20u << -1 << true;
    QTest::newRow("no alt keycode 10") << false << 10u << -1 << true;
    QTest::newRow("alt posted key without code") << true << 0u << -1 << true;
}

void TestPageKeys::dropDownShortcuts()
{
    QFETCH(bool, alt);
    QFETCH(uint, scanCode);
    QFETCH(int, executed);
    QFETCH(bool, pageGetsIt);

    m_alt.setProperty("isAltPressed", alt);
    const bool accepted = press(Qt::Key_1, scanCode);
    // The entry runs only after the handler has returned.
    QVERIFY(m_dropDown->property("executed").toList().isEmpty());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QVariantList ran = m_dropDown->property("executed").toList();
    if (executed < 0) {
        QVERIFY(ran.isEmpty());
        if (alt && scanCode != 0 && scanCode != 20)
            QCOMPARE(m_dropDown->property("currentIndex").toInt(), -1);
    } else {
        QCOMPARE(ran, QVariantList({executed}));
    }
    QCOMPARE(pressed(), pageGetsIt ? QVariantList({int(Qt::Key_1)}) : QVariantList());
    if (!pageGetsIt)
        QVERIFY(accepted);
}

void TestPageKeys::paperFeed_data()
{
    QTest::addColumn<int>("key");
    // Tenths of a second of the auto-repeats after the press at tenth 0.
    QTest::addColumn<QList<int>>("repeats");
    QTest::addColumn<int>("feeds");

    QTest::newRow("press only") << int(Qt::Key_Up) << QList<int> {} << 1;
    QTest::newRow("first repeat feeds") << int(Qt::Key_Up) << QList<int> {0} << 2;
    QTest::newRow("same and next tenth wait") << int(Qt::Key_Up) << QList<int> {0, 0, 1} << 2;
    QTest::newRow("two tenths later feeds") << int(Qt::Key_Up) << QList<int> {0, 1, 2, 3, 4} << 4;
    QTest::newRow("clock back by two feeds") << int(Qt::Key_Up) << QList<int> {5, 3} << 3;
    QTest::newRow("down") << int(Qt::Key_Down) << QList<int> {0, 2, 4} << 4;
}

void TestPageKeys::paperFeed()
{
    QFETCH(int, key);
    QFETCH(QList<int>, repeats);
    QFETCH(int, feeds);

    const qint64 start = 1000 * TicksPerSecond;
    const int forward = m_printer.forwardFeeds();
    const int backward = m_printer.backwardFeeds();
    m_printer.setIsOutOfPaper(true);
    m_alt.setProperty("isAltPressed", true);
    QVERIFY(press(key));
    // The feed clears the out-of-paper flag first.
    QVERIFY(!m_printer.isOutOfPaper());
    for (int tenth : qAsConst(repeats)) {
        setClock(start + tenth * TicksPerTenth);
        QVERIFY(press(key, 0, true));
    }
    const int fed = key == Qt::Key_Up ? m_printer.forwardFeeds() - forward : m_printer.backwardFeeds() - backward;
    const int other = key == Qt::Key_Up ? m_printer.backwardFeeds() - backward : m_printer.forwardFeeds() - forward;
    QCOMPARE(fed, feeds);
    QCOMPARE(other, 0);
    // The press reaches the page as well, the repeats never.
    QCOMPARE(pressed(), QVariantList({key}));
}

void TestPageKeys::heldRightOkClosesTheWindow_data()
{
    QTest::addColumn<QList<int>>("seconds"); // whole seconds of the repeats; -1 another key repeats
    QTest::addColumn<bool>("closing");
    QTest::addColumn<bool>("closes");

    QTest::newRow("two seconds keep it") << QList<int> {0, 1, 2} << false << false;
    QTest::newRow("third second closes") << QList<int> {0, 1, 2, 3} << false << true;
    QTest::newRow("jump to three closes") << QList<int> {0, 3} << false << true;
    QTest::newRow("other key restarts") << QList<int> {0, 2, -1, 3, 4} << false << false;
    QTest::newRow("clock back restarts") << QList<int> {10, 3, 5} << false << false;
    QTest::newRow("closing page never closes") << QList<int> {0, 5} << true << false;
}

void TestPageKeys::heldRightOkClosesTheWindow()
{
    QFETCH(QList<int>, seconds);
    QFETCH(bool, closing);
    QFETCH(bool, closes);

    m_page->setProperty("isClosing", closing);
    QVERIFY(m_window->isVisible());
    press(Qt::Key_Enter);
    const qint64 start = 1000 * TicksPerSecond;
    for (int second : qAsConst(seconds)) {
        if (second < 0) {
            QVERIFY(press(Qt::Key_Left, 0, true));
            continue;
        }
        setClock(start + second * TicksPerSecond + TicksPerSecond / 2);
        QVERIFY(press(Qt::Key_Enter, 0, true));
        // Never inside the handler.
        QVERIFY(m_window->isVisible());
    }
    QCoreApplication::processEvents();
    QCOMPARE(!m_window->isVisible(), closes);
}

QTEST_MAIN(TestPageKeys)

#include "tst_pagekeys.moc"
