#include "qxdaoengine.h"

#include "qxsqldatabase.h"
#include "qxsqlerror.h"

#include <QDebug>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace qx::dao::detail {

namespace {

// Statement texts generated once per class and thread.
struct ClassStatements
{
    QString select;      // SELECT own columns FROM table
    QString byId;        // select + WHERE key = :qx_id
    QString insert;
    QStringList insertColumns;
    QString update;
    QString remove;
};

QString qualified(const IxClass &c, const QString &column)
{
    return c.name + QLatin1Char('.') + column;
}

QString selectList(const IxClass &c)
{
    QStringList cols;
    for (const QString &col : c.columnNames())
        cols.append(qualified(c, col));
    return cols.join(QStringLiteral(", "));
}

const ClassStatements &statements(const IxClass &c)
{
    thread_local QHash<const IxClass *, ClassStatements> cache;
    auto it = cache.find(&c);
    if (it != cache.end())
        return *it;
    ClassStatements s;
    const QStringList columns = c.columnNames();
    s.select = QStringLiteral("SELECT %1 FROM %2").arg(selectList(c), c.name);
    const QString keyCondition = QStringLiteral(" WHERE %1 = :qx_id").arg(qualified(c, c.key.name));
    s.byId = s.select + keyCondition;
    s.insertColumns = columns;
    if (c.keyKind == KeyKind::AutoIncrement)
        s.insertColumns.removeFirst();
    QStringList placeholders;
    for (const QString &col : std::as_const(s.insertColumns))
        placeholders.append(QLatin1Char(':') + col);
    s.insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(c.name, s.insertColumns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
    QStringList sets;
    for (int i = 1; i < columns.size(); ++i)
        sets.append(QStringLiteral("%1 = :%1").arg(columns.at(i)));
    s.update = QStringLiteral("UPDATE %1 SET %2").arg(c.name, sets.join(QStringLiteral(", "))) + keyCondition;
    s.remove = QStringLiteral("DELETE FROM %1").arg(c.name) + keyCondition;
    return *cache.insert(&c, s);
}

QSqlDatabase resolve(QSqlDatabase *db)
{
    return db ? *db : QxSqlDatabase::getDatabase();
}

void trace(const QString &sql)
{
    if (QxSqlDatabase::getSingleton()->getTraceSqlQuery())
        qDebug().noquote() << "[QxOrm]" << sql;
}

// Runs sql with the given binds. Generated statements reuse the thread's
// prepared statement; others get a fresh one. The query is released (finish)
// by the caller once its rows are read.
class Statement
{
public:
    Statement(const QSqlDatabase &db, const QString &sql, bool reusable)
        : m_sql(sql)
    {
        trace(sql);
        if (reusable)
            m_query = QxSqlDatabase::cachedQuery(db, sql);
        if (!m_query) {
            m_own.emplace(db);
            m_query = &*m_own;
            m_prepared = m_query->prepare(sql);
        }
    }
    ~Statement()
    {
        if (m_query)
            m_query->finish();
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(const QString &name, const QVariant &value)
    {
        if (name.isEmpty())
            m_query->addBindValue(value);
        else
            m_query->bindValue(name, value);
    }
    void bind(int position, const QVariant &value) { m_query->bindValue(position, value); }
    void bindAll(const QxSqlQuery &query)
    {
        for (const auto &b : query.binds())
            bind(b.first, b.second);
    }

    QSqlError exec()
    {
        if (!m_prepared || !m_query->exec())
            return m_query->lastError();
        return {};
    }
    QSqlQuery &query() { return *m_query; }

private:
    QString m_sql;
    QSqlQuery *m_query = nullptr;
    std::optional<QSqlQuery> m_own;
    bool m_prepared = true;
};

// Fills the own columns of an object from consecutive result columns starting
// at col; many-to-one members get an object that carries only the key.
void fillObject(const IxClass &c, void *object, const QSqlQuery &q, int &col)
{
    c.key.set(object, q.value(col++));
    for (const IxDataMember &m : c.data)
        m.set(object, q.value(col++));
    for (const IxRelation &r : c.relations) {
        if (r.kind != IxRelation::ManyToOne)
            continue;
        const QVariant fk = q.value(col++);
        if (fk.isNull()) {
            r.setObject(object, nullptr);
            continue;
        }
        const IxClass &target = r.target();
        std::shared_ptr<void> related = target.create();
        target.key.set(related.get(), fk);
        r.setObject(object, related);
    }
}

// Fills an object from a result whose columns are matched by name.
void fillObjectByName(const IxClass &c, void *object, const QSqlQuery &q)
{
    const QSqlRecord record = q.record();
    auto valueOf = [&](const QString &name, QVariant &out) {
        const int index = record.indexOf(name);
        if (index < 0)
            return false;
        out = q.value(index);
        return true;
    };
    QVariant v;
    if (valueOf(c.key.name, v))
        c.key.set(object, v);
    for (const IxDataMember &m : c.data) {
        if (valueOf(m.name, v))
            m.set(object, v);
    }
    for (const IxRelation &r : c.relations) {
        if (r.kind != IxRelation::ManyToOne || !valueOf(r.foreignKey, v))
            continue;
        std::shared_ptr<void> related;
        if (!v.isNull()) {
            related = r.target().create();
            r.target().key.set(related.get(), v);
        }
        r.setObject(object, related);
    }
}

QSqlError selectRelations(const IxClass &c, const QString &relations, QVector<const IxRelation *> &out)
{
    if (relations.isEmpty())
        return {};
    if (relations == QLatin1String("*")) {
        for (const IxRelation &r : c.relations)
            out.append(&r);
        return {};
    }
    for (const QString &name : relations.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const IxRelation *r = c.relation(name.trimmed());
        if (!r)
            return layerError(QStringLiteral("unknown relation '%1' of class '%2'").arg(name, c.name));
        out.append(r);
    }
    return {};
}

QSqlError checkOrder(const QxSqlQuery &query, const IxClass &root, const QVector<const IxRelation *> &joins)
{
    for (const QString &column : query.orderColumns()) {
        bool known = root.columnNames().contains(column);
        QVector<const IxClass *> classes{&root};
        for (const IxRelation *r : joins)
            classes.append(&r->target());
        for (const IxClass *c : std::as_const(classes)) {
            const int dot = column.indexOf(QLatin1Char('.'));
            if (dot > 0 && column.left(dot) == c->name && c->columnNames().contains(column.mid(dot + 1)))
                known = true;
        }
        if (!known)
            return layerError(QStringLiteral("unknown column '%1' in ORDER BY of '%2'").arg(column, root.name));
    }
    return {};
}

struct Root
{
    QVariant key;
    std::shared_ptr<void> object;
};

// Loads one one-to-many relation of the given roots with one query per chunk
// of keys (no joined cartesian product).
QSqlError loadChildren(const IxRelation &r, const QVector<Root> &roots, const QSqlDatabase &db)
{
    const IxClass &child = r.target();
    QHash<QString, QVector<void *>> byKey;
    for (const Root &root : roots) {
        r.clearList(root.object.get());
        byKey[root.key.toString()].append(root.object.get());
    }
    const int fkIndex = child.columnNames().indexOf(r.foreignKey);
    if (fkIndex < 0)
        return layerError(QStringLiteral("class '%1' has no column '%2'").arg(child.name, r.foreignKey));
    constexpr int chunk = 500;
    for (int start = 0; start < roots.size(); start += chunk) {
        const int end = std::min<int>(start + chunk, roots.size());
        QStringList names;
        for (int i = start; i < end; ++i)
            names.append(QStringLiteral(":qx_k%1").arg(i - start));
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
                                .arg(selectList(child), child.name, qualified(child, r.foreignKey),
                                     names.join(QStringLiteral(", ")));
        Statement st(db, sql, false);
        for (int i = start; i < end; ++i)
            st.bind(names.at(i - start), roots.at(i).key);
        if (QSqlError e = st.exec(); e.isValid())
            return e;
        QSqlQuery &q = st.query();
        while (q.next()) {
            std::shared_ptr<void> object = child.create();
            int col = 0;
            fillObject(child, object.get(), q, col);
            const QVariant childKey = child.key.get(object.get());
            for (void *owner : byKey.value(q.value(fkIndex).toString()))
                r.addChild(owner, childKey, object);
        }
    }
    return {};
}

QSqlError fetch(const IxClass &c, const QString &whereSql, const QxSqlQuery *query, const QVariant *id,
                const RowSink &sink, QSqlDatabase *dbArg, const QString &relations, bool &found)
{
    found = false;
    QVector<const IxRelation *> selected;
    if (QSqlError e = selectRelations(c, relations, selected); e.isValid())
        return e;
    QVector<const IxRelation *> joins;
    QVector<const IxRelation *> lists;
    for (const IxRelation *r : std::as_const(selected))
        (r->kind == IxRelation::ManyToOne ? joins : lists).append(r);
    if (query) {
        if (QSqlError e = checkOrder(*query, c, joins); e.isValid())
            return e;
    }
    QSqlDatabase db = resolve(dbArg);
    const ClassStatements &s = statements(c);

    QString sql;
    const bool raw = query && query->isCompleteStatement();
    if (raw) {
        sql = query->query();
    } else if (joins.isEmpty()) {
        sql = s.select;
    } else {
        QStringList cols{selectList(c)};
        QString from = c.name;
        for (const IxRelation *r : std::as_const(joins)) {
            const IxClass &t = r->target();
            cols.append(selectList(t));
            from += QStringLiteral(" LEFT OUTER JOIN %1 ON %2 = %3")
                        .arg(t.name, qualified(t, t.key.name), qualified(c, r->foreignKey));
        }
        sql = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), from);
    }
    if (!raw && !whereSql.isEmpty())
        sql += QLatin1Char(' ') + whereSql;

    // The same text, criteria bound by name, serves every call: prepared once per connection.
    Statement st(db, sql, !raw && joins.isEmpty());
    if (id)
        st.bind(QStringLiteral(":qx_id"), *id);
    if (query)
        st.bindAll(*query);
    if (QSqlError e = st.exec(); e.isValid())
        return e;

    QVector<Root> roots;
    QSqlQuery &q = st.query();
    while (q.next()) {
        std::shared_ptr<void> object = c.create();
        if (raw) {
            fillObjectByName(c, object.get(), q);
        } else {
            int col = 0;
            fillObject(c, object.get(), q, col);
            for (const IxRelation *r : std::as_const(joins)) {
                const IxClass &t = r->target();
                if (q.value(col).isNull()) {
                    col += t.columnNames().size();
                    continue;
                }
                std::shared_ptr<void> related = t.create();
                fillObject(t, related.get(), q, col);
                r->setObject(object.get(), related);
            }
        }
        roots.append({c.key.get(object.get()), object});
    }
    st.query().finish();
    found = !roots.isEmpty();
    for (const IxRelation *r : std::as_const(lists)) {
        if (QSqlError e = loadChildren(*r, roots, db); e.isValid())
            return e;
    }
    for (const Root &root : std::as_const(roots))
        sink(root.key, root.object);
    return {};
}

QSqlError invalidKey(const IxClass &c)
{
    return layerError(QStringLiteral("invalid id value for class '%1' (empty, null or 0)").arg(c.name));
}

} // namespace

