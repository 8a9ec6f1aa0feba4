// Result messages queued from four threads while the service step sends them
// through a scripted modem: every event leaves once, none is lost. Built
// under ThreadSanitizer too (fuzz/CMakeLists.txt).
#include "modem.h"
#include "modemfakes.h"
#include "timersoftware.h"

#include <QSet>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace Vq::Kov3::UI;
using S = ModemEnum;

class TestModemQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fourSendersOneServiceStep();
};

void TestModemQueue::fourSendersOneServiceStep()
{
    constexpr int PerThread = 50;
    Modem modem(nullptr);
    QList<QByteArray> sent;
    modem.setOutput([&sent](const QByteArray &bytes) { sent << bytes; });
    modem.modemType = S::MODEM_TYPE_SMS;
    modem.modemSerialType = S::SER_PCA;
    modem.setPhoneNumbersText(QStringLiteral("+391"));
    modem.setModemStatus(S::MODEM_STATUS_READY);
    modem.setNetworkSignal(20);
    ScriptedReplies replies;

    std::vector<std::thread> producers;
    for (int t = 0; t < 4; ++t) {
        producers.emplace_back([&modem, t] {
            for (int i = 1; i <= PerThread; ++i)
                modem.enqueueSms('0', uint(t * PerThread + i), 1, 0xFFFF, 1, 0, 0);
        });
    }
    QSet<int> bibs;
    int bodies = 0;
    std::atomic<bool> producing {true};
    std::thread joiner([&producers, &producing] {
        for (auto &p : producers)
            p.join();
        producing = false;
    });
    for (int round = 0; round < 10000 && (producing.load() || modem.smsCount() > 0 || !modem.pendingBody().isEmpty());
         ++round) {
        const int before = int(sent.size());
        modem.serviceStep();
        if (modem.getModemStatus() != S::MODEM_STATUS_SENDING_HEADER_MSG || int(sent.size()) == before)
            continue;
        modem.handleReply(">", replies);
        const QByteArray record = Modem::decodeSmsRecord(sent.last());
        QCOMPARE(record.size(), 36);
        const int bib = record.mid(3, 5).toInt();
        QVERIFY2(!bibs.contains(bib), qPrintable(QStringLiteral("bib %1 sent twice").arg(bib)));
        bibs.insert(bib);
        ++bodies;
        modem.handleReply("OK", replies);
        // The quiet time after a message.
        while (modem.replyTimer()->count() != 0)
            modem.replyTimer()->tick();
    }
    joiner.join();
    QCOMPARE(bodies, 4 * PerThread);
    QCOMPARE(int(bibs.size()), 4 * PerThread);
    QCOMPARE(modem.smsCount(), 0);
}

QTEST_GUILESS_MAIN(TestModemQueue)
#include "tst_modemqueue.moc"
