#pragma once

#include <QByteArray>
#include <QDebug>
#include <QString>

#include <exception>

// The program's exception convention: every catch site reports through
// inlineExceptionHandler and then recovers on its own.
namespace Vq::Kov3::Exceptions {

class VqException : public std::exception
{
public:
    explicit VqException(const QString &message);
    VqException(const QString &message, std::exception_ptr nested);
    VqException(const VqException &other) = default;
    VqException &operator=(const VqException &other) = default;
    ~VqException() override;

    const char *what() const noexcept override;

    const QString &message() const { return m_message; }
    std::exception_ptr nested() const { return m_nested; }

private:
    QString m_message;
    QByteArray m_text;
    std::exception_ptr m_nested;
};

// The text of the one report line, without logging it.
QString exceptionReportText(const char *what, const char *function, const char *file, quint64 line);

// Prints the calling thread's stack to standard output (nothing for an empty trace).
void printStackTrace() noexcept;

// Logs one critical report line and prints a stack trace to standard output.
// Never throws: it runs while an operation is already failing.
inline void inlineExceptionHandler(const char *what, const char *function, const char *file, quint64 line) noexcept
{
    try {
        QMessageLogger(__FILE__, __LINE__, Q_FUNC_INFO).critical().noquote()
            << exceptionReportText(what, function, file, line);
        printStackTrace();
    } catch (...) {
    }
}

namespace detail {
[[noreturn]] void assertion_failed_msg(const char *expr, const char *msg, const char *function,
                                       const char *file, long line);
}

} // namespace Vq::Kov3::Exceptions

// The catch site used throughout the program: report, then let the caller recover.
#define VQ_REPORT_EXCEPTION(e) \
    ::Vq::Kov3::Exceptions::inlineExceptionHandler((e).what(), Q_FUNC_INFO_QUALIFIED, __FILE__, __LINE__)

// The qualified function name without its parameters, as the report expects.
#define Q_FUNC_INFO_QUALIFIED ::Vq::Kov3::Exceptions::qualifiedFunctionName(Q_FUNC_INFO).constData()

namespace Vq::Kov3::Exceptions {
// "void Vq::Kov3::UI::Application::init(int)" -> "Vq::Kov3::UI::Application::init"
QByteArray qualifiedFunctionName(const char *prettyFunction);
}
