#include "appfonts.h"
#include "eventgenerator.h"
#include "keyemitter.h"
#include "printer.h"
#include "qmltypes.h"
#include "svgprovider.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QQuickWindow>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTranslator>
#include <QtQuickTest>

using namespace Vq::Kov3;

namespace {

// Pixels that are not fully transparent.
int visiblePixels(const QImage &image)
{
    int count = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            count += qAlpha(line[x]) > 0 ? 1 : 0;
    }
    return count;
}

// The device's Alt state as the pages share it.
class AltState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isAltPressed READ isAltPressed WRITE setIsAltPressed NOTIFY isAltPressedChanged)

public:
    using QObject::QObject;
    bool isAltPressed() const { return m_isAltPressed; }
    void setIsAltPressed(bool value)
    {
        m_isAltPressed = value;
        Q_EMIT isAltPressedChanged();
    }

Q_SIGNALS:
    void isAltPressedChanged();

private:
    bool m_isAltPressed = false;
};

// The window that shows the test document.
QQuickWindow *testWindow()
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

// Loads the fonts, registers the types and the "svg" image provider exactly as
// start-up does, and offers the QML tests a few looks behind the scene.
class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        UI::loadApplicationFonts();
        UI::registerQmlTypes();
        UI::registerInitQmlTypes();
        m_providerRecolours = probeProvider();
        // Every impulse the generator emits, as the event intake would see it.
        connect(&m_eventGenerator, &UI::EventGenerator::signalEvent, this,
                [this](const protoTimingd::EventInput &eventInput) {
                    m_edges.append(QVariantMap {
                        {QStringLiteral("type"), int(eventInput.type())},
                        {QStringLiteral("falling"), eventInput.edge() == protoTimingd::EDGE_FALLING},
                        {QStringLiteral("ms"), double(eventInput.ticks()) / 50.0}});
                });
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImageProvider(QStringLiteral("svg"), new UI::SvgProvider);
        m_engine = engine;
        engine->rootContext()->setContextProperty(QStringLiteral("setup"), this);
        engine->rootContext()->setContextProperty(QStringLiteral("providerRecolours"), m_providerRecolours);
        engine->rootContext()->setContextProperty(QStringLiteral("fixturesDir"), QStringLiteral(ORVIX_FIXTURES_DIR));
        // The key emitter and the printer are the program's own; the Alt
        // state stands in for the system hardware.
        m_keyEmitter.setSources(testWindow, [this] { return m_altState.isAltPressed(); });
        engine->rootContext()->setContextProperty(QStringLiteral("keyEmitter"), &m_keyEmitter);
        engine->rootContext()->setContextProperty(QStringLiteral("printer"), &m_printer);
        engine->rootContext()->setContextProperty(QStringLiteral("systemHw"), &m_altState);
        engine->rootContext()->setContextProperty(QStringLiteral("appEmulator"), true);
        engine->rootContext()->setContextProperty(QStringLiteral("isDebug"), false);
        engine->rootContext()->setContextProperty(QStringLiteral("eventGenerator"), &m_eventGenerator);
    }

public:
    // The edges the event generator emitted since the last call, each as
    // {type, falling, ms}, ms being the edge's time stamp in milliseconds.
    Q_INVOKABLE QVariantList takeEdges()
    {
        QVariantList edges;
        edges.swap(m_edges);
        return edges;
    }

    // The interface language as the application switches it: the built-in
    // catalogue, then the bindings re-evaluated; "en_EN" has none.
    Q_INVOKABLE bool loadLanguage(const QString &language)
    {
        QCoreApplication::removeTranslator(&m_translator);
        bool loaded = true;
        if (language != QLatin1String("en_EN")) {
            loaded = m_translator.load(QStringLiteral("Orvix_") + language, QStringLiteral(":/resources/languages"));
            if (loaded)
                QCoreApplication::installTranslator(&m_translator);
        }
        if (m_engine)
            m_engine->retranslate();
        return loaded;
    }

    // What the "svg" provider gives for an id: size and visible pixels.
    Q_INVOKABLE QVariantMap providerImage(const QString &id, int width, int height) const
    {
        UI::SvgProvider provider;
        QSize size;
        const QImage image = provider.requestImage(id, &size, QSize(width, height));
        return {{QStringLiteral("width"), image.width()},
                {QStringLiteral("height"), image.height()},
                {QStringLiteral("visible"), visiblePixels(image)}};
    }

    // A resource rendered by the SVG renderer alone: its natural size and the
    // pixels it paints there, or -1 when it is no valid SVG.
    Q_INVOKABLE QVariantMap renderResource(const QString &path) const
    {
        QSvgRenderer renderer(path);
        if (!renderer.isValid())
            return {{QStringLiteral("visible"), -1}};
        QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        return {{QStringLiteral("width"), image.width()},
                {QStringLiteral("height"), image.height()},
                {QStringLiteral("visible"), visiblePixels(image)}};
    }

    // The picture as rich text and plain images load it: by the image format
    // plugins, which must tell an SVG without extension by its content.
    Q_INVOKABLE QVariantMap readImage(const QString &path) const
    {
        const QImage image(path);
        int opaque = 0;
        QRgb sample = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) == 255) {
                    ++opaque;
                    sample = image.pixel(x, y);
                }
            }
        }
        return {{QStringLiteral("width"), image.width()},
                {QStringLiteral("height"), image.height()},
                {QStringLiteral("opaque"), opaque},
                {QStringLiteral("sample"), QColor(sample).name()}};
    }

    // QML files of the project that set a per-corner radius: Qt 6.4 does not
    // know those properties, and a file that assigns one does not load at all.
    // The project's files unless a folder is given; each use as "file:line".
    Q_INVOKABLE QStringList perCornerRadiusUses(const QString &folder = QString()) const
    {
        static const QRegularExpression use(
            QStringLiteral(R"(\b(top|bottom)(Left|Right)Radius\s*(:|=[^=]))"));
        QStringList found;
        QDirIterator it(folder.isEmpty() ? QStringLiteral(ORVIX_QML_DIR) : folder,
                        {QStringLiteral("*.qml"), QStringLiteral("*.js")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            int lineNumber = 0;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine());
                ++lineNumber;
                if (line.trimmed().startsWith(QLatin1String("//")))
                    continue;
                if (use.match(line).hasMatch())
                    found << QStringLiteral("%1:%2").arg(QFileInfo(file).fileName()).arg(lineNumber);
            }
        }
        return found;
    }

private:
    // Whether the provider in this build maps "qrc:" addresses and recolours:
    // the pixel tests of recoloured icons need it.
    static bool probeProvider()
    {
        UI::SvgProvider provider;
        QSize size;
        const QImage image = provider.requestImage(QStringLiteral("/qrc:/icons/Common_subMenu?color=%23ff0000"),
                                                   &size, QSize(24, 24));
        if (image.isNull())
            return false;
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y) {
            for (int x = 0; x < argb.width(); ++x) {
                const QRgb pixel = argb.pixel(x, y);
                if (qAlpha(pixel) == 255)
                    return qRed(pixel) == 255 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
            }
        }
        return false;
    }

    bool m_providerRecolours = false;
    QQmlEngine *m_engine = nullptr;
    QTranslator m_translator;
    UI::KeyEmitter m_keyEmitter;
    UI::Printer m_printer;
    AltState m_altState;
    UI::EventGenerator m_eventGenerator;
    QVariantList m_edges;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_customcontrols_qml, Setup)

#include "tst_customcontrols_qml.moc"
