// The app-link handler over a stand-in journal: which rows go out, in which
// packets, one in flight; which acknowledgements count; which received
// envelopes are stored and acknowledged.

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include "applinkframereader.h"
#include "event.h"
#include "handleprotobufbtthread.h"
#include "serial.h"
#include "utils.h"

#include "protobuf_envelope.pb.h"

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;

namespace {

// A journal of rows built from a short text: "12" is bib 12, a trailing "a"
// marks an auxiliary event, "p" one sent by the app, "x" one whose
// conversion fails.
class StandInRace : public AppLinkRace
{
public:
    QList<EventPtr> rows;
    bool singleGroup = false;
    bool receiveResult = true;
    int received = 0;
    QStringList calls;

    void setRows(const QString &text)
    {
        rows.clear();
        for (const QString &token : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
            addRow(token);
    }
    void addRow(QString token)
    {
        auto event = EventPtr::create();
        qint64 flag = 0;
        QString id = QStringLiteral("ok");
        while (!token.isEmpty() && token.back().isLetter()) {
            const QChar mark = token.back();
            if (mark == QLatin1Char('a'))
                flag |= 0x8;
            else if (mark == QLatin1Char('p'))
                flag |= 0x4000;
            else if (mark == QLatin1Char('x'))
                id = QStringLiteral("bad");
            token.chop(1);
        }
        event->setIdEvent(id);
        event->setBibNumber(token.toLongLong());
        event->setFlag(flag);
        rows << event;
    }

    int getHistoricalEventsCount() override { return int(rows.size()); }
    EventPtr getHistoricalEvent(uint index) override
    {
        return index >= 1 && index <= uint(rows.size()) ? rows.at(int(index) - 1) : EventPtr();
    }
    bool isSingleGroupStart() override { return singleGroup; }
    bool convertEventToProtobuf(const EventPtr &event, protoKov3::EvtRaceEvent &message) override
    {
        if (event->getIdEvent() == QLatin1String("bad"))
            return false;
        message.set_bib_number(int(event->getBibNumber()));
        message.set_flag(event->getFlag());
        return true;
    }
    bool convertProtobufToEvent(const protoKov3::EvtRaceEvent &message, bool forcedSendAll) override
    {
        calls << QStringLiteral("event %1 %2").arg(message.bib_number()).arg(forcedSendAll);
        ++received;
        if (receiveResult)
            addRow(QString::number(message.bib_number()) + QLatin1Char('p'));
        return receiveResult;
    }
    bool convertProtobufToAthletes(const google::protobuf::RepeatedPtrField<protoKov3::Athlete> &items,
                                   bool clearData) override
    {
        calls << QStringLiteral("athletes %1 %2").arg(items.size()).arg(clearData);
        return receiveResult;
    }
    bool convertProtobufToStartingLists(const google::protobuf::RepeatedPtrField<protoKov3::StartingListItem> &items,
                                        bool clearData) override
    {
        calls << QStringLiteral("starting list %1 %2").arg(items.size()).arg(clearData);
        return receiveResult;
    }
    bool convertProtobufToGroups(const google::protobuf::RepeatedPtrField<protoKov3::Group> &groups, bool clearData,
                                 bool lastPacket) override
    {
        calls << QStringLiteral("groups %1 %2 %3").arg(groups.size()).arg(clearData).arg(lastPacket);
        return receiveResult;
    }
    void fillSynchronizationes(protoKov3::Synchronizationes &message) override { message.add_synchronization(); }
    QString idRace() override { return QStringLiteral("race"); }
    QString idConfiguration() override { return QStringLiteral("configuration"); }
};

struct Written
{
    QByteArray frame;
    protoKov3::Envelope envelope;
};

// A handler in the test's thread whose frames are collected and read back.
struct Fixture
{
    HandleProtobufBTThread handler;
    std::shared_ptr<StandInRace> race = std::make_shared<StandInRace>();
    QList<Written> written;

    Fixture()
    {
        handler.setWriter([this](const QByteArray &frame) {
            Written w;
            w.frame = frame;
            AppLinkFrameReader reader([&w](int, const protoKov3::Envelope &envelope) { w.envelope = envelope; });
            reader.append(frame);
            written << w;
        });
        handler.process();
        handler.setConnectedForTest(true);
        handler.setRace(race);
    }

