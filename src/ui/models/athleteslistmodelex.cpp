#include "athleteslistmodelex.h"

#include "modelvalues.h"
#include "dbsession.h"
#include "race.h"
#include "runningrace.h"
#include "startinglist.h"
#include "startinglistslistmodelex.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace Vq::Kov3::UI {

using Entities::Athlete;

namespace {

void exec(QSqlDatabase &db, const QString &sql, const QVariantMap &binds, QList<QVariant> *column = nullptr)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw Exceptions::VqException(sql + QStringLiteral(": ") + query.lastError().text());
    for (auto it = binds.begin(); it != binds.end(); ++it)
        query.bindValue(it.key(), it.value());
    if (!query.exec())
        throw Exceptions::VqException(sql + QStringLiteral(": ") + query.lastError().text());
    while (column && query.next())
        column->append(query.value(0));
}

} // namespace

AthletesListModelEx::AthletesListModelEx(RunningRace *race, QObject *parent)
    : Biz::AthletesListModel(parent, Loader(), false)
    , m_race(race)
{
    m_loader = [this] { return m_biz.listFilter(m_race ? m_race->getIdRace() : QVariant()); };
    refresh();
}

AthletesListModelEx::~AthletesListModelEx() = default;

QVariant AthletesListModelEx::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    if (role == BibNumberRole) {
        QMutexLocker locker(&m_lock);
        if (index.row() >= m_rows.size())
            return QVariant();
        const auto bib = m_rows.at(index.row())->getBibNumber();
        if (bib)
            return *bib == -1 ? QVariant() : QVariant(*bib);
    }
    return Biz::AthletesListModel::data(index, role);
}

