// The timing daemon's messages as they stand on the wire: the byte vectors the
// protocol gives, open enums, fields of unknown numbers, UTF-8 checks; an
// outside peer in Python reading and writing the same bytes; and the impulse
// carriers crossing into a worker thread through queued connections.

#include "prototimingd.h"
#include "proto_common.pb.h"
#include "proto_timingd.pb.h"
#include "proto_timingd_kov3.pb.h"
#include "proto_timingd_orvix.pb.h"
#include "proto_timingd_qs3.pb.h"

#include <google/protobuf/util/message_differencer.h>

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cmath>
#include <functional>
#include <memory>
#include "../testpaths.h"

using namespace Vq::Kov3::UI;
namespace td = vq::proto::timingd;
using google::protobuf::Message;
using google::protobuf::util::MessageDifferencer;

namespace {

using Builder = std::function<std::unique_ptr<Message>()>;

struct Vector
{
    const char *name;
    const char *hex;
    Builder build;
};

template<typename T>
std::unique_ptr<Message> make(const std::function<void(T &)> &fill = {})
{
    auto message = std::make_unique<T>();
    if (fill)
        fill(*message);
    return message;
}

td::EventInput eventInput(quint32 id, qint64 ticks, int type, int edge)
{
    td::EventInput input;
    input.set_eventid(id);
    input.set_ticks(ticks);
    input.set_type(static_cast<td::EventType>(type));
    input.set_edge(static_cast<td::EventEdgeType>(edge));
    return input;
}

const QString MinusOne = QStringLiteral("ff ff ff ff ff ff ff ff ff 01");

// The protocol's own examples: what each message must be on the wire.
const QList<Vector> &vectors()
{
    static const QList<Vector> table = {
        {"impulse with zero ticks", "08 05 18 b0 04",
         [] { return make<td::EventInput>([](auto &m) { m = eventInput(5, 0, 560, td::EDGE_FALLING); }); }},
        {"unnumbered impulse one day in", "08 ff ff ff ff 07 10 80 f0 f7 8b 10 18 05",
         [] { return make<td::EventInput>([](auto &m) { m = eventInput(0x7FFFFFFF, 4320000000LL, 5, 0); }); }},
        {"timing envelope", "08 07 12 06 08 07 18 01 20 01",
         [] {
             return make<td::EventTimingEnvelope>([](auto &m) {
                 m.set_eventid(7);
                 *m.mutable_eventinput() = eventInput(7, 0, 1, td::EDGE_RISING);
             });
         }},
        {"envelope with an empty member", "2a 00",
         [] { return make<td::EventTimingEnvelope>([](auto &m) { m.mutable_eventbtconnect(); }); }},
        {"empty envelope", "", [] { return make<td::EventTimingEnvelope>(); }},
        {"keyboard event", "62 04 18 1e 20 01",
         [] {
             return make<td::Event>([](auto &m) {
                 m.mutable_eventkeyboard()->set_scancode(30);
                 m.mutable_eventkeyboard()->set_pressed(true);
             });
         }},
        {"gps sync event", "4a 04 08 02 10 03",
         [] {
             return make<td::Event>([](auto &m) {
                 m.mutable_eventgpssync()->set_old_status(td::GPS_SYNC_STATUS_SYNCED);
                 m.mutable_eventgpssync()->set_new_status(td::GPS_SYNC_STATUS_INVALID_TIME);
             });
         }},
        {"empty calibration check result in an event", "22 00",
         [] { return make<td::Event>([](auto &m) { m.mutable_eventcalibcheckresult(); }); }},
        {"empty calibration check result alone", "", [] { return make<td::EventCalibCheckResult>(); }},
        {"calibration check status", "08 01 10 78",
         [] {
             return make<td::EventCalibCheckStatus>([](auto &m) {
                 m.set_status(td::CCS_STARTED);
                 m.set_time_remaining(120);
             });
         }},
        {"calibration check status in an event", "1a 04 08 01 10 78",
         [] {
             return make<td::Event>([](auto &m) {
                 m.mutable_eventcalibcheckstatus()->set_status(td::CCS_STARTED);
                 m.mutable_eventcalibcheckstatus()->set_time_remaining(120);
             });
         }},
        {"negative calibration offset", "10 ff ff ff ff ff ff ff ff ff 01",
         [] { return make<td::EventCalibResult>([](auto &m) { m.set_offset_ns(-1); }); }},
        {"calibration error", "0a 03 47 50 53",
         [] { return make<td::EventCalibError>([](auto &m) { m.set_error_msg("GPS"); }); }},
        {"calibration error in an event", "42 05 0a 03 47 50 53",
         [] { return make<td::Event>([](auto &m) { m.mutable_eventcaliberror()->set_error_msg("GPS"); }); }},
        {"1588 rising edge", "5a 02 18 01",
         [] { return make<td::Event>([](auto &m) { m.mutable_eventeth1588()->set_rising_edge(true); }); }},
        {"1588 falling edge at zero", "5a 00",
         [] { return make<td::Event>([](auto &m) { m.mutable_eventeth1588(); }); }},
        {"kov3 mask start and stop", "08 05",
         [] {
             return make<td::EvtMaskKov3>([](auto &m) {
                 m.set_mask_pos_edge(static_cast<td::EnumEvtMaskKov3>(td::KOV3_EVTMASK_ADC_TIM_INP_START
                                                                      | td::KOV3_EVTMASK_ADC_TIM_INP_STOP));
             });
         }},
        {"kov3 mask of every bit", "10 ff ff ff ff ff ff ff ff ff 01",
         [] { return make<td::EvtMaskKov3>([](auto &m) { m.set_mask_neg_edge(static_cast<td::EnumEvtMaskKov3>(-1)); }); }},
        {"empty error", "", [] { return make<vq::proto::common::ReplyError>(); }},
        {"orvix filter time -1", "08 ff ff ff ff ff ff ff ff ff 01",
         [] { return make<td::NoiseFilterParams_Orvix>([](auto &m) { m.set_filter_time(-1); }); }},
        {"orvix clear", "08 01 10 02",
         [] {
             return make<td::ClearPIO_Orvix>([](auto &m) {
                 m.set_sync_outputs(1);
                 m.set_special_outputs(2);
             });
         }},
        {"orvix set, the same bytes", "08 01 10 02",
         [] {
             return make<td::SetPIO_Orvix>([](auto &m) {
                 m.set_sync_outputs(1);
                 m.set_special_outputs(2);
             });
         }},
        {"tick request", "3a 00", [] { return make<td::Request>([](auto &m) { m.mutable_tick(); }); }},
        {"register with an empty id", "0a 00",
         [] { return make<td::Request>([](auto &m) { m.mutable_registereventhandler(); }); }},
        {"pio request, two-byte key", "82 01 00", [] { return make<td::Request>([](auto &m) { m.mutable_pio(); }); }},
        {"firmware request, two-byte key", "f2 01 00",
         [] { return make<td::Request>([](auto &m) { m.mutable_kov3tufwupdate(); }); }},
        {"tick time declared after tick", "fa 01 00",
         [] { return make<td::Request>([](auto &m) { m.mutable_setticktime(); }); }},
        {"confirm event", "0a 01 41 10 05 18 01",
         [] {
             return make<td::ReqConfirmEvent>([](auto &m) {
                 m.set_id("A");
                 m.set_eventid(5);
                 m.set_ack(true);
             });
         }},
        {"confirm event in a request", "12 07 0a 01 41 10 05 18 01",
         [] {
             return make<td::Request>([](auto &m) {
                 m.mutable_confirmevent()->set_id("A");
                 m.mutable_confirmevent()->set_eventid(5);
                 m.mutable_confirmevent()->set_ack(true);
             });
         }},
        {"confirm event without ack", "0a 01 41 10 05",
         [] {
             return make<td::ReqConfirmEvent>([](auto &m) {
                 m.set_id("A");
                 m.set_eventid(5);
             });
         }},
        {"relative tick -1", "10 ff ff ff ff ff ff ff ff ff 01",
         [] { return make<td::ReqSetTickTime>([](auto &m) { m.set_relative_ticks(-1); }); }},
        {"gps continuous +60", "08 02 10 3c",
         [] {
             return make<td::ReqGPSSetSync>([](auto &m) {
                 m.set_mode(td::GPS_SYNC_MODE_CONTINUOUS);
                 m.set_tz_offset(60);
             });
         }},
        {"gps continuous -60", "08 02 10 c4 ff ff ff ff ff ff ff ff 01",
         [] {
             return make<td::ReqGPSSetSync>([](auto &m) {
                 m.set_mode(td::GPS_SYNC_MODE_CONTINUOUS);
                 m.set_tz_offset(-60);
             });
         }},
        {"add an all-zero input", "0a 00", [] { return make<td::ReqAddEventInput>([](auto &m) { m.mutable_input(); }); }},
        {"add without input", "", [] { return make<td::ReqAddEventInput>(); }},
        {"empty request", "", [] { return make<td::Request>(); }},
        {"ok", "0a 00", [] { return make<td::Reply>([](auto &m) { m.mutable_ok(); }); }},
        {"empty error reply", "12 00", [] { return make<td::Reply>([](auto &m) { m.mutable_error(); }); }},
        {"tick 300", "22 03 08 ac 02", [] { return make<td::Reply>([](auto &m) { m.mutable_tick()->set_ticks(300); }); }},
        {"tick 0", "22 00", [] { return make<td::Reply>([](auto &m) { m.mutable_tick(); }); }},
        {"one pod", "0a 09 08 02 10 01 1d 01 00 00 00",
         [] {
             return make<td::ReplyOrbelo>([](auto &m) {
                 auto *pod = m.add_orbelos();
                 pod->set_line_index(2);
                 pod->set_is_present(true);
                 pod->set_line_status(1);
             });
         }},
        {"one pod in a reply", "72 0b 0a 09 08 02 10 01 1d 01 00 00 00",
         [] {
             return make<td::Reply>([](auto &m) {
                 auto *pod = m.mutable_orbelo()->add_orbelos();
                 pod->set_line_index(2);
                 pod->set_is_present(true);
                 pod->set_line_status(1);
             });
         }},
        {"a zero pod is still an entry", "0a 00", [] { return make<td::ReplyOrbelo>([](auto &m) { m.add_orbelos(); }); }},
        {"flags bit 31", "0d 00 00 00 80",
         [] { return make<td::ReplyInfoHwSw>([](auto &m) { m.set_flags(0x80000000u); }); }},
        {"valid zero calibration", "10 01",
         [] { return make<td::ReplyCalibration>([](auto &m) { m.set_dac_calib_valid(true); }); }},
        {"rtc offset -1", "18 ff ff ff ff ff ff ff ff ff 01",
         [] { return make<td::ReplyCalibration>([](auto &m) { m.set_rtc_offset(-1); }); }},
        {"last tick diff -3", "28 fd ff ff ff ff ff ff ff ff 01",
         [] { return make<td::ReplyGPSSyncStatus>([](auto &m) { m.set_last_tick_diff(-3); }); }},
        {"pcb code, field 17", "88 01 01", [] { return make<td::ReplyDeviceInfo>([](auto &m) { m.set_pcb_code(1); }); }},
        {"negative zero quality", "25 00 00 00 80",
         [] { return make<td::EventRadioSignalQuality>([](auto &m) { m.set_quality(-0.0f); }); }},
        {"radio start, a channel the enum does not name", "18 b0 01",
         [] { return make<td::EventInput>([](auto &m) { m = eventInput(0, 0, 176, 0); }); }},
        {"stavik octets and the late-declared flag", "2a 03 00 ff 00 30 01 50 01",
         [] {
             return make<td::EventStavik>([](auto &m) {
                 m.set_data(std::string("\0\xff\0", 3));
                 m.set_ticks_absolute(true);
                 m.set_ticks_is_utc(true);
             });
         }},
    };
    return table;
}

QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

QByteArray wire(const Message &message)
{
    return QByteArray::fromStdString(message.SerializeAsString());
}

// Receives the four carriers in its own thread.
class CarrierReceiver : public QObject
{
    Q_OBJECT

public:
    QSemaphore arrived;
    QList<td::EventInput> inputs;
    td::EventStavik stavik;
    td::EventRadioSignalQuality quality;
    td::EventBTConnect connect;
    QThread *thread = nullptr;

public Q_SLOTS:
    void onInput(protoTimingd::EventInput eventInput)
    {
        inputs.append(eventInput);
        thread = QThread::currentThread();
        arrived.release();
    }
    void onStavik(protoTimingd::EventStavik eventStavik)
    {
        stavik = eventStavik;
        arrived.release();
    }
    void onQuality(protoTimingd::EventRadioSignalQuality eventRadioSignalQuality)
    {
        quality = eventRadioSignalQuality;
        arrived.release();
    }
    void onConnect(protoTimingd::EventBTConnect eventBTConnect)
    {
        connect = eventBTConnect;
        arrived.release();
    }
};

class CarrierSource : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void input(protoTimingd::EventInput eventInput);
    void stavik(protoTimingd::EventStavik eventStavik);
    void quality(protoTimingd::EventRadioSignalQuality eventRadioSignalQuality);
    void connect(protoTimingd::EventBTConnect eventBTConnect);
};

} // namespace

