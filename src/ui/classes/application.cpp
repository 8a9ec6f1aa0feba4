#include "application.h"

#include "entitymetatypes.h"
#include "logfile.h"
#include "vqexception.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSettings>
#include <QThread>
#include <QWindow>

namespace Vq::Kov3::UI {

QSharedPointer<Application> application;

Application::Application(QGuiApplication *guiApplication, QQmlApplicationEngine *engine,
                         const QString &dataDirectory, QQmlContext *rootContext)
    : QObject(nullptr)
    , m_guiApplication(guiApplication)
    , m_engine(engine)
    , m_dataDirectory(dataDirectory)
    , m_rootContext(rootContext)
{
    QThread::currentThread()->setObjectName(QStringLiteral("Main thread"));
    // Marked false for the whole run; only the ordered shutdown sets it true,
    // so the next start knows whether this one ended cleanly.
    QSettings settings;
    settings.setValue(QStringLiteral("ApplicationCorrectlyClosed"), false);
}

Application::~Application() = default;

bool Application::init()
{
    Common::LogFile::install();
    qDebug() << "********Init Application********";
    try {
        m_rootContext->setContextProperty(QStringLiteral("application"), this);
        Entities::registerMetaTypes();
        m_engine->load(QUrl(QStringLiteral("qrc:/main.qml")));
        const auto roots = m_engine->rootObjects();
        QObject *mainForm = nullptr;
        for (QObject *root : roots) {
            if (root->objectName() == QLatin1String("MainForm"))
                mainForm = root;
        }
        if (!mainForm) {
            qCritical() << "The window MainForm was not created";
            return false;
        }
        qDebug() << "********End init Application********";
        return true;
    } catch (std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    return false;
}

void Application::loadDevicesSettings()
{
}

void Application::startAllThreads()
{
}

void Application::aboutToQuit()
{
    if (m_quitDone)
        return;
    m_quitDone = true;
    qDebug() << "********Init aboutToQuit********";
    try {
        m_isClosing = true;
        Q_EMIT isClosingChanged();
        // The window goes before the objects it shows.
        const auto roots = m_engine->rootObjects();
        for (QObject *root : roots)
            delete root;
        QSettings settings;
        settings.setValue(QStringLiteral("ApplicationCorrectlyClosed"), true);
        settings.sync();
    } catch (std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    qDebug() << "********End aboutToQuit********";
}

bool Application::isLogEnabled() const
{
    return QCoreApplication::instance()->property("LOGFILE_ENABLED").toBool();
}

void Application::setIsLogEnabled(bool value)
{
    const QVariant current = QCoreApplication::instance()->property("LOGFILE_ENABLED");
    if (current.isValid() && current.toBool() == value)
        return;
    QCoreApplication::instance()->setProperty("LOGFILE_ENABLED", value);
    Q_EMIT isLogEnabledChanged();
}

void Application::setIsClosingBySigterm(bool value)
{
    if (m_isClosingBySigterm == value)
        return;
    m_isClosingBySigterm = value;
    Q_EMIT isClosingBySigtermChanged();
}

void Application::resetLogFile()
{
    try {
        const QString path = QCoreApplication::instance()->property("LOGFILE").toString();
        if (!path.isEmpty() && QFile::exists(path))
            QFile::remove(path);
    } catch (...) {
    }
}

} // namespace Vq::Kov3::UI
