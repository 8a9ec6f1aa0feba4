// The backup program timing: impulses go through the event intake into the
// raw-event lists, the program's worker stores each in its own thread with
// the current bib, and the operator works on a stand-in of the program's form
// (its number input takes the keypad entry). Each case is checked against
// the stored events, the printed event lines and the current bib. Then annul,
// skip and declarations, the worker's life with the race, the status
// refresh, the preset and the race header.

#include "stopwatchfixture.h"

#include "bkenum.h"
#include "clima.h"
#include "keyemitter.h"
#include "obackupthread.h"
#include "prgobackup.h"
#include "printer.h"
#include "serial.h"
#include "vqtimer.h"

#include <QMutex>
#include <QSignalSpy>

using namespace stopwatchfixture;
namespace Flags = Dal::EventFlags;

// The form's number input, as the keypad entry drives it.
class BackupField : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayText READ displayText NOTIFY displayTextChanged)

public:
    using QObject::QObject;
    QString displayText() const { return m_text; }
    void type(const QString &text)
    {
        m_text = text;
        Q_EMIT displayTextChanged();
    }
    bool editActive = false;
    int activations = 0;

public Q_SLOTS:
    void selectAll() {}
    void setText(QVariant text) { type(text.toString()); }
    void setFocus(QVariant) {}
    void setError() {}
    void setActiveFocus() {}
    void setEditActive(QVariant active, QVariant, QVariant, QVariant, QVariant)
    {
        editActive = active.toBool();
        if (editActive)
            ++activations;
    }
    void setKeyFilter(QVariant) {}

Q_SIGNALS:
    void keyPressed(int key, int modifiers);
    void setQuit();
    void displayTextChanged();
    void checkFocus();

private:
    QString m_text;
};

// The program's form: its commands and keys, and the number input.
class BackupForm : public QObject
{
    Q_OBJECT

public:
    BackupForm()
        : field(new BackupField(this))
    {
        field->setObjectName(QStringLiteral("inputNumber"));
    }
    BackupField *field;

Q_SIGNALS:
    void annulEvent();
    void skipEvent();
    void annulAllEvents();
    void skipAllEvents();
    void keyPressed(int key, int modifiers);
    void quitFromSettings();
};

namespace {

struct BackupSettings
{
    int timeToConfirm = 0;
    int bibMode = BKEnum::BIB_MODE_INCREASE_BIB;
    bool checkEventExist = true;
    bool isSTNEnabled = false;
};

BackupSettings settings(int timeToConfirm, int bibMode = BKEnum::BIB_MODE_INCREASE_BIB, bool check = true,
                        bool stn = false)
{
    return BackupSettings {timeToConfirm, bibMode, check, stn};
}

int keyNamed(const QString &name)
{
    static const QMap<QString, int> keys {{QStringLiteral("Return"), Qt::Key_Return},
                                          {QStringLiteral("Escape"), Qt::Key_Escape},
                                          {QStringLiteral("Up"), Qt::Key_Up},
                                          {QStringLiteral("Down"), Qt::Key_Down},
                                          {QStringLiteral("Left"), Qt::Key_Left},
                                          {QStringLiteral("Right"), Qt::Key_Right},
                                          {QStringLiteral("F1"), Qt::Key_F1},
                                          {QStringLiteral("F2"), Qt::Key_F2},
                                          {QStringLiteral("F3"), Qt::Key_F3},
                                          {QStringLiteral("F4"), Qt::Key_F4}};
    return keys.value(name, 0);
}

} // namespace

Q_DECLARE_METATYPE(BackupSettings)

class TestBackup : public QObject, public Fixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase()
    {
        tearDownApplication();
        m_printer.reset();
        m_serial.reset();
        m_clima.reset();
    }
    void init();
    void cleanup();

    void impulses_data();
    void impulses();
    void bibModes_data();
    void bibModes();
    void annulAndSkip_data();
    void annulAndSkip();
    void declarations();
    void workerLivesWithTheRace();
    void statusAndGauge();
    void presetAndHeader();

