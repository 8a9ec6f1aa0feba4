#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

namespace Vq::Kov3::UI {

class RunningRace;

// The mirroring link of the open race. The link itself (peers, framing,
// acknowledgements) stands in here: it is never active on its own, and what
// the lists hand it to send is only kept in sentData().
class KovNet : public QObject
{
    Q_OBJECT

public:
    using Done = std::shared_ptr<std::atomic_bool>;

    explicit KovNet(RunningRace *race, QObject *parent = nullptr);
    ~KovNet() override;

    RunningRace *race() const { return m_race; }
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    // Whether the link takes the impulses of that logical channel itself (its
    // table of channels). The table comes with the link; until then none is taken.
    bool isLogicalChannelMirrored(int logicalChannel) const
    {
        Q_UNUSED(logicalChannel)
        return false;
    }
    // Held while race data is prepared for the link.
    QRecursiveMutex &mutex() { return m_mutex; }

    // Runs a job that prepares data for the link on a worker thread, holding
    // the link's mutex. Jobs run one at a time in the order asked, so that
    // lists reach the peers in the order they were sent. Null, and nothing
    // run, while the link is inactive; otherwise a flag set when it is done.
    Done runJob(std::function<void()> job);
    // A job that emits the model's netDataReady with what build makes of it.
    template <typename Model, typename Build>
    Done publish(Model *model, Build build)
    {
        const QPointer<Model> guard(model);
        return runJob([guard, build] {
            if (guard)
                Q_EMIT guard->netDataReady(build(guard.data()));
        });
    }
    // All lists of the race for a peer, in one job: athletes before the
    // starting lists whose entries link them, then groups and their ranges;
    // the events follow in the next job.
    Q_INVOKABLE void sendLists();
    // Applies a received list message ("Athletes", "StartingLists", "Groups",
    // "GroupBibs", "Events") to the race; false when it is not one or was refused.
    bool receiveList(const QByteArray &message);

    QStringList sentData() const;

public Q_SLOTS:
    // Stands in for the link worker's send queue.
    void onNetDataReady(const QString &netData);

private:
    RunningRace *m_race;
    QRecursiveMutex m_mutex;
    bool m_active = false;
    QThreadPool m_jobs;
    mutable QMutex m_sentLock;
    QStringList m_sent;
};

} // namespace Vq::Kov3::UI
