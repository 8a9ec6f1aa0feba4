#pragma once

#include "configurationsbiz.h"
#include "raceslistmodel.h"

namespace Vq::Kov3::UI {

// The races of the open race database, as the shell sees them ("RacesModel"):
// it creates the race of a new file and opens a race of an opened file.
class RacesListModelEx : public Biz::RacesListModel
{
    Q_OBJECT

public:
    explicit RacesListModelEx(QObject *parent = nullptr);
    ~RacesListModelEx() override;

    // Adds the race of the map; with isCurrent it then becomes the open race.
    Q_INVOKABLE bool addQmlObject(const QVariantMap &entityMap) override;
    Q_INVOKABLE bool addQmlObject(const QVariantMap &entityMap, bool isCurrent,
                                  const QString &configFile = QString(), bool printData = true,
                                  bool isLoadApplicationParameters = false);
    // Opens the race named by the map's "idRace" (a row of the race-file list).
    Q_INVOKABLE bool load(const QVariantMap &entityMap);
    Q_INVOKABLE bool loadFromIdRace(const QVariant &idRace);

private:
    // The stored race with its configuration and program loaded.
    QSharedPointer<Entities::Race> raceWithConfiguration(const QVariant &idRace);

    Biz::ConfigurationsBiz m_configurationsBiz;
};

} // namespace Vq::Kov3::UI