class TestTimingd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void wireVectors_data();
    void wireVectors();
    void openEnumsAndUnknownFieldsSurvive();
    void oneofKeepsTheMemberReadLast();
    void invalidUtf8IsRefused_data();
    void invalidUtf8IsRefused();
    void pythonPeerReadsAndWritesTheSameBytes();
    void carriersCrossThreads();
};

void TestTimingd::initTestCase()
{
    registerTimingdMetaTypes();
    registerTimingdMetaTypes(); // a second call changes nothing
}

void TestTimingd::wireVectors_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < vectors().size(); ++i)
        QTest::newRow(vectors().at(i).name) << i;
}

void TestTimingd::wireVectors()
{
    QFETCH(int, index);
    const Vector &vector = vectors().at(index);
    const std::unique_ptr<Message> built = vector.build();
    const QByteArray expected = bytes(vector.hex);
    QCOMPARE(wire(*built).toHex(' '), expected.toHex(' '));

    // The bytes read back into the same fields, members present as they were.
    std::unique_ptr<Message> read(built->New());
    QVERIFY(read->ParseFromString(expected.toStdString()));
    QVERIFY2(MessageDifferencer::Equals(*built, *read), read->ShortDebugString().c_str());
    QCOMPARE(wire(*read).toHex(' '), expected.toHex(' '));
}

