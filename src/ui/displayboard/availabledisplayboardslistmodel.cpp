#include "availabledisplayboardslistmodel.h"

#include "runningdisplayboard.h"
#include "runningrace.h"
#include "vqexception.h"

namespace Vq::Kov3::UI {

namespace Op = DisplayboardOperation;

AvailableDisplayboardsListModel::AvailableDisplayboardsListModel(RunningRace *race, RunningDisplayboard *displayboard,
                                                                 QObject *parent)
    : QAbstractListModel(parent)
    , m_race(race)
    , m_displayboard(displayboard)
{
}

AvailableDisplayboardsListModel::~AvailableDisplayboardsListModel() = default;

int AvailableDisplayboardsListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    QMutexLocker locker(&m_lock);
    return int(m_entries.size());
}

QHash<int, QByteArray> AvailableDisplayboardsListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IndexRole, QByteArrayLiteral("Index"));
    names.insert(TypeRole, QByteArrayLiteral("Type"));
    names.insert(InfoRole, QByteArrayLiteral("Info"));
    names.insert(NumberRole, QByteArrayLiteral("Number"));
    names.insert(VisualizationRole, QByteArrayLiteral("Visualization"));
    names.insert(VisualizationRow1Role, QByteArrayLiteral("VisualizationRow1"));
    names.insert(VisualizationRow2Role, QByteArrayLiteral("VisualizationRow2"));
    names.insert(AskDataRole, QByteArrayLiteral("AskData"));
    return names;
}

QVariant AvailableDisplayboardsListModel::data(const QModelIndex &index, int role) const
{
    QMutexLocker locker(&m_lock);
    if (index.row() < 0 || index.row() >= m_entries.size() || index.column() != 0)
        return QVariant();
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case IndexRole: return entry.index;
    case TypeRole: return entry.type;
    case InfoRole: return entry.info;
    case NumberRole: return entry.number;
    case VisualizationRole: return entry.visualization;
    case VisualizationRow1Role: return entry.visualizationRow1;
    case VisualizationRow2Role: return entry.visualizationRow2;
    case AskDataRole: return entry.askData;
    default: return QVariant();
    }
}

QVariant AvailableDisplayboardsListModel::ask(unsigned id, int operation, bool listQuery, unsigned row) const
{
    RunningDisplayboard *board = m_displayboard.data();
    if (!board)
        return QVariant();
    const auto found = board->catalogue.constFind(id);
    if (found == board->catalogue.constEnd() || !found.value())
        return QVariant();
    DisplayboardCommand query;
    query.operation = operation;
    query.listQuery = listQuery ? 1 : 0;
    return found.value()(query, row);
}

void AvailableDisplayboardsListModel::loadList(int row, int number, const QString &info)
{
    QList<Entry> entries;
    try {
        RunningDisplayboard *board = m_displayboard.data();
        // A snapshot: the walk does not depend on the catalogue staying as it is.
        const QMap<unsigned, DisplayboardFunction> catalogue = board ? board->catalogue
                                                                     : QMap<unsigned, DisplayboardFunction>();
        const QVariant programKind = m_race ? m_race->getProgramKind() : 255u;
        const unsigned boardRow = unsigned(qMax(row, 0));
        for (auto it = catalogue.begin(); it != catalogue.end(); ++it) {
            if (!it.value())
                continue;
            const auto query = [&](int operation) {
                DisplayboardCommand command;
                command.operation = operation;
                command.listQuery = 1;
                return it.value()(command, boardRow);
            };
            const QVariant programs = query(Op::ProgramKinds);
            if (!programs.isValid())
                continue;
            bool offered = false;
            for (const QVariant &kind : programs.toList()) {
                offered = offered || kind == programKind;
            }
            if (!offered)
                continue;
            Entry entry;
            entry.number = query(Op::Number).toInt();
            if (number == 0 || number != entry.number)
                continue;
            entry.info = query(Op::BoardModel).toString();
            if (info != entry.info)
                continue;
            entry.index = it.key();
            entry.type = query(Op::Kind).toString();
            entry.visualization = query(Op::Name).toString();
            entry.visualizationRow1 = query(Op::FirstSampleRow).toString();
            entry.visualizationRow2 = query(Op::SecondSampleRow).toString();
            entry.askData = query(Op::AskDataPrompt).toString();
            entries.append(entry);
        }
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    // The views learn of the new list by a reset, whatever they are attached to.
    QMutexLocker locker(&m_lock);
    beginResetModel();
    m_entries.swap(entries);
    endResetModel();
}

QString AvailableDisplayboardsListModel::askText(int index, int operation, int row, const char *function) const
{
    try {
        if (index < 0 || row < 0)
            return QString();
        QMutexLocker locker(&m_lock);
        return ask(unsigned(index), operation, false, unsigned(row)).toString();
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), function, __FILE__, __LINE__);
        return QString();
    }
}

QString AvailableDisplayboardsListModel::getDisplayboardVisualization(int index, int row)
{
    return askText(index, Op::Name, row, "Vq::Kov3::UI::AvailableDisplayboardsListModel::getDisplayboardVisualization");
}

QString AvailableDisplayboardsListModel::getDisplayboardVisualizationRow1(int index, int row)
{
    return askText(index, Op::FirstSampleRow, row,
                   "Vq::Kov3::UI::AvailableDisplayboardsListModel::getDisplayboardVisualizationRow1");
}

QString AvailableDisplayboardsListModel::getDisplayboardVisualizationRow2(int index, int row)
{
    return askText(index, Op::SecondSampleRow, row,
                   "Vq::Kov3::UI::AvailableDisplayboardsListModel::getDisplayboardVisualizationRow2");
}

QString AvailableDisplayboardsListModel::askDataRole(int index, int row)
{
    return askText(index, Op::AskDataPrompt, row, "Vq::Kov3::UI::AvailableDisplayboardsListModel::askDataRole");
}

QVariantMap AvailableDisplayboardsListModel::getData(int row) const
{
    QVariantMap values;
    const QHash<int, QByteArray> names = roleNames();
    const QModelIndex at = index(row, 0);
    for (auto it = names.begin(); it != names.end(); ++it)
        values.insert(QString::fromUtf8(it.value()), at.isValid() ? data(at, it.key()) : QVariant());
    return values;
}

} // namespace Vq::Kov3::UI
