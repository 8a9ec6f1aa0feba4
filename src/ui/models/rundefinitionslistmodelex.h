#pragma once

#include <QJsonArray>
#include <QObject>
#include <QVariant>

#include <atomic>

namespace Vq::Kov3::UI {

class RunningRace;

// The run definitions of the open race for QML. Stands in for the race data models: it loads nothing yet; refresh is where a caller asks for a reload.
class RunDefinitionsListModelEx : public QObject
{
    Q_OBJECT

public:
    explicit RunDefinitionsListModelEx(RunningRace *race, QObject *parent = nullptr);
    ~RunDefinitionsListModelEx() override;

    RunningRace *race() const { return m_race; }
    void refresh() { ++m_refreshCount; }
    int refreshCount() const { return m_refreshCount; }

    // The mirroring link's message of the run definitions. Until the rows
    // are loaded there is nothing to send, and a received list is taken
    // without storing anything (counted in receivedLists()).
    Q_INVOKABLE void sendNetData() {}
    bool convertJSonArray(const QJsonArray &data)
    {
        Q_UNUSED(data)
        ++m_receivedLists;
        return true;
    }
    int receivedLists() const { return m_receivedLists; }

Q_SIGNALS:
    void netDataReady(const QString &netData);

private:
    RunningRace *m_race;
    int m_refreshCount = 0;
    std::atomic_int m_receivedLists {0};
};

} // namespace Vq::Kov3::UI