void TestTimingd::openEnumsAndUnknownFieldsSurvive()
{
    // A channel the enum does not name, copied, moved, written and read.
    td::EventInput radio = eventInput(12, -5, 176, 7);
    td::EventInput copy(radio);
    td::EventInput moved(std::move(copy));
    td::EventInput read;
    QVERIFY(read.ParseFromString(moved.SerializeAsString()));
    QCOMPARE(int(read.type()), 176);
    QCOMPARE(int(read.edge()), 7);
    QCOMPARE(read.ticks(), qint64(-5));
    QCOMPARE(int(copy.type()), 0); // the moved-from message is left empty

    // A field number the message does not define stays with it.
    td::EventCalibResult result;
    QVERIFY(result.ParseFromString(bytes("08 05").toStdString()));
    QCOMPARE(result.offset_ns(), 0);
    const td::EventCalibResult resultCopy(result);
    QCOMPARE(wire(resultCopy).toHex(' '), QByteArray("08 05"));

    // An unknown field of an impulse travels through a queued copy as well.
    td::EventInput withExtra;
    QVERIFY(withExtra.ParseFromString(bytes("08 01 18 05 28 09").toStdString()));
    const QVariant carried = QVariant::fromValue(withExtra);
    QCOMPARE(wire(carried.value<td::EventInput>()).toHex(' '), QByteArray("08 01 18 05 28 09"));

    // -0.0 is not zero on the wire and reads back with its sign.
    td::EventRadioSignalQuality quality;
    QVERIFY(quality.ParseFromString(bytes("25 00 00 00 80").toStdString()));
    QVERIFY(std::signbit(quality.quality()));
}

