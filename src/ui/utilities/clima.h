#pragma once

#include "climasample.h"

#include <boost/optional.hpp>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

#include <mutex>

namespace Vq::Kov3::Entities {
class Event;
}

namespace Vq::Kov3::UI {

class Printer;

// The weather of the running race: samples of the weather station and of the
// snow probe over a short sliding window, their averages, the weather keys in
// the Extra of stop events and the weather printouts.
//
// Threads: samples arrive on the serial input thread, serviceStep runs on the
// service thread, the store hook on the thread that stores the event and the
// getters on the GUI thread; the lists, averages and printout state live under
// m_lock. Lock order: m_lock, then the printer's lock, never the reverse.
class Clima : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isPrintClimaEnabled READ getIsPrintClimaEnabled WRITE setIsPrintClimaEnabled NOTIFY isPrintClimaEnabledChanged)
    Q_PROPERTY(qint64 repeatitionTimeClima READ getRepeatitionTimeClima WRITE setRepeatitionTimeClima NOTIFY repeatitionTimeClimaChanged)
    Q_PROPERTY(bool isUsingClimaProbe READ isUsingClimaProbe WRITE setIsUsingClimaProbe NOTIFY isUsingClimaProbeChanged)
    Q_PROPERTY(int windowClimaProbe READ getWindowClimaProbe WRITE setWindowClimaProbe NOTIFY windowClimaProbeChanged)
    Q_PROPERTY(QString avgWindDirection READ getAvgWindDirection NOTIFY avgClimaEventChanged)
    Q_PROPERTY(QString avgWindSpeed READ getAvgWindSpeed NOTIFY avgClimaEventChanged)
    Q_PROPERTY(QString avgPressure READ getAvgPressure NOTIFY avgClimaEventChanged)
    Q_PROPERTY(QString avgHumidity READ getAvgHumidity NOTIFY avgClimaEventChanged)
    Q_PROPERTY(QString avgTemperature READ getAvgTemperature NOTIFY avgClimaEventChanged)
    Q_PROPERTY(QString avgDewpoint READ getAvgDewpoint NOTIFY avgClimaEventChanged)
    Q_PROPERTY(QString avgSnowTemperature READ getAvgSnowTemperature NOTIFY avgSnowTemperatureChanged)

public:
    static constexpr qint64 TicksPerSecond = 50000;
    // A list whose newest sample is older than this is emptied.
    static constexpr qint64 StaleTicks = 5 * TicksPerSecond;
    static constexpr uint StopChannel = 0xFFFF;

    // The seven weather values of an event; each may be absent.
    struct Values
    {
        boost::optional<int> windDirection;
        boost::optional<float> windSpeed;
        boost::optional<int> pressure;
        boost::optional<int> humidity;
        boost::optional<float> temperature;
        boost::optional<float> dewpoint;
        boost::optional<float> snowTemperature;
        bool any() const
        {
            return windDirection || windSpeed || pressure || humidity || temperature || dewpoint || snowTemperature;
        }
    };

    explicit Clima(QObject *parent = nullptr);

    void loadSettings();
    void resetToDefault();

    bool getIsPrintClimaEnabled() const { return isPrintClimaEnabled; }
    void setIsPrintClimaEnabled(bool value);
    qint64 getRepeatitionTimeClima() const { return m_repeatitionTimeClima; }
    void setRepeatitionTimeClima(qint64 value);
    bool isUsingClimaProbe() const { return m_usingClimaProbe != 0; }
    void setIsUsingClimaProbe(bool value);
    int getWindowClimaProbe() const { return m_windowClimaProbe; }
    void setWindowClimaProbe(int value);

    QString getAvgWindDirection() const;
    QString getAvgWindSpeed() const;
    QString getAvgPressure() const;
    QString getAvgHumidity() const;
    QString getAvgTemperature() const;
    QString getAvgDewpoint() const;
    QString getAvgSnowTemperature() const;
    // The present averages, read under the lock.
    Values averages() const;
    int stationSampleCount() const;
    int snowSampleCount() const;

    // From the serial input interpreter.
    void addClimaSample(const ClimaSample &sample);
    void addSnowTemperatureSample(double value);
    // The snow sample with its own arrival time (tests drive the clock).
    void addSnowTemperatureSampleAt(double value, qint64 ticks);
    // One pass of the service thread: window, staleness, periodic printout.
    void serviceStep();
    void serviceStepAt(qint64 now);

    // Writes the averages into the Extra of a stop event.
    void addClimaToEventInfo(const QSharedPointer<Entities::Event> &event);
    static bool readClimaInfo(const QSharedPointer<Entities::Event> &event, Values &values);
    bool getClimaOfEvent(uint bibNumber, uint run, uint logicalChannel, Values &values) const;
    Q_INVOKABLE void printClimaOfEvent(uint bibNumber, uint run, uint logicalChannel,
                                       const QSharedPointer<Vq::Kov3::Entities::Event> &event);

    // The printer of the printouts; the application's unless set.
    void setPrinter(Printer *printer);
    // Fits text to width: a longer one is cut to width - 1 characters and ".", a shorter one padded.
    static QString fitLabel(const QString &text, int width);
    // The weather lines of the present values, in print order, with their line ends.
    static QStringList weatherLines(const Values &values);

    // Also a race parameter, which writes it directly.
    bool isPrintClimaEnabled = false;

Q_SIGNALS:
    void isPrintClimaEnabledChanged();
    void repeatitionTimeClimaChanged();
    void isUsingClimaProbeChanged();
    void windowClimaProbeChanged();
    void avgClimaEventChanged();
    void avgSnowTemperatureChanged();

private:
    struct StationSample
    {
        int windDirection = 0;
        float windSpeed = 0;
        int pressure = 0;
        int humidity = 0;
        float temperature = 0;
        float dewpoint = 0;
        qint64 time = 0;
    };
    struct SnowSample
    {
        float value = 0;
        qint64 time = 0;
    };

    Printer *printer() const;
    // Under m_lock.
    void computeStationAverages();
    void computeSnowAverage();
    void printWeatherBlock(qint64 now, const Values &values);
    void writeSetting(const char *key, const QVariant &value);

    mutable std::mutex m_lock;
    QList<StationSample> m_station;
    QList<SnowSample> m_snow;
    Values m_averages;
    bool m_printArmed = false;
    qint64 m_nextPrint = 0;

    qint64 m_repeatitionTimeClima = 0;
    int m_usingClimaProbe = 0;
    int m_windowClimaProbe = 3;
    QPointer<Printer> m_printer;
};

} // namespace Vq::Kov3::UI
