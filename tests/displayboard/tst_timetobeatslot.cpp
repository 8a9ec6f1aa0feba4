// The time-to-beat slot between its worker and the boards' refreshes: a
// writer replaces the entries and raises the count 10,000 times while two
// readers take their redraws. Built alone as well, for ThreadSanitizer.

#include "timetobeatslot.h"

#include <QSharedPointer>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

using namespace Vq::Kov3::UI;

namespace {

// An entry as the boards hold it: shared, replaced by the writer, freed
// when the last snapshot lets go of it.
struct Entry
{
    explicit Entry(int g) : generation(g), check(~g) {}
    ~Entry() { generation = check = -1; }
    int generation;
    int check;
};

struct State
{
    uint position = 0;
    QSharedPointer<Entry> ahead;
    QSharedPointer<Entry> toBeat;
    QSharedPointer<Entry> leader;
    bool operator==(const State &o) const
    {
        return position == o.position && ahead == o.ahead && toBeat == o.toBeat && leader == o.leader;
    }
};

bool whole(const QSharedPointer<Entry> &entry, int g)
{
    return entry && entry->generation == g && entry->check == ~g;
}

} // namespace

class TestTimeToBeatSlot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writerAndReaders();
    void resetClearsTheState();
};

void TestTimeToBeatSlot::writerAndReaders()
{
    constexpr int Generations = 10000;
    constexpr int Repeats = 3;
    TimeToBeatSlot<State> slot;
    std::atomic<int> taken {0};
    std::atomic<int> torn {0};
    std::atomic<bool> done {false};
    std::unique_ptr<std::atomic<int>[]> perGeneration(new std::atomic<int>[Generations + 1]);
    for (int g = 0; g <= Generations; ++g)
        perGeneration[g] = 0;

    const auto reader = [&]() {
        while (!done.load()) {
            State copy;
            if (!slot.takeRepeat(copy)) {
                QThread::yieldCurrentThread();
                continue;
            }
            const int g = int(copy.position);
            if (g < 1 || g > Generations || !whole(copy.ahead, g) || !whole(copy.toBeat, g) || !whole(copy.leader, g))
                ++torn;
            else
                ++perGeneration[g];
            ++taken;
        }
    };
    // std::thread: ThreadSanitizer sees its joins, not those of Qt's threads.
    std::thread first(reader);
    std::thread second(reader);
    auto joinReaders = qScopeGuard([&]() {
        done = true;
        first.join();
        second.join();
    });
    for (int g = 1; g <= Generations; ++g) {
        State state;
        state.position = uint(g);
        state.ahead.reset(new Entry(g));
        state.toBeat.reset(new Entry(g));
        state.leader.reset(new Entry(g));
        const int before = taken.load();
        QVERIFY(slot.publish(state, Repeats));
        // The old entries go with the writer's copy; the readers' copies keep theirs.
        state = State();
        while (taken.load() < before + Repeats)
            QThread::yieldCurrentThread();
    }
    joinReaders.dismiss();
    done = true;
    first.join();
    second.join();
    QCOMPARE(torn.load(), 0);
    QCOMPARE(taken.load(), Generations * Repeats);
    for (int g = 1; g <= Generations; ++g)
        QCOMPARE(perGeneration[g].load(), Repeats);
    QCOMPARE(slot.changes(), Generations);
}

void TestTimeToBeatSlot::resetClearsTheState()
{
    TimeToBeatSlot<State> slot;
    State state;
    state.position = 4;
    state.toBeat.reset(new Entry(4));
    QVERIFY(slot.publish(state, 2));
    QVERIFY(!slot.publish(state, 2));
    slot.requestReset();
    QVERIFY(slot.publish(state, 2));
    QCOMPARE(slot.state().position, 0u);
    // The redraws owed before the reset still draw, now from the empty state.
    State copy;
    QVERIFY(slot.takeRepeat(copy));
    QVERIFY(!copy.toBeat);
}

QTEST_GUILESS_MAIN(TestTimeToBeatSlot)
#include "tst_timetobeatslot.moc"
