#include "clima.h"

#include "application.h"
#include "datetime.h"
#include "eventslistmodelex.h"
#include "printer.h"
#include "runningrace.h"
#include "serial.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <cmath>

namespace Vq::Kov3::UI {

namespace {

const char KeyPrintClima[] = "IsPrintClimaEnabled";
const char KeyRepeatition[] = "ClimaRepeatitionTime";
const char KeyUsingProbe[] = "IsUsingClimaProbe";
const char KeyWindow[] = "WindowClimaProbe";

// One decimal, halves away from zero, in single precision as the station gives it.
float climaOneDecimal(float value)
{
    return float(std::round(double(value) * 10.0) / 10.0);
}

} // namespace

Clima::Clima(QObject *parent)
    : QObject(parent)
{
}

void Clima::setPrinter(Printer *printer)
{
    m_printer = printer;
}

Printer *Clima::printer() const
{
    if (m_printer)
        return m_printer;
    return application ? application->printer() : nullptr;
}

// ---- settings ----

void Clima::writeSetting(const char *key, const QVariant &value)
{
    QSettings settings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    settings.setValue(QLatin1String(key), value);
}

void Clima::setIsPrintClimaEnabled(bool value)
{
    if (isPrintClimaEnabled == value)
        return;
    isPrintClimaEnabled = value;
    writeSetting(KeyPrintClima, int(value));
    Q_EMIT isPrintClimaEnabledChanged();
}

void Clima::setRepeatitionTimeClima(qint64 value)
{
    if (m_repeatitionTimeClima == value)
        return;
    m_repeatitionTimeClima = value;
    writeSetting(KeyRepeatition, int(value));
    Q_EMIT repeatitionTimeClimaChanged();
}

void Clima::setIsUsingClimaProbe(bool value)
{
    const int mode = value ? 1 : 0;
    if (m_usingClimaProbe == mode)
        return;
    m_usingClimaProbe = mode;
    writeSetting(KeyUsingProbe, mode);
    // The station and the probe talk at 19200 baud.
    if (mode && application && application->serial()) {
        application->serial()->setSerialSpeed(SerialEnum::SER_PCA, SerialEnum::SER_SPEED_19200);
        application->serial()->setSerialSpeed(SerialEnum::SER_PCB, SerialEnum::SER_SPEED_19200);
    }
    Q_EMIT isUsingClimaProbeChanged();
}

void Clima::setWindowClimaProbe(int value)
{
    if (m_windowClimaProbe == value)
        return;
    m_windowClimaProbe = value;
    writeSetting(KeyWindow, value);
    Q_EMIT windowClimaProbeChanged();
}

void Clima::loadSettings()
{
    const QSettings settings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    if (settings.contains(QLatin1String(KeyUsingProbe))) {
        const int mode = settings.value(QLatin1String(KeyUsingProbe)).toInt();
        if (mode != m_usingClimaProbe) {
            m_usingClimaProbe = mode;
            Q_EMIT isUsingClimaProbeChanged();
        }
    }
    if (settings.contains(QLatin1String(KeyWindow))) {
        m_windowClimaProbe = settings.value(QLatin1String(KeyWindow)).toInt();
        Q_EMIT windowClimaProbeChanged();
    }
    if (settings.contains(QLatin1String(KeyRepeatition))) {
        m_repeatitionTimeClima = settings.value(QLatin1String(KeyRepeatition)).toInt();
        Q_EMIT repeatitionTimeClimaChanged();
    }
    if (settings.contains(QLatin1String(KeyPrintClima))) {
        isPrintClimaEnabled = settings.value(QLatin1String(KeyPrintClima)).toInt() != 0;
        Q_EMIT isPrintClimaEnabledChanged();
    }
}

void Clima::resetToDefault()
{
    setIsPrintClimaEnabled(false);
    setIsUsingClimaProbe(false);
    setWindowClimaProbe(3);
    setRepeatitionTimeClima(0);
}

// ---- averages ----

Clima::Values Clima::averages() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_averages;
}

int Clima::stationSampleCount() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return int(m_station.size());
}

