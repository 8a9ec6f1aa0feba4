#pragma once

#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QtSql/qtsqlglobal.h>

namespace qx {

// A query: either a complete statement with named binds, or the WHERE / ORDER /
// LIMIT part that the fetch and delete operations append to their own SELECT or
// DELETE. Values only ever reach SQL through binds; the builder numbers its own.
class QxSqlQuery
{
public:
    QxSqlQuery() = default;
    explicit QxSqlQuery(const QString &text, const QVariantList &values = QVariantList());

    QxSqlQuery &bind(const QString &name, const QVariant &value, QSql::ParamType type = QSql::In);

    QxSqlQuery &where(const QString &column);
    QxSqlQuery &and_(const QString &column);
    QxSqlQuery &or_(const QString &column);
    QxSqlQuery &and_OpenParenthesis(const QString &column);
    QxSqlQuery &closeParenthesis();
    QxSqlQuery &isEqualTo(const QVariant &value);
    QxSqlQuery &isNotEqualTo(const QVariant &value);
    QxSqlQuery &isLessThanOrEqualTo(const QVariant &value);
    QxSqlQuery &isCustomOperator(const QString &op, const QVariant &value);
    QxSqlQuery &isNull();
    QxSqlQuery &freeText(const QString &text);

    // One ORDER BY clause, every column in the same direction. The columns are
    // checked against the fetched tables when the query runs.
    QxSqlQuery &orderAsc(const QStringList &columns);
    QxSqlQuery &orderDesc(const QStringList &columns);
    template <typename... Columns>
    QxSqlQuery &orderAsc(const QString &first, const Columns &...rest)
    {
        return orderAsc(QStringList{first, QString(rest)...});
    }
    template <typename... Columns>
    QxSqlQuery &orderDesc(const QString &first, const Columns &...rest)
    {
        return orderDesc(QStringList{first, QString(rest)...});
    }

    QxSqlQuery &limit(int rowsCount, int startRow = 0, bool withTies = false);
    void clear();

    bool isEmpty() const;
    // The text as it runs: conditions, then the ORDER BY, then the LIMIT.
    QString query() const;
    const QVector<QPair<QString, QVariant>> &binds() const { return m_binds; }
    const QStringList &orderColumns() const { return m_orderColumns; }
    // True when the text is a whole statement rather than a clause to append.
    bool isCompleteStatement() const;
    // A statement run often with the same text: prepared once per connection
    // and kept. Every placeholder of the text must be bound on each call.
    QxSqlQuery &preparedOnce()
    {
        m_preparedOnce = true;
        return *this;
    }
    bool isPreparedOnce() const { return m_preparedOnce; }

    // Results of call_query.
    int getSqlResultRowCount() const { return int(m_rows.size()); }
    QVariant getSqlResultAt(int row, int column) const;
    QVariant getSqlResultAt(int row, const QString &column) const;
    void setResult(const QSqlRecord &columns, QVector<QVariantList> rows);

private:
    QxSqlQuery &compare(const QString &op, const QVariant &value);

    QString m_text;
    QVector<QPair<QString, QVariant>> m_binds;
    QStringList m_orderColumns;
    QString m_orderDirection;
    QString m_limit;
    int m_nextBind = 0;
    bool m_preparedOnce = false;
    QSqlRecord m_resultColumns;
    QVector<QVariantList> m_rows;
};

} // namespace qx
