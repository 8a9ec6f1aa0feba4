#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QVariant>

#include <boost/optional.hpp>

namespace Vq::Kov3::Entities {
class NextTo;
}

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
    // The next competitor due at a channel (0xFFFF any); none until the
    // queue is built, and the call is noted.
    QSharedPointer<Entities::NextTo> getNextTo(const boost::optional<uint> &logicalChannel,
                                               const boost::optional<uint> &bib, const boost::optional<uint> &other);

private:
    RunningRace *m_race;
};

} // namespace Vq::Kov3::UI