private:
    void openBackup(const BackupSettings &s, bool isNew = true);
    PrgOBackup *backup() const { return m_race ? m_race->getPrgOBackup() : nullptr; }
    OBackupThread *worker() const { return backup() ? backup()->worker() : nullptr; }
    QString currentBib() const
    {
        const auto bib = backup() ? backup()->currentBib() : boost::none;
        return bib ? QString::number(*bib) : QString();
    }
    // Waits until the worker has turned a few times.
    void turn();
    // One step of a case: an impulse, an operator's key or command, a wait.
    void run(const QString &step);
    void runAll(const QStringList &steps)
    {
        for (const QString &step : steps) {
            run(step);
            if (QTest::currentTestFailed())
                return;
        }
    }
    void openEntry();
    void pressInEntry(int key);
    QStringList storedEvents() const
    {
        QStringList out;
        for (int i = 0; i < events()->rowCount(); ++i)
            out << describe(events()->get(i));
        return out;
    }
    QStringList printed()
    {
        QMutexLocker locker(&m_printedLock);
        return m_printed;
    }

    BackupForm *m_form = nullptr;
    std::unique_ptr<Printer> m_printer;
    std::unique_ptr<Serial> m_serial;
    std::unique_ptr<Clima> m_clima;
    QMutex m_printedLock;
    QStringList m_printed;
    QStringList m_printedText;
    int m_boxAnswer = 0;
};

void TestBackup::initTestCase()
{
    setUpApplication("OrvixBackup");
    m_printer = std::make_unique<Printer>();
    m_serial = std::make_unique<Serial>();
    m_clima = std::make_unique<Clima>();
    Printer *printer = m_printer.get();
    // Each event line as "bib/channel/line kind"; the warning of a bib already
    // timed as "!".
    connect(
        printer, &Printer::eventLinePrinted, this,
        [this](qlonglong bib, qlonglong channel, int kind) {
            QMutexLocker locker(&m_printedLock);
            m_printed << QStringLiteral("%1/%2/%3").arg(bib).arg(channel).arg(kind);
        },
        Qt::DirectConnection);
    connect(
        printer, &Printer::newText, this,
        [this](const QString &text, bool) {
            QMutexLocker locker(&m_printedLock);
            m_printedText << text;
            if (text.contains(QStringLiteral("EVENT ALREADY EXIST")))
                m_printed << QStringLiteral("!");
        },
        Qt::DirectConnection);
}

void TestBackup::init()
{
    QMutexLocker locker(&m_printedLock);
    m_printed.clear();
    m_printedText.clear();
    m_boxAnswer = 0;
    // The boxes of the "all" operations get the case's answer; every other
    // question is answered yes.
    application->messageBox()->setScript([this](const QString &title, const QStringList &, int, int confirmKey) {
        if (title == QStringLiteral("Attention"))
            return m_boxAnswer;
        return confirmKey != 0 ? confirmKey : int(Qt::Key_Return);
    });
}

void TestBackup::cleanup()
{
    dropRace();
    delete m_form;
    m_form = nullptr;
}

void TestBackup::openBackup(const BackupSettings &s, bool isNew)
{
    // The race prints and sends through the test's devices.
    openRaceOf(QStringLiteral("BK_ST"), isNew, [this](RunningRace *race) {
        race->printer = m_printer.get();
        race->serial = m_serial.get();
        race->clima = m_clima.get();
    });
    PrgOBackup *program = backup();
    QVERIFY(program);
    program->timeToConfirm = s.timeToConfirm;
    program->bibMode = s.bibMode;
    program->checkEventExist = s.checkEventExist;
    program->isSTNEnabled = s.isSTNEnabled;
    delete m_form;
    m_form = new BackupForm();
    program->init(m_form);
    m_intake->onRaceIsOpen();
    QVERIFY(worker());
    turn();
}

void TestBackup::turn()
{
    OBackupThread *w = worker();
    QVERIFY(w);
    const quint64 turns = w->loopIterations();
    QTRY_VERIFY_WITH_TIMEOUT(w->loopIterations() >= turns + 3, 10000);
}

void TestBackup::openEntry()
{
    BackupField *field = m_form->field;
    const int before = field->activations;
    Q_EMIT field->checkFocus();
    QTRY_VERIFY_WITH_TIMEOUT(field->activations > before && field->editActive, 10000);
}

