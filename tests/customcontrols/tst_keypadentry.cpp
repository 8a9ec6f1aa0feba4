#include "boxcall.h"
#include "datetime.h"
#include "msgbox.h"
#include "keycontrol.h"
#include "timersoftware.h"
#include "keyemitter.h"
#include "qmltypes.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QRegularExpression>
#include <QScopeGuard>

#include <climits>
#include "../testpaths.h"

using namespace Vq::Kov3;

namespace {

enum EntryKind { NumberEntry, TextEntry, TimeEntry };

constexpr int FractionZeros = -1;

// The keys with FractionZeros expanded to count zeros.
QList<int> expandZeros(const QList<int> &keys, int count)
{
    QList<int> expanded;
    for (const int key : keys) {
        if (key != FractionZeros) {
            expanded << key;
            continue;
        }
        for (int i = 0; i < count; ++i)
            expanded << Qt::Key_0;
    }
    return expanded;
}

// A keypad-entry controller as a program worker uses one: it lives in its own
// thread, binds the field by the names of the contract only, blocks its thread
// in the entry and takes the entered text in the GUI thread at the moment the
// field reports a key.
class EntryPeer : public QObject
{
    Q_OBJECT

public:
    struct Result
    {
        bool finished = false;
        bool abandoned = false;
        QString text;
        QList<int> reported;
        int endKey = 0;
        bool slotsInPeerThread = true;
    };

    Result result() const
    {
        QMutexLocker locker(&m_mutex);
        return m_result;
    }

public Q_SLOTS:
    void run(QObject *input, int kind, const QVariantList &keyFilter, const QVariant &startText, const QString &mask,
             int lowerBound, bool isCanLostFocus)
    {
        {
            QMutexLocker locker(&m_mutex);
            m_result = Result();
            m_snapshots.clear();
            m_kind = kind;
            m_lowerBound = lowerBound;
            m_endKeys.clear();
            if (kind == TextEntry) {
                m_endKeys = {Qt::Key_Escape, Qt::Key_Menu};
            } else {
                for (const QVariant &key : keyFilter)
                    m_endKeys << key.toInt();
            }
        }
        bind(input);

        if (kind != TextEntry)
            Q_EMIT setKeyFilter(QVariant(keyFilter));
        if (startText.isValid() || kind == TextEntry)
            Q_EMIT setText(startText.isValid() ? startText : QVariant(QString()));
        Q_EMIT setEditActive(true, true, mask, kind == TimeEntry, isCanLostFocus);

        QEventLoop loop;
        m_loop = &loop;
        QTimer::singleShot(10000, &loop, [this] { finish(true); });
        loop.exec();
        m_loop = nullptr;

        bool abandoned = false;
        {
            QMutexLocker locker(&m_mutex);
            abandoned = m_result.abandoned;
        }
        if (abandoned)
            Q_EMIT setText(startText.isValid() ? startText : QVariant(QString()));
        Q_EMIT setEditActive(false, false, QString(), false, true);
        unbind();
        QMutexLocker locker(&m_mutex);
        m_result.finished = true;
    }

    void onKeyPressed(int key, int modifiers)
    {
        Q_UNUSED(modifiers)
        QString text;
        {
            QMutexLocker locker(&m_mutex);
            if (QThread::currentThread() != thread())
                m_result.slotsInPeerThread = false;
            if (!m_snapshots.isEmpty())
                text = m_snapshots.takeFirst();
            if (key == 0 || key == Qt::Key_Shift || key == Qt::Key_Alt)
                return;
            m_result.reported << key;
        }
        const int last = key == Qt::Key_Menu ? int(Qt::Key_Escape) : key;
        if ((key == Qt::Key_Escape || key == Qt::Key_Menu) && !m_endKeys.contains(int(Qt::Key_Escape)))
            Q_EMIT selectAll();
        const bool ending = last == Qt::Key_Return || last == Qt::Key_Enter || m_endKeys.contains(key);
        if (!ending || !m_loop)
            return;
        const bool takesText = last == Qt::Key_Return || last == Qt::Key_Enter || key == Qt::Key_Up
                               || key == Qt::Key_Down;
        if (takesText && !acceptable(text))
            return;
        {
            QMutexLocker locker(&m_mutex);
            m_result.text = takesText ? text : QString();
            m_result.endKey = key;
        }
        m_loop->quit();
    }

    void onSetQuit()
    {
        if (m_input)
            finish(true);
    }