bool isValidKey(const QVariant &key)
{
    if (key.isNull() || !key.isValid())
        return false;
    const QMetaType type = key.metaType();
    if (type == QMetaType::fromType<QString>())
        return !key.toString().isEmpty();
    if (type == QMetaType::fromType<QByteArray>())
        return !key.toByteArray().isEmpty();
    bool ok = false;
    const qint64 n = key.toLongLong(&ok);
    return ok && n != 0;
}

QSqlError unsupportedColumns()
{
    return layerError(QStringLiteral("column subsets are not supported: every mapped column is read and written"));
}

QSqlError fetchById(const IxClass &c, void *object, QSqlDatabase *db, const QString &relations)
{
    const QVariant id = c.key.get(object);
    if (!isValidKey(id))
        return invalidKey(c);
    QVector<const IxRelation *> selected;
    if (QSqlError e = selectRelations(c, relations, selected); e.isValid())
        return e;
    QStringList joined;
    for (const IxRelation *r : std::as_const(selected)) {
        if (r->kind == IxRelation::ManyToOne)
            joined.append(r->name);
    }
    bool found = false;
    std::shared_ptr<void> fetched;
    const QString where = QStringLiteral("WHERE %1 = :qx_id").arg(qualified(c, c.key.name));
    QSqlError e = fetch(c, where, nullptr, &id, [&](const QVariant &, std::shared_ptr<void> o) { fetched = o; }, db,
                        joined.join(QLatin1Char('|')), found);
    if (e.isValid())
        return e;
    if (!fetched)
        return layerError(QStringLiteral("no row in table '%1' for id '%2'").arg(c.name, id.toString()));
    // Copy the fetched row into the caller's object through the description.
    c.key.set(object, c.key.get(fetched.get()));
    for (const IxDataMember &m : c.data)
        m.set(object, m.get(fetched.get()));
    for (const IxRelation &r : c.relations) {
        if (r.kind == IxRelation::ManyToOne) {
            r.setObject(object, r.getObject(fetched.get()));
        }
    }
    if (!selected.isEmpty()) {
        // The lists are loaded straight into the caller's object.
        const QVector<Root> roots{{id, std::shared_ptr<void>(object, [](void *) {})}};
        QSqlDatabase conn = resolve(db);
        for (const IxRelation *r : std::as_const(selected)) {
            if (r->kind != IxRelation::OneToMany)
                continue;
            if (QSqlError le = loadChildren(*r, roots, conn); le.isValid())
                return le;
        }
    }
    return {};
}

