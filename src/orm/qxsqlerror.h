#pragma once

#include <QByteArray>
#include <QSqlError>

#include <exception>

namespace qx::dao {

// The mapping layer's one exception: carries the QSqlError of the failing
// statement (or of a rule the layer itself enforces, such as an invalid key).
class sql_error : public std::exception
{
public:
    explicit sql_error(const QSqlError &error);

    const char *what() const noexcept override;
    QSqlError get() const { return m_error; }

private:
    QSqlError m_error;
    QByteArray m_text;
};

// A statement error raised by the layer itself (no driver involved).
QSqlError layerError(const QString &text);

} // namespace qx::dao
