#include "eventrecords.h"

#include "eventflags.h"
#include "events.pb.h"
#include "exchangerecords.h"
#include "vqexception.h"

#include <QJsonValue>
#include <QUuid>
#include <QVariant>

#include <cmath>
#include <cstdio>
#include <limits>

namespace Vq::Kov3::UI::Exchange {

namespace Flags = Dal::EventFlags;

namespace {

[[noreturn]] void evrRefuse(int index, const QString &why)
{
    throw Exceptions::VqException(QStringLiteral("Received event %1 refused: %2").arg(index).arg(why));
}

bool evrPresent(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return !value.isUndefined() && !value.isNull();
}

// An integral number as the 64-bit integer it stands for; a decimal string is
// taken too. Anything else is refused instead of read as 0.
qlonglong evrInt64(const QJsonObject &object, const char *key, int index)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isString()) {
        bool ok = false;
        const qlonglong n = value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            evrRefuse(index, QStringLiteral("\"%1\" is not an integer").arg(QLatin1String(key)));
        return n;
    }
    if (!value.isDouble())
        evrRefuse(index, QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key)));
    const QVariant v = value.toVariant();
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return v.toLongLong();
    const double d = value.toDouble();
    // Doubles beyond 2^53 no longer hold every integer.
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9007199254740992.0)
        evrRefuse(index, QStringLiteral("\"%1\" is not an integer").arg(QLatin1String(key)));
    return qlonglong(d);
}

qlonglong evrInt32(const QJsonObject &object, const char *key, int index)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        evrRefuse(index, QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key)));
    const QVariant v = value.toVariant();
    qlonglong n = 0;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        n = v.toLongLong();
    } else {
        const double d = value.toDouble();
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 4294967296.0)
            evrRefuse(index, QStringLiteral("\"%1\" is not a 32-bit integer").arg(QLatin1String(key)));
        n = qlonglong(d);
    }
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        evrRefuse(index, QStringLiteral("\"%1\" does not fit 32 bits").arg(QLatin1String(key)));
    return n;
}

double evrDouble(const QJsonObject &object, const char *key, int index, bool textAllowed)
{
    const QJsonValue value = object.value(QLatin1String(key));
    double d = 0.0;
    bool ok = value.isDouble();
    if (ok) {
        d = value.toDouble();
    } else if (textAllowed && value.isString()) {
        d = value.toString().trimmed().toDouble(&ok);
    }
    if (!ok || !std::isfinite(d))
        evrRefuse(index, QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key)));
    return d;
}

QString evrText(const QJsonObject &object, const char *key, int index, qsizetype limit)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        evrRefuse(index, QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    const QString text = value.toString();
    if (text.size() > limit)
        evrRefuse(index, QStringLiteral("\"%1\" is longer than %2 characters").arg(QLatin1String(key)).arg(limit));
    return text;
}

template<typename T, typename Read>
void evrOptional(const QJsonObject &object, const char *key, boost::optional<T> &target, Read read)
{
    if (evrPresent(object, key))
        target = read(key);
}

QString evrCheckedId(const QString &text, int index)
{
    const QUuid id = QUuid::fromString(text);
    if (text.size() != 36 || id.isNull())
        evrRefuse(index, QStringLiteral("\"idEvent\" is not an event id"));
    return text;
}

boost::optional<QString> evrWrapped(bool has, const std::string &value, const char *key, int index,
                                    qsizetype limit)
{
    if (!has)
        return boost::none;
    const QString text = QString::fromStdString(value);
    if (text.size() > limit)
        evrRefuse(index, QStringLiteral("\"%1\" is longer than %2 characters").arg(QLatin1String(key)).arg(limit));
    return text;
}

} // namespace

bool isStoredLogicalChannel(qlonglong channel)
{
    return (channel >= Flags::QSTART && channel <= Flags::QMAX_LAP_NUMBER) || channel == Flags::QSTOP
        || channel == Flags::QAUX || channel == Flags::QMANUAL || channel == Flags::QLAP_GENERIC
        || channel == 65521; // a missed gate
}