// Presses a key in the running entry and waits until the entry has ended or
// started again.
void TestBackup::pressInEntry(int key)
{
    BackupField *field = m_form->field;
    const int before = field->activations;
    const quint64 turns = worker()->loopIterations();
    Q_EMIT field->keyPressed(key, 0);
    QTRY_VERIFY_WITH_TIMEOUT((field->activations > before && field->editActive)
                                 || worker()->loopIterations() > turns + 1,
                             10000);
}

void TestBackup::run(const QString &step)
{
    const QStringList parts = step.split(QLatin1Char(' '));
    const QString what = parts.value(0);
    const QString arg = parts.value(1);
    if (what == QLatin1String("start") || what == QLatin1String("lap") || what == QLatin1String("stop")) {
        const int channel = what == QLatin1String("start") ? StartLine : what == QLatin1String("lap") ? LapLine : StopLine;
        send(channel, T0 + qint64(arg.toDouble() * S));
        // Taken by the worker, or waiting behind the window.
        QTRY_VERIFY_WITH_TIMEOUT(RawEventsListModel::countLiveEvents() == 0 || backup()->editTimer()->isRunning(),
                                 10000);
        turn();
    } else if (what == QLatin1String("bib")) {
        // Typed in the number input and confirmed with Return.
        openEntry();
        m_form->field->type(arg);
        pressInEntry(Qt::Key_Return);
        turn();
    } else if (what == QLatin1String("digit")) {
        // A digit on the form opens the entry and stays queued as its first key.
        const int key = Qt::Key_0 + arg.toInt();
        const int before = m_form->field->activations;
        Q_EMIT m_form->keyPressed(key, 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_form->field->activations > before && m_form->field->editActive, 10000);
        KeyEmitter *keys = application->keyEmitter();
        const int first = keys->takeKey();
        QCOMPARE(first, key);
        keys->insertKeyFirst(first);
    } else if (what == QLatin1String("open")) {
        openEntry();
    } else if (what == QLatin1String("text")) {
        m_form->field->type(arg);
    } else if (what == QLatin1String("press")) {
        pressInEntry(keyNamed(arg));
    } else if (what == QLatin1String("refused")) {
        // The entry takes the key and goes on.
        const quint64 turns = worker()->loopIterations();
        Q_EMIT m_form->field->keyPressed(keyNamed(arg), 0);
        QTest::qWait(300);
        QVERIFY(m_form->field->editActive);
        QCOMPARE(worker()->loopIterations(), turns);
    } else if (what == QLatin1String("key")) {
        Q_EMIT m_form->keyPressed(keyNamed(arg), 0);
        turn();
    } else if (what == QLatin1String("expire")) {
        // Every window closed by its time and every impulse stored.
        QTRY_VERIFY_WITH_TIMEOUT(RawEventsListModel::countLiveEvents() == 0 && !worker()->isTimeShown(), 20000);
        turn();
    } else if (what == QLatin1String("annul")) {
        Q_EMIT m_form->annulEvent();
        turn();
    } else if (what == QLatin1String("skip")) {
        Q_EMIT m_form->skipEvent();
        turn();
    } else if (what == QLatin1String("annulAll")) {
        Q_EMIT m_form->annulAllEvents();
        turn();
    } else if (what == QLatin1String("skipAll")) {
        Q_EMIT m_form->skipAllEvents();
        turn();
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

// ---- impulse sequences ----

void TestBackup::impulses_data()
{
    QTest::addColumn<BackupSettings>("backupSettings");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expectedEvents");
    QTest::addColumn<QStringList>("expectedPrinted");
    QTest::addColumn<QString>("expectedBib");

    QTest::newRow("one impulse without a window")
        << settings(0) << QStringList {"bib 7", "start 1"} << QStringList {"7/0/1.00/1"} << QStringList {"7/0/0"}
        << "8";
    QTest::newRow("two impulses, bib maintained")
        << settings(0, BKEnum::BIB_MODE_MAINTAIN_BIB) << QStringList {"bib 3", "start 1", "stop 2"}
        << QStringList {"3/0/1.00/1", "3/65535/2.00/4"} << QStringList {"3/0/0", "3/65535/0"} << "3";
    // A bib timed twice on one line: the warning, the current bib cleared and
    // the impulse stored on its own line without a bib.
    QTest::newRow("duplicate stop goes back to the stop list")
        << settings(0) << QStringList {"bib 12", "stop 1", "bib 12", "stop 2"}
        << QStringList {"12/65535/1.00/4", "0/65535/2.00/4"} << QStringList {"12/65535/0", "!", "0/65535/10"} << "";
    QTest::newRow("duplicate lap goes back to the lap list")
        << settings(0) << QStringList {"bib 12", "lap 1", "bib 12", "lap 2"}
        << QStringList {"12/1/1.00/2", "0/1/2.00/2"} << QStringList {"12/1/0", "!", "0/1/10"} << "";
    QTest::newRow("duplicate start without the check")
        << settings(0, BKEnum::BIB_MODE_MAINTAIN_BIB, false) << QStringList {"bib 12", "start 1", "start 2"}
        << QStringList {"12/0/1.00/1", "12/0/2.00/1"} << QStringList {"12/0/0", "12/0/0"} << "12";
    // Within the window the next impulse waits; it is stored once the window
    // has closed, after the first time went out.
    QTest::newRow("an impulse within the window waits for it")
        << settings(1) << QStringList {"bib 5", "start 1", "start 2", "expire"}
        << QStringList {"5/0/1.00/1", "6/0/2.00/1"} << QStringList {"5/0/0", "6/0/0"} << "7";
    QTest::newRow("a duplicate after the window")
        << settings(1) << QStringList {"bib 5", "stop 1", "expire", "bib 5", "stop 2", "expire"}
        << QStringList {"5/65535/1.00/4", "0/65535/2.00/4"} << QStringList {"5/65535/0", "!", "0/65535/10"} << "";
    QTest::newRow("Return closes the window at once")
        << settings(30) << QStringList {"bib 5", "start 1", "key Return"} << QStringList {"5/0/1.00/1"}
        << QStringList {"5/0/0"} << "6";
    QTest::newRow("the bib typed for the time shown")
        << settings(30) << QStringList {"bib 7", "start 1", "bib 12"} << QStringList {"7/0/1.00/21", "12/0/1.00/1"}
        << QStringList {"7/0/1", "12/0/0"} << "13";
    // The refused bib leaves the time shown and the window stopped; Escape
    // ends the entry, Return on the form closes the window.
    QTest::newRow("a bib already timed is refused in the entry")
        << settings(30, BKEnum::BIB_MODE_CLEAR_BIB)
        << QStringList {"bib 12", "stop 1", "key Return", "stop 2", "open", "text 12", "press Return",
                        "press Escape", "key Return"}
        << QStringList {"12/65535/1.00/4", "0/65535/2.00/4"} << QStringList {"12/65535/0", "!", "0/65535/10"} << "";
    QTest::newRow("Enter with a bib marks the next impulse")
        << settings(0, BKEnum::BIB_MODE_INCREASE_BIB, true, true) << QStringList {"bib 9", "start 1"}
        << QStringList {"9/0/1.00/4000001"} << QStringList {"9/0/18"} << "10";
}

void TestBackup::impulses()
{
    QFETCH(BackupSettings, backupSettings);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expectedEvents);
    QFETCH(QStringList, expectedPrinted);
    QFETCH(QString, expectedBib);

    newRace(0);
    openBackup(backupSettings);
    runAll(steps);
    QCOMPARE(storedEvents(), expectedEvents);
    QCOMPARE(printed(), expectedPrinted);
    QCOMPARE(currentBib(), expectedBib);
    QCOMPARE(RawEventsListModel::countLiveEvents(), 0);
}

// ---- the current bib ----

void TestBackup::bibModes_data()
{
    QTest::addColumn<int>("bibMode");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expectedBib");

    const int clear = BKEnum::BIB_MODE_CLEAR_BIB;
    const int keep = BKEnum::BIB_MODE_MAINTAIN_BIB;
    const int up = BKEnum::BIB_MODE_INCREASE_BIB;
    const int down = BKEnum::BIB_MODE_DECREASE_BIB;
    // After a time.
    QTest::newRow("clear") << clear << QStringList {"bib 7", "start 1"} << "";
    QTest::newRow("maintain") << keep << QStringList {"bib 7", "start 1"} << "7";
    QTest::newRow("increase") << up << QStringList {"bib 7", "start 1"} << "8";
    QTest::newRow("increase stops at 59999") << up << QStringList {"bib 59999", "start 1"} << "59999";
    QTest::newRow("decrease") << down << QStringList {"bib 7", "start 1"} << "6";
    QTest::newRow("decrease from 1 clears") << down << QStringList {"bib 1", "start 1"} << "";
    QTest::newRow("an unknown mode clears") << 9 << QStringList {"bib 7", "start 1"} << "";
    // Keys of the entry and of the form.
    QTest::newRow("new race, increase, starts at 1") << up << QStringList {} << "1";
    QTest::newRow("new race, maintain, starts without") << keep << QStringList {} << "";
    QTest::newRow("Up on 1 gives 59999") << keep << QStringList {"open", "text 1", "press Up", "press Escape"}
                                         << "59999";
    QTest::newRow("Up on 7") << keep << QStringList {"open", "text 7", "press Up", "press Escape"} << "6";
    QTest::newRow("Down on 59999 stays") << keep << QStringList {"open", "text 59999", "press Down", "press Escape"}
                                         << "59999";
    QTest::newRow("Down on 7") << keep << QStringList {"open", "text 7", "press Down", "press Escape"} << "8";
    QTest::newRow("above 59999 is not a bib") << keep
                                              << QStringList {"open", "text 60000", "refused Return", "press Escape"}
                                              << "";
    QTest::newRow("a digit opens the entry") << keep << QStringList {"digit 4", "text 42", "press Return"} << "42";
    QTest::newRow("Escape on an empty entry") << keep << QStringList {"open", "text 5", "press Escape"} << "";
    QTest::newRow("Left on 1 does nothing") << keep << QStringList {"bib 1", "key Left"} << "1";
    QTest::newRow("Left on 7") << keep << QStringList {"bib 7", "key Left"} << "6";
    QTest::newRow("Right on 7") << keep << QStringList {"bib 7", "key Right"} << "8";
    QTest::newRow("Right on 59999 stays") << keep << QStringList {"bib 59999", "key Right"} << "59999";
}

void TestBackup::bibModes()
{
    QFETCH(int, bibMode);
    QFETCH(QStringList, steps);
    QFETCH(QString, expectedBib);

    newRace(0);
    openBackup(settings(0, bibMode, false));
    QSignalSpy shown(backup(), &PrgOBackup::bibNumberChanged);
    runAll(steps);
    QCOMPARE(currentBib(), expectedBib);
    // The form shows the same.
    if (!steps.isEmpty())
        QTRY_COMPARE(shown.last().at(0).toString(), expectedBib);
}

// ---- annul and skip ----

void TestBackup::annulAndSkip_data()
{
    QTest::addColumn<int>("timeToConfirm");
    QTest::addColumn<int>("boxAnswer");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expectedEvents");
    QTest::addColumn<QStringList>("expectedPrinted");
    QTest::addColumn<QString>("expectedBib");

    QTest::newRow("annul the time shown")
        << 30 << 0 << QStringList {"bib 4", "start 1", "annul"} << QStringList {"4/0/1.00/21"}
        << QStringList {"4/0/1"} << "5";
    QTest::newRow("annul with no time shown does nothing")
        << 30 << 0 << QStringList {"bib 4", "start 1", "key Return", "annul"} << QStringList {"4/0/1.00/1"}
        << QStringList {"4/0/0"} << "5";
    QTest::newRow("skip keeps the time without its bib")
        << 30 << 0 << QStringList {"bib 4", "start 1", "skip"} << QStringList {"4/0/1.00/21", "0/0/1.00/1"}
        << QStringList {}
        << "5";
    QTest::newRow("annul all with impulses waiting")
        << 30 << int(Qt::Key_F2) << QStringList {"bib 4", "start 1", "start 2", "lap 3", "stop 4", "annulAll"}
        << QStringList {"4/0/1.00/21", "0/0/2.00/21", "0/1/3.00/22", "0/65535/4.00/24"}
        << QStringList {"4/0/1", "0/0/1", "0/1/1", "0/65535/1"} << "5";
    // Cancelled: the window starts again and everything goes on as before.
    QTest::newRow("annul all cancelled")
        << 1 << int(Qt::Key_F3) << QStringList {"bib 4", "start 1", "start 2", "annulAll", "expire"}
        << QStringList {"4/0/1.00/1", "5/0/2.00/1"} << QStringList {"4/0/0", "5/0/0"} << "6";
    QTest::newRow("skip all through the form, sent but not printed")
        << 30 << int(Qt::Key_F2) << QStringList {"bib 4", "start 1", "stop 2", "skipAll"}
        << QStringList {"4/0/1.00/21", "0/0/1.00/1", "0/65535/2.00/4"} << QStringList {} << "5";
    QTest::newRow("F1 in the entry skips the time shown")
        << 30 << 0 << QStringList {"bib 4", "start 1", "open", "press F1"} << QStringList {"4/0/1.00/21", "0/0/1.00/1"}
        << QStringList {} << "5";
    QTest::newRow("F2 in the entry annuls the time shown")
        << 30 << 0 << QStringList {"bib 4", "start 1", "open", "press F2"} << QStringList {"4/0/1.00/21"}
        << QStringList {"4/0/1"} << "5";
    QTest::newRow("F3 in the entry skips all, printed")
        << 30 << int(Qt::Key_F2) << QStringList {"bib 4", "start 1", "lap 2", "stop 3", "open", "press F3"}
        << QStringList {"4/0/1.00/21", "0/0/1.00/1", "0/1/2.00/2", "0/65535/3.00/4"}
        << QStringList {"0/1/10", "0/65535/10"} << "5";
    QTest::newRow("F4 in the entry annuls all")
        << 30 << int(Qt::Key_F1) << QStringList {"bib 4", "start 1", "stop 2", "open", "press F4"}
        << QStringList {"4/0/1.00/21", "0/65535/2.00/24"} << QStringList {"4/0/1", "0/65535/1"} << "5";
    // A cancelled box keeps the entry open; Escape then leaves it.
    QTest::newRow("F4 cancelled keeps the entry")
        << 30 << int(Qt::Key_F3) << QStringList {"bib 4", "start 1", "open", "press F4", "press Escape", "key Return"}
        << QStringList {"4/0/1.00/1"} << QStringList {"4/0/0"} << "5";
    QTest::newRow("F1 with no time shown keeps the entry")
        << 0 << 0 << QStringList {"bib 4", "open", "press F1", "text 6", "press Return"} << QStringList {}
        << QStringList {} << "6";
}

void TestBackup::annulAndSkip()
{
    QFETCH(int, timeToConfirm);
    QFETCH(int, boxAnswer);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expectedEvents);
    QFETCH(QStringList, expectedPrinted);
    QFETCH(QString, expectedBib);

    m_boxAnswer = boxAnswer;
    newRace(0);
    openBackup(settings(timeToConfirm));
    runAll(steps);
    QCOMPARE(storedEvents(), expectedEvents);
    QCOMPARE(printed(), expectedPrinted);
    QCOMPARE(currentBib(), expectedBib);
    QVERIFY(!worker()->isTimeShown());
    QCOMPARE(RawEventsListModel::countLiveEvents(), 0);
}

