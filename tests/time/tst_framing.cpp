#include "applinkframereader.h"
#include "cobs.h"
#include "utils.h"

#include "protobuf_envelope.pb.h"

#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <vector>

using namespace Vq::Kov3::UI;

namespace {

QByteArray encode(const QByteArray &input, int *status = nullptr)
{
    std::vector<uint8_t> out(size_t(input.size()) * 2 + 1);
    const CobsResult r = cobsEncode(out.data(), out.size(), reinterpret_cast<const uint8_t *>(input.constData()),
                                    size_t(input.size()));
    if (status)
        *status = r.status;
    return QByteArray(reinterpret_cast<const char *>(out.data()), int(r.length));
}

QByteArray decode(const QByteArray &input, int *status = nullptr, size_t capacity = 0)
{
    std::vector<uint8_t> out(capacity ? capacity : size_t(input.size()) * 2 + 1);
    const CobsResult r = cobsDecode(out.data(), out.size(), reinterpret_cast<const uint8_t *>(input.constData()),
                                    size_t(input.size()));
    if (status)
        *status = r.status;
    return QByteArray(reinterpret_cast<const char *>(out.data()), int(r.length));
}

QByteArray run(int length, char first = 1)
{
    QByteArray bytes;
    for (int i = 0; i < length; ++i)
        bytes.append(char(first + i % 250));
    return bytes;
}

QByteArray ackFrame(int msgId, quint32 acknowledged)
{
    auto *ack = new protoKov3::Ack;
    ack->set_msg_id(acknowledged);
    return Utils::createProtobufData(msgId, ack);
}

// Feeds a frame (without its leading zero) to the reader byte by byte, as the
// app-link worker does.
struct FrameResult
{
    bool complete = false;
    bool ok = false;
    int length = 0;
    int msgId = -1;
    protoKov3::Envelope envelope;
};

FrameResult feedBytewise(const QByteArray &body)
{
    FrameResult result;
    QByteArray frame;
    for (char byte : body) {
        frame.append(byte);
        result.complete = Utils::parseProtobufData(frame, result.length, result.ok, result.msgId, result.envelope);
        if (result.complete)
            break;
    }
    return result;
}

} // namespace

class TestFraming : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jsonEnvelope();
    void jsonNewId();
    void parseJson();
    void parseJsonRejects_data();
    void parseJsonRejects();
    void jsonValuePresent();

    void cobsEncodeTable_data();
    void cobsEncodeTable();
    void cobsRoundTrip_data();
    void cobsRoundTrip();
    void cobsDecodeErrors();
    void cobsSmallOutput();

    void frameLayout();
    void frameOfOtherClass();
    void frameRoundTrip();
    void frameIncomplete();
    void frameRejects_data();
    void frameRejects();

    void readerSplitsStream();
    void readerDropsBadFrames();
    void readerIsBounded();
    void readerRandomBytes();
};

// ---- JSON envelope ----

void TestFraming::jsonEnvelope()
{
    const QString text = Utils::createJsonData(QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("1"),
                                               QJsonArray(), false);
    QCOMPARE(text, QStringLiteral("{\"Data\":[],\"Header\":{\"ID\":\"1\",\"Section\":\"S\",\"Type\":\"T\"}}"));
    QCOMPARE(Utils::createJsonData(QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("1"), QJsonArray(), true),
             QLatin1Char('\t') + text + QLatin1Char('\x02'));
    // An empty id stays empty.
    QCOMPARE(Utils::createJsonData(QStringLiteral("T"), QStringLiteral("S"), QLatin1String(""), QJsonArray{1, "a"},
                                   false),
             QStringLiteral("{\"Data\":[1,\"a\"],\"Header\":{\"ID\":\"\",\"Section\":\"S\",\"Type\":\"T\"}}"));
}

void TestFraming::jsonNewId()
{
    const QString text = Utils::createJsonData(QStringLiteral("T"), QStringLiteral("S"), QString(), QJsonArray(), false);
    static const QRegularExpression uuid(QStringLiteral(
        "\"ID\":\"[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\""));
    QVERIFY2(uuid.match(text).hasMatch(), qPrintable(text));
}