    // Runs in the GUI thread, where the field lives.
    void snapshot(int key, int modifiers)
    {
        Q_UNUSED(key)
        Q_UNUSED(modifiers)
        const QString shown = m_input ? m_input->property("displayText").toString() : QString();
        QMutexLocker locker(&m_mutex);
        m_snapshots << shown;
    }

Q_SIGNALS:
    void selectAll();
    void setText(QVariant text);
    void setFocus(QVariant value);
    void setError();
    void setActiveFocus();
    void setEditActive(QVariant isActive, QVariant isFocused, QVariant mask, QVariant hasTimeValidator,
                       QVariant isCanLostFocus);
    void setKeyFilter(QVariant list);

private:
    void bind(QObject *input)
    {
        unbind();
        m_input = input;
        auto *item = qobject_cast<QQuickItem *>(input);
        if (!item || !item->parentItem())
            return;
        const auto queued = Qt::QueuedConnection;
        m_connections << connect(this, SIGNAL(selectAll()), input, SLOT(selectAll()), queued)
                      << connect(this, SIGNAL(setText(QVariant)), input, SLOT(setText(QVariant)), queued)
                      << connect(this, SIGNAL(setFocus(QVariant)), input, SLOT(setFocus(QVariant)), queued)
                      << connect(this, SIGNAL(setError()), input, SLOT(setError()), queued)
                      << connect(this, SIGNAL(setActiveFocus()), input, SLOT(setActiveFocus()), queued)
                      << connect(this, SIGNAL(setEditActive(QVariant, QVariant, QVariant, QVariant, QVariant)), input,
                                 SLOT(setEditActive(QVariant, QVariant, QVariant, QVariant, QVariant)), queued)
                      << connect(this, SIGNAL(setKeyFilter(QVariant)), input, SLOT(setKeyFilter(QVariant)), queued)
                      << connect(input, SIGNAL(keyPressed(int, int)), this, SLOT(snapshot(int, int)),
                                 Qt::DirectConnection)
                      << connect(input, SIGNAL(keyPressed(int, int)), this, SLOT(onKeyPressed(int, int)), queued)
                      << connect(input, SIGNAL(setQuit()), this, SLOT(onSetQuit()), queued);
    }

    void unbind()
    {
        for (const auto &connection : qAsConst(m_connections))
            disconnect(connection);
        m_connections.clear();
        m_input = nullptr;
    }

    bool acceptable(const QString &text) const
    {
        if (m_kind == NumberEntry) {
            if (text.isEmpty())
                return m_lowerBound == INT_MIN;
            bool ok = false;
            const int value = text.toInt(&ok);
            return ok && value >= m_lowerBound;
        }
        if (m_kind == TimeEntry)
            return !text.isEmpty() && !text.contains(QLatin1Char('-'));
        return true;
    }

    void finish(bool abandoned)
    {
        {
            QMutexLocker locker(&m_mutex);
            m_result.abandoned = abandoned;
        }
        if (m_loop)
            m_loop->quit();
    }

    mutable QMutex m_mutex;
    Result m_result;
    QStringList m_snapshots;
    QList<int> m_endKeys;
    int m_kind = NumberEntry;
    int m_lowerBound = INT_MIN;
    QPointer<QObject> m_input;
    QList<QMetaObject::Connection> m_connections;
    QEventLoop *m_loop = nullptr;
};

} // namespace

// The keypad-entry contract of the line input, run from a worker thread on the
// real field with keys typed ahead into the real key emitter and keys clicked
// on the window.
class TestKeypadEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void entries_data();
    void entries();
    void keptFocusRefusesOtherEdits();
    void lostFocusAbandonsTheEntry();
    void controllerEntries_data();
    void controllerEntries();
    void controllerWithoutField();
    void soakEntriesAndBoxes();

private:
    QQuickItem *field(const char *name) const
    {
        return m_window->findChild<QQuickItem *>(QLatin1String(name));
    }
    void startEntry(QQuickItem *input, int kind, const QVariantList &keyFilter, const QVariant &startText,
                    const QString &mask, int lowerBound, bool canLostFocus);
    QList<int> pageKeys() const;

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    UI::KeyEmitter m_keyEmitter;
    QQuickWindow *m_window = nullptr;
    QThread m_thread;
    EntryPeer *m_peer = nullptr;
    bool m_peerStarted = false;
};

void TestKeypadEntry::initTestCase()
{
    UI::registerQmlTypes();
    m_keyEmitter.setSources([this] { return m_window; }, [] { return false; });
    m_thread.setObjectName(QStringLiteral("Entry peer thread"));
    m_thread.start();
}

void TestKeypadEntry::cleanupTestCase()
{
    m_thread.quit();
    m_thread.wait();
}

