#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QRecursiveMutex>
#include <QVariantMap>

namespace Vq::Kov3::UI {

class RunningRace;
class RunningDisplayboard;

// The catalogue functions the settings pages offer for a board row
// ("AvailableDisplayboardModel"): those offered for the open race's program,
// of the board's element count and board model, each described by the
// catalogue itself. Read-only for views.
class AvailableDisplayboardsListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        IndexRole = Qt::UserRole,
        TypeRole,
        InfoRole,
        NumberRole,
        VisualizationRole,
        VisualizationRow1Role,
        VisualizationRow2Role,
        AskDataRole
    };

    struct Entry
    {
        quint32 index = 0;
        QString type;
        QString info;
        qint32 number = 0;
        QString visualization;
        QString visualizationRow1;
        QString visualizationRow2;
        QString askData;
    };

    explicit AvailableDisplayboardsListModel(RunningRace *race, RunningDisplayboard *displayboard,
                                             QObject *parent = nullptr);
    ~AvailableDisplayboardsListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Rebuilds the list for the board row being edited, its element count and
    // its board model; views attached to the model see the new list at once.
    Q_INVOKABLE void loadList(int row, int number = 0, const QString &info = QString());
    // Questions about one catalogue id; row is the board row the page edits.
    Q_INVOKABLE QString getDisplayboardVisualization(int index, int row = 0);
    Q_INVOKABLE QString getDisplayboardVisualizationRow1(int index, int row = 0);
    Q_INVOKABLE QString getDisplayboardVisualizationRow2(int index, int row = 0);
    Q_INVOKABLE QString askDataRole(int index, int row = 0);
    // Every role of a list position by role name.
    Q_INVOKABLE QVariantMap getData(int row) const;

    RunningRace *race() const { return m_race; }

private:
    QVariant ask(unsigned id, int operation, bool listQuery, unsigned row) const;
    QString askText(int index, int operation, int row, const char *function) const;

    RunningRace *m_race;
    QPointer<RunningDisplayboard> m_displayboard;
    mutable QRecursiveMutex m_lock;
    QList<Entry> m_entries;
};

} // namespace Vq::Kov3::UI
