#include "datetime.h"
#include "datevalidator.h"
#include "eventgenerator.h"
#include "functionbar.h"
#include "imageprovider.h"
#include "infobarmessage.h"
#include "keyemitter.h"
#include "kov3enum.h"
#include "propertybinding.h"
#include "qmltypes.h"
#include "svgprovider.h"
#include "tickclock.h"
#include "timecontext.h"
#include "timevalidator.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>

using namespace Vq::Kov3::UI;
using protoTimingd::EventInput;

namespace {

// Receives impulses in a worker thread, as the event intake does.
class ImpulseReceiver : public QObject
{
    Q_OBJECT

public:
    QList<EventInput> received;
    QList<QThread *> threads;
    QSemaphore arrived;

public Q_SLOTS:
    void onEvent(protoTimingd::EventInput eventInput)
    {
        received.append(eventInput);
        threads.append(QThread::currentThread());
        arrived.release();
    }
};

// An item that writes down every key and input-method event it receives.
class RecordingItem : public QQuickItem
{
public:
    explicit RecordingItem(const QString &name, QQuickItem *parent = nullptr)
        : QQuickItem(parent)
    {
        setObjectName(name);
        setFlag(ItemIsFocusScope, false);
        setFlag(ItemAcceptsInputMethod, true);
    }

    QStringList *log = nullptr;

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto *key = static_cast<QKeyEvent *>(event);
            log->append(QStringLiteral("%1 %2 %3 %4 '%5' %6")
                            .arg(objectName(), event->type() == QEvent::KeyPress ? QStringLiteral("P")
                                                                                : QStringLiteral("R"))
                            .arg(key->key(), 0, 16)
                            .arg(int(key->modifiers()), 0, 16)
                            .arg(key->text())
                            .arg(key->nativeScanCode()));
            return true;
        }
        case QEvent::InputMethod: {
            const auto *input = static_cast<QInputMethodEvent *>(event);
            log->append(QStringLiteral("%1 I '%2' %3 %4")
                            .arg(objectName(), input->commitString())
                            .arg(input->replacementStart())
                            .arg(input->replacementLength()));
            return true;
        }
        default:
            return QQuickItem::event(event);
        }
    }
};

// A clock the test moves by hand.
class FakeClock : public TickClock::Source
{
public:
    QDateTime wall;
    qint64 nanoseconds = 0;
    QDateTime wallClock() const override { return wall; }
    qint64 monotonicNanoseconds() const override { return nanoseconds; }
};

void flushEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

struct SvgProbe
{
    int x = 0;
    int y = 0;
    QColor colour;
};

} // namespace

Q_DECLARE_METATYPE(QList<SvgProbe>)

class TestCustomObjects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void eventInputMetaTypeNames();
    void generatorImpulses_data();
    void generatorImpulses();
    void generatorStringConnection();

    void infoBarFromWorkerThreads();
    void functionBarRoot_data();
    void functionBarRoot();

    void keyPosting_data();
    void keyPosting();
    void handleKeyDeliversQueuedKeys();
    void handleKeyToNamedAncestorLater();
    void handleKeySkipsBusyQueue();
    void queuedDigitsReplayedIntoField();
    void sendKeyDeleteInField();
    void keyQueue();
    void keyHoldoff();
    void keyFromString_data();
    void keyFromString();

    void timeValidator_data();
    void timeValidator();
    void dateValidator_data();
    void dateValidator();
    void propertyBinding();

    void svgProvider_data();
    void svgProvider();
    void qmlTypesAndImageAddresses();

private:
    // The key-emitter fixture: a window with a page, a field and another item.
    struct KeyFixture
    {
        QQuickWindow window;
        RecordingItem *page = nullptr;
        RecordingItem *field = nullptr;
        RecordingItem *other = nullptr;
        QStringList log;
        bool hasWindow = true;
        bool altPressed = false;
        QList<QThread *> lookupThreads;
        KeyEmitter emitter;

        KeyFixture()
        {
            page = new RecordingItem(QStringLiteral("mainItem"), window.contentItem());
            field = new RecordingItem(QStringLiteral("field"), page);
            other = new RecordingItem(QStringLiteral("other"), window.contentItem());
            for (RecordingItem *item : {page, field, other})
                item->log = &log;
            emitter.setSources(
                [this]() {
                    lookupThreads.append(QThread::currentThread());
                    return hasWindow ? &window : nullptr;
                },
                [this]() { return altPressed; });
        }
    };

    // A QML text field with the focus of a window, and an emitter that sees that window.
    struct TextFieldFixture
    {
        QQmlEngine engine;
        QQmlComponent component {&engine};
        std::unique_ptr<QObject> object;
        QQuickItem *input = nullptr;
        QQuickWindow window;
        KeyEmitter emitter;

        explicit TextFieldFixture(const QString &text)
        {
            component.setData("import QtQuick\nTextInput { width: 100; height: 20 }", QUrl());
            object.reset(component.create());
            input = qobject_cast<QQuickItem *>(object.get());
            if (!input)
                return;
            input->setProperty("text", text);
            input->setParentItem(window.contentItem());
            input->forceActiveFocus();
            emitter.setSources([this]() { return &window; }, []() { return false; });
        }
        ~TextFieldFixture()
        {
            if (input)
                input->setParentItem(nullptr);
        }
        QString text() const { return input->property("text").toString(); }
    };
};

