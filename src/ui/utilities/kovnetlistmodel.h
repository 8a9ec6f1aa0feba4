#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QRecursiveMutex>
#include <QVariant>

namespace Vq::Kov3::UI {

class RunningRace;

// One peer of the mirroring link; two peers are the same when their names are.
struct KovNetPeer
{
    QString name;
    bool isConnected = false;
    QString endPoint;
    int bytesReceived = 0;
};

// The peers of the mirroring link, for a screen that shows who is connected;
// refresh() rebuilds the rows from the race's link.
class KovNetListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles { NameRole = Qt::UserRole, IsConnectedRole, EndPointRole, BytesReceivedRole };

    explicit KovNetListModel(RunningRace *race, QObject *parent = nullptr);
    ~KovNetListModel() override;

    RunningRace *race() const { return m_race; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    Q_INVOKABLE bool removeRows(int row, int count, const QModelIndex &parent) override;
    Q_INVOKABLE bool removeRows(int row, int count) { return removeRows(row, count, QModelIndex()); }

    void insert(int row, const KovNetPeer &entity);
    void add(const KovNetPeer &entity);
    void update(const KovNetPeer &entity);
    void remove(const KovNetPeer &entity);
    Q_INVOKABLE void insert(int row, const QVariantMap &entity) { insert(row, peerOf(entity)); }
    Q_INVOKABLE void add(const QVariantMap &entity) { add(peerOf(entity)); }
    Q_INVOKABLE void update(const QVariantMap &entity) { update(peerOf(entity)); }
    Q_INVOKABLE bool empty() const;
    Q_INVOKABLE bool clear();
    Q_INVOKABLE void refresh();

    static KovNetPeer peerOf(const QVariantMap &map);

private:
    int indexOfName(const QString &name) const;

    RunningRace *m_race;
    QList<KovNetPeer> m_peers;
    mutable QRecursiveMutex m_lock;
};

} // namespace Vq::Kov3::UI
