#include "vqexception.h"

#include "stacktrace.h"

#include <QDebug>

#include <iostream>

namespace Vq::Kov3::Exceptions {

VqException::VqException(const QString &message)
    : m_message(message)
    , m_text(message.toLocal8Bit())
{
}

VqException::VqException(const QString &message, std::exception_ptr nested)
    : m_message(message)
    , m_text(message.toLocal8Bit())
    , m_nested(std::move(nested))
{
}

VqException::~VqException() = default;

const char *VqException::what() const noexcept
{
    return m_text.constData();
}

QString exceptionReportText(const char *what, const char *function, const char *file, quint64 line)
{
    // The pieces as Qt's message stream joins them: one blank after each piece,
    // none after the last.
    const QStringList pieces{QStringLiteral("****Exception**** "),
                             QString::fromLocal8Bit(function ? function : ""),
                             QStringLiteral(": "),
                             QString::fromLocal8Bit(what ? what : ""),
                             QStringLiteral(", file "),
                             QString::fromLocal8Bit(file ? file : ""),
                             QStringLiteral(" line "),
                             QString::number(line)};
    return pieces.join(QLatin1Char(' '));
}

void printStackTrace() noexcept
{
    try {
        const std::string trace = Common::stackTraceText();
        if (!trace.empty())
            std::cout << trace << std::flush;
    } catch (...) {
    }
}

QByteArray qualifiedFunctionName(const char *prettyFunction)
{
    const QByteArray text(prettyFunction ? prettyFunction : "");
    // The parameter list is the last top-level parenthesis pair that is
    // followed only by qualifiers (const, noexcept, ...).
    int depth = 0;
    int open = -1;
    for (int i = text.size() - 1; i >= 0; --i) {
        const char c = text.at(i);
        if (c == ')') {
            ++depth;
        } else if (c == '(') {
            if (--depth == 0) {
                open = i;
                break;
            }
        }
    }
    QByteArray head = open >= 0 ? text.left(open) : text;
    // The name is the last blank-separated token outside template brackets.
    int angle = 0;
    for (int i = head.size() - 1; i >= 0; --i) {
        const char c = head.at(i);
        if (c == '>')
            ++angle;
        else if (c == '<')
            --angle;
        else if (c == ' ' && angle == 0)
            return head.mid(i + 1);
    }
    return head;
}

namespace detail {

void assertion_failed_msg(const char *expr, const char *msg, const char *function, const char *file, long line)
{
    qDebug() << "ASSERTION FAILED " << file << ":" << line << " in: " << function << ": " << expr << " "
             << (msg ? msg : "");
    qDebug().noquote() << QString::fromStdString(Common::stackTraceText());
    throw VqException(QStringLiteral("ASSERTION FAILED ") + QString::fromLocal8Bit(msg ? msg : ""));
}

} // namespace detail
} // namespace Vq::Kov3::Exceptions

// Boost calls these for a failed BOOST_ASSERT (BOOST_ENABLE_ASSERT_HANDLER is
// set for the whole project), so the failure travels as an ordinary exception.
namespace boost {

void assertion_failed(char const *expr, char const *function, char const *file, long line)
{
    Vq::Kov3::Exceptions::detail::assertion_failed_msg(expr, "", function, file, line);
}

void assertion_failed_msg(char const *expr, char const *msg, char const *function, char const *file, long line)
{
    Vq::Kov3::Exceptions::detail::assertion_failed_msg(expr, msg, function, file, line);
}

} // namespace boost
