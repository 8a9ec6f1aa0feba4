// The last synchronisation of the time base and the synchronisation output
// schedule.
#include "application.h"

#include "datetime.h"
#include "gps.h"
#include "kov3enum.h"
#include "runningrace.h"
#include "synchronizatione.h"
#include "systemhw.h"
#include "vqexception.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace Vq::Kov3::UI {

namespace {

const QString KeyLastSynchronization = QStringLiteral("LastSynchronization");
const QString MemberOrigin = QStringLiteral("Origin");
const QString MemberTimestamp = QStringLiteral("Timestamp");
const QString MemberOffset = QStringLiteral("Offset");
const QString MemberSourceOrigin = QStringLiteral("SourceOrigin");
const QString MemberTimeshift = QStringLiteral("Timeshift");

// The format word of the schedule's texts: stopwatch form, right overwrite, whole seconds.
constexpr uint ScheduleFormat = 16421;
// A pulse is given 0.2 s after its time and the schedule moves on at 0.5 s.
constexpr qint64 PulseDelay = 10000;
constexpr qint64 PulseEnd = 25000;

QString toStoredForm(const Entities::Synchronizatione &record)
{
    QJsonObject object;
    object.insert(MemberOrigin, qint64(record.getOrigin()));
    object.insert(MemberTimestamp, qint64(record.getTimestamp()));
    if (record.getOffset())
        object.insert(MemberOffset, qint64(*record.getOffset()));
    if (record.getSourceOrigin())
        object.insert(MemberSourceOrigin, qint64(*record.getSourceOrigin()));
    if (record.getTimeshift())
        object.insert(MemberTimeshift, qint64(*record.getTimeshift()));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

bool isInteger(const QJsonValue &value)
{
    return value.isDouble() && double(value.toInteger()) == value.toDouble();
}

// An optional member: absent leaves the field; a member that is no integer is
// reported and also leaves it.
void readOptional(const QJsonObject &object, const QString &name, boost::optional<qlonglong> &field)
{
    if (!object.contains(name))
        return;
    const QJsonValue value = object.value(name);
    if (!isInteger(value)) {
        qWarning().noquote() << "LastSynchronization: member" << name << "is no integer and is ignored";
        return;
    }
    field = value.toInteger();
}

} // namespace

void Application::setLastSynchronization(int origin, qint64 timestamp, const OptionalTicks &offset,
                                         const OptionalTicks &sourceOrigin)
{
    if (!m_lastSynchronization)
        m_lastSynchronization = QSharedPointer<Entities::Synchronizatione>::create();
    Entities::Synchronizatione &record = *m_lastSynchronization;
    if (origin == Kov3Enum::SYNC_MANUAL_SHIFT_ORIGIN) {
        // A manual shift keeps where the time came from and adds up the shifts.
        const boost::optional<qlonglong> previous = record.getTimeshift();
        boost::optional<qlonglong> shift;
        if (offset)
            shift = previous ? *offset + *previous : *offset;
        record.setTimestamp(timestamp);
        record.setOffset(offset ? boost::optional<qlonglong>(*offset) : boost::none);
        record.setTimeshift(shift);
    } else {
        record.setOrigin(origin);
        record.setTimestamp(timestamp);
        record.setOffset(offset ? boost::optional<qlonglong>(*offset) : boost::none);
        record.setSourceOrigin(sourceOrigin ? boost::optional<qlonglong>(*sourceOrigin) : boost::none);
        record.setTimeshift(boost::none);
    }
    if (const QSharedPointer<RunningRace> race = m_runningRace)
        race->addSynchronization(m_lastSynchronization);
    storeSetting(KeyLastSynchronization, toStoredForm(record));
    Q_EMIT synchronizationOriginChanged();
    const bool external = origin == Kov3Enum::SYNC_NET_ORIGIN || origin == Kov3Enum::SYNC_LINE_ORIGIN
        || origin == Kov3Enum::SYNC_BUTTON_ORIGIN || origin == Kov3Enum::SYNC_ZOR_ORIGIN;
    // Another source took over: GPS must not pull the clock back.
    if (external && m_gps
        && (m_gps->syncMode() == GPS::GPS_SYNC_ONE_TIME || m_gps->syncMode() == GPS::GPS_SYNC_CONTINUOUS))
        m_gps->setSyncMode(GPS::GPS_SYNC_NONE);
}

void Application::loadLastSynchronization(qint64 timestamp)
{
    try {
        if (!m_lastSynchronization)
            m_lastSynchronization = QSharedPointer<Entities::Synchronizatione>::create();
        if (m_settings.contains(KeyLastSynchronization)) {
            const QString text = m_settings.value(KeyLastSynchronization).toString();
            QJsonParseError error {};
            const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
            const QJsonObject object = document.object();
            if (document.isObject() && isInteger(object.value(MemberOrigin))
                && isInteger(object.value(MemberTimestamp))) {
                Entities::Synchronizatione &record = *m_lastSynchronization;
                // Every member is read back at its full 64-bit width, as written.
                record.setOrigin(object.value(MemberOrigin).toInteger());
                record.setTimestamp(object.value(MemberTimestamp).toInteger());
                boost::optional<qlonglong> offset = record.getOffset();
                boost::optional<qlonglong> sourceOrigin = record.getSourceOrigin();
                boost::optional<qlonglong> timeshift = record.getTimeshift();
                readOptional(object, MemberOffset, offset);
                readOptional(object, MemberSourceOrigin, sourceOrigin);
                readOptional(object, MemberTimeshift, timeshift);
                record.setOffset(offset);
                record.setSourceOrigin(sourceOrigin);
                record.setTimeshift(timeshift);
                return;
            }
            qWarning().noquote() << "LastSynchronization holds no usable record; a fresh one is started:" << text;
        }
        setLastSynchronization(Kov3Enum::NO_SYNCH_ORIGIN, timestamp, boost::none, boost::none);
    } catch (std::exception &e) {
        setLastSynchronization(Kov3Enum::NO_SYNCH_ORIGIN, timestamp, boost::none, boost::none);
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Application::loadLastSynchronization", __FILE__,
                                           __LINE__);
    }
}

