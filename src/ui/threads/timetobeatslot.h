#pragma once

#include <QMutex>
#include <QMutexLocker>

namespace Vq::Kov3::UI {

// The time to beat as the race keeps it between its worker and the boards:
// the last state, a pending reset and the count of redraws still owed, all
// under one mutex, so that a refresh takes its step of the count and a whole
// copy of the entries at once and draws from the copy.
template<typename State>
class TimeToBeatSlot
{
public:
    State state() const
    {
        QMutexLocker locker(&m_mutex);
        return m_state;
    }

    // Stores a changed state and owes `repeats` redraws of it; a pending reset
    // clears the state instead. False when nothing changed.
    bool publish(const State &state, int repeats)
    {
        QMutexLocker locker(&m_mutex);
        if (m_reset) {
            m_reset = false;
            m_state = State();
            ++m_changes;
            return true;
        }
        if (m_state == state)
            return false;
        m_state = state;
        ++m_changes;
        m_repeat = repeats;
        return true;
    }

    // One redraw: while redraws are owed, one is taken and the state copied.
    bool takeRepeat(State &copy)
    {
        QMutexLocker locker(&m_mutex);
        if (m_repeat <= 0)
            return false;
        --m_repeat;
        copy = m_state;
        return true;
    }

    void requestReset()
    {
        QMutexLocker locker(&m_mutex);
        m_reset = true;
    }

    int changes() const
    {
        QMutexLocker locker(&m_mutex);
        return m_changes;
    }

private:
    mutable QMutex m_mutex;
    State m_state;
    bool m_reset = false;
    int m_changes = 0;
    int m_repeat = 0;
};

} // namespace Vq::Kov3::UI