    void request(int from, bool force)
    {
        protoKov3::Envelope envelope;
        auto *all = envelope.mutable_request()->mutable_request_all_events();
        all->set_from(from);
        all->set_force_send_all(force);
        handler.handleData(0, envelope);
    }
    void ack(quint32 msgId)
    {
        protoKov3::Envelope envelope;
        envelope.mutable_ack()->set_msg_id(msgId);
        handler.handleData(0, envelope);
    }
    // "1,2/2": the bibs of a packet and its last index.
    static QString describe(const protoKov3::Events &events)
    {
        QStringList bibs;
        for (const auto &e : events.race_event())
            bibs << QString::number(e.bib_number());
        return bibs.join(QLatin1Char(',')) + QLatin1Char('/') + QString::number(events.last_index());
    }
    // Acknowledges every packet as it comes; each must come alone.
    QString drain()
    {
        QStringList packets;
        int seen = 0;
        while (seen < written.size()) {
            if (written.size() != seen + 1)
                return QStringLiteral("more than one packet in flight");
            const Written &w = written.at(seen++);
            if (!w.envelope.has_events())
                return QStringLiteral("not an events envelope");
            packets << describe(w.envelope.events());
            ack(w.envelope.header().msg_id());
        }
        return packets.join(QLatin1Char(';'));
    }
};

QString numbers(int from, int to, const QString &mark = QString())
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i) + mark;
    return list.join(QLatin1Char(','));
}

} // namespace

class TestAppLinkHandler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void journalRead_data();
    void journalRead();
    void onePacketInFlightAndResend();
    void newRowsFollowTheRequest();
    void stopAndDisconnectEndTheStream();
    void receivedEnvelopes_data();
    void receivedEnvelopes();
    void appEventsAreNotSentBack();
    void framesPerConnection();
    void raceClosingDropsTheRace();
    void quitEmptiesTheQueue();
    void serialPeerBesideTheApp();
};

void TestAppLinkHandler::journalRead_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("singleGroup");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("force");
    QTest::addColumn<QString>("packets");
    QTest::addColumn<int>("nextIndex");

    QTest::newRow("from 1") << "1,2,3" << false << 1 << false << "1,2,3/3" << 4;
    QTest::newRow("from 2") << "1,2,3" << false << 2 << false << "2,3/3" << 4;
    QTest::newRow("from -1: only new rows") << "1,2,3" << false << -1 << false << "" << 4;
    QTest::newRow("from 0 reads as 1") << "1,2,3" << false << 0 << false << "1,2,3/3" << 4;
    QTest::newRow("from -5 reads as 1") << "1,2,3" << false << -5 << false << "1,2,3/3" << 4;
    QTest::newRow("from past the end") << "1,2,3" << false << 8 << false << "" << 4;
    QTest::newRow("empty journal") << "" << false << 1 << false << "" << 1;
    QTest::newRow("45 rows: 20, 20, 5") << numbers(1, 45) << false << 1 << false
                                        << numbers(1, 20) + "/20;" + numbers(21, 40) + "/40;" + numbers(41, 45) + "/45"
                                        << 46;
    QTest::newRow("40 rows: no empty packet after") << numbers(1, 40) << false << 1 << false
                                                    << numbers(1, 20) + "/20;" + numbers(21, 40) + "/40" << 41;
    QTest::newRow("skipped row after a full packet") << numbers(1, 20) + ",21a" << false << 1 << false
                                                     << numbers(1, 20) + "/20;/21" << 22;
    QTest::newRow("single start: bib 0, aux and app rows skipped") << "0,1,2a,3p,4" << true << 1 << false << "1,4/5" << 6;
    QTest::newRow("single start forced: bib 0 still skipped") << "0,1,2a,3p,4" << true << 1 << true << "1,2,3,4/5"
                                                              << 6;
    QTest::newRow("other programs send bib 0") << "0,1" << false << 1 << false << "0,1/2" << 3;
    QTest::newRow("every row skipped: an empty packet") << "2a,3p" << false << 1 << false << "/2" << 3;
    QTest::newRow("failed conversion skipped") << "1,2x,3" << false << 1 << true << "1,3/3" << 4;
}

void TestAppLinkHandler::journalRead()
{
    QFETCH(QString, rows);
    QFETCH(bool, singleGroup);
    QFETCH(int, from);
    QFETCH(bool, force);
    QFETCH(QString, packets);
    QFETCH(int, nextIndex);
    Fixture f;
    f.race->setRows(rows);
    f.race->singleGroup = singleGroup;
    f.request(from, force);
    QCOMPARE(f.drain(), packets);
    QCOMPARE(f.handler.nextIndex(), nextIndex);
    QCOMPARE(f.handler.queuedPackets(), 0);
    QVERIFY(!f.handler.isResendTimerActive());
    for (const Written &w : std::as_const(f.written))
        QCOMPARE(w.envelope.events().forced_send_all(), force);
}

