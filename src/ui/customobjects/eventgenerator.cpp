#include "eventgenerator.h"

#include "datetime.h"

namespace Vq::Kov3::UI {

EventGenerator::EventGenerator(QObject *parent)
    : QObject(parent)
{
}

protoTimingd::EventInput EventGenerator::makeEventInput(int type, bool isDown)
{
    protoTimingd::EventInput eventInput;
    eventInput.set_eventid(NoEventId);
    eventInput.set_ticks(DateTime::getDateTime());
    // Open enum: any channel number is carried unchanged.
    eventInput.set_type(static_cast<protoTimingd::EventType>(type));
    eventInput.set_edge(isDown ? protoTimingd::EDGE_FALLING : protoTimingd::EDGE_RISING);
    return eventInput;
}

void EventGenerator::generateEvent(int type, bool isDown)
{
    // Stamped here, not in the intake: the time is that of the press.
    Q_EMIT signalEvent(makeEventInput(type, isDown));
}

} // namespace Vq::Kov3::UI
