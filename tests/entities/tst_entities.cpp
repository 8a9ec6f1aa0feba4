#include "athlete.h"
#include "changelog.h"
#include "configuration.h"
#include "displayboard.h"
#include "dualtimeritem.h"
#include "entitymetatypes.h"
#include "event.h"
#include "group.h"
#include "groupbib.h"
#include "historicalevent.h"
#include "historicalpoint.h"
#include "kov3enum.h"
#include "log.h"
#include "nextto.h"
#include "point.h"
#include "program.h"
#include "race.h"
#include "ranking.h"
#include "rundefinition.h"
#include "setting.h"
#include "software.h"
#include "startinglist.h"
#include "startinglistrelay.h"
#include "synchronizatione.h"

#include <QJSEngine>
#include <QMetaEnum>
#include <QSequentialIterable>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace Vq::Kov3;
using namespace Vq::Kov3::Entities;

namespace {

// One entity class: how to make it, a fresh pointer and list of it for the
// relations that point to it, and its columns in property order. A column is
// name:code with v QVariant, i qlonglong, d double, s QString, t QDateTime,
// b bool; a trailing ? marks a NULL column. name>Target is a relation and
// name*Child a list of children. The first column is the id.
struct Kind
{
    QByteArray name;
    std::function<QSharedPointer<QObject>()> create;
    std::function<QVariant()> newPointer;
    std::function<QVariant()> newList;
    QStringList columns;
};

template<class E>
Kind kind(const char *name, const char *columns)
{
    return Kind{name, [] { return QSharedPointer<QObject>(EntityPtr<E>::create()); },
                [] { return QVariant::fromValue(EntityPtr<E>::create()); },
                [] { return QVariant::fromValue(EntityList<E>{EntityPtr<E>::create(), EntityPtr<E>::create()}); },
                QString::fromLatin1(columns).split(QLatin1Char(' '), Qt::SkipEmptyParts)};
}

const QString EventColumns = QStringLiteral(
    "LastModifiedDate:i RowIndex:i BibNumber:i Run:i Ticks:i? TicksAux:i? PhysicalChannel:i LogicalChannel:i "
    "Penalty:d? RadioSpeed:i? Aux:i? Flag:i TimeCorrection:i? Extra:s? Aux2:i? DeviceId:i? X:d? Y:d? Z:d? "
    "idSync:i? SyncOrigin:i? DeviceType:s? DeviceSerialNumber:s? DeviceVersionNumber:s?");
const QString PointColumns =
    QStringLiteral("BibNumber:i? Run:i? LogicCh:i? Judge:i? Flag:i? Value:d? Extra:s?");

const QList<Kind> &kinds()
{
    static const QList<Kind> all = [] {
        QList<Kind> list{
            kind<Athlete>("Athlete",
                          "idAthlete:v BibNumber:i? Surname:s? Name:s? AuxiliaryName:s? Nation:s? Sex:s? BirthDate:s? "
                          "Category:s? GroupName:s? Club:s? Code:s? Notes:s? StartingListRelays*StartingListRelay "
                          "idRace>Race StartingLists*StartingList"),
            kind<ChangeLog>("ChangeLog",
                            "id:i Timestamp:t idEntity:v TableName:s ColumnName:s OldValue:s? NewValue:s?"),
            kind<Configuration>("Configuration",
                                "idConfiguration:s RowIndex:i ConfigurationName:s VersionType:i idProgram>Program "
                                "Races*Race"),
            kind<Displayboard>("Displayboard",
                               "idDisplayboard:v RowIndex:i DisplayboardIndex:i IPAddress:s? Data:i? idRace>Race"),
            kind<DualTimerItem>("DualTimerItem",
                                "idDualTimerItem:v QueueIndex:i RowIndex:i ItemIndex:i StartTimerValue:i TimerValue:i "
                                "IsArrived:b idRace>Race"),
            kind<Event>("Event", ""),
            kind<Group>("Group",
                        "idGroup:v Run:i GroupIndex:i GroupName:s? StartTime:t? IsStartGroup:b? TotalLaps:i? "
                        "Header:i? GroupBibs*GroupBib idRace>Race"),
            kind<GroupBib>("GroupBib", "idGroupBib:v BibFrom:i BibTo:i idGroup>Group"),
            kind<HistoricalEvent>("HistoricalEvent", ""),
            kind<HistoricalPoint>("HistoricalPoint", ""),
            kind<Log>("Log",
                      "idLog:v Severity:i? Username:s Operation:s LogDate:t EntityType:s? Message:s?"),
            kind<NextTo>("NextTo",
                         "idNextTo:v RowIndex:i BibNumber:i Run:i LogicalChannel:i Flag:i? Ticks:i? idRace>Race "
                         "idEvent>Event"),
            kind<Point>("Point", ""),
            kind<Program>("Program", "idProgram:s RowIndex:i? ProgramName:s Configurations*Configuration"),
            kind<Race>("Race",
                       "idRace:v Category:s? RaceName:s Sex:s? RaceDate:t? Place:s? SessionId:s? Operator:s? "
                       "idConfiguration>Configuration Athletes*Athlete Points*Point Groups*Group Settings*Setting "
                       "NextTos*NextTo RunDefinitions*RunDefinition Displayboards*Displayboard "
                       "DualTimerItems*DualTimerItem StartingLists*StartingList Events*Event"),
            kind<Ranking>("Ranking",
                          "idRanking:v idRankingSet:v BibNumber:i Run:i LogicalChannel:i Heat:i? Sex:s? Category:s? "
                          "Challenge:i? RankingGroup:i? Lap:i Penalty:d NetTime:i EventTime:i EventIndex:i? "
                          "RankingFlag:i Flag:i RankingPenalty:d RankingNetTime:i"),
            kind<RunDefinition>("RunDefinition",
                                "idRunDefinition:v Run:i Heat:i? RaceLength:i? EventName:s? Sex:s? Style:s? "
                                "Category:s? IsRelay:b? Lane1:i? Lane2:i? Lane3:i? Lane4:i? Lane5:i? Lane6:i? Lane7:i? "
                                "Lane8:i? Lane9:i? Lane10:i? StartTime:s? Note:s? Extra:s? idRace>Race"),
            kind<Setting>("Setting", "idSetting:v ParameterName:s DataValue:s idRace>Race"),
            kind<Software>("Software",
                           "idSoftware:v SoftwareName:s MajorVersion:i MinorVersion:i RevisionVersion:i "
                           "BuildVersion:i"),
            kind<StartingList>("StartingList",
                               "idStartingList:v BibNumber:i? Run:i? Heat:i? Lane:i? RowIndex:i? Notes:s? "
                               "StartTime:t? Gap:t? Aux:i? Reference:i? StartingListRelays*StartingListRelay "
                               "idRace>Race idAthlete>Athlete"),
            kind<StartingListRelay>("StartingListRelay",
                                    "idStartingListRelay:v idStartingList>StartingList idAthlete>Athlete"),
            kind<Synchronizatione>("Synchronizatione",
                                   "idSynchronization:i Origin:i Timestamp:i Offset:i? SourceOrigin:i? Timeshift:i?"),
        };
        auto split = [](const QString &text) { return text.split(QLatin1Char(' '), Qt::SkipEmptyParts); };
        for (Kind &k : list) {
            if (k.name == "Event")
                k.columns = QStringList{QStringLiteral("idEvent:v")} + split(EventColumns)
                            + QStringList{QStringLiteral("NextTos*NextTo"), QStringLiteral("idRace>Race")};
            else if (k.name == "HistoricalEvent")
                k.columns = split(QStringLiteral("id:i Timestamp:t idEvent:v idRace:v ")) + split(EventColumns);
            else if (k.name == "HistoricalPoint")
                k.columns = split(QStringLiteral("id:i Timestamp:t idPoint:v idRace:v RowIndex:i ")) + split(PointColumns);
            else if (k.name == "Point")
                k.columns = split(QStringLiteral("idPoint:v RowIndex:i ")) + split(PointColumns)
                            + QStringList{QStringLiteral("idRace>Race")};
        }
        return list;
    }();
    return all;
}

const Kind &kindNamed(const QString &name)
{
    for (const Kind &k : kinds()) {
        if (k.name == name.toLatin1())
            return k;
    }
    qFatal("unknown entity %s", qPrintable(name));
}

// One expected column, parsed from its code.
struct Column
{
    QString name;
    QChar code;        // v i d s t b, or > for a relation, * for a list
    bool optional = false;
    QString target;    // related class of a relation or list