void TestKeypadEntry::init()
{
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->rootContext()->setContextProperty(QStringLiteral("keyEmitter"), &m_keyEmitter);
    m_engine->load(QUrl::fromLocalFile(testsupport::testPath("ORVIX_FIXTURES_DIR") + QStringLiteral("/keypadentry/KeypadEntryShell.qml")));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    QVERIFY(m_window);
    m_window->requestActivate();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_keyEmitter.clearKeys();
    m_peer = new EntryPeer;
    m_peer->moveToThread(&m_thread);
}

void TestKeypadEntry::cleanup()
{
    // The peer is gone before the field it was bound to; an entry that a
    // failed test left running is abandoned.
    if (m_peer) {
        QMetaObject::invokeMethod(m_peer, "onSetQuit", Qt::QueuedConnection);
        if (m_peerStarted)
            QTRY_VERIFY_WITH_TIMEOUT(m_peer->result().finished, 12000);
        m_peerStarted = false;
        QMetaObject::invokeMethod(m_peer, "deleteLater");
        m_peer = nullptr;
    }
    m_engine.reset();
    m_window = nullptr;
}

void TestKeypadEntry::startEntry(QQuickItem *input, int kind, const QVariantList &keyFilter,
                                 const QVariant &startText, const QString &mask, int lowerBound, bool canLostFocus)
{
    m_peerStarted = true;
    QMetaObject::invokeMethod(m_peer, "run", Qt::QueuedConnection, Q_ARG(QObject *, input), Q_ARG(int, kind),
                              Q_ARG(QVariantList, keyFilter), Q_ARG(QVariant, startText), Q_ARG(QString, mask),
                              Q_ARG(int, lowerBound), Q_ARG(bool, canLostFocus));
}

QList<int> TestKeypadEntry::pageKeys() const
{
    QList<int> keys;
    const QVariantList list = m_window->property("page").value<QObject *>()->property("pageKeys").toList();
    for (const QVariant &key : list)
        keys << key.toInt();
    return keys;
}