bool AthletesListModelEx::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (index.row() < 0 || index.row() >= rowCount())
        return false;
    if (role != BibNumberRole)
        return Biz::AthletesListModel::setData(index, value, role);
    try {
        QMutexLocker locker(&m_lock);
        if (index.row() >= m_rows.size())
            return false;
        const AthletePtr athlete = m_rows.at(index.row());
        const auto before = athlete->getBibNumber();
        if (before && sameNumber(value, *before))
            return true;
        athlete->setBibNumber(isNullValue(value) ? qlonglong(-1) : value.toLongLong());
        try {
            m_biz.update(athlete);
        } catch (...) {
            athlete->setBibNumber(before);
            throw;
        }
        locker.unlock();
        announceChanged(athlete->getKey());
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

AthletesListModelEx::AthletePtr AthletesListModelEx::addEntity(AthletePtr athlete)
{
    AthletePtr result;
    const auto store = [&] {
        try {
            result = add(athlete);
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
        }
    };
    // From another thread the caller waits while the model's thread stores and appends.
    if (inModelThread())
        store();
    else
        QMetaObject::invokeMethod(this, store, Qt::BlockingQueuedConnection);
    return result;
}

AthletesListModelEx::AthletePtr AthletesListModelEx::athleteOf(uint bibNumber, boost::optional<uint> run)
{
    uint bib = bibNumber;
    // A Gundersen list gives out new start numbers and keeps the athlete's own bib in Aux.
    if (m_race && run && m_race->getProgramKind() == 0 && m_race->isGundersen() && m_race->startingListModel) {
        const auto entry = m_race->startingListModel->getElement(bibNumber, int(*run), boost::none);
        if (entry && entry->getAux())
            bib = uint(*entry->getAux());
    }
    return m_biz.getSingleByBib(m_race ? m_race->getIdRace() : QVariant(), int(bib), false);
}

AthletesListModelEx::AthletePtr AthletesListModelEx::getAthleteByBibNumber(uint bibNumber)
{
    try {
        return m_biz.getSingleByBib(m_race ? m_race->getIdRace() : QVariant(), int(bibNumber), false);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return AthletePtr();
    }
}

QString AthletesListModelEx::getNameByBibNumber(boost::optional<uint> bibNumber, boost::optional<uint> run)
{
    try {
        if (!bibNumber)
            return QString();
        const AthletePtr athlete = athleteOf(*bibNumber, run);
        if (!athlete)
            return QString();
        QString text;
        if (athlete->getSurname())
            text = athlete->getSurname()->toUpper() + QLatin1Char(' ');
        if (athlete->getName())
            text += *athlete->getName();
        return text.trimmed();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return QString();
    }
}

bool AthletesListModelEx::getNameByBibNumber(boost::optional<uint> bibNumber, boost::optional<uint> run,
                                             QString &name, QString &nation)
{
    name.clear();
    nation.clear();
    try {
        if (!bibNumber)
            return false;
        const AthletePtr athlete = athleteOf(*bibNumber, run);
        if (!athlete)
            return false;
        QString text;
        const QString surname = athlete->getSurname_();
        if (!surname.isEmpty())
            text = surname.toUpper() + QLatin1Char(' ');
        const QString given = athlete->getName_();
        if (!given.isEmpty())
            text += given.left(1).toUpper() + given.mid(1);
        name = text.trimmed();
        nation = athlete->getNation_();
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        name.clear();
        nation.clear();
        return false;
    }
}

QString AthletesListModelEx::getName(const QVariant &bibNumber)
{
    if (isNullValue(bibNumber))
        return QString();
    bool ok = false;
    const int bib = bibNumber.toInt(&ok);
    if (!ok || bib < 0)
        return QString();
    return getNameByBibNumber(uint(bib), boost::none);
}

bool AthletesListModelEx::isEmpty(const QVariant &idRace)
{
    try {
        QMutexLocker locker(&m_lock);
        return m_biz.isEmpty(idRace);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return true;
    }
}

bool AthletesListModelEx::loadFromIdRace(const QVariant &idRace)
{
    try {
        QMutexLocker locker(&m_lock);
        // Read before the reset begins: a failure leaves rows and views alone.
        ListType fresh = m_biz.listFilter(idRace);
        adopt(fresh);
        locker.unlock();
        inModelThreadDo([this, fresh]() mutable {
            QMutexLocker guard(&m_lock);
            beginResetModel();
            m_rows.swap(fresh);
            endResetModel();
        });
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

void AthletesListModelEx::saveListToDatabase()
{
    try {
        QMutexLocker locker(&m_lock);
        const ListType copy = m_rows;
        if (copy.isEmpty() || !m_race)
            return;
        const QVariant idRace = m_race->getIdRace();
        {
            Dal_QxORM::DbSession session;
            QSqlDatabase &db = *session.database();
            QSet<QString> listed;
            for (const AthletePtr &athlete : copy)
                listed.insert(athlete->getKey());
            QList<QVariant> stored;
            exec(db, QStringLiteral("SELECT idAthlete FROM Athletes WHERE idRace = :idRace"),
                 {{QStringLiteral(":idRace"), idRace}}, &stored);
            for (const QVariant &id : stored) {
                if (listed.contains(id.toString()))
                    continue;
                const QVariantMap byId{{QStringLiteral(":id"), id}};
                exec(db, QStringLiteral("UPDATE StartingLists SET idAthlete = NULL WHERE idAthlete = :id"), byId);
                exec(db, QStringLiteral("DELETE FROM Athletes WHERE idAthlete = :id"), byId);
            }
            for (const AthletePtr &athlete : copy) {
                athlete->setIdRace(m_race->getRace());
                if (m_biz.getSingle(athlete->getIdAthlete(), false))
                    m_biz.update(athlete);
                else
                    m_biz.add(athlete);
            }
            session.commit();
        }
        locker.unlock();
        refresh();
        refreshStartingLists();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        refresh();
    }
}

void AthletesListModelEx::refreshStartingLists()
{
    if (!m_race)
        return;
    for (StartingListsListModelEx *model : {m_race->startingListModel, m_race->nextStartingListModel}) {
        if (model)
            model->refresh();
    }
}

void AthletesListModelEx::removeEmptyValues()
{
    try {
        m_biz.removeEmptyValues();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

} // namespace Vq::Kov3::UI