void TestAppLinkHandler::onePacketInFlightAndResend()
{
    Fixture f;
    f.race->setRows(numbers(1, 45));
    f.request(1, false);
    QCOMPARE(f.written.size(), 1);
    QCOMPARE(f.handler.queuedPackets(), 3);
    QVERIFY(f.handler.isResendTimerActive());
    const Written head = f.written.first();
    const quint32 headId = head.envelope.header().msg_id();

    // Acknowledgements of other ids change nothing; the timer writes the
    // head again, byte for byte.
    f.ack(headId + 1);
    f.ack(headId - 1);
    QCOMPARE(f.written.size(), 1);
    f.handler.resend();
    f.handler.resend();
    QCOMPARE(f.written.size(), 3);
    QCOMPARE(f.written.at(1).frame, head.frame);
    QCOMPARE(f.written.at(2).frame, head.frame);

    // Its own acknowledgement brings the next packet, with a later id.
    f.ack(headId);
    QCOMPARE(f.written.size(), 4);
    QCOMPARE(f.written.last().envelope.events().last_index(), 40);
    QVERIFY(f.written.last().envelope.header().msg_id() > headId);
    f.ack(headId);
    QCOMPARE(f.written.size(), 4);
}

void TestAppLinkHandler::newRowsFollowTheRequest()
{
    Fixture f;
    f.race->setRows(QStringLiteral("1,2"));
    f.request(-1, false);
    QCOMPARE(f.written.size(), 0);
    f.race->addRow(QStringLiteral("3"));
    f.race->addRow(QStringLiteral("4a"));
    f.handler.onBTDataReady();
    QCOMPARE(f.drain(), QStringLiteral("3/4"));
    // Nothing new: nothing sent.
    f.handler.onBTDataReady();
    QCOMPARE(f.written.size(), 1);
}

void TestAppLinkHandler::stopAndDisconnectEndTheStream()
{
    Fixture f;
    f.race->setRows(QStringLiteral("1"));
    f.request(2, false);
    protoKov3::Envelope stop;
    stop.mutable_request()->mutable_request_stop_sending();
    f.handler.handleData(0, stop);
    QVERIFY(!f.handler.isSending());
    f.race->addRow(QStringLiteral("2"));
    f.handler.onBTDataReady();
    QCOMPARE(f.written.size(), 0);

    // A packet in flight when the app goes stays queued, unwritten.
    f.request(1, false);
    QCOMPARE(f.written.size(), 1);
    f.handler.onConnectedChanged(false);
    QVERIFY(!f.handler.isSending());
    QVERIFY(!f.handler.isResendTimerActive());
    QCOMPARE(f.handler.queuedPackets(), 1);
    f.handler.resend();
    QCOMPARE(f.written.size(), 1);
}

void TestAppLinkHandler::receivedEnvelopes_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<bool>("raceOpen");
    QTest::addColumn<bool>("converted");
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("acknowledged");

    for (const QString &payload : {QStringLiteral("events"), QStringLiteral("athletes"),
                                   QStringLiteral("starting list"), QStringLiteral("groups")}) {
        const QString call = payload == QLatin1String("events")      ? QStringLiteral("event 7 1")
                           : payload == QLatin1String("athletes")    ? QStringLiteral("athletes 2 1")
                           : payload == QLatin1String("groups")      ? QStringLiteral("groups 2 1 1")
                                                                      : QStringLiteral("starting list 2 1");
        QTest::addRow("%s stored", qPrintable(payload)) << payload << true << true << call << true;
        QTest::addRow("%s not converted", qPrintable(payload)) << payload << true << false << call << false;
        QTest::addRow("%s without a race", qPrintable(payload)) << payload << false << true << QString() << false;
    }
    QTest::newRow("request info is not acknowledged") << "info" << true << true << QString() << false;
    QTest::newRow("response ignored") << "response" << true << true << QString() << false;
}

