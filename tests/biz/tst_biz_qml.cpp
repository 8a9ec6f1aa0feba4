#include "bizfixture.h"
#include "configurationslistmodel.h"
#include "entitymetatypes.h"
#include "raceslistmodel.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

using namespace Vq::Kov3;

// Hands QML the configuration and race list models of a temporary race file.
class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        Entities::registerMetaTypes();
        m_file = std::make_unique<racefixture::RaceFile>();
        m_file->open();
        daofixture::addRace(QStringLiteral("First race"));
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_configurations = std::make_unique<Biz::ConfigurationsListModel>();
        m_races = std::make_unique<Biz::RacesListModel>();
        engine->rootContext()->setContextProperty(QStringLiteral("configurationsModel"), m_configurations.get());
        engine->rootContext()->setContextProperty(QStringLiteral("racesModel"), m_races.get());
    }

    void cleanupTestCase()
    {
        m_races.reset();
        m_configurations.reset();
        m_file.reset();
    }

private:
    std::unique_ptr<racefixture::RaceFile> m_file;
    std::unique_ptr<Biz::ConfigurationsListModel> m_configurations;
    std::unique_ptr<Biz::RacesListModel> m_races;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_biz_qml, Setup)

#include "tst_biz_qml.moc"
