#include "qxorm.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

// Small classes of the test's own schema: a parent with a one-to-many list and
// a child with a many-to-one relation back, plus an auto-increment table.
namespace fixture {

class Child;

class Parent
{
public:
    Parent() = default;
    explicit Parent(const QVariant &id) : m_id(id) {}
    virtual ~Parent() = default;
    static void qxRegister(qx::QxClass<Parent> &t)
    {
        t.setName(QStringLiteral("Parents"));
        t.id(&Parent::m_id, QStringLiteral("idParent"));
        t.data(&Parent::m_name, QStringLiteral("Name"));
        t.data(&Parent::m_note, QStringLiteral("Note"));
        t.data(&Parent::m_when, QStringLiteral("WhenAt"));
        t.relationOneToMany(&Parent::m_children, QStringLiteral("list_of_Children"), QStringLiteral("idParent"));
    }
    QVariant m_id;
    QString m_name;
    boost::optional<QString> m_note;
    boost::optional<QDateTime> m_when;
    qx::QxCollection<QVariant, std::shared_ptr<Child>> m_children;
};

class Child
{
public:
    Child() = default;
    explicit Child(const QVariant &id) : m_id(id) {}
    virtual ~Child() = default;
    static void qxRegister(qx::QxClass<Child> &t)
    {
        t.setName(QStringLiteral("Children"));
        t.id(&Child::m_id, QStringLiteral("idChild"));
        t.data(&Child::m_value, QStringLiteral("Value"));
        t.relationManyToOne(&Child::m_parent, QStringLiteral("idParent"));
    }
    QVariant m_id;
    boost::optional<qint64> m_value;
    std::shared_ptr<Parent> m_parent;
};

class Counter
{
public:
    Counter() = default;
    explicit Counter(qint64 id) : m_id(id) {}
    virtual ~Counter() = default;
    static void qxRegister(qx::QxClass<Counter> &t)
    {
        t.setName(QStringLiteral("Counters"));
        t.id(&Counter::m_id, QStringLiteral("id"));
        t.data(&Counter::m_amount, QStringLiteral("Amount"));
    }
    qint64 m_id = 0;
    double m_amount = 0;
};

const qx::QxFactory<Parent> s_parentFactory(QStringLiteral("fixture::Parent"));
const qx::QxFactory<Child> s_childFactory(QStringLiteral("fixture::Child"));

} // namespace fixture

using fixture::Child;
using fixture::Counter;
using fixture::Parent;
using ParentList = qx::QxCollection<QVariant, std::shared_ptr<Parent>>;
using ChildList = qx::QxCollection<QVariant, std::shared_ptr<Child>>;

class TestOrm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void collectionKeepsOrderAndFirstKey();
    void queryBuilderBindsValues();
    void validKey_data();
    void validKey();
    void roundTripWithNullsAndDates();
    void relationsLoadOneLevel();
    void orderColumnsAreChecked();
    void autoIncrementKeyIsReadBack();
    void invalidKeyRunsNoStatement();
    void sessionRollsBackUnlessCommitted();
    void sessionRaisesAndKeepsDriverText();
    void nestedSessionIsPartOfTheOuterOne();
    void connectionsArePerThread();
    void closingStartsNewGeneration();
    void factoryCreatesByName();

private:
    QSqlDatabase db() { return qx::QxSqlDatabase::getDatabase(); }
    void exec(const QString &sql)
    {
        QSqlDatabase d = db();
        QSqlQuery q(d);
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestOrm::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    qx::QxSqlDatabase::closeAllDatabases();
    auto *registry = qx::QxSqlDatabase::getSingleton();
    registry->setDriverName(QStringLiteral("QSQLITE"));
    registry->setDatabaseName(m_dir->filePath(QStringLiteral("orm.db")));
    registry->setSessionThrowable(true);
    registry->setFctDatabaseOpen([](QSqlDatabase &d) {
        QSqlQuery q(d);
        q.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    });
    exec(QStringLiteral("CREATE TABLE Parents (idParent text PRIMARY KEY NOT NULL, Name text NOT NULL, Note text, "
                        "WhenAt datetime)"));
    exec(QStringLiteral("CREATE TABLE Children (idChild text PRIMARY KEY NOT NULL, Value bigint, idParent text "
                        "REFERENCES Parents(idParent) ON DELETE CASCADE)"));
    exec(QStringLiteral("CREATE TABLE Counters (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, Amount double "
                        "NOT NULL)"));
}

void TestOrm::cleanup()
{
    qx::QxSqlDatabase::closeAllDatabases();
    m_dir.reset();
}