void TestAppLinkHandler::receivedEnvelopes()
{
    QFETCH(QString, payload);
    QFETCH(bool, raceOpen);
    QFETCH(bool, converted);
    QFETCH(QString, call);
    QFETCH(bool, acknowledged);
    Fixture f;
    f.race->receiveResult = converted;
    if (!raceOpen)
        f.handler.setRace(nullptr);
    protoKov3::Envelope envelope;
    if (payload == QLatin1String("events")) {
        envelope.mutable_events()->set_forced_send_all(true);
        envelope.mutable_events()->add_race_event()->set_bib_number(7);
    } else if (payload == QLatin1String("athletes")) {
        envelope.mutable_athletes()->set_clear_data(true);
        envelope.mutable_athletes()->add_athletes();
        envelope.mutable_athletes()->add_athletes();
    } else if (payload == QLatin1String("starting list")) {
        envelope.mutable_starting_list()->set_clear_data(true);
        envelope.mutable_starting_list()->add_starting_list_items();
        envelope.mutable_starting_list()->add_starting_list_items();
    } else if (payload == QLatin1String("groups")) {
        envelope.mutable_groups()->set_clear_data(true);
        envelope.mutable_groups()->set_last_packet(true);
        envelope.mutable_groups()->add_groups();
        envelope.mutable_groups()->add_groups();
    } else if (payload == QLatin1String("info")) {
        envelope.mutable_request()->mutable_request_info();
    } else {
        envelope.mutable_response()->mutable_response_info();
    }
    // The largest id: msg ids are unsigned.
    const quint32 msgId = 0xFFFFFFFFu;
    f.handler.handleData(msgId, envelope);
    QCOMPARE(f.race->calls, call.isEmpty() ? QStringList() : QStringList {call});
    const auto acks = std::count_if(f.written.cbegin(), f.written.cend(),
                                    [](const Written &w) { return w.envelope.has_ack(); });
    QCOMPARE(acks, acknowledged ? 1 : 0);
    if (acknowledged)
        QCOMPARE(f.written.last().envelope.ack().msg_id(), msgId);
}

// The journal row that the app's own event adds is not sent back while the
// reader is caught up; a forced read from the start brings it.
void TestAppLinkHandler::appEventsAreNotSentBack()
{
    Fixture f;
    f.race->setRows(QStringLiteral("1,2"));
    f.request(1, false);
    QCOMPARE(f.drain(), QStringLiteral("1,2/2"));
    f.written.clear();
    protoKov3::Envelope envelope;
    envelope.mutable_events()->add_race_event()->set_bib_number(9);
    f.handler.handleData(5, envelope);
    QCOMPARE(f.handler.nextIndex(), 4);
    QCOMPARE(f.written.size(), 1);
    QVERIFY(f.written.first().envelope.has_ack());
    f.written.clear();
    f.request(1, true);
    QCOMPARE(f.drain(), QStringLiteral("1,2,9/3"));
}

// Bytes of two connections, interleaved and split anywhere, make their own
// frames; the envelopes are acknowledged in order.
void TestAppLinkHandler::framesPerConnection()
{
    Fixture f;
    const auto stopFrame = [](quint32 msgId) {
        auto *request = new protoKov3::Request;
        request->mutable_request_stop_sending();
        return Utils::createProtobufData(int(msgId), request);
    };
    const auto ackFrame = [](quint32 msgId, quint32 acked) {
        auto *ack = new protoKov3::Ack;
        ack->set_msg_id(acked);
        return Utils::createProtobufData(int(msgId), ack);
    };
    f.race->setRows(numbers(1, 45));
    f.request(1, false);
    const quint32 first = f.written.first().envelope.header().msg_id();
    // The second connection's acknowledgement completes between the first's
    // acknowledgement and its stop request.
    const QByteArray a = "noise" + ackFrame(11, first) + stopFrame(12);
    const QByteArray b = "0123456789" + ackFrame(21, first + 1);
    // Byte by byte, alternating: without a reader per connection the two
    // streams would break each other's frames.
    for (int i = 0; i < qMax(a.size(), b.size()); ++i) {
        if (i < a.size())
            f.handler.onDataReceived(a.mid(i, 1), 1);
        if (i < b.size())
            f.handler.onDataReceived(b.mid(i, 1), 2);
    }
    QCOMPARE(f.written.size(), 3);
    QCOMPARE(f.written.last().envelope.events().last_index(), 45);
    QVERIFY(!f.handler.isSending());
    QCOMPARE(f.handler.pendingBytes(), 0);
}