void TestFraming::parseJson()
{
    QString type, section, id;
    QJsonArray data;
    const QString text = Utils::createJsonData(QStringLiteral("Sema"), QStringLiteral("Events"), QStringLiteral("7"),
                                               QJsonArray{QJsonObject{{"a", 1}}}, false);
    QVERIFY(Utils::parseJsonData(text, type, section, id, data));
    QCOMPARE(type, QStringLiteral("Sema"));
    QCOMPARE(section, QStringLiteral("Events"));
    QCOMPARE(id, QStringLiteral("7"));
    QCOMPARE(data.size(), 1);

    // A header without "Type" is refused, but the data has been read.
    data = QJsonArray();
    QVERIFY(!Utils::parseJsonData(QStringLiteral("{\"Data\":[1,2],\"Header\":{\"ID\":\"1\"}}"), type, section, id,
                                  data));
    QCOMPARE(data, (QJsonArray{1, 2}));
    // Missing members read as empty strings.
    QVERIFY(Utils::parseJsonData(QStringLiteral("{\"Data\":{},\"Header\":{\"Type\":\"T\"}}"), type, section, id, data));
    QCOMPARE(type, QStringLiteral("T"));
    QCOMPARE(section, QString());
    QVERIFY(data.isEmpty());
}

void TestFraming::parseJsonRejects_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("empty") << "";
    QTest::newRow("empty object") << "{}";
    QTest::newRow("invalid") << "{\"Data\":[";
    QTest::newRow("array") << "[1,2]";
    QTest::newRow("no header") << "{\"Data\":[]}";
    QTest::newRow("null header") << "{\"Data\":[],\"Header\":null}";
    QTest::newRow("null type") << "{\"Data\":[],\"Header\":{\"Type\":null}}";
    QTest::newRow("framed") << "\t{\"Data\":[],\"Header\":{\"Type\":\"T\"}}\x02";
}

void TestFraming::parseJsonRejects()
{
    QFETCH(QString, json);
    QString type = QStringLiteral("t"), section = QStringLiteral("s"), id = QStringLiteral("i");
    QJsonArray data;
    QVERIFY(!Utils::parseJsonData(json, type, section, id, data));
    QCOMPARE(type, QStringLiteral("t"));
    QCOMPARE(section, QStringLiteral("s"));
    QCOMPARE(id, QStringLiteral("i"));
}

void TestFraming::jsonValuePresent()
{
    QVERIFY(!Utils::isJsonValuePresent(QJsonValue()));
    QVERIFY(!Utils::isJsonValuePresent(QJsonValue(QJsonValue::Undefined)));
    QVERIFY(Utils::isJsonValuePresent(QJsonValue(false)));
    QVERIFY(Utils::isJsonValuePresent(QJsonValue(0)));
    QVERIFY(Utils::isJsonValuePresent(QJsonValue(QString())));
    QVERIFY(Utils::isJsonValuePresent(QJsonArray()));
    QVERIFY(Utils::isJsonValuePresent(QJsonObject()));
}

// ---- COBS ----

void TestFraming::cobsEncodeTable_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("empty") << QByteArray() << QByteArray::fromHex("01");
    QTest::newRow("zero inside") << QByteArray::fromHex("11220033") << QByteArray::fromHex("0311220233");
    QTest::newRow("one zero") << QByteArray::fromHex("00") << QByteArray::fromHex("0101");
    QTest::newRow("two zeros") << QByteArray::fromHex("0000") << QByteArray::fromHex("010101");
    QTest::newRow("trailing zero") << QByteArray::fromHex("1100") << QByteArray::fromHex("021101");
    QTest::newRow("254 bytes") << run(254) << QByteArray(1, '\xFF') + run(254);
    QTest::newRow("255 bytes") << run(255) << QByteArray(1, '\xFF') + run(254) + '\x02' + run(255).right(1);
    QTest::newRow("254 bytes and zero") << run(254) + QByteArray(1, 0)
                                        << QByteArray(1, '\xFF') + run(254) + QByteArray::fromHex("0101");
}