void TestOrm::collectionKeepsOrderAndFirstKey()
{
    qx::QxCollection<QVariant, std::shared_ptr<Child>> c;
    auto a = std::make_shared<Child>(QStringLiteral("b"));
    auto b = std::make_shared<Child>(QStringLiteral("a"));
    QVERIFY(c.insert(QStringLiteral("b"), a));
    QVERIFY(c.insert(QStringLiteral("a"), b));
    QVERIFY(!c.insert(QStringLiteral("b"), b));
    QCOMPARE(c.count(), 2);
    QCOMPARE(c.getByIndex(0), a);
    QCOMPARE(c.getByKey(QStringLiteral("a")), b);
    const auto copy = c;
    QCOMPARE(copy.getByIndex(1).get(), b.get());
}

void TestOrm::queryBuilderBindsValues()
{
    qx::QxSqlQuery q;
    q.where(QStringLiteral("Children.Value")).isEqualTo(3).and_OpenParenthesis(QStringLiteral("Children.idParent"))
        .isNotEqualTo(QStringLiteral("x")).or_(QStringLiteral("Children.Value")).isNull().closeParenthesis()
        .and_(QStringLiteral("Children.Value")).isCustomOperator(QStringLiteral("&"), 4)
        .orderAsc(QStringLiteral("Children.Value"), QStringLiteral("Children.idChild")).limit(10, 20);
    QCOMPARE(q.query(), QStringLiteral("WHERE Children.Value = :qx_b0 AND ( Children.idParent <> :qx_b1 OR "
                                       "Children.Value IS NULL ) AND Children.Value & :qx_b2 ORDER BY "
                                       "Children.Value ASC, Children.idChild ASC LIMIT 10 OFFSET 20"));
    QCOMPARE(q.binds().size(), 3);
    QCOMPARE(q.binds().at(1).second, QVariant(QStringLiteral("x")));
}

void TestOrm::validKey_data()
{
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<bool>("valid");
    QTest::newRow("null") << QVariant() << false;
    QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << false;
    QTest::newRow("empty text") << QVariant(QString(QLatin1String(""))) << false;
    QTest::newRow("uuid starting with 0") << QVariant(QStringLiteral("0abc")) << true;
    QTest::newRow("empty bytes") << QVariant(QByteArray("")) << false;
    QTest::newRow("zero") << QVariant(qint64(0)) << false;
    QTest::newRow("seven") << QVariant(qint64(7)) << true;
}

void TestOrm::validKey()
{
    QFETCH(QVariant, key);
    QFETCH(bool, valid);
    QCOMPARE(qx::dao::detail::isValidKey(key), valid);
}

void TestOrm::roundTripWithNullsAndDates()
{
    const QDateTime when = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 890));
    auto p = std::make_shared<Parent>(QStringLiteral("p1"));
    p->m_name = QStringLiteral("O'Brien; DROP TABLE Parents; --");
    p->m_when = when;
    QVERIFY(!qx::dao::insert(p).isValid());

    auto back = std::make_shared<Parent>(QStringLiteral("p1"));
    qx::dao::throwable::fetch_by_id(back);
    QCOMPARE(back->m_name, p->m_name);
    QVERIFY(!back->m_note);
    QCOMPARE(*back->m_when, when);

    back->m_note = QStringLiteral("n");
    back->m_when = boost::none;
    qx::dao::throwable::update(back);
    auto again = std::make_shared<Parent>(QStringLiteral("p1"));
    qx::dao::throwable::fetch_by_id(again);
    QCOMPARE(*again->m_note, QStringLiteral("n"));
    QVERIFY(!again->m_when);

    ParentList found;
    qx::QxSqlQuery q;
    q.where(QStringLiteral("Parents.Name")).isEqualTo(p->m_name);
    qx::dao::throwable::fetch_by_query(q, found);
    QCOMPARE(found.count(), 1);

    qx::dao::throwable::delete_by_id(again);
    long n = -1;
    qx::dao::throwable::count<Parent>(n);
    QCOMPARE(n, 0L);
    QVERIFY_THROWS_EXCEPTION(qx::dao::sql_error, qx::dao::throwable::fetch_by_id(again));
}

