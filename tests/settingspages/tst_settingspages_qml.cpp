// The settings, info and selection page bases and the device's own settings
// pages over the program's application object: its input box (answered with
// typed keys), its hardware object and its stored settings.

#include "application.h"
#include "appfonts.h"
#include "boxcall.h"
#include "qmltypes.h"
#include "infobarmessage.h"
#include "inputbox.h"
#include "keyemitter.h"
#include "svgprovider.h"
#include "systemhw.h"

#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtQuickTest>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;

class Setup : public QObject
{
    Q_OBJECT

public:
    ~Setup() override
    {
        BoxCall::setWindowSource({});
        if (application)
            application->deleteVars();
        application.reset();
    }

public Q_SLOTS:
    void applicationAvailable()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
        QCoreApplication::setApplicationName(QStringLiteral("OrvixSettingsPages"));
        UI::loadApplicationFonts();
        UI::registerQmlTypes();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImageProvider(QStringLiteral("svg"), new UI::SvgProvider);
        QQmlContext *context = engine->rootContext();
        if (!application) {
            application = QSharedPointer<Application>::create(
                nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), context);
            application->createDeviceObjects();
            application->setBeepEnabled(false);
            UI::registerInitQmlTypes();
        }
        context->setContextProperty(QStringLiteral("setup"), this);
        context->setContextProperty(QStringLiteral("application"), application.data());
        context->setContextProperty(QStringLiteral("keyEmitter"), application->keyEmitter());
        context->setContextProperty(QStringLiteral("systemHw"), application->systemHw());
        context->setContextProperty(QStringLiteral("inputBox"), application->inputBox());
        context->setContextProperty(QStringLiteral("infoBarMessage"), application->infoBarMessage());
        context->setContextProperty(QStringLiteral("currentRace"), nullptr);
        context->setContextProperty(QStringLiteral("appEmulator"), true);
    }

public:
    // The window of the test's item hosts the boxes of the native box objects.
    Q_INVOKABLE void useWindowOf(QQuickItem *item)
    {
        QPointer<QQuickWindow> kept = item ? item->window() : nullptr;
        BoxCall::setWindowSource([kept] { return kept.data(); });
    }
};

QUICK_TEST_MAIN_WITH_SETUP(settingspages, Setup)

#include "tst_settingspages_qml.moc"
