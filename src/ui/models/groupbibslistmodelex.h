#pragma once

#include "groupbibslistmodel.h"

#include "exchangerecords.h"

#include <QJsonArray>

namespace google::protobuf {
template <typename T>
class RepeatedPtrField;
}
namespace protoKov3 {
class GroupBib;
}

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

    // ---- exchange with other devices ----
    // The range records of one group (a null idGroup: of all), in row order.
    QJsonArray convertToJSonArray(const QVariant &idGroup);
    // With a null idGroup the "GroupBibs" list message, else the bare array.
    QString convertToJSonString(const QVariant &idGroup, bool framed);
    // Received ranges, in one transaction. Without a group they replace all
    // ranges of the race (an empty list changes nothing), each going to the
    // group its record names, or the last one named; with a group they are
    // added to the ranges, starting with that group. A record that names a
    // group the race lacks refuses the list: false, nothing changed.
    bool convertJSonArray(const QJsonArray &records, Entities::EntityPtr<Entities::Group> group);
    bool convertProtobufToGroupBibs(const google::protobuf::RepeatedPtrField<protoKov3::GroupBib> &messages,
                                    Entities::EntityPtr<Entities::Group> group);
    // Hands the list message to the mirroring link when it is active.
    Q_INVOKABLE void sendNetData();

    RunningRace *race() const { return m_race; }

Q_SIGNALS:
    void netDataReady(const QString &netData);

private:
    static constexpr int BibFromRole = IndexRole + 2;
    static constexpr int BibToRole = IndexRole + 3;

    // Stores the ranges of the records (see convertJSonArray) and refreshes.
    bool storeReceived(const QList<Exchange::GroupBibRecord> &records,
                       const Entities::EntityPtr<Entities::Group> &group);

    RunningRace *m_race;
};

} // namespace Vq::Kov3::UI