// ---- declarations ----

void TestBackup::declarations()
{
    newRace(0);
    openBackup(settings(0, BKEnum::BIB_MODE_MAINTAIN_BIB));
    runAll({"bib 5", "stop 1"});
    QCOMPARE(storedEvents(), QStringList {"5/65535/1.00/4"});
    MsgBox *box = application->messageBox();
    QSignalSpy notices(box, &MsgBox::messageShown);
    QSignalSpy questions(box, &MsgBox::questionAsked);

    // A valid stop exists: only the notice.
    QMetaObject::invokeMethod(worker(), "onDeclareDNF", Qt::QueuedConnection, Q_ARG(int, 5), Q_ARG(int, 1));
    QTRY_COMPARE(notices.count(), 1);
    QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("!!!ATTENTION EVENT ALREADY EXIST!!!"));
    QCOMPARE(notices.at(0).at(1).toInt(), 1500);
    turn();
    QCOMPARE(events()->rowCount(), 1);

    QMetaObject::invokeMethod(worker(), "onDeclareDNF", Qt::QueuedConnection, Q_ARG(int, 6), Q_ARG(int, 1));
    QTRY_COMPARE(events()->rowCount(), 2);
    QVERIFY(questions.at(0).at(0).toString().startsWith(QStringLiteral("Declare 6 DNF")));
    QCOMPARE(describe(events()->get(1)), QStringLiteral("6/65535/-/104"));

    // DNS of the current bib, in the race's current run.
    run(QStringLiteral("bib 12"));
    QMetaObject::invokeMethod(worker(), "onDeclareDNS", Qt::QueuedConnection);
    QTRY_COMPARE(events()->rowCount(), 3);
    QVERIFY(questions.last().at(0).toString().startsWith(QStringLiteral("Declare 12 DNS")));
    QCOMPARE(describe(events()->get(2)), QStringLiteral("12/0/-/81"));
    QTRY_COMPARE(printed(), (QStringList {"5/65535/0", "6/65535/3", "12/0/2"}));
    // The separator follows the NS line.
    QTRY_VERIFY(m_printedText.last().contains(QStringLiteral("________________________")));
    // Without a current bib there is no one to declare.
    run(QStringLiteral("open"));
    run(QStringLiteral("text "));
    run(QStringLiteral("press Return"));
    QCOMPARE(currentBib(), QString());
    const int asked = questions.count();
    QMetaObject::invokeMethod(worker(), "onDeclareDNS", Qt::QueuedConnection);
    turn();
    QCOMPARE(questions.count(), asked);
    QCOMPARE(events()->rowCount(), 3);
}

