#include "eventslistmodel.h"

namespace Vq::Kov3::Biz {

using Entities::Event;

EventsListModel::EventsListModel(QObject *parent, Loader loader, bool refreshNow)
    : Base(parent, std::move(loader), refreshNow)
{
}

EventsListModel::~EventsListModel() = default;

const EventsListModel::Columns &EventsListModel::columns() const
{
    static const Columns table{
        VQ_MODEL_ID(Event, idEvent, IdEvent),
        VQ_MODEL_COLUMN(Event, LastModifiedDate, LastModifiedDate),
        VQ_MODEL_COLUMN(Event, RowIndex, RowIndex),
        VQ_MODEL_COLUMN(Event, BibNumber, BibNumber),
        VQ_MODEL_COLUMN(Event, Run, Run),
        VQ_MODEL_COLUMN(Event, Ticks, Ticks),
        VQ_MODEL_COLUMN(Event, TicksAux, TicksAux),
        VQ_MODEL_COLUMN(Event, PhysicalChannel, PhysicalChannel),
        VQ_MODEL_COLUMN(Event, LogicalChannel, LogicalChannel),
        VQ_MODEL_COLUMN(Event, Penalty, Penalty),
        VQ_MODEL_COLUMN(Event, RadioSpeed, RadioSpeed),
        VQ_MODEL_COLUMN(Event, Aux, Aux),
        VQ_MODEL_COLUMN(Event, Flag, Flag),
        VQ_MODEL_COLUMN(Event, TimeCorrection, TimeCorrection),
        VQ_MODEL_COLUMN(Event, Extra, Extra),
        VQ_MODEL_COLUMN(Event, Aux2, Aux2),
        VQ_MODEL_COLUMN(Event, DeviceId, DeviceId),
        VQ_MODEL_COLUMN(Event, X, X),
        VQ_MODEL_COLUMN(Event, Y, Y),
        VQ_MODEL_COLUMN(Event, Z, Z),
        VQ_MODEL_COLUMN(Event, idSync, IdSync),
        VQ_MODEL_COLUMN(Event, SyncOrigin, SyncOrigin),
        VQ_MODEL_COLUMN(Event, DeviceType, DeviceType),
        VQ_MODEL_COLUMN(Event, DeviceSerialNumber, DeviceSerialNumber),
        VQ_MODEL_COLUMN(Event, DeviceVersionNumber, DeviceVersionNumber),
        VQ_MODEL_COLUMN(Event, idRace, IdRace),
    };
    return table;
}

} // namespace Vq::Kov3::Biz
