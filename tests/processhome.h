#pragma once

// The real program started in a home folder of its own (data, settings and
// cache under a temporary folder, offscreen, silent), for the end-to-end
// tests: the test variables in, the log and the race file out.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include "testpaths.h"

namespace testsupport {

class ProcessHome
{
public:
    QString dataFolder() const { return m_dir.filePath(QStringLiteral("data/ZELK/Orvix")); }
    // The program's settings file (an INI file the test may write before the start).
    QString settingsFile() const { return m_dir.filePath(QStringLiteral("config/ZELK/Orvix.conf")); }
    QString log() const
    {
        QFile file(dataFolder() + QStringLiteral("/Orvix.log"));
        return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QString raceFile() const
    {
        const QStringList files = QDir(dataFolder()).entryList({QStringLiteral("OrvixDB*.qvb")}, QDir::Files);
        return files.size() == 1 ? QDir(dataFolder()).filePath(files.first()) : QString();
    }

    // Starts the program (ORVIX_EXECUTABLE) with these variables; the caller waits and ends it.
    std::unique_ptr<QProcess> start(const QMap<QString, QString> &variables)
    {
        QFile::remove(dataFolder() + QStringLiteral("/Orvix.log"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ORVIX_SILENT"), QStringLiteral("1"));
        for (const QString &name : env.keys()) {
            if (name.startsWith(QLatin1String("ORVIX_TEST_")))
                env.remove(name);
        }
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            env.insert(it.key(), it.value());
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(testPath("ORVIX_EXECUTABLE"), {});
        return process;
    }

    // Starts the program, runs a Python peer (its script and arguments) to
    // its end, then ends the program; the peer's exit code, -1 when it did
    // not end in time.
    int runWithPeer(const QMap<QString, QString> &variables, const QStringList &peerArguments,
                    int peerTimeoutMs = 120000)
    {
        auto process = start(variables);
        if (!process->waitForStarted())
            return -1;
        QProcess peer;
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer.start(QStringLiteral("python3"), peerArguments);
        const bool ended = peer.waitForFinished(peerTimeoutMs) && peer.exitStatus() == QProcess::NormalExit;
        ::kill(pid_t(process->processId()), SIGTERM);
        if (!process->waitForFinished(30000)) {
            process->kill();
            process->waitForFinished(10000);
        }
        return ended ? peer.exitCode() : -1;
    }

    bool waitFor(const QString &text, int timeoutMs = 60000) const
    {
        QElapsedTimer timer;
        timer.start();
        while (!log().contains(text)) {
            if (timer.hasExpired(timeoutMs))
                return false;
            QTest::qSleep(20);
        }
        return true;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