void TestKeypadEntry::entries_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("startText");
    QTest::addColumn<QList<int>>("typedAhead");
    QTest::addColumn<QList<int>>("typed");
    QTest::addColumn<QVariantList>("keyFilter");
    QTest::addColumn<int>("lowerBound");
    QTest::addColumn<bool>("canLostFocus");
    QTest::addColumn<int>("endKey");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("fieldText");
    QTest::addColumn<QList<int>>("reported");
    QTest::addColumn<QList<int>>("consumed");

    const QVariantList escape {int(Qt::Key_Escape)};
    const QVariantList escapeF1 {int(Qt::Key_Escape), int(Qt::Key_F1)};
    const QVariantList f1 {int(Qt::Key_F1)};
    const QVariantList arrows {int(Qt::Key_Escape), int(Qt::Key_Up), int(Qt::Key_Down)};
    const QVariant none;
    const int noBound = INT_MIN;
    using K = QList<int>;

    QTest::newRow("number typed") << QByteArray("bibInput") << int(NumberEntry) << none << K {}
                                  << K {Qt::Key_1, Qt::Key_2, Qt::Key_Return} << escape << noBound << false
                                  << int(Qt::Key_Return) << "12" << "12" << K {Qt::Key_1, Qt::Key_2, Qt::Key_Return}
                                  << K {};
    QTest::newRow("digits typed ahead") << QByteArray("bibInput") << int(NumberEntry) << QVariant("55")
                                        << K {Qt::Key_4, Qt::Key_2} << K {Qt::Key_7, Qt::Key_Enter} << escape
                                        << noBound << false << int(Qt::Key_Enter) << "427" << "427"
                                        << K {Qt::Key_4, Qt::Key_2, Qt::Key_7, Qt::Key_Enter} << K {};
    QTest::newRow("first digit replaces") << QByteArray("bibInput") << int(NumberEntry) << QVariant("55") << K {}
                                          << K {Qt::Key_8, Qt::Key_Return} << escape << noBound << false
                                          << int(Qt::Key_Return) << "8" << "8" << K {Qt::Key_8, Qt::Key_Return}
                                          << K {};
    QTest::newRow("non-digit ahead keeps the start") << QByteArray("bibInput") << int(NumberEntry) << QVariant("55")
                                                     << K {Qt::Key_Right} << K {Qt::Key_Return} << escape << noBound
                                                     << false << int(Qt::Key_Return) << "55" << "55"
                                                     << K {Qt::Key_Right, Qt::Key_Return} << K {};
    QTest::newRow("filter key ends and is consumed") << QByteArray("bibInput") << int(NumberEntry) << none << K {}
                                                     << K {Qt::Key_3, Qt::Key_F1} << escapeF1 << noBound << false
                                                     << int(Qt::Key_F1) << "" << "3" << K {Qt::Key_3, Qt::Key_F1}
                                                     << K {Qt::Key_F1};
    QTest::newRow("escape selects all") << QByteArray("bibInput") << int(NumberEntry) << none << K {}
                                        << K {Qt::Key_1, Qt::Key_2, Qt::Key_Escape, Qt::Key_9, Qt::Key_Return} << f1
                                        << noBound << false << int(Qt::Key_Return) << "9" << "9"
                                        << K {Qt::Key_1, Qt::Key_2, Qt::Key_Escape, Qt::Key_9, Qt::Key_Return} << K {};
    QTest::newRow("menu selects all") << QByteArray("bibInput") << int(NumberEntry) << none << K {}
                                      << K {Qt::Key_1, Qt::Key_Menu, Qt::Key_2, Qt::Key_Return} << f1 << noBound
                                      << false << int(Qt::Key_Return) << "2" << "2"
                                      << K {Qt::Key_1, Qt::Key_Menu, Qt::Key_2, Qt::Key_Return} << K {};
    QTest::newRow("empty under a lower bound waits") << QByteArray("bibInput") << int(NumberEntry) << none << K {}
                                                     << K {Qt::Key_Return, Qt::Key_5, Qt::Key_Return} << escape << 1
                                                     << false << int(Qt::Key_Return) << "5" << "5"
                                                     << K {Qt::Key_Return, Qt::Key_5, Qt::Key_Return} << K {};
    QTest::newRow("below the bound waits") << QByteArray("bibInput") << int(NumberEntry) << none << K {}
                                           << K {Qt::Key_0, Qt::Key_Return, Qt::Key_Delete, Qt::Key_6, Qt::Key_Return}
                                           << escape << 1 << false << int(Qt::Key_Return) << "6" << "6"
                                           << K {Qt::Key_0, Qt::Key_Return, Qt::Key_Delete, Qt::Key_6, Qt::Key_Return}
                                           << K {Qt::Key_Delete};
    QTest::newRow("up ends a kept entry") << QByteArray("bibInput") << int(NumberEntry) << none << K {}
                                          << K {Qt::Key_6, Qt::Key_Up} << arrows << noBound << false
                                          << int(Qt::Key_Up) << "6" << "6" << K {Qt::Key_6, Qt::Key_Up}
                                          << K {Qt::Key_Up};
    QTest::newRow("down kept from the list") << QByteArray("bibInput") << int(NumberEntry) << none << K {}
                                             << K {Qt::Key_6, Qt::Key_Down, Qt::Key_Return} << escape << noBound
                                             << false << int(Qt::Key_Return) << "6" << "6"
                                             << K {Qt::Key_6, Qt::Key_Down, Qt::Key_Return} << K {Qt::Key_Down};
    QTest::newRow("text") << QByteArray("nameInput") << int(TextEntry) << QVariant("ab") << K {}
                          << K {Qt::Key_End, Qt::Key_C, Qt::Key_Return} << QVariantList() << noBound << false
                          << int(Qt::Key_Return) << "abc" << "abc" << K {Qt::Key_End, Qt::Key_C, Qt::Key_Return}
                          << K {};
    QTest::newRow("text ended by escape") << QByteArray("nameInput") << int(TextEntry) << QVariant("ab") << K {}
                                          << K {Qt::Key_X, Qt::Key_Escape} << QVariantList() << noBound << true
                                          << int(Qt::Key_Escape) << "" << "xab" << K {Qt::Key_X, Qt::Key_Escape}
                                          << K {};
    QTest::newRow("time") << QByteArray("timeInput") << int(TimeEntry) << none << K {}
                          << K {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_Return} << escape << noBound
                          << false << int(Qt::Key_Return) << "12:34:00" << "12:34:00"
                          << K {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_Return} << K {};
    // FractionZeros stands for a 0 in each place of the fraction of the race's time format.
    QTest::newRow("time typed ahead waits for a whole time")
        << QByteArray("timeInput") << int(TimeEntry) << QVariant("11:11:11") << K {Qt::Key_0, Qt::Key_9}
        << K {Qt::Key_Return, Qt::Key_3, Qt::Key_0, Qt::Key_0, Qt::Key_0, FractionZeros, Qt::Key_Return} << escape
        << noBound << false << int(Qt::Key_Return) << "09:30:00" << "09:30:00"
        << K {Qt::Key_0, Qt::Key_9, Qt::Key_Return, Qt::Key_3, Qt::Key_0, Qt::Key_0, Qt::Key_0, FractionZeros,
              Qt::Key_Return}
        << K {};
}

