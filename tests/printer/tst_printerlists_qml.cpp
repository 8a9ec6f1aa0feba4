// The list printouts as the pages call them from QML: with null, with an
// object of the wrong type and with an empty proxy.

#include "printer.h"
#include "qmltypes.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

using namespace Vq::Kov3::UI;

// The printer published as the pages see it; what it prints is kept.
class Setup : public QObject
{
    Q_OBJECT

public:
    // Every fragment since the last call, joined.
    Q_INVOKABLE QString takePrinted()
    {
        QString text;
        text.swap(m_printed);
        return text;
    }

public Q_SLOTS:
    void applicationAvailable()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("OrvixTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_printerlists_qml"));
        qputenv("ORVIX_SILENT", "1");
        registerQmlTypes();
        registerInitQmlTypes();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        m_printer = std::make_unique<Printer>();
        connect(m_printer.get(), &Printer::newText, this, [this](const QString &text) { m_printed += text; });
        engine->rootContext()->setContextProperty(QStringLiteral("printer"), m_printer.get());
        engine->rootContext()->setContextProperty(QStringLiteral("setup"), this);
    }
    void cleanupTestCase() { m_printer.reset(); }

private:
    std::unique_ptr<Printer> m_printer;
    QString m_printed;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_printerlists_qml, Setup)
#include "tst_printerlists_qml.moc"