QSqlError fetchByQuery(const IxClass &c, const QxSqlQuery &query, const RowSink &sink, QSqlDatabase *db,
                       const QString &relations)
{
    bool found = false;
    return fetch(c, query.isCompleteStatement() ? QString() : query.query(), &query, nullptr, sink, db, relations,
                 found);
}

namespace {
QVariant foreignKeyValue(const IxRelation &r, const void *object)
{
    const std::shared_ptr<void> related = r.getObject(object);
    if (!related)
        return QVariant(QMetaType::fromType<QString>());
    return r.target().key.get(related.get());
}

QVariant columnValue(const IxClass &c, const void *object, int index)
{
    if (index == 0)
        return c.key.get(object);
    if (index <= c.data.size())
        return c.data.at(index - 1).get(object);
    int m2o = index - 1 - c.data.size();
    for (const IxRelation &r : c.relations) {
        if (r.kind != IxRelation::ManyToOne)
            continue;
        if (m2o-- == 0)
            return foreignKeyValue(r, object);
    }
    return {};
}
} // namespace

QSqlError insert(const IxClass &c, void *object, QSqlDatabase *dbArg)
{
    QSqlDatabase db = resolve(dbArg);
    const ClassStatements &s = statements(c);
    Statement st(db, s.insert, true);
    const int first = c.keyKind == KeyKind::AutoIncrement ? 1 : 0;
    for (int i = 0; i < s.insertColumns.size(); ++i)
        st.bind(i, columnValue(c, object, i + first));
    if (QSqlError e = st.exec(); e.isValid())
        return e;
    if (c.keyKind == KeyKind::AutoIncrement)
        c.key.set(object, st.query().lastInsertId());
    return {};
}

