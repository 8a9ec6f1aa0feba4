#include "appfonts.h"
#include "application.h"
#include "bizhw.h"
#include "imageprovider.h"
#include "kovproapplication.h"
#include "logfile.h"
#include "qmltypes.h"
#include "stacktrace.h"
#include "svgprovider.h"
#include "unixsignals.h"
#include "vqexception.h"

#include <QDir>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>

using namespace Vq::Kov3;

int main(int argc, char *argv[])
{
    qputenv("QT_LOGGING_DEBUG", "qt.qpa.input=true");
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    UI::KovProApplication app(argc, argv);
    QThreadPool::globalInstance()->setMaxThreadCount(32);

    QQmlApplicationEngine engine;
    QQmlContext *rootContext = engine.rootContext();

    QCoreApplication::setApplicationVersion(BizHW::getVersion());
    QCoreApplication::setApplicationName(QStringLiteral("Orvix").replace(QLatin1Char('_'), QLatin1Char(' ')));
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK").replace(QLatin1Char('_'), QLatin1Char(' ')));
    QCoreApplication::setOrganizationDomain(QStringLiteral("zelk.example"));

    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addImageProvider(QStringLiteral("svg"), new UI::SvgProvider);
    // The graphic displayboard emulator's picture, written by its drawing thread.
    engine.addImageProvider(QStringLiteral("images"), new UI::ImageProvider);

    const QString dataDirectory = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString logFile = QStringLiteral("%1/%2.log").arg(dataDirectory, QCoreApplication::applicationName());

    UI::UnixSignals unixSignals;
    unixSignals.install(logFile);

    UI::loadApplicationFonts();
    UI::registerQmlTypes();

    rootContext->setContextProperty(QStringLiteral("application"), nullptr);
    rootContext->setContextProperty(QStringLiteral("isDebug"), false);
    rootContext->setContextProperty(QStringLiteral("appEmulator"), true);
    rootContext->setContextProperty(QStringLiteral("comKovPro"), false);

    app.setProperty("DB_DIR", dataDirectory);
    QDir().mkpath(dataDirectory);
    app.setProperty("DATABASE_TRACE", false);
    app.setProperty("LOGFILE", logFile);
    app.setProperty("LOGFILE_ENABLED", true);
    app.setProperty("DATABASE_DIRECTORY", dataDirectory);
    app.setProperty("DATABASE_SCRIPT_RAW_EVENTS", QStringLiteral(":/RawEventsDB.sql"));
    app.setProperty("DATABASE_NAME_RAW_EVENTS", dataDirectory + QStringLiteral("/RawEventsDB.db"));

    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.input=true"));
    QLoggingCategory::defaultCategory()->setEnabled(QtDebugMsg, true);

    rootContext->setContextProperty(QStringLiteral("rootPath"), dataDirectory);

    // SIGTERM and SIGINT end the run in order, as a quit from the window would.
    QObject::connect(&unixSignals, &UI::UnixSignals::terminationRequested, &app, [](const QString &name) {
        qDebug().noquote() << name;
        qDebug().noquote() << QString::fromStdString(Common::stackTraceText());
        if (UI::application)
            UI::application->setIsClosingBySigterm(true);
        QCoreApplication::quit();
    });
    UI::application = QSharedPointer<UI::Application>(new UI::Application(&app, &engine, dataDirectory, rootContext));
    if (!UI::application->init()) {
        qCritical() << "Start-up failed: the main window could not be loaded";
        UI::application->aboutToQuit();
        UI::application.reset();
        Common::LogFile::uninstall();
        return 1;
    }
    UI::application->loadDevicesSettings();
    UI::application->startAllThreads();

    QObject::connect(&engine, &QQmlApplicationEngine::quit, &app, &QCoreApplication::quit);
    QObject::connect(
        &app, &QCoreApplication::aboutToQuit, &app,
        []() {
            if (UI::application)
                UI::application->aboutToQuit();
            UI::application.reset();
            Common::LogFile::uninstall();
            QLoggingCategory::setFilterRules(QString());
            QLoggingCategory::defaultCategory()->setEnabled(QtDebugMsg, false);
        },
        Qt::DirectConnection);

    // A termination that arrived while start-up still ran found no event loop
    // to end; it ends the run as soon as the loop starts.
    if (UI::application->isClosingBySigterm())
        QTimer::singleShot(0, &app, &QCoreApplication::quit);

    int exitCode = 0;
    try {
        exitCode = app.exec();
    } catch (std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "main", __FILE__, __LINE__);
        exitCode = 0;
    }
    return exitCode;
}
