// Event-change notifications of Utils.
#include "utils.h"

#include "application.h"
#include "infobarmessage.h"
#include "runningrace.h"

namespace Vq::Kov3::UI {

namespace {

constexpr int ProgramMailbox = 3;
constexpr int RefreshCommand = 13;
constexpr int RefreshRunCommand = 14;

enum ProgramKind { SingleStart = 0, GroupStart = 1, SimpleStopwatch = 2, Swimming = 5, TrainingLight = 8 };

// Whether the running program's mailbox already holds a refresh for this value (any, when invalid).
bool refreshPending(const QVariant &value)
{
    QVariant value1 = value;
    QVariant value2;
    return Utils::findMailbox(ProgramMailbox, RefreshCommand, value1, value2, false);
}

} // namespace

void Utils::showInfoMessage(const QString &text, int time, const QString &color)
{
    InfoBarMessage *bar = application ? application->infoBarMessage() : nullptr;
    if (bar)
        Q_EMIT bar->showInfoMessage(text, time, color);
}

void Utils::notifyEventChanged(const EventChange *event, bool keepBoardResults, bool notifyOtherPrograms)
{
    Q_UNUSED(keepBoardResults)
    try {
        const QSharedPointer<RunningRace> race = application ? application->runningRace() : nullptr;
        if (!race)
            return;
        const int kind = race->programKindAsInt();
        // The single-start workers follow their competitors themselves until
        // that program exists; nothing to tell them here yet.
        if (kind == SingleStart || kind == GroupStart || !notifyOtherPrograms)
            return;
        const bool annulled = event && (event->flag & EventChange::Annulled);
        switch (kind) {
        case Swimming:
            if (!event || (event->flag & EventChange::AuxBit) || (annulled && (event->flag & EventChange::NotCounted)))
                return;
            if (event->aux)
                postMailbox(ProgramMailbox, RefreshCommand, *event->aux, event->run);
            else
                postMailbox(ProgramMailbox, RefreshRunCommand, event->run);
            return;
        case SimpleStopwatch: {
            const QVariant v = event ? event->event : QVariant();
            if (annulled)
                postMailbox(ProgramMailbox, RefreshCommand, v);
            else if (!refreshPending(v))
                postMailbox(ProgramMailbox, RefreshCommand);
            return;
        }
        case TrainingLight: {
            const QVariant v = event ? event->event : QVariant();
            if (annulled)
                postMailbox(ProgramMailbox, RefreshCommand);
            else if (!refreshPending(v))
                postMailbox(ProgramMailbox, RefreshCommand, v);
            return;
        }
        default:
            // One pending refresh is enough for the stopwatch, the backup and the rest.
            if (!refreshPending(QVariant()))
                postMailbox(ProgramMailbox, RefreshCommand);
            return;
        }
    } catch (std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

} // namespace Vq::Kov3::UI
