#include "displayboardslistmodelex.h"

#include "displayboard.h"
#include "utils.h"

#include <QJsonObject>

namespace Vq::Kov3::UI {

DisplayboardsListModelEx::DisplayboardsListModelEx(RunningRace *race, RunningDisplayboard *displayboard, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
    Q_UNUSED(displayboard)
}

DisplayboardsListModelEx::~DisplayboardsListModelEx() = default;

QString DisplayboardsListModelEx::convertToJSonString(bool framed) const
{
    return Utils::createJsonData(QStringLiteral("Displayboards"), QString(), QString(), rows(), framed);
}

void DisplayboardsListModelEx::parseNetData(const QString &text)
{
    QString type, section, id;
    QJsonArray data;
    if (!Utils::parseJsonData(text, type, section, id, data) || type != QLatin1String("Displayboards"))
        return;
    convertJSonArray(data);
}

void DisplayboardsListModelEx::convertJSonArray(const QJsonArray &data)
{
    static const char *const members[] = {"idDisplayboard", "RowIndex", "DisplayboardIndex", "IPAddress", "Data"};
    QJsonArray rows;
    for (const QJsonValue &element : data) {
        const QJsonObject in = element.toObject();
        QJsonObject row;
        for (const char *member : members) {
            const QString name = QLatin1String(member);
            if (in.contains(name))
                row.insert(name, in.value(name));
        }
        rows.append(row);
    }
    std::lock_guard<std::mutex> locker(m_lock);
    m_rows = rows;
}

QJsonArray DisplayboardsListModelEx::rows() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_rows;
}

int DisplayboardsListModelEx::rowCount() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return int(m_rows.size());
}

QSharedPointer<Entities::Displayboard> DisplayboardsListModelEx::at(int row) const
{
    QJsonObject data;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        if (row < 0 || row >= m_rows.size())
            return {};
        data = m_rows.at(row).toObject();
    }
    auto entity = QSharedPointer<Entities::Displayboard>::create(data.value(QStringLiteral("idDisplayboard")).toVariant());
    entity->setRowIndex(data.value(QStringLiteral("RowIndex")).toVariant().toLongLong());
    entity->setDisplayboardIndex(data.value(QStringLiteral("DisplayboardIndex")).toVariant().toLongLong());
    return entity;
}

} // namespace Vq::Kov3::UI