void TestTimingd::oneofKeepsTheMemberReadLast()
{
    td::Request request;
    QVERIFY(request.ParseFromString(bytes("3a 00 82 01 00").toStdString()));
    QCOMPARE(request.msg_case(), td::Request::kPio);

    td::Request empty;
    QVERIFY(empty.ParseFromString(std::string()));
    QCOMPARE(empty.msg_case(), td::Request::MSG_NOT_SET);

    // Setting one member clears the one set before.
    td::EventTimingEnvelope envelope;
    envelope.mutable_eventinput()->set_eventid(3);
    envelope.mutable_eventstavik();
    QVERIFY(!envelope.has_eventinput());
    QCOMPARE(wire(envelope).toHex(' '), QByteArray("1a 00"));
}

void TestTimingd::invalidUtf8IsRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("wireBytes");
    QTest::addColumn<bool>("parses");

    // 0xff 0xfe is no UTF-8; in a bytes field it is just two octets.
    QTest::newRow("stavik device name") << 0 << bytes("4a 02 ff fe") << false;
    QTest::newRow("stavik data") << 0 << bytes("2a 02 ff fe") << true;
    QTest::newRow("error name") << 1 << bytes("0a 02 ff fe") << false;
    QTest::newRow("firmware digest") << 2 << bytes("0a 02 ff fe") << false;
    QTest::newRow("firmware image") << 2 << bytes("1a 02 ff fe") << true;
    QTest::newRow("calibration error text") << 3 << bytes("0a 02 ff fe") << false;
    QTest::newRow("calibration error text inside an event") << 4 << bytes("42 04 0a 02 ff fe") << false;
}

