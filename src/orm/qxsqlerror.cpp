#include "qxsqlerror.h"

namespace qx::dao {

sql_error::sql_error(const QSqlError &error)
    : m_error(error)
    , m_text(error.text().toLocal8Bit())
{
}

const char *sql_error::what() const noexcept
{
    return m_text.constData();
}

QSqlError layerError(const QString &text)
{
    return QSqlError(text, QString(), QSqlError::StatementError);
}

} // namespace qx::dao