void TestCustomObjects::initTestCase()
{
    registerInitQmlTypes();
}

void TestCustomObjects::cleanup()
{
    TickClock::setSource(nullptr);
    TimeContext::setDateFormat(Kov3Enum::DATE_FORMAT_DD_MM_YYYY);
}

// ---- Event generator ----

void TestCustomObjects::eventInputMetaTypeNames()
{
    const QMetaType full = QMetaType::fromName("vq::proto::timingd::EventInput");
    const QMetaType alias = QMetaType::fromName("protoTimingd::EventInput");
    QVERIFY(full.isValid());
    QVERIFY(alias.isValid());
    QCOMPARE(alias.id(), full.id());
}

void TestCustomObjects::generatorImpulses_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("isDown");
    QTest::addColumn<int>("edge");
    QTest::newRow("C0 press") << int(EventGenerator::EVT_GEN_TYPE_C0) << true << 0;
    QTest::newRow("C0 release") << int(EventGenerator::EVT_GEN_TYPE_C0) << false << 1;
    QTest::newRow("C1 press") << int(EventGenerator::EVT_GEN_TYPE_C1) << true << 0;
    QTest::newRow("C4 release") << int(EventGenerator::EVT_GEN_TYPE_C4) << false << 1;
    QTest::newRow("start key") << int(EventGenerator::EVT_GEN_TYPE_START_KEY) << true << 0;
    QTest::newRow("radio stop") << int(EventGenerator::EVT_GEN_TYPE_RADIO_STOP) << true << 0;
    QTest::newRow("unnamed 562") << 562 << true << 0;
    for (int channel = 565; channel <= 569; ++channel)
        QTest::addRow("unnamed %d release", channel) << channel << false << 1;
    QTest::newRow("none") << int(EventGenerator::EVT_GEN_TYPE_NONE) << true << 0;
}

void TestCustomObjects::generatorImpulses()
{
    QFETCH(int, type);
    QFETCH(bool, isDown);
    QFETCH(int, edge);

    EventGenerator generator;
    QThread worker;
    ImpulseReceiver receiver;
    receiver.moveToThread(&worker);
    connect(&generator, &EventGenerator::signalEvent, &receiver, &ImpulseReceiver::onEvent, Qt::QueuedConnection);
    worker.start();
    const auto stop = qScopeGuard([&]() {
        worker.quit();
        worker.wait();
    });

    // Two calls in a row: each stamped at its own call, neither numbered.
    QList<qint64> before;
    QList<qint64> after;
    for (int i = 0; i < 2; ++i) {
        before.append(DateTime::getDateTime());
        generator.generateEvent(type, isDown);
        after.append(DateTime::getDateTime());
    }
    QVERIFY(receiver.arrived.tryAcquire(2, 5000));
    QCOMPARE(receiver.received.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const EventInput &input = receiver.received.at(i);
        QCOMPARE(input.eventid(), 0x7FFFFFFFu);
        QCOMPARE(int(input.type()), type);
        QCOMPARE(int(input.edge()), edge);
        QVERIFY2(input.ticks() >= before.at(i) && input.ticks() <= after.at(i), "stamped during the call");
        QCOMPARE(receiver.threads.at(i), &worker);
    }
}

void TestCustomObjects::generatorStringConnection()
{
    // Signatures that name the carrier by its short name can be queued too.
    EventGenerator generator;
    QThread worker;
    ImpulseReceiver receiver;
    receiver.moveToThread(&worker);
    QVERIFY(connect(&generator, SIGNAL(signalEvent(protoTimingd::EventInput)), &receiver,
                    SLOT(onEvent(protoTimingd::EventInput)), Qt::QueuedConnection));
    worker.start();
    generator.generateEvent(EventGenerator::EVT_GEN_TYPE_C3, true);
    QVERIFY(receiver.arrived.tryAcquire(1, 5000));
    worker.quit();
    worker.wait();
    QCOMPARE(int(receiver.received.at(0).type()), 563);
}

// ---- Info bar and function bar ----

void TestCustomObjects::infoBarFromWorkerThreads()
{
    InfoBarMessage bar;
    QStringList shown;
    QList<QThread *> threads;
    QObject bar_view;
    connect(&bar, &InfoBarMessage::showInfoMessage, &bar_view,
            [&](const QString &message, int time, const QString &color) {
                shown.append(QStringLiteral("%1|%2|%3").arg(message).arg(time).arg(color));
                threads.append(QThread::currentThread());
            });
    constexpr int Workers = 4;
    std::vector<std::unique_ptr<QThread>> workers;
    for (int i = 0; i < Workers; ++i) {
        workers.emplace_back(QThread::create([&bar, i]() {
            QString text = QStringLiteral("worker %1").arg(i);
            Q_EMIT bar.showInfoMessage(text, 1000 + i, QStringLiteral("#d29730"));
            // The receiver gets its own copy.
            text = QStringLiteral("changed");
        }));
        workers.back()->start();
    }
    for (auto &worker : workers)
        QVERIFY(worker->wait(5000));
    QTRY_COMPARE(shown.size(), Workers);
    shown.sort();
    for (int i = 0; i < Workers; ++i)
        QCOMPARE(shown.at(i), QStringLiteral("worker %1|%2|#d29730").arg(i).arg(1000 + i));
    for (QThread *thread : qAsConst(threads))
        QCOMPARE(thread, QThread::currentThread());
}

