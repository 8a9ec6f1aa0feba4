// The board rows model without the JSON envelope and the entity layer: enough
// for the displayboard's row map under the thread sanitizer.
#include "displayboardslistmodelex.h"

#include "displayboard.h"

#include <QJsonObject>

namespace Vq::Kov3::UI {

DisplayboardsListModelEx::DisplayboardsListModelEx(RunningRace *race, RunningDisplayboard *, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
}

DisplayboardsListModelEx::~DisplayboardsListModelEx() = default;

void DisplayboardsListModelEx::convertJSonArray(const QJsonArray &data)
{
    std::lock_guard<std::mutex> locker(m_lock);
    m_rows = data;
}

int DisplayboardsListModelEx::rowCount() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return int(m_rows.size());
}

QSharedPointer<Entities::Displayboard> DisplayboardsListModelEx::at(int row) const
{
    std::lock_guard<std::mutex> locker(m_lock);
    if (row < 0 || row >= m_rows.size())
        return {};
    const QJsonObject o = m_rows.at(row).toObject();
    return QSharedPointer<Entities::Displayboard>::create(o.value(QStringLiteral("RowIndex")).toInteger(),
                                                          o.value(QStringLiteral("DisplayboardIndex")).toInteger());
}

} // namespace Vq::Kov3::UI