void TestOrm::relationsLoadOneLevel()
{
    for (const char *id : {"p1", "p2"}) {
        auto p = std::make_shared<Parent>(QString::fromLatin1(id));
        p->m_name = QString::fromLatin1(id).toUpper();
        qx::dao::throwable::insert(p);
    }
    for (int i = 0; i < 3; ++i) {
        auto c = std::make_shared<Child>(QStringLiteral("c%1").arg(i));
        c->m_value = i;
        c->m_parent = std::make_shared<Parent>(QStringLiteral("p1"));
        qx::dao::throwable::insert(c);
    }
    // A child without parent, and a many-to-one written from the key only.
    auto orphan = std::make_shared<Child>(QStringLiteral("c9"));
    qx::dao::throwable::insert(orphan);

    ParentList parents;
    qx::QxSqlQuery byName;
    byName.orderAsc(QStringLiteral("Parents.Name"));
    qx::dao::throwable::fetch_by_query_with_relation(QStringLiteral("*"), byName, parents);
    QCOMPARE(parents.count(), 2);
    QCOMPARE(parents.getByIndex(0)->m_children.count(), 3);
    QCOMPARE(parents.getByIndex(1)->m_children.count(), 0);
    const auto child = parents.getByIndex(0)->m_children.getByKey(QStringLiteral("c2"));
    QCOMPARE(*child->m_value, qint64(2));
    QCOMPARE(child->m_parent->m_id, QVariant(QStringLiteral("p1")));

    // Without relations the many-to-one holds only the key.
    auto lazy = std::make_shared<Child>(QStringLiteral("c1"));
    qx::dao::throwable::fetch_by_id(lazy);
    QVERIFY(lazy->m_parent);
    QVERIFY(lazy->m_parent->m_name.isEmpty());
    // With relations it is the whole row, and conditions may name the joined table.
    ChildList children;
    qx::QxSqlQuery q;
    q.where(QStringLiteral("Parents.Name")).isEqualTo(QStringLiteral("P1"));
    qx::dao::throwable::fetch_by_query_with_relation(QStringLiteral("*"), q, children);
    QCOMPARE(children.count(), 3);
    QCOMPARE(children.getByIndex(0)->m_parent->m_name, QStringLiteral("P1"));

    auto withLists = std::make_shared<Parent>(QStringLiteral("p1"));
    qx::dao::throwable::fetch_by_id_with_relation(QStringLiteral("*"), withLists);
    QCOMPARE(withLists->m_children.count(), 3);

    auto single = std::make_shared<Child>(QStringLiteral("c9"));
    qx::dao::throwable::fetch_by_id_with_relation(QStringLiteral("*"), single);
    QVERIFY(!single->m_parent);
    QVERIFY_THROWS_EXCEPTION(qx::dao::sql_error,
                             qx::dao::throwable::fetch_by_id_with_relation(QStringLiteral("nothing"), single));
}

void TestOrm::orderColumnsAreChecked()
{
    ChildList children;
    qx::QxSqlQuery bad;
    bad.orderAsc(QStringLiteral("Children.Value; DROP TABLE Children"));
    const QSqlError error = qx::dao::fetch_by_query(bad, children);
    QVERIFY(error.isValid());
    QVERIFY(error.text().contains(QLatin1String("ORDER BY")));
    qx::QxSqlQuery good;
    good.orderDesc(QStringLiteral("Children.Value"), QStringLiteral("idChild"));
    QVERIFY(!qx::dao::fetch_by_query(good, children).isValid());
}

void TestOrm::autoIncrementKeyIsReadBack()
{
    qint64 last = 0;
    for (int i = 0; i < 2; ++i) {
        auto c = std::make_shared<Counter>(qint64(1000));
        c->m_amount = 1.5 * i;
        qx::dao::throwable::insert(c);
        QVERIFY(c->m_id > last);
        QVERIFY(c->m_id != 1000);
        last = c->m_id;
    }
}

void TestOrm::invalidKeyRunsNoStatement()
{
    auto p = std::make_shared<Parent>(QString(QLatin1String("")));
    QVERIFY(qx::dao::update(p).isValid());
    QVERIFY(qx::dao::delete_by_id(p).isValid());
    auto c = std::make_shared<Counter>(qint64(0));
    QVERIFY(qx::dao::fetch_by_id(c).isValid());
    // A key that no row has: no error, nothing changes.
    auto missing = std::make_shared<Parent>(QStringLiteral("none"));
    missing->m_name = QStringLiteral("x");
    QVERIFY(!qx::dao::update(missing).isValid());
    QVERIFY(!qx::dao::delete_by_id(missing).isValid());
}

void TestOrm::sessionRollsBackUnlessCommitted()
{
    auto p = std::make_shared<Parent>(QStringLiteral("p1"));
    p->m_name = QStringLiteral("a");
    {
        qx::QxSession session(db());
        session.insert(p);
    }
    long n = -1;
    qx::dao::throwable::count<Parent>(n);
    QCOMPARE(n, 0L);
    {
        qx::QxSession session(db());
        session.insert(p);
        session.commit();
    }
    qx::dao::throwable::count<Parent>(n);
    QCOMPARE(n, 1L);
}

