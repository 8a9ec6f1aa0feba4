#pragma once

// An X server of the test's own (Xvfb on a display it picks itself) and the
// environment of the real program on it: a home folder of its own, the xcb
// platform with the software Qt Quick backend, silent.

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <initializer_list>

namespace testsupport {

// The first of these tools that is not installed, or empty.
inline QString missingTool(std::initializer_list<const char *> tools)
{
    for (const char *tool : tools) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QString::fromLatin1(tool);
    }
    return QString();
}

class XvfbServer
{
public:
    ~XvfbServer()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

    // Starts the server with one screen of this size ("WxHxD"); false when it did not come up.
    bool start(const QString &screen)
    {
        m_process.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                 QStringLiteral("-screen"), QStringLiteral("0"), screen,
                                                 QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_process.waitForStarted())
            return false;
        QElapsedTimer timer;
        timer.start();
        while (!m_process.canReadLine() && !timer.hasExpired(10000))
            m_process.waitForReadyRead(100);
        if (!m_process.canReadLine())
            return false;
        m_display = QLatin1Char(':') + QString::fromLatin1(m_process.readLine()).trimmed();
        return m_display.size() > 1;
    }

    QString display() const { return m_display; }

    // The program's environment with its data, settings and cache under homePath; the test hook's
    // action is set when not empty.
    QProcessEnvironment programEnvironment(const QString &homePath, const QString &action) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), homePath);
        env.insert(QStringLiteral("XDG_DATA_HOME"), homePath + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), homePath + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), homePath + QStringLiteral("/cache"));
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        env.insert(QStringLiteral("ORVIX_SILENT"), QStringLiteral("1"));
        env.remove(QStringLiteral("ORVIX_TEST_ACTION"));
        if (!action.isEmpty())
            env.insert(QStringLiteral("ORVIX_TEST_ACTION"), action);
        return env;
    }

private:
    QProcess m_process;
    QString m_display;
};

} // namespace testsupport
