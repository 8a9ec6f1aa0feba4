#include "jsonsettingsdal.h"
#include "vqexception.h"
#include "xmlsettingsdal.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using Vq::Kov3::Dal_QxORM::JsonSettingsDal;
using Vq::Kov3::Dal_QxORM::XmlSettingsDal;
using Vq::Kov3::Entities::Setting;
using Vq::Kov3::Exceptions::VqException;
using Pairs = QVector<QPair<QString, QString>>;

namespace {

QSharedPointer<Setting> setting(const QString &name, const QString &value)
{
    auto s = QSharedPointer<Setting>::create();
    s->setParameterName(name);
    s->setDataValue(value);
    return s;
}

Pairs pairsOf(const QList<QSharedPointer<Setting>> &settings)
{
    Pairs result;
    for (const auto &s : settings) {
        // A setting of a store has no id and no race; one that has would not compare equal.
        const bool bare = !s->getIdSetting().isValid() && !s->getIdRace();
        result.append({s->getParameterName(), bare ? s->getDataValue() : QStringLiteral("<id or race set>")});
    }
    return result;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestSettingsStores : public QObject
{
    Q_OBJECT

private slots:
    void xmlRoundTrip_data();
    void xmlRoundTrip();
    void xmlLayout();
    void xmlReadingNeverCreatesAFile();
    void xmlExistingFileIsNotRewritten();
    void xmlBrokenFileIsRefused_data();
    void xmlBrokenFileIsRefused();
    void xmlUnwritableKeysAreRefused_data();
    void xmlUnwritableKeysAreRefused();
    void xmlReadRules_data();
    void xmlReadRules();
    void xmlSaveFailureIsReported();
    void xmlUnopenableFileIsLeftAlone();
    void xmlReplacingStore_data();
    void xmlReplacingStore();
    void listOrderAndVariants();

    void jsonRoundTrip();
    void jsonGetAndList();
    void jsonClearAndRemove();
    void jsonBrokenTextIsRefused_data();
    void jsonBrokenTextIsRefused();

private:
    QTemporaryDir m_dir;
};

void TestSettingsStores::xmlRoundTrip_data()
{
    QTest::addColumn<Pairs>("pairs");
    QTest::newRow("plain") << Pairs{{"Version", "1"}, {"Name", "Test"}};
    QTest::newRow("nested keys") << Pairs{{"Race/Date", "2024-05-01"}, {"Race/Name", "Cup"}, {"Race/Run/Count", "2"}};
    QTest::newRow("escaped text") << Pairs{{"Text", "<a href=\"x\">&amp; 'y'</a>"}};
    QTest::newRow("spaces kept") << Pairs{{"Padded", "  two words  "}};
    QTest::newRow("line ends") << Pairs{{"Lines", "a\r\nb\nc\rd"}};
    QTest::newRow("unicode") << Pairs{{"Città", "Zürich – 東京 😀"}};
    QTest::newRow("names with dots and dashes") << Pairs{{"a.b-c_d", "1"}, {"_x/y.z", "2"}};
}

void TestSettingsStores::xmlRoundTrip()
{
    QFETCH(Pairs, pairs);
    const QString path = m_dir.filePath(QStringLiteral("roundtrip_%1.qvi").arg(QTest::currentDataTag()));
    {
        XmlSettingsDal store(path);
        QVERIFY(!store.isLoaded());
        for (const auto &pair : pairs)
            store.add(setting(pair.first, pair.second));
        store.save();
    }
    XmlSettingsDal reread(path);
    QVERIFY(reread.isLoaded());
    Pairs expected = pairs;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(pairsOf(reread.list(false)), expected);
    for (const auto &pair : pairs)
        QCOMPARE(reread.get(QVariant(), pair.first), QVariant(pair.second));
}

void TestSettingsStores::xmlLayout()
{
    const QString path = m_dir.filePath(QStringLiteral("layout.xml"));
    {
        XmlSettingsDal store(path);
        store.add(setting(QStringLiteral("Race/Name"), QStringLiteral("Test")));
        store.add(setting(QStringLiteral("Version"), QStringLiteral("1")));
    } // dropped after changes: written
    QCOMPARE(QString::fromUtf8(contents(path)),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<SettingsMap>\n"
                            "    <Race>\n"
                            "        <Name>Test</Name>\n"
                            "    </Race>\n"
                            "    <Version>1</Version>\n"
                            "</SettingsMap>\n"));

    const QString emptyPath = m_dir.filePath(QStringLiteral("empty.xml"));
    {
        XmlSettingsDal store(emptyPath);
        store.save();
    }
    XmlSettingsDal empty(emptyPath);
    QVERIFY(empty.list(false).isEmpty());
}

void TestSettingsStores::xmlReadingNeverCreatesAFile()
{
    const QString path = m_dir.filePath(QStringLiteral("missing.qvi"));
    {
        XmlSettingsDal store(path);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(store.get(QVariant(), QStringLiteral("IdConfiguration")), QVariant());
        QVERIFY(store.list(false).isEmpty());
    }
    QVERIFY(!QFile::exists(path));
}

void TestSettingsStores::xmlExistingFileIsNotRewritten()
{
    const QString path = m_dir.filePath(QStringLiteral("existing.qvi"));
    {
        XmlSettingsDal store(path);
        store.add(setting(QStringLiteral("A"), QStringLiteral("1")));
        store.save();
    }
    const QByteArray before = contents(path);
    {
        XmlSettingsDal store(path);
        store.add(setting(QStringLiteral("B"), QStringLiteral("2")));
        store.remove(setting(QStringLiteral("A"), QString()));
    }
    QCOMPARE(contents(path), before);
}

void TestSettingsStores::xmlBrokenFileIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("truncated") << QByteArray("<?xml version=\"1.0\"?>\n<SettingsMap>\n    <A>1</A>\n    <B>2");
    QTest::newRow("mismatched tags") << QByteArray("<SettingsMap><A>1</B></SettingsMap>");
    QTest::newRow("not xml") << QByteArray("A=1\nB=2\n");
    QTest::newRow("two roots") << QByteArray("<SettingsMap/><SettingsMap/>");
    QTest::newRow("undeclared prefix") << QByteArray("<SettingsMap><a:b>1</a:b></SettingsMap>");
    // Another program's XML, however well formed, is no settings file.
    QTest::newRow("other root") << QByteArray("<Other><IdConfiguration>ST_ST</IdConfiguration></Other>");
    QTest::newRow("no element") << QByteArray("<?xml version=\"1.0\"?>\n<!-- nothing -->\n");
    // A preset holds a few kilobytes; a huge file is refused unread.
    QTest::newRow("too large") << QByteArray("<SettingsMap><A>")
                                      + QByteArray(4 * 1024 * 1024, 'x') + QByteArray("</A></SettingsMap>");
}

