#include "hardwarefakes.h"

#include "gps.h"
#include "qmltypes.h"
#include "systemhw.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

using namespace Vq::Kov3::UI;
using namespace HardwareFakes;


// The objects as the application publishes them, over fake secrets and
// volumes; every message printed while the page binds them is kept.
class Setup : public QObject
{
    Q_OBJECT

public:
    // Qt Test puts its own message handler in place when the tests start, so
    // the capture goes in front of it from within a test.
    Q_INVOKABLE void startCapture() const { installMessageCapture(); }
    // Everything printed since; the page must add nothing to it.
    Q_INVOKABLE QStringList messages() const { return capturedMessages(); }
    // The names of the object's own properties and signals, in their order.
    Q_INVOKABLE QStringList propertyNames(QObject *object) const
    {
        QStringList names;
        const QMetaObject *meta = object->metaObject();
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
            names << QString::fromLatin1(meta->property(i).name());
        return names;
    }
    Q_INVOKABLE QStringList signalNames(QObject *object) const
    {
        QStringList names;
        const QMetaObject *meta = object->metaObject();
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                names << QString::fromLatin1(meta->method(i).name());
        }
        return names;
    }

public Q_SLOTS:
    void applicationAvailable()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("OrvixTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_hardware_qml"));
        qputenv("ORVIX_SILENT", "1");
        registerQmlTypes();
        registerInitQmlTypes();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_hw = std::make_unique<SystemHw>(std::make_unique<MemoryCredentialStore>(&m_secrets),
                                          std::make_unique<FakeVolumeSource>(&m_roots, &m_volumes));
        m_hw->loadSettings();
        m_gps = std::make_unique<GPS>();
        m_gps->loadSettings();
        engine->rootContext()->setContextProperty(QStringLiteral("systemHw"), m_hw.get());
        engine->rootContext()->setContextProperty(QStringLiteral("gps"), m_gps.get());
        engine->rootContext()->setContextProperty(QStringLiteral("setup"), this);
    }
    void cleanupTestCase()
    {
        m_hw.reset();
        m_gps.reset();
    }

private:
    QMap<QString, QString> m_secrets;
    QStringList m_roots;
    QVector<VolumeInfo> m_volumes;
    std::unique_ptr<SystemHw> m_hw;
    std::unique_ptr<GPS> m_gps;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_hardware_qml, Setup)
#include "tst_hardware_qml.moc"
