#include "utils.h"

#include "cobs.h"
#include "timecontext.h"
#include "kov3enum.h"
#include "vqexception.h"

#include "protobuf_envelope.pb.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <cmath>
#include <limits>
#include <vector>

namespace Vq::Kov3::UI {

// ===========================================================================
// JSON envelope
// ===========================================================================

namespace {
constexpr char JsonFrameStart = 0x09;
constexpr char JsonFrameEnd = 0x02;
} // namespace

QString Utils::createJsonData(const QString &type, const QString &section, const QString &id,
                              const QJsonArray &data, bool framed)
{
    try {
        QJsonObject header;
        header.insert(QStringLiteral("Type"), type);
        header.insert(QStringLiteral("Section"), section);
        header.insert(QStringLiteral("ID"), id.isNull() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : id);
        QJsonObject root;
        root.insert(QStringLiteral("Header"), header);
        root.insert(QStringLiteral("Data"), data);
        const QString text = QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
        return framed ? QLatin1Char(JsonFrameStart) + text + QLatin1Char(JsonFrameEnd) : text;
    } catch (std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    return QString();
}

bool Utils::parseJsonData(const QString &json, QString &type, QString &section, QString &id, QJsonArray &data)
{
    try {
        if (json.isEmpty())
            return false;
        const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
        if (document.isNull() || document.isEmpty())
            return false;
        const QJsonObject root = document.object();
        if (root.isEmpty() || !isJsonValuePresent(root.value(QStringLiteral("Data")))
            || !isJsonValuePresent(root.value(QStringLiteral("Header"))))
            return false;
        data = root.value(QStringLiteral("Data")).toArray();
        const QJsonObject header = root.value(QStringLiteral("Header")).toObject();
        if (header.isEmpty() || !isJsonValuePresent(header.value(QStringLiteral("Type"))))
            return false;
        type = header.value(QStringLiteral("Type")).toString();
        section = header.value(QStringLiteral("Section")).toString();
        id = header.value(QStringLiteral("ID")).toString();
        return true;
    } catch (std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    return false;
}

bool Utils::isJsonValuePresent(const QJsonValue &value)
{
    return !value.isNull() && !value.isUndefined();
}

// ===========================================================================
// App-link frames
// ===========================================================================

namespace {

constexpr int LengthDigits = 8;

// Places the message in the envelope's one-of; false for a class the envelope
// does not carry, which then stays with the caller.
bool adoptMessage(protoKov3::Envelope &envelope, google::protobuf::Message *message)
{
    if (auto *ack = dynamic_cast<protoKov3::Ack *>(message))
        envelope.set_allocated_ack(ack);
    else if (auto *response = dynamic_cast<protoKov3::Response *>(message))
        envelope.set_allocated_response(response);
    else if (auto *events = dynamic_cast<protoKov3::Events *>(message))
        envelope.set_allocated_events(events);
    else if (auto *request = dynamic_cast<protoKov3::Request *>(message))
        envelope.set_allocated_request(request);
    else if (auto *synchronizationes = dynamic_cast<protoKov3::Synchronizationes *>(message))
        envelope.set_allocated_synchronizationes(synchronizationes);
    else
        return false;
    return true;
}

// The eight hexadecimal digits of the length field; -1 when any is not one.
qint64 readLengthField(const QByteArray &frame)
{
    if (frame.size() < LengthDigits)
        return -1;
    const QByteArray digits = frame.left(LengthDigits);
    qint64 value = 0;
    for (char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

QByteArray Utils::createProtobufData(int msgId, google::protobuf::Message *message)
{
    try {
        protoKov3::Envelope envelope;
        envelope.mutable_header()->set_msg_id(quint32(msgId));
        if (message)
            adoptMessage(envelope, message);
        const std::string serialized = envelope.SerializeAsString();
        std::vector<uint8_t> encoded(serialized.size() * 2);
        const CobsResult result = cobsEncode(encoded.data(), encoded.size(),
                                             reinterpret_cast<const uint8_t *>(serialized.data()), serialized.size());
        if (result.status != 0) {
            qDebug().noquote() << "createProtobufData cobs_encode " + QString::number(result.status);
            return QByteArray();
        }
        QByteArray frame;
        frame.reserve(1 + LengthDigits + int(result.length));
        frame.append('\0');
        frame.append(QByteArray::number(qulonglong(result.length), 16).toUpper().rightJustified(LengthDigits, '0'));
        frame.append(reinterpret_cast<const char *>(encoded.data()), int(result.length));
        return frame;
    } catch (std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    return QByteArray();
}

bool Utils::parseProtobufData(const QByteArray &frame, int &length, bool &ok, int &msgId,
                              protoKov3::Envelope &envelope)
{
    try {
        ok = false;
        if (frame.isEmpty())
            return false;
        if (frame.size() < qint64(length) + LengthDigits)
            return false;
        const qint64 declared = readLengthField(frame);
        if (declared < 0 || declared > MaximumFrameLength) {
            // Such a frame can never become a message: drop it now.
            qDebug().noquote() << "parseProtobufData bad length "
                    + QString::fromLatin1(frame.left(LengthDigits).toHex());
            length = 0;
            return true;
        }
        length = int(declared);
        if (length == 0)
            return false;
        if (frame.size() - LengthDigits != length)
            return false;

        std::vector<uint8_t> decoded(size_t(length) * 2);
        const CobsResult result = cobsDecode(decoded.data(), decoded.size(),
                                             reinterpret_cast<const uint8_t *>(frame.constData()) + LengthDigits,
                                             size_t(length));
        if (result.status != 0) {
            qDebug().noquote() << "parseProtobufData cobs_decode " + QString::number(result.status) + QLatin1Char(' ')
                    + QString::fromLatin1(frame.toHex());
            return true;
        }
        envelope.Clear();
        if (!envelope.ParseFromArray(decoded.data(), int(result.length))) {
            envelope.Clear();
            return true;
        }
        msgId = envelope.has_header() ? int(envelope.header().msg_id()) : 0;
        ok = true;
        return true;
    } catch (std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    return false;
}

// ===========================================================================
// Seconds and ticks
// ===========================================================================

qint64 Utils::secondsToTicks(const boost::optional<double> &seconds)
{
    if (!seconds || *seconds == 0.0 || std::isnan(*seconds))
        return 0;
    const double ticks = std::round(*seconds * 50000.0);
    // Beyond the tick range the value is held at its end.
    constexpr double Largest = 9.2e18;
    if (ticks >= Largest)
        return std::numeric_limits<qint64>::max();
    if (ticks <= -Largest)
        return std::numeric_limits<qint64>::min();
    return qint64(ticks);
}

int Utils::getPenaltyPrecision()
{
    const auto race = TimeContext::runningRace();
    if (!race)
        return Kov3Enum::TIME_PRECISION_DMIL;
    switch (race->pointPrecision) {
    case 50:
        return Kov3Enum::TIME_PRECISION_MIL;
    case 500:
        return Kov3Enum::TIME_PRECISION_CEN;
    case 5000:
        return Kov3Enum::TIME_PRECISION_DEC;
    default:
        return Kov3Enum::TIME_PRECISION_SEC;
    }
}

} // namespace Vq::Kov3::UI
