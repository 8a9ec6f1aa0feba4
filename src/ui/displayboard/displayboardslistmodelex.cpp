#include "displayboardslistmodelex.h"

#include "dbsession.h"
#include "displayboard.h"
#include "kovnet.h"
#include "modelsql.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "utils.h"
#include "vqexception.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>

namespace Vq::Kov3::UI {

using Entities::Displayboard;

namespace {

// A board-row file is a few hundred bytes; anything much larger is no such file.
constexpr qint64 MaxBoardRowsFileBytes = 1024 * 1024;
constexpr qlonglong MinAskedData = 1;
constexpr qlonglong MaxAskedData = 999;

bool isNullArgument(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

} // namespace

DisplayboardsListModelEx::DisplayboardsListModelEx(RunningRace *race, RunningDisplayboard *displayboard,
                                                   QObject *parent)
    : Biz::DisplayboardsListModel(parent, Loader(), false)
    , m_race(race)
    , m_displayboard(displayboard)
{
    m_loader = [this] { return m_race ? m_biz.listFilter(m_race->getIdRace()) : ListType(); };
    refresh();
}

DisplayboardsListModelEx::~DisplayboardsListModelEx() = default;

// ---- roles ----

QHash<int, QByteArray> DisplayboardsListModelEx::roleNames() const
{
    QHash<int, QByteArray> names = Base::roleNames();
    names.insert(DisplayTypeRole, QByteArrayLiteral("DisplayType"));
    names.insert(NumberRole, QByteArrayLiteral("Number"));
    names.insert(VisualizationRole, QByteArrayLiteral("Visualization"));
    return names;
}

QVariant DisplayboardsListModelEx::data(const QModelIndex &index, int role) const
{
    if (role < DisplayTypeRole || role > VisualizationRole)
        return Base::data(index, role);
    try {
        QMutexLocker locker(&m_lock);
        const BoardRowPtr row = at(index.row());
        return row && index.column() == 0 ? describeRow(*row, role) : QVariant();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return QVariant();
    }
}

// Asks the row's catalogue function; a stored id the catalogue lacks answers nothing.
QVariant DisplayboardsListModelEx::describeRow(const Displayboard &row, int role) const
{
    RunningDisplayboard *board = m_displayboard.data();
    const qlonglong id = row.getDisplayboardIndex();
    if (!board || id < 0 || id > Exchange::MaxCatalogueId)
        return QVariant();
    const auto found = board->catalogue.constFind(unsigned(id));
    if (found == board->catalogue.constEnd() || !found.value())
        return QVariant();
    const auto ask = [&](int operation) {
        DisplayboardCommand query;
        query.operation = operation;
        return found.value()(query, unsigned(row.getRowIndex()));
    };
    switch (role) {
    case DisplayTypeRole: return ask(DisplayboardOperation::BoardModel);
    case NumberRole: return ask(DisplayboardOperation::Number);
    default: {
        const QVariant withData = ask(DisplayboardOperation::NameWithData);
        return withData.isValid() ? withData : ask(DisplayboardOperation::Name);
    }
    }
}

bool DisplayboardsListModelEx::clear()
{
    try {
        storeRows({});
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

// ---- the settings pages ----

bool DisplayboardsListModelEx::set(const QVariant &row, const QVariant &displayboardIndex, const QVariant &data)
{
    try {
        if (isNullArgument(row) && isNullArgument(displayboardIndex))
            return true;
        if (!m_race)
            throw Exceptions::VqException(QStringLiteral("No race is open"));
        boost::optional<qlonglong> function;
        if (!isNullArgument(displayboardIndex)) {
            bool ok = false;
            function = displayboardIndex.toLongLong(&ok);
            if (!ok || *function < 0 || *function > Exchange::MaxCatalogueId)
                throw Exceptions::VqException(
                    QStringLiteral("%1 is no display function").arg(displayboardIndex.toString().left(20)));
        }
        // The operator's value; a null one is no value, as the page passes it.
        boost::optional<qlonglong> asked;
        if (!isNullArgument(data)) {
            bool ok = false;
            asked = data.toLongLong(&ok);
            if (!ok || *asked < MinAskedData || *asked > MaxAskedData)
                throw Exceptions::VqException(QStringLiteral("The value %1 is outside %2-%3")
                                                  .arg(data.toString().left(20))
                                                  .arg(MinAskedData)
                                                  .arg(MaxAskedData));
        }
        qlonglong address = 0;
        if (isNullArgument(row)) {
            address = getFreeRowIndex();
            if (address > Exchange::MaxBoardRowIndex)
                throw Exceptions::VqException(QStringLiteral("All sixteen board rows are in use"));
        } else {
            bool ok = false;
            address = row.toLongLong(&ok);
            if (!ok || address < 0 || address > Exchange::MaxBoardRowIndex)
                throw Exceptions::VqException(
                    QStringLiteral("%1 is no board row 0-15").arg(row.toString().left(20)));
            if (const BoardRowPtr current = getRow(int(address))) {
                if (!function) {
                    remove(current);
                    return true;
                }
                const BoardRowPtr changed = BoardRowPtr::create(current->getIdDisplayboard());
                changed->setRowIndex(current->getRowIndex());
                changed->setDisplayboardIndex(*function);
                changed->setIPAddress(current->getIPAddress());
                changed->setData(asked);
                changed->setIdRace(m_race->getRace());
                update(changed);
                return true;
            }
            if (!function)
                return true;
        }
        const BoardRowPtr added = BoardRowPtr::create(Exchange::newId());
        added->setRowIndex(address);
        added->setDisplayboardIndex(*function);
        added->setData(asked);
        added->setIdRace(m_race->getRace());
        add(added);
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool DisplayboardsListModelEx::checkSameRow() const
{
    QMutexLocker locker(&m_lock);
    QSet<qlonglong> seen;
    for (const BoardRowPtr &row : m_rows) {
        if (seen.contains(row->getRowIndex()))
            return true;
        seen.insert(row->getRowIndex());
    }
    return false;
}

bool DisplayboardsListModelEx::checkSameIPAddress() const
{
    QMutexLocker locker(&m_lock);
    QSet<QString> seen;
    for (const BoardRowPtr &row : m_rows) {
        const QString address = row->getIPAddress_();
        if (address.isEmpty())
            continue;
        if (seen.contains(address))
            return true;
        seen.insert(address);
    }
    return false;
}

QVariantMap DisplayboardsListModelEx::getData(int rowIndex) const
{
    QVariantMap values;
    QMutexLocker locker(&m_lock);
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i)->getRowIndex() != rowIndex)
            continue;
        const QModelIndex at = index(i, 0);
        const QHash<int, QByteArray> names = roleNames();
        for (auto it = names.begin(); it != names.end(); ++it)
            values.insert(QString::fromUtf8(it.value()), data(at, it.key()));
        break;
    }
    return values;
}

int DisplayboardsListModelEx::getFreeRowIndex() const
{
    QMutexLocker locker(&m_lock);
    if (m_rows.isEmpty())
        return 0;
    QSet<qlonglong> used;
    qlonglong highest = 0;
    for (const BoardRowPtr &row : m_rows) {
        used.insert(row->getRowIndex());
        highest = qMax(highest, row->getRowIndex());
    }
    const qlonglong next = highest + 1;
    if (next <= Exchange::MaxBoardRowIndex)
        return int(next);
    for (int address = 0; address <= Exchange::MaxBoardRowIndex; ++address) {
        if (!used.contains(address))
            return address;
    }
    return int(qMin<qlonglong>(next, Exchange::MaxBoardRowIndex + 1));
}

void DisplayboardsListModelEx::sendNetData()
{
    if (KovNet *net = m_race ? m_race->getNet() : nullptr)
        net->publish(this, [](DisplayboardsListModelEx *model) { return model->convertToJSonString(true); });
}

bool DisplayboardsListModelEx::exportToFile(const QString &fileName)
{
    try {
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        const QByteArray text = convertToJSonString(false).toUtf8();
        if (file.write(text) != text.size())
            return false;
        return file.commit();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool DisplayboardsListModelEx::importFromFile(const QString &fileName)
{
    try {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        if (file.size() > MaxBoardRowsFileBytes)
            throw Exceptions::VqException(QStringLiteral("%1 is too large for a board-row file").arg(fileName));
        const QByteArray text = file.read(MaxBoardRowsFileBytes + 1);
        file.close();
        const QList<Exchange::BoardRowRecord> records = Exchange::readBoardRowsMessage(text);
        RunningDisplayboard *board = m_displayboard.data();
        const bool hadZelk = board && board->hasZelk();
        const bool hadOsm6 = board && board->hasOSM6();
        storeRows(records);
        if (board) {
            board->recreateBdispFunctions();
            board->checkSelectedDisplayboards(board->hasZelk() != hadZelk || board->hasOSM6() != hadOsm6);
        }
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

// ---- other parts of the program ----

DisplayboardsListModelEx::BoardRowPtr DisplayboardsListModelEx::getRow(int rowIndex) const
{
    QMutexLocker locker(&m_lock);
    for (const BoardRowPtr &row : m_rows) {
        if (row->getRowIndex() == rowIndex)
            return row;
    }
    return BoardRowPtr();
}

bool DisplayboardsListModelEx::loadFromIdRace(const QVariant &idRace)
{
    try {
        resetRows(m_biz.listFilter(idRace));
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

void DisplayboardsListModelEx::saveListToDatabase()
{
    try {
        QList<Exchange::BoardRowRecord> records;
        {
            QMutexLocker locker(&m_lock);
            for (const BoardRowPtr &row : m_rows)
                records.append(recordOf(*row));
        }
        storeRows(records);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

Exchange::BoardRowRecord DisplayboardsListModelEx::recordOf(const Displayboard &row) const
{
    Exchange::BoardRowRecord record;
    record.id = row.getIdDisplayboard().toString();
    record.rowIndex = row.getRowIndex();
    record.displayboardIndex = row.getDisplayboardIndex();
    record.ipAddress = row.getIPAddress();
    record.data = row.getData();
    return record;
}

QString DisplayboardsListModelEx::convertToJSonString(bool framed) const
{
    try {
        QJsonArray rows;
        {
            QMutexLocker locker(&m_lock);
            for (const BoardRowPtr &row : m_rows)
                rows.append(Exchange::boardRowJson(recordOf(*row)));
        }
        return Utils::createJsonData(QStringLiteral("Displayboards"), QString(), QString(), rows, framed);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return QString();
    }
}

bool DisplayboardsListModelEx::parseNetData(const QString &text)
{
    try {
        return applyRecords(Exchange::readBoardRowsMessage(text.toUtf8())) == Applied::Stored;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool DisplayboardsListModelEx::convertJSonArray(const QJsonArray &rows)
{
    return applyRows(rows) == Applied::Stored;
}

DisplayboardsListModelEx::Applied DisplayboardsListModelEx::applyRows(const QJsonArray &rows)
{
    QList<Exchange::BoardRowRecord> records;
    try {
        records = Exchange::readBoardRows(rows);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return Applied::Refused;
    }
    return applyRecords(records);
}

DisplayboardsListModelEx::Applied DisplayboardsListModelEx::applyRecords(const QList<Exchange::BoardRowRecord> &records)
{
    try {
        storeRows(records);
        return Applied::Stored;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return Applied::Failed;
    }
}

void DisplayboardsListModelEx::storeRows(const QList<Exchange::BoardRowRecord> &records)
{
    if (!m_race)
        throw Exceptions::VqException(QStringLiteral("No race is open"));
    const QVariant idRace = m_race->getIdRace();
    {
        QMutexLocker locker(&m_lock);
        Dal_QxORM::DbSession session;
        QSqlDatabase &db = *session.database();
        QSet<QString> listed;
        for (const Exchange::BoardRowRecord &record : records)
            listed.insert(record.id);
        QList<QVariant> stored;
        execSql(db, QStringLiteral("SELECT idDisplayboard FROM Displayboards WHERE idRace = :idRace"),
                {{QStringLiteral(":idRace"), idRace}}, &stored);
        for (const QVariant &id : stored) {
            if (!listed.contains(id.toString()))
                execSql(db, QStringLiteral("DELETE FROM Displayboards WHERE idDisplayboard = :id"),
                        {{QStringLiteral(":id"), id}});
        }
        for (const Exchange::BoardRowRecord &record : records) {
            QList<QVariant> owner;
            execSql(db, QStringLiteral("SELECT idRace FROM Displayboards WHERE idDisplayboard = :id"),
                    {{QStringLiteral(":id"), record.id}}, &owner);
            // A row of another race of the file stays that race's: this race
            // gets a copy under a new id (a preset saved by one race and loaded
            // into another of the same file).
            const bool ours = !owner.isEmpty() && owner.first().toString() == idRace.toString();
            const BoardRowPtr row = BoardRowPtr::create(owner.isEmpty() || ours ? record.id : Exchange::newId());
            row->setRowIndex(record.rowIndex);
            row->setDisplayboardIndex(record.displayboardIndex);
            row->setIPAddress(record.ipAddress);
            row->setData(record.data);
            row->setIdRace(m_race->getRace());
            if (ours)
                m_biz.update(row);
            else
                m_biz.add(row);
        }
        session.commit();
    }
    refresh();
}

} // namespace Vq::Kov3::UI