void checkReceivedEvent(const EventRecord &record, int index)
{
    if (!((record.BibNumber >= MinBib && record.BibNumber <= MaxBib) || record.BibNumber == NoBib
          || record.BibNumber == TwoCourseBib))
        evrRefuse(index, QStringLiteral("bib %1 is outside the bibs").arg(record.BibNumber));
    if (record.Run < MinEventRun || record.Run > MaxEventRun)
        evrRefuse(index, QStringLiteral("run %1 is outside the runs").arg(record.Run));
    if (!isStoredLogicalChannel(record.LogicalChannel))
        evrRefuse(index, QStringLiteral("logical channel %1 is unknown").arg(record.LogicalChannel));
    if (record.PhysicalChannel < 0 || record.PhysicalChannel > 65535)
        evrRefuse(index, QStringLiteral("physical channel %1 is unknown").arg(record.PhysicalChannel));
    if (!record.Ticks)
        evrRefuse(index, QStringLiteral("the event has no time"));
    if (record.Ticks && *record.Ticks < 0)
        evrRefuse(index, QStringLiteral("the event's time is negative"));
}

EventRecord readEventJson(const QJsonObject &object, bool fromLink, int index)
{
    for (const char *key : {"BibNumber", "Run", "PhysicalChannel", "LogicalChannel", "Flag"}) {
        if (!evrPresent(object, key))
            evrRefuse(index, QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
    }
    EventRecord r;
    r.BibNumber = evrInt32(object, "BibNumber", index);
    r.Run = evrInt32(object, "Run", index);
    r.PhysicalChannel = evrInt32(object, "PhysicalChannel", index);
    r.LogicalChannel = evrInt32(object, "LogicalChannel", index);
    r.Flag = evrInt64(object, "Flag", index);
    if (fromLink)
        r.Flag &= ~Flags::OWNER_FLAG;
    if (evrPresent(object, "LastModifiedDate"))
        r.LastModifiedDate = evrInt64(object, "LastModifiedDate", index);
    const auto int64 = [&](const char *key) { return evrInt64(object, key, index); };
    const auto int32 = [&](const char *key) { return evrInt32(object, key, index); };
    const auto number = [&](const char *key) { return evrDouble(object, key, index, false); };
    const auto numeric = [&](const char *key) { return evrDouble(object, key, index, true); };
    const auto text = [&](const char *key) { return evrText(object, key, index, MaxTextChars); };
    evrOptional(object, "Ticks", r.Ticks, int64);
    evrOptional(object, "TicksAux", r.TicksAux, int64);
    evrOptional(object, "Penalty", r.Penalty, number);
    evrOptional(object, "RadioSpeed", r.RadioSpeed, int64);
    evrOptional(object, "Aux", r.Aux, int64);
    evrOptional(object, "TimeCorrection", r.TimeCorrection, int64);
    if (evrPresent(object, "Extra")) {
        const QString extra = evrText(object, "Extra", index, MaxExtraChars);
        if (!extra.isEmpty())
            r.Extra = extra;
    }
    evrOptional(object, "Aux2", r.Aux2, int64);
    evrOptional(object, "DeviceId", r.DeviceId, int64);
    evrOptional(object, "X", r.X, numeric);
    evrOptional(object, "Y", r.Y, numeric);
    evrOptional(object, "Z", r.Z, numeric);
    evrOptional(object, "idSync", r.idSync, int32);
    evrOptional(object, "SyncOrigin", r.SyncOrigin, int32);
    evrOptional(object, "DeviceType", r.DeviceType, text);
    evrOptional(object, "DeviceSerialNumber", r.DeviceSerialNumber, text);
    evrOptional(object, "DeviceVersionNumber", r.DeviceVersionNumber, text);
    if (evrPresent(object, "idEvent"))
        r.idEvent = evrCheckedId(evrText(object, "idEvent", index, 64), index);
    checkReceivedEvent(r, index);
    return r;
}

QList<EventRecord> readEventsJson(const QJsonArray &data, bool fromLink)
{
    checkCount(data.size());
    QList<EventRecord> records;
    records.reserve(data.size());
    for (int i = 0; i < data.size(); ++i) {
        if (!data.at(i).isObject())
            evrRefuse(i, QStringLiteral("not a JSON object"));
        records.append(readEventJson(data.at(i).toObject(), fromLink, i));
    }
    return records;
}

QJsonObject eventJson(const EventRecord &r)
{
    QJsonObject o;
    o.insert(QStringLiteral("idEvent"), r.idEvent ? *r.idEvent : QString());
    o.insert(QStringLiteral("RowIndex"), r.RowIndex);
    o.insert(QStringLiteral("BibNumber"), r.BibNumber);
    o.insert(QStringLiteral("Run"), r.Run);
    o.insert(QStringLiteral("PhysicalChannel"), r.PhysicalChannel);
    o.insert(QStringLiteral("LogicalChannel"), r.LogicalChannel);
    o.insert(QStringLiteral("Flag"), r.Flag);
    o.insert(QStringLiteral("LastModifiedDate"), r.LastModifiedDate);
    const auto put = [&o](const char *key, const auto &value) {
        if (value)
            o.insert(QLatin1String(key), *value);
    };
    put("Ticks", r.Ticks);
    put("TicksAux", r.TicksAux);
    put("Penalty", r.Penalty);
    put("RadioSpeed", r.RadioSpeed);
    put("Aux", r.Aux);
    put("TimeCorrection", r.TimeCorrection);
    put("Extra", r.Extra);
    put("Aux2", r.Aux2);
    put("DeviceId", r.DeviceId);
    put("X", r.X);
    put("Y", r.Y);
    put("Z", r.Z);
    put("idSync", r.idSync);
    put("SyncOrigin", r.SyncOrigin);
    put("DeviceType", r.DeviceType);
    put("DeviceSerialNumber", r.DeviceSerialNumber);
    put("DeviceVersionNumber", r.DeviceVersionNumber);
    return o;
}

EventRecord readEventMessage(const protoKov3::EvtRaceEvent &m, int index)
{
    EventRecord r;
    const QString id = QString::fromStdString(m.id_event());
    if (!id.isEmpty())
        r.idEvent = evrCheckedId(id, index);
    r.BibNumber = m.bib_number();
    r.Run = m.run();
    r.PhysicalChannel = m.physical_channel();
    r.LogicalChannel = m.logical_channel();
    r.Flag = m.flag() | Flags::FROM_APP_LINK_FLAG | Flags::OWNER_FLAG;
    r.LastModifiedDate = m.last_modified_date();
    if (m.has_ticks())
        r.Ticks = m.ticks().value();
    if (m.has_ticks_aux())
        r.TicksAux = m.ticks_aux().value();
    if (m.has_penalty()) {
        if (!std::isfinite(m.penalty().value()))
            evrRefuse(index, QStringLiteral("the penalty is not a number"));
        r.Penalty = m.penalty().value();
    }
    if (m.has_radio_speed())
        r.RadioSpeed = m.radio_speed().value();
    if (m.has_aux())
        r.Aux = m.aux().value();
    if (m.has_time_correction())
        r.TimeCorrection = m.time_correction().value();
    r.Extra = evrWrapped(m.has_extra(), m.extra().value(), "extra", index, MaxExtraChars);
    if (m.has_aux2())
        r.Aux2 = m.aux2().value();
    if (m.has_device_id())
        r.DeviceId = m.device_id().value();
    for (auto [has, value, target] : {std::make_tuple(m.has_x(), m.x().value(), &r.X),
                                      std::make_tuple(m.has_y(), m.y().value(), &r.Y),
                                      std::make_tuple(m.has_z(), m.z().value(), &r.Z)}) {
        if (!has)
            continue;
        if (!std::isfinite(value))
            evrRefuse(index, QStringLiteral("a position is not a number"));
        *target = value;
    }
    if (m.has_id_synch())
        r.idSync = m.id_synch().value();
    if (m.has_synch_origin())
        r.SyncOrigin = m.synch_origin().value();
    r.DeviceType = evrWrapped(m.has_device_type(), m.device_type().value(), "device_type", index, MaxTextChars);
    r.DeviceSerialNumber = evrWrapped(m.has_device_serial_number(), m.device_serial_number().value(),
                                      "device_serial_number", index, MaxTextChars);
    r.DeviceVersionNumber = evrWrapped(m.has_device_version_number(), m.device_version_number().value(),
                                       "device_version_number", index, MaxTextChars);
    if (!r.idEvent)
        evrRefuse(index, QStringLiteral("the event has no id"));
    checkReceivedEvent(r, index);
    return r;
}

void writeEventMessage(const EventRecord &r, protoKov3::EvtRaceEvent &m)
{
    m.set_id_event(r.idEvent ? r.idEvent->toStdString() : std::string());
    m.set_bib_number(qint32(quint32(quint64(r.BibNumber))));
    m.set_run(qint32(quint32(quint64(r.Run))));
    m.set_physical_channel(qint32(quint32(quint64(r.PhysicalChannel))));
    m.set_logical_channel(qint32(quint32(quint64(r.LogicalChannel))));
    m.set_flag(r.Flag);
    m.set_last_modified_date(r.LastModifiedDate);
    if (r.Ticks)
        m.mutable_ticks()->set_value(*r.Ticks);
    if (r.TicksAux)
        m.mutable_ticks_aux()->set_value(*r.TicksAux);
    if (r.Penalty)
        m.mutable_penalty()->set_value(*r.Penalty);
    if (r.RadioSpeed)
        m.mutable_radio_speed()->set_value(*r.RadioSpeed);
    if (r.Aux)
        m.mutable_aux()->set_value(*r.Aux);
    if (r.TimeCorrection)
        m.mutable_time_correction()->set_value(*r.TimeCorrection);
    if (r.Extra)
        m.mutable_extra()->set_value(r.Extra->toStdString());
    if (r.Aux2)
        m.mutable_aux2()->set_value(*r.Aux2);
    if (r.DeviceId)
        m.mutable_device_id()->set_value(qint32(quint32(quint64(*r.DeviceId))));
    if (r.X)
        m.mutable_x()->set_value(*r.X);
    if (r.Y)
        m.mutable_y()->set_value(*r.Y);
    if (r.Z)
        m.mutable_z()->set_value(*r.Z);
    if (r.idSync)
        m.mutable_id_synch()->set_value(qint32(quint32(quint64(*r.idSync))));
    if (r.SyncOrigin)
        m.mutable_synch_origin()->set_value(qint32(quint32(quint64(*r.SyncOrigin))));
    if (r.DeviceType)
        m.mutable_device_type()->set_value(r.DeviceType->toStdString());
    if (r.DeviceSerialNumber)
        m.mutable_device_serial_number()->set_value(r.DeviceSerialNumber->toStdString());
    if (r.DeviceVersionNumber)
        m.mutable_device_version_number()->set_value(r.DeviceVersionNumber->toStdString());
}

QString speedText(double speed, const QString &unit)
{
    // The unit's first three characters, whole ones (never part of a
    // multi-byte or surrogate pair), right-aligned in three columns; the
    // number is formatted without the user's locale.
    const QList<uint> codePoints = unit.toUcs4();
    QString shortUnit;
    for (int i = 0; i < codePoints.size() && i < 3; ++i) {
        const char32_t c = char32_t(codePoints.at(i));
        shortUnit += QString::fromUcs4(&c, 1);
    }
    const int shown = int(qMin<qsizetype>(codePoints.size(), 3));
    return QString::asprintf("%07.3f", speed) + QString(3 - shown, QLatin1Char(' ')) + shortUnit;
}

} // namespace Vq::Kov3::UI::Exchange
