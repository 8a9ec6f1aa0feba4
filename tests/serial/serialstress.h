#pragma once

// Many threads on one serial link at once: writers on new ports, readers of
// the per-port settings, the calling thread changing them and a reader
// draining the queues. Shared by the normal test and the thread-sanitizer
// build, which reports any unguarded access.
#include "serial.h"

#include <QString>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace serialstress {

using Vq::Kov3::UI::LockedDeque;
using Vq::Kov3::UI::Serial;
using Vq::Kov3::UI::SerialEnum;

// Empty when every byte written was read back once and every record
// counter value was taken once; else what went wrong.
inline QString run(Serial &serial, int rounds = 2000)
{
    constexpr int Writers = 4;
    constexpr quint32 FirstPort = 100;
    std::atomic<bool> writing {true};
    std::atomic<long> written {0};
    std::atomic<long> read {0};
    std::atomic<long> settingsRead {0};

    std::vector<std::thread> threads;
    // Writers: each on ports of its own that do not exist yet, and on one
    // shared port; bytes go in by blocks, single bytes and borrowed blocks.
    for (int w = 0; w < Writers; ++w) {
        threads.emplace_back([&, w]() {
            LockedDeque<char> source;
            for (char c : {'x', 'y', 'z'})
                source.push(c);
            for (int i = 0; i < rounds; ++i) {
                const quint32 port = FirstPort + quint32(w * rounds + i) % 64;
                const char block[] = {'a', 'b', 'c', 'd'};
                serial.putReceivedData(port, block, 4);
                serial.ungetChar(port, 'e');
                serial.ungetBytes(port, source, 2);
                serial.postInput(Vq::Kov3::UI::SerialPortInfo {port, SerialEnum::SER_VIRTUAL});
                written += 7;
            }
        });
    }
    // Readers of the settings, as the output paths read them.
    for (int r = 0; r < 2; ++r) {
        threads.emplace_back([&]() {
            while (writing) {
                long seen = 0;
                for (uint port = 1; port <= 12; ++port)
                    seen += serial.getPcOnlineOn(port) + serial.getSerialSpeed(port) + serial.getSerialTickType(port);
                seen += serial.getOnlineChannels() + serial.getOfflineChannels() + serial.checkSerialSpeedMoreThan9600();
                seen += serial.isTimeOnline + serial.isLapTimeOffline + serial.getRunOffline().isValid();
                seen += serial.portSettings(Serial::Speed).size();
                settingsRead += seen > 0 ? 1 : 0;
            }
        });
    }
    // The reader of the queues, as the interpreter drains them.
    std::thread drainer([&]() {
        for (;;) {
            const bool last = !writing;
            bool any = false;
            for (quint32 port = FirstPort; port < FirstPort + 64; ++port) {
                char c;
                while (serial.getChar(port, c)) {
                    ++read;
                    any = true;
                }
            }
            serial.inputMailbox().take(0);
            if (last && !any)
                break;
        }
    });
    // Record counters taken from every thread at once.
    std::vector<std::vector<uint>> counters(Writers);
    std::vector<std::thread> counterThreads;
    for (int w = 0; w < Writers; ++w) {
        counterThreads.emplace_back([&, w]() {
            for (int i = 0; i < rounds; ++i)
                counters[size_t(w)].push_back(serial.takeRecordCounter());
        });
    }

    // The calling thread plays the GUI: it changes what the others read.
    for (int i = 0; i < rounds; ++i) {
        const uint port = uint(i % 12) + 1;
        serial.setPcOnlineOn(port, i % 2 == 0);
        serial.setSerialSpeed(port, i % 3 == 0 ? 9600 : 19200);
        serial.setSerialTickType(port, i % 3);
        serial.setIsTimeOnline(i % 2 == 0);
        serial.setIsLapTimeOffline(i % 2 == 1);
        serial.setRunOffline(i % 5 == 0 ? QVariant() : QVariant(i));
        serial.setPortSettings(Serial::Speed, {{uint(1), 19200}, {uint(2), 9600}});
        serial.receiveSocketData(QByteArray("12345"));
        char c;
        while (serial.getChar(SerialEnum::SER_PCA, c)) {
        }
    }

    for (auto &t : counterThreads)
        t.join();
    for (int w = 0; w < Writers; ++w)
        threads[size_t(w)].join();
    writing = false;
    for (size_t t = size_t(Writers); t < threads.size(); ++t)
        threads[t].join();
    drainer.join();

    if (read != written)
        return QStringLiteral("%1 bytes written, %2 read").arg(written.load()).arg(read.load());
    std::set<uint> seen;
    for (const auto &list : counters)
        seen.insert(list.begin(), list.end());
    if (seen.size() != size_t(Writers * rounds))
        return QStringLiteral("%1 record counters taken, %2 distinct").arg(Writers * rounds).arg(seen.size());
    return QString();
}

} // namespace serialstress