void TestKeypadEntry::entries()
{
    QFETCH(QByteArray, input);
    QFETCH(int, kind);
    QFETCH(QVariant, startText);
    QFETCH(QList<int>, typedAhead);
    QFETCH(QList<int>, typed);
    QFETCH(QVariantList, keyFilter);
    QFETCH(int, lowerBound);
    QFETCH(bool, canLostFocus);
    QFETCH(int, endKey);
    QFETCH(QString, taken);
    QFETCH(QString, fieldText);
    QFETCH(QList<int>, reported);
    QFETCH(QList<int>, consumed);

    QQuickItem *item = field(input.constData());
    QVERIFY(item);
    const QString mask = kind == TimeEntry ? UI::DateTime::getCronoTimeMask() : QString();
    if (kind == TimeEntry) {
        // The table's times give hours, minutes and seconds; the rest of the
        // race's format follows as zeros.
        QVERIFY(mask.startsWith(QLatin1String("99:99:99")));
        QString tail = mask.mid(8, mask.indexOf(QLatin1Char(';')) - 8);
        const int fractionDigits = int(tail.count(QLatin1Char('9')));
        tail.replace(QLatin1Char('9'), QLatin1Char('0'));
        if (!taken.isEmpty())
            taken += tail;
        fieldText += tail;
        typed = expandZeros(typed, fractionDigits);
        reported = expandZeros(reported, fractionDigits);
    }

    for (const int key : qAsConst(typedAhead))
        m_keyEmitter.addKey(key);
    startEntry(item, kind, keyFilter, startText, mask, lowerBound, canLostFocus);
    QTRY_VERIFY(item->property("editActive").toBool());
    QVERIFY(item->hasActiveFocus());
    QCOMPARE(m_window->property("editActiveControl").value<QObject *>(), item);

    QTRY_COMPARE(m_peer->result().reported.size(), typedAhead.size());
    for (const int key : qAsConst(typed)) {
        const auto before = m_peer->result().reported.size();
        QTest::keyClick(m_window, Qt::Key(key));
        // The peer has the key before the next one comes, as when an operator types.
        QTRY_COMPARE(m_peer->result().reported.size(), before + 1);
    }
    QTRY_VERIFY(m_peer->result().finished);
    const EntryPeer::Result result = m_peer->result();
    QVERIFY(!result.abandoned);
    QVERIFY(result.slotsInPeerThread);
    QCOMPARE(result.endKey, endKey);
    QCOMPARE(result.text, taken);
    QCOMPARE(result.reported, reported);

    QTRY_VERIFY(!item->property("editActive").toBool());
    QVERIFY(m_window->property("editActiveControl").isNull()
            || !m_window->property("editActiveControl").value<QObject *>());
    QCOMPARE(item->property("displayText").toString(), fieldText);

    QList<int> kept;
    const QList<int> atPage = pageKeys();
    for (const int key : qAsConst(typed)) {
        if (!atPage.contains(key) && !kept.contains(key)) {
            // Digits, letters and cursor keys are edited into the text.
            const bool edited = (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)
                                || key == Qt::Key_Right || key == Qt::Key_End;
            if (!edited)
                kept << key;
        }
    }
    QCOMPARE(kept, consumed);
}

void TestKeypadEntry::keptFocusRefusesOtherEdits()
{
    QQuickItem *bib = field("bibInput");
    QQuickItem *other = field("otherInput");
    QQuickItem *box = field("boxInput");
    QVERIFY(bib && other && box);
    QSignalSpy quits(bib, SIGNAL(setQuit()));

    startEntry(bib, NumberEntry, {int(Qt::Key_Escape)}, QVariant(), QString(), INT_MIN, false);
    QTRY_VERIFY(bib->property("editActive").toBool());

    other->setProperty("text", QStringLiteral("99"));
    QMetaObject::invokeMethod(other, "setEditActive", Q_ARG(QVariant, true), Q_ARG(QVariant, true),
                              Q_ARG(QVariant, QStringLiteral("99:99;-")), Q_ARG(QVariant, false),
                              Q_ARG(QVariant, true));
    QVERIFY(!other->property("editActive").toBool());
    QCOMPARE(other->property("text").toString(), QStringLiteral("99"));
    QVERIFY(other->property("inputMask").toString().isEmpty());
    QCOMPARE(m_window->property("editActiveControl").value<QObject *>(), bib);
    QVERIFY(bib->hasActiveFocus());

    // Another field cannot take the focus: the entry takes it back.
    other->forceActiveFocus();
    QVERIFY(bib->hasActiveFocus());

    // An input box may take it, and the entry waits.
    box->forceActiveFocus();
    QVERIFY(box->hasActiveFocus());
    QVERIFY(bib->property("editActive").toBool());
    QTest::keyClick(m_window, Qt::Key_4);
    QCOMPARE(box->property("text").toString(), QStringLiteral("4"));
    QCoreApplication::processEvents();
    QVERIFY(!m_peer->result().finished);
    QCOMPARE(quits.count(), 0);

    bib->forceActiveFocus();
    QTest::keyClick(m_window, Qt::Key_7);
    QTest::keyClick(m_window, Qt::Key_Return);
    QTRY_VERIFY(m_peer->result().finished);
    QCOMPARE(m_peer->result().text, QStringLiteral("7"));
    QVERIFY(!m_peer->result().abandoned);
}

