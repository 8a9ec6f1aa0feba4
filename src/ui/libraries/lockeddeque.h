#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>

namespace Vq::Kov3::UI {

// A double-ended queue whose every access takes its own recursive lock, so
// that one thread may fill it while another drains it. The lock is
// recursive so that a caller can hold it around several operations
// (lock() / unlock()) and still call them. Standard locks, so that the
// thread sanitizer sees every one of them.
template<typename T>
class LockedDeque
{
public:
    LockedDeque()
        : m_deque(std::make_unique<std::deque<T>>())
        , m_mutex(std::make_unique<std::recursive_mutex>())
    {
    }
    LockedDeque(const LockedDeque &) = delete;
    LockedDeque &operator=(const LockedDeque &) = delete;

    void push(const T &value)
    {
        std::lock_guard<std::recursive_mutex> locker(*m_mutex);
        m_deque->push_back(value);
    }

    // A block appended in its order under one lock.
    void append(const T *values, std::size_t count)
    {
        std::lock_guard<std::recursive_mutex> locker(*m_mutex);
        m_deque->insert(m_deque->end(), values, values + count);
    }

    // Inserted at index from the front; on an empty queue, or past its end, at the back.
    void insert(const T &value, std::size_t index)
    {
        std::lock_guard<std::recursive_mutex> locker(*m_mutex);
        if (m_deque->empty() || index >= m_deque->size())
            m_deque->push_back(value);
        else
            m_deque->insert(m_deque->begin() + std::ptrdiff_t(index), value);
    }

    // A block put at the front, ahead of what is queued, in its own order.
    void prepend(const T *values, std::size_t count)
    {
        std::lock_guard<std::recursive_mutex> locker(*m_mutex);
        m_deque->insert(m_deque->begin(), values, values + count);
    }

    bool isEmpty() const
    {
        std::lock_guard<std::recursive_mutex> locker(*m_mutex);
        return m_deque->empty();
    }

    std::size_t size() const
    {
        std::lock_guard<std::recursive_mutex> locker(*m_mutex);
        return m_deque->size();
    }

    // Releases the storage of a queue that holds anything.
    void clear()
    {
        std::lock_guard<std::recursive_mutex> locker(*m_mutex);
        if (!m_deque->empty())
            m_deque = std::make_unique<std::deque<T>>();
    }

    // The elements in order followed by one value-initialised element; null
    // when the queue is empty. The queue is not changed.
    std::unique_ptr<T[]> snapshot() const
    {
        std::lock_guard<std::recursive_mutex> locker(*m_mutex);
        if (m_deque->empty())
            return nullptr;
        auto copy = std::make_unique<T[]>(m_deque->size() + 1);
        std::copy(m_deque->begin(), m_deque->end(), copy.get());
        return copy;
    }

    // The element at index from the front; false past the end.
    bool at(std::size_t index, T &out) const
    {
        std::lock_guard<std::recursive_mutex> locker(*m_mutex);
        if (index >= m_deque->size())
            return false;
        out = (*m_deque)[index];
        return true;
    }

    // Takes the first element; false when there is none.
    bool popFront(T &out)
    {
        std::lock_guard<std::recursive_mutex> locker(*m_mutex);
        if (m_deque->empty())
            return false;
        out = m_deque->front();
        m_deque->pop_front();
        return true;
    }

    // Erases the element at index from the front; nothing past the end.
    void eraseAt(std::size_t index)
    {
        std::lock_guard<std::recursive_mutex> locker(*m_mutex);
        if (index < m_deque->size())
            m_deque->erase(m_deque->begin() + std::ptrdiff_t(index));
    }

    // Erases count elements from index on, count clamped to what is there.
    void eraseRange(std::size_t index, std::size_t count)
    {
        std::lock_guard<std::recursive_mutex> locker(*m_mutex);
        if (index >= m_deque->size() || count == 0)
            return;
        const std::size_t n = std::min(count, m_deque->size() - index);
        const auto first = m_deque->begin() + std::ptrdiff_t(index);
        m_deque->erase(first, first + std::ptrdiff_t(n));
    }

    // For a caller that keeps several operations together.
    void lock() const { m_mutex->lock(); }
    void unlock() const { m_mutex->unlock(); }

private:
    std::unique_ptr<std::deque<T>> m_deque;
    std::unique_ptr<std::recursive_mutex> m_mutex;
};

} // namespace Vq::Kov3::UI
