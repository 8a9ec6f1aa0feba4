#include <QTest>
class TestShellProcess : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TestShellProcess)
#include "tst_shellprocess.moc"
