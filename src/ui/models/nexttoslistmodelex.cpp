#include "nexttoslistmodelex.h"

#include "nextto.h"
#include "pendingcalls.h"

namespace Vq::Kov3::UI {

NextTosListModelEx::NextTosListModelEx(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
}

NextTosListModelEx::~NextTosListModelEx() = default;

QSharedPointer<Entities::NextTo> NextTosListModelEx::getNextTo(const boost::optional<uint> &logicalChannel,
                                                               const boost::optional<uint> &bib,
                                                               const boost::optional<uint> &other)
{
    const auto text = [](const boost::optional<uint> &v) { return v ? QString::number(*v) : QStringLiteral("-"); };
    PendingCalls::record(QStringLiteral("NextTosListModelEx::getNextTo %1 %2 %3")
                             .arg(text(logicalChannel), text(bib), text(other)));
    return {};
}
} // namespace Vq::Kov3::UI
