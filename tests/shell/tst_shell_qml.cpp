#include "appfonts.h"
#include "application.h"
#include "boxcall.h"
#include "event.h"
#include "imageprovider.h"
#include "messageresult.h"
#include "raweventsbox.h"
#include "raweventslistmodel.h"
#include "infobarmessage.h"
#include "inputbox.h"
#include "inputcombobox.h"
#include "msgbox.h"
#include "keyemitter.h"
#include "qmltypes.h"
#include "svgprovider.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QQmlContext>
#include <QQmlEngine>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <QtQuickTest>
#include "../testpaths.h"

using namespace Vq::Kov3;

// Registers the types as start-up does and gives every test document's engine
// recording stand-ins under the context names the shell uses; the information
// bar's message object is the program's own.
class Setup : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString fixturesDir READ fixturesDir CONSTANT)

public Q_SLOTS:
    void applicationAvailable()
    {
        QStandardPaths::setTestModeEnabled(true);
        UI::loadApplicationFonts();
        UI::registerQmlTypes();
        UI::registerInitQmlTypes();
        // Touches on the box buttons post their keys to the focused item of
        // the window that has the focus.
        m_keyEmitter.setSources([] { return qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow()); },
                                [] { return false; });
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImageProvider(QStringLiteral("svg"), new UI::SvgProvider);
        m_imageProvider = new UI::ImageProvider;
        engine->addImageProvider(QStringLiteral("images"), m_imageProvider);
        QQmlContext *context = engine->rootContext();
        m_rootContext = context;
        context->setContextProperty(QStringLiteral("setup"), this);
        context->setContextProperty(QStringLiteral("appEmulator"), true);
        context->setContextProperty(QStringLiteral("isDebug"), false);
        context->setContextProperty(QStringLiteral("infoBarMessage"), &m_infoBarMessage);
        context->setContextProperty(QStringLiteral("keyEmitter"), &m_keyEmitter);
        // The program's own box objects, beside the recording stand-in.
        context->setContextProperty(QStringLiteral("nativeMessageBox"), &m_messageBox);
        context->setContextProperty(QStringLiteral("nativeInputBox"), &m_inputBox);
        context->setContextProperty(QStringLiteral("nativeInputComboBox"), &m_inputComboBox);
        const QList<std::pair<const char *, const char *>> fakes = {
            {"application", "FakeApplication.qml"}, {"systemHw", "FakeSystemHw.qml"},
            {"gps", "FakeGps.qml"}, {"printer", "FakePrinter.qml"},
            {"eventGenerator", "FakeEventGenerator.qml"}, {"messageBox", "FakeMessageBox.qml"},
            {"RacesModel", "FakeRacesModel.qml"}, {"currentRace", "FakeCurrentRace.qml"},
            {"RacesFileSystemListModel", "FakeRacesFileSystemListModel.qml"},
            {"displayboard", "FakeDisplayboard.qml"}};
        for (const auto &[name, file] : fakes) {
            QQmlComponent component(engine, QUrl::fromLocalFile((testsupport::testPath("ORVIX_FIXTURES_DIR") + QLatin1Char('/'))
                                                                 + QString::fromLatin1(file)));
            QObject *object = component.create();
            if (!object)
                qFatal("%s: %s", file, qPrintable(component.errorString()));
            object->setParent(engine);
            context->setContextProperty(QString::fromLatin1(name), object);
        }
    }

