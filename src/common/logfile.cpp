#include "logfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QRegExp>
#include <QTextStream>

#include <atomic>

namespace Vq::Kov3::Common {

namespace {

QtMessageHandler s_previousHandler = nullptr;
std::atomic_bool s_installed{false};

QMutex &fileMutex()
{
    static QMutex mutex;
    return mutex;
}

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (s_previousHandler)
        s_previousHandler(type, context, message);
    LogFile::write(type, context, message);
}

} // namespace

void LogFile::install()
{
    bool expected = false;
    if (s_installed.compare_exchange_strong(expected, true))
        s_previousHandler = qInstallMessageHandler(messageHandler);
}

void LogFile::uninstall()
{
    bool expected = true;
    if (s_installed.compare_exchange_strong(expected, false)) {
        qInstallMessageHandler(nullptr);
        s_previousHandler = nullptr;
    }
}

bool LogFile::isInstalled()
{
    return s_installed;
}

QString LogFile::levelText(QtMsgType type)
{
    switch (type) {
    case QtWarningMsg:
        return QStringLiteral("WARN");
    case QtCriticalMsg:
    case QtFatalMsg:
        return QStringLiteral("ERROR");
    case QtDebugMsg:
    case QtInfoMsg:
    default:
        return QStringLiteral("DEBUG");
    }
}

QString LogFile::functionName(const QString &contextFunction)
{
    // QRegExp is not thread-safe to share; one per call keeps threads apart.
    QRegExp pattern(QStringLiteral("(\\w+)(<.+>)?\\([^\\(\\)]*\\)"));
    if (pattern.indexIn(contextFunction, 0) >= 0)
        return pattern.cap(1);
    return contextFunction;
}

QString LogFile::entityName(const QString &contextFunction)
{
    QRegExp pattern(QStringLiteral("::Entities::(\\w+)\\W"));
    if (pattern.indexIn(contextFunction, 0) >= 0)
        return pattern.cap(1);
    return QString();
}

QString LogFile::formatLine(QtMsgType type, const char *contextFunction, const QString &message,
                            const QDateTime &time)
{
    QString function;
    QString entity;
    if (contextFunction) {
        const QString text = QString::fromLocal8Bit(contextFunction);
        function = functionName(text);
        entity = entityName(text);
    }
    return levelText(type) + QLatin1Char('|') + time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
        + QLatin1Char('|') + function + QLatin1Char('|') + entity + QLatin1Char('|') + message;
}

void LogFile::write(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QMutexLocker locker(&fileMutex());
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    const QVariant enabled = app->property("LOGFILE_ENABLED");
    const QVariant path = app->property("LOGFILE");
    if (!enabled.isValid() || !enabled.toBool() || !path.isValid() || path.toString().isEmpty())
        return;
    const QString line = formatLine(type, context.function, message, QDateTime::currentDateTime());
    QFile file(path.toString());
    // A file that cannot be opened costs only this line.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&file);
    out << line << '\n';
}

} // namespace Vq::Kov3::Common