void TestSettingsStores::xmlBrokenFileIsRefused()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("broken_%1.qvi").arg(QTest::currentDataTag()));
    writeFile(path, bytes);
    try {
        XmlSettingsDal store(path);
        QFAIL("a broken settings file was accepted");
    } catch (const VqException &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("unable to read settings file:")), qPrintable(e.message()));
        QVERIFY(e.message().size() > QStringLiteral("unable to read settings file:").size());
    }
    QCOMPARE(contents(path), bytes);
}

void TestSettingsStores::xmlUnwritableKeysAreRefused_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("parent step") << QStringLiteral("a/../b") << QStringLiteral("1");
    QTest::newRow("leading parent") << QStringLiteral("../../etc/passwd") << QStringLiteral("1");
    QTest::newRow("empty part") << QStringLiteral("a//b") << QStringLiteral("1");
    QTest::newRow("leading slash") << QStringLiteral("/a") << QStringLiteral("1");
    QTest::newRow("trailing slash") << QStringLiteral("a/") << QStringLiteral("1");
    QTest::newRow("empty key") << QString() << QStringLiteral("1");
    QTest::newRow("digit first") << QStringLiteral("1abc") << QStringLiteral("1");
    QTest::newRow("space") << QStringLiteral("a b") << QStringLiteral("1");
    QTest::newRow("markup") << QStringLiteral("a><b") << QStringLiteral("1");
    QTest::newRow("colon") << QStringLiteral("a:b") << QStringLiteral("1");
    QTest::newRow("root name") << QStringLiteral("x/SettingsMap") << QStringLiteral("1");
    QTest::newRow("control character in value") << QStringLiteral("Ok") << QStringLiteral("a\x01b");
}

void TestSettingsStores::xmlUnwritableKeysAreRefused()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QString path = m_dir.filePath(QStringLiteral("keys_%1.qvi").arg(QTest::currentDataTag()));
    {
        XmlSettingsDal store(path);
        store.add(setting(QStringLiteral("Kept"), QStringLiteral("yes")));
        QVERIFY_THROWS_EXCEPTION(VqException, store.add(setting(key, value)));
        QVERIFY_THROWS_EXCEPTION(VqException, store.update(setting(key, value)));
        store.save();
    }
    XmlSettingsDal reread(path);
    QCOMPARE(pairsOf(reread.list(false)), (Pairs{{"Kept", "yes"}}));
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*passwd*")}, QDir::AllEntries), QStringList());
}

