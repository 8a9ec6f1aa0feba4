#pragma once

#include <QMap>
#include <QMutex>
#include <QtGlobal>

#include <memory>

namespace Vq::Kov3::UI {

// The per-channel configuration of the open race: what the event intake looks
// up for every impulse. The whole set is one immutable value; an edit copies
// it, changes the copy and publishes it, so a reader on another thread always
// sees one complete set and never waits for the writer.
struct ChannelMaps
{
    QMap<int, uint> physic2Logic;
    QMap<int, qint64> holdoffTimes;
    QMap<int, int> triggerDirection;
    QMap<int, bool> radioEventCorrectionEnabled;
    QMap<int, bool> lineStatusStart;
    QMap<int, bool> lineStatusLap;
    QMap<int, bool> lineStatusStop;
    QMap<int, bool> lineStatusAux;
};

// Holder of the current ChannelMaps: readers take a snapshot, writers run one
// edit at a time.
class ChannelMapsHolder
{
public:
    ChannelMapsHolder()
        : m_current(std::make_shared<const ChannelMaps>())
    {
    }

    std::shared_ptr<const ChannelMaps> snapshot() const
    {
        QMutexLocker locker(&m_pointerMutex);
        return m_current;
    }

    // Runs edit on a copy of the current set and publishes the copy.
    template<typename F>
    void edit(F &&edit)
    {
        QMutexLocker writer(&m_writeMutex);
        auto copy = std::make_shared<ChannelMaps>(*snapshot());
        edit(*copy);
        QMutexLocker locker(&m_pointerMutex);
        m_current = std::move(copy);
    }

private:
    mutable QMutex m_pointerMutex;
    QMutex m_writeMutex;
    std::shared_ptr<const ChannelMaps> m_current;
};

} // namespace Vq::Kov3::UI
