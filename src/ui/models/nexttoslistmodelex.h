#pragma once

#include <QObject>
#include <QVariant>

namespace Vq::Kov3::UI {

class RunningRace;

// The next-to-start queue of the open race. Stands in for the queue models: no background job yet.
class NextTosListModelEx : public QObject
{
    Q_OBJECT

public:
    explicit NextTosListModelEx(RunningRace *race, QObject *parent = nullptr);
    ~NextTosListModelEx() override;

    RunningRace *race() const { return m_race; }
    void refresh() {}
    void closeThread() {}

private:
    RunningRace *m_race;
};

} // namespace Vq::Kov3::UI
