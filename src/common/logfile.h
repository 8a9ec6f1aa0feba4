#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace Vq::Kov3::Common {

// The program's log file: every Qt message, from any thread, becomes one line
// "level|yyyy-MM-dd hh:mm:ss.zzz|function|entity|message". The file is opened,
// appended and closed per line, so other programs may copy or delete it at any
// time. Where it goes and whether it is written is read per message from the
// dynamic properties "LOGFILE" and "LOGFILE_ENABLED" of the application object.
class LogFile
{
public:
    // Installs the handler once per process; later calls do nothing.
    static void install();
    // Back to Qt's own output; the file receives no more lines.
    static void uninstall();
    static bool isInstalled();

    static QString levelText(QtMsgType type);
    // The bare function name out of the context's function text.
    static QString functionName(const QString &contextFunction);
    // The entity class in whose code the message was written, or empty.
    static QString entityName(const QString &contextFunction);
    static QString formatLine(QtMsgType type, const char *contextFunction, const QString &message,
                              const QDateTime &time);

    // Appends one line to the configured file if enabled (used by the handler).
    static void write(QtMsgType type, const QMessageLogContext &context, const QString &message);
};

} // namespace Vq::Kov3::Common