void TestCustomObjects::functionBarRoot_data()
{
    QTest::addColumn<int>("depth");
    QTest::newRow("no object") << -1;
    QTest::newRow("without parent") << 0;
    QTest::newRow("one parent") << 1;
    QTest::newRow("three ancestors") << 3;
}

void TestCustomObjects::functionBarRoot()
{
    QFETCH(int, depth);
    QObject outermost;
    QObject *object = depth < 0 ? nullptr : &outermost;
    for (int i = 0; i < depth; ++i)
        object = new QObject(object);
    const FunctionBar bar(object);
    QCOMPARE(bar.rootObject(), depth < 0 ? nullptr : &outermost);
    QCOMPARE(bar.parent(), nullptr);
}

// ---- Key emitter ----

void TestCustomObjects::keyPosting_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("receiver");
    QTest::addColumn<QString>("focus"); // "" none, "field", "fieldFB": field handling F1 to F4
    QTest::addColumn<bool>("hasWindow");
    QTest::addColumn<bool>("hardwareAlt");
    QTest::addColumn<int>("flags"); // 1 Alt, 2 Shift, 4 Control as emitKey arguments
    QTest::addColumn<uint>("scanCode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fromWorker");
    QTest::addColumn<QStringList>("expected");

    const QString alt = QString::number(Qt::AltModifier, 16);
    const QString shiftCtrl = QString::number(Qt::ShiftModifier | Qt::ControlModifier, 16);

    QTest::newRow("emit: no receiver, no window, no focus object")
        << "emitKey" << int(Qt::Key_5) << "" << "" << false << false << 0 << 0u << "" << false << QStringList();
    QTest::newRow("emit: window without focus item, receiver given")
        << "emitKey" << int(Qt::Key_5) << "mainItem" << "" << true << false << 0 << 0u << "" << false
        << QStringList();
    QTest::newRow("emit: no window, receiver given")
        << "emitKey" << int(Qt::Key_5) << "other" << "" << false << false << 0 << 0u << "" << false
        << QStringList{"other P 35 0 '5' 0", "other R 35 0 '' 0"};
    QTest::newRow("emit: digit to the page with its scan code")
        << "emitKey" << int(Qt::Key_1) << "mainItem" << "field" << true << false << 0 << 10u << "" << false
        << QStringList{"mainItem P 31 0 '1' 10", "mainItem R 31 0 '' 10"};
    QTest::newRow("emit: modifiers from the arguments")
        << "emitKey" << int(Qt::Key_A) << "mainItem" << "field" << true << false << 6 << 0u << "" << false
        << QStringList{"mainItem P 41 " + shiftCtrl + " 'A' 0", "mainItem R 41 " + shiftCtrl + " '' 0"};
    QTest::newRow("emit: hardware Alt without the argument")
        << "emitKey" << int(Qt::Key_2) << "mainItem" << "field" << true << true << 0 << 0u << "" << false
        << QStringList{"mainItem P 32 " + alt + " '2' 0", "mainItem R 32 " + alt + " '' 0"};
    QTest::newRow("emit: F2 to a focus item that handles it and to the page")
        << "emitKey" << int(Qt::Key_F2) << "mainItem" << "fieldFB" << true << false << 0 << 0u << "" << false
        << QStringList{"field P 1000031 0 'F2' 0", "field R 1000031 0 '' 0", "mainItem P 1000031 0 'F2' 0",
                       "mainItem R 1000031 0 '' 0"};
    QTest::newRow("emit: F2 without receiver only to the focus item")
        << "emitKey" << int(Qt::Key_F2) << "" << "fieldFB" << true << false << 0 << 0u << "" << false
        << QStringList{"field P 1000031 0 'F2' 0", "field R 1000031 0 '' 0"};
    QTest::newRow("emit: F5 is no function button")
        << "emitKey" << int(Qt::Key_F5) << "mainItem" << "fieldFB" << true << false << 0 << 0u << "" << false
        << QStringList{"mainItem P 1000034 0 'F5' 0", "mainItem R 1000034 0 '' 0"};
    QTest::newRow("emit: F2 to a focus item without the property")
        << "emitKey" << int(Qt::Key_F2) << "mainItem" << "field" << true << false << 0 << 0u << "" << false
        << QStringList{"mainItem P 1000031 0 'F2' 0", "mainItem R 1000031 0 '' 0"};
    QTest::newRow("emit: from a worker thread")
        << "emitKey" << int(Qt::Key_7) << "mainItem" << "field" << true << true << 0 << 16u << "" << true
        << QStringList{"mainItem P 37 " + alt + " '7' 16", "mainItem R 37 " + alt + " '' 16"};

    QTest::newRow("press: F2 goes to the focus item only")
        << "pressKey" << int(Qt::Key_F2) << "mainItem" << "fieldFB" << true << false << 0 << 0u << "" << false
        << QStringList{"field P 1000031 0 'F2' 0"};
    QTest::newRow("press: text given")
        << "pressKey" << int(Qt::Key_A) << "mainItem" << "field" << true << false << 0 << 0u << "a" << false
        << QStringList{"mainItem P 41 0 'a' 0"};
    QTest::newRow("press: Escape named by the key")
        << "pressKey" << int(Qt::Key_Escape) << "mainItem" << "field" << true << false << 0 << 0u << "" << false
        << QStringList{"mainItem P 1000000 0 'Esc' 0"};
    QTest::newRow("press: hardware Alt")
        << "pressKey" << int(Qt::Key_3) << "mainItem" << "field" << true << true << 0 << 0u << "" << false
        << QStringList{"mainItem P 33 " + alt + " '3' 0"};
    QTest::newRow("press: window without focus item")
        << "pressKey" << int(Qt::Key_3) << "mainItem" << "" << true << false << 0 << 0u << "" << false
        << QStringList();
    QTest::newRow("press: from a worker thread")
        << "pressKey" << int(Qt::Key_4) << "mainItem" << "field" << true << false << 0 << 0u << "" << true
        << QStringList{"mainItem P 34 0 '4' 0"};
    QTest::newRow("release: F3 to the focus item, empty text, hardware Alt")
        << "releaseKey" << int(Qt::Key_F3) << "mainItem" << "fieldFB" << true << true << 0 << 0u << "" << false
        << QStringList{"field R 1000032 " + alt + " '' 0"};
    QTest::newRow("release: from a worker thread")
        << "releaseKey" << int(Qt::Key_4) << "other" << "field" << true << false << 0 << 0u << "" << true
        << QStringList{"other R 34 0 '' 0"};

    QTest::newRow("send: to the focus item, not the receiver")
        << "sendKey" << 0 << "other" << "field" << true << false << 0 << 0u << "12" << false
        << QStringList{"field I '12' 0 0"};
    QTest::newRow("send: DEL removes the character before the cursor")
        << "sendKey" << 0 << "" << "field" << true << false << 0 << 0u << "\x7F" << false
        << QStringList{"field I '' -1 1"};
    QTest::newRow("send: window without focus item")
        << "sendKey" << 0 << "other" << "" << true << false << 0 << 0u << "x" << false << QStringList();
    QTest::newRow("send: no window, receiver given")
        << "sendKey" << 0 << "other" << "" << false << false << 0 << 0u << "x" << false
        << QStringList{"other I 'x' 0 0"};
    QTest::newRow("send: from a worker thread")
        << "sendKey" << 0 << "other" << "field" << true << false << 0 << 0u << "9" << true
        << QStringList{"field I '9' 0 0"};
}

