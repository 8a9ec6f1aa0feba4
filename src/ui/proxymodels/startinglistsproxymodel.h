#pragma once

#include "sortfilterproxymodel.h"

#include <QVariant>

namespace Vq::Kov3::UI {

// A starting list of the open race (all entries, or the next starters) by
// race, run, heat, a count of first source rows and odd or even positions;
// two entries shown here can exchange their places.
class StartingListsProxyModel : public SortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QVariant idRace READ getIdRace WRITE setIdRace NOTIFY idRaceChanged)
    Q_PROPERTY(QVariant run READ getRun WRITE setRun NOTIFY runChanged)
    Q_PROPERTY(QVariant heat READ getHeat WRITE setHeat NOTIFY heatChanged)
    Q_PROPERTY(QVariant limit READ getLimit WRITE setLimit NOTIFY limitChanged)
    Q_PROPERTY(QVariant track READ getTrack WRITE setTrack NOTIFY trackChanged)

public:
    explicit StartingListsProxyModel(QObject *parent = nullptr);
    ~StartingListsProxyModel() override;

    QVariant getIdRace() const { return m_idRace; }
    void setIdRace(const QVariant &value);
    QVariant getRun() const { return m_run; }
    void setRun(const QVariant &value);
    QVariant getHeat() const { return m_heat; }
    void setHeat(const QVariant &value);
    QVariant getLimit() const { return m_limit; }
    void setLimit(const QVariant &value);
    QVariant getTrack() const { return m_track; }
    void setTrack(const QVariant &value);

    // Exchanges the starting order of the entries at two proxy rows: both
    // writes are one transaction, so on failure neither entry moves.
    Q_INVOKABLE void swapRowIndex(int index1, int index2);

Q_SIGNALS:
    void idRaceChanged();
    void runChanged();
    void heatChanged();
    void limitChanged();
    void trackChanged();

protected:
    bool acceptRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QVariant m_idRace;
    QVariant m_run;
    QVariant m_heat;
    QVariant m_limit;
    QVariant m_track;
};

} // namespace Vq::Kov3::UI
