#pragma once

#include "groupbibslistmodel.h"

namespace Vq::Kov3::UI {

class RunningRace;

// The bib ranges of the open race's groups ("GroupBibsModel"). A bound of -1
// is one not entered yet: it reads back empty, and a null written stores it.
class GroupBibsListModelEx : public Biz::GroupBibsListModel
{
    Q_OBJECT

public:
    using GroupBibPtr = QSharedPointer<Entities::GroupBib>;

    explicit GroupBibsListModelEx(RunningRace *race, QObject *parent = nullptr);
    ~GroupBibsListModelEx() override;

    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // Both store the range and hand back the one read again from the
    // database, with its group; null on failure. The row change reaches the
    // views in the model's thread.
    Q_INVOKABLE GroupBibPtr add(GroupBibPtr entity) override;
    Q_INVOKABLE GroupBibPtr update(GroupBibPtr entity) override;
    // add() from any thread, the caller waiting for the stored range.
    GroupBibPtr addEntity(GroupBibPtr entity);

    // Replaces the rows by the ranges of another race id (nothing stored).
    bool loadFromIdRace(const QVariant &idRace);
    // Writes the rows back as the table's ranges.
    void saveListToDatabase();
    // Drops ranges without a start, closes ranges without an end (database only).
    Q_INVOKABLE void removeEmptyValues();

    RunningRace *race() const { return m_race; }

private:
    static constexpr int BibFromRole = IndexRole + 2;
    static constexpr int BibToRole = IndexRole + 3;

    RunningRace *m_race;
};

} // namespace Vq::Kov3::UI