void TestTimingd::invalidUtf8IsRefused()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, wireBytes);
    QFETCH(bool, parses);

    std::unique_ptr<Message> message;
    switch (kind) {
    case 0: message = std::make_unique<td::EventStavik>(); break;
    case 1: message = std::make_unique<vq::proto::common::ReplyError>(); break;
    case 2: message = std::make_unique<td::ReqKov3TuFwUpdate>(); break;
    case 3: message = std::make_unique<td::EventCalibError>(); break;
    default: message = std::make_unique<td::Event>(); break;
    }
    QCOMPARE(message->ParseFromString(wireBytes.toStdString()), parses);
    if (parses)
        QCOMPARE(wire(*message), wireBytes);
}

void TestTimingd::pythonPeerReadsAndWritesTheSameBytes()
{
    const QString protoc = QStandardPaths::findExecutable(QStringLiteral("protoc"));
    const QString python = QStringLiteral("/usr/bin/python3");
    if (protoc.isEmpty() || !QFile::exists(python))
        QSKIP("protoc or python3 missing");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess generate;
    generate.start(protoc, {QStringLiteral("-I") + testsupport::testPath("ORVIX_PROTO_DIR"),
                            QStringLiteral("--python_out=") + dir.path(), QStringLiteral("proto_common.proto"),
                            QStringLiteral("proto_timingd_kov3.proto"), QStringLiteral("proto_timingd_qs3.proto"),
                            QStringLiteral("proto_timingd_orvix.proto"), QStringLiteral("proto_timingd.proto")});
    QVERIFY(generate.waitForFinished(60000));
    QCOMPARE(generate.exitCode(), 0);

    QByteArray input;
    for (const Vector &vector : vectors()) {
        const std::unique_ptr<Message> built = vector.build();
        input += QByteArray::fromStdString(built->GetDescriptor()->name()) + ' ' + wire(*built).toHex() + '\n';
    }
    QProcess peer;
    peer.start(python, {testsupport::testPath("PEER_SCRIPT"), dir.path()});
    QVERIFY(peer.waitForStarted());
    peer.write(input);
    peer.closeWriteChannel();
    QVERIFY(peer.waitForFinished(60000));
    QVERIFY2(peer.exitCode() == 0, peer.readAllStandardError().constData());
    const QList<QByteArray> lines = peer.readAllStandardOutput().trimmed().split('\n');

    // Every vector comes back byte for byte: the peer read every field,
    // unknown and unnamed values included.
    const QList<QByteArray> sent = input.trimmed().split('\n');
    QCOMPARE(lines.mid(0, sent.size()), sent);

    // What the peer built from field values, read by our classes.
    QHash<QByteArray, QByteArray> own;
    for (const QByteArray &line : lines.mid(sent.size())) {
        const QList<QByteArray> parts = line.split(' ');
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts.at(0), QByteArray("PEER"));
        own.insert(parts.at(1), QByteArray::fromHex(parts.at(3)));
    }
    td::EventInput impulse;
    QVERIFY(impulse.ParseFromString(own.value("impulse").toStdString()));
    QCOMPARE(own.value("impulse").toHex(' '), QByteArray("08 ff ff ff ff 07 10 80 f0 f7 8b 10 18 05"));
    td::EventInput radio;
    QVERIFY(radio.ParseFromString(own.value("radio_start").toStdString()));
    QCOMPARE(int(radio.type()), 176);
    QCOMPARE(radio.ticks(), qint64(-7));
    QCOMPARE(int(radio.edge()), int(td::EDGE_UNDEFINED));
    td::EventTimingEnvelope envelope;
    QVERIFY(envelope.ParseFromString(own.value("stavik").toStdString()));
    QCOMPARE(envelope.eventid(), 9u);
    QCOMPARE(QByteArray::fromStdString(envelope.eventstavik().data()), QByteArray("\0\xff\0", 3));
    QCOMPARE(QString::fromStdString(envelope.eventstavik().btdevice_name()), QStringLiteral("Pod \u00e8"));
    QVERIFY(envelope.eventstavik().ticks_is_utc());
    QCOMPARE(envelope.eventstavik().radio_input(), td::EventStavik::BT_DEVICE);
    td::EventRadioSignalQuality quality;
    QVERIFY(quality.ParseFromString(own.value("quality").toStdString()));
    QVERIFY(std::signbit(quality.quality()));
    td::Request request;
    QVERIFY(request.ParseFromString(own.value("confirm").toStdString()));
    QCOMPARE(own.value("confirm").toHex(' '), QByteArray("12 07 0a 01 41 10 05 18 01"));
    td::Reply reply;
    QVERIFY(reply.ParseFromString(own.value("orbelo").toStdString()));
    QCOMPARE(reply.orbelo().orbelos_size(), 2);
    QCOMPARE(reply.orbelo().orbelos(0).line_status(), 1u);
    QVERIFY(!reply.orbelo().orbelos(1).is_present());
    td::Reply mask;
    QVERIFY(mask.ParseFromString(own.value("mask").toStdString()));
    QCOMPARE(int(mask.evtmask().kov3().mask_neg_edge()), -1);
    td::Event keyboard;
    QVERIFY(keyboard.ParseFromString(own.value("keyboard").toStdString()));
    QCOMPARE(own.value("keyboard").toHex(' '), QByteArray("62 04 18 1e 20 01"));
}