void TestSettingsStores::xmlReadRules_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Pairs>("expected");
    QTest::newRow("key chain ends at an end tag")
        << QByteArray("<SettingsMap><A><B>1</B><C>2</C></A></SettingsMap>") << Pairs{{"A/B", "1"}, {"C", "2"}};
    QTest::newRow("same key twice: the later wins")
        << QByteArray("<SettingsMap><A>1</A><A>2</A></SettingsMap>") << Pairs{{"A", "2"}};
    QTest::newRow("inner SettingsMap adds nothing")
        << QByteArray("<SettingsMap><SettingsMap><A>1</A></SettingsMap></SettingsMap>") << Pairs{{"A", "1"}};
    QTest::newRow("white space only is not a value")
        << QByteArray("<SettingsMap><A>   </A><B></B><C/><D>x</D></SettingsMap>") << Pairs{{"D", "x"}};
    QTest::newRow("comments and attributes ignored")
        << QByteArray("<SettingsMap><!-- c --><A k=\"v\">1<!-- d --></A></SettingsMap>") << Pairs{{"A", "1"}};
    QTest::newRow("cdata") << QByteArray("<SettingsMap><A><![CDATA[<x>]]></A></SettingsMap>") << Pairs{{"A", "<x>"}};
}

void TestSettingsStores::xmlReadRules()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Pairs, expected);
    const QString path = m_dir.filePath(QStringLiteral("rules_%1.qvi").arg(QTest::currentDataTag()));
    writeFile(path, bytes);
    XmlSettingsDal store(path);
    QCOMPARE(pairsOf(store.list(false)), expected);
}

void TestSettingsStores::xmlSaveFailureIsReported()
{
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    writeFile(blocker, "x");
    const QString path = blocker + QStringLiteral("/preset.qvi");
    XmlSettingsDal store(path);
    store.add(setting(QStringLiteral("A"), QStringLiteral("1")));
    try {
        store.save();
        QFAIL("a save into a file that cannot be written succeeded");
    } catch (const VqException &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("unable to write settings file:")), qPrintable(e.message()));
    }
    QCOMPARE(contents(blocker), QByteArray("x"));
    store.clear(); // the failed write stays in memory only; dropping must not throw
}

void TestSettingsStores::xmlUnopenableFileIsLeftAlone()
{
    const QString path = m_dir.filePath(QStringLiteral("folder.qvi"));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.qvi")));
    QVERIFY_THROWS_EXCEPTION(VqException, XmlSettingsDal store(path));
    QVERIFY(QFileInfo(path).isDir());
}

void TestSettingsStores::xmlReplacingStore_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no file") << false << QByteArray();
    QTest::newRow("file with other keys") << true << QByteArray("<SettingsMap><Old>1</Old><A>0</A></SettingsMap>");
    QTest::newRow("broken file") << true << QByteArray("<SettingsMap><Old>");
}

// A replacing store never looks at the file; dropping it unsaved leaves the
// file as it was, and save() leaves only what the store holds.
void TestSettingsStores::xmlReplacingStore()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("replace_%1.qvi").arg(QTest::currentDataTag()));
    if (exists)
        writeFile(path, bytes);
    {
        XmlSettingsDal store(path, XmlSettingsDal::FileMode::Replace);
        QVERIFY(store.list(false).isEmpty());
        store.add(setting(QStringLiteral("A"), QStringLiteral("1")));
    }
    QCOMPARE(QFile::exists(path), exists);
    QCOMPARE(contents(path), bytes);
    {
        XmlSettingsDal store(path, XmlSettingsDal::FileMode::Replace);
        store.add(setting(QStringLiteral("A"), QStringLiteral("1")));
        store.save();
    }
    XmlSettingsDal reread(path);
    QCOMPARE(pairsOf(reread.list(false)), (Pairs{{"A", "1"}}));
}