    static Column parse(const QString &token)
    {
        Column c;
        const int rel = token.indexOf(QLatin1Char('>'));
        const int list = token.indexOf(QLatin1Char('*'));
        if (rel > 0 || list > 0) {
            const int at = rel > 0 ? rel : list;
            c.name = token.left(at);
            c.code = token.at(at);
            c.target = token.mid(at + 1);
            return c;
        }
        const int colon = token.indexOf(QLatin1Char(':'));
        c.name = token.left(colon);
        c.code = token.at(colon + 1);
        c.optional = token.endsWith(QLatin1Char('?'));
        return c;
    }

    QString plainType() const
    {
        switch (code.toLatin1()) {
        case 'v': return QStringLiteral("QVariant");
        case 'i': return QStringLiteral("qlonglong");
        case 'd': return QStringLiteral("double");
        case 's': return QStringLiteral("QString");
        case 't': return QStringLiteral("QDateTime");
        case 'b': return QStringLiteral("bool");
        case '>': return QStringLiteral("EntityPtr<%1>").arg(target);
        default: return QStringLiteral("EntityList<%1>").arg(target);
        }
    }

    QString typeName() const
    {
        return optional ? QStringLiteral("boost::optional<%1>").arg(plainType()) : plainType();
    }

    // A plain value that differs from the default.
    QVariant plainValue(int salt) const
    {
        switch (code.toLatin1()) {
        case 'v': return QVariant(QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c33%1").arg(10 + salt));
        case 'i': return QVariant(qlonglong(1000 + salt));
        case 'd': return QVariant(1.25 + salt);
        case 's': return QVariant(QStringLiteral("text %1").arg(salt));
        case 't': return QVariant(QDateTime(QDate(2024, 5, 17), QTime(10, 20, 30, 400)).addSecs(salt));
        case 'b': return QVariant(true);
        case '>': return kindNamed(target).newPointer();
        default: return kindNamed(target).newList();
        }
    }

    template<typename T>
    static QVariant wrap(const QVariant &plain)
    {
        return QVariant::fromValue(boost::optional<T>(plain.value<T>()));
    }

    QVariant value(int salt) const
    {
        const QVariant plain = plainValue(salt);
        if (!optional)
            return plain;
        switch (code.toLatin1()) {
        case 'i': return wrap<qlonglong>(plain);
        case 'd': return wrap<double>(plain);
        case 's': return wrap<QString>(plain);
        case 't': return wrap<QDateTime>(plain);
        default: return wrap<bool>(plain);
        }
    }

    template<typename T>
    static bool isUnset(const QVariant &value)
    {
        return value.metaType() == QMetaType::fromType<boost::optional<T>>() && !value.value<boost::optional<T>>();
    }

    // Whether value is what a freshly built entity holds.
    bool isDefault(const QVariant &value) const
    {
        if (optional) {
            switch (code.toLatin1()) {
            case 'i': return isUnset<qlonglong>(value);
            case 'd': return isUnset<double>(value);
            case 's': return isUnset<QString>(value);
            case 't': return isUnset<QDateTime>(value);
            default: return isUnset<bool>(value);
            }
        }
        switch (code.toLatin1()) {
        case 'v': return !value.isValid();
        case 'i': return value.metaType().id() == QMetaType::LongLong && value.toLongLong() == 0;
        case 'd': return value.metaType().id() == QMetaType::Double && value.toDouble() == 0.0;
        case 's': return value.metaType().id() == QMetaType::QString && value.toString().isEmpty();
        case 't': return value.metaType().id() == QMetaType::QDateTime && !value.toDateTime().isValid();
        case 'b': return value.metaType().id() == QMetaType::Bool && !value.toBool();
        case '>': return value.value<QObject *>() == nullptr;
        default: return value.value<QSequentialIterable>().size() == 0;
        }
    }
};

QList<Column> columnsOf(const Kind &k)
{
    QList<Column> columns;
    for (const QString &token : k.columns)
        columns.append(Column::parse(token));
    return columns;
}

int indexOfSignal(const QMetaObject *meta, const QString &name)
{
    return meta->indexOfSignal(QMetaObject::normalizedSignature(qPrintable(name + QStringLiteral("()"))));
}

} // namespace

class TestEntities : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { registerMetaTypes(); }

