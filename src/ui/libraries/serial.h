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

    // The race whose output the link sends; null when no race is open.
    void setCurrentRace(QObject *race) { m_currentRace = race; }
    QObject *currentRace() const { return m_currentRace; }

private:
    QObject *m_currentRace = nullptr;
};

} // namespace Vq::Kov3::UI