void TestKeypadEntry::lostFocusAbandonsTheEntry()
{
    QQuickItem *bib = field("bibInput");
    QQuickItem *other = field("otherInput");
    QVERIFY(bib && other);

    startEntry(bib, NumberEntry, {int(Qt::Key_Escape)}, QVariant(QStringLiteral("12")), QString(), INT_MIN, true);
    QTRY_VERIFY(bib->property("editActive").toBool());
    QTest::keyClick(m_window, Qt::Key_3);
    QCOMPARE(bib->property("text").toString(), QStringLiteral("3"));

    other->forceActiveFocus();
    QTRY_VERIFY(m_peer->result().finished);
    QVERIFY(m_peer->result().abandoned);
    // The starting text comes back and the edit is over.
    QTRY_VERIFY(!bib->property("editActive").toBool());
    QCOMPARE(bib->property("text").toString(), QStringLiteral("12"));
    QVERIFY(m_window->property("editActiveControl").value<QObject *>() == nullptr);
}

namespace {

// What a worker's entry came back with.
struct ControllerOutcome
{
    bool done = false;
    boost::optional<quint32> number;
    qint64 time = 0;
    int key = 0;
    bool shift = false;
};

enum ControllerAction { TypeKeys, QuitKeepingF2, TickTimeout };

} // namespace

Q_DECLARE_METATYPE(boost::optional<quint32>)

// The real keypad-entry controller, in the GUI thread like a worker's member
// controller, blocks a worker thread on the real field while the keys are
// clicked on the window.
void TestKeypadEntry::controllerEntries_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("action");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QVariant>("minValue");
    QTest::addColumn<quint64>("endMask");
    QTest::addColumn<quint64>("abortMask");
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("fieldText");
    using K = QList<int>;
    const QVariant none;
    const quint64 esc = 0x1;
    QTest::newRow("typed") << int(NumberEntry) << K {Qt::Key_1, Qt::Key_2, Qt::Key_Return} << int(TypeKeys) << none
                           << none << esc << quint64(0) << QVariant(12u) << int(Qt::Key_Return) << "12";
    QTest::newRow("empty without minimum is absent") << int(NumberEntry) << K {Qt::Key_Return} << int(TypeKeys)
                                                     << none << none << esc << quint64(0) << none
                                                     << int(Qt::Key_Return) << "";
    QTest::newRow("below the minimum waits") << int(NumberEntry)
                                             << K {Qt::Key_0, Qt::Key_Return, Qt::Key_Delete, Qt::Key_5, Qt::Key_Return}
                                             << int(TypeKeys) << none << QVariant(1u) << esc << quint64(0)
                                             << QVariant(5u) << int(Qt::Key_Return) << "5";
    QTest::newRow("escape takes the default") << int(NumberEntry) << K {Qt::Key_9, Qt::Key_Escape} << int(TypeKeys)
                                              << QVariant(25u) << none << esc << quint64(0) << QVariant(25u)
                                              << int(Qt::Key_Escape) << "25";
    QTest::newRow("escape without default is 0") << int(NumberEntry) << K {Qt::Key_9, Qt::Key_Escape}
                                                 << int(TypeKeys) << none << none << esc << quint64(0)
                                                 << QVariant(0u) << int(Qt::Key_Escape) << "";
    QTest::newRow("menu cancels") << int(NumberEntry) << K {Qt::Key_4, Qt::Key_Menu} << int(TypeKeys) << none << none
                                  << quint64(0x200000000ULL) << quint64(0) << QVariant(0u) << int(Qt::Key_Menu) << "";
    QTest::newRow("abort key keeps the default") << int(NumberEntry) << K {Qt::Key_3, Qt::Key_F2} << int(TypeKeys)
                                                 << QVariant(7u) << none << esc << quint64(0x100) << QVariant(7u)
                                                 << int(Qt::Key_F2) << "3";
    QTest::newRow("quit keeping the value") << int(NumberEntry) << K {Qt::Key_4, Qt::Key_2} << int(QuitKeepingF2)
                                            << none << none << esc << quint64(0) << QVariant(42u) << int(Qt::Key_F2)
                                            << "42";
    QTest::newRow("time-out takes the default") << int(NumberEntry) << K {} << int(TickTimeout) << QVariant(5u)
                                                << none << esc << quint64(0) << QVariant(5u) << int(Qt::Key_F5)
                                                << "5";
    QTest::newRow("time typed") << int(TimeEntry) << K {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_Return}
                                << int(TypeKeys) << none << none << esc << quint64(0)
                                << QVariant(qint64(12 * 3600 + 34 * 60) * 50000) << int(Qt::Key_Return) << "";
    // An abort in the middle of a time never hands over the half-typed time.
    QTest::newRow("time aborted half-typed") << int(TimeEntry) << K {Qt::Key_1, Qt::Key_2, Qt::Key_F1}
                                             << int(TypeKeys) << none << none << esc << quint64(0x80)
                                             << QVariant(qint64(0)) << int(Qt::Key_F1) << "";
}

