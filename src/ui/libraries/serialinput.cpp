// The serial link's input side: one byte queue per port or connection, the
// operations that fill and drain them, and the notification of the input
// interpreter.
#include "serial.h"

#include "socketthread.h"
#include "vqexception.h"

#include <QDebug>
#include <QFile>

namespace Vq::Kov3::UI {

namespace {
// All queues together may hold this many times one connection's cap, so
// that closed connections with unread input cannot add up without end.
constexpr qint64 TotalCapFactor = 4;
} // namespace

std::shared_ptr<Serial::PortQueue> Serial::findQueue(quint32 port) const
{
    std::shared_lock<std::shared_mutex> locker(m_queuesLock);
    const auto it = m_queues.find(port);
    return it == m_queues.end() ? nullptr : it->second;
}

std::shared_ptr<Serial::PortQueue> Serial::ensureQueue(quint32 port)
{
    if (auto queue = findQueue(port))
        return queue;
    std::unique_lock<std::shared_mutex> locker(m_queuesLock);
    auto &entry = m_queues[port];
    if (!entry)
        entry = std::make_shared<PortQueue>();
    return entry;
}

// A closed connection's queue goes once the interpreter has read it all.
void Serial::dropQueueIfDone(quint32 port)
{
    auto queue = findQueue(port);
    if (!queue)
        return;
    {
        std::unique_lock<std::mutex> locker(queue->lock);
        if (!queue->closed || !queue->queue.isEmpty())
            return;
    }
    std::unique_lock<std::shared_mutex> locker(m_queuesLock);
    const auto it = m_queues.find(port);
    if (it != m_queues.end() && it->second == queue)
        m_queues.erase(it);
}

qint64 Serial::totalInput() const
{
    std::vector<std::shared_ptr<PortQueue>> queues;
    {
        std::shared_lock<std::shared_mutex> locker(m_queuesLock);
        for (const auto &entry : m_queues)
            queues.push_back(entry.second);
    }
    qint64 total = 0;
    for (const auto &queue : queues)
        total += qint64(queue->queue.size());
    return total;
}

void Serial::receiveSocketData(const QByteArray &data)
{
    receiveSocketData(SerialEnum::SER_PCA, data);
}

void Serial::receiveSocketData(quint32 connection, const QByteArray &data)
{
    try {
        QPointer<SocketThread> wrapper;
        {
            std::lock_guard<std::mutex> clients(m_clientsLock);
            wrapper = m_clients.value(connection);
        }
        // Blocks that were on their way when a connection was dropped would
        // splice a hole into its input.
        if (wrapper && wrapper->wasDropped())
            return;
        if (connection != appConnection.load()) {
            auto queue = ensureQueue(connection);
            const qint64 cap = m_bufferCap.load();
            const qint64 total = totalInput();
            std::unique_lock<std::mutex> locker(queue->lock);
            const qint64 unread = qint64(queue->queue.size());
            if (unread + data.size() > cap || total + data.size() > cap * TotalCapFactor) {
                locker.unlock();
                const QString reason = QStringLiteral("more than %1 bytes of input unread").arg(cap);
                if (wrapper)
                    wrapper->abort(reason);
                else
                    qWarning().noquote() << QStringLiteral("Serial link: input %1 dropped: %2").arg(connection).arg(reason);
                return;
            }
            queue->queue.append(data.constData(), std::size_t(data.size()));
            postInput(SerialPortInfo {connection, SerialEnum::SER_PCA});
        }
        Q_EMIT receiveBTProtobufData(data, connection);
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Serial::receiveSocketData", __FILE__, __LINE__);
    }
}

bool Serial::readTextFile(const QString &fileName)
{
    try {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning().noquote() << QStringLiteral("Serial link: cannot read %1: %2").arg(fileName, file.errorString());
            return false;
        }
        const qint64 cap = m_bufferCap.load();
        if (file.size() > cap) {
            qWarning().noquote() << QStringLiteral("Serial link: %1 holds %2 bytes, more than the %3 the input takes; not read")
                                        .arg(fileName)
                                        .arg(file.size())
                                        .arg(cap);
            return false;
        }
        // Read before the lock is taken: the reader of the queue need not wait for the disk.
        const QByteArray bytes = file.read(cap + 1);
        if (bytes.size() > cap)
            return false;
        auto queue = ensureQueue(SerialEnum::SER_VIRTUAL);
        std::unique_lock<std::mutex> locker(queue->lock);
        queue->queue.append(bytes.constData(), std::size_t(bytes.size()));
        postInput(SerialPortInfo {SerialEnum::SER_VIRTUAL, SerialEnum::SER_VIRTUAL});
        return true;
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Serial::readTextFile", __FILE__, __LINE__);
        return false;
    }
}

void Serial::putReceivedData(quint32 port, const char *data, qsizetype length)
{
    if (!data || length <= 0)
        return;
    auto queue = ensureQueue(port);
    std::unique_lock<std::mutex> locker(queue->lock);
    queue->queue.prepend(data, std::size_t(length));
}

bool Serial::getChar(quint32 port, char &out)
{
    auto queue = findQueue(port);
    if (!queue)
        return false;
    bool taken;
    bool drained;
    {
        std::unique_lock<std::mutex> locker(queue->lock);
        taken = queue->queue.popFront(out);
        drained = queue->closed && queue->queue.isEmpty();
    }
    if (drained)
        dropQueueIfDone(port);
    return taken;
}

void Serial::ungetChar(quint32 port, char byte)
{
    auto queue = ensureQueue(port);
    std::unique_lock<std::mutex> locker(queue->lock);
    queue->queue.insert(byte, 0);
}

void Serial::ungetBytes(quint32 port, const LockedDeque<char> &source, qsizetype count)
{
    auto queue = ensureQueue(port);
    std::unique_lock<std::mutex> locker(queue->lock);
    const std::size_t size = source.size();
    if (count <= 0 || std::size_t(count) > size)
        return;
    std::vector<char> bytes(std::size_t(count), 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!source.at(size - std::size_t(count) + i, bytes[i]))
            return; // the source shrank meanwhile: nothing half done
    }
    queue->queue.prepend(bytes.data(), bytes.size());
}

bool Serial::isInputEmpty(quint32 port) const
{
    auto queue = findQueue(port);
    if (!queue)
        return true;
    std::unique_lock<std::mutex> locker(queue->lock);
    return queue->queue.isEmpty();
}

qsizetype Serial::inputSize(quint32 port) const
{
    auto queue = findQueue(port);
    if (!queue)
        return 0;
    std::unique_lock<std::mutex> locker(queue->lock);
    return qsizetype(queue->queue.size());
}

void Serial::clearInput(quint32 port)
{
    if (port != 0) {
        if (auto queue = findQueue(port)) {
            std::unique_lock<std::mutex> locker(queue->lock);
            queue->queue.clear();
        }
        dropQueueIfDone(port);
        return;
    }
    std::vector<std::pair<quint32, std::shared_ptr<PortQueue>>> queues;
    {
        std::shared_lock<std::shared_mutex> locker(m_queuesLock);
        for (const auto &entry : m_queues)
            queues.emplace_back(entry.first, entry.second);
    }
    for (const auto &entry : queues) {
        {
            std::lock_guard<std::mutex> locker(entry.second->lock);
            entry.second->queue.clear();
        }
        dropQueueIfDone(entry.first);
    }
}

void Serial::postInput(const boost::optional<SerialPortInfo> &portInfo)
{
    m_inputMailbox.post(portInfo);
}

} // namespace Vq::Kov3::UI