// ---- the worker's life ----

// Opened and closed while impulses arrive, now and then in the middle of a
// bib entry: no thread is left, and every impulse is stored once.
void TestBackup::workerLivesWithTheRace()
{
    newRace(0);
    constexpr int cycles = 30;
    int sent = 0;
    qint64 at = T0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        openBackup(settings(0, BKEnum::BIB_MODE_INCREASE_BIB, false), cycle == 0);
        QTRY_COMPARE(nativeThreadsNamed(QStringLiteral("OBackupThread")), 1);
        if (cycle % 3 == 1)
            openEntry();
        for (int i = 0; i < 3; ++i) {
            send(i == 2 ? StopLine : StartLine, at += S);
            ++sent;
        }
        QTest::qWait(cycle % 7);
        closeRace();
        QCOMPARE(nativeThreadsNamed(QStringLiteral("OBackupThread")), 0);
    }
    openBackup(settings(0, BKEnum::BIB_MODE_INCREASE_BIB, false), false);
    QTRY_COMPARE_WITH_TIMEOUT(events()->rowCount(), sent, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(RawEventsListModel::countLiveEvents() == 0, 20000);
    QSet<qint64> instants;
    for (int i = 0; i < events()->rowCount(); ++i)
        instants.insert(events()->get(i)->getTicks().value_or(-1));
    QCOMPARE(int(instants.size()), sent);
    closeRace();
    QCOMPARE(nativeThreadsNamed(QStringLiteral("OBackupThread")), 0);
}