int Clima::snowSampleCount() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return int(m_snow.size());
}

namespace {

QString climaDecimalText(const boost::optional<float> &value, const QString &unit)
{
    return value ? QString::number(double(*value), 'f', 1) + unit : QString();
}

QString climaIntegerText(const boost::optional<int> &value, const QString &unit)
{
    return value ? QString::number(*value) + unit : QString();
}

} // namespace

QString Clima::getAvgWindDirection() const { return climaIntegerText(averages().windDirection, QStringLiteral("°")); }
QString Clima::getAvgWindSpeed() const { return climaDecimalText(averages().windSpeed, QStringLiteral("m/s")); }
QString Clima::getAvgPressure() const { return climaIntegerText(averages().pressure, QStringLiteral("hPa")); }
QString Clima::getAvgHumidity() const { return climaIntegerText(averages().humidity, QStringLiteral("%RU")); }
QString Clima::getAvgTemperature() const { return climaDecimalText(averages().temperature, QStringLiteral("°C")); }
QString Clima::getAvgDewpoint() const { return climaDecimalText(averages().dewpoint, QStringLiteral("°C")); }
QString Clima::getAvgSnowTemperature() const
{
    return climaDecimalText(averages().snowTemperature, QStringLiteral("°C"));
}

void Clima::computeStationAverages()
{
    if (m_station.isEmpty()) {
        m_averages.windDirection.reset();
        m_averages.windSpeed.reset();
        m_averages.pressure.reset();
        m_averages.humidity.reset();
        m_averages.temperature.reset();
        m_averages.dewpoint.reset();
        return;
    }
    const int n = int(m_station.size());
    // Sums in 64 bits: a peer's wild values must not overflow them.
    qint64 pressure = 0;
    qint64 humidity = 0;
    float speed = 0;
    float temperature = 0;
    float dewpoint = 0;
    double x = 0;
    double y = 0;
    for (const StationSample &s : std::as_const(m_station)) {
        pressure += s.pressure;
        humidity += s.humidity;
        speed += s.windSpeed;
        temperature += s.temperature;
        dewpoint += s.dewpoint;
        const double radians = double(s.windDirection) * M_PI / 180.0;
        x += std::cos(radians);
        y += std::sin(radians);
    }
    // A direction is averaged as a direction: 350° and 10° are north, not south.
    int direction = 0;
    if (std::hypot(x, y) < 1e-9) {
        direction = ((m_station.last().windDirection % 360) + 360) % 360;
    } else {
        direction = int(std::lround(std::atan2(y, x) * 180.0 / M_PI));
        direction = ((direction % 360) + 360) % 360;
    }
    m_averages.windDirection = direction;
    m_averages.pressure = int(pressure / n);
    m_averages.humidity = int(humidity / n);
    m_averages.windSpeed = climaOneDecimal(speed / float(n));
    m_averages.temperature = climaOneDecimal(temperature / float(n));
    m_averages.dewpoint = climaOneDecimal(dewpoint / float(n));
}

void Clima::computeSnowAverage()
{
    if (m_snow.isEmpty()) {
        m_averages.snowTemperature.reset();
        return;
    }
    float sum = 0;
    for (const SnowSample &s : std::as_const(m_snow))
        sum += s.value;
    m_averages.snowTemperature = climaOneDecimal(sum / float(m_snow.size()));
}

void Clima::addClimaSample(const ClimaSample &sample)
{
    StationSample s;
    s.windDirection = sample.field1;
    s.windSpeed = float(sample.field2);
    s.pressure = int(sample.field4);
    s.humidity = sample.field5;
    s.temperature = float(sample.field6);
    s.dewpoint = float(sample.field7);
    s.time = sample.ticks;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_station.append(s);
        computeStationAverages();
    }
    Q_EMIT avgClimaEventChanged();
}

void Clima::addSnowTemperatureSample(double value)
{
    addSnowTemperatureSampleAt(value, DateTime::getDateTime());
}

void Clima::addSnowTemperatureSampleAt(double value, qint64 ticks)
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_snow.append(SnowSample {float(value), ticks});
        computeSnowAverage();
    }
    Q_EMIT avgSnowTemperatureChanged();
}