void TestFraming::cobsEncodeTable()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, encoded);
    int status = -1;
    QCOMPARE(encode(input, &status).toHex(), encoded.toHex());
    QCOMPARE(status, 0);
    QCOMPARE(decode(encoded, &status).toHex(), input.toHex());
    QCOMPARE(status, 0);
}

void TestFraming::cobsRoundTrip_data()
{
    QTest::addColumn<QByteArray>("input");
    QRandomGenerator random(1234);
    QTest::newRow("all zeros") << QByteArray(600, '\0');
    QTest::newRow("long run") << run(2000);
    for (int length : {1, 253, 254, 255, 508, 509, 4096}) {
        QByteArray bytes(length, '\0');
        for (char &b : bytes)
            b = char(random.bounded(256));
        QTest::addRow("random %d", length) << bytes;
        for (char &b : bytes)
            b = random.bounded(4) == 0 ? 0 : char(1 + random.bounded(255));
        QTest::addRow("random with zeros %d", length) << bytes;
    }
}

void TestFraming::cobsRoundTrip()
{
    QFETCH(QByteArray, input);
    int status = -1;
    const QByteArray encoded = encode(input, &status);
    QCOMPARE(status, 0);
    QVERIFY(!encoded.contains('\0'));
    QVERIFY(encoded.size() <= input.size() + input.size() / 254 + 1);
    QCOMPARE(decode(encoded, &status), input);
    QCOMPARE(status, 0);
}

void TestFraming::cobsDecodeErrors()
{
    int status = -1;
    QCOMPARE(decode(QByteArray::fromHex("031100"), &status), QByteArray::fromHex("1100"));
    QCOMPARE(status, int(COBS_ZERO_BYTE_IN_INPUT));
    QCOMPARE(decode(QByteArray::fromHex("051122"), &status), QByteArray::fromHex("1122"));
    QCOMPARE(status, int(COBS_INPUT_TOO_SHORT));
    QCOMPARE(decode(QByteArray::fromHex("0211001122"), &status), QByteArray::fromHex("1100"));
    QCOMPARE(status, int(COBS_ZERO_BYTE_IN_INPUT));
    QCOMPARE(decode(QByteArray(), &status), QByteArray());
    QCOMPARE(status, 0);

    uint8_t byte = 1;
    QCOMPARE(cobsDecode(nullptr, 4, &byte, 1).status, int(COBS_NULL_POINTER));
    QCOMPARE(cobsDecode(&byte, 1, nullptr, 1).status, int(COBS_NULL_POINTER));
    QCOMPARE(cobsEncode(nullptr, 4, &byte, 1).status, int(COBS_NULL_POINTER));
    QCOMPARE(cobsEncode(&byte, 1, nullptr, 1).status, int(COBS_NULL_POINTER));
}

