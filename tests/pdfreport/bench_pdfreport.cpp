// Built, never run by ctest: bench_pdfreport -- the rankings report of a race
// of 1,000 athletes over two runs with four laps (2,000 ranking rows, 12,000
// events), side by side with a bare QPdfWriter/QPainter drawing the same cells
// at the same places with the same page breaks, and the lap data alone.

#include "application.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "dbsession.h"
#include "entitymetatypes.h"
#include "event.h"
#include "eventflags.h"
#include "eventsdal_qxorm.h"
#include "eventslistmodelex.h"
#include "pdfprinter.h"
#include "proxyfixture.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "runningrace.h"
#include "sortfilterproxymodel.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;
namespace Flags = Dal::EventFlags;

class BenchPdfReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("ZELK"));
        QCoreApplication::setApplicationName(QStringLiteral("OrvixBenchPdf"));
        Entities::registerMetaTypes();
        m_engine = new QQmlEngine(this);
        application = QSharedPointer<Application>::create(
            nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
            m_engine->rootContext());
        application->createRawEventsLists();
        RunningRace::setPumpInterval(0);
        m_file = std::make_unique<racefixture::RaceFile>();
        m_file->open();
        const QVariant raceId = daofixture::addRace(QStringLiteral("Big race"));
        QList<QVariantMap> rows;
        {
            Dal_QxORM::DbSession session;
            qint64 index = 0;
            const qint64 second = 50000;
            const qint64 channels[] = {Flags::QSTART, 1, 2, 3, 4, Flags::QSTOP};
            for (qint64 run = 1; run <= 2; ++run) {
                for (qint64 bib = 1; bib <= s_athletes; ++bib) {
                    const qint64 start = (run * 40000 + bib * 2) * second;
                    const qint64 lap = 20 * second + (bib * 7919) % (5 * second);
                    for (int i = 0; i < 6; ++i) {
                        auto e = QSharedPointer<Entities::Event>::create(QVariant(daofixture::newId()));
                        e->setIdRace(daofixture::raceRef(raceId));
                        e->setBibNumber(bib);
                        e->setRun(run);
                        e->setLogicalChannel(channels[i]);
                        e->setPhysicalChannel(3);
                        e->setRowIndex(index++);
                        e->setTicks(start + i * lap);
                        e->setFlag(Flags::withKindBits(Flags::OWNER_FLAG, channels[i]));
                        auto persistent = Dal_QxORM::EventsDal().toPersistent(e);
                        session.insert(persistent);
                    }
                    rows << QVariantMap {{"RankingPosition", QString::number(bib)}, {"Run", run}, {"BibNumber", bib},
                                         {"NetTime", 5 * lap}, {"TimeGap", 0}, {"RankingFlag", 0}};
                }
            }
            session.commit();
        }
        auto race = Biz::RacesBiz().getSingle(raceId, false);
        race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
        m_race = QSharedPointer<RunningRace>::create(m_engine->rootContext(), race, true);
        m_race->init(QString(), false, false);
        application->setRunningRace(m_race);
        QCOMPARE(m_race->getEventsModel()->rowCount(), 2 * s_athletes * 6);
        m_rows = std::make_unique<proxyfixture::NamedRowsModel>(
            QList<QByteArray> {"RankingPosition", "Run", "BibNumber", "NetTime", "TimeGap", "RankingFlag"}, 300);
        m_rows->setRows(rows);
        m_proxy = std::make_unique<SortFilterProxyModel>();
        m_proxy->classBegin();
        m_proxy->setSource(m_rows.get());
        m_proxy->componentComplete();
        QVERIFY(m_dir.isValid());
    }

    void cleanupTestCase()
    {
        m_proxy.reset();
        application->setRunningRace({});
        application->setIsRaceClosing(true);
        m_race->closeThreads();
        m_race->closeRace();
        m_race.reset();
        m_file.reset();
        application->deleteVars();
        application.reset();
    }

    // The whole report: lap data, standings, cells, pages, file.
    void rankingsReport()
    {
        const QString path = m_dir.filePath(QStringLiteral("ranking.pdf"));
        QBENCHMARK {
            QVERIFY(PDFPrinter::printRankings(m_proxy.get(), 0, true, false, 0, path));
        }
    }

    // Only the lap data the report reads: one lap map per athlete and run from
    // the events model, the part of the report that is not drawing.
    void lapDataOnly()
    {
        QBENCHMARK {
            LapTimesCache cache;
            for (int i = 0; i < m_proxy->count(); ++i) {
                const QVariantMap v = m_proxy->getData(i);
                PDFPrinter::getLapTimes(v.value("BibNumber").toInt(), v.value("Run").toInt(), cache);
            }
        }
    }

    // The same cells drawn with a bare painter: one text per line of a cell at
    // its column, pages broken every rowsPerPage rows.
    void barePainter()
    {
        QList<ReportColumn> columns;
        PDFPrinter::buildColumns(columns, false, false, false, 4, false, false);
        ReportCellMap cells;
        LapTimesCache cache;
        for (int i = 0; i < m_proxy->count(); ++i) {
            const QVariantMap v = m_proxy->getData(i);
            int c = 0;
            PDFPrinter::writeRow(m_proxy.get(), cells, i, c, cache, i, false, false, true, false, 4,
                                 v.value("RankingPosition"), QString(), QVariant(), QVariant(), v.value("Run"),
                                 v.value("BibNumber"), v.value("RankingFlag"), boost::none, false, QVariant());
        }
        const int rowCount = m_proxy->count();
        QBENCHMARK {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setResolution(300);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            QPainter painter(&writer);
            QFont font(QStringLiteral("Noto Sans Disp"));
            font.setPixelSize(33);
            painter.setFont(font);
            const int lineHeight = painter.fontMetrics().height();
            const int rowHeight = 2 * lineHeight + 18 + 70;
            int y = 710;
            for (int r = 0; r < rowCount; ++r) {
                if (y + rowHeight > painter.viewport().height() - 227) {
                    writer.newPage();
                    y = 710;
                }
                for (int c = 0; c < columns.size(); ++c) {
                    const QList<ReportCell> lines = cells.values(qMakePair(r, c));
                    for (int l = 0; l < lines.size(); ++l) {
                        painter.setPen(lines.at(lines.size() - 1 - l).color);
                        painter.drawText(QRect(141 + columns.at(c).x - 200, y + l * (lineHeight + 18), 200, lineHeight),
                                         Qt::AlignRight, lines.at(lines.size() - 1 - l).text);
                    }
                }
                y += rowHeight;
            }
            painter.end();
        }
    }

private:
    static constexpr qint64 s_athletes = 1000;
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QSharedPointer<RunningRace> m_race;
    std::unique_ptr<proxyfixture::NamedRowsModel> m_rows;
    std::unique_ptr<SortFilterProxyModel> m_proxy;
    QTemporaryDir m_dir;
};

QTEST_MAIN(BenchPdfReport)
#include "bench_pdfreport.moc"
