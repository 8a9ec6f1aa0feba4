#include "modelvalues.h"
#include "startinglistslistmodelex.h"

#include "athlete.h"
#include "athletesbiz.h"
#include "dbsession.h"
#include "groupslistmodelex.h"
#include "printer.h"
#include "race.h"
#include "runningrace.h"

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
            entry->setIdStartingList(newRowId());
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
        printFailure(entry);
        return false;
    }
}

// The printed line takes the bib in place of its one placeholder; a
// translation that lost or changed the placeholder falls back to the original.
void StartingListsListModelEx::printFailure(const StartingListPtr &entry)
{
    if (!m_race || !m_race->printer)
        return;
    static const QString Placeholder = QStringLiteral("%lld");
    QString format = tr("Failed to add N.%lld");
    if (format.count(Placeholder) != 1 || format.count(QLatin1Char('%')) != 1)
        format = QStringLiteral("Failed to add N.%lld");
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

} // namespace Vq::Kov3::UI
