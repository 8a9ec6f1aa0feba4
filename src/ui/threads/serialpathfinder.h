#pragma once

#include "lockeddeque.h"
#include "serialinterpreter.h"
#include "threadworker.h"

#include <QMutex>
#include <QSharedPointer>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>

namespace Vq::Kov3::Entities {
class Athlete;
}

namespace Vq::Kov3::UI {

class RunningRace;
class Serial;

// The serial input worker of the "SerialPathFinder thread": it waits for
// the serial link's input notifications and reads each port's queue with
// the interpreter. Events go to the open race's events model; settings and
// output commands are applied in the GUI thread, where the race's screens
// live; requests wait in the request queue for the output scheduler.
class SerialPathFinder : public ThreadWorker, public SerialInputTarget
{
    Q_OBJECT

public:
    using RequestQueue = LockedDeque<QSharedPointer<SerialRequest>>;

    // The serial link is the application's unless one is given.
    explicit SerialPathFinder(QObject *parent = nullptr);
    explicit SerialPathFinder(Serial *serial, QObject *parent = nullptr);
    ~SerialPathFinder() override;

    // Parks the worker between two passes; returns once it is parked.
    void suspendThread();
    void resumeThread();
    bool isBusy() const { return m_busy.load(); }
    bool isParked() const;
    // The race's close: returns once no pass works on that race (events are
    // served meanwhile, so a pass waiting for the GUI thread can end).
    void releaseRace(const RunningRace *race);

    // A status request for every port (code 8000) and a group-table request, as from a peer.
    Q_INVOKABLE void sendRequestStatusIppica();
    Q_INVOKABLE void sendRequestGroup();

    RequestQueue &requestQueue() { return m_requests; }
    SerialInterpreter &interpreter() { return *m_interpreter; }

    // ---- what the interpreter asks of the race ----
    bool stopRequested() override;
    bool hasRace() override;
    bool weatherProbeInUse() override;
    void importEvent(const SerialImportedEvent &event) override;
    void applySettings(const SerialSettingsCommand &command) override;
    bool outputCommand(const SerialOutputCommand &command, const SerialPortInfo &source,
                       const std::function<void(char tag)> &reply) override;
    void queueRequest(const QSharedPointer<SerialRequest> &request) override;
    bool btDeviceFrame(const QByteArray &frame, const QString &address) override;
    int modemTypeOn(const SerialPortInfo &port) override;
    void modemReply(const QByteArray &line, ModemReplySource &source) override;
    void climaSample(const ClimaSample &sample) override;
    void snowTemperatureSample(double value) override;
    void clockMessage(const QString &type, const QString &section, const QString &id, const QJsonArray &data,
                      const SerialPortInfo &port) override;
    bool jsonFrame(const QString &type, const QString &section, const QString &id, const QJsonArray &data,
                   const SerialPortInfo &port) override;
    int programKind() override;
    bool applyAthleteList(const QList<SerialUploadedAthlete> &athletes) override;
    bool applyGroupList(const QList<SerialUploadedRange> &ranges) override;
    bool applyStartList(const SerialStartListUpload &upload) override;
    void clearStartLists(uint run) override;
    bool applySwimmingHeat(const SerialSwimmingHeat &heat) override;
    void printLine(const QByteArray &line) override;
    void formMessage(const QString &text) override;
    void infoMessage(const QString &text, int ms, const QString &color) override;

    // The settings of a DLE record on a race (GUI thread).
    static void applySettingsToRace(RunningRace &race, Serial *serial, const SerialSettingsCommand &command);
    // An output or display command on a race (GUI thread); true when the pass ends.
    static bool applyOutputCommand(RunningRace &race, Serial &serial, const SerialOutputCommand &command,
                                   const std::function<void(char tag)> &reply);
    // The next competitor sent from a handheld (DC3 'T' of the HERMIL version), GUI thread.
    static void applyHandheldCompetitor(RunningRace &race, const SerialOutputCommand &command);
    // The athletes of an uploaded competitor list, as the athletes model takes them.
    static QList<QSharedPointer<Entities::Athlete>> athletesOf(const QList<SerialUploadedAthlete> &athletes);
    // Runs f in the GUI thread and waits for it.
    static void runInGuiThread(const std::function<void()> &f);

public Q_SLOTS:
    void process() override;
    void quitHandler() override;

private:
    void waitWhileBusy();
    QSharedPointer<RunningRace> currentRace() const;

    std::atomic<bool> m_quit {false};
    std::atomic<bool> m_busy {false};
    RequestQueue m_requests;
    mutable QMutex m_suspendMutex;
    QWaitCondition m_suspendCondition;
    bool m_suspend = false;
    bool m_parked = false;
    Serial *m_serial = nullptr;
    mutable QMutex m_raceMutex;
    QSharedPointer<RunningRace> m_race;
    std::atomic<const RunningRace *> m_raceInUse {nullptr};
    std::unique_ptr<SerialInterpreter> m_interpreter;
};

} // namespace Vq::Kov3::UI