// ---- service step ----

void Clima::serviceStep()
{
    if (!isUsingClimaProbe())
        return;
    serviceStepAt(DateTime::getDateTime());
}

namespace {

// Drops the samples older than the window (always keeping the newest) and
// empties a list whose newest sample is stale; true when the list changed.
template<typename Sample>
bool climaTrim(QList<Sample> &list, qint64 now, qint64 window, qint64 stale)
{
    bool changed = false;
    if (list.size() >= 2 && list.first().time + window < now) {
        while (list.size() > 1 && list.first().time + window < now) {
            list.removeFirst();
            changed = true;
        }
    }
    if (!list.isEmpty() && list.last().time + stale < now) {
        list.clear();
        changed = true;
    }
    return changed;
}

} // namespace

void Clima::serviceStepAt(qint64 now)
{
    bool stationChanged = false;
    bool snowChanged = false;
    {
        std::unique_lock<std::mutex> locker(m_lock);
        const qint64 window = qint64(m_windowClimaProbe) * TicksPerSecond;
        stationChanged = climaTrim(m_station, now, window, StaleTicks);
        snowChanged = climaTrim(m_snow, now, window, StaleTicks);
        if (stationChanged)
            computeStationAverages();
        if (snowChanged)
            computeSnowAverage();

        const qint64 period = m_repeatitionTimeClima;
        const Values &a = m_averages;
        const bool printable = a.temperature || a.windSpeed || a.pressure || a.humidity || a.dewpoint
            || a.snowTemperature;
        if (period == 0 || !printable) {
            m_printArmed = false;
        } else if (!m_printArmed) {
            m_printArmed = true;
            m_nextPrint = now + period * TicksPerSecond;
        } else if (now >= m_nextPrint) {
            m_nextPrint = now + period * TicksPerSecond;
            // Printed with the weather lock held: the lock order is ours, then the printer's.
            printWeatherBlock(now, a);
        }
    }
    if (stationChanged)
        Q_EMIT avgClimaEventChanged();
    if (snowChanged)
        Q_EMIT avgSnowTemperatureChanged();
}

// ---- printouts ----

QString Clima::fitLabel(const QString &text, int width)
{
    if (text.size() > width)
        return text.left(width - 1) + QLatin1Char('.');
    return text.leftJustified(width, QLatin1Char(' '));
}

QStringList Clima::weatherLines(const Values &v)
{
    QStringList lines;
    const auto line = [&lines](const QString &label, const QString &value) {
        lines << fitLabel(label, 10) + value + QStringLiteral("\r\n");
    };
    if (v.temperature)
        line(tr("Air temp.", "Max 10 chars"), QString::asprintf("= %+5.1f°C", double(*v.temperature)));
    if (v.snowTemperature)
        line(tr("Snow temp", "Max 10 chars"), QString::asprintf("= %+5.1f°C", double(*v.snowTemperature)));
    if (v.dewpoint)
        line(tr("Dew point", "Max 10 chars"), QString::asprintf("= %+5.1f°C", double(*v.dewpoint)));
    if (v.windSpeed)
        line(tr("Air speed", "Max 10 chars"), QString::asprintf("= %5.1fm/s", double(*v.windSpeed)));
    if (v.windDirection)
        line(tr("Direction", "Max 10 chars"), QString::asprintf("=   %3d°", *v.windDirection));
    if (v.humidity)
        line(tr("Humidity", "Max 10 chars"), QString::asprintf("=   %3d%%RU", *v.humidity));
    if (v.pressure)
        line(tr("Pressure", "Max 10 chars"), QString::asprintf("=   %3dhPa", *v.pressure));
    return lines;
}