    void shape_data();
    void shape();
    void defaults_data() { shape_data(); }
    void defaults();
    void settersSignalOnlyOnChange_data() { shape_data(); }
    void settersSignalOnlyOnChange();
    void plainViewsSetTheOptional_data() { shape_data(); }
    void plainViewsSetTheOptional();
    void copyThroughMetaObjectKeepsEveryValue_data() { shape_data(); }
    void copyThroughMetaObjectKeepsEveryValue();
    void scriptReadsEveryPropertyByName_data() { shape_data(); }
    void scriptReadsEveryPropertyByName();

    void emptyTextOfNotNullColumnAlwaysSignals();
    void optionalTextHasNoEmptyTextException();
    void nanAlwaysSignals();
    void relationsCompareByIdentity();
    void listsCompareByIdentityAndOrder();
    void listFilledInPlaceSignalsNothing();
    void keys();
    void keyIsReadOnly();
    void racePathIsUndeclared();
    void optionalValuesCompareAndOrder();
    void pointersAndListsThroughVariants();
    void aliasNames();

    void enumerations_data();
    void enumerations();
    void enumerationCount();
};

void TestEntities::shape_data()
{
    QTest::addColumn<QByteArray>("name");
    for (const Kind &k : kinds())
        QTest::newRow(k.name.constData()) << k.name;
}

// Class name, base, properties in order with their types, and one signal per
// column in the same order.
void TestEntities::shape()
{
    QFETCH(QByteArray, name);
    const Kind &k = kindNamed(QString::fromLatin1(name));
    const auto entity = k.create();
    const QMetaObject *meta = entity->metaObject();
    QCOMPARE(QByteArray(meta->className()), "Vq::Kov3::Entities::" + name);
    QCOMPARE(meta->superClass(), &QObject::staticMetaObject);
    QVERIFY(dynamic_cast<BaseEntity *>(entity.data()) != nullptr);

    // Relations and lists are known by their alias names ("EntityPtr<Race>"),
    // which resolve to the shared pointer and list types.
    const auto typeNamed = [](const QString &typeName) {
        return QString::fromLatin1(QMetaType::fromName(typeName.toLatin1()).name());
    };
    QStringList expectedProperties{QStringLiteral("Key:QString")};
    QStringList expectedSignals;
    for (const Column &c : columnsOf(k)) {
        expectedProperties << c.name + QLatin1Char(':') + typeNamed(c.typeName());
        if (c.optional)
            expectedProperties << c.name + QStringLiteral("_:") + typeNamed(c.plainType());
        expectedSignals << c.name + QStringLiteral("Changed");
    }

    QStringList actualProperties;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        actualProperties << QString::fromLatin1(p.name()) + QLatin1Char(':') + QString::fromLatin1(p.typeName());
        const bool isKey = QByteArray(p.name()) == "Key";
        QCOMPARE(p.isWritable(), !isKey);
        QCOMPARE(p.hasNotifySignal(), !isKey);
        if (!isKey) {
            const QString base = QString::fromLatin1(p.name()).chopped(QByteArray(p.name()).endsWith('_') ? 1 : 0);
            QCOMPARE(QString::fromLatin1(p.notifySignal().name()), base + QStringLiteral("Changed"));
        }
        QVERIFY(!p.isConstant());
    }
    QCOMPARE(actualProperties, expectedProperties);

    QStringList actualSignals;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            actualSignals << QString::fromLatin1(meta->method(i).name());
    }
    QCOMPARE(actualSignals, expectedSignals);
}

