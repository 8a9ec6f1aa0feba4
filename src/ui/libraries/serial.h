#pragma once

#include <QObject>

namespace Vq::Kov3::UI {

// The serial link (a TCP server in the emulator). The link itself comes with
// the serial work; until then the application's calls only reach these entry
// points.
class Serial : public QObject
{
    Q_OBJECT

public:
    explicit Serial(QObject *parent = nullptr);

    void loadGlobalSettings();
    void resetToDefault();
};

} // namespace Vq::Kov3::UI
