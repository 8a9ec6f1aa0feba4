#include "groupbibslistmodelex.h"

#include "athletes.pb.h"
#include "dbsession.h"
#include "groupsbiz.h"
#include "kovnet.h"
#include "modelsql.h"
#include "modelvalues.h"
#include "utils.h"
#include "groupslistmodelex.h"
#include "runningrace.h"

#include <QJsonDocument>
#include <QPointer>

namespace Vq::Kov3::UI {

using Entities::GroupBib;

namespace {

Exchange::GroupBibRecord groupBibRecordOf(const GroupBib &range)
{
    Exchange::GroupBibRecord record;
    record.id = range.getIdGroupBib().toString();
    if (range.getIdGroup())
        record.idGroup = range.getIdGroup()->getIdGroup().toString();
    record.bibFrom = range.getBibFrom();
    record.bibTo = range.getBibTo();
    return record;
}

} // namespace

GroupBibsListModelEx::GroupBibsListModelEx(RunningRace *race, QObject *parent)
    : Biz::GroupBibsListModel(parent, Loader(), false)
    , m_race(race)
{
    m_loader = [this] { return m_biz.listFilter(m_race ? m_race->getIdRace() : QVariant()); };
    refresh();
}

GroupBibsListModelEx::~GroupBibsListModelEx() = default;

QVariant GroupBibsListModelEx::data(const QModelIndex &index, int role) const
{
    if (role != BibFromRole && role != BibToRole)
        return Biz::GroupBibsListModel::data(index, role);
    QMutexLocker locker(&m_lock);
    if (index.row() < 0 || index.row() >= m_rows.size() || index.column() != 0)
        return QVariant();
    const GroupBibPtr &range = m_rows.at(index.row());
    const qlonglong bound = role == BibFromRole ? range->getBibFrom() : range->getBibTo();
    return bound == -1 ? QVariant() : QVariant(bound);
}

bool GroupBibsListModelEx::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != BibFromRole && role != BibToRole)
        return Biz::GroupBibsListModel::setData(index, value, role);
    try {
        QMutexLocker locker(&m_lock);
        if (index.row() < 0 || index.row() >= m_rows.size() || index.column() != 0)
            return false;
        const GroupBibPtr range = m_rows.at(index.row());
        const bool from = role == BibFromRole;
        const qlonglong current = from ? range->getBibFrom() : range->getBibTo();
        // A bound of 0 is always written again.
        if (current != 0 && sameNumber(value, current))
            return true;
        const qlonglong next = isNullValue(value) ? -1 : value.toLongLong();
        if (from)
            range->setBibFrom(next);
        else
            range->setBibTo(next);
        try {
            m_biz.update(range);
        } catch (...) {
            if (from)
                range->setBibFrom(current);
            else
                range->setBibTo(current);
            throw;
        }
        locker.unlock();
        announceChanged(range->getKey());
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

GroupBibsListModelEx::GroupBibPtr GroupBibsListModelEx::add(GroupBibPtr entity)
{
    try {
        QMutexLocker locker(&m_lock);
        const GroupBibPtr stored = m_biz.add(entity);
        const GroupBibPtr readBack = stored ? m_biz.getSingle(stored->getIdGroupBib(), true) : GroupBibPtr();
        if (!readBack)
            throw Exceptions::VqException(QStringLiteral("The stored range could not be read back"));
        locker.unlock();
        postAdded(readBack);
        return readBack;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return GroupBibPtr();
    }
}

GroupBibsListModelEx::GroupBibPtr GroupBibsListModelEx::update(GroupBibPtr entity)
{
    try {
        if (!entity)
            return GroupBibPtr();
        QMutexLocker locker(&m_lock);
        m_biz.update(entity);
        const GroupBibPtr readBack = m_biz.getSingle(entity->getIdGroupBib(), true);
        if (!readBack)
            throw Exceptions::VqException(QStringLiteral("The stored range could not be read back"));
        locker.unlock();
        // A range no row holds is stored all the same; the rows stay as they are.
        postUpdated(readBack);
        return readBack;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return GroupBibPtr();
    }
}

GroupBibsListModelEx::GroupBibPtr GroupBibsListModelEx::addEntity(GroupBibPtr entity)
{
    if (inModelThread())
        return add(entity);
    // The caller waits while the model's thread stores and appends.
    GroupBibPtr result;
    QMetaObject::invokeMethod(
        this, [&] { result = add(entity); }, Qt::BlockingQueuedConnection);
    return result;
}

bool GroupBibsListModelEx::loadFromIdRace(const QVariant &idRace)
{
    try {
        QMutexLocker locker(&m_lock);
        // Loaded before the reset begins: a failure leaves the rows and views alone.
        ListType fresh = m_biz.listFilter(idRace);
        locker.unlock();
        resetRows(fresh);
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

// One transaction: a range that cannot be stored leaves the table as it was
// instead of half rewritten, and the rows are read again.
void GroupBibsListModelEx::saveListToDatabase()
{
    try {
        QMutexLocker locker(&m_lock);
        const ListType copy = m_rows;
        if (copy.isEmpty())
            return;
        {
            Dal_QxORM::DbSession session;
            m_biz.clear();
            for (const GroupBibPtr &range : copy)
                m_biz.add(range);
            session.commit();
        }
        locker.unlock();
        refresh();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        refresh();
    }
    // The groups' look-ups read the ranges they were loaded with.
    if (m_race && m_race->groupsModel)
        m_race->groupsModel->refresh();
}

void GroupBibsListModelEx::removeEmptyValues()
{
    try {
        m_biz.removeEmptyValues();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

// ---- exchange with other devices ----

QJsonArray GroupBibsListModelEx::convertToJSonArray(const QVariant &idGroup)
{
    try {
        QJsonArray data;
        const bool all = !idGroup.isValid() || idGroup.isNull();
        QMutexLocker locker(&m_lock);
        for (const GroupBibPtr &range : std::as_const(m_rows)) {
            const Exchange::GroupBibRecord record = groupBibRecordOf(*range);
            if (all || (record.idGroup && *record.idGroup == idGroup.toString()))
                data.append(Exchange::groupBibJson(record));
        }
        return data;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return QJsonArray();
    }
}

QString GroupBibsListModelEx::convertToJSonString(const QVariant &idGroup, bool framed)
{
    try {
        const QJsonArray data = convertToJSonArray(idGroup);
        if (idGroup.isValid() && !idGroup.isNull())
            return QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
        return Utils::createJsonData(QStringLiteral("GroupBibs"), QStringLiteral(""), QString(), data, framed);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return QString();
    }
}

bool GroupBibsListModelEx::storeReceived(const QList<Exchange::GroupBibRecord> &records,
                                         const Entities::EntityPtr<Entities::Group> &group)
{
    if (!m_race)
        throw Exceptions::VqException(QStringLiteral("No race is open"));
    const bool replace = !group;
    // An empty list is no order to delete every range.
    if (records.isEmpty())
        return true;
    const QVariant idRace = m_race->getIdRace();
    {
        QMutexLocker locker(&m_lock);
        Dal_QxORM::DbSession session;
        QSqlDatabase &db = *session.database();
        if (replace)
            execSql(db, QStringLiteral("DELETE FROM GroupBibs WHERE idGroup IN "
                                       "(SELECT idGroup FROM Groups WHERE idRace = :idRace)"),
                    {{QStringLiteral(":idRace"), idRace}});
        Entities::EntityPtr<Entities::Group> current = group;
        for (int i = 0; i < records.size(); ++i) {
            const Exchange::GroupBibRecord &record = records.at(i);
            if (record.idGroup && (!current || current->getIdGroup().toString() != *record.idGroup)) {
                QList<QVariant> owner;
                execSql(db, QStringLiteral("SELECT idRace FROM Groups WHERE idGroup = :id"),
                        {{QStringLiteral(":id"), *record.idGroup}}, &owner);
                if (owner.isEmpty() || owner.first().toString() != idRace.toString())
                    throw Exceptions::VqException(QStringLiteral("Bib range record %1: the race has no group %2")
                                                      .arg(i + 1)
                                                      .arg(record.idGroup->left(40)));
                current = Entities::EntityPtr<Entities::Group>::create(QVariant(*record.idGroup));
            }
            if (!current) {
                qWarning().noquote() << QStringLiteral("Bib range record %1 names no group: left out").arg(i + 1);
                continue;
            }
            auto range = GroupBibPtr::create(QVariant(record.id));
            range->setIdGroup(current);
            range->setBibFrom(record.bibFrom);
            range->setBibTo(record.bibTo);
            m_biz.add(range);
        }
        session.commit();
    }
    refresh();
    // The groups' look-ups read the ranges they were loaded with.
    if (m_race->groupsModel)
        m_race->groupsModel->refresh();
    return true;
}

bool GroupBibsListModelEx::convertJSonArray(const QJsonArray &records, Entities::EntityPtr<Entities::Group> group)
{
    try {
        return storeReceived(Exchange::readGroupBibs(records), group);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool GroupBibsListModelEx::convertProtobufToGroupBibs(
    const google::protobuf::RepeatedPtrField<protoKov3::GroupBib> &messages, Entities::EntityPtr<Entities::Group> group)
{
    try {
        Exchange::checkCount(messages.size());
        QList<Exchange::GroupBibRecord> records;
        for (int i = 0; i < messages.size(); ++i)
            records.append(Exchange::readGroupBib(messages.Get(i), i));
        return storeReceived(records, group);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

void GroupBibsListModelEx::sendNetData()
{
    if (KovNet *net = m_race ? m_race->getNet() : nullptr)
        net->publish(this, [](GroupBibsListModelEx *model) { return model->convertToJSonString(QVariant(), true); });
}

} // namespace Vq::Kov3::UI
