#include "displayboardslistmodelex.h"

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
    return Utils::createJsonData(QStringLiteral("Displayboards"), QString(), QString(), m_rows, framed);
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
    m_rows = rows;
}

} // namespace Vq::Kov3::UI
