#include "bizfixture.h"
#include "configurationslistmodelex.h"
#include "entitymetatypes.h"
#include "eventsbiz.h"
#include "eventslistmodel.h"
#include "raceslistmodelex.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

using namespace Vq::Kov3;

// Hands QML the events of a temporary race file and the shell's race lists.
class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        Entities::registerMetaTypes();
        m_file = std::make_unique<racefixture::RaceFile>();
        m_file->open();
        m_race = daofixture::addRace(QStringLiteral("Race"));
        for (qint64 bib : {3, 8}) {
            auto event = bizfixture::makeEvent(m_race, bib, bib);
            if (bib == 8)
                event->setTicks(boost::none);
            Biz::EventsBiz().add(event);
        }
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_events = std::make_unique<Biz::EventsListModel>();
        m_races = std::make_unique<UI::RacesListModelEx>();
        m_configurations = std::make_unique<UI::ConfigurationsListModelEx>();
        QQmlContext *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("EventsModel"), m_events.get());
        context->setContextProperty(QStringLiteral("RacesModel"), m_races.get());
        context->setContextProperty(QStringLiteral("ConfigurationsModel"), m_configurations.get());
        context->setContextProperty(QStringLiteral("raceId"), m_race);
    }

    void cleanupTestCase()
    {
        m_configurations.reset();
        m_races.reset();
        m_events.reset();
        m_file.reset();
    }

private:
    std::unique_ptr<racefixture::RaceFile> m_file;
    std::unique_ptr<Biz::EventsListModel> m_events;
    std::unique_ptr<UI::RacesListModelEx> m_races;
    std::unique_ptr<UI::ConfigurationsListModelEx> m_configurations;
    QVariant m_race;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_models_qml, Setup)

#include "tst_models_qml.moc"