void TestEntities::defaults()
{
    QFETCH(QByteArray, name);
    const Kind &k = kindNamed(QString::fromLatin1(name));
    const auto entity = k.create();
    const QList<Column> columns = columnsOf(k);
    for (const Column &c : columns) {
        const QVariant value = entity->property(qPrintable(c.name));
        QVERIFY2(c.isDefault(value), qPrintable(c.name + QStringLiteral(" = ") + value.toString()));
    }
    const bool numericId = columns.first().code == QLatin1Char('i');
    QCOMPARE(entity->property("Key").toString(), numericId ? QStringLiteral("0") : QString());
}

void TestEntities::settersSignalOnlyOnChange()
{
    QFETCH(QByteArray, name);
    const Kind &k = kindNamed(QString::fromLatin1(name));
    const auto entity = k.create();
    const QMetaObject *meta = entity->metaObject();
    int salt = 0;
    for (const Column &c : columnsOf(k)) {
        const QByteArray property = c.name.toLatin1();
        QSignalSpy spy(entity.data(), meta->method(indexOfSignal(meta, c.name + QStringLiteral("Changed"))));
        const QVariant value = c.value(++salt);
        QVERIFY2(entity->setProperty(property, value), property);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(entity->property(property), value);
        QVERIFY(entity->setProperty(property, value));
        QVERIFY2(spy.count() == 1, property + " signalled an unchanged value");
    }
}

void TestEntities::plainViewsSetTheOptional()
{
    QFETCH(QByteArray, name);
    const Kind &k = kindNamed(QString::fromLatin1(name));
    const auto entity = k.create();
    const QMetaObject *meta = entity->metaObject();
    for (const Column &c : columnsOf(k)) {
        if (!c.optional)
            continue;
        const QByteArray view = (c.name + QLatin1Char('_')).toLatin1();
        QSignalSpy spy(entity.data(), meta->method(indexOfSignal(meta, c.name + QStringLiteral("Changed"))));
        // The type's default is still a change for an unset optional.
        const QVariant plainDefault = entity->property(view);
        QVERIFY(entity->setProperty(view, plainDefault));
        QCOMPARE(spy.count(), 1);
        QVERIFY2(!c.isDefault(entity->property(qPrintable(c.name))), view + " left the optional unset");
        QVERIFY(entity->setProperty(view, plainDefault));
        QCOMPARE(spy.count(), 1);

        const QVariant plain = c.plainValue(7);
        QVERIFY(entity->setProperty(view, plain));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(entity->property(view), plain);
        QCOMPARE(entity->property(qPrintable(c.name)), c.value(7));
    }
}

void TestEntities::copyThroughMetaObjectKeepsEveryValue()
{
    QFETCH(QByteArray, name);
    const Kind &k = kindNamed(QString::fromLatin1(name));
    const auto source = k.create();
    const auto copy = k.create();
    const QList<Column> columns = columnsOf(k);
    int salt = 0;
    for (const Column &c : columns)
        QVERIFY(source->setProperty(qPrintable(c.name), c.value(++salt)));
    for (const Column &c : columns)
        QVERIFY(copy->setProperty(qPrintable(c.name), source->property(qPrintable(c.name))));

    const QMetaObject *meta = source->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const char *property = meta->property(i).name();
        QVERIFY2(source->property(property) == copy->property(property), property);
    }
    QCOMPARE(copy->property("Key").toString(), columns.first().plainValue(1).toString());
    QVERIFY(!copy->property("Key").toString().isEmpty());
}

void TestEntities::scriptReadsEveryPropertyByName()
{
    QFETCH(QByteArray, name);
    const Kind &k = kindNamed(QString::fromLatin1(name));
    const auto entity = k.create();
    int salt = 0;
    for (const Column &c : columnsOf(k))
        entity->setProperty(qPrintable(c.name), c.value(++salt));

    QJSEngine engine;
    QJSEngine::setObjectOwnership(entity.data(), QJSEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("entity"), engine.newQObject(entity.data()));
    const QMetaObject *meta = entity->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QString property = QString::fromLatin1(meta->property(i).name());
        const QJSValue read = engine.evaluate(QStringLiteral("entity[\"%1\"]").arg(property));
        QVERIFY2(!read.isError() && !read.isUndefined(), qPrintable(property));
    }
}

void TestEntities::emptyTextOfNotNullColumnAlwaysSignals()
{
    Race race;
    QSignalSpy spy(&race, &Race::RaceNameChanged);
    race.setRaceName(QString());
    race.setRaceName(QString());
    QCOMPARE(spy.count(), 2);
    race.setRaceName(QStringLiteral("Slalom"));
    race.setRaceName(QStringLiteral("Slalom"));
    QCOMPARE(spy.count(), 3);

    Configuration configuration;
    QSignalSpy idSpy(&configuration, &Configuration::idConfigurationChanged);
    configuration.setIdConfiguration(QString());
    configuration.setIdConfiguration(QString());
    QCOMPARE(idSpy.count(), 2);
}

void TestEntities::optionalTextHasNoEmptyTextException()
{
    Race race;
    QSignalSpy spy(&race, &Race::CategoryChanged);
    race.setProperty("Category_", QString());
    race.setProperty("Category_", QString());
    QCOMPARE(spy.count(), 1);
    QVERIFY(race.getCategory().has_value());

    race.setCategory(boost::none);
    QCOMPARE(spy.count(), 2);
    race.setCategory(boost::none);
    QCOMPARE(spy.count(), 2);

    // An invalid date-time is a held value, not an unset one.
    QSignalSpy dateSpy(&race, &Race::RaceDateChanged);
    race.setProperty("RaceDate_", QDateTime());
    QCOMPARE(dateSpy.count(), 1);
    QVERIFY(race.getRaceDate().has_value());
    QVERIFY(!race.getRaceDate_().isValid());
}

