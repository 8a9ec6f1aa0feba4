#include "raceslistmodelex.h"

#include "application.h"
#include "vqexception.h"

namespace Vq::Kov3::UI {

using Entities::Race;

RacesListModelEx::RacesListModelEx(QObject *parent)
    : Biz::RacesListModel(parent, [this] { return m_biz.list(false); }, true)
{
}

RacesListModelEx::~RacesListModelEx() = default;

bool RacesListModelEx::addQmlObject(const QVariantMap &entityMap)
{
    return Biz::RacesListModel::addQmlObject(entityMap);
}

bool RacesListModelEx::addQmlObject(const QVariantMap &entityMap, bool isCurrent, const QString &configFile,
                                    bool printData, bool isLoadApplicationParameters)
{
    const bool added = addQmlObject(entityMap);
    if (!added || !isCurrent)
        return added;
    try {
        const QSharedPointer<Race> last = at(rowCount() - 1);
        if (!last)
            return false;
        const QSharedPointer<Race> race = raceWithConfiguration(last->getIdRace());
        if (!application)
            throw Exceptions::VqException(QStringLiteral("No application object to open the race"));
        application->newRace(race, configFile, printData, isLoadApplicationParameters);
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool RacesListModelEx::load(const QVariantMap &entityMap)
{
    try {
        return loadFromIdRace(Biz::ColumnConversion::to<QVariant>(entityMap.value(QStringLiteral("idRace"))));
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

bool RacesListModelEx::loadFromIdRace(const QVariant &idRace)
{
    try {
        const QSharedPointer<Race> race = raceWithConfiguration(idRace);
        if (!application)
            throw Exceptions::VqException(QStringLiteral("No application object to open the race"));
        application->loadRace(race);
        return true;
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
        return false;
    }
}

QSharedPointer<Race> RacesListModelEx::raceWithConfiguration(const QVariant &idRace)
{
    const QSharedPointer<Race> race = m_biz.getSingle(idRace, false);
    if (!race)
        throw Exceptions::VqException(QStringLiteral("No race %1 in the race file").arg(idRace.toString()));
    const auto reference = race->getIdConfiguration();
    if (!reference)
        throw Exceptions::VqException(QStringLiteral("Race %1 has no configuration").arg(race->getKey()));
    const auto configuration = m_configurationsBiz.getSingle(reference->getIdConfiguration(), true);
    if (!configuration)
        throw Exceptions::VqException(
            QStringLiteral("No configuration %1 in the race file").arg(reference->getIdConfiguration()));
    race->setIdConfiguration(configuration);
    return race;
}

} // namespace Vq::Kov3::UI
