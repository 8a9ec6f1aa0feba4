// The real stopwatch program bound to the real screen: every form signal that
// the program's workers connect by signature reaches them. A renamed signal or
// a changed parameter type would otherwise leave a command silently dead.

#include "stopwatchfixture.h"
#include "qmltypes.h"

#include <QQmlComponent>

using namespace stopwatchfixture;

class TestStopwatchBinding : public QObject, public Fixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUpApplication("OrvixStopwatchBinding");
        UI::registerQmlTypes();
        UI::registerInitQmlTypes();
    }
    void cleanupTestCase() { tearDownApplication(); }
    void formSignalsReachTheWorkers();
};

void TestStopwatchBinding::formSignalsReachTheWorkers()
{
    newRace(3);
    auto race = Biz::RacesBiz().getSingle(m_raceId, false);
    race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
    m_race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), race, true);
    m_race->init(QString(), false, false);
    application->setIsRaceClosing(false);
    application->setRunningRace(m_race);
    PrgOStopwatch *program = m_race->getPrgOStopwatch();
    QVERIFY(program);

    // The screen without the shell around it: what it reads of the shell is
    // missing, which does not change its signals.
    QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/prgs/PrgOStopwatch/PrgOStopwatch.qml")));
    std::unique_ptr<QObject> form(component.create());
    QVERIFY2(form, qPrintable(component.errorString()));
    program->init(form.get());
    QTRY_VERIFY(program->worker() != nullptr);
    QObject *worker = program->worker();
    const struct
    {
        const char *signal;
        const char *slot;
    } links[] = {{SIGNAL(declareRowDNF(int)), SLOT(onDeclareRowDNF(int))},
                 {SIGNAL(declareRowAnnul(int, bool)), SLOT(onDeclareRowAnnul(int, bool))},
                 {SIGNAL(annullLastEvent(int)), SLOT(onAnnullLastEvent(int))},
                 {SIGNAL(recoverLastAnnulledEvent(int)), SLOT(onRecoverLastAnnulledEvent(int))},
                 {SIGNAL(declareDNS(int, int)), SLOT(onDeclareDNS(int, int))},
                 {SIGNAL(declareRowDSQ(int)), SLOT(onDeclareRowDSQ(int))},
                 {SIGNAL(setCategory()), SLOT(onSetCategory())},
                 {SIGNAL(setDispBibNumber(QString)), SLOT(onSetDispBibNumber(QString))},
                 {SIGNAL(enableConfirmGauge()), SLOT(onEnableConfirmGauge())},
                 {SIGNAL(keyPressed(int, int)), SLOT(onKeyPressed(int, int))}};
    // A connection that exists can be taken down exactly once.
    for (const auto &link : links)
        QVERIFY2(QObject::disconnect(form.get(), link.signal, worker, link.slot), link.signal + 1);
    QVERIFY(QObject::disconnect(form.get(), SIGNAL(quitFromSettings()), program, SLOT(onQuitFromSettings())));

    // The bib entry runs in a thread of its own, which connects the field hand-over.
    QTest::qWait(500);
    QVERIFY(QObject::disconnect(form.get(), SIGNAL(checkBibNumberFocus(int, QVariant)), nullptr, nullptr));

    closeRace();
    form.reset();
    dropRace();
}

QTEST_MAIN(TestStopwatchBinding)

#include "tst_stopwatchbinding.moc"
