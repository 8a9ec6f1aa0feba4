#include "appfonts.h"
#include "infobarmessage.h"
#include "keyemitter.h"
#include "qmltypes.h"
#include "svgprovider.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QQmlContext>
#include <QQmlEngine>
#include <QThread>
#include <QUrl>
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
        QQmlContext *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("setup"), this);
        context->setContextProperty(QStringLiteral("appEmulator"), true);
        context->setContextProperty(QStringLiteral("isDebug"), false);
        context->setContextProperty(QStringLiteral("infoBarMessage"), &m_infoBarMessage);
        context->setContextProperty(QStringLiteral("keyEmitter"), &m_keyEmitter);
        const QList<std::pair<const char *, const char *>> fakes = {
            {"application", "FakeApplication.qml"}, {"systemHw", "FakeSystemHw.qml"},
            {"gps", "FakeGps.qml"}, {"printer", "FakePrinter.qml"},
            {"eventGenerator", "FakeEventGenerator.qml"}, {"messageBox", "FakeMessageBox.qml"},
            {"RacesModel", "FakeRacesModel.qml"}, {"currentRace", "FakeCurrentRace.qml"}};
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

private:
    UI::InfoBarMessage m_infoBarMessage;
    UI::KeyEmitter m_keyEmitter;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_shell_qml, Setup)

#include "tst_shell_qml.moc"
