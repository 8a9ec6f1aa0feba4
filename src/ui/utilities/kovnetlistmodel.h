#pragma once

#include <QObject>
#include <QVariant>

namespace Vq::Kov3::UI {

class RunningRace;

// The peers of the mirroring link. Stands in for the mirroring work.
class KovNetListModel : public QObject
{
    Q_OBJECT

public:
    explicit KovNetListModel(RunningRace *race, QObject *parent = nullptr);
    ~KovNetListModel() override;

    RunningRace *race() const { return m_race; }

private:
    RunningRace *m_race;
};

} // namespace Vq::Kov3::UI
