#pragma once

// The ranked count and rows lock the rotation reads.
#include <QObject>

#include <atomic>
#include <mutex>

namespace Vq::Kov3::UI {

class RankingsListModelEx : public QObject
{
public:
    void lock() const { m_lock.lock(); }
    void unlock() const { m_lock.unlock(); }
    int countAll() const { return m_count.load(); }
    bool isEmpty() const { return m_count.load() == 0; }
    void setCountAll(int count) { m_count.store(count); }

private:
    mutable std::recursive_mutex m_lock;
    std::atomic<int> m_count {0};
};

} // namespace Vq::Kov3::UI
