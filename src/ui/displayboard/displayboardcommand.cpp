#include "displayboardcommand.h"

#include "event.h"

namespace Vq::Kov3::UI {

DisplayboardCommand::DisplayboardCommand(const DisplayboardCommand &other)
{
    copyFields(other);
}

DisplayboardCommand &DisplayboardCommand::operator=(const DisplayboardCommand &other)
{
    if (this != &other)
        copyFields(other);
    return *this;
}

// Every field but the event: a renderer's event stays with its own copy.
void DisplayboardCommand::copyFields(const DisplayboardCommand &other)
{
    bib = other.bib;
    tick = other.tick;
    group = other.group;
    value1 = other.value1;
    value2 = other.value2;
    value3 = other.value3;
    value4 = other.value4;
    time = other.time;
    displayMode = other.displayMode;
    displayType = other.displayType;
    track = other.track;
    operation = other.operation;
    run = other.run;
    logicalChannel = other.logicalChannel;
    flag = other.flag;
    listQuery = other.listQuery;
}

} // namespace Vq::Kov3::UI