void TestTimingd::carriersCrossThreads()
{
    CarrierSource source;
    CarrierReceiver receiver;
    QThread worker;
    receiver.moveToThread(&worker);
    // By the short name the signatures use, as the intake connects it.
    QVERIFY(QObject::connect(&source, SIGNAL(input(protoTimingd::EventInput)), &receiver,
                             SLOT(onInput(protoTimingd::EventInput)), Qt::QueuedConnection));
    QObject::connect(&source, &CarrierSource::stavik, &receiver, &CarrierReceiver::onStavik, Qt::QueuedConnection);
    QObject::connect(&source, &CarrierSource::quality, &receiver, &CarrierReceiver::onQuality, Qt::QueuedConnection);
    QObject::connect(&source, &CarrierSource::connect, &receiver, &CarrierReceiver::onConnect, Qt::QueuedConnection);
    worker.start();
    const auto stop = qScopeGuard([&worker] {
        worker.quit();
        worker.wait();
    });
    QCOMPARE(QMetaType::fromName("vq::proto::timingd::EventStavik"), QMetaType::fromType<td::EventStavik>());
    QCOMPARE(QMetaType::fromName("protoTimingd::EventInput"), QMetaType::fromType<td::EventInput>());

    // In emission order, each one impulse; the source's value ends with the emit.
    for (int i = 0; i < 3; ++i) {
        const td::EventInput input = eventInput(0x7FFFFFFF, 1000 + i, 560 + i, td::EDGE_FALLING);
        Q_EMIT source.input(input);
    }
    td::EventStavik stavik;
    stavik.set_data(std::string("\0\x01", 2));
    stavik.set_btdevice_name("Pod");
    Q_EMIT source.stavik(stavik);
    td::EventRadioSignalQuality quality;
    quality.set_quality(87.9f);
    Q_EMIT source.quality(quality);
    td::EventBTConnect connect;
    connect.set_device_address("00:11:22:33:44:55");
    Q_EMIT source.connect(connect);

    QVERIFY(receiver.arrived.tryAcquire(6, 5000));
    QCOMPARE(receiver.thread, &worker);
    QCOMPARE(receiver.inputs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(receiver.inputs.at(i).ticks(), qint64(1000 + i));
        QCOMPARE(int(receiver.inputs.at(i).type()), 560 + i);
        QCOMPARE(receiver.inputs.at(i).eventid(), 0x7FFFFFFFu);
    }
    QCOMPARE(QByteArray::fromStdString(receiver.stavik.data()), QByteArray("\0\x01", 2));
    QCOMPARE(receiver.quality.quality(), 87.9f);
    QCOMPARE(QString::fromStdString(receiver.connect.device_address()), QStringLiteral("00:11:22:33:44:55"));
}

QTEST_GUILESS_MAIN(TestTimingd)
#include "tst_timingd.moc"