void TestEntities::nanAlwaysSignals()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Ranking ranking;
    QSignalSpy spy(&ranking, &Ranking::PenaltyChanged);
    ranking.setPenalty(2.5);
    ranking.setPenalty(2.5);
    ranking.setPenalty(nan);
    ranking.setPenalty(nan);
    QCOMPARE(spy.count(), 3);

    Event event;
    QSignalSpy optionalSpy(&event, &Event::PenaltyChanged);
    event.setPenalty(nan);
    event.setPenalty(nan);
    QCOMPARE(optionalSpy.count(), 2);
    QVERIFY(std::isnan(event.getPenalty_()));
}

void TestEntities::relationsCompareByIdentity()
{
    const QString id = QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427");
    const auto race = EntityPtr<Race>::create(id);
    const auto sameRaceAgain = EntityPtr<Race>::create(id);
    Point point;
    QSignalSpy spy(&point, &Point::idRaceChanged);
    point.setIdRace(race);
    point.setIdRace(race);
    QCOMPARE(spy.count(), 1);
    point.setIdRace(sameRaceAgain);
    QCOMPARE(spy.count(), 2);

    NextTo next;
    QSignalSpy eventSpy(&next, &NextTo::idEventChanged);
    next.setIdEvent(nullptr);
    QCOMPARE(eventSpy.count(), 0);
}

void TestEntities::listsCompareByIdentityAndOrder()
{
    const auto a = EntityPtr<GroupBib>::create();
    const auto b = EntityPtr<GroupBib>::create();
    Group group;
    QSignalSpy spy(&group, &Group::GroupBibsChanged);
    group.setGroupBibs({a, b});
    QCOMPARE(spy.count(), 1);
    group.setGroupBibs(EntityList<GroupBib>{a, b});
    QCOMPARE(spy.count(), 1);
    group.setGroupBibs({b, a});
    QCOMPARE(spy.count(), 2);
    group.setGroupBibs({b, EntityPtr<GroupBib>::create()});
    QCOMPARE(spy.count(), 3);

    // Reading gives a shared copy: changing it leaves the entity's list alone.
    EntityList<GroupBib> read = group.getGroupBibs();
    read.clear();
    QCOMPARE(group.getGroupBibs().size(), 2);
}

void TestEntities::listFilledInPlaceSignalsNothing()
{
    Race race;
    QSignalSpy spy(&race, &Race::EventsChanged);
    EntityList<Event> &events = race.getEventsRef();
    events.reserve(2);
    events.append(EntityPtr<Event>::create());
    events.append(EntityPtr<Event>::create());
    QCOMPARE(spy.count(), 0);
    QCOMPARE(race.getEvents().size(), 2);
}

