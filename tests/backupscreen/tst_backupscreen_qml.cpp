#include "appfonts.h"
#include "application.h"
#include "configurationsbiz.h"
#include "daofixture.h"
#include "entitymetatypes.h"
#include "eventslistmodelex.h"
#include "infobarmessage.h"
#include "inputbox.h"
#include "keyemitter.h"
#include "msgbox.h"
#include "qmltypes.h"
#include "race.h"
#include "racefixture.h"
#include "racesbiz.h"
#include "runningrace.h"
#include "svgprovider.h"
#include "timecontext.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>

using namespace Vq::Kov3;
using namespace Vq::Kov3::UI;

namespace {

QQuickWindow *backupScreenWindow()
{
    if (auto *window = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow()))
        return window;
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window); quick && quick->isVisible())
            return quick;
    }
    return nullptr;
}

} // namespace

// A temporary race opened as the application opens one, its events model and
// the race itself published under the names the pages read; the operator's
// answers to the boxes are scripted, and the race file is read back by SQL.
class Setup : public QObject
{
    Q_OBJECT

public:
    // Stores an event as the intake does (flags with their kind bits).
    Q_INVOKABLE void addEvent(int bibNumber, int run, int logicalChannel, double ticks, double flags)
    {
        m_race->getEventsModel()->storeTime(boost::none, bibNumber, uint(run), uint(logicalChannel), 3,
                                           qint64(ticks), quint64(flags));
    }

    // The rows of the race file's Events table in one heat, oldest first.
    Q_INVOKABLE QVariantList fileEvents(int run) const
    {
        QVariantList rows;
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("backupscreen"), false);
        if (!db.isValid()) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backupscreen"));
            db.setDatabaseName(m_file->path());
        }
        if (!db.isOpen() && !db.open())
            return rows;
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT idEvent, BibNumber, Run, Ticks, LogicalChannel, PhysicalChannel, Flag "
                                     "FROM Events WHERE Run = :run ORDER BY RowIndex, rowid"));
        query.bindValue(QStringLiteral(":run"), run);
        if (!query.exec())
            return rows;
        while (query.next()) {
            QVariantMap row;
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i)
                row.insert(record.fieldName(i), query.value(i));
            rows << row;
        }
        return rows;
    }

    // Each box the events model or a page opens takes the next answer (a
    // key, and for an input box the text); none left is Escape.
    Q_INVOKABLE void setAnswers(const QVariantList &answers)
    {
        m_answers = answers;
        m_asked.clear();
    }
    Q_INVOKABLE QStringList asked() const { return m_asked; }
    Q_INVOKABLE int answersLeft() const { return m_answers.size(); }

    Q_INVOKABLE void setDateFormat(int format) { TimeContext::setDateFormat(format); }

    // A path in a folder of this run that is removed with it.
    Q_INVOKABLE QString tempPath(const QString &name) const { return m_folder.filePath(name); }
    Q_INVOKABLE bool fileExists(const QString &path) const { return QFile::exists(path); }
    Q_INVOKABLE void removeFile(const QString &path) const { QFile::remove(path); }

    // The cell values of a workbook's first sheet, row by row, as openpyxl
    // reads them; an error text when it cannot open the file.
    Q_INVOKABLE QVariant workbookRows(const QString &path) const
    {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import json, sys, openpyxl\n"
                                     "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                     "print(json.dumps([[None if c is None else str(c) for c in r] "
                                     "for r in sheet.iter_rows(values_only=True)]))"),
                      path});
        if (!python.waitForFinished(60000) || python.exitCode() != 0)
            return QString::fromUtf8(python.readAllStandardError());
        return QJsonDocument::fromJson(python.readAllStandardOutput()).toVariant();
    }

public Q_SLOTS:
    void applicationAvailable()
    {
        QStandardPaths::setTestModeEnabled(true);
        Entities::registerMetaTypes();
        loadApplicationFonts();
        registerQmlTypes();
        registerInitQmlTypes();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImageProvider(QStringLiteral("svg"), new SvgProvider);
        application = QSharedPointer<Application>::create(
            nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), engine->rootContext());
        application->createRawEventsLists();
        application->keyEmitter()->setSources(backupScreenWindow, [] { return false; });
        application->messageBox()->setScript([this](const QString &title, const QStringList &, int escKey, int) {
            m_asked << title;
            return m_answers.isEmpty() ? escKey : m_answers.takeFirst().toInt();
        });
        InputBox::shared()->setScript([this](const QString &title, QString &text, const QStringList &) {
            m_asked << title;
            if (m_answers.isEmpty())
                return int(Qt::Key_Escape);
            const QVariantList answer = m_answers.takeFirst().toList();
            text = answer.value(1).toString();
            return answer.value(0).toInt();
        });
        RunningRace::setPumpInterval(0);
        m_file = std::make_unique<racefixture::RaceFile>();
        m_file->open();
        const QVariant id = daofixture::addRace(QStringLiteral("Backup screen"));
        auto race = Biz::RacesBiz().getSingle(id, false);
        race->setIdConfiguration(Biz::ConfigurationsBiz().getSingle(QStringLiteral("ST_ST"), true));
        m_race = QSharedPointer<RunningRace>::create(nullptr, race, true);
        m_race->init(QString(), false, false);
        application->setRunningRace(m_race);
        QQmlContext *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("application"), application.data());
        context->setContextProperty(QStringLiteral("infoBarMessage"), application->infoBarMessage());
        context->setContextProperty(QStringLiteral("messageBox"), application->messageBox());
        context->setContextProperty(QStringLiteral("inputBox"), application->inputBox());
        context->setContextProperty(QStringLiteral("keyEmitter"), application->keyEmitter());
        engine->rootContext()->setContextProperty(QStringLiteral("EventsModel"), m_race->getEventsModel());
        engine->rootContext()->setContextProperty(QStringLiteral("currentRace"), m_race.data());
        engine->rootContext()->setContextProperty(QStringLiteral("setup"), this);
    }

    void cleanupTestCase()
    {
        application->messageBox()->setScript({});
        InputBox::shared()->setScript({});
        application->setRunningRace({});
        application->setIsRaceClosing(true);
        m_race->closeThreads();
        m_race->closeRace();
        m_race.reset();
        QSqlDatabase::removeDatabase(QStringLiteral("backupscreen"));
        m_file.reset();
        application->deleteVars();
        application.reset();
    }

private:
    std::unique_ptr<racefixture::RaceFile> m_file;
    QSharedPointer<RunningRace> m_race;
    QTemporaryDir m_folder;
    QVariantList m_answers;
    QStringList m_asked;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_backupscreen_qml, Setup)

#include "tst_backupscreen_qml.moc"
