// Built, never run by ctest: bench_runningrows -- one refresh pass of 16
// text-tab running rows on each track (the members as the cyclic handler
// calls them, guards and running time included), beside the bare formatting
// and emission of the same 32 frames. The pass should stay within twice the
// bare frames' time.

#include "cyclicdisplayboard.h"
#include "runningrace.h"
#include "tickclock.h"

#include <QTest>

#include <memory>
#include <mutex>

using namespace Vq::Kov3::UI;

class BenchRunningRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_race = std::make_unique<RunningRace>();
        m_race->timePrecision = 2;
        m_race->isRunningTimeShownA = true;
        m_race->isRunningTimeShownB = true;
        m_board = std::make_unique<CyclicDisplayboard>(m_race.get(), nullptr, false);
        const qint64 now = TickClock::now();
        for (unsigned row = 0; row < 16; ++row) {
            RunningRowInfo info;
            info.bib = row + 1;
            info.start = now - qint64(row + 1) * 61 * 50000;
            info.run = 1;
            info.track = 0;
            m_board->setRunningRow(row, info);
            m_board->cyclicFunctions[0].insert(row,
                                               m_board->boundMember(CyclicDisplayboard::Refresh::ShowTabRunningTime));
            m_board->cyclicFunctions[1].insert(row,
                                               m_board->boundMember(CyclicDisplayboard::Refresh::ShowTabRunningTimeB));
        }
    }

    void refreshPass()
    {
        QBENCHMARK {
            for (int track = 0; track < 2; ++track) {
                std::lock_guard<std::recursive_mutex> locker(m_board->cyclicMutex);
                for (unsigned row = 0; row < 16; ++row)
                    m_board->cyclicFunctions[size_t(track)].value(row)(row);
            }
        }
    }

    void bareFrames()
    {
        const qint64 now = TickClock::now();
        QBENCHMARK {
            for (int track = 0; track < 2; ++track) {
                for (unsigned row = 0; row < 16; ++row) {
                    const qint64 time = now - (now - qint64(row + 1) * 61 * 50000) - 5000;
                    m_board->displayRunningTime(int(row) * 256, time, 0x900, 2, 0, quint8(0));
                }
            }
        }
    }

    void cleanupTestCase()
    {
        m_board.reset();
        m_race.reset();
    }

private:
    std::unique_ptr<RunningRace> m_race;
    std::unique_ptr<CyclicDisplayboard> m_board;
};

QTEST_GUILESS_MAIN(BenchRunningRows)
#include "bench_runningrows.moc"
