#include "modelvalues.h"
#include "startinglistslistmodelex.h"

#include "application.h"
#include "athlete.h"
#include "athletes.pb.h"
#include "athletesbiz.h"
#include "datetime.h"
#include "dbsession.h"
#include "exchangerecords.h"
#include "kovnet.h"
#include "modelsql.h"
#include "protobuf_envelope.pb.h"
#include "utils.h"
#include "groupslistmodelex.h"
#include "printer.h"
#include "race.h"
#include "runningrace.h"

#include <QPointer>
#include <QSet>
#include <QUuid>

namespace Vq::Kov3::UI {

using Entities::Athlete;
using Entities::StartingList;

namespace {

const char *const AthleteRoleNames[] = {"Surname",  "Name",     "AuxiliaryName", "Nation", "Sex",
                                        "BirthDate", "Category", "GroupName",     "Club",   "Notes"};

boost::optional<int> optionalInt(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return boost::none;
    return value.toInt();
}

bool isSet(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QLatin1String(key));
    return value.isValid() && !value.isNull();
}

// A moment in ticks counts the local wall-clock time as if it were UTC.
QDateTime localDateTimeOfTicks(qint64 ticks)
{
    const QDateTime wallClock = QDateTime::fromMSecsSinceEpoch(ticks / 50, Qt::UTC);
    return QDateTime(wallClock.date(), wallClock.time(), Qt::LocalTime);
}

Exchange::StartingListRecord startingListRecordOf(const StartingList &entry)
{
    Exchange::StartingListRecord record;
    record.id = entry.getIdStartingList().toString();
    if (entry.getIdAthlete() && !entry.getIdAthlete()->getIdAthlete().isNull()
        && entry.getIdAthlete()->getIdAthlete().isValid())
        record.idAthlete = entry.getIdAthlete()->getIdAthlete().toString();
    record.bibNumber = entry.getBibNumber();
    record.run = entry.getRun();
    record.heat = entry.getHeat();
    record.lane = entry.getLane();
    record.rowIndex = entry.getRowIndex();
    record.notes = entry.getNotes();
    record.startTime = entry.getStartTime();
    return record;
}

QSharedPointer<StartingList> startingListOfRecord(const Exchange::StartingListRecord &record, const RunningRace &race)
{
    auto entry = QSharedPointer<StartingList>::create(QVariant(record.id));
    entry->setIdRace(race.getRace());
    if (record.idAthlete)
        entry->setIdAthlete(QSharedPointer<Athlete>::create(QVariant(*record.idAthlete)));
    entry->setBibNumber(record.bibNumber);
    entry->setRun(record.run);
    entry->setHeat(record.heat);
    entry->setLane(record.lane);
    entry->setRowIndex(record.rowIndex);
    entry->setNotes(record.notes);
    entry->setStartTime(record.startTime);
    return entry;
}

} // namespace

StartingListsListModelEx::StartingListsListModelEx(RunningRace *race, uint run, bool isNotStartedOnly,
                                                   QObject *parent)
    : Biz::StartingListsListModel(parent, Loader(), false)
    , m_race(race)
    , m_run(run)
    , m_isNotStartedOnly(isNotStartedOnly)
{
    setUp();
}

StartingListsListModelEx::StartingListsListModelEx(RunningRace *race, bool isNotStartedOnly, QObject *parent)
    : Biz::StartingListsListModel(parent, Loader(), false)
    , m_race(race)
    , m_isNotStartedOnly(isNotStartedOnly)
{
    setUp();
}

StartingListsListModelEx::~StartingListsListModelEx() = default;

void StartingListsListModelEx::setUp()
{
    m_loader = [this] { return loadRows(); };
    m_isForerunnerMode = m_race && m_race->isForerunnerEnabled;
    refresh();
    if (m_race)
        connect(m_race, &RunningRace::isForerunnerEnabledChanged, this,
                &StartingListsListModelEx::onForerunnerEnabledChanged);
}

void StartingListsListModelEx::onForerunnerEnabledChanged(bool value)
{
    if (value == m_isForerunnerMode)
        return;
    m_isForerunnerMode = value;
    refresh();
}

