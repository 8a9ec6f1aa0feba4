#include "unixsignals.h"

#include <QDateTime>
#include <QSocketNotifier>

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace Vq::Kov3::UI {

namespace {

int s_pipe[2] = {-1, -1};
// Kept as a plain buffer: the fatal handler may not allocate.
char s_logPath[4096] = {0};
// The local time's distance from UTC, taken when the handlers are installed:
// the handler cannot ask for the time zone.
volatile long s_utcOffsetSeconds = 0;

void writeText(int fd, const char *text)
{
    if (fd < 0)
        return;
    ssize_t unused = ::write(fd, text, strlen(text));
    (void)unused;
}

void putDigits(char *&out, long value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    out += width;
}

// "yyyy-MM-dd hh:mm:ss.zzz" of the local time, as the log's other lines
// carry it, from async-signal-safe calls and arithmetic only.
void formatNow(char *buffer)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long local = (long long)now.tv_sec + s_utcOffsetSeconds;
    long long days = local / 86400;
    long long seconds = local % 86400;
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    // Civil date from days since 1970-01-01 (proleptic Gregorian calendar).
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    const long day = long(dayOfYear - (153 * mp + 2) / 5 + 1);
    const long month = long(mp < 10 ? mp + 3 : mp - 9);
    const long year = long(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    char *out = buffer;
    putDigits(out, year, 4);
    *out++ = '-';
    putDigits(out, month, 2);
    *out++ = '-';
    putDigits(out, day, 2);
    *out++ = ' ';
    putDigits(out, long(seconds / 3600), 2);
    *out++ = ':';
    putDigits(out, long(seconds / 60 % 60), 2);
    *out++ = ':';
    putDigits(out, long(seconds % 60), 2);
    *out++ = '.';
    putDigits(out, long(now.tv_nsec / 1000000), 3);
    *out = '\0';
}

void fatalHandler(int signalNumber)
{
    // Only async-signal-safe calls from here on.
    const char *name = UnixSignals::signalName(signalNumber);
    void *frames[64];
    const int depth = backtrace(frames, 64);
    writeText(STDERR_FILENO, "Fatal signal ");
    writeText(STDERR_FILENO, name);
    writeText(STDERR_FILENO, "\n");
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    if (s_logPath[0]) {
        const int fd = ::open(s_logPath, O_WRONLY | O_APPEND | O_CREAT, 0644);
        if (fd >= 0) {
            char time[32];
            formatNow(time);
            // The log's five fields: level, time, function, entity, text.
            writeText(fd, "ERROR|");
            writeText(fd, time);
            writeText(fd, "|fatalHandler||");
            writeText(fd, name);
            writeText(fd, "\n");
            backtrace_symbols_fd(frames, depth, fd);
            ::close(fd);
        }
    }
    // SA_RESETHAND restored the default action: take it.
    ::raise(signalNumber);
}

void terminationHandler(int signalNumber)
{
    const char byte = char(signalNumber);
    ssize_t unused = ::write(s_pipe[1], &byte, 1);
    (void)unused;
}

} // namespace

UnixSignals::UnixSignals(QObject *parent)
    : QObject(parent)
{
}

UnixSignals::~UnixSignals()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

const char *UnixSignals::signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    case SIGSEGV:
        return "SIGSEGV";
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGILL:
        return "SIGILL";
    default:
        return "SIGNAL";
    }
}

void UnixSignals::install(const QString &logFilePath)
{
    const QByteArray path = logFilePath.toLocal8Bit();
    if (size_t(path.size()) < sizeof(s_logPath))
        memcpy(s_logPath, path.constData(), size_t(path.size()) + 1);

    s_utcOffsetSeconds = QDateTime::currentDateTime().offsetFromUtc();

    // backtrace() loads libgcc on first use; do it now, not inside a handler.
    void *warmUp[2];
    backtrace(warmUp, 2);

    if (s_pipe[0] < 0 && ::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("Cannot create the signal pipe: %s", strerror(errno));
        return;
    }
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UnixSignals::readPipe);

    for (const int signalNumber : {SIGFPE, SIGABRT, SIGSEGV, SIGTERM, SIGINT, SIGILL}) {
        struct sigaction action {};
        sigemptyset(&action.sa_mask);
        if (signalNumber == SIGTERM || signalNumber == SIGINT) {
            action.sa_handler = terminationHandler;
            action.sa_flags = SA_RESTART;
        } else {
            action.sa_handler = fatalHandler;
            action.sa_flags = SA_RESETHAND;
        }
        sigaction(signalNumber, &action, nullptr);
    }
}

void UnixSignals::readPipe()
{
    char byte = 0;
    while (::read(s_pipe[0], &byte, 1) == 1)
        Q_EMIT terminationRequested(QString::fromLatin1(signalName(int(byte))));
}

} // namespace Vq::Kov3::UI