public:
    ~Setup() override
    {
        for (QThread *thread : std::as_const(m_workers)) {
            thread->wait();
            delete thread;
        }
        UI::application.reset();
    }

    QString fixturesDir() const { return testsupport::testPath("ORVIX_FIXTURES_DIR"); }

    // Posts an information-bar message from a worker thread, as native code does.
    Q_INVOKABLE void postInfoFromThread(const QString &message, int time, const QString &color)
    {
        QThread *thread = QThread::create([this, message, time, color]() {
            Q_EMIT m_infoBarMessage.showInfoMessage(message, time, color);
        });
        thread->start();
        thread->wait();
        delete thread;
    }

    // The local path Qt itself makes of a file URL.
    Q_INVOKABLE QString toLocalFile(const QString &url) const { return QUrl(url).toLocalFile(); }

    // Whether the call runs in the thread of the GUI.
    Q_INVOKABLE bool inGuiThread() const { return QThread::currentThread() == thread(); }

    // An auto-repeated press, as a held key sends it, to the focused window.
    Q_INVOKABLE void autoRepeatPress(int key)
    {
        if (QWindow *window = QGuiApplication::focusWindow()) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QGuiApplication::sendEvent(window, &event);
        }
    }

    // A key as the X server delivers it, with its keycode as the native scan
    // code (Shift+digit picks a drawer entry by it), to the focused window.
    Q_INVOKABLE void nativeKey(bool press, int key, int modifiers, int scanCode)
    {
        if (QWindow *window = QGuiApplication::focusWindow()) {
            QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers),
                            quint32(scanCode), 0, 0);
            QGuiApplication::sendEvent(window, &event);
        }
    }

    // The window whose "mainItem" the box objects use; none: no window.
    Q_INVOKABLE void useWindow(QObject *window)
    {
        QPointer<QQuickWindow> kept = qobject_cast<QQuickWindow *>(window);
        UI::BoxCall::setWindowSource([kept] { return kept.data(); });
    }

    // Box requests from worker threads; workerResult(slot) stays undefined
    // until the request has returned.
    Q_INVOKABLE void sureFromWorker(int slot, const QString &title)
    {
        startWorker(slot, [this, title] { return QVariant(m_messageBox.sure(title)); });
    }
    Q_INVOKABLE void inputFromWorker(int slot, const QString &title, const QString &start)
    {
        startWorker(slot, [this, title, start] {
            QString text = start;
            const int key = m_inputBox.show(title, text, QStringLiteral("CANCEL"), QStringLiteral("OK"), QString(),
                                            QString(), QString(), Qt::ImhDigitsOnly, 5);
            return QVariant(QVariantList {key, text});
        });
    }
    // Fresh box objects, which have found no "mainItem" yet, asked while no
    // window has one: each call's failure result, and the input box's kept text.
    Q_INVOKABLE QVariantList askWithoutHost()
    {
        UI::BoxCall::setWindowSource([] { return static_cast<QQuickWindow *>(nullptr); });
        UI::MsgBox box;
        UI::InputBox input;
        UI::InputComboBox combo;
        input.setResultString(QStringLiteral("kept"));
        QString text = QStringLiteral("1");
        QVariantList results {box.sure(QStringLiteral("Quit")),
                              box.show(QStringLiteral("Q"), QStringLiteral("A"), QStringLiteral("B"), QString(),
                                       QString(), QString(), Qt::Key_Escape, 0),
                              input.show(QStringLiteral("Bib"), text), text,
                              input.qmlShow(QStringLiteral("Bib"), QStringLiteral("2")), input.resultString(),
                              combo.show(0, QStringLiteral("Report type"), QStringList {QStringLiteral("A")})};
        return results;
    }

    // The program's application object, whose closing ends every wait; the
    // raw-event lists of the locked-events dialogs are its own.
    Q_INVOKABLE void makeApplication()
    {
        if (UI::application)
            return;
        UI::application = QSharedPointer<UI::Application>::create(nullptr, nullptr, m_dataDir.path(), m_rootContext);
        UI::application->createRawEventsLists();
    }
    Q_INVOKABLE void dropApplication() { UI::application.reset(); }
    Q_INVOKABLE void setApplicationClosing(bool closing)
    {
        if (UI::application)
            UI::application->setIsClosing(closing);
    }

    // Held-back impulses of two kinds on one line, latest first as the
    // dialogs list them: a stop, a start and a stop. Published as a dialog
    // does under name; none removes it.
    Q_INVOKABLE void publishLockedEvents(const QString &name, bool publish)
    {
        if (!publish) {
            m_rootContext->setContextProperty(name, QVariant::fromValue<QObject *>(nullptr));
            m_lockedModels.remove(name);
            return;
        }
        auto model = std::make_shared<UI::RawEventsListModel>();
        model->add(lockedEvent(3, 0x4));
        model->add(lockedEvent(2, 0x1));
        model->add(lockedEvent(1, 0x4));
        m_lockedModels.insert(name, model);
        m_rootContext->setContextProperty(name, model.get());
    }

    // A locked-events box asked from a worker: [key, row, kind filter].
    Q_INVOKABLE void rawEventsFromWorker(int slot, const QString &lineName)
    {
        startWorker(slot, [lineName] {
            UI::RawEventsBox box;
            const int key = box.show(lineName, QStringLiteral("Handle 3 events"), QString(),
                                     QStringLiteral("Handle Selected"), QStringLiteral("Handle All"),
                                     QStringLiteral("Delete All"), QStringLiteral("Quit"), Qt::Key_F5);
            return QVariant(QVariantList {key, box.result().index(), box.result().aux()});
        });
    }

    // The application's one-line locked-events dialog, run here in the GUI
    // thread over impulses of two kinds held on line 0; returns the start
    // times of the impulses left held, then of the live start and stop lists.
    Q_INVOKABLE QVariantList runLineDialog()
    {
        UI::RawEventsListModel *locked = UI::application->getRawEventsList(3);
        for (int k = 0; k < UI::RawEventsListModel::ListCount; ++k)
            UI::application->getRawEventsList(k)->clear();
        locked->putEvent(lockedEvent(1, 0x1));
        locked->putEvent(lockedEvent(2, 0x4));
        locked->putEvent(lockedEvent(3, 0x1));
        UI::RawEventsListModel::handleLocked(QStringLiteral("START LCK"), {{0, true}}, false, {});
        QCoreApplication::processEvents();
        QVariantList lists;
        for (int kind : {3, 0, 1}) {
            QVariantList seconds;
            for (const auto &event : UI::application->getRawEventsList(kind)->events())
                seconds << int(*event->getTicks() / 50000);
            lists << QVariant(seconds);
        }
        return lists;
    }

    // Waits, blocking the GUI thread as stopping the workers does, until every
    // worker request has returned; false when one is still waiting.
    Q_INVOKABLE bool waitForWorkers(int milliseconds)
    {
        const QDeadlineTimer deadline(milliseconds);
        for (QThread *thread : std::as_const(m_workers)) {
            if (!thread->wait(deadline))
                return false;
        }
        return true;
    }

    // A context object under name, as the open race publishes its models.
    Q_INVOKABLE void setContextObject(const QString &name, QObject *object)
    {
        m_rootContext->setContextProperty(name, object);
    }

    // A new picture of the emulated graphic board, of the given size.
    Q_INVOKABLE void publishBoardImage(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        m_imageProvider->updateImage(image);
    }

    Q_INVOKABLE QVariant workerResult(int slot) const
    {
        QMutexLocker locker(&m_workerMutex);
        return m_workerResults.value(slot);
    }