void TestKeypadEntry::controllerEntries()
{
    QFETCH(int, kind);
    QFETCH(QList<int>, keys);
    QFETCH(int, action);
    QFETCH(QVariant, defaultValue);
    QFETCH(QVariant, minValue);
    QFETCH(quint64, endMask);
    QFETCH(quint64, abortMask);
    QFETCH(QVariant, number);
    QFETCH(int, key);
    QFETCH(QString, fieldText);

    QQuickItem *field = this->field(kind == TimeEntry ? "timeInput" : "bibInput");
    QVERIFY(field);
    field->setProperty("text", QString());
    UI::KeyControl control;
    UI::TimerSoftware timer;
    QMutex mutex;
    ControllerOutcome outcome;
    const auto optionalOf = [](const QVariant &v) {
        return v.isValid() ? boost::optional<quint32>(v.toUInt()) : boost::none;
    };
    const boost::optional<quint32> defaultNumber = optionalOf(defaultValue);
    const boost::optional<quint32> minimum = optionalOf(minValue);
    const bool timed = action == TickTimeout;
    QThread *worker = QThread::create([&] {
        ControllerOutcome local;
        if (kind == TimeEntry) {
            local.time = control.getTime(field, true, false, boost::none, endMask, boost::optional<int>(3),
                                         &local.key, &local.shift, 0, boost::none, 0, nullptr, false, abortMask);
        } else {
            local.number = control.getInt(field, true, false, defaultNumber, minimum, boost::none, endMask,
                                          &local.key, &local.shift, 0,
                                          timed ? boost::optional<quint32>(3) : boost::none, Qt::Key_F5,
                                          timed ? &timer : nullptr, false, abortMask);
        }
        local.done = true;
        QMutexLocker locker(&mutex);
        outcome = local;
    });
    worker->start();
    QTRY_VERIFY(field->property("editActive").toBool());
    QTRY_VERIFY(control.isEntryActive());
    for (const int k : std::as_const(keys)) {
        QTest::keyClick(m_window, Qt::Key(k));
        QCoreApplication::processEvents();
    }
    if (action == QuitKeepingF2) {
        // From the GUI thread, which waits until the entry is over.
        control.setQuit(int(Qt::Key_F2), true, true);
        QVERIFY(!control.isEntryActive());
    } else if (action == TickTimeout) {
        for (int i = 0; i < 3; ++i)
            timer.tick();
    }
    // The controller's slots run in this thread: it serves them while it waits.
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 10000);
    worker->wait();
    delete worker;
    const ControllerOutcome result = [&] {
        QMutexLocker locker(&mutex);
        return outcome;
    }();
    QVERIFY(result.done);
    QCOMPARE(result.key, key);
    QVERIFY(!result.shift);
    if (kind == TimeEntry) {
        QCOMPARE(result.time, number.toLongLong());
    } else {
        QCOMPARE(bool(result.number), number.isValid());
        if (number.isValid())
            QCOMPARE(*result.number, number.toUInt());
        QTRY_COMPARE(field->property("displayText").toString(), fieldText);
    }
    QTRY_VERIFY(!field->property("editActive").toBool());
    QVERIFY(!control.inputItem());
}

