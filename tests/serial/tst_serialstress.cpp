// The serial link's threads stress run on its own, for the thread sanitizer
// build (fuzz/), where only the link itself is compiled.
#include "serialstress.h"

#include <QCoreApplication>
#include <QTest>

class TestSerialStress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
        QCoreApplication::setApplicationName(QStringLiteral("OrvixSerialStress"));
    }

    void settingsAndQueuesAcrossThreads()
    {
        Vq::Kov3::UI::Serial serial;
        const QString failure = serialstress::run(serial, 5000);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(TestSerialStress)
#include "tst_serialstress.moc"