private:
    static QSharedPointer<Entities::Event> lockedEvent(int second, qint64 flag)
    {
        auto event = QSharedPointer<Entities::Event>::create(QVariant(QUuid::createUuid().toString(QUuid::WithoutBraces)));
        event->setTicks(qint64(second) * 50000);
        event->setFlag(flag);
        event->setLogicalChannel(0);
        event->setPhysicalChannel(1);
        return event;
    }

    void startWorker(int slot, std::function<QVariant()> call)
    {
        {
            QMutexLocker locker(&m_workerMutex);
            m_workerResults.remove(slot);
        }
        QThread *thread = QThread::create([this, slot, call] {
            const QVariant result = call();
            QMutexLocker locker(&m_workerMutex);
            m_workerResults.insert(slot, result);
        });
        m_workers << thread;
        thread->start();
    }

    UI::InfoBarMessage m_infoBarMessage;
    UI::MsgBox m_messageBox;
    UI::InputBox m_inputBox;
    UI::InputComboBox m_inputComboBox;
    mutable QMutex m_workerMutex;
    QHash<int, QVariant> m_workerResults;
    QList<QThread *> m_workers;
    UI::KeyEmitter m_keyEmitter;
    QQmlContext *m_rootContext = nullptr;
    UI::ImageProvider *m_imageProvider = nullptr;
    QTemporaryDir m_dataDir;
    QHash<QString, std::shared_ptr<UI::RawEventsListModel>> m_lockedModels;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_shell_qml, Setup)

#include "tst_shell_qml.moc"
