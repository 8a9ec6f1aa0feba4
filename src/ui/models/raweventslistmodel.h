#pragma once

#include <QAbstractListModel>

namespace Vq::Kov3::UI {

// The queued raw impulses of one line kind (0 start, 1 stop, 2 lap, 3 to 5 the
// same while the line is locked). For now the lists stay empty.
class RawEventsListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit RawEventsListModel(QObject *parent = nullptr, int listKind = 0);

    int listKind() const { return m_listKind; }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Whether impulses wait in the start, stop or lap lists.
    static bool isBufferedEvent(bool resendAllMessage, bool askToDelete);
    // Queues a test impulse at the current time (start list for logical
    // channel 0, stop list for 65535, lap list otherwise). Not built yet:
    // records the call.
    static void generateEvent(uint logicalChannel, uint physicalChannel);

private:
    int m_listKind;
};

} // namespace Vq::Kov3::UI
