#pragma once

#include <QObject>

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

    // Whether weather data are printed.
    bool isPrintClimaEnabled = false;
};

} // namespace Vq::Kov3::UI