StartingListsListModelEx::ListType StartingListsListModelEx::loadRows()
{
    if (m_isForerunnerMode) {
        QMutexLocker locker(&m_lock);
        m_nextAutoStart.clear();
        return ListType();
    }
    ListType rows;
    try {
        rows = m_biz.listFilter(m_race ? m_race->getIdRace() : QVariant(), optionalInt(m_run), optionalInt(m_heat),
                                m_isNotStartedOnly);
    } catch (const std::exception &e) {
        qCritical().noquote() << QStringLiteral("****Exception**** StartingListsListModelEx::StartingListsListModelEx(): %1, file %2 line %3")
                                     .arg(QString::fromUtf8(e.what()), QStringLiteral(__FILE__))
                                     .arg(__LINE__);
    }
    refreshAthleteList();
    refreshNextAutoStart();
    return rows;
}

void StartingListsListModelEx::refreshAthleteList()
{
    try {
        QList<QSharedPointer<Athlete>> athletes = Biz::AthletesBiz().listFilter(m_race ? m_race->getIdRace() : QVariant());
        QHash<QString, QSharedPointer<Athlete>> byBib;
        for (const auto &athlete : athletes) {
            if (athlete->getBibNumber())
                byBib.insert(QString::number(*athlete->getBibNumber()), athlete);
        }
        QMutexLocker locker(&m_lock);
        m_athletesByBib.swap(byBib);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

QSharedPointer<Athlete> StartingListsListModelEx::getAthlete(const StartingListPtr &entry) const
{
    if (!entry || !entry->getBibNumber())
        return QSharedPointer<Athlete>();
    qlonglong key = *entry->getBibNumber();
    if (m_race && m_race->isGundersen() && entry->getRun() && *entry->getRun() > 1 && entry->getAux())
        key = *entry->getAux();
    QMutexLocker locker(&m_lock);
    return m_athletesByBib.value(QString::number(key));
}

QHash<int, QByteArray> StartingListsListModelEx::roleNames() const
{
    QHash<int, QByteArray> names = Biz::StartingListsListModel::roleNames();
    for (int role = FirstAthleteRole; role <= LastAthleteRole; ++role)
        names.insert(role, AthleteRoleNames[role - FirstAthleteRole]);
    return names;
}

QVariant StartingListsListModelEx::data(const QModelIndex &index, int role) const
{
    if (role != IdAthleteRole && (role < FirstAthleteRole || role > LastAthleteRole))
        return Biz::StartingListsListModel::data(index, role);
    try {
        QMutexLocker locker(&m_lock);
        if (index.row() < 0 || index.row() >= m_rows.size() || index.column() != 0)
            return QVariant();
        const StartingListPtr entry = m_rows.at(index.row());
        if (m_race && m_race->isGroupMode) {
            // The bib is the 1-based number of a group of the run.
            if (role != FirstAthleteRole + 1 || !entry->getRun() || !entry->getBibNumber() || !m_race->groupsModel)
                return QVariant();
            return m_race->groupsModel->getGroupName(uint(*entry->getRun()), uint(*entry->getBibNumber() - 1));
        }
        const QSharedPointer<Athlete> athlete = getAthlete(entry);
        if (role == IdAthleteRole) {
            if (entry->getIdAthlete())
                return entry->getIdAthlete()->getKey();
            return athlete ? athlete->getIdAthlete() : QVariant();
        }
        if (!athlete)
            return QVariant();
        boost::optional<QString> value;
        switch (role - FirstAthleteRole) {
        case 0: value = athlete->getSurname(); break;
        case 1: value = athlete->getName(); break;
        case 2: value = athlete->getAuxiliaryName(); break;
        case 3: value = athlete->getNation(); break;
        case 4: value = athlete->getSex(); break;
        case 5: value = athlete->getBirthDate(); break;
        case 6: value = athlete->getCategory(); break;
        case 7: value = athlete->getGroupName(); break;
        case 8: value = athlete->getClub(); break;
        default: value = athlete->getNotes(); break;
        }
        return value ? QVariant(*value) : QVariant();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return QVariant();
    }
}

void StartingListsListModelEx::setRun(const QVariant &run)
{
    if (run == m_run)
        return;
    m_run = run;
    refresh();
    Q_EMIT runChanged();
}

void StartingListsListModelEx::setHeat(const QVariant &heat)
{
    if (heat == m_heat)
        return;
    m_heat = heat;
    refresh();
    Q_EMIT heatChanged();
}

bool StartingListsListModelEx::insert(int row, const QVariantMap &entityMap)
{
    try {
        auto entry = StartingListPtr::create();
        const auto number = [&entityMap](const char *key) {
            return boost::optional<qlonglong>(entityMap.value(QLatin1String(key)).toLongLong());
        };
        if (isSet(entityMap, "idStartingList"))
            entry->setIdStartingList(entityMap.value(QStringLiteral("idStartingList")));
        if (isSet(entityMap, "BibNumber"))
            entry->setBibNumber(number("BibNumber"));
        if (isSet(entityMap, "Run"))
            entry->setRun(number("Run"));
        if (isSet(entityMap, "Heat"))
            entry->setHeat(number("Heat"));
        if (isSet(entityMap, "Lane"))
            entry->setLane(number("Lane"));
        if (isSet(entityMap, "RowIndex"))
            entry->setRowIndex(number("RowIndex"));
        if (isSet(entityMap, "Notes"))
            entry->setNotes(entityMap.value(QStringLiteral("Notes")).toString());
        if (isSet(entityMap, "StartTime"))
            entry->setStartTime(entityMap.value(QStringLiteral("StartTime")).toDateTime());
        if (isSet(entityMap, "idRace"))
            entry->setIdRace(QSharedPointer<Entities::Race>::create(entityMap.value(QStringLiteral("idRace"))));
        if (isSet(entityMap, "idAthlete"))
            entry->setIdAthlete(QSharedPointer<Athlete>::create(entityMap.value(QStringLiteral("idAthlete"))));
        if (inModelThread())
            return insertInModelThread(row, entry);
        bool result = false;
        QMetaObject::invokeMethod(
            this, [&] { result = insertInModelThread(row, entry); }, Qt::BlockingQueuedConnection);
        return result;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool StartingListsListModelEx::insertInModelThread(int row, const StartingListPtr &entry)
{
    QList<QPair<StartingListPtr, boost::optional<qlonglong>>> moved;
    try {
        QMutexLocker locker(&m_lock);
        // The list page always passes the row of an existing entry.
        if (row < 0 || row > m_rows.size())
            throw Exceptions::VqException(QStringLiteral("No list position %1").arg(row));
        StartingListPtr stored;
        {
            Dal_QxORM::DbSession session;
            for (const StartingListPtr &current : std::as_const(m_rows)) {
                if (current->getRun() != entry->getRun() || !current->getRowIndex())
                    continue;
                if (entry->getRowIndex() && *current->getRowIndex() < *entry->getRowIndex())
                    continue;
                moved.append({current, current->getRowIndex()});
                current->setRowIndex(*current->getRowIndex() + 1);
                m_biz.update(current);
            }
            stored = m_biz.add(entry);
            if (!stored)
                throw Exceptions::VqException(QStringLiteral("The entry was not stored"));
            session.commit();
        }
        adopt(stored);
        beginInsertRows(QModelIndex(), row, row);
        m_rows.insert(row, stored);
        endInsertRows();
        const int last = int(m_rows.size()) - 1;
        locker.unlock();
        Q_EMIT dataChanged(index(0, 0), index(last, 0), {});
        return true;
    } catch (const std::exception &e) {
        // The transaction rolled back: the rows take back their old places too.
        for (const auto &pair : std::as_const(moved))
            pair.first->setRowIndex(pair.second);
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

StartingListsListModelEx::StartingListPtr StartingListsListModelEx::addInModelThread(const StartingListPtr &entry)
{
    if (inModelThread())
        return add(entry);
    StartingListPtr stored;
    QString error;
    QMetaObject::invokeMethod(
        this,
        [&] {
            try {
                stored = add(entry);
            } catch (const std::exception &e) {
                error = QString::fromUtf8(e.what());
            }
        },
        Qt::BlockingQueuedConnection);
    if (!error.isEmpty())
        throw Exceptions::VqException(error);
    return stored;
}

bool StartingListsListModelEx::addElement(StartingListPtr entry)
{
    try {
        if (!entry)
            throw Exceptions::VqException(QStringLiteral("No entry"));
        if (m_race && m_race->getRace() && entry->getIdRace() != m_race->getRace())
            entry->setIdRace(m_race->getRace());
        if (entry->getIdStartingList().isNull() || !entry->getIdStartingList().isValid()
            || entry->getIdStartingList().toString().isEmpty())
            entry->setIdStartingList(Application::generateGUID());
        if (!entry->getRowIndex()) {
            if (!entry->getRun())
                throw Exceptions::VqException(QStringLiteral("An entry without run and position"));
            const int max = m_biz.getMaxRowIndexByRun(m_race ? m_race->getIdRace() : QVariant(), int(*entry->getRun()));
            entry->setRowIndex(qlonglong(max) + 1);
        }
        if (!addInModelThread(entry))
            throw Exceptions::VqException(QStringLiteral("The entry was not stored"));
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        if (entry)
            printFailure(entry);
        return false;
    }
}

// The printed line takes the bib in place of its one placeholder; a
// translation that lost or changed the placeholder falls back to the original.
void StartingListsListModelEx::printFailure(const StartingListPtr &entry, bool isUpdate)
{
    if (!m_race || !m_race->printer)
        return;
    static const QString Placeholder = QStringLiteral("%lld");
    const QString original = isUpdate ? QStringLiteral("Failed to update N.%lld") : QStringLiteral("Failed to add N.%lld");
    QString format = isUpdate ? tr("Failed to update N.%lld") : tr("Failed to add N.%lld");
    if (format.count(Placeholder) != 1 || format.count(QLatin1Char('%')) != 1)
        format = original;
    const QString bib = entry && entry->getBibNumber() ? QString::number(*entry->getBibNumber()) : QString();
    m_race->printer->printText(0, 0, format.replace(Placeholder, bib) + QStringLiteral("\r\n"));
}

StartingListsListModelEx::StartingListPtr StartingListsListModelEx::getElement(uint bibNumber, int run,
                                                                             boost::optional<int> heat)
{
    try {
        QMutexLocker locker(&m_lock);
        return m_biz.getElement(m_race ? m_race->getIdRace() : QVariant(), int(bibNumber), run, heat);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return StartingListPtr();
    }
}

bool StartingListsListModelEx::removeFromList(::Vq::Kov3::Entities::EntityPtr<Entities::StartingList> entity)
{
    if (!entity)
        return false;
    if (!inModelThread()) {
        bool result = false;
        QMetaObject::invokeMethod(
            this, [&] { result = removeFromList(entity); }, Qt::BlockingQueuedConnection);
        return result;
    }
    try {
        QMutexLocker locker(&m_lock);
        const int row = indexOf(entity);
        if (row < 0)
            return false;
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.removeAt(row);
        endRemoveRows();
        const int last = int(m_rows.size()) - 1;
        locker.unlock();
        if (row <= last)
            Q_EMIT dataChanged(index(row, 0), index(last, 0), {});
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool StartingListsListModelEx::removeElement(uint bibNumber, int run, boost::optional<int> heat)
{
    try {
        QMutexLocker locker(&m_lock);
        const StartingListPtr entry =
            m_biz.getElement(m_race ? m_race->getIdRace() : QVariant(), int(bibNumber), run, heat);
        if (!entry || indexOf(entry) < 0)
            return false;
        locker.unlock();
        removeFromList(entry);
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

void StartingListsListModelEx::clearStartingLists()
{
    try {
        QMutexLocker locker(&m_lock);
        m_biz.deleteByRace(m_race ? m_race->getIdRace() : QVariant());
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    refresh();
}

void StartingListsListModelEx::clearStartingLists(uint run)
{
    try {
        QMutexLocker locker(&m_lock);
        m_biz.deleteByRun(m_race ? m_race->getIdRace() : QVariant(), int(run));
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    refresh();
}

void StartingListsListModelEx::removeEmptyValues()
{
    try {
        m_biz.removeEmptyValues();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    refresh();
}

// The three queries below are called from QML, where an exception would end
// the program: a database error is reported and answered as "none".
int StartingListsListModelEx::count(uint run)
{
    try {
        return m_biz.count(m_race ? m_race->getIdRace() : QVariant(), int(run));
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return 0;
    }
}

int StartingListsListModelEx::maxStartListIndex(uint run)
{
    try {
        QMutexLocker locker(&m_lock);
        return m_biz.getMaxRowIndexByRun(m_race ? m_race->getIdRace() : QVariant(), int(run));
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return 0;
    }
}

bool StartingListsListModelEx::exist(int bibNumber, int run, const QVariant &heat)
{
    try {
        QMutexLocker locker(&m_lock);
        return !m_biz.getElement(m_race ? m_race->getIdRace() : QVariant(), bibNumber, run, optionalInt(heat))
                    .isNull();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

QString StartingListsListModelEx::getStartListString()
{
    if (m_isForerunnerMode)
        return QString();
    QMutexLocker locker(&m_lock);
    QString text;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (i == 7) {
            text += QStringLiteral(",...");
            break;
        }
        if (!text.isEmpty())
            text += QLatin1Char(',');
        if (m_rows.at(i)->getBibNumber())
            text += QString::number(*m_rows.at(i)->getBibNumber());
    }
    return text;
}

QList<StartingListsListModelEx::StartingListPtr> StartingListsListModelEx::getStartingLists() const
{
    if (m_isForerunnerMode)
        return {};
    QMutexLocker locker(&m_lock);
    return m_rows;
}

uint StartingListsListModelEx::getOldBibNumberGundersen(uint bibNumber, uint run)
{
    try {
        if (!m_race || !m_race->isGundersen() || run <= 1)
            return bibNumber;
        const StartingListPtr entry = getElement(bibNumber, int(run), boost::none);
        return entry && entry->getAux() ? uint(*entry->getAux()) : bibNumber;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return bibNumber;
    }
}

QList<StartingListsListModelEx::StartingListPtr>
StartingListsListModelEx::getAllBibNumberFromReferenceGundersen(int bibNumber, int run)
{
    try {
        QMutexLocker locker(&m_lock);
        return m_biz.getAllBibNumberFromReferenceGundersen(m_race ? m_race->getIdRace() : QVariant(), run, bibNumber);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return {};
    }
}

bool StartingListsListModelEx::isGundersenRun(uint run)
{
    if (!m_race || !m_race->isGundersen())
        return false;
    QMutexLocker locker(&m_lock);
    for (const StartingListPtr &entry : std::as_const(m_rows)) {
        if (entry->getRun() && *entry->getRun() == qlonglong(run) && entry->getAux())
            return true;
    }
    return false;
}

boost::optional<int> StartingListsListModelEx::getBibNumberChallenge(int run, uint challenge, uint position)
{
    try {
        const ListType entries = m_biz.listFilter(m_race ? m_race->getIdRace() : QVariant(), run, boost::none, false);
        const qint64 k = qint64(position) + 2 * qint64(challenge) - 3;
        if (k < 0 || entries.isEmpty())
            return boost::none;
        if (k >= entries.size())
            return 0;
        const auto bib = entries.at(int(k))->getBibNumber();
        if (bib && *bib != 0)
            return int(*bib);
        return boost::none;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return boost::none;
    }
}

// ---- automatic start times ----

bool StartingListsListModelEx::insertAutoStart(int fromNumber, int toNumber, int run, int increment,
                                               const QVariant &interval, const QString &startTime,
                                               const QString &startDate)
{
    // A step of 0 would repeat the first bib until the store refuses it.
    if (increment < 1) {
        qWarning().noquote() << QStringLiteral("Automatic start times: the step %1 is below 1").arg(increment);
        return false;
    }
    // The bibs of the program: also bounds the number of entries made at once.
    for (const int number : {fromNumber, toNumber}) {
        if (number < Exchange::MinBib || number > Exchange::MaxBib) {
            qWarning().noquote() << QStringLiteral("Automatic start times: %1 is no bib").arg(number);
            return false;
        }
    }
    QMutexLocker locker(&m_lock);
    StartingListPtr entry;
    try {
        const QVariant idRace = m_race ? m_race->getIdRace() : QVariant();
        qint64 rowIndex = m_biz.getMaxRowIndexByRun(idRace, run);
        qint64 timeTicks = 0;
        qint64 dateTicks = 0;
        const bool timed = DateTime::stringToTimeWithPoint(startTime, timeTicks)
                           && DateTime::stringToDateWithPoint(startDate, dateTicks);
        qint64 ticks = dateTicks + timeTicks;
        const bool stepped = interval.isValid() && !interval.isNull();
        const qint64 step = stepped ? qint64(interval.toInt()) * DateTime::QSEC1 : 0;
        const bool upwards = fromNumber <= toNumber;
        for (qint64 number = fromNumber; upwards ? number <= toNumber : number >= toNumber;
             number += upwards ? increment : -increment) {
            entry = StartingListPtr::create(QVariant(Application::generateGUID()));
            if (m_race)
                entry->setIdRace(m_race->getRace());
            entry->setBibNumber(number);
            entry->setRun(qlonglong(run));
            entry->setRowIndex(++rowIndex);
            if (timed) {
                entry->setStartTime(localDateTimeOfTicks(ticks));
                ticks += step;
            }
            if (!add(entry))
                throw Exceptions::VqException(QStringLiteral("The entry was not stored"));
        }
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        if (entry)
            printFailure(entry);
        return false;
    }
}

bool StartingListsListModelEx::insertAutoStart(int fromNumber, int toNumber, int run, int increment,
                                               const QVariant &interval, const QString &startTime)
{
    return insertAutoStart(fromNumber, toNumber, run, increment, interval, startTime, QString());
}

bool StartingListsListModelEx::insertAutoStart(int fromNumber, int toNumber, int run, int increment,
                                               const QVariant &interval)
{
    return insertAutoStart(fromNumber, toNumber, run, increment, interval, QString(), QString());
}

bool StartingListsListModelEx::insertAutoStart(int fromNumber, int toNumber, int run, int increment)
{
    return insertAutoStart(fromNumber, toNumber, run, increment, QVariant(), QString(), QString());
}

bool StartingListsListModelEx::addTimeAutoStart(const QVariant &fromNumber, const QVariant &toNumber, int run,
                                                const QVariant &group, const QString &addTime,
                                                const QString &addDate)
{
    qint64 shift = 0;
    const bool timeRead = DateTime::stringToTimeWithPoint(addTime, shift);
    if (!timeRead)
        shift = 0;
    const qint64 days = addDate.isEmpty() ? 0 : addDate.toLongLong();
    if (!timeRead && days == 0) {
        qWarning().noquote() << QStringLiteral("Automatic start times: \"%1\" is no time to add").arg(addTime);
        return false;
    }
    shift += days * DateTime::Day;
    const qint64 shiftMs = shift / 50;
    const auto unset = [](const QVariant &value) { return !value.isValid() || value.isNull(); };
    QMutexLocker locker(&m_lock);
    StartingListPtr entry;
    boost::optional<QDateTime> before;
    try {
        const ListType rows = m_rows;
        for (const StartingListPtr &row : rows) {
            entry = row;
            if (!row->getRun() || !row->getBibNumber() || *row->getRun() != run || !row->getStartTime())
                continue;
            const qlonglong bib = *row->getBibNumber();
            if (!unset(fromNumber) && bib < fromNumber.toLongLong())
                continue;
            if (!unset(toNumber) && bib > toNumber.toLongLong())
                continue;
            if (!unset(group)) {
                if (!m_race || !m_race->groupsModel
                    || !m_race->groupsModel->isOfGroup(uint(bib), uint(run), group.toInt() - 1))
                    continue;
            }
            before = row->getStartTime();
            row->setStartTime(row->getStartTime()->addMSecs(shiftMs));
            if (!update(row))
                throw Exceptions::VqException(QStringLiteral("The entry was not stored"));
            before.reset();
        }
        return true;
    } catch (const std::exception &e) {
        // What is shown stays what is stored.
        if (entry && before)
            entry->setStartTime(before);
        VQ_REPORT_EXCEPTION(e);
        if (entry && before)
            printFailure(entry, true);
        return false;
    }
}

void StartingListsListModelEx::refreshNextAutoStart()
{
    try {
        QMutexLocker locker(&m_lock);
        m_nextAutoStart = m_biz.getNextAutoStart(m_race ? m_race->getIdRace() : QVariant());
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

StartingListsListModelEx::StartingListPtr StartingListsListModelEx::getNextAutoStart()
{
    QMutexLocker locker(&m_lock);
    if (!m_nextAutoStart)
        return StartingListPtr();
    auto copy = StartingListPtr::create(m_nextAutoStart->getIdStartingList());
    copy->setBibNumber(m_nextAutoStart->getBibNumber());
    copy->setRun(m_nextAutoStart->getRun());
    copy->setStartTime(m_nextAutoStart->getStartTime());
    copy->setAux(m_nextAutoStart->getAux());
    return copy;
}

// ---- exchange with other devices ----

QString StartingListsListModelEx::convertToJSonString(bool framed)
{
    try {
        QJsonArray data;
        {
            QMutexLocker locker(&m_lock);
            for (const StartingListPtr &entry : std::as_const(m_rows))
                data.append(Exchange::startingListJson(startingListRecordOf(*entry)));
        }
        return Utils::createJsonData(QStringLiteral("StartingLists"), QStringLiteral(""), QString(), data, framed);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return QString();
    }
}

// Entries are updated or added by id, so that what hangs on a kept entry
// stays; their bibs are let go first, because entries may swap bibs within a
// run. When replacing, the race's entries that the list lacks are deleted,
// whether or not this model shows them (it shows none while forerunners run).
void StartingListsListModelEx::storeEntries(const ListType &entries, bool replace)
{
    if (!m_race)
        throw Exceptions::VqException(QStringLiteral("No race is open"));
    const QVariant idRace = m_race->getIdRace();
    Dal_QxORM::DbSession session;
    QSqlDatabase &db = *session.database();
    const QVariantMap byRace{{QStringLiteral(":idRace"), idRace}};
    if (replace) {
        QSet<QString> listed;
        for (const StartingListPtr &entry : entries)
            listed.insert(entry->getKey());
        QList<QVariant> stored;
        execSql(db, QStringLiteral("SELECT idStartingList FROM StartingLists WHERE idRace = :idRace"), byRace, &stored);
        for (const QVariant &id : stored) {
            if (!listed.contains(id.toString()))
                execSql(db, QStringLiteral("DELETE FROM StartingLists WHERE idStartingList = :id"),
                        {{QStringLiteral(":id"), id}});
        }
        execSql(db, QStringLiteral("UPDATE StartingLists SET BibNumber = NULL WHERE idRace = :idRace"), byRace);
    }
    for (const StartingListPtr &entry : entries) {
        QList<QVariant> owner;
        execSql(db, QStringLiteral("SELECT idRace FROM StartingLists WHERE idStartingList = :id"),
                {{QStringLiteral(":id"), entry->getIdStartingList()}}, &owner);
        if (!owner.isEmpty() && owner.first().toString() != idRace.toString())
            throw Exceptions::VqException(QStringLiteral("The starting-list entry %1 belongs to another race")
                                              .arg(entry->getIdStartingList().toString()));
        if (owner.isEmpty())
            m_biz.add(entry);
        else
            m_biz.update(entry);
    }
    session.commit();
}

bool StartingListsListModelEx::mergeUploaded(const ListType &entries, const QList<uint> &replacedRuns)
{
    if (!inModelThread()) {
        bool done = false;
        QMetaObject::invokeMethod(
            this, [&] { done = mergeUploaded(entries, replacedRuns); }, Qt::BlockingQueuedConnection);
        return done;
    }
    try {
        if (!m_race)
            throw Exceptions::VqException(QStringLiteral("No race is open"));
        const QVariant idRace = m_race->getIdRace();
        {
            QMutexLocker locker(&m_lock);
            Dal_QxORM::DbSession session;
            QHash<qlonglong, QHash<qlonglong, StartingListPtr>> byRun;
            QHash<qlonglong, qlonglong> next;
            QSet<QString> kept;
            const auto loadRun = [&](qlonglong run) {
                if (byRun.contains(run))
                    return;
                QHash<qlonglong, StartingListPtr> &bibs = byRun[run];
                for (const StartingListPtr &entry : m_biz.listFilter(idRace, int(run), boost::none, false)) {
                    if (entry->getBibNumber() && !bibs.contains(*entry->getBibNumber()))
                        bibs.insert(*entry->getBibNumber(), entry);
                }
                next.insert(run, qlonglong(m_biz.getMaxRowIndexByRun(idRace, int(run))) + 1);
            };
            for (const StartingListPtr &entry : entries) {
                const qlonglong run = entry->getRun().value_or(0);
                loadRun(run);
                StartingListPtr stored = byRun[run].value(entry->getBibNumber().value_or(-1));
                if (stored && !kept.contains(stored->getKey())) {
                    stored->setRowIndex(next[run]++);
                    stored->setStartTime(entry->getStartTime());
                    m_biz.update(stored);
                } else {
                    stored = entry;
                    stored->setIdStartingList(Application::generateGUID());
                    stored->setIdRace(m_race->getRace());
                    stored->setRowIndex(next[run]++);
                    m_biz.add(stored);
                }
                kept.insert(stored->getKey());
            }
            QSqlDatabase &db = *session.database();
            for (uint run : replacedRuns) {
                for (const StartingListPtr &entry : m_biz.listFilter(idRace, int(run), boost::none, false)) {
                    if (!kept.contains(entry->getKey()))
                        execSql(db, QStringLiteral("DELETE FROM StartingLists WHERE idStartingList = :id"),
                                {{QStringLiteral(":id"), entry->getIdStartingList()}});
                }
            }
            session.commit();
        }
        for (StartingListsListModelEx *model : {this, m_race->startingListModel, m_race->nextStartingListModel}) {
            if (model)
                model->refresh();
        }
        sendNetData();
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool StartingListsListModelEx::applyReceived(const ListType &entries, bool replace)
{
    {
        QMutexLocker locker(&m_lock);
        storeEntries(entries, replace);
    }
    // Both lists of the race show the new entries, the next start included.
    QList<StartingListsListModelEx *> models{this};
    for (StartingListsListModelEx *model : {m_race->startingListModel, m_race->nextStartingListModel}) {
        if (model && !models.contains(model))
            models.append(model);
    }
    for (StartingListsListModelEx *model : models)
        model->refresh();
    return true;
}

bool StartingListsListModelEx::convertJSonArray(const QJsonArray &array)
{
    try {
        if (!m_race)
            throw Exceptions::VqException(QStringLiteral("No race is open"));
        const QList<Exchange::StartingListRecord> records = Exchange::readStartingLists(array);
        // An empty list is no order to delete the starting list.
        if (records.isEmpty()) {
            qInfo().noquote() << QStringLiteral("An empty starting list changes nothing");
            return true;
        }
        ListType entries;
        for (const Exchange::StartingListRecord &record : records)
            entries.append(startingListOfRecord(record, *m_race));
        return applyReceived(entries, true);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool StartingListsListModelEx::convertProtobufToStartingLists(
    const google::protobuf::RepeatedPtrField<protoKov3::StartingListItem> &items, bool clearData)
{
    try {
        if (!m_race)
            throw Exceptions::VqException(QStringLiteral("No race is open"));
        Exchange::checkCount(items.size());
        ListType entries;
        for (int i = 0; i < items.size(); ++i)
            entries.append(startingListOfRecord(Exchange::readStartingList(items.Get(i), i), *m_race));
        if (entries.isEmpty() && !clearData)
            return true;
        return applyReceived(entries, clearData);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

void StartingListsListModelEx::convertToProtobuf(protoKov3::StartingList &message)
{
    QMutexLocker locker(&m_lock);
    for (const StartingListPtr &entry : std::as_const(m_rows))
        Exchange::writeStartingList(startingListRecordOf(*entry), *message.add_starting_list_items());
}

void StartingListsListModelEx::sendNetData()
{
    if (KovNet *net = m_race ? m_race->getNet() : nullptr)
        net->publish(this, [](StartingListsListModelEx *model) { return model->convertToJSonString(true); });
}

} // namespace Vq::Kov3::UI