void TestCustomObjects::keyPosting()
{
    QFETCH(QString, operation);
    QFETCH(int, key);
    QFETCH(QString, receiver);
    QFETCH(QString, focus);
    QFETCH(bool, hasWindow);
    QFETCH(bool, hardwareAlt);
    QFETCH(int, flags);
    QFETCH(uint, scanCode);
    QFETCH(QString, text);
    QFETCH(bool, fromWorker);
    QFETCH(QStringList, expected);

    KeyFixture fixture;
    fixture.hasWindow = hasWindow;
    fixture.altPressed = hardwareAlt;
    if (!focus.isEmpty()) {
        fixture.field->setProperty("handleFunctionButtons", focus == QLatin1String("fieldFB"));
        fixture.field->forceActiveFocus();
        QCOMPARE(fixture.window.activeFocusItem(), fixture.field);
    }
    QObject *target = receiver.isEmpty() ? nullptr : fixture.window.contentItem()->findChild<QObject *>(receiver);
    QVERIFY(receiver.isEmpty() || target);

    KeyEmitter &emitter = fixture.emitter;
    const auto call = [&]() {
        const auto qtKey = Qt::Key(key);
        if (operation == QLatin1String("emitKey"))
            emitter.emitKey(qtKey, target, flags & 1, flags & 2, flags & 4, scanCode);
        else if (operation == QLatin1String("pressKey"))
            emitter.pressKey(qtKey, target, text);
        else if (operation == QLatin1String("releaseKey"))
            emitter.releaseKey(qtKey, target);
        else
            emitter.sendKey(text, target);
    };
    if (fromWorker) {
        std::unique_ptr<QThread> worker(QThread::create(call));
        worker->start();
        QVERIFY(worker->wait(5000));
    } else {
        call();
    }
    // Posted, not sent: nothing has arrived before the event loop turns.
    QCOMPARE(fixture.log, QStringList());
    flushEvents();
    QCOMPARE(fixture.log, expected);
    // The window and its focus item were only looked at in the GUI thread.
    for (QThread *thread : qAsConst(fixture.lookupThreads))
        QCOMPARE(thread, QThread::currentThread());
}