void TestOrm::sessionRaisesAndKeepsDriverText()
{
    auto p = std::make_shared<Parent>(QStringLiteral("p1"));
    p->m_name = QStringLiteral("a");
    try {
        qx::QxSession session(db());
        session.insert(p);
        auto q = std::make_shared<Parent>(QStringLiteral("p2"));
        session.insert(q); // Name is null: NOT NULL fails
        QFAIL("no exception");
    } catch (const qx::dao::sql_error &e) {
        QVERIFY2(e.get().text().contains(QLatin1String("NOT NULL")), qPrintable(e.get().text()));
    }
    long n = -1;
    qx::dao::throwable::count<Parent>(n);
    QCOMPARE(n, 0L);
}

void TestOrm::nestedSessionIsPartOfTheOuterOne()
{
    const auto parent = [](const char *id) {
        auto p = std::make_shared<Parent>(QString::fromLatin1(id));
        p->m_name = QStringLiteral("a");
        return p;
    };
    long n = -1;
    {
        qx::QxSession outer(db());
        auto kept = parent("kept");
        outer.insert(kept);
        {
            // Undone alone: the outer session goes on.
            qx::QxSession inner(db());
            auto dropped = parent("dropped");
            inner.insert(dropped);
        }
        {
            qx::QxSession inner(db());
            auto released = parent("released");
            inner.insert(released);
            inner.commit();
        }
        // Nothing is final before the outer session commits.
    }
    qx::dao::throwable::count<Parent>(n);
    QCOMPARE(n, 0L);
    {
        qx::QxSession outer(db());
        auto kept = parent("kept");
        outer.insert(kept);
        {
            qx::QxSession inner(db());
            auto dropped = parent("dropped");
            inner.insert(dropped);
        }
        {
            qx::QxSession inner(db());
            auto released = parent("released");
            inner.insert(released);
            inner.commit();
        }
        outer.commit();
    }
    qx::dao::throwable::count<Parent>(n);
    QCOMPARE(n, 2L);
    // A new outermost session begins its own transaction again.
    {
        qx::QxSession session(db());
        auto last = parent("last");
        session.insert(last);
        session.commit();
    }
    qx::dao::throwable::count<Parent>(n);
    QCOMPARE(n, 3L);
}

void TestOrm::connectionsArePerThread()
{
    const QString mine = db().connectionName();
    QString theirs;
    QScopedPointer<QThread> t(QThread::create([&] {
        theirs = qx::QxSqlDatabase::getDatabase().connectionName();
        QCOMPARE(qx::QxSqlDatabase::getDatabase().connectionName(), theirs);
        qx::QxSqlDatabase::removeDatabaseByThread();
    }));
    t->start();
    QVERIFY(t->wait(10000));
    QVERIFY(!theirs.isEmpty());
    QVERIFY(theirs != mine);
    QVERIFY(!QSqlDatabase::contains(theirs));
    QCOMPARE(db().connectionName(), mine);
}

void TestOrm::closingStartsNewGeneration()
{
    std::atomic<int> step{0};
    QString first;
    QString second;
    QScopedPointer<QThread> t(QThread::create([&] {
        first = qx::QxSqlDatabase::getDatabase().connectionName();
        step = 1;
        while (step != 2)
            QThread::msleep(1);
        second = qx::QxSqlDatabase::getDatabase().connectionName();
        qx::QxSqlDatabase::removeDatabaseByThread();
    }));
    t->start();
    while (step != 1)
        QThread::msleep(1);
    QVERIFY(!qx::QxSqlDatabase::isEmpty());
    qx::QxSqlDatabase::closeAllDatabases();
    QVERIFY(qx::QxSqlDatabase::isEmpty());
    // The worker's connection is still its own until it touches the registry.
    QVERIFY(QSqlDatabase::contains(first));
    step = 2;
    QVERIFY(t->wait(10000));
    QVERIFY(second != first);
    QVERIFY(!QSqlDatabase::contains(first));
    QVERIFY(!QSqlDatabase::contains(second));
}

void TestOrm::factoryCreatesByName()
{
    qx::QxClassX::registerAllClasses(true, true);
    QVERIFY(qx::factoryKeys().contains(QStringLiteral("fixture::Parent")));
    QVERIFY(qx::create(QStringLiteral("fixture::Child")));
    QVERIFY(!qx::create(QStringLiteral("fixture::Nothing")));
    const qx::IxClass *c = qx::QxClassX::getClass(QStringLiteral("Children"));
    QVERIFY(c);
    QCOMPARE(c->columnNames(), QStringList({"idChild", "Value", "idParent"}));
}

QTEST_GUILESS_MAIN(TestOrm)
#include "tst_orm.moc"
