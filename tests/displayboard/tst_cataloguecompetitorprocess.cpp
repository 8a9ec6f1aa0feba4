// The graphic competitor pages in the running program: board rows of a race
// bound to the pages' LED forms, a command pushed through the dispatcher, and
// the dots the board's own emulator worker lights on a 2 x 4 module layout.

#include "application.h"
#include "configuration.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "displayboard.h"
#include "displayboardslistmodelex.h"
#include "emulatordisplayboardthread.h"
#include "entitymetatypes.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "runningdisplayboard.h"
#include "runningrace.h"

#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
using daofixture::newId;
using daofixture::raceRef;

namespace {

QVariant addCompetitorRace()
{
    auto race = raceRef(newId());
    race->setRaceName(QStringLiteral("Competitor pages"));
    race->setRaceDate(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    race->setIdConfiguration(QSharedPointer<Entities::Configuration>::create(QStringLiteral("ST_ST")));
    Biz::RacesBiz().add(race);
    return race->getIdRace();
}

// Whether any dot inside the area is lit, and none outside the given rows.
int litIn(const EmulatorDisplayboardThread *worker, int left, int top, int right, int bottom)
{
    int lit = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            lit += worker->isDotLit(x, y) ? 1 : 0;
    return lit;
}

} // namespace

class TestCatalogueCompetitorProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void ledPagesOnTheEmulator();

private:
    std::unique_ptr<racefixture::RaceFile> m_file;
    QVariant m_raceId;
};

void TestCatalogueCompetitorProcess::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
    QCoreApplication::setApplicationName(QStringLiteral("OrvixCatalogueCompetitor"));
    Entities::registerMetaTypes();
    application = QSharedPointer<Application>::create(
        nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), nullptr);
    application->createRawEventsLists();
    RunningRace::setPumpInterval(0);
    m_file = std::make_unique<racefixture::RaceFile>();
    m_file->open();
    m_raceId = addCompetitorRace();
}

void TestCatalogueCompetitorProcess::cleanupTestCase()
{
    m_file.reset();
    Dal_QxORM::closeThreadConnection();
    application->deleteVars();
    application.reset();
}

void TestCatalogueCompetitorProcess::ledPagesOnTheEmulator()
{
    auto race = QSharedPointer<RunningRace>::create(nullptr, Biz::RacesBiz().getSingle(m_raceId, false), true);
    race->setProgramKind(1);
    race->emulatorDisplayboardType = 1; // the graphic emulator
    race->emulatorDisplayboardColumns = 2;
    race->emulatorDisplayboardRows = 4;
    DisplayboardsListModelEx rows(race.data(), nullptr);
    race->displayboardsModel = &rows;
    auto board = std::make_unique<RunningDisplayboard>(race.data());
    board->refreshModels();
    EmulatorDisplayboardThread *worker = board->emulatorWorker();
    QVERIFY(worker);
    QTRY_VERIFY(worker->thread()->isRunning());
    QTest::qWait(50); // the worker connects once its thread runs

    // Row 0 the LED form of the rank, number and time row (id 4 of 7), row 2
    // the LED form of the rank, number, name and time row (id 223 of 13).
    rows.clear();
    for (const auto &[rowIndex, id] : {std::pair<int, int> {0, 4}, std::pair<int, int> {2, 223}}) {
        auto entity = QSharedPointer<Entities::Displayboard>::create(newId());
        entity->setRowIndex(rowIndex);
        entity->setDisplayboardIndex(id);
        entity->setIdRace(race->getRace());
        rows.add(entity);
    }
    board->recreateBdispFunctions();
    QVERIFY(board->hasRowFunction(0));
    QVERIFY(board->hasRowFunction(2));

    // Before the start: rank placeholder, the number and the time 0.
    board->sendCommand(0, 37, 12u, 1, 65535, 0, std::nullopt, std::nullopt);
    // Board rows of 24 pixels become LED rows of 32 dots: row 0 in dots 0 to
    // 31 of the first module, row 2 in dots 64 to 95, over both modules.
    QTRY_VERIFY(litIn(worker, 0, 0, 128, 32) > 20);
    QTRY_VERIFY(litIn(worker, 0, 64, 256, 96) > 20);
    QCOMPARE(litIn(worker, 0, 32, 256, 64) + litIn(worker, 0, 96, 256, 128) + litIn(worker, 128, 0, 256, 32), 0);
    // The number field: "N" at x 40, mapped to dot 56 of the row's top line.
    QVERIFY(litIn(worker, 56, 0, 64, 16) > 0);

    // A clear of both rows leaves the emulator dark.
    board->sendCommand(0, 64, 12u, 1, 65535, 0, std::nullopt, std::nullopt);
    QTRY_COMPARE(worker->litDots(), 0);

    board.reset();
    race->displayboardsModel = nullptr;
}

QTEST_MAIN(TestCatalogueCompetitorProcess)
#include "tst_cataloguecompetitorprocess.moc"