QSqlError update(const IxClass &c, const void *object, QSqlDatabase *dbArg, const QxSqlQuery &query,
                 const QStringList &columns)
{
    if (!columns.isEmpty())
        return unsupportedColumns();
    if (!query.isEmpty())
        return layerError(QStringLiteral("update by query is not supported"));
    const QVariant id = c.key.get(object);
    if (!isValidKey(id))
        return invalidKey(c);
    QSqlDatabase db = resolve(dbArg);
    const ClassStatements &s = statements(c);
    Statement st(db, s.update, true);
    const int n = c.columnNames().size();
    for (int i = 1; i < n; ++i)
        st.bind(i - 1, columnValue(c, object, i));
    st.bind(n - 1, id);
    return st.exec();
}

QSqlError deleteById(const IxClass &c, const void *object, QSqlDatabase *dbArg)
{
    const QVariant id = c.key.get(object);
    if (!isValidKey(id))
        return invalidKey(c);
    QSqlDatabase db = resolve(dbArg);
    Statement st(db, statements(c).remove, true);
    st.bind(0, id);
    return st.exec();
}

QSqlError deleteByQuery(const IxClass &c, const QxSqlQuery &query, QSqlDatabase *dbArg)
{
    QSqlDatabase db = resolve(dbArg);
    Statement st(db, QStringLiteral("DELETE FROM %1 %2").arg(c.name, query.query()), false);
    st.bindAll(query);
    return st.exec();
}

QSqlError count(const IxClass &c, long &n, const QxSqlQuery &query, QSqlDatabase *dbArg)
{
    n = 0;
    QSqlDatabase db = resolve(dbArg);
    Statement st(db, QStringLiteral("SELECT COUNT(*) FROM %1 %2").arg(c.name, query.query()), false);
    st.bindAll(query);
    if (QSqlError e = st.exec(); e.isValid())
        return e;
    if (st.query().next())
        n = long(st.query().value(0).toLongLong());
    return {};
}

QSqlError callQuery(QxSqlQuery &query, QSqlDatabase *dbArg)
{
    QSqlDatabase db = resolve(dbArg);
    Statement st(db, query.query(), query.isPreparedOnce());
    st.bindAll(query);
    if (QSqlError e = st.exec(); e.isValid())
        return e;
    QSqlQuery &q = st.query();
    QVector<QVariantList> rows;
    const QSqlRecord record = q.record();
    while (q.isSelect() && q.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row.append(q.value(i));
        rows.append(row);
    }
    query.setResult(record, std::move(rows));
    return {};
}

} // namespace qx::dao::detail
