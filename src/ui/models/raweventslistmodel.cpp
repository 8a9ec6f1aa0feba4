#include "raweventslistmodel.h"

#include <QDebug>

namespace Vq::Kov3::UI {

RawEventsListModel::RawEventsListModel(QObject *parent, int listKind)
    : QAbstractListModel(parent)
    , m_listKind(listKind)
{
}

int RawEventsListModel::rowCount(const QModelIndex &parent) const
{
    Q_UNUSED(parent)
    return 0;
}

QVariant RawEventsListModel::data(const QModelIndex &index, int role) const
{
    Q_UNUSED(index)
    Q_UNUSED(role)
    return QVariant();
}

bool RawEventsListModel::isBufferedEvent(bool resendAllMessage, bool askToDelete)
{
    Q_UNUSED(resendAllMessage)
    Q_UNUSED(askToDelete)
    return false;
}

void RawEventsListModel::generateEvent(uint logicalChannel, uint physicalChannel)
{
    qDebug() << "RawEventsListModel::generateEvent" << logicalChannel << physicalChannel;
}

} // namespace Vq::Kov3::UI
