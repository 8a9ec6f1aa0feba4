#pragma once

#include <QObject>

namespace Vq::Kov3::UI {

// The open race. For now it holds only what closing a race and the worker
// notifications ask of it.
class RunningRace : public QObject
{
    Q_OBJECT

public:
    explicit RunningRace(QObject *parent = nullptr);

    // 0 single start, 1 group start, 2 simple stopwatch, 5 swimming,
    // 8 training light, 10 stopwatch, 11 backup, ...
    int programKind() const { return m_programKind; }
    void setProgramKind(int kind) { m_programKind = kind; }

    // Stops the race's own threads.
    void closeThreads();
    // Closes the race; ends by lowering the application's isRaceClosing.
    void closeRace();

private:
    int m_programKind = 10;
};

} // namespace Vq::Kov3::UI