void TestAppLinkHandler::raceClosingDropsTheRace()
{
    Fixture f;
    f.race->setRows(QStringLiteral("1"));
    f.handler.onRaceIsClosing();
    protoKov3::Envelope envelope;
    envelope.mutable_athletes()->add_athletes();
    f.handler.handleData(3, envelope);
    f.request(1, false);
    QCOMPARE(f.written.size(), 0);
    QVERIFY(f.race->calls.isEmpty());
    // The handler lets the race go on its next turn; a new race is served.
    QCoreApplication::processEvents();
    QCOMPARE(f.race.use_count(), 1);
    f.handler.setRace(f.race);
    f.request(1, false);
    QCOMPARE(f.drain(), QStringLiteral("1/1"));
}

void TestAppLinkHandler::quitEmptiesTheQueue()
{
    Fixture f;
    f.race->setRows(numbers(1, 30));
    f.request(1, false);
    QCOMPARE(f.handler.queuedPackets(), 2);
    f.written.clear();
    QSignalSpy finished(&f.handler, &ThreadWorker::finished);
    f.handler.quitHandler();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(f.handler.queuedPackets(), 0);
    QVERIFY(!f.handler.isResendTimerActive());
    QCOMPARE(f.race.use_count(), 1);
    // The information it leaves with names no race.
    QCOMPARE(f.written.size(), 1);
    const protoKov3::ResponseInfo &info = f.written.first().envelope.response().response_info();
    QCOMPARE(info.device_type(), std::string("ORVIX"));
    QCOMPARE(info.events_count(), 0);
    QCOMPARE(info.current_id_race(), std::string());
    QCOMPARE(info.bt_mtu(), 20);
    QCOMPARE(info.serial_number(), 0u);
}

// On the real port: the app's request puts its own connection into app
// mode; a serial peer beside it still gets the text records and none of the
// frames, and its leaving does not stop the app's stream; the app's leaving does.
void TestAppLinkHandler::serialPeerBesideTheApp()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixAppLinkTest"));
    Serial serial;
    serial.loadGlobalSettings();
    HandleProtobufBTThread handler(&serial);
    auto race = std::make_shared<StandInRace>();
    race->setRows(numbers(1, 30));
    handler.process();
    handler.setRace(race);

    struct Peer
    {
        QTcpSocket socket;
        QByteArray received;
    };
    Peer app;
    Peer other;
    for (Peer *peer : {&other, &app}) {
        QObject::connect(&peer->socket, &QTcpSocket::readyRead, &peer->socket,
                         [peer] { peer->received += peer->socket.readAll(); });
        peer->socket.connectToHost(QStringLiteral("127.0.0.1"), Serial::Port);
        QVERIFY(peer->socket.waitForConnected(5000));
    }
    QTRY_COMPARE(serial.clientCount(), 2);

    auto *request = new protoKov3::Request;
    request->mutable_request_all_events()->set_from(1);
    app.socket.write(Utils::createProtobufData(7, request));
    QTRY_VERIFY(serial.isAppMode());
    QTRY_VERIFY(!app.received.isEmpty());
    QCOMPARE(handler.queuedPackets(), 2);
    serial.serialOutText(1, 1, QStringLiteral("record\r\n"));
    QTRY_COMPARE(other.received, QByteArray("record\r\n"));
    QTest::qWait(100);
    QCOMPARE(app.received.at(0), '\0');
    QVERIFY(!app.received.contains("record"));

    // The serial peer goes; the app acknowledges and gets the next packet.
    other.socket.disconnectFromHost();
    QTRY_COMPARE(serial.clientCount(), 1);
    QVERIFY(handler.isSending());
    protoKov3::Envelope first;
    AppLinkFrameReader reader([&first](int, const protoKov3::Envelope &envelope) { first = envelope; });
    reader.append(app.received);
    QCOMPARE(first.events().last_index(), 20);
    auto *ack = new protoKov3::Ack;
    ack->set_msg_id(first.header().msg_id());
    const qsizetype before = app.received.size();
    app.socket.write(Utils::createProtobufData(8, ack));
    QTRY_VERIFY(app.received.size() > before);
    QTRY_COMPARE(handler.queuedPackets(), 1);

    // The app goes: its stream ends there.
    app.socket.disconnectFromHost();
    QTRY_VERIFY(!handler.isSending());
    QVERIFY(!handler.isResendTimerActive());
    QVERIFY(!serial.isAppMode());
}

QTEST_GUILESS_MAIN(TestAppLinkHandler)
#include "tst_applinkhandler.moc"
