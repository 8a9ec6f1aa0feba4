#pragma once

#include <QJsonArray>
#include <QObject>
#include <QSharedPointer>
#include <QVariant>

#include <mutex>

namespace Vq::Kov3::Entities {
class Displayboard;
}

namespace Vq::Kov3::UI {

class RunningRace;
class RunningDisplayboard;

// The displayboards of the open race. Stands in for the displayboard work: it
// keeps the rows in memory as they travel in settings files and messages.
class DisplayboardsListModelEx : public QObject
{
    Q_OBJECT

public:
    explicit DisplayboardsListModelEx(RunningRace *race, RunningDisplayboard *displayboard, QObject *parent = nullptr);
    ~DisplayboardsListModelEx() override;

    RunningRace *race() const { return m_race; }
    void refresh() {}

    // The rows as the envelope of type "Displayboards".
    QString convertToJSonString(bool framed) const;
    // Replaces the rows by those of an envelope of type "Displayboards";
    // any other text changes nothing.
    void parseNetData(const QString &text);
    void convertJSonArray(const QJsonArray &data);
    QJsonArray rows() const;
    // The rows as board row entities, in list order (any thread).
    int rowCount() const;
    QSharedPointer<Entities::Displayboard> at(int row) const;

private:
    RunningRace *m_race;
    mutable std::mutex m_lock;
    QJsonArray m_rows;
};

} // namespace Vq::Kov3::UI