Application::OptionalTicks Application::getLastSynchronizationId() const
{
    if (!m_lastSynchronization)
        return boost::none;
    return qint64(m_lastSynchronization->getIdSynchronization());
}

int Application::synchronizationOrigin() const
{
    return m_lastSynchronization ? int(m_lastSynchronization->getOrigin()) : int(Kov3Enum::NO_SYNCH_ORIGIN);
}

void Application::resetSynchronization()
{
    setLastSynchronization(Kov3Enum::NO_SYNCH_ORIGIN, DateTime::getDateTime(), boost::none, boost::none);
}

// ---------------------------------------------------------------------------
// Synchronisation output schedule
// ---------------------------------------------------------------------------

QVariant Application::getSecondsFromSynchroAtTime() const
{
    if (!m_synchroAtTime)
        return QVariant();
    // Tenths of a second, truncated toward zero.
    return QVariant(qint64((*m_synchroAtTime - DateTime::getDateTime()) / 5000));
}

QString Application::synchroAtTime() const
{
    return m_synchroAtTime ? DateTime::displayTime(*m_synchroAtTime, ScheduleFormat) : QString();
}

QString Application::repetitionSynchroAtTime() const
{
    return m_repetitionSynchroAtTime ? DateTime::displayTime(*m_repetitionSynchroAtTime, ScheduleFormat)
                                     : QString();
}

Application::OptionalTicks Application::synchroAtTicks() const
{
    const qint64 ticks = m_synchroAtShared.load();
    return ticks == NoSynchroAt ? OptionalTicks() : OptionalTicks(ticks);
}

void Application::armSynchroAt(qint64 ticks)
{
    m_synchroAtTime = ticks;
    m_synchroAtShared = ticks;
    m_synchroTimer.start(100);
    m_synchroPulseSent = false;
    if (m_systemHw)
        m_systemHw->setSynchroOutput(ticks, 0, 1);
}

void Application::setSynchroAtTime(const QString &text)
{
    m_synchroTimer.stop();
    const OptionalTicks time = text.isEmpty()
        ? OptionalTicks()
        : DateTime::stringToTimeOptional(text, false, QLatin1Char(':'), QLatin1Char('.'));
    if (!time) {
        m_synchroAtTime = boost::none;
        m_synchroAtShared = NoSynchroAt;
        if (m_systemHw) {
            m_systemHw->setSynchroOutput(0, 1, 0);
            m_systemHw->clearSynchroOutput();
        }
    } else {
        // A time of day already reached today means tomorrow.
        const bool tomorrow = DateTime::getTime() >= *time;
        armSynchroAt(*time + DateTime::getDate() + (tomorrow ? DateTime::Day : 0));
    }
    Q_EMIT synchroAtTimeChanged();
}

void Application::setRepetitionSynchroAtTime(const QString &text)
{
    m_repetitionSynchroAtTime = text.isEmpty()
        ? OptionalTicks()
        : DateTime::stringToTimeOptional(text, false, QLatin1Char(':'), QLatin1Char('.'));
    Q_EMIT repetitionSynchroAtTimeChanged();
}

void Application::synchroTimerTick()
{
    const qint64 now = DateTime::getDateTime();
    if (!m_synchroPulseSent && m_synchroAtTime && now > *m_synchroAtTime + PulseDelay) {
        m_synchroPulseSent = true;
        if (m_systemHw)
            m_systemHw->setSynchroOutput(*m_synchroAtTime + PulseEnd, 1, 0);
        Q_EMIT synchSent();
    }
    if (m_synchroAtTime && now > *m_synchroAtTime + PulseEnd) {
        m_synchroTimer.stop();
        if (m_repetitionSynchroAtTime && *m_repetitionSynchroAtTime != 0)
            armSynchroAt(*m_synchroAtTime + *m_repetitionSynchroAtTime);
        else {
            m_synchroAtTime = boost::none;
            m_synchroAtShared = NoSynchroAt;
        }
        Q_EMIT synchroAtTimeChanged();
        Q_EMIT reloadMenuModel(QStringLiteral("SynchroOutput"));
    }
}

} // namespace Vq::Kov3::UI
