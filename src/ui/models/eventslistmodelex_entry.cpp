#include "eventslistmodelex.h"

#include "eventflags.h"
#include "raweventslistmodel.h"

#include <QDebug>
#include <QUuid>

namespace Vq::Kov3::UI {

namespace Flags = Dal::EventFlags;

namespace {

constexpr uint EntryNoPhysicalChannel = 65535;

boost::optional<QUuid> entryIdOf(const EventsListModelEx::EventPtr &event)
{
    const QUuid id = QUuid::fromString(event->getIdEvent().toString());
    return id.isNull() ? boost::optional<QUuid>() : boost::optional<QUuid>(id);
}

} // namespace

bool EventsListModelEx::newEvent(const QVariantMap &entityMap, bool sendRefresh)
{
    try {
        return storeEntered(RawEventsListModel::eventFromMap(entityMap), sendRefresh);
    } catch (const std::exception &e) {
        qWarning().noquote() << "EventsListModelEx::newEvent:" << e.what();
        return false;
    }
}

bool EventsListModelEx::newNetTime(const QVariantMap &entityMap, bool sendRefresh)
{
    try {
        EventPtr scratch = RawEventsListModel::eventFromMap(entityMap);
        const int bib = int(scratch->getBibNumber());
        const int run = int(scratch->getRun());
        const EventPtr start = findFirstStoredEvent(bib, run, int(Flags::QSTART), {});
        if (!start) {
            // With a start at 0 the net time is the time itself.
            EventPtr made = storeTime(QUuid::createUuid(), bib, uint(run), uint(Flags::QSTART),
                                      EntryNoPhysicalChannel, qint64(0), 0);
            if (made) {
                setKindBits(made);
                handleEvent(made, false, 0, sendRefresh ? 1 : 0, true);
            }
        } else if (start->getTicks() && scratch->getTicks()) {
            scratch->setTicks(*start->getTicks() + *scratch->getTicks());
        }
        return storeEntered(scratch, sendRefresh);
    } catch (const std::exception &e) {
        qWarning().noquote() << "EventsListModelEx::newNetTime:" << e.what();
        return false;
    }
}

// The clash question comes before anything is annulled, so that an operator
// who keeps the clashing event loses neither it nor the event being corrected.
bool EventsListModelEx::storeEntered(EventPtr scratch, bool sendRefresh)
{
    EventPtr replaced;
    if (scratch->getIdEvent().isValid() && !scratch->getIdEvent().toString().isEmpty()) {
        replaced = findById(scratch->getIdEvent());
        if (replaced && (replaced->getFlag() & Flags::ANN_FLAG))
            replaced.clear();
    }

    if (scratch->getBibNumber() != 0 && !(scratch->getFlag() & Flags::ANN_FLAG)) {
        EventPtr clash = findFirstStoredEvent(int(scratch->getBibNumber()), int(scratch->getRun()),
                                              int(scratch->getLogicalChannel()), {});
        if (clash) {
            const EventPtr listed = findById(clash->getIdEvent());
            clash = listed ? listed : clash;
        }
        if (clash && !(replaced && clash->getIdEvent() == replaced->getIdEvent()) && !askAnnulEvent(clash))
            return false;
    }

    if (replaced) {
        if (!annulEvent(replaced, true, true, true))
            return false;
        if (scratch->getTicks() != replaced->getTicks())
            scratch->setFlag(scratch->getFlag() | Flags::KEYB_FLAG);
    }
    scratch->setIdEvent(uuidToString(QUuid::createUuid()));
    setKindBits(scratch);

    const EventPtr stored =
        store(entryIdOf(scratch), int(scratch->getBibNumber()), uint(scratch->getRun()),
              uint(scratch->getLogicalChannel()), uint(scratch->getPhysicalChannel()), scratch->getTicks(),
              scratch->getTicksAux(), scratch->getAux(), scratch->getPenalty(), scratch->getTimeCorrection(),
              scratch->getRadioSpeed(), quint64(scratch->getFlag()), scratch->getExtra(), scratch->getAux2(),
              scratch->getDeviceId(), boost::none);
    if (!stored)
        return false;
    handleEvent(stored, false, 0, sendRefresh ? 1 : 0, true);
    return true;
}

} // namespace Vq::Kov3::UI
