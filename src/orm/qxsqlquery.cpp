#include "qxsqlquery.h"

#include <QRegularExpression>

namespace qx {

QxSqlQuery::QxSqlQuery(const QString &text, const QVariantList &values)
    : m_text(text)
{
    // Positional values of the library's text form bind to ? in order.
    for (int i = 0; i < values.size(); ++i)
        m_binds.append({QString(), values.at(i)});
}

QxSqlQuery &QxSqlQuery::bind(const QString &name, const QVariant &value, QSql::ParamType)
{
    for (auto &b : m_binds) {
        if (b.first == name) {
            b.second = value;
            return *this;
        }
    }
    m_binds.append({name, value});
    return *this;
}

QxSqlQuery &QxSqlQuery::where(const QString &column)
{
    m_text += QStringLiteral("WHERE ") + column;
    return *this;
}

QxSqlQuery &QxSqlQuery::and_(const QString &column)
{
    m_text += QStringLiteral(" AND ") + column;
    return *this;
}

QxSqlQuery &QxSqlQuery::or_(const QString &column)
{
    m_text += QStringLiteral(" OR ") + column;
    return *this;
}

QxSqlQuery &QxSqlQuery::and_OpenParenthesis(const QString &column)
{
    m_text += QStringLiteral(" AND ( ") + column;
    return *this;
}

QxSqlQuery &QxSqlQuery::closeParenthesis()
{
    m_text += QStringLiteral(" )");
    return *this;
}

QxSqlQuery &QxSqlQuery::compare(const QString &op, const QVariant &value)
{
    const QString name = QStringLiteral(":qx_b%1").arg(m_nextBind++);
    m_text += QLatin1Char(' ') + op + QLatin1Char(' ') + name;
    m_binds.append({name, value});
    return *this;
}

QxSqlQuery &QxSqlQuery::isEqualTo(const QVariant &value)
{
    return compare(QStringLiteral("="), value);
}

QxSqlQuery &QxSqlQuery::isNotEqualTo(const QVariant &value)
{
    return compare(QStringLiteral("<>"), value);
}

QxSqlQuery &QxSqlQuery::isLessThanOrEqualTo(const QVariant &value)
{
    return compare(QStringLiteral("<="), value);
}

QxSqlQuery &QxSqlQuery::isCustomOperator(const QString &op, const QVariant &value)
{
    return compare(op, value);
}

QxSqlQuery &QxSqlQuery::isNull()
{
    m_text += QStringLiteral(" IS NULL");
    return *this;
}

QxSqlQuery &QxSqlQuery::freeText(const QString &text)
{
    m_text += text;
    return *this;
}

QxSqlQuery &QxSqlQuery::orderAsc(const QStringList &columns)
{
    m_orderColumns = columns;
    m_orderDirection = QStringLiteral("ASC");
    return *this;
}

QxSqlQuery &QxSqlQuery::orderDesc(const QStringList &columns)
{
    m_orderColumns = columns;
    m_orderDirection = QStringLiteral("DESC");
    return *this;
}

QxSqlQuery &QxSqlQuery::limit(int rowsCount, int startRow, bool)
{
    m_limit = QStringLiteral(" LIMIT %1 OFFSET %2").arg(rowsCount).arg(startRow);
    return *this;
}

void QxSqlQuery::clear()
{
    *this = QxSqlQuery();
}

bool QxSqlQuery::isEmpty() const
{
    return m_text.trimmed().isEmpty() && m_orderColumns.isEmpty() && m_limit.isEmpty();
}

QString QxSqlQuery::query() const
{
    QString text = m_text;
    if (!m_orderColumns.isEmpty()) {
        QStringList parts;
        for (const QString &c : m_orderColumns)
            parts.append(c + QLatin1Char(' ') + m_orderDirection);
        text += QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
    }
    return text + m_limit;
}

bool QxSqlQuery::isCompleteStatement() const
{
    static const QRegularExpression statement(
        QStringLiteral("^\\s*(SELECT|WITH|INSERT|UPDATE|DELETE|PRAGMA|ALTER|CREATE|DROP|REPLACE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return statement.match(m_text).hasMatch();
}

QVariant QxSqlQuery::getSqlResultAt(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows.at(row).size())
        return {};
    return m_rows.at(row).at(column);
}

QVariant QxSqlQuery::getSqlResultAt(int row, const QString &column) const
{
    return getSqlResultAt(row, m_resultColumns.indexOf(column));
}

void QxSqlQuery::setResult(const QSqlRecord &columns, QVector<QVariantList> rows)
{
    m_resultColumns = columns;
    m_rows = std::move(rows);
}

} // namespace qx