void TestSettingsStores::listOrderAndVariants()
{
    QJsonObject json;
    JsonSettingsDal jsonStore(&json);
    XmlSettingsDal xmlStore(m_dir.filePath(QStringLiteral("order.qvi")));
    for (Vq::Kov3::Dal::SettingsDal *store : {static_cast<Vq::Kov3::Dal::SettingsDal *>(&jsonStore),
                                              static_cast<Vq::Kov3::Dal::SettingsDal *>(&xmlStore)}) {
        for (const char *name : {"b", "a", "B"})
            store->add(setting(QString::fromLatin1(name), QStringLiteral("v")));
        const Pairs expected{{"B", "v"}, {"a", "v"}, {"b", "v"}};
        QCOMPARE(pairsOf(store->list(false)), expected);
        QCOMPARE(pairsOf(store->list(2, 5, true)), expected);
        QCOMPARE(pairsOf(store->listFilter(QStringLiteral("any race"))), expected);
        QVERIFY(store->getSingle(QStringLiteral("a"), true).isNull());
        store->copyFromRace(QStringLiteral("r1"), QStringLiteral("r2"));
        QCOMPARE(pairsOf(store->list(false)), expected);
        store->update(QList<QSharedPointer<Setting>>{setting(QStringLiteral("a"), QStringLiteral("w")),
                                                     setting(QStringLiteral("c"), QStringLiteral("x"))});
        QCOMPARE(store->get(QVariant(), QStringLiteral("a")), QVariant(QStringLiteral("w")));
        QCOMPARE(store->get(QVariant(), QStringLiteral("c")), QVariant(QStringLiteral("x")));
        QVERIFY(store->remove(setting(QStringLiteral("zz"), QString())).isNull());
        QCOMPARE(store->list(false).size(), 4);
    }
}

void TestSettingsStores::jsonRoundTrip()
{
    const Pairs pairs{{"Race/Name", "Cup"}, {"../x", "y"}, {"a/../b", "<&>\"'"}, {"Empty", ""}, {"Città", "東京"}};
    QJsonObject json;
    {
        JsonSettingsDal store(&json);
        for (const auto &pair : pairs)
            store.add(setting(pair.first, pair.second));
    }
    QCOMPARE(json.size(), pairs.size()); // flat members, no nesting by "/"
    QCOMPARE(json.value(QStringLiteral("a/../b")).toString(), QStringLiteral("<&>\"'"));

    QJsonObject received = JsonSettingsDal::parse(QJsonDocument(json).toJson(QJsonDocument::Compact));
    JsonSettingsDal reread(&received);
    Pairs expected = pairs;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(pairsOf(reread.list(false)), expected);
}

void TestSettingsStores::jsonGetAndList()
{
    QJsonObject json{{"Number", 42}, {"Flag", true}, {"Text", "t"}, {"List", QJsonArray{1, 2}}};
    JsonSettingsDal store(&json);
    store.add(setting(QStringLiteral("Empty"), QString()));
    QCOMPARE(store.get(QVariant(), QStringLiteral("Empty")), QVariant(QString()));
    QVERIFY(store.get(QVariant(), QStringLiteral("Empty")).isValid());
    QCOMPARE(store.get(QVariant(), QStringLiteral("Missing")), QVariant());
    QCOMPARE(store.get(QVariant(), QStringLiteral("Number")).toInt(), 42);
    QCOMPARE(store.get(QVariant(), QStringLiteral("Flag")), QVariant(true));
    QCOMPARE(store.get(QVariant(), QStringLiteral("List")).toList().size(), 2);
    QCOMPARE(pairsOf(store.list(false)),
             (Pairs{{"Empty", ""}, {"Flag", ""}, {"List", ""}, {"Number", ""}, {"Text", "t"}}));
}

void TestSettingsStores::jsonClearAndRemove()
{
    QJsonObject json{{"A", "1"}, {"B", "2"}};
    JsonSettingsDal store(&json);
    QVERIFY(store.remove(setting(QStringLiteral("Z"), QString())).isNull());
    QCOMPARE(json.size(), 2);
    QVERIFY(store.remove(setting(QStringLiteral("A"), QString())).isNull());
    QCOMPARE(json.keys(), QStringList{QStringLiteral("B")});
    store.clear();
    QVERIFY(json.isEmpty());
    QVERIFY_THROWS_EXCEPTION(VqException, JsonSettingsDal(nullptr));
}

void TestSettingsStores::jsonBrokenTextIsRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << QByteArray(R"({"A":"1","B":"2)");
    QTest::newRow("missing comma") << QByteArray(R"({"A":"1" "B":"2"})");
    QTest::newRow("array") << QByteArray(R"(["A","1"])");
    QTest::newRow("not json") << QByteArray("A=1");
}

void TestSettingsStores::jsonBrokenTextIsRefused()
{
    QFETCH(QByteArray, text);
    QJsonObject settings{{"Kept", "yes"}};
    try {
        settings = JsonSettingsDal::parse(text);
        QFAIL("broken settings text was accepted");
    } catch (const VqException &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("unable to read settings: ")), qPrintable(e.message()));
    }
    QCOMPARE(settings, (QJsonObject{{"Kept", "yes"}}));
}

QTEST_GUILESS_MAIN(TestSettingsStores)
#include "tst_settingsstores.moc"
