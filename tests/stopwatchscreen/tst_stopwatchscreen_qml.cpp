#include "appfonts.h"
#include "fakestopwatch.h"
#include "keyemitter.h"
#include "qmltypes.h"
#include "svgprovider.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest>

using namespace Vq::Kov3;

namespace {

// The window that shows the test document.
QQuickWindow *stopwatchTestWindow()
{
    if (auto *window = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow()))
        return window;
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window); quick && quick->isVisible())
            return quick;
    }
    return nullptr;
}

} // namespace

// The real screen with the start-up's types, fonts and icons, the real key
// emitter, and a recording stand-in for the program object that emits the
// program's signals from a thread of its own.
class StopwatchScreenSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        UI::loadApplicationFonts();
        UI::registerQmlTypes();
        UI::registerInitQmlTypes();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_engine = engine;
        engine->addImageProvider(QStringLiteral("svg"), new UI::SvgProvider);
        m_keyEmitter.setSources(stopwatchTestWindow, [this] { return m_altSource ? m_altSource->property("isAltPressed").toBool() : false; });
        engine->rootContext()->setContextProperty(QStringLiteral("keyEmitter"), &m_keyEmitter);
        engine->rootContext()->setContextProperty(QStringLiteral("prgOStopwatch"), &m_program);
        engine->rootContext()->setContextProperty(QStringLiteral("setup"), this);
    }

public:
    // The test's stand-in for the system hardware, for the key emitter's Alt state.
    Q_INVOKABLE void setAltSource(QObject *source) { m_altSource = source; }
    // A context property of the engine, as the open race publishes its models.
    Q_INVOKABLE void publish(const QString &name, QObject *object)
    {
        if (m_engine)
            m_engine->rootContext()->setContextProperty(name, object);
    }

private:
    UI::KeyEmitter m_keyEmitter;
    FakeStopwatch m_program;
    QPointer<QObject> m_altSource;
    QQmlEngine *m_engine = nullptr;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_stopwatchscreen_qml, StopwatchScreenSetup)

#include "tst_stopwatchscreen_qml.moc"