// ---- status ----

void TestBackup::statusAndGauge()
{
    newRace(0);
    openBackup(settings(5));
    PrgOBackup *program = backup();
    QSignalSpy memory(program, &PrgOBackup::memoryChanged);
    QSignalSpy gauge(program, &PrgOBackup::timerGaugeChanged);
    QSignalSpy yellow(program, &PrgOBackup::semaYellowChanged);
    QSignalSpy red(program, &PrgOBackup::semaRedChanged);

    // Idle: no line held, nothing waits; no window.
    program->refreshStatus(0);
    QCOMPARE(memory.count(), 1);
    QCOMPARE(memory.last().at(0).toString(), QString());
    QCOMPARE(gauge.count(), 1);
    QCOMPARE(gauge.last().at(0).toInt(), -1);
    QCOMPARE(gauge.last().at(1).toInt(), 500);
    QCOMPARE(yellow.count(), 1);
    QCOMPARE(red.count(), 1);
    // Nothing changed: nothing sent again.
    program->refreshStatus(0);
    QCOMPARE(memory.count(), 1);
    QCOMPARE(gauge.count(), 1);
    QCOMPARE(yellow.count(), 1);

    // A time shown: the gauge runs; two impulses wait behind the window.
    runAll({"start 1", "start 2", "start 3"});
    program->refreshStatus(0);
    QCOMPARE(memory.last().at(0).toString(), QStringLiteral("2"));
    const int running = gauge.last().at(0).toInt();
    QVERIFY2(running >= 0 && running < 500, qPrintable(QString::number(running)));

    // Every window closed: the gauge is back at -1 and the memory empty.
    for (int i = 0; i < 3; ++i)
        run(QStringLiteral("key Return"));
    QTRY_COMPARE_WITH_TIMEOUT(events()->rowCount(), 3, 10000);
    run(QStringLiteral("key Return"));
    QVERIFY(!worker()->isTimeShown());
    program->refreshStatus(0);
    QCOMPARE(memory.last().at(0).toString(), QString());
    QCOMPARE(gauge.last().at(0).toInt(), -1);
}

