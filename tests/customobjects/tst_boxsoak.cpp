// Keypad entries of workers and boxes from workers and the GUI thread, over a
// stand-in field and a stand-in box stack that answer in the GUI thread as
// the QML ones do, so that the same rounds also run under ThreadSanitizer
// (fuzz/), where no QML engine is built.
#include "boxcall.h"
#include "keycontrol.h"
#include "msgbox.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

using namespace Vq::Kov3;

namespace {

// The keypad-entry contract of the line input: it reports keys and keeps the
// shown text; entries put it into and out of edit mode.
class SoakField : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayText READ displayText NOTIFY displayTextChanged)

public:
    using QObject::QObject;

    QString displayText() const { return m_text; }
    bool editActive() const { return m_editActive; }

    // A key typed by the operator.
    void type(int key)
    {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) {
            m_text += QChar(u'0' + (key - Qt::Key_0));
            Q_EMIT displayTextChanged();
        }
        Q_EMIT keyPressed(key, 0);
    }

public Q_SLOTS:
    void selectAll() { }
    void setText(const QVariant &text)
    {
        m_text = text.toString();
        Q_EMIT displayTextChanged();
    }
    void setFocus(const QVariant &) { }
    void setError() { }
    void setActiveFocus() { }
    void setEditActive(const QVariant &isActive, const QVariant &, const QVariant &, const QVariant &, const QVariant &)
    {
        m_editActive = isActive.toBool();
    }
    void setKeyFilter(const QVariant &) { }

Q_SIGNALS:
    void keyPressed(int key, int modifiers);
    void setQuit();
    void displayTextChanged();

private:
    QString m_text;
    bool m_editActive = false;
};

// A message box of the stack: opened by setVisible, answered by the test.
class SoakBox : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool visible MEMBER m_visible)
    Q_PROPERTY(bool isClosing MEMBER m_isClosing)

public:
    using QObject::QObject;

    bool isOpen() const { return m_visible && !m_isClosing; }
    void answer(int key)
    {
        if (!isOpen())
            return;
        Q_EMIT setResult(key);
        setClose();
    }

public Q_SLOTS:
    void setVisible(const QVariant &, const QVariant &, const QVariant &, const QVariant &, const QVariant &,
                    const QVariant &, const QVariant &, const QVariant &, const QVariant &)
    {
        m_visible = true;
    }
    void setClose()
    {
        m_isClosing = true;
        m_visible = false;
        Q_EMIT closing();
    }

Q_SIGNALS:
    void setResult(int result);
    void closing();

private:
    bool m_visible = false;
    bool m_isClosing = false;
};

// The item "mainItem" of the main window: a stack of boxes.
class SoakHost : public QObject
{
    Q_OBJECT

public:
    explicit SoakHost(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("mainItem"));
    }

    // The open boxes, bottom first.
    QList<SoakBox *> openBoxes() const
    {
        QList<SoakBox *> open;
        for (const auto &box : m_boxes) {
            if (box && box->isOpen())
                open << box.data();
        }
        return open;
    }

    Q_INVOKABLE QVariant addMessageBox()
    {
        auto *box = new SoakBox(this);
        m_boxes << box;
        return QVariant::fromValue<QObject *>(box);
    }

private:
    QList<QPointer<SoakBox>> m_boxes;
};

bool soakSettle(const std::function<bool()> &ready)
{
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(100);
    }
    return true;
}

} // namespace

class TestBoxSoak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void soak();
};

// Each round: a worker types into the field while another worker's question
// is open; the GUI thread ends the entry with setQuit(..., waitUntilSet),
// asks its own question over the open one, then the operator answers the
// worker's. Threads are std::threads, whose joins the sanitizer sees.
void TestBoxSoak::soak()
{
    QQuickWindow window;
    auto *host = new SoakHost(&window);
    auto *field = new SoakField(&window);
    UI::BoxCall::setWindowSource([&window] { return &window; });
    UI::KeyControl control;
    UI::MsgBox boxes;
    QTimer operatorTimer;
    operatorTimer.setInterval(1);
    connect(&operatorTimer, &QTimer::timeout, this, [host] {
        const QList<SoakBox *> open = host->openBoxes();
        if (open.size() == 2)
            open.last()->answer(Qt::Key_F1);
    });

    for (int round = 0; round < 500; ++round) {
        const quint32 typed = 10 + quint32(round % 90);
        boost::optional<quint32> number;
        int entryKey = 0;
        int answer = -1;
        std::atomic<bool> entryDone {false};
        std::atomic<bool> askerDone {false};
        field->setText(QString());
        std::thread entry([&] {
            number = control.getInt(field, true, false, boost::none, boost::none, boost::none, 0x1, &entryKey,
                                    nullptr);
            entryDone = true;
        });
        std::thread asker([&] {
            answer = boxes.show(QStringLiteral("Round %1").arg(round), QStringLiteral("A"), QStringLiteral("B"));
            askerDone = true;
        });
        const bool entered = soakSettle([&] { return control.isEntryActive() && field->editActive(); });
        if (entered) {
            field->type(Qt::Key_0 + int(typed / 10));
            field->type(Qt::Key_0 + int(typed % 10));
        }
        const bool asked = soakSettle([&] { return host->openBoxes().size() == 1; });
        // The worker's entry ends from here, keeping the typed value.
        control.setQuit(int(Qt::Key_F2), true, true);
        // The GUI thread's own box over the worker's.
        operatorTimer.start();
        const bool nested = boxes.sure(QStringLiteral("Nested %1").arg(round));
        operatorTimer.stop();
        const bool answered = soakSettle([&] { return host->openBoxes().size() == 1; });
        if (answered)
            host->openBoxes().constFirst()->answer(Qt::Key_F2);
        const bool done = soakSettle([&] { return entryDone && askerDone; });
        if (!done) {
            // Let a stuck worker go before failing, so that the threads join.
            control.setQuit();
            for (SoakBox *box : host->openBoxes())
                box->setClose();
            soakSettle([&] { return entryDone && askerDone; });
        }
        entry.join();
        asker.join();
        QVERIFY2(entered && asked && answered && done, qPrintable(QString::number(round)));
        QVERIFY(nested);
        QCOMPARE(entryKey, int(Qt::Key_F2));
        QCOMPARE(number, boost::optional<quint32>(typed));
        QCOMPARE(answer, int(Qt::Key_F2));
    }
    QCoreApplication::processEvents();
    UI::BoxCall::setWindowSource({});
}

QTEST_MAIN(TestBoxSoak)

#include "tst_boxsoak.moc"
