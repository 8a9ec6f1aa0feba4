#include "entitymetatypes.h"
#include "event.h"
#include "kov3enum.h"
#include "race.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

using namespace Vq::Kov3;

// Registers the types as start-up does and hands QML one filled event.
class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        Entities::registerMetaTypes();
        qmlRegisterType<Entities::Race>("veltrano.Kov3", 1, 0, "Race");
        qmlRegisterType<UI::Kov3Enum>("veltrano.Kov3", 1, 0, "Kov3Enum");
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_race = Entities::EntityPtr<Entities::Race>::create(QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427"));
        m_race->setRaceName(QStringLiteral("Slalom"));
        m_event = Entities::EntityPtr<Entities::Event>::create(QStringLiteral("e-1"));
        m_event->setBibNumber(12);
        m_event->setTicks(250000);
        m_event->setPenalty(boost::none);
        m_event->setExtra(QStringLiteral("{}"));
        m_event->setIdRace(m_race);
        engine->rootContext()->setContextProperty(QStringLiteral("testEvent"), m_event.data());
    }

private:
    Entities::EntityPtr<Entities::Race> m_race;
    Entities::EntityPtr<Entities::Event> m_event;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_entities_qml, Setup)

#include "tst_entities_qml.moc"