void Clima::printWeatherBlock(qint64 now, const Values &values)
{
    Printer *out = printer();
    if (!out)
        return;
    std::lock_guard<std::recursive_mutex> printerLock(out->mutex());
    out->printText(1, 2, tr("*** CLIMATIC DATA ***") + QStringLiteral("\r\n"));
    out->printText(1, 2, tr("Date : "));
    out->printDate(1, 2, now, true);
    out->printText(1, 2, tr("Hour : "));
    out->printTime(1, 2, 16421, now, 0, 0, true);
    for (const QString &line : weatherLines(values))
        out->print(1, 2, "%s", line.toUtf8().constData());
    out->print(0, 0, "%s", "*************\r\n\r\n");
}

void Clima::printClimaOfEvent(uint bibNumber, uint run, uint logicalChannel,
                              const QSharedPointer<Entities::Event> &event)
{
    if (!isUsingClimaProbe() || !isPrintClimaEnabled || logicalChannel != StopChannel)
        return;
    Values values;
    if (event) {
        if (!readClimaInfo(event, values))
            return;
    } else if (!getClimaOfEvent(bibNumber, run, StopChannel, values)) {
        return;
    }
    if (!values.any())
        return;
    Printer *out = printer();
    if (!out)
        return;
    std::lock_guard<std::recursive_mutex> printerLock(out->mutex());
    out->print(1, 2, "%s", "\r\n");
    for (const QString &line : weatherLines(values))
        out->print(1, 2, "%s", line.toUtf8().constData());
}

// ---- the weather keys of an event ----

void Clima::addClimaToEventInfo(const QSharedPointer<Entities::Event> &event)
{
    if (!event || uint(event->getLogicalChannel()) != StopChannel)
        return;
    const Values a = averages();
    QJsonObject object;
    const boost::optional<QString> extra = event->getExtra();
    if (extra && !extra->isEmpty())
        object = QJsonDocument::fromJson(extra->toUtf8()).object();
    if (a.windDirection)
        object.insert(QStringLiteral("WindDirection"), *a.windDirection);
    if (a.windSpeed)
        object.insert(QStringLiteral("WindSpeed"), double(*a.windSpeed));
    if (a.pressure)
        object.insert(QStringLiteral("Pressure"), *a.pressure);
    if (a.humidity)
        object.insert(QStringLiteral("Humidity"), *a.humidity);
    if (a.temperature)
        object.insert(QStringLiteral("Temperature"), double(*a.temperature));
    if (a.dewpoint)
        object.insert(QStringLiteral("Dewpoint"), double(*a.dewpoint));
    if (a.snowTemperature)
        object.insert(QStringLiteral("SnowTemperature"), double(*a.snowTemperature));
    const QString text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    if (!extra || *extra != text)
        event->setExtra(text);
}

bool Clima::readClimaInfo(const QSharedPointer<Entities::Event> &event, Values &values)
{
    if (!event)
        return false;
    const boost::optional<QString> extra = event->getExtra();
    if (!extra || extra->isEmpty())
        return false;
    const QJsonObject object = QJsonDocument::fromJson(extra->toUtf8()).object();
    const auto integer = [&object](const char *key, boost::optional<int> &out) {
        const QJsonValue v = object.value(QLatin1String(key));
        if (!v.isUndefined())
            out = v.toInt();
    };
    const auto real = [&object](const char *key, boost::optional<float> &out) {
        const QJsonValue v = object.value(QLatin1String(key));
        if (!v.isUndefined())
            out = float(v.toDouble());
    };
    integer("WindDirection", values.windDirection);
    real("WindSpeed", values.windSpeed);
    integer("Pressure", values.pressure);
    integer("Humidity", values.humidity);
    real("Temperature", values.temperature);
    real("Dewpoint", values.dewpoint);
    real("SnowTemperature", values.snowTemperature);
    return true;
}

bool Clima::getClimaOfEvent(uint bibNumber, uint run, uint logicalChannel, Values &values) const
{
    if (bibNumber == 0 || run == 0)
        return false;
    const QSharedPointer<RunningRace> race = application ? application->runningRace() : nullptr;
    if (!race || !race->eventsModel)
        return false;
    const auto event = race->eventsModel->findFirstStoredEvent(int(bibNumber), int(run), int(logicalChannel), {});
    if (!event)
        return false;
    return readClimaInfo(event, values);
}

} // namespace Vq::Kov3::UI
