// The start light alone, for its ThreadSanitizer build: no application, race,
// printer, serial link or boards exist there (the light reaches them only
// through null pointers), so the few members of theirs it names do nothing.
// The cyclic handler is replaced by one worker thread that plays the slots
// with the same promise: stopping a slot returns only when its callback no
// longer runs, except from inside that callback.
#include "application.h"
#include "basedal_qxorm_orvix.h"
#include "cyclichandler.h"
#include "eventslistmodelex.h"
#include "functiondisplayboard.h"
#include "inputbox.h"
#include "msgbox.h"
#include "pendreldevice.h"
#include "printer.h"
#include "raweventslistmodel.h"
#include "runningrace.h"
#include "serial.h"
#include "systemhw.h"
#include "utils.h"

#include <array>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace Vq::Kov3::UI {

QSharedPointer<Application> application;

// The application's meta-object is never used here: its pointer stays null.
const QMetaObject Application::staticMetaObject = QObject::staticMetaObject;
void Application::resetModels() {}
void Application::isClosingChanged() {}
TimerSoftware *Application::timer(int)
{
    return nullptr;
}
void Application::showMessageBox(const QString &, int) {}
bool MsgBox::sure(const QString &)
{
    return false;
}

void Utils::postMailbox(int, int, const QVariant &, const QVariant &) {}
void Utils::showInfoMessage(const QString &, int, const QString &) {}
void Utils::setCurrentThreadName(const QString &) {}
void Utils::processEvents(unsigned, unsigned) {}

bool RunningRace::saveValue(const QString &, const QString &)
{
    return false;
}
void RunningRace::setNextAutoStart(const std::shared_ptr<void> &) {}
std::shared_ptr<void> RunningRace::getNextAutoStart() const
{
    return {};
}

void PendrelDevice::pauseSequence() {}
void PendrelDevice::stopSequence() {}
void PendrelDevice::setBibNumber(const QString &) {}
void PendrelDevice::sendText(const QString &) {}
void PendrelDevice::setStartingList(const QString &, const QString &, const QVariantList &, bool) {}
void PendrelDevice::setStartSequence(int, const QString &, const QString &, const QString &, const QString &,
                                     const QString &, const QList<SemaInterval> &, bool, const QString &, bool)
{
}
void PendrelDevice::setSequence(const QString &, const QString &, const QList<SemaInterval> &) {}

void DeviceDisplayboard::sendText(int, const char *, ...) {}
void DeviceDisplayboard::sendTimeFrame(int, unsigned, unsigned, const boost::optional<qint64> &, char *, char,
                                       const boost::optional<quint8> &, bool)
{
}
void DeviceDisplayboard::clearGraphicRect(int, int, int, int, int, uint) {}
void DeviceDisplayboard::drawGraphicText(int, int, int, uint, uint, const char *, ...) {}
void DeviceDisplayboard::drawGraphicTextScaled(int, int, int, uint, uint, int, unsigned, unsigned,
                                               const boost::optional<qint64> &, char *, char,
                                               const boost::optional<quint8> &)
{
}
void FunctionDisplayboard::displayRunningTime(int, const OptionalTicks &, const boost::optional<int> &, int, char,
                                              const boost::optional<quint8> &)
{
}

void Printer::print(uint, uint, const char *, ...) {}
void Printer::printEventLine(const QSharedPointer<Entities::Event> &, const boost::optional<EventLineKind> &, uint,
                             bool)
{
}
void Serial::serial_outLive(const QSharedPointer<Entities::Event> &, char, uint *, boost::optional<uint> *) {}
void SystemHw::setSound(uint, uint, bool, bool) {}

EventsListModelEx::EventPtr EventsListModelEx::storeEvent(int, const EventPtr &, int, quint64,
                                                          const boost::optional<QUuid> &)
{
    return {};
}
bool EventsListModelEx::modifyEvent(EventPtr &, const EventModification &)
{
    return false;
}
void EventsListModelEx::initEventSearch(EventSearch &, int) const {}
EventsListModelEx::EventPtr EventsListModelEx::findEvent(EventSearch &, bool) const
{
    return {};
}
void RawEventsListModel::pushEventToList(int, const EventPtr &) {}

InputBox *InputBox::shared()
{
    return nullptr;
}
int InputBox::show(const QString &, QString &, const QString &, const QString &, const QString &, const QString &,
                   const QString &, int, int, const QVariantMap *, const QString &)
{
    return 0;
}