// Without a field that can report keys the entry never waits.
void TestKeypadEntry::controllerWithoutField()
{
    UI::KeyControl control;
    int key = 0;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no field to type into")));
    const auto number = control.getInt(nullptr, true, false, boost::optional<quint32>(9), boost::none, boost::none, 0x1,
                                       &key, nullptr);
    QCOMPARE(number, boost::optional<quint32>(9));
    QObject orphan;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no field to type into")));
    QCOMPARE(control.getText(&orphan, true, false, &key, QStringLiteral("kept")), QStringLiteral("kept"));
    // A quit with nothing bound does nothing.
    control.setQuit(int(Qt::Key_F2), true, true);
}

// Rounds of a worker's entry and a worker's question at once: the GUI thread
// ends the entry with setQuit(..., waitUntilSet) while the worker's box is
// open, then asks its own box over it; everything ends, every answer goes to
// its own caller. Waits poll briefly instead of Qt Test's 50 ms steps.
void TestKeypadEntry::soakEntriesAndBoxes()
{
    QQuickItem *field = this->field("bibInput");
    QObject *host = m_window->findChild<QObject *>(QStringLiteral("mainItem"));
    QVERIFY(field && host);
    UI::BoxCall::setWindowSource([this] { return m_window; });
    const auto cleanSource = qScopeGuard([] { UI::BoxCall::setWindowSource({}); });
    const auto settle = [](const std::function<bool()> &ready) {
        QElapsedTimer clock;
        clock.start();
        while (!ready()) {
            if (clock.elapsed() > 10000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(200);
        }
        return true;
    };
    const auto boxCount = [host] { return host->property("messageBoxListCounter").toInt(); };
    // The open box on top, once it has the keys.
    const auto topBoxReady = [host](int count) {
        if (host->property("messageBoxListCounter").toInt() != count)
            return false;
        QVariant top;
        QMetaObject::invokeMethod(host, "getLastMessageBox", Q_RETURN_ARG(QVariant, top));
        auto *box = qobject_cast<QQuickItem *>(top.value<QObject *>());
        return box && box->isVisible() && box->hasActiveFocus();
    };

    UI::KeyControl control;
    UI::MsgBox boxes;
    QTimer operatorTimer;
    operatorTimer.setInterval(1);
    bool nestedAnswered = false;
    connect(&operatorTimer, &QTimer::timeout, this, [&] {
        if (!nestedAnswered && topBoxReady(2)) {
            nestedAnswered = true;
            QTest::keyClick(m_window, Qt::Key_Return);
        }
    });

    for (int round = 0; round < 500; ++round) {
        const quint32 typed = 10 + quint32(round % 90);
        boost::optional<quint32> number;
        int entryKey = 0;
        int answer = -1;
        field->setProperty("text", QString());
        QThread *entry = QThread::create([&] {
            number = control.getInt(field, true, false, boost::none, boost::none, boost::none, 0x1, &entryKey,
                                    nullptr);
        });
        entry->start();
        QVERIFY(settle([&] { return control.isEntryActive() && field->property("editActive").toBool(); }));
        QTest::keyClick(m_window, Qt::Key(Qt::Key_0 + int(typed / 10)));
        QTest::keyClick(m_window, Qt::Key(Qt::Key_0 + int(typed % 10)));
        QVERIFY(settle([&] { return field->property("displayText").toString() == QString::number(typed); }));

        QThread *asker = QThread::create([&] {
            answer = boxes.show(QStringLiteral("Round %1").arg(round), QStringLiteral("A"), QStringLiteral("B"));
        });
        asker->start();
        QVERIFY2(settle([&] { return topBoxReady(1); }), qPrintable(QString::number(round)));

        // The worker's entry ends from here while its box is open.
        control.setQuit(int(Qt::Key_F2), true, true);
        QVERIFY(!control.isEntryActive());

        // A box of this thread over the worker's one.
        nestedAnswered = false;
        operatorTimer.start();
        QVERIFY(boxes.sure(QStringLiteral("Nested %1").arg(round)));
        operatorTimer.stop();

        QVERIFY(settle([&] { return topBoxReady(1); }));
        QTest::keyClick(m_window, Qt::Key_F3);
        QVERIFY(settle([&] { return entry->isFinished() && asker->isFinished() && boxCount() == 0; }));
        entry->wait();
        asker->wait();
        delete entry;
        delete asker;
        QCOMPARE(entryKey, int(Qt::Key_F2));
        QCOMPARE(number, boost::optional<quint32>(typed));
        QCOMPARE(answer, int(Qt::Key_F2));
    }
}

QTEST_MAIN(TestKeypadEntry)

#include "tst_keypadentry.moc"
