#include "kovnetlistmodel.h"

#include "kovnet.h"
#include "runningrace.h"
#include "vqexception.h"

namespace Vq::Kov3::UI {

KovNetListModel::KovNetListModel(RunningRace *race, QObject *parent)
    : QAbstractListModel(parent)
    , m_race(race)
{
}

KovNetListModel::~KovNetListModel() = default;

KovNetPeer KovNetListModel::peerOf(const QVariantMap &map)
{
    KovNetPeer peer;
    peer.name = map.value(QStringLiteral("Name")).toString();
    peer.isConnected = map.value(QStringLiteral("IsConnected")).toBool();
    peer.endPoint = map.value(QStringLiteral("EndPoint")).toString();
    peer.bytesReceived = map.value(QStringLiteral("BytesReceived")).toInt();
    return peer;
}

int KovNetListModel::indexOfName(const QString &name) const
{
    for (int i = 0; i < m_peers.size(); ++i) {
        if (m_peers.at(i).name == name)
            return i;
    }
    return -1;
}

int KovNetListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    QMutexLocker locker(&m_lock);
    return int(m_peers.size());
}

QVariant KovNetListModel::data(const QModelIndex &index, int role) const
{
    QMutexLocker locker(&m_lock);
    const int row = index.row();
    if (row < 0 || row >= m_peers.size())
        return {};
    const KovNetPeer &peer = m_peers.at(row);
    switch (role) {
    case NameRole: {
        const int dash = int(peer.name.indexOf(QLatin1Char('-')));
        return dash < 0 ? peer.name : peer.name.mid(dash + 1);
    }
    case IsConnectedRole:
        return peer.isConnected;
    case EndPointRole: {
        const int colon = int(peer.endPoint.lastIndexOf(QLatin1Char(':')));
        QString text = colon < 0 ? peer.endPoint : peer.endPoint.left(colon);
        if (peer.endPoint.startsWith(QLatin1String("tcp://")))
            text.remove(0, 6);
        return text;
    }
    case BytesReceivedRole:
        return peer.bytesReceived;
    default:
        return {};
    }
}

QHash<int, QByteArray> KovNetListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(NameRole, "Name");
    names.insert(IsConnectedRole, "IsConnected");
    names.insert(EndPointRole, "EndPoint");
    names.insert(BytesReceivedRole, "BytesReceived");
    return names;
}

void KovNetListModel::insert(int row, const KovNetPeer &entity)
{
    QMutexLocker locker(&m_lock);
    if (row < 0 || row > m_peers.size())
        return;
    beginInsertRows(QModelIndex(), row, row);
    m_peers.insert(row, entity);
    endInsertRows();
    const int last = int(m_peers.size()) - 1;
    locker.unlock();
    Q_EMIT dataChanged(index(row), index(last));
}

void KovNetListModel::add(const KovNetPeer &entity)
{
    QMutexLocker locker(&m_lock);
    const int row = int(m_peers.size());
    beginInsertRows(QModelIndex(), row, row);
    m_peers.append(entity);
    endInsertRows();
    locker.unlock();
    Q_EMIT dataChanged(index(row), index(row));
}

void KovNetListModel::update(const KovNetPeer &entity)
{
    QMutexLocker locker(&m_lock);
    int row = indexOfName(entity.name);
    if (row < 0) {
        row = int(m_peers.size());
        beginInsertRows(QModelIndex(), row, row);
        m_peers.append(entity);
        endInsertRows();
    } else {
        m_peers[row] = entity;
    }
    locker.unlock();
    Q_EMIT dataChanged(index(row), index(row));
}

void KovNetListModel::remove(const KovNetPeer &entity)
{
    try {
        QMutexLocker locker(&m_lock);
        const int row = indexOfName(entity.name);
        if (row < 0)
            return;
        beginRemoveRows(QModelIndex(), row, row);
        m_peers.removeAt(row);
        endRemoveRows();
        const int last = int(m_peers.size()) - 1;
        locker.unlock();
        if (last >= row)
            Q_EMIT dataChanged(index(row), index(last));
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        throw;
    }
}

bool KovNetListModel::empty() const
{
    QMutexLocker locker(&m_lock);
    return m_peers.isEmpty();
}

bool KovNetListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    Q_UNUSED(parent)
    try {
        if (row < 0 || count < 1)
            return true;
        QMutexLocker locker(&m_lock);
        const int size = int(m_peers.size());
        if (row >= size)
            return true;
        const int last = std::min(row + count, size) - 1;
        beginRemoveRows(QModelIndex(), row, last);
        m_peers.erase(m_peers.begin() + row, m_peers.begin() + last + 1);
        endRemoveRows();
        const int remaining = int(m_peers.size());
        locker.unlock();
        const int changedLast = std::min(row + count - 1, remaining - 1);
        if (changedLast >= row)
            Q_EMIT dataChanged(index(row), index(changedLast));
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool KovNetListModel::clear()
{
    try {
        QMutexLocker locker(&m_lock);
        if (m_peers.isEmpty())
            return true;
        beginRemoveRows(QModelIndex(), 0, int(m_peers.size()) - 1);
        m_peers.clear();
        endRemoveRows();
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

void KovNetListModel::refresh()
{
    // The link's lock first, never while this model's is held.
    const QVariantList peers = (m_race && m_race->getNet()) ? m_race->getNet()->getKovNetList() : QVariantList();
    QMutexLocker locker(&m_lock);
    for (int row = 0; row < m_peers.size();) {
        const QString name = m_peers.at(row).name;
        const bool listed = std::any_of(peers.cbegin(), peers.cend(), [&name](const QVariant &peer) {
            return peer.toMap().value(QStringLiteral("Name")).toString() == name;
        });
        if (listed)
            ++row;
        else
            remove(KovNetPeer(m_peers.at(row)));
    }
    for (const QVariant &peer : peers)
        update(peerOf(peer.toMap()));
}

} // namespace Vq::Kov3::UI