void TestCustomObjects::handleKeyDeliversQueuedKeys()
{
    KeyFixture fixture;
    fixture.altPressed = true;
    fixture.emitter.addKey(Qt::Key_1);
    fixture.emitter.addKey(Qt::Key_2);
    fixture.emitter.handleKey(fixture.field);
    // Delivered before handleKey returns.
    const QString alt = QString::number(Qt::AltModifier, 16);
    QCOMPARE(fixture.log, (QStringList{"field P 31 " + alt + " '1' 0", "field R 31 " + alt + " '' 0",
                                       "field P 32 " + alt + " '2' 0", "field R 32 " + alt + " '' 0"}));
    QCOMPARE(fixture.emitter.takeKey(), 0);
    // A null receiver takes nothing from the queue.
    fixture.emitter.addKey(Qt::Key_3);
    fixture.emitter.handleKey(nullptr);
    QCOMPARE(fixture.emitter.takeKey(), int(Qt::Key_3));
}

void TestCustomObjects::handleKeyToNamedAncestorLater()
{
    KeyFixture fixture;
    fixture.emitter.addKey(Qt::Key_8);
    fixture.emitter.handleKey(fixture.field, false, QStringLiteral("mainItem"));
    QCOMPARE(fixture.log, QStringList());
    flushEvents();
    QCOMPARE(fixture.log, (QStringList{"mainItem P 38 0 '8' 0", "mainItem R 38 0 '' 0"}));

    // No ancestor of that name: the topmost object takes the keys.
    fixture.log.clear();
    fixture.emitter.addKey(Qt::Key_9);
    RecordingItem leaf(QStringLiteral("leaf"));
    leaf.log = &fixture.log;
    auto *child = new RecordingItem(QStringLiteral("child"), &leaf);
    child->log = &fixture.log;
    fixture.emitter.handleKey(child, true, QStringLiteral("nowhere"));
    QCOMPARE(fixture.log, (QStringList{"leaf P 39 0 '9' 0", "leaf R 39 0 '' 0"}));
}

void TestCustomObjects::handleKeySkipsBusyQueue()
{
    KeyFixture fixture;
    fixture.emitter.addKey(Qt::Key_1);
    fixture.emitter.addKey(Qt::Key_2);
    QSemaphore locked;
    QSemaphore release;
    std::unique_ptr<QThread> holder(QThread::create([&]() {
        QMutexLocker locker(&fixture.emitter.m_mutex);
        locked.release();
        release.acquire();
    }));
    holder->start();
    QVERIFY(locked.tryAcquire(1, 5000));
    fixture.emitter.handleKey(fixture.field);
    release.release();
    QVERIFY(holder->wait(5000));
    flushEvents();
    QCOMPARE(fixture.log, QStringList());
    QCOMPARE(fixture.emitter.takeKey(), int(Qt::Key_1));
    QCOMPARE(fixture.emitter.takeKey(), int(Qt::Key_2));
}

void TestCustomObjects::queuedDigitsReplayedIntoField()
{
    // A real text field in edit mode picks up the digits typed ahead.
    TextFieldFixture field {QString()};
    QVERIFY2(field.input, qPrintable(field.component.errorString()));
    for (int key : {Qt::Key_1, Qt::Key_2, Qt::Key_0})
        field.emitter.addKey(key);
    QVERIFY(field.emitter.isContainingNumbers());
    field.emitter.handleKey(field.input);
    QCOMPARE(field.text(), QStringLiteral("120"));
    QVERIFY(!field.emitter.isContainingNumbers());
}

void TestCustomObjects::sendKeyDeleteInField()
{
    TextFieldFixture field(QStringLiteral("1234"));
    QVERIFY2(field.input, qPrintable(field.component.errorString()));
    field.input->setProperty("cursorPosition", 3);
    field.emitter.sendKey(QStringLiteral("\x7F"));
    flushEvents();
    QCOMPARE(field.text(), QStringLiteral("124"));
    field.emitter.sendKey(QStringLiteral("9"));
    flushEvents();
    QCOMPARE(field.text(), QStringLiteral("1294"));
}

void TestCustomObjects::keyQueue()
{
    KeyEmitter emitter;
    QCOMPARE(emitter.takeKey(), 0);
    QVERIFY(!emitter.isContainingNumbers());
    emitter.addKey(Qt::Key_A);
    QVERIFY(!emitter.isContainingNumbers());
    emitter.addKey(Qt::Key_9);
    emitter.insertKeyFirst(Qt::Key_0);
    QVERIFY(emitter.isContainingNumbers());
    QCOMPARE(emitter.takeKey(), int(Qt::Key_0));
    QCOMPARE(emitter.takeKey(), int(Qt::Key_A));
    emitter.clearKeys();
    QCOMPARE(emitter.takeKey(), 0);
}

