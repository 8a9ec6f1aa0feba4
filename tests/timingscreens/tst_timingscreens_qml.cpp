#include "../quickrace.h"
#include "timecontext.h"

#include <QtQuickTest>

using namespace Vq::Kov3::UI;

// The timing screens over a temporary race (quickrace.h): events stored as the
// intake stores them, the race file read back, the boxes answered from a list.
class Setup : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void addEvent(int bibNumber, int run, int logicalChannel, double ticks, double flags)
    {
        m_fixture.addEvent(bibNumber, run, logicalChannel, ticks, flags);
    }
    Q_INVOKABLE QVariantList fileEvents(int run) const { return m_fixture.fileEvents(run); }
    // Each box takes the next answer (a key, and for an input box [key, text]); none left is Escape.
    Q_INVOKABLE void setAnswers(const QVariantList &answers) { m_fixture.setAnswers(answers); }
    Q_INVOKABLE QStringList asked() const { return m_fixture.asked(); }
    Q_INVOKABLE int answersLeft() const { return m_fixture.answersLeft(); }
    Q_INVOKABLE void setDateFormat(int format) { TimeContext::setDateFormat(format); }

public Q_SLOTS:
    void applicationAvailable() { quickrace::registerTypes(); }
    void qmlEngineAvailable(QQmlEngine *engine) { m_fixture.open(engine, QStringLiteral("Timing screens"), this); }
    void cleanupTestCase() { m_fixture.close(); }

private:
    quickrace::Fixture m_fixture {QStringLiteral("timingscreens")};
};

QUICK_TEST_MAIN_WITH_SETUP(tst_timingscreens_qml, Setup)

#include "tst_timingscreens_qml.moc"
