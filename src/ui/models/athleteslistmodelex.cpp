#include "athleteslistmodelex.h"

#include "application.h"
#include "athletes.pb.h"
#include "exchangerecords.h"
#include "kovnet.h"
#include "protobuf_envelope.pb.h"
#include "rankingslistmodelex.h"
#include "resultslistmodel.h"
#include "utils.h"

#include "modelsql.h"
#include "modelvalues.h"
#include "dbsession.h"
#include "race.h"
#include "runningrace.h"
#include "startinglist.h"
#include "startinglistslistmodelex.h"

#include <QPointer>
#include <QSet>

namespace Vq::Kov3::UI {

using Entities::Athlete;

namespace {

using AthleteText = boost::optional<QString> (Athlete::*)() const;
using AthleteTextSetter = void (Athlete::*)(const boost::optional<QString> &);

// The record's texts in Exchange::AthleteRecord::TextKeys order.
const std::array<std::pair<AthleteText, AthleteTextSetter>, Exchange::AthleteRecord::TextCount> AthleteTexts = {{
    {&Athlete::getSurname, &Athlete::setSurname},
    {&Athlete::getName, &Athlete::setName},
    {&Athlete::getAuxiliaryName, &Athlete::setAuxiliaryName},
    {&Athlete::getNation, &Athlete::setNation},
    {&Athlete::getSex, &Athlete::setSex},
    {&Athlete::getBirthDate, &Athlete::setBirthDate},
    {&Athlete::getCategory, &Athlete::setCategory},
    {&Athlete::getGroupName, &Athlete::setGroupName},
    {&Athlete::getClub, &Athlete::setClub},
    {&Athlete::getCode, &Athlete::setCode},
    {&Athlete::getNotes, &Athlete::setNotes},
}};

Exchange::AthleteRecord athleteRecordOf(const Athlete &athlete)
{
    Exchange::AthleteRecord record;
    record.id = athlete.getIdAthlete().toString();
    record.bibNumber = athlete.getBibNumber();
    for (int t = 0; t < Exchange::AthleteRecord::TextCount; ++t)
        record.texts[t] = (athlete.*AthleteTexts[t].first)();
    return record;
}

QSharedPointer<Athlete> athleteOfRecord(const Exchange::AthleteRecord &record, const RunningRace &race)
{
    auto athlete = QSharedPointer<Athlete>::create(QVariant(record.id));
    athlete->setIdRace(race.getRace());
    athlete->setBibNumber(record.bibNumber);
    for (int t = 0; t < Exchange::AthleteRecord::TextCount; ++t)
        (athlete.get()->*AthleteTexts[t].second)(record.texts[t]);
    return athlete;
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
        locker.unlock();
        resetRows(fresh);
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
        // Rows loaded from another race of the file move to this one.
        storeAthletes(copy, true, true);
        locker.unlock();
        refresh();
        refreshStartingLists();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        refresh();
    }
}

// Athletes are updated or added by id, never deleted and added again, so the
// starting-list entries that link them stay; when replacing, an athlete of
// the race that the list lacks is deleted after its entries lost the link to
// it. An id that another race of the file holds moves to this race when
// taking over is asked for, and is refused otherwise.
void AthletesListModelEx::storeAthletes(const ListType &athletes, bool replace, bool takeOver)
{
    if (!m_race)
        throw Exceptions::VqException(QStringLiteral("No race is open"));
    const QVariant idRace = m_race->getIdRace();
    Dal_QxORM::DbSession session;
    QSqlDatabase &db = *session.database();
    if (replace) {
        QSet<QString> listed;
        for (const AthletePtr &athlete : athletes)
            listed.insert(athlete->getKey());
        QList<QVariant> stored;
        execSql(db, QStringLiteral("SELECT idAthlete FROM Athletes WHERE idRace = :idRace"),
                {{QStringLiteral(":idRace"), idRace}}, &stored);
        for (const QVariant &id : stored) {
            if (listed.contains(id.toString()))
                continue;
            const QVariantMap byId{{QStringLiteral(":id"), id}};
            execSql(db, QStringLiteral("UPDATE StartingLists SET idAthlete = NULL WHERE idAthlete = :id"), byId);
            execSql(db, QStringLiteral("DELETE FROM Athletes WHERE idAthlete = :id"), byId);
        }
    }
    for (const AthletePtr &athlete : athletes) {
        QList<QVariant> owner;
        execSql(db, QStringLiteral("SELECT idRace FROM Athletes WHERE idAthlete = :id"),
                {{QStringLiteral(":id"), athlete->getIdAthlete()}}, &owner);
        if (!takeOver && !owner.isEmpty() && owner.first().toString() != idRace.toString())
            throw Exceptions::VqException(
                QStringLiteral("The athlete %1 belongs to another race").arg(athlete->getIdAthlete().toString()));
        athlete->setIdRace(m_race->getRace());
        if (owner.isEmpty())
            m_biz.add(athlete);
        else
            m_biz.update(athlete);
    }
    session.commit();
}

bool AthletesListModelEx::applyReceived(const ListType &athletes, bool replace)
{
    {
        QMutexLocker locker(&m_lock);
        storeAthletes(athletes, replace, false);
    }
    refresh();
    // The swimming program shows its own athlete columns.
    if (m_race->getProgramKind() != 5) {
        refreshStartingLists();
        if (m_race->getRealTimeRankingModel())
            m_race->getRealTimeRankingModel()->redoRanking(true, false);
    }
    if (m_race->resultsModel)
        m_race->resultsModel->refreshAthleteList();
    return true;
}

QString AthletesListModelEx::convertToJSonString(bool framed)
{
    try {
        QJsonArray data;
        {
            QMutexLocker locker(&m_lock);
            for (const AthletePtr &athlete : std::as_const(m_rows))
                data.append(Exchange::athleteJson(athleteRecordOf(*athlete)));
        }
        return Utils::createJsonData(QStringLiteral("Athletes"), QStringLiteral(""), QString(), data, framed);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return QString();
    }
}

bool AthletesListModelEx::convertJSonArray(const QJsonArray &array)
{
    try {
        if (!m_race)
            throw Exceptions::VqException(QStringLiteral("No race is open"));
        const QList<Exchange::AthleteRecord> records = Exchange::readAthletes(array);
        // An empty list is no order to delete every athlete.
        if (records.isEmpty()) {
            qInfo().noquote() << QStringLiteral("An empty athlete list changes nothing");
            return true;
        }
        ListType athletes;
        for (const Exchange::AthleteRecord &record : records)
            athletes.append(athleteOfRecord(record, *m_race));
        return applyReceived(athletes, true);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool AthletesListModelEx::convertProtobufToAthletes(
    const google::protobuf::RepeatedPtrField<protoKov3::Athlete> &athletes, bool clearData)
{
    try {
        if (!m_race)
            throw Exceptions::VqException(QStringLiteral("No race is open"));
        Exchange::checkCount(athletes.size());
        ListType list;
        for (int i = 0; i < athletes.size(); ++i)
            list.append(athleteOfRecord(Exchange::readAthlete(athletes.Get(i), i), *m_race));
        if (list.isEmpty() && !clearData)
            return true;
        return applyReceived(list, clearData);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

void AthletesListModelEx::convertToProtobuf(protoKov3::Athletes &message)
{
    QMutexLocker locker(&m_lock);
    for (const AthletePtr &athlete : std::as_const(m_rows))
        Exchange::writeAthlete(athleteRecordOf(*athlete), *message.add_athletes());
}

bool AthletesListModelEx::replaceByBib(const ListType &athletes)
{
    if (!inModelThread()) {
        bool done = false;
        QMetaObject::invokeMethod(this, [&] { done = replaceByBib(athletes); }, Qt::BlockingQueuedConnection);
        return done;
    }
    try {
        if (!m_race)
            throw Exceptions::VqException(QStringLiteral("No race is open"));
        QMultiHash<qlonglong, AthletePtr> stored;
        for (const AthletePtr &athlete : m_biz.listFilter(m_race->getIdRace())) {
            if (athlete->getBibNumber())
                stored.insert(*athlete->getBibNumber(), athlete);
        }
        ListType list;
        list.reserve(athletes.size());
        for (const AthletePtr &received : athletes) {
            const auto found = stored.find(received->getBibNumber().value_or(-1));
            if (found == stored.end()) {
                received->setIdAthlete(Application::generateGUID());
                received->setIdRace(m_race->getRace());
                list.append(received);
                continue;
            }
            const AthletePtr athlete = found.value();
            stored.erase(found);
            athlete->setNation(received->getNation());
            athlete->setSurname(received->getSurname());
            athlete->setName(received->getName());
            list.append(athlete);
        }
        const bool done = applyReceived(list, true);
        sendNetData();
        return done;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

void AthletesListModelEx::sendNetData()
{
    if (KovNet *net = m_race ? m_race->getNet() : nullptr)
        net->publish(this, [](AthletesListModelEx *model) { return model->convertToJSonString(true); });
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