// ---- preset and race header ----

void TestBackup::presetAndHeader()
{
    newRace(0);
    openBackup(settings(0));
    PrgOBackup *program = backup();
    QCOMPARE(program->property("isUsingBibs").toBool(), true);
    QCOMPARE(m_race->getTimePrecision(), 0u);
    QCOMPARE(m_race->getPrecisionUnit(), qint64(5));
    QCOMPARE(m_race->getPhysic2Logic(1), 0u);
    QCOMPARE(m_race->getPhysic2Logic(7), 65535u);
    QCOMPARE(m_race->getPhysic2Logic(176 + 14), 65526u);
    QCOMPARE(m_race->getPhysic2Logic(544 + 15), 65535u);
    program->setConfiguration();
    Serial *serial = m_serial.get();
    QVERIFY(serial->getIsTimeOnline());
    QVERIFY(!serial->getIsTotalTimeOnline());
    QVERIFY(serial->getIsSkippedOffline());
    QVERIFY(!serial->getIsNpNaSqOffline());

    const auto header = [&](qint64 unit, qint64 threshold) {
        m_race->precisionUnit = unit;
        m_race->roundingThreshold = threshold;
        {
            QMutexLocker locker(&m_printedLock);
            m_printedText.clear();
        }
        program->printRaceHeader(true);
        QMutexLocker locker(&m_printedLock);
        return m_printedText.join(QString());
    };
    m_printer.get()->setIsPrintConfiguration(true);
    QString text = header(500, 0);
    QVERIFY2(text.contains(QStringLiteral("1/100s")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Cut off approximation")), qPrintable(text));
    text = header(5, 5);
    QVERIFY2(text.contains(QStringLiteral("1/10000s")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Round up >=.10")), qPrintable(text));
    // Without the configuration printout only the name.
    m_printer.get()->setIsPrintConfiguration(false);
    text = header(5, 5);
    QVERIFY2(!text.contains(QStringLiteral("accuracy")), qPrintable(text));
    m_printer.get()->setIsPrintConfiguration(true);

    // Choosing the configuration in use applies the preset again.
    QSignalSpy configured(program, &PrgOBackup::configurationChanged);
    m_race->precisionUnit = 500;
    program->setIdConfiguration(QStringLiteral("BK_ST"));
    QCOMPARE(m_race->getPrecisionUnit(), qint64(5));
    QCOMPARE(configured.count(), 1);
    QCOMPARE(program->property("isUsingBibs").toBool(), true);

    // A recalled race keeps its current bib.
    run(QStringLiteral("bib 25"));
    closeRace();
    openBackup(settings(0), false);
    QCOMPARE(currentBib(), QStringLiteral("25"));
}

QTEST_MAIN(TestBackup)

#include "tst_backup.moc"