namespace {

struct StandInSlots
{
    std::mutex lock;
    std::condition_variable idle;
    std::array<std::function<void(unsigned)>, CyclicHandler::SlotCount> callbacks;
    std::array<boost::optional<unsigned>, CyclicHandler::SlotCount> events;
    boost::optional<unsigned> running;
    bool closing = false;
    std::thread worker;

    void play()
    {
        std::unique_lock<std::mutex> locker(lock);
        while (!closing) {
            for (unsigned s = 0; s < CyclicHandler::SlotCount && !closing; ++s) {
                if (!callbacks[s])
                    continue;
                const auto callback = callbacks[s];
                running = s;
                locker.unlock();
                callback(s);
                locker.lock();
                running = boost::none;
                idle.notify_all();
            }
            locker.unlock();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            locker.lock();
        }
    }
};

std::mutex standInHandlersLock;
std::map<const CyclicHandler *, std::unique_ptr<StandInSlots>> standInHandlers;

StandInSlots &slotsOf(const CyclicHandler *handler)
{
    std::lock_guard<std::mutex> locker(standInHandlersLock);
    auto &table = standInHandlers[handler];
    if (!table)
        table = std::make_unique<StandInSlots>();
    return *table;
}

} // namespace

CyclicHandler::CyclicHandler(QObject *parent)
    : QObject(parent)
{
}

CyclicHandler::~CyclicHandler()
{
    quitHandler();
    std::lock_guard<std::mutex> locker(standInHandlersLock);
    standInHandlers.erase(this);
}

void CyclicHandler::process()
{
    StandInSlots &table = slotsOf(this);
    table.worker = std::thread([&table] { table.play(); });
}

void CyclicHandler::quitHandler()
{
    StandInSlots &table = slotsOf(this);
    {
        std::lock_guard<std::mutex> locker(table.lock);
        table.closing = true;
    }
    if (table.worker.joinable())
        table.worker.join();
}

void CyclicHandler::cyclicTimerTick() {}

boost::optional<unsigned> CyclicHandler::allocCyclicEvent(qint64, qint64, unsigned period, unsigned,
                                                          const std::function<void(unsigned)> &callback, qint64)
{
    StandInSlots &table = slotsOf(this);
    std::lock_guard<std::mutex> locker(table.lock);
    if (table.closing || period == 0)
        return boost::none;
    for (unsigned s = 0; s < SlotCount; ++s) {
        if (!table.callbacks[s]) {
            table.callbacks[s] = callback;
            return s;
        }
    }
    return boost::none;
}

boost::optional<unsigned> CyclicHandler::cyclicEvent(int id)
{
    StandInSlots &table = slotsOf(this);
    std::lock_guard<std::mutex> locker(table.lock);
    return id >= 0 && id < int(SlotCount) ? table.events[id] : boost::none;
}

void CyclicHandler::setCyclicEvent(int id, const boost::optional<unsigned> &slot)
{
    StandInSlots &table = slotsOf(this);
    std::lock_guard<std::mutex> locker(table.lock);
    if (id >= 0 && id < int(SlotCount))
        table.events[id] = slot;
}

void CyclicHandler::stopCyclicEvent(int id)
{
    if (id < 0 || id >= int(SlotCount))
        return;
    StandInSlots &table = slotsOf(this);
    std::unique_lock<std::mutex> locker(table.lock);
    const boost::optional<unsigned> slot = table.events[id];
    if (!slot)
        return;
    table.events[id] = boost::none;
    table.callbacks[*slot] = nullptr;
    if (std::this_thread::get_id() == table.worker.get_id())
        return;
    table.idle.wait(locker, [&] { return table.running != slot; });
}

void CyclicHandler::stopAllCyclicEvents()
{
    for (int id = 0; id < int(SlotCount); ++id)
        stopCyclicEvent(id);
}

void CyclicHandler::stopRunningTime()
{
    stopCyclicEvent(RunningTimeEvent);
}

void CyclicHandler::enableRunningTimeCyclicEvent(int, bool) {}

} // namespace Vq::Kov3::UI

namespace Vq::Kov3::Dal_QxORM {
void closeThreadConnection() {}
} // namespace Vq::Kov3::Dal_QxORM
