#pragma once

#include "climasample.h"

#include <QObject>
#include <QSharedPointer>

namespace Vq::Kov3::Entities {
class Event;
}

namespace Vq::Kov3::UI {

// The weather probe. Its settings come with the device work; until then the
// application's calls only reach these entry points.
class Clima : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isPrintClimaEnabled MEMBER isPrintClimaEnabled)

public:
    explicit Clima(QObject *parent = nullptr);

    void loadSettings();
    void resetToDefault();

    // Whether a weather probe feeds the events; none is connected yet.
    bool isUsingClimaProbe() const { return false; }
    // Writes the averaged weather values into the event's Extra; without a
    // probe there is nothing to write.
    void addClimaToEventInfo(const QSharedPointer<Entities::Event> &event) { Q_UNUSED(event) }
    // ---- placeholder: the weather lines printed after an event's line; no probe yet ----
    void printClimaOfEvent(qint64 bibNumber, qint64 run, qint64 logicalChannel,
                           const QSharedPointer<Entities::Event> &event)
    {
        Q_UNUSED(bibNumber)
        Q_UNUSED(run)
        Q_UNUSED(logicalChannel)
        Q_UNUSED(event)
    }
    // ---- placeholder: the probe's samples and their averages come with the probe's work ----
    void addClimaSample(const ClimaSample &sample) { Q_UNUSED(sample) }
    void addSnowTemperatureSample(double value) { Q_UNUSED(value) }
    // ---- placeholder: the probe's periodic work of the service loop; no probe yet ----
    void serviceStep() {}

    // Whether weather data are printed.
    bool isPrintClimaEnabled = false;
};

} // namespace Vq::Kov3::UI
