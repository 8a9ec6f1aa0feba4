#pragma once

// File permissions bind only an unprivileged user, and CI runs the tests as
// root. A test that needs them runs itself again in a child process that
// drops to the user "nobody" before it starts the same test function.

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// True when this process is root and the child ran the test function: the
// caller returns at once, the child's verdict is already checked here.
inline bool ranAsNobody(const char *function)
{
    if (geteuid() != 0)
        return false;
    const passwd *nobody = getpwnam("nobody");
    if (!nobody) {
        qWarning("no user \"nobody\": the test runs as root");
        return false;
    }
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    // The child's own folder for its home and its temporary files.
    QTemporaryDir home;
    if (!home.isValid() || chown(QFile::encodeName(home.path()).constData(), uid, gid) != 0) {
        qWarning("cannot prepare a folder for \"nobody\"");
        return false;
    }
    const QByteArray path = QFile::encodeName(home.path());
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0) {
        qWarning("cannot find the test executable");
        return false;
    }
    self[length] = '\0';

    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            _exit(126);
        setenv("HOME", path.constData(), 1);
        setenv("TMPDIR", path.constData(), 1);
        setenv("XDG_DATA_HOME", path.constData(), 1);
        setenv("XDG_CONFIG_HOME", path.constData(), 1);
        setenv("XDG_CACHE_HOME", path.constData(), 1);
        setenv("XDG_RUNTIME_DIR", path.constData(), 1);
        char *const arguments[] = {self, const_cast<char *>(function), nullptr};
        execv(self, arguments);
        _exit(127);
    }
    if (child < 0) {
        qWarning("cannot start the child process");
        return false;
    }
    int status = 0;
    waitpid(child, &status, 0);
    [&] {
        QVERIFY2(WIFEXITED(status), "the unprivileged run did not end normally");
        QCOMPARE(WEXITSTATUS(status), 0);
    }();
    return true;
}

} // namespace testsupport

// Runs the current test function as "nobody" when this process is root.
#define VQ_RUN_UNPRIVILEGED()                                                   \
    do {                                                                        \
        if (testsupport::ranAsNobody(QTest::currentTestFunction()))            \
            return;                                                             \
    } while (false)