void TestEntities::keys()
{
    Race race;
    QCOMPARE(race.getKey(), QString());
    race.setIdRace(QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427"));
    QCOMPARE(race.property("Key").toString(), QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427"));

    QCOMPARE(Configuration(QVariant(QStringLiteral("ST_AS"))).getKey(), QStringLiteral("ST_AS"));
    QCOMPARE(Configuration(QVariant()).getKey(), QString());
    QCOMPARE(Program(QStringLiteral("BK")).getKey(), QStringLiteral("BK"));

    Synchronizatione sync;
    sync.setIdSynchronization(1234);
    QCOMPARE(sync.getKey(), QStringLiteral("1234"));
    QCOMPARE(HistoricalPoint().getKey(), QStringLiteral("0"));
    QCOMPARE(Log().getKey(), QString());

    // The key goes through the virtual call from the base.
    const QScopedPointer<BaseEntity> base(new Event(QStringLiteral("e-7")));
    QCOMPARE(base->getKey(), QStringLiteral("e-7"));
}

void TestEntities::keyIsReadOnly()
{
    Race race(QStringLiteral("r-1"));
    QVERIFY(!race.setProperty("Key", QStringLiteral("other")));
    QCOMPARE(race.getKey(), QStringLiteral("r-1"));
    QCOMPARE(race.getIdRace(), QVariant(QStringLiteral("r-1")));
}

void TestEntities::racePathIsUndeclared()
{
    Race race(QStringLiteral("r-1"));
    QVERIFY(!race.property("Path").isValid());
    QSignalSpy spy(&race, &Race::idRaceChanged);
    race.setProperty("Path", QStringLiteral("/data/OrvixDB_2024-05-17_10.20.30.400.qvb"));
    QCOMPARE(race.property("Path").toString(), QStringLiteral("/data/OrvixDB_2024-05-17_10.20.30.400.qvb"));
    QCOMPARE(race.getKey(), QStringLiteral("r-1"));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(race.metaObject()->indexOfProperty("Path"), -1);
}

void TestEntities::optionalValuesCompareAndOrder()
{
    const QVariant unset = QVariant::fromValue(boost::optional<qlonglong>());
    const QVariant zero = QVariant::fromValue(boost::optional<qlonglong>(0));
    const QVariant five = QVariant::fromValue(boost::optional<qlonglong>(5));
    QVERIFY(unset == QVariant::fromValue(boost::optional<qlonglong>()));
    QVERIFY(unset != zero);
    QVERIFY(five == QVariant::fromValue(boost::optional<qlonglong>(5)));
    QCOMPARE(QVariant::compare(unset, zero), QPartialOrdering::Less);
    QCOMPARE(QVariant::compare(zero, five), QPartialOrdering::Less);

    // Converted to the plain type, an unset optional reads as the plain view does.
    QCOMPARE(five.toLongLong(), 5);
    QCOMPARE(unset.toLongLong(), 0);
    QCOMPARE(QVariant::fromValue(boost::optional<QString>(QStringLiteral("x"))).toString(), QStringLiteral("x"));

    // A plain value written to an optional property is taken as a held value.
    Athlete athlete;
    QVERIFY(athlete.setProperty("BibNumber", QVariant(qlonglong(42))));
    QCOMPARE(athlete.getBibNumber(), boost::optional<qlonglong>(42));
}

void TestEntities::pointersAndListsThroughVariants()
{
    const auto configuration = EntityPtr<Configuration>::create(QStringLiteral("ST_ST"));
    const QVariant pointer = QVariant::fromValue(configuration);
    QCOMPARE(pointer.value<QObject *>(), configuration.data());

    Group group;
    group.setGroupBibs({EntityPtr<GroupBib>::create()});
    QVariant list = group.property("GroupBibs");
    QVERIFY(list.canConvert<QSequentialIterable>());
    QCOMPARE(list.value<QSequentialIterable>().size(), 1);

    QSequentialIterable writable = list.view<QSequentialIterable>();
    writable.addValue(QVariant::fromValue(EntityPtr<GroupBib>::create()));
    QCOMPARE(list.value<EntityList<GroupBib>>().size(), 2);
    QVERIFY(group.setProperty("GroupBibs", list));
    QCOMPARE(group.getGroupBibs().size(), 2);
}

void TestEntities::aliasNames()
{
    QCOMPARE(QMetaType::fromName("EntityList<StartingList>"), QMetaType::fromType<EntityList<StartingList>>());
    QCOMPARE(QMetaType::fromName("EntityList<Ranking>"), QMetaType::fromType<EntityList<Ranking>>());
    QCOMPARE(QMetaType::fromName("EntityPtr<Event>"), QMetaType::fromType<EntityPtr<Event>>());
    QCOMPARE(QMetaType::fromName("Kov3Enum::PenaltyMode"), QMetaType::fromType<UI::Kov3Enum::PenaltyMode>());
    QCOMPARE(QMetaType::fromName("Kov3Enum::EmulatorOrbeloType"),
             QMetaType::fromType<UI::Kov3Enum::EmulatorOrbeloType>());
    QVERIFY(!QMetaType::fromName("Kov3Enum::Bits").isValid());
}

namespace {

// Keys in declaration order with their values; "NAME#a..b" expands to
// NAMEa .. NAMEb with the step given after '+' ("QPOD#0..9=16+16").
QList<QPair<QByteArray, qint64>> expandKeys(const QString &keyList)
{
    QList<QPair<QByteArray, qint64>> keys;
    for (const QString &item : keyList.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = item.section(QLatin1Char('='), 0, 0);
        const QString value = item.section(QLatin1Char('='), 1);
        if (!name.contains(QLatin1Char('#'))) {
            keys.append({name.toLatin1(), value.toLongLong(nullptr, 0)});
            continue;
        }
        const QString prefix = name.section(QLatin1Char('#'), 0, 0);
        const QString rest = name.section(QLatin1Char('#'), 1);
        const QString range = rest.section(QLatin1Char('|'), 0, 0);
        const QString suffix = rest.section(QLatin1Char('|'), 1);
        const int from = range.section(QStringLiteral(".."), 0, 0).toInt(nullptr, 16);
        const int to = range.section(QStringLiteral(".."), 1).toInt(nullptr, 16);
        const qint64 first = value.section(QLatin1Char('+'), 0, 0).toLongLong(nullptr, 0);
        const qint64 step = value.section(QLatin1Char('+'), 1).toLongLong(nullptr, 0);
        for (int n = from; n <= to; ++n)
            keys.append({(prefix + QString::number(n, 16).toUpper() + suffix).toLatin1(), first + step * (n - from)});
    }
    return keys;
}

} // namespace

void TestEntities::enumerations_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("keys");
    const QList<QPair<const char *, const char *>> all{
        {"VersionType", "STANDARD_VERSION=0 HERMIL_VERSION=1 VINTAGE_CARS_TRAINING_VERSION=2"},
        {"RaceStatus", "OLD_RACE=0 NEW_RACE=1 RECALLED_RACE=2"},
        {"QLogicalChannel",
         "QSTART=0 QLAP#1..8=1+1 QNO_LOGICAL_CHANNEL=65531 QNOT_ASSIGNED=65533 QAUX=65534 QSTOP=65535 "
         "QLAP_GENERIC=65526 QMANUAL=65525 QSTART2=65522 QSWIMMING_LAP_ADDED=65519 QSWIMMING_LAP_REMOVED=65518 "
         "QSWIMMING_BALANCE=65517"},
        {"Kov3Limits",
         "QMAX_LAP_NUMBER=61440 QMAX_RUN_NUMBER=999 QALL_RUNS=1000 QEMPTY_DATA=-1 QMAX_LAP_RADIO=15 "
         "QMAX_ATHLETE_NUMBER=59999"},
        {"QPhysicalChannel",
         "QDUMMY_PHYSICAL_CHANNEL=0 QSTART_LINE=1 QLAP_LINE=2 QSTOP_LINE=3 QAUX_LINE=4 QSTART_KEY=5 QLAP_KEY=6 "
         "QSTOP_KEY=7 QAUX_KEY=8 QPOD#0..9|_CODE=16+16 QRADIO_CODE=176 QRADIO_MODEM_CODE=216 QPC_CODE=217 "
         "QSMS_CODE=218 QRADIO_SER_A=224 QRADIO_SER_B=240 QRADIO_SER_C=256 QRADIO2_CODE=272 "
         "QPOD#0..F|_RADIO_CODE=288+16 QBT_DEVICE_CODE=544 QC#0..9|_CODE=560+1 QLAST_CODE=576 "
         "QNO_PHYSICAL_CHANNEL=65535"},
        {"RankDisplayMode",
         "RANK_RUN=0 RANK_TOTAL=1 RANK_LAP=2 RANK_AVG_SPEED=3 RANK_AVG_SPEED_ST=4 RANK_RADIO_SPEED=5 "
         "RANK_CHALLENGE_RUN=6 RANK_CHALLENGE_TOTAL=7"},
        {"SpeedUnit", "SPEED_UNIT_MS=0 SPEED_UNIT_KMH=1 SPEED_UNIT_MPH=2 SPEED_UNIT_KNT=3"},
        {"SpeedMaxRange", "M_CM=0 KM_M=1"},
        {"RankingType",
         "RANK_TYPE_ARRIVAL_TIME=0 RANK_TYPE_INTERMEDIATE=1 RANK_TYPE_SPEED=2 RANK_TYPE_TIME_LIST=3 "
         "RANK_TYPE_BIB_NUMBER=4 RANK_TYPE_GUNDERSEN=5 RANK_TYPE_CHALLENGE=6"},
        {"RankingSubTypeTime",
         "RANK_SUB_TYPE_TOTAL=0 RANK_SUB_TYPE_RUN=1 RANK_SUB_TYPE_BIB_NUMBER=2 RANK_SUB_TYPE_ALL_TIMES=3 "
         "MAX_RANK_SUB_TYPE_TIME=4"},
        {"RankingSubTypeIntermediate",
         "RANK_SUB_TYPE_LAP=0 RANK_SUB_TYPE_SPLIT_RUN=1 RANK_SUB_TYPE_SPLIT_TOTAL=2 MAX_RANK_SUB_TYPE_LAP=3"},
        {"RankingSubTypeSpeed",
         "RANK_SUB_TYPE_AVERAGE_SPEED=0 RANK_SUB_TYPE_AVERAGE_SPEED_ST=1 RANK_SUB_TYPE_RADIO_SPEED=2 "
         "MAX_RANK_SUB_TYPE_SPEED=3"},
        {"RankingColor", "RANK_NO_COLOR=0 RANK_TRACK_R=1 RANK_TRACK_B=2 MAX_RANK_COLOR=3"},
        {"DateFormat",
         "DATE_FORMAT_DD_MM_YYYY=0 DATE_FORMAT_MM_DD_YYYY=1 DATE_FORMAT_DD_MM_YYYY_POINT=2 "
         "DATE_FORMAT_DD_MM_YYYY_LINE=3"},
        {"TimeFormat", "TIME_FORMAT_24_H=0 TIME_FORMAT_12_H=1"},
        {"RankType", "ORDINAL=0 COMPETITION=1 DENSE=2"},
        {"TieMode", "TIE_FIRST_HIGHER=0 TIE_FIRST_LOWER=1 TIE_ARRIVAL_ORDER=2 TIE_HIGHER_PRECISION=3"},
        {"TimePrecision",
         "TIME_PRECISION_SEC=5 TIME_PRECISION_DEC=3 TIME_PRECISION_CEN=2 TIME_PRECISION_MIL=1 "
         "TIME_PRECISION_DMIL=0"},
        {"PointPrecision",
         "POINT_PRECISION_UNIT=50000 POINT_PRECISION_CEN=500 POINT_PRECISION_MIL=50 POINT_PRECISION_DEC=5000"},
        {"PenaltyMode", "NO_PENALTY=0 PENALTY_MODE_POINT=1 PENALTY_MODE_TIME=2"},
        {"PenaltyOrder", "PENALTY_DESC=0 PENALTY_ASC=1"},
        {"ReferenceTimeType",
         "TEMPO_DI_RIFERIMENTO_LAP=0 TEMPO_DI_RIFERIMENTO_SPLIT=1 TEMPO_DI_RIFERIMENTO_ORA=2 "
         "MAX_TEMPO_RIFERIMENTO=3"},
        {"DisplayMode",
         "SHOW_MANCHE=0 SHOW_TOTAL=1 SHOW_LAP=2 SHOW_COUNTDOWN=3 SHOW_GROUP=4 SHOW_GUNDERSEN=5 SHOW_GAP=6 "
         "SHOW_FORERUNNER=7 NO_DISPLAY_MODE=8"},
        {"LastLapsMode", "NO_TAKE_LAPS=0 TAKE_LAPS=1 TAKE_LAPS_WITHOUT=2 TAKE_LAPS_ALL=3 TAKE_LAPS_WITHOUT_ALL=4"},
        {"PenaltyPointVisualizationMode", "PEN=0 PTS=1"},
        {"QKeys",
         "QNO_KEY=0 QKEY_#0..9=48+1 QKEY_SPACE=160 QKEY_ESCAPE=16777216 QKEY_BACK=16777219 QKEY_ENTER=16777221 "
         "QKEY_RETURN=16777220 QKEY_ARR_UP=16777235 QKEY_ARR_DOWN=16777237 QKEY_ARR_LEFT=16777234 "
         "QKEY_ARR_RIGHT=16777236 QKEY_F#1..9=16777264+1 QKEY_MENU=16777301 QKEY_ALT=16777251 "
         "QKEY_SHIFT=16777248 QKEY_DELETE=16777223 QKEY_START=16777232 QKEY_STOP=16908289"},
        {"QTimeFormatMode",
         "QFMT_RUNNING=8192 QFMT_CRONO=16384 QFMT_GAP=32768 QRIGHT_OVERWRITE=32 QLEFT_OVERWRITE=64 "
         "QRIGHT_SPACES=128 QFMT_CRONO_RIGHT_OVERWRITE=16416"},
        {"EventFlag",
         "QKEYB=64 QANN=32 QNP=128 QNA=256 QSQ=512 QFG=4096 QEL=8192 QSKIP=32768 QPISTA_R=536870912 "
         "QPISTA_B=1073741824 QSWIMMING_MANUAL=33554432 QSWIMMING_AUTO=67108864 QSWIMMING_3_MANUAL=134217728 "
         "QWAS_LOCKED=8388608"},
        {"RankFlag",
         "QRANK_OUT_AFTER_PHASE1=1 QRANK_PREV_MANCHE=4 QRANK_EL=8 QRANK_SQ=16 QRANK_NA=32 QRANK_NP=64 "
         "QRANK_FG=128 QRANK_FORERUNNER=256 QRANK_SPLIT=512 QRANK_JG=1024"},
        {"RadioType",
         "STANDARD_RADIO_TYPE=0 ORBELO_RADIO_TYPE=1 BRISEL_RADIO_TYPE=2 LUMASK_RADIO_TYPE=3 BT_RADIO_TYPE=4"},
        {"TovantiTrigger",
         "TVM_TRIGGER_DISABLED=0 TVM_TRIGGER_IMMEDIATE=1 TVM_TRIGGER_NEAR=2 TVM_TRIGGER_FAR=3 "
         "TVM_TRIGGER_VERY_FAR=4"},
        {"PendrelDisplayboardMode", "PENDREL_COUNTDOWN_MODE=0 PENDREL_DISPLAYBOARD_MODE=1"},
        {"EmulatorDisplayboardType", "EMULATOR_DISP_TYPE_ALPHA=0 EMULATOR_DISP_TYPE_GRAPHIC=1"},
        {"EmulatorOrbeloType", "EMULATOR_ORBELO_TYPE=0 EMULATOR_ORBELO_RADIO_TYPE=1"},
        {"ClimaMode", "NO_CLIMA=0 CLIMA_GMX500=1"},
        {"SynchronizationOrigin",
         "NO_SYNCH_ORIGIN=0 SYNC_GPS_CONTINUOUS_ORIGIN=1 SYNC_GPS_ONE_TIME_ORIGIN=2 SYNC_NET_ORIGIN=3 "
         "SYNC_LINE_ORIGIN=4 SYNC_BUTTON_ORIGIN=5 SYNC_ZOR_ORIGIN=6 SYNC_MANUAL_SHIFT_ORIGIN=7"},
        {"BTTimeBaseSynchSource",
         "TB_SYNC_SOURCE_NONE=0 TB_SYNC_SOURCE_LINE=1 TB_SYNC_SOURCE_DORVEL=2 TB_SYNC_SOURCE_GPS_ONE_TIME=3 "
         "TB_SYNC_SOURCE_GPS_CONTINUOUS=4"},
        {"TriggerDirection", "TRIGGER_DOWN=0 TRIGGER_UP=1 TRIGGER_BOTH=2"},
        {"Bits", "QBIT#0..F=1+0"},
    };
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(all.at(i).first) << i << QString::fromLatin1(all.at(i).second);
}

// Every enumeration at its place, with its keys in declaration order and their values.
void TestEntities::enumerations()
{
    QFETCH(int, index);
    QFETCH(QString, keys);
    const QMetaObject &meta = UI::Kov3Enum::staticMetaObject;
    const QMetaEnum e = meta.enumerator(meta.enumeratorOffset() + index);
    QCOMPARE(QByteArray(e.name()), QByteArray(QTest::currentDataTag()));
    QVERIFY(!e.isFlag());
    QVERIFY(!e.isScoped());

    QList<QPair<QByteArray, qint64>> expected = expandKeys(keys);
    if (QByteArray(e.name()) == "Bits") {
        for (int n = 0; n < expected.size(); ++n)
            expected[n].second = qint64(1) << n;
    }
    QList<QPair<QByteArray, qint64>> actual;
    for (int k = 0; k < e.keyCount(); ++k)
        actual.append({QByteArray(e.key(k)), e.value(k)});
    QCOMPARE(actual, expected);
}

void TestEntities::enumerationCount()
{
    const QMetaObject &meta = UI::Kov3Enum::staticMetaObject;
    QCOMPARE(meta.enumeratorCount() - meta.enumeratorOffset(), 39);
    QCOMPARE(meta.propertyCount(), meta.propertyOffset());
    QCOMPARE(meta.methodCount(), meta.methodOffset());
    QCOMPARE(UI::Kov3Enum::QEMPTY_DATA, 0xFFFFFFFFu);
    QCOMPARE(QMetaEnum::fromType<UI::Kov3Enum::TimePrecision>().valueToKey(5), "TIME_PRECISION_SEC");
}

QTEST_GUILESS_MAIN(TestEntities)

#include "tst_entities.moc"