void TestCustomObjects::keyHoldoff()
{
    auto clock = std::make_shared<FakeClock>();
    clock->wall = QDateTime(QDate(2026, 5, 1), QTime(10, 0));
    TickClock::setSource(clock);
    const auto advance = [&](qint64 milliseconds) { clock->nanoseconds += milliseconds * 1000000; };

    KeyEmitter emitter;
    QVERIFY(emitter.isKeyHoldoffElapsed(100));
    emitter.addKey(Qt::Key_1);
    QVERIFY(!emitter.isKeyHoldoffElapsed(100));
    advance(60);
    QVERIFY(!emitter.isKeyHoldoffElapsed(100));
    advance(40);
    QVERIFY(emitter.isKeyHoldoffElapsed(100));

    // Measured from the last queued key, even after the queue was emptied;
    // a key put first does not count as queued.
    emitter.addKey(Qt::Key_2);
    emitter.clearKeys();
    advance(50);
    emitter.insertKeyFirst(Qt::Key_3);
    QVERIFY(!emitter.isKeyHoldoffElapsed(100));
    advance(50);
    QVERIFY(emitter.isKeyHoldoffElapsed(100));

    // A clock set back releases the hold-off at once.
    emitter.addKey(Qt::Key_4);
    QVERIFY(!emitter.isKeyHoldoffElapsed(100));
    clock->wall = clock->wall.addSecs(-60);
    TickClock::synchronize();
    QVERIFY(emitter.isKeyHoldoffElapsed(100));
}

void TestCustomObjects::keyFromString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::newRow("F3") << "F3" << 0x01000032;
    QTest::newRow("digit") << "5" << int(Qt::Key_5);
    QTest::newRow("escape") << "Esc" << int(Qt::Key_Escape);
    QTest::newRow("modifiers dropped") << "Shift+A" << int(Qt::Key_A);
    QTest::newRow("first of a sequence") << "F1, F2" << int(Qt::Key_F1);
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("not a key") << "NoSuchKey" << 0;
}

void TestCustomObjects::keyFromString()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    KeyEmitter emitter;
    QCOMPARE(emitter.getKeyFromString(text), key);
}

// ---- Validators and text binding ----

void TestCustomObjects::timeValidator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    QTest::newRow("empty") << "" << int(QValidator::Acceptable);
    QTest::newRow("full time") << "12:34:56.7890" << int(QValidator::Acceptable);
    QTest::newRow("midnight") << "00:00:00.0000" << int(QValidator::Acceptable);
    QTest::newRow("hours above 23") << "25:00:00.0000" << int(QValidator::Invalid);
    QTest::newRow("minutes above 59") << "12:60:00.0000" << int(QValidator::Invalid);
    QTest::newRow("letters") << "ab:cd:ef" << int(QValidator::Invalid);
}

void TestCustomObjects::timeValidator()
{
    QFETCH(QString, text);
    QFETCH(int, state);
    const TimeValidator validator;
    QString input = text;
    int pos = 3;
    QCOMPARE(int(validator.validate(input, pos)), state);
    QCOMPARE(input, text);
    QCOMPARE(pos, 3);
    QString fixed = text;
    validator.fixup(fixed);
    QCOMPARE(fixed, text);
}

void TestCustomObjects::dateValidator_data()
{
    QTest::addColumn<int>("dateFormat");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("corrected");

    const int Acceptable = QValidator::Acceptable;
    const int Invalid = QValidator::Invalid;
    using F = Kov3Enum;
    for (int format : {F::DATE_FORMAT_DD_MM_YYYY, F::DATE_FORMAT_MM_DD_YYYY, F::DATE_FORMAT_DD_MM_YYYY_POINT,
                       F::DATE_FORMAT_DD_MM_YYYY_LINE}) {
        QTest::addRow("format %d: empty", format) << format << "" << Acceptable << "";
        QTest::addRow("format %d: dots", format) << format << "12.10.2024" << Invalid << "12.10.2024";
        QTest::addRow("format %d: dashes", format) << format << "12-10-2024" << Invalid << "12-10-2024";
        QTest::addRow("format %d: letters", format) << format << "ab/cd/efgh" << Invalid << "ab/cd/efgh";
        QTest::addRow("format %d: before 1970", format) << format << "01/01/1969" << Invalid << "01/01/1969";
    }
    QTest::newRow("day first") << int(F::DATE_FORMAT_DD_MM_YYYY) << "31/12/2024" << Acceptable << "31/12/2024";
    QTest::newRow("two-digit year") << int(F::DATE_FORMAT_DD_MM_YYYY) << "01/02/24" << Acceptable << "01/02/24";
    QTest::newRow("leap day") << int(F::DATE_FORMAT_DD_MM_YYYY) << "29/02/2024" << Acceptable << "29/02/2024";
    QTest::newRow("day first: 31 February")
        << int(F::DATE_FORMAT_DD_MM_YYYY) << "31/02/2024" << Invalid << "29/02/2024";
    QTest::newRow("day first: month 13")
        << int(F::DATE_FORMAT_DD_MM_YYYY) << "15/13/2024" << Invalid << "15/12/2024";
    QTest::newRow("day first: day 0") << int(F::DATE_FORMAT_DD_MM_YYYY) << "00/05/2024" << Invalid << "01/05/2024";
    QTest::newRow("month first") << int(F::DATE_FORMAT_MM_DD_YYYY) << "12/31/2024" << Acceptable << "12/31/2024";
    QTest::newRow("month first: day first text")
        << int(F::DATE_FORMAT_MM_DD_YYYY) << "31/12/2024" << Invalid << "12/12/2024";
    QTest::newRow("month first: 29 February, no leap year")
        << int(F::DATE_FORMAT_MM_DD_YYYY) << "02/29/2023" << Invalid << "02/28/2023";
    // The correction keeps the "/" that the field accepts.
    QTest::newRow("points setting, slashes")
        << int(F::DATE_FORMAT_DD_MM_YYYY_POINT) << "31/12/2024" << Acceptable << "31/12/2024";
    QTest::newRow("points setting: 31 April")
        << int(F::DATE_FORMAT_DD_MM_YYYY_POINT) << "31/04/2024" << Invalid << "30/04/2024";
    QTest::newRow("lines setting: 32 January")
        << int(F::DATE_FORMAT_DD_MM_YYYY_LINE) << "32/01/2024" << Invalid << "31/01/2024";
}