void TestFraming::cobsSmallOutput()
{
    // Every output length below the need is refused without writing past it.
    const QByteArray input = run(300) + QByteArray(3, '\0') + run(10);
    const QByteArray encoded = encode(input);
    for (int capacity = 0; capacity < encoded.size(); ++capacity) {
        std::vector<uint8_t> out(size_t(capacity) + 1, 0xEE);
        const CobsResult r = cobsEncode(out.data(), size_t(capacity),
                                        reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
        QCOMPARE(r.status & COBS_OUTPUT_OVERFLOW, int(COBS_OUTPUT_OVERFLOW));
        QVERIFY(r.length <= size_t(capacity));
        QCOMPARE(out[size_t(capacity)], uint8_t(0xEE));
    }
    for (int capacity = 1; capacity < input.size(); capacity += 7) {
        int status = 0;
        const QByteArray decoded = decode(encoded, &status, size_t(capacity));
        QCOMPARE(status & COBS_OUTPUT_OVERFLOW, int(COBS_OUTPUT_OVERFLOW));
        QVERIFY(decoded.size() <= capacity);
        QVERIFY(input.startsWith(decoded));
    }
}

// ---- App-link frames ----

void TestFraming::frameLayout()
{
    const QByteArray frame = ackFrame(5, 42);
    QCOMPARE(frame.at(0), '\0');
    const int length = frame.mid(1, 8).toInt(nullptr, 16);
    QCOMPARE(frame.size(), 9 + length);
    QCOMPARE(frame.mid(1, 8), frame.mid(1, 8).toUpper());
    QVERIFY(!frame.mid(1).contains('\0'));
}

void TestFraming::frameOfOtherClass()
{
    // A class the envelope does not carry stays with the caller; only the
    // header travels.
    protoKov3::Header other;
    other.set_msg_id(9);
    const QByteArray frame = Utils::createProtobufData(0, &other);
    QCOMPARE(frame.toHex(), QByteArray::fromHex("00").toHex() + QByteArray("00000003").toHex() + "020a01");
    QCOMPARE(other.msg_id(), 9u);
}

void TestFraming::frameRoundTrip()
{
    auto *request = new protoKov3::Request;
    request->mutable_request_all_events()->set_from(-1);
    auto *response = new protoKov3::Response;
    response->mutable_response_info()->set_device_type(std::string(400, 'x'));
    auto *events = new protoKov3::Events;
    auto *event = events->add_race_event();
    event->set_id_event("0f6a1c9e-1111-4222-8333-944445555666");
    event->mutable_ticks()->set_value(std::numeric_limits<qint64>::min());
    auto *synchronizationes = new protoKov3::Synchronizationes;
    synchronizationes->add_synchronization()->set_timestamp(123);
    auto *ack = new protoKov3::Ack;
    ack->set_msg_id(77);

    const QList<QPair<int, google::protobuf::Message *>> messages = {
        {1, request}, {2, response}, {3, events}, {4, synchronizationes}, {int(0x7FFFFFFF), ack}};
    const QList<protoKov3::Envelope::MsgCase> cases = {protoKov3::Envelope::kRequest, protoKov3::Envelope::kResponse,
                                                        protoKov3::Envelope::kEvents,
                                                        protoKov3::Envelope::kSynchronizationes,
                                                        protoKov3::Envelope::kAck};
    for (int i = 0; i < messages.size(); ++i) {
        const QByteArray frame = Utils::createProtobufData(messages[i].first, messages[i].second);
        QVERIFY(!frame.isEmpty());
        const FrameResult result = feedBytewise(frame.mid(1));
        QVERIFY(result.complete);
        QVERIFY(result.ok);
        QCOMPARE(result.msgId, messages[i].first);
        QCOMPARE(result.envelope.msg_case(), cases[i]);
    }
}

void TestFraming::frameIncomplete()
{
    int length = 0;
    bool ok = true;
    int msgId = -1;
    protoKov3::Envelope envelope;
    QVERIFY(!Utils::parseProtobufData(QByteArray(), length, ok, msgId, envelope));
    QVERIFY(!ok);
    QVERIFY(!Utils::parseProtobufData("0000000", length, ok, msgId, envelope));
    QCOMPARE(length, 0);
    QVERIFY(!Utils::parseProtobufData(QByteArray("00000003") + "\x02\x0A", length, ok, msgId, envelope));
    QCOMPARE(length, 3);
    QVERIFY(Utils::parseProtobufData(QByteArray("00000003") + "\x02\x0A\x01", length, ok, msgId, envelope));
    QVERIFY(ok);
    QCOMPARE(msgId, 0);
    // Lower-case digits read like upper-case ones.
    const QByteArray frame = ackFrame(0xAB, 1).mid(1);
    length = 0;
    QVERIFY(Utils::parseProtobufData(frame.left(8).toLower() + frame.mid(8), length, ok, msgId, envelope));
    QVERIFY(ok);
    QCOMPARE(msgId, 0xAB);
}

void TestFraming::frameRejects_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("log");
    QTest::newRow("zero code in block") << QByteArray("00000003") + QByteArray::fromHex("020a00") << true
                                        << "parseProtobufData cobs_decode 4 *";
    QTest::newRow("code beyond block") << QByteArray("00000003") + QByteArray::fromHex("050a01") << true
                                       << "parseProtobufData cobs_decode 8 *";
    QTest::newRow("not an envelope") << QByteArray("00000003") + QByteArray::fromHex("03ffff") << true << "";
    QTest::newRow("bad hex digit") << QByteArray("0000000G") + QByteArray::fromHex("020a01") << true
                                   << "parseProtobufData bad length *";
    QTest::newRow("blank in length") << QByteArray(" 0000003") + QByteArray::fromHex("020a01") << true
                                     << "parseProtobufData bad length *";
    QTest::newRow("beyond 1 MiB") << QByteArray("00100001") + QByteArray::fromHex("020a01") << true
                                  << "parseProtobufData bad length *";
    QTest::newRow("highest bit") << QByteArray("FFFFFFFF") + QByteArray::fromHex("020a01") << true
                                 << "parseProtobufData bad length *";
    QTest::newRow("length zero") << QByteArray("00000000") + QByteArray::fromHex("020a01") << false << "";
}

