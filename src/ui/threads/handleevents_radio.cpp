#include "handleevents.h"

#include "application.h"
#include "datetime.h"
#include "event.h"
#include "eventflags.h"
#include "eventslistmodelex.h"
#include "gps.h"
#include "printer.h"
#include "race.h"
#include "radioframe.h"
#include "runningrace.h"
#include "systemhw.h"
#include "utils.h"
#include "vqexception.h"

#include <QMutexLocker>
#include <QUuid>

#include <cstdlib>

namespace Vq::Kov3::UI {

namespace Flags = Dal::EventFlags;

namespace {

// The logical channel the radio test reports for pod inputs.
constexpr int RadioPodTestChannel = 0xFFFB;
constexpr int RadioSwimmingKind = 5;
constexpr int RadioRowingConfiguration = 6;
constexpr qint64 RadioBusyTicks = 250000;

struct RadioDispatch
{
    HandleEvents::EventPtr event;
    HandleEvents::EventPtr rawCopy;
};

} // namespace

// The radio gateway's frames. Nothing in this program sends them; the event
// generator and the tests feed this slot.
void HandleEvents::eventStavikReceived(protoTimingd::EventStavik eventStavik)
{
    QList<RadioDispatch> dispatches;
    bool bibInHoldoff = false;
    {
        QMutexLocker locker(&m_mutex);
        if (!application || (application->raceRecovery() && !application->isCheckSynchro()))
            return;
        if (m_suspended) {
            confirmTUEvent(eventStavik.eventid());
            return;
        }
        try {
            const std::string &bytes = eventStavik.data();
            const qint64 shift = application->gps() ? application->gps()->timeZoneShift() : 0;
            const RadioFrame frame = decodeRadioFrame(eventStavik.header_code(),
                                                      reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(),
                                                      int(eventStavik.radio_input()), eventStavik.ticks(),
                                                      eventStavik.ticks_is_utc(), shift);
            confirmTUEvent(eventStavik.eventid());
            const QSharedPointer<RunningRace> race = application->runningRace();
            const bool raceOpen = race && race->getEventsModel();
            const bool filterPasses = !application->isRadioChannelEnabled()
                || frame.deviceNumber == int(application->radioChannel());
            const bool testMode = application->isInTestRadio();
            bibInHoldoff = frame.bibInHoldoff;

            if (frame.kind == RadioFrame::Status) {
                if (application->isRadioChannelEnabled() && frame.deviceNumber == int(application->radioChannel())) {
                    const uint physical = uint(frame.statusPhysicalChannel);
                    if (frame.interrupted)
                        Q_EMIT application->radioInterruptedEvent(physical);
                    if (frame.lowBattery)
                        Q_EMIT application->radioLowBatteryEvent(physical);
                    Q_EMIT application->testRadioStatusEvent(frame.deviceNumber, int(physical), frame.lowBattery,
                                                             frame.green, false, frame.interrupted, false,
                                                             frame.percBattery);
                }
                return;
            }
            if (frame.kind == RadioFrame::Unknown)
                return;

            if (frame.notSynchronized) {
                const QString text = tr("%1 is not synchronized!")
                                         .arg(SystemHw::radioDeviceDisplayName(
                                             QString::fromStdString(eventStavik.btdevice_name())));
                Utils::showInfoMessage(text, 3000, QStringLiteral("#d12f2f"));
                if (Printer *printer = application->printer()) {
                    printer->printText(0, 0, text);
                    printer->printSkipLines(1);
                }
            }

            const int total = int(frame.impulses.size());
            for (int i = 0; i < total; ++i) {
                const RadioImpulse &impulse = frame.impulses.at(size_t(i));
                const bool pod = frame.kind == RadioFrame::Pod;
                int logical = impulse.logicalChannel;
                if (pod)
                    logical = raceOpen ? int(race->getPhysic2Logic(impulse.physicalChannel))
                                       : int(Flags::QNO_LOGICAL_CHANNEL);

                if (testMode) {
                    const int testPhysical = pod ? 288 + 16 * frame.pod : impulse.physicalChannel;
                    const int testLogical = pod ? (raceOpen ? int(race->getPhysic2Logic(testPhysical))
                                                            : RadioPodTestChannel)
                                                : logical;
                    Q_EMIT application->testRadioEvent1(frame.radioChannel, testLogical, testPhysical, impulse.ticks,
                                                        i + 1, total, frame.deviceId);
                    Q_EMIT application->testRadioEvent2(frame.longImpulse, false, impulse.bib,
                                                        impulse.penalty.value_or(0.0), impulse.physicalChannel,
                                                        frame.radioType);
                    const QVariant testBib = bibInHoldoff && impulse.bib ? QVariant(qint64(impulse.bib)) : QVariant();
                    if (checkHoldoff(impulse.ticks, impulse.physicalChannel, pod ? RadioPodTestChannel : logical,
                                     testBib, qint64(frame.deviceId), nullptr))
                        beep(1000, false);
                    if (frame.gatewayMark && !pod
                        && std::llabs(impulse.ticks - DateTime::getDateTime()) > RadioBusyTicks)
                        Utils::showInfoMessage(tr("This frequency could be busy. Please find another frequency"), 6000,
                                               QStringLiteral("#d29730"));
                }
                if (!raceOpen || !filterPasses)
                    continue;

                auto event = EventPtr::create(QVariant(EventsListModelEx::uuidToString(QUuid::createUuid())));
                event->setBibNumber(impulse.bib);
                event->setLogicalChannel(logical);
                event->setPhysicalChannel(impulse.physicalChannel);
                event->setTicks(impulse.ticks);
                event->setDeviceId(qint64(frame.deviceId));
                event->setSyncOrigin(qint64(0));
                if (impulse.penalty)
                    event->setPenalty(*impulse.penalty);
                if (impulse.radioSpeed)
                    event->setRadioSpeed(qint64(*impulse.radioSpeed));
                if (frame.gatewayMark)
                    event->setFlag(event->getFlag() | Flags::RADIO_GATEWAY_FLAG);
                event->setIdRace(race->getRace());

                RadioDispatch d;
                if (pod) {
                    // The collected event is the raw copy; a copy of it is dispatched.
                    auto copy = EventPtr::create(event->getIdEvent());
                    copy->setIdRace(event->getIdRace());
                    copy->setPhysicalChannel(event->getPhysicalChannel());
                    copy->setLogicalChannel(event->getLogicalChannel());
                    copy->setTicks(event->getTicks());
                    copy->setFlag(event->getFlag());
                    copy->setDeviceId(event->getDeviceId());
                    copy->setSyncOrigin(qint64(0));
                    if (QObject *swimming = race->programObject(RadioSwimmingKind);
                        swimming && swimming->property("configuration").toInt() == RadioRowingConfiguration)
                        copy->setBibNumber(copy->getPhysicalChannel());
                    d.event = copy;
                    d.rawCopy = event;
                } else {
                    auto raw = EventPtr::create(event->getIdEvent());
                    raw->setIdRace(race->getRace());
                    raw->setBibNumber(event->getBibNumber());
                    raw->setLogicalChannel(event->getLogicalChannel());
                    raw->setPhysicalChannel(event->getPhysicalChannel());
                    raw->setTicks(event->getTicks());
                    raw->setDeviceId(event->getDeviceId());
                    raw->setPenalty(event->getPenalty());
                    raw->setRadioSpeed(event->getRadioSpeed());
                    raw->setFlag(event->getFlag());
                    d.event = event;
                    d.rawCopy = raw;
                }
                dispatches.append(d);
            }
            if (frame.lowBattery && !frame.impulses.empty())
                Q_EMIT application->radioLowBatteryEvent(uint(frame.impulses.front().physicalChannel));
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
            return;
        }
    }
    // Outside the lock: the dispatch calls into the GUI thread and waits for it.
    for (const RadioDispatch &d : std::as_const(dispatches)) {
        try {
            if (!putRawEvent(d.event, d.rawCopy, false, false, bibInHoldoff))
                confirmEvent(d.rawCopy);
        } catch (const std::exception &e) {
            VQ_REPORT_EXCEPTION(e);
        }
    }
}

} // namespace Vq::Kov3::UI