void TestCustomObjects::dateValidator()
{
    QFETCH(int, dateFormat);
    QFETCH(QString, text);
    QFETCH(int, state);
    QFETCH(QString, corrected);
    TimeContext::setDateFormat(dateFormat);
    const DateValidator validator;
    QString input = text;
    int pos = 2;
    QCOMPARE(int(validator.validate(input, pos)), state);
    QCOMPARE(input, corrected);
    QCOMPARE(pos, 2);
    if (input != text) {
        // The corrected text is one the field accepts.
        QCOMPARE(int(validator.validate(input, pos)), int(QValidator::Acceptable));
    }
}

void TestCustomObjects::propertyBinding()
{
    PropertyBinding binding;
    QSignalSpy changed(&binding, &PropertyBinding::textChanged);
    QCOMPARE(binding.text(), QString());
    binding.setText(QString());
    QCOMPARE(changed.count(), 0);
    binding.setText(QStringLiteral("abc"));
    QCOMPARE(changed.count(), 1);
    binding.setText(QStringLiteral("abc"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(binding.setProperty("text", QStringLiteral("def")));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(binding.text(), QStringLiteral("def"));
}

// ---- SVG provider ----

void TestCustomObjects::svgProvider_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("expectedSize");
    QTest::addColumn<QList<SvgProbe>>("probes");
    QTest::addColumn<QString>("warning");

    // nosize: an empty drawing, the one kind the SVG module gives no size.
    // twocolours: 30 x 10, red square, half-transparent blue square, nothing on the right third.
    const QColor red(255, 0, 0, 255);
    const QColor halfBlue(0, 0, 255, 128);
    const QColor clear(0, 0, 0, 0);
    const QSize size(30, 10);
    QTest::newRow("own colours") << "/qrc:/icons/twocolours" << size << size
                                 << QList<SvgProbe>{{5, 5, red}, {15, 5, halfBlue}, {25, 5, clear}} << "";
    QTest::newRow("colour query")
        << "/qrc:/icons/twocolours?color=%23ff00ff" << size << size
        << QList<SvgProbe>{{5, 5, QColor(255, 0, 255, 255)}, {15, 5, QColor(255, 0, 255, 128)}, {25, 5, clear}}
        << "";
    QTest::newRow("colour by name") << "/qrc:/icons/twocolours?color=green" << size << size
                                    << QList<SvgProbe>{{5, 5, QColor(0, 128, 0, 255)}} << "";
    QTest::newRow("query without colour: black")
        << "/qrc:/icons/twocolours?size=2" << size << size
        << QList<SvgProbe>{{5, 5, QColor(0, 0, 0, 255)}, {15, 5, QColor(0, 0, 0, 128)}, {25, 5, clear}} << "";
    QTest::newRow("empty query: black") << "/qrc:/icons/twocolours?" << size << size
                                        << QList<SvgProbe>{{5, 5, QColor(0, 0, 0, 255)}} << "";
    QTest::newRow("requested size scales") << "/qrc:/icons/twocolours?color=%23ff0000" << QSize(60, 20)
                                           << QSize(60, 20)
                                           << QList<SvgProbe>{{10, 10, red}, {30, 10, QColor(255, 0, 0, 128)}}
                                           << "";
    QTest::newRow("no requested size: default size")
        << "/qrc:/icons/twocolours" << QSize() << size << QList<SvgProbe>{{5, 5, red}} << "";
    QTest::newRow("empty requested size: default size")
        << "/qrc:/icons/twocolours" << QSize(0, 16) << size << QList<SvgProbe>{{5, 5, red}} << "";
    QTest::newRow("path without qrc") << "/:/icons/twocolours" << size << size
                                      << QList<SvgProbe>{{5, 5, red}} << "";
    QTest::newRow("without a size: 256 x 256") << "/qrc:/icons/nosize" << QSize() << QSize(256, 256)
                                               << QList<SvgProbe>{{100, 100, clear}}
                                               << "[SvgProvider] SVG senza dimensioni, uso default 256 x 256";
    QTest::newRow("without a size, size requested")
        << "/qrc:/icons/nosize?color=%230000ff" << QSize(16, 16) << QSize(16, 16)
        << QList<SvgProbe>{{8, 8, clear}} << "";
    QTest::newRow("bare name: looked up in assets")
        << "Common_subMenu" << size << QSize(1, 1) << QList<SvgProbe>{{0, 0, clear}}
        << "[SvgProvider] SVG non valido o non trovato: :/assets/Common_subMenu";
    QTest::newRow("missing resource") << "/qrc:/icons/missing?color=%23ff0000" << size << QSize(1, 1)
                                      << QList<SvgProbe>{{0, 0, clear}}
                                      << "[SvgProvider] SVG non valido o non trovato: :/icons/missing";
    QTest::newRow("not an SVG") << "/qrc:/icons/broken" << size << QSize(1, 1) << QList<SvgProbe>{{0, 0, clear}}
                                << "[SvgProvider] SVG non valido o non trovato: :/icons/broken";
    QTest::newRow("empty path") << "/?color=red" << size << QSize(1, 1) << QList<SvgProbe>{{0, 0, clear}} << "";
}

void TestCustomObjects::svgProvider()
{
    QFETCH(QString, id);
    QFETCH(QSize, requested);
    QFETCH(QSize, expectedSize);
    QFETCH(QList<SvgProbe>, probes);
    QFETCH(QString, warning);

    QTest::failOnWarning(QRegularExpression(QStringLiteral("SvgProvider")));
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    SvgProvider provider;
    QSize size;
    const QImage image = provider.requestImage(id, &size, requested);
    QCOMPARE(image.size(), expectedSize);
    QCOMPARE(size, expectedSize);
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    for (const SvgProbe &probe : probes) {
        const QColor actual = image.pixelColor(probe.x, probe.y);
        const auto near = [](int a, int b) { return qAbs(a - b) <= 3; };
        QVERIFY2(near(actual.alpha(), probe.colour.alpha())
                     && (probe.colour.alpha() == 0
                         || (near(actual.red(), probe.colour.red()) && near(actual.green(), probe.colour.green())
                             && near(actual.blue(), probe.colour.blue()))),
                 qPrintable(QStringLiteral("pixel %1,%2 is %3 alpha %4, not %5 alpha %6")
                                .arg(probe.x)
                                .arg(probe.y)
                                .arg(actual.name())
                                .arg(actual.alpha())
                                .arg(probe.colour.name())
                                .arg(probe.colour.alpha())));
    }
}

void TestCustomObjects::qmlTypesAndImageAddresses()
{
    // What the screens write: the types of the module and the two image addresses.
    registerQmlTypes();
    QQmlEngine engine;
    engine.addImageProvider(QStringLiteral("svg"), new SvgProvider);
    auto *pictures = new ImageProvider;
    engine.addImageProvider(QStringLiteral("images"), pictures);
    QImage board(200, 100, QImage::Format_ARGB32);
    board.fill(Qt::yellow);
    pictures->updateImage(board);

    KeyEmitter emitter;
    emitter.setSources([]() { return nullptr; }, []() { return false; });
    engine.rootContext()->setContextProperty(QStringLiteral("keyEmitter"), &emitter);

    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "import veltrano.Kov3 1.0\n"
                      "Item {\n"
                      "    id: page\n"
                      "    property string typed\n"
                      "    Keys.onPressed: (event) => typed += event.text\n"
                      "    function typeKeys() { keyEmitter.emitKey(Qt.Key_5, page); keyEmitter.pressKey(Qt.Key_A, page, 'a') }\n"
                      "    property int c0: EventGenerator.EVT_GEN_TYPE_C0\n"
                      "    property var timeValidator: TimeValidator {}\n"
                      "    property var dateValidator: DateValidator {}\n"
                      "    Image { objectName: 'icon'; sourceSize: Qt.size(60, 20)\n"
                      "            source: 'image://svg//qrc:/icons/twocolours?color=%23ff0000' }\n"
                      "    Image { objectName: 'board'; source: 'image://images/' }\n"
                      "}\n",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    QCOMPARE(root->property("c0").toInt(), 560);
    QVERIFY(qobject_cast<TimeValidator *>(root->property("timeValidator").value<QObject *>()));
    QVERIFY(qobject_cast<DateValidator *>(root->property("dateValidator").value<QObject *>()));
    auto *icon = root->findChild<QQuickItem *>(QStringLiteral("icon"));
    auto *picture = root->findChild<QQuickItem *>(QStringLiteral("board"));
    QVERIFY(icon && picture);
    QTRY_COMPARE(icon->property("status").toInt(), 1); // Image.Ready
    QCOMPARE(icon->implicitWidth(), 60.0);
    QCOMPARE(icon->implicitHeight(), 20.0);
    QTRY_COMPARE(picture->property("status").toInt(), 1);
    QCOMPARE(picture->implicitWidth(), 200.0);

    // Key codes from QML reach the emitter's slots.
    QVERIFY(QMetaObject::invokeMethod(root.get(), "typeKeys"));
    flushEvents();
    QCOMPARE(root->property("typed").toString(), QStringLiteral("5a"));
}

QTEST_MAIN(TestCustomObjects)
#include "tst_customobjects.moc"