void TestFraming::frameRejects()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, complete);
    QFETCH(QString, log);
    if (!log.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QRegularExpression::wildcardToRegularExpression(log)));
    const FrameResult result = feedBytewise(body);
    QCOMPARE(result.complete, complete);
    QVERIFY(!result.ok);
    QCOMPARE(result.msgId, -1);
}

void TestFraming::readerSplitsStream()
{
    QList<quint32> acknowledged;
    AppLinkFrameReader reader([&](int, const protoKov3::Envelope &envelope) {
        acknowledged.append(envelope.ack().msg_id());
    });
    // Noise, two frames in one block, one extra byte behind the second.
    reader.append("noise" + ackFrame(1, 10) + ackFrame(2, 20) + "x");
    QCOMPARE(acknowledged, (QList<quint32>{10, 20}));
    // A frame split over blocks completes with its last byte.
    const QByteArray frame = ackFrame(3, 30);
    for (char byte : frame)
        reader.append(QByteArray(1, byte));
    QCOMPARE(acknowledged, (QList<quint32>{10, 20, 30}));
    QCOMPARE(reader.pendingBytes(), 0);
    QCOMPARE(reader.droppedFrames(), 0);
}

void TestFraming::readerDropsBadFrames()
{
    QList<int> ids;
    AppLinkFrameReader reader([&](int msgId, const protoKov3::Envelope &) { ids.append(msgId); });
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^parseProtobufData cobs_decode 8 ")));
    // A header that never completes, a frame cut short by the next zero, a
    // block that does not decode; then a good frame.
    reader.append(QByteArray(1, 0) + "00000000abc");
    reader.append(ackFrame(1, 1).left(6));
    reader.append(QByteArray(1, 0) + "00000003" + QByteArray::fromHex("050a01"));
    reader.append(ackFrame(4, 4));
    QCOMPARE(ids, (QList<int>{4}));
    QCOMPARE(reader.droppedFrames(), 3);
}

void TestFraming::readerIsBounded()
{
    int dispatched = 0;
    AppLinkFrameReader reader([&](int, const protoKov3::Envelope &) { ++dispatched; });
    // A peer that opens a frame and then never sends another zero byte.
    const QByteArray block(64 * 1024, 'A');
    reader.append(QByteArray(1, 0) + "00000000");
    for (int i = 0; i < 48; ++i) {
        reader.append(block);
        QVERIFY(reader.pendingBytes() <= 8 + Utils::MaximumFrameLength);
    }
    QCOMPARE(reader.droppedFrames(), 1);
    reader.append(ackFrame(1, 1));
    QCOMPARE(dispatched, 1);
}

void TestFraming::readerRandomBytes()
{
    QRandomGenerator random(77);
    int dispatched = 0;
    AppLinkFrameReader reader([&](int, const protoKov3::Envelope &) { ++dispatched; });
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    for (int i = 0; i < 2000; ++i) {
        QByteArray bytes(random.bounded(64), '\0');
        for (char &b : bytes)
            b = random.bounded(3) == 0 ? char(random.bounded(256)) : "0123456789ABCDEF\x00\x01\x02"[random.bounded(19)];
        reader.append(bytes);
    }
    qInstallMessageHandler(nullptr);
    reader.append(ackFrame(1, 1));
    QVERIFY(dispatched >= 1);
}

QTEST_GUILESS_MAIN(TestFraming)
#include "tst_framing.moc"
