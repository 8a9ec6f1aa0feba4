#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <boost/optional.hpp>

namespace google::protobuf {
class Message;
}
namespace protoKov3 {
class Envelope;
}

namespace Vq::Kov3::UI {

// Stateless helpers shared by the whole program; QML sees them as Utils.
class Utils : public QObject
{
    Q_OBJECT

public:
    explicit Utils(QObject *parent = nullptr);

    // ---- JSON envelope ----
    // {"Data":[...],"Header":{"ID":...,"Section":...,"Type":...}}, compact; a
    // null id asks for a new UUID. Framed: between TAB and STX.
    static QString createJsonData(const QString &type, const QString &section, const QString &id,
                                  const QJsonArray &data, bool framed);
    // True when the text is an envelope whose header has a "Type". data is
    // filled as soon as the envelope has a "Data" member.
    static bool parseJsonData(const QString &json, QString &type, QString &section, QString &id, QJsonArray &data);
    static bool isJsonValuePresent(const QJsonValue &value);

    // ---- App-link frames ----
    // The largest COBS block a frame may declare; longer frames are dropped.
    static constexpr int MaximumFrameLength = 1 << 20;

    // A zero byte, the block length as "%08X" and the COBS-encoded envelope.
    // Takes over an Ack, Response, Events, Request or Synchronizationes.
    static QByteArray createProtobufData(int msgId, google::protobuf::Message *message);
    // Reads the bytes that follow a frame's zero byte. False while the frame is
    // incomplete; true once it is dealt with, ok telling whether envelope and
    // msgId hold a good message or the frame is to be dropped.
    static bool parseProtobufData(const QByteArray &frame, int &length, bool &ok, int &msgId,
                                  protoKov3::Envelope &envelope);

    // ---- Seconds and ticks ----
    // round(seconds x 50000); 0 when empty.
    static qint64 secondsToTicks(const boost::optional<double> &seconds);
    // The time precision that matches the open race's penalty precision.
    Q_INVOKABLE static int getPenaltyPrecision();
};

} // namespace Vq::Kov3::UI
