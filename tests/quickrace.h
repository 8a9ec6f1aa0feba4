#pragma once

// The application of a Qt Quick test with a temporary race opened as the
// application opens one, published under the names the pages read; the
// operator's answers to the boxes come from a list, and the race file is read
// back by SQL. A test's setup object (Q_OBJECT, as QUICK_TEST_MAIN_WITH_SETUP
// wants) owns one and forwards its slots and invokables to it.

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

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>

#include <functional>
#include <memory>

namespace quickrace {

// Where the key emitter's keys go: the focused Qt Quick window, else the first visible one.
inline QQuickWindow *keyWindow()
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

// What the setup's applicationAvailable does before any engine exists.
inline void registerTypes()
{
    QStandardPaths::setTestModeEnabled(true);
    Vq::Kov3::Entities::registerMetaTypes();
    Vq::Kov3::UI::loadApplicationFonts();
    Vq::Kov3::UI::registerQmlTypes();
    Vq::Kov3::UI::registerInitQmlTypes();
}

class Fixture
{
public:
    // connection: the name of the SQL connection that reads the race file back.
    explicit Fixture(QString connection) : m_connection(std::move(connection)) {}

    // Input boxes answer from the list ([key, text] entries) or, with
    // inputFromAnswers false, always Escape without taking an answer.
    void open(QQmlEngine *engine, const QString &raceName, QObject *setup, bool inputFromAnswers = true)
    {
        using namespace Vq::Kov3;
        using namespace Vq::Kov3::UI;
        engine->addImageProvider(QStringLiteral("svg"), new SvgProvider);
        application = QSharedPointer<Application>::create(
            nullptr, nullptr, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), engine->rootContext());
        application->createRawEventsLists();
        application->keyEmitter()->setSources(keyWindow, [] { return false; });
        application->messageBox()->setScript([this](const QString &title, const QStringList &, int escKey, int) {
            m_asked << title;
            if (m_duringBox) {
                const auto work = std::move(m_duringBox);
                m_duringBox = nullptr;
                work();
            }
            return m_answers.isEmpty() ? escKey : m_answers.takeFirst().toInt();
        });
        InputBox::shared()->setScript([this, inputFromAnswers](const QString &title, QString &text, const QStringList &) {
            m_asked << title;
            if (!inputFromAnswers || m_answers.isEmpty())
                return int(Qt::Key_Escape);
            const QVariantList answer = m_answers.takeFirst().toList();
            text = answer.value(1).toString();
            return answer.value(0).toInt();
        });
        RunningRace::setPumpInterval(0);
        m_file = std::make_unique<racefixture::RaceFile>();
        m_file->open();
        const QVariant id = daofixture::addRace(raceName);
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
        context->setContextProperty(QStringLiteral("EventsModel"), m_race->getEventsModel());
        context->setContextProperty(QStringLiteral("currentRace"), m_race.data());
        context->setContextProperty(QStringLiteral("setup"), setup);
    }

    void close()
    {
        using namespace Vq::Kov3::UI;
        application->messageBox()->setScript({});
        InputBox::shared()->setScript({});
        application->setRunningRace({});
        application->setIsRaceClosing(true);
        m_race->closeThreads();
        m_race->closeRace();
        m_race.reset();
        QSqlDatabase::removeDatabase(m_connection);
        m_file.reset();
        application->deleteVars();
        application.reset();
    }

    Vq::Kov3::UI::RunningRace *race() const { return m_race.data(); }
    QString filePath() const { return m_file->path(); }

    // Stores an event as the intake does (flags with their kind bits).
    void addEvent(int bibNumber, int run, int logicalChannel, double ticks, double flags)
    {
        m_race->getEventsModel()->storeTime(boost::none, bibNumber, uint(run), uint(logicalChannel), 3,
                                           qint64(ticks), quint64(flags));
    }

    // The race file, on a connection of the test's own (opened at first use).
    QSqlDatabase database() const
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (!db.isValid()) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
            db.setDatabaseName(m_file->path());
        }
        if (!db.isOpen())
            db.open();
        return db;
    }

    // The rows of the race file's Events table in one heat, oldest first.
    QVariantList fileEvents(int run) const
    {
        QVariantList rows;
        QSqlDatabase db = database();
        if (!db.isOpen())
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

    // Each box the events model or a page opens takes the next answer; none left is Escape.
    void setAnswers(const QVariantList &answers)
    {
        m_answers = answers;
        m_asked.clear();
    }
    QStringList asked() const { return m_asked; }
    int answersLeft() const { return int(m_answers.size()); }
    // Work done while the next message box is open, before it is answered.
    void duringNextBox(std::function<void()> work) { m_duringBox = std::move(work); }

private:
    QString m_connection;
    std::unique_ptr<racefixture::RaceFile> m_file;
    QSharedPointer<Vq::Kov3::UI::RunningRace> m_race;
    QVariantList m_answers;
    QStringList m_asked;
    std::function<void()> m_duringBox;
};

} // namespace quickrace
