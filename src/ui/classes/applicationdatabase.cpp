// Race database files: naming, creating, opening, closing and deleting them,
// the last race file across runs, and turning a race of the current file into
// the open race.

#include "application.h"
#include "clima.h"
#include "modem.h"
#include "pendreldevice.h"

#include "basedal_qxorm_orvix.h"
#include "configuration.h"
#include "configurationslistmodel.h"
#include "configurationslistmodelex.h"
#include "databasefiles.h"
#include "datetime.h"
#include "displayboardslistmodelex.h"
#include "eventflags.h"
#include "eventgenerator.h"
#include "eventslistmodelex.h"
#include "serial.h"
#include "handleevents.h"
#include "imageprovider.h"
#include "printer.h"
#include "printerport.h"
#include "prgostopwatch.h"
#include "ostopwatchthread.h"
#include "kov3enum.h"
#include "msgbox.h"
#include "race.h"
#include "racesbiz.h"
#include "racesfilesystemlistmodel.h"
#include "raceslistmodelex.h"
#include "raceslistmodel.h"
#include "raweventsbiz.h"
#include "raweventslistmodel.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "sema.h"
#include "setting.h"
#include "settingsbiz.h"
#include "software.h"
#include "softwaresbiz.h"
#include "utils.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlExpression>
#include <QScopeGuard>
#include <QThread>
#include <QImage>
#include <QMetaMethod>
#include <QTimer>
#include <QUuid>
#include <QVersionNumber>

#include <memory>

namespace Vq::Kov3::UI {

namespace {

const QString LastRaceDBKey = QStringLiteral("LastRaceDB");
const QString OldLastRaceDBKey = QStringLiteral("OldLastRaceDB");

void setDatabaseNameProperty(const QString &path)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->setProperty("DATABASE_NAME", path);
}

// The same file under two spellings.
bool samePath(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

} // namespace

bool Application::databaseFailure(const QString &reason, const char *function, int line)
{
    m_lastDatabaseError = reason;
    Exceptions::inlineExceptionHandler(reason.toUtf8().constData(), function, __FILE__, quint64(line));
    return false;
}

QString Application::getNewDatabaseFileName() const
{
    return QStringLiteral("OrvixDB") + QLatin1Char('_')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh.mm.ss.zzz")) + QLatin1Char('.')
        + QStringLiteral("qvb");
}

QString Application::getNewDatabaseFilePath(const QString &fileName) const
{
    const QDir folder(m_databaseDirectory);
    if (fileName.isEmpty()) {
        // Two names taken within one millisecond would be equal; a new race
        // file never takes over an existing one.
        QString name = getNewDatabaseFileName();
        while (QFileInfo::exists(folder.filePath(name))) {
            QThread::msleep(1);
            name = getNewDatabaseFileName();
        }
        return folder.filePath(name);
    }
    // Only a plain name: a folder part or ".." would lead out of the race folder.
    if (fileName != QFileInfo(fileName).fileName() || fileName == QLatin1String(".")
        || fileName == QLatin1String("..") || fileName.contains(QLatin1Char('\\'))) {
        qWarning().noquote() << "Not a race file name: " + fileName;
        return QString();
    }
    return folder.filePath(fileName);
}

bool Application::isInRaceFolder(const QString &path) const
{
    const QString folder = QFileInfo(m_databaseDirectory).canonicalFilePath();
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QFileInfo info(path);
    // The real place of the file: a link in the race folder that leads
    // elsewhere is elsewhere.
    const QString real = info.exists() ? QFileInfo(info.canonicalFilePath()).absolutePath()
                                       : QFileInfo(info.absolutePath()).canonicalFilePath();
    return !real.isEmpty() && real == folder;
}

bool Application::newDatabase()
{
    static const char *function = "Vq::Kov3::UI::Application::newDatabase";
    m_lastDatabaseError.clear();
    if (!m_databaseFileName.isEmpty())
        return databaseFailure(QStringLiteral("A race database is already open: ") + m_databaseFileName, function,
                               __LINE__);
    const QString path = getNewDatabaseFilePath();
    try {
        m_databaseName = QFileInfo(path).fileName();
        m_databaseFileName = path;
        setDatabaseNameProperty(path);
        Dal_QxORM::openPool();

        const QVersionNumber version = QVersionNumber::fromString(Utils::getVersionNumber(true));
        auto software = QSharedPointer<Entities::Software>::create();
        software->setIdSoftware(QUuid::createUuid().toString(QUuid::WithoutBraces));
        software->setSoftwareName(QStringLiteral("Firmware"));
        software->setMajorVersion(version.segmentAt(0));
        software->setMinorVersion(version.segmentAt(1));
        software->setRevisionVersion(version.segmentAt(2));
        software->setBuildVersion(0);
        Biz::SoftwaresBiz().add(software);

        createRaceModels();
        qDebug().noquote() << "New race database " + path;
        return true;
    } catch (const std::exception &e) {
        const QString reason = QStringLiteral("Unable to create the race database ") + path + QStringLiteral(": ")
            + QString::fromUtf8(e.what());
        // No half-made file stays current, nor in the race folder.
        try {
            releaseDatabase(true);
        } catch (const std::exception &inner) {
            VQ_REPORT_EXCEPTION(inner);
        }
        return databaseFailure(reason, function, __LINE__);
    }
}

bool Application::loadDatabase(const QString &path)
{
    static const char *function = "Vq::Kov3::UI::Application::loadDatabase";
    m_lastDatabaseError.clear();
    // The driver would make an empty database out of a missing path.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return databaseFailure(QStringLiteral("Not a race database file: ") + path, function, __LINE__);
    // Files of the race folder only: the current file is the one a closing
    // race may delete.
    if (!isInRaceFolder(path))
        return databaseFailure(QStringLiteral("The file is not in the race folder: ") + path, function, __LINE__);
    if (m_runningRace)
        return databaseFailure(QStringLiteral("A race is open; close it before opening ") + path, function,
                               __LINE__);
    try {
        releaseDatabase(false);
        setDatabaseNameProperty(path);
        Dal_QxORM::openPool();
        m_databaseFileName = path;
        m_databaseName = QFileInfo(path).fileName();
        createRaceModels();
    } catch (const std::exception &e) {
        const QString reason = QStringLiteral("Unable to open the race database ") + path + QStringLiteral(": ")
            + QString::fromUtf8(e.what());
        try {
            releaseDatabase(false);
        } catch (const std::exception &inner) {
            VQ_REPORT_EXCEPTION(inner);
        }
        return databaseFailure(reason, function, __LINE__);
    }
    // Remembered only once the file is open: a file that fails is never
    // offered again as the last race.
    m_lastRaceDB = path;
    Q_EMIT lastRaceDBChanged();
    removeSetting(OldLastRaceDBKey);
    storeSetting(LastRaceDBKey, path);
    return true;
}

void Application::closeDatabase()
{
    if (m_runningRace) {
        qWarning() << "closeDatabase: a race is open; its file closes with the race";
        return;
    }
    try {
        releaseDatabase(false);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void Application::deleteDatabase()
{
    if (m_runningRace) {
        qWarning() << "deleteDatabase: a race is open; its file closes with the race";
        return;
    }
    try {
        releaseDatabase(true);
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void Application::releaseDatabase(bool deleteFile)
{
    setContextProperty(QStringLiteral("RacesModel"), nullptr);
    m_racesModel.reset();
    setContextProperty(QStringLiteral("ConfigurationsModel"), nullptr);
    m_configurationsModel.reset();
    const auto forget = qScopeGuard([this]() {
        m_databaseName.clear();
        m_databaseFileName.clear();
        setDatabaseNameProperty(QString());
    });
    Dal_QxORM::closePool();
    if (deleteFile)
        removeRaceFile();
}

void Application::removeRaceFile()
{
    // The current file by its full name, with its journals; nothing when
    // there is none, and never a file outside the race folder.
    if (m_databaseFileName.isEmpty())
        return;
    if (!isInRaceFolder(m_databaseFileName)) {
        qWarning().noquote() << "Not deleted, outside the race folder: " + m_databaseFileName;
        return;
    }
    // The file goes first: when it stays, so must the companions that may
    // hold its committed rows.
    QFile main(m_databaseFileName);
    if (main.exists() && !main.remove()) {
        qWarning().noquote() << "Not deleted: " + m_databaseFileName + ": " + main.errorString();
        return;
    }
    for (const QString &suffix : Dal_QxORM::databaseCompanionSuffixes())
        QFile::remove(m_databaseFileName + suffix);
}

void Application::createRaceModels()
{
    // The context takes the new model before the old one goes.
    QSharedPointer<Biz::RacesListModel> races(new RacesListModelEx());
    setContextProperty(QStringLiteral("RacesModel"), races.data());
    m_racesModel = races;
    // The interface's model: the presets page lists a program's built-in
    // configurations through it.
    QSharedPointer<Biz::ConfigurationsListModel> configurations(new ConfigurationsListModelEx());
    setContextProperty(QStringLiteral("ConfigurationsModel"), configurations.data());
    m_configurationsModel = configurations;
}

Biz::RacesFileSystemListModel *Application::racesFileSystemListModel()
{
    if (!m_racesFileSystemListModel)
        m_racesFileSystemListModel = new Biz::RacesFileSystemListModel(this);
    return m_racesFileSystemListModel;
}

void Application::openRunningRace(const QSharedPointer<Entities::Race> &race, bool isNewRace,
                                  const QString &configFile, bool printData, bool isLoadApplicationParameters,
                                  const std::function<void()> &opened)
{
    // Checked before the workers are suspended: the race already opening
    // needs them suspended until its own end.
    if (m_isRaceOpening)
        throw Exceptions::VqException(QStringLiteral("A race is already opening"));
    if (m_closeRaceThread.load())
        throw Exceptions::VqException(QStringLiteral("A race is closing"));
    m_isRaceOpening = true;
    const auto done = qScopeGuard([this]() { m_isRaceOpening = false; });
    suspendThreads();
    const auto resume = qScopeGuard([this]() { resumeThreads(); });
    // Held here as well, so that nothing served during init can free the race.
    const QSharedPointer<RunningRace> running(new RunningRace(m_rootContext, race, isNewRace));
    setContextProperty(QStringLiteral("currentRace"), running.data());
    m_runningRace = running;
    try {
        running->init(configFile, printData, isLoadApplicationParameters);
    } catch (...) {
        // The race has undone its own objects; the application lets go of it
        // too, so that nothing reports an open race without its models.
        m_runningRace.reset();
        setContextProperty(QStringLiteral("currentRace"), nullptr);
        throw;
    }
    opened();
    Q_EMIT raceIsOpen();
    running->addSynchronization(m_lastSynchronization);
}

void Application::newRace(const QSharedPointer<Entities::Race> &race, const QString &configFile, bool printData,
                          bool isLoadApplicationParameters)
{
    openRunningRace(race, true, configFile, printData, isLoadApplicationParameters, [this]() {
        storeSetting(OldLastRaceDBKey, m_lastRaceDB);
        m_lastRaceDB = m_databaseFileName;
        Q_EMIT lastRaceDBChanged();
        storeSetting(LastRaceDBKey, m_lastRaceDB);
    });
}

void Application::loadRace(const QSharedPointer<Entities::Race> &race)
{
    openRunningRace(race, false, QString(), true, false, [this, &race]() {
        qDebug().noquote() << "Race opened " + (race ? race->getIdRace().toString() : QString()) + QLatin1Char(' ')
                + m_databaseFileName;
    });
}

bool Application::loadRaceFromId(const QVariant &idRace)
{
    static const char *function = "Vq::Kov3::UI::Application::loadRaceFromId";
    m_lastDatabaseError.clear();
    if (m_databaseFileName.isEmpty())
        return databaseFailure(QStringLiteral("No race database is open"), function, __LINE__);
    try {
        const QSharedPointer<Entities::Race> race = Biz::RacesBiz().getSingle(idRace, true);
        if (!race)
            return databaseFailure(QStringLiteral("No race ") + idRace.toString() + QStringLiteral(" in ")
                                       + m_databaseFileName,
                                   function, __LINE__);
        loadRace(race);
        return true;
    } catch (const std::exception &e) {
        return databaseFailure(QString::fromUtf8(e.what()), function, __LINE__);
    }
}

QVariant Application::idRace() const
{
    const QSharedPointer<Entities::Race> race = m_runningRace ? m_runningRace->getRace() : nullptr;
    return race ? race->getIdRace() : QVariant();
}

QJSEngine *Application::jsEngine()
{
    if (m_engine)
        return m_engine;
    // Without QML (tests, tools) the rows still need an engine to live in.
    if (!m_ownJsEngine)
        m_ownJsEngine = std::make_unique<QJSEngine>();
    return m_ownJsEngine.get();
}

QJSValue Application::lastRaceRow(bool fromEnd, bool checkFile)
{
    if (m_lastRaceDB.isEmpty())
        return QJSValue(QJSValue::UndefinedValue);
    if (!checkFile || QFileInfo::exists(m_lastRaceDB)) {
        Biz::RacesFileSystemListModel *model = racesFileSystemListModel();
        const int pathRole = model->roleNames().key(QByteArrayLiteral("Path"), -1);
        const auto find = [&]() {
            const int count = model->rowCount();
            for (int i = 0; i < count; ++i) {
                const int row = fromEnd ? count - 1 - i : i;
                if (samePath(model->dataAt(row, pathRole).toString(), m_lastRaceDB))
                    return row;
            }
            return -1;
        };
        int row = find();
        if (row < 0) {
            // The list may have been read before the race was made.
            model->refresh();
            row = find();
        }
        if (row >= 0)
            return model->get(row, jsEngine()->newObject());
    }
    m_lastRaceDB.clear();
    Q_EMIT lastRaceDBChanged();
    return QJSValue(QJSValue::UndefinedValue);
}

QJSValue Application::getLastRace()
{
    return lastRaceRow(false, true);
}

QJSValue Application::getLastRaceByIdConfiguration(const QString &idConfiguration)
{
    // No screen selects by configuration; the last race is the answer.
    Q_UNUSED(idConfiguration)
    return lastRaceRow(true, false);
}

bool Application::checkLastRaceDB()
{
    if (m_lastRaceDB.isEmpty())
        return false;
    if (QFileInfo::exists(m_lastRaceDB))
        return true;
    m_lastRaceDB.clear();
    Q_EMIT lastRaceDBChanged();
    return false;
}

void Application::recoveryOldLastRaceDB()
{
    if (!m_settings.contains(OldLastRaceDBKey))
        return;
    const QString old = m_settings.value(OldLastRaceDBKey).toString();
    if (old.isEmpty())
        return;
    m_lastRaceDB = old;
    storeSetting(LastRaceDBKey, old);
    Q_EMIT lastRaceDBChanged();
    removeSetting(OldLastRaceDBKey);
}

QString Application::getDefaultRaceConfig(const QString &idProgram) const
{
    if (idProgram.startsWith(QLatin1String("ST")))
        return QStringLiteral("ST_ST");
    if (idProgram.startsWith(QLatin1String("BK")))
        return QStringLiteral("BK_ST");
    return QString();
}

QString Application::getRaceName(const QString &idProgram) const
{
    if (idProgram.startsWith(QLatin1String("ST")))
        return tr("Stopwatch");
    if (idProgram.startsWith(QLatin1String("BK")))
        return tr("Backup");
    if (idProgram.startsWith(QLatin1String("PA")))
        return tr("Parallel");
    return QString();
}

void Application::clearRawEvents(const QVariant &idRace)
{
    const QVariant race = idRace.isValid() ? idRace : this->idRace();
    if (!race.isValid())
        return;
    if (m_handleEventsThread) {
        Q_EMIT m_handleEventsThread->clearEvents(race);
        return;
    }
    try {
        Biz::RawEventsBiz().clearConfirmed(race);
    } catch (const std::exception &e) {
        // Reported by the service; closing a race goes on without it.
        Q_UNUSED(e)
    }
}

void Application::generateEvent(uint logicalChannel, uint physicalChannel)
{
    RawEventsListModel::generateEvent(logicalChannel, physicalChannel);
}

void Application::runTestAction()
{
    const QString action = qEnvironmentVariable("ORVIX_TEST_ACTION");
    if (action.isEmpty())
        return;
    // Start-up turns the event loop before the workers exist; a race opened
    // then would find no cyclic handler, so its boards would never refresh.
    // The action waits for them, as an operator's first touch does.
    if (!m_cyclicHandler) {
        QTimer::singleShot(10, this, &Application::runTestAction);
        return;
    }
    qDebug().noquote() << "Test action " + action;
    try {
        const bool boardFrames = action == QLatin1String("displayboardFrames");
        const bool printEvents = action == QLatin1String("printEvents");
        const bool serialEvents = action == QLatin1String("serialEvents");
        if (action == QLatin1String("newRace") || boardFrames || printEvents || serialEvents) {
            // What the program selection does: a new file, then the races
            // model stores the race with the program's default configuration
            // and opens it with that configuration and its program.
            if (!newDatabase())
                return;
            auto *races = qobject_cast<RacesListModelEx *>(m_racesModel.data());
            // The serial and new-race tests may ask for the backup program ("BK").
            const QString asked = qEnvironmentVariable("ORVIX_TEST_PROGRAM");
            const QString program = (serialEvents || action == QLatin1String("newRace")) && asked == QLatin1String("BK")
                ? asked
                : QStringLiteral("ST");
            const QVariantMap race{{QStringLiteral("idRace"), generateGUID()},
                                   {QStringLiteral("RaceName"), getRaceName(program)},
                                   {QStringLiteral("RaceDate"), QDateTime::currentDateTime()},
                                   {QStringLiteral("idConfiguration"), getDefaultRaceConfig(program)}};
            if (!races || !races->addQmlObject(race, true, QString(), false, false) || !m_runningRace) {
                qCritical() << "Test action failed";
                return;
            }
            qDebug().noquote() << "Test action newRace program " + m_runningRace->programCode();
            setRaceCorrectlyClosed(false);
            if (boardFrames) {
                sendDisplayboardTestFrames();
                return;
            }
            if (printEvents) {
                printTestEvents();
                return;
            }
            if (serialEvents) {
                sendSerialTestEvents();
                return;
            }
        } else if (action == QLatin1String("continueLastRace")) {
            // The first screen's offer to continue the last race, then one
            // race parameter stored through the race's own connection.
            const QJSValue last = getLastRace();
            if (!last.isObject() || !loadDatabase(last.property(QStringLiteral("Path")).toString())
                || !loadRaceFromId(last.property(QStringLiteral("idRace")).toVariant())) {
                qCritical() << "Test action failed";
                return;
            }
            setRaceCorrectlyClosed(false);
            auto setting = QSharedPointer<Entities::Setting>::create(QVariant(generateGUID()));
            setting->setParameterName(QStringLiteral("TestActionMark"));
            setting->setDataValue(QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
            setting->setIdRace(m_runningRace->getRace());
            Biz::SettingsBiz().add(setting);
        } else {
            qWarning().noquote() << "Unknown test action " + action;
            return;
        }
        // The serial input's text-file import, as the operator starts it.
        const QString serialFile = qEnvironmentVariable("ORVIX_TEST_SERIAL_FILE");
        if (!serialFile.isEmpty() && serial())
            serial()->readTextFile(serialFile);
        qDebug().noquote() << "Test action " + action + " done " + m_databaseFileName;
        if (qEnvironmentVariableIsSet("ORVIX_TEST_IMPULSES"))
            generateTestImpulses();
        if (qEnvironmentVariableIsSet("ORVIX_TEST_BOARD_PAGE"))
            visitBoardPageOnRequest();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

void Application::visitBoardPageOnRequest()
{
    // Each file that appears in the folder ORVIX_TEST_BOARD_PAGE is one visit
    // of the displayboard list page, as the operator makes it: the boards are
    // cleared when it opens, the file is imported unless it is empty, and
    // when it closes the rows are bound and checked and the boards come back.
    // A file ending in ".js" is what a page does instead: its expression is
    // evaluated where the pages see the program's objects ("pendrelDevice",
    // "sema"...). ORVIX_TEST_CLOCK_TIMEOUT_MS shortens the display clock's
    // reply time-out.
    const QDir folder(qEnvironmentVariable("ORVIX_TEST_BOARD_PAGE"));
    if (qEnvironmentVariableIsSet("ORVIX_TEST_CLOCK_TIMEOUT_MS") && m_pendrelDevice)
        m_pendrelDevice->setReplyTimeoutMs(qEnvironmentVariableIntValue("ORVIX_TEST_CLOCK_TIMEOUT_MS"));
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, folder]() {
        RunningDisplayboard *board = m_runningRace ? m_runningRace->getDisplayboard() : nullptr;
        DisplayboardsListModelEx *rows = m_runningRace ? m_runningRace->displayboardsModel : nullptr;
        if (!board || !rows)
            return;
        for (const QFileInfo &request : folder.entryInfoList(QDir::Files, QDir::Name)) {
            if (request.suffix() == QLatin1String("js")) {
                QFile file(request.filePath());
                const QString script = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
                file.close();
                QQmlExpression expression(m_engine ? m_engine->rootContext() : nullptr, nullptr, script);
                const QVariant result = expression.evaluate();
                QFile::remove(request.filePath());
                qDebug().noquote() << QStringLiteral("Test action: page script %1 gave %2%3")
                                          .arg(request.fileName(), result.toString(),
                                               expression.hasError() ? QStringLiteral(", error ") + expression.error().toString()
                                                                     : QString());
                continue;
            }
            board->clear(true);
            const bool hadZelk = board->hasZelk();
            const bool hadOsm6 = board->hasOSM6();
            const bool imported = request.size() == 0 || rows->importFromFile(request.filePath());
            board->recreateBdispFunctions();
            board->checkSelectedDisplayboards(board->hasZelk() != hadZelk || board->hasOSM6() != hadOsm6);
            board->reenable(false);
            QFile::remove(request.filePath());
            qDebug().noquote() << QStringLiteral("Test action: board page visited with %1, imported %2")
                                      .arg(request.fileName(), imported ? QStringLiteral("true") : QStringLiteral("false"));
        }
    });
    poll->start(100);
}

void Application::sendDisplayboardTestFrames()
{
    // Once the peers the test starts (ORVIX_TEST_PEERS, 1 without it) are
    // connected, every sender of the board device sends once.
    const int peers = qMax(1, qEnvironmentVariableIntValue("ORVIX_TEST_PEERS"));
    auto *poll = new QTimer(this);
    auto waited = std::make_shared<int>(0);
    connect(poll, &QTimer::timeout, this, [this, poll, peers, waited]() {
        RunningDisplayboard *board = m_runningRace ? m_runningRace->getDisplayboard() : nullptr;
        if (!board || (board->clientCount() < peers && ++*waited < 600))
            return;
        poll->deleteLater();
        board->sendText((0 << 8) | 5, "12.34");
        board->sendText((0xFF << 8) | 123, "%s %d %.2f", "M\xC3\xBCller", 42, 3.5);
        board->sendUnicodeText((1 << 8) | 2, "%s", "A\xE2\x82\xAC\xF0\x9D\x84\x9E");
        board->sendTimeFrame((2 << 8) | 0, 8192 | 2, 3, qint64(617000), nullptr, 0, boost::optional<quint8>(0), true);
        board->sendCommandText("\x1b" "AC1");
        board->sendAutoConfigMode(0);
        board->sendAutoConfigSpeed();
        board->tab_led_autocfg_setparams(3, 2, 1);
        QImage image(3, 10, QImage::Format_Mono);
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        image.fill(0);
        image.setPixel(0, 0, 1);
        image.setPixel(2, 9, 1);
        board->tab_image(13, 4, 8, 3, 10, 0, image);
        const char line[] = "C 12  ABCDEFGH   12.34\r\r";
        board->sendRaw(int(sizeof(line) - 1), line);
        board->sendRawText("\x1b" "BS01xyz");
        qDebug().noquote() << QStringLiteral("Test action displayboardFrames sent to %1 clients").arg(board->clientCount());
        // The graphic emulator draws, and its picture reaches the provider "images".
        auto *provider = m_engine ? dynamic_cast<ImageProvider *>(m_engine->imageProvider(QStringLiteral("images"))) : nullptr;
        if (!provider)
            return;
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(board, &DeviceDisplayboard::setEmulatorDisplayboardImage, this, [provider, once]() {
            const QImage image = provider->currentImage();
            int lit = 0;
            for (int y = 2; y < image.height(); y += 5)
                for (int x = 2; x < image.width(); x += 5)
                    lit += image.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
            if (lit == 0)
                return;
            QObject::disconnect(*once);
            qDebug().noquote() << QStringLiteral("Test action: the emulator image in the provider images has %1 lit dots")
                                      .arg(lit);
        }, Qt::QueuedConnection);
        m_runningRace->setProperty("emulatorDisplayboardType", 1);
        board->drawGraphicText(13, 0, 0, 0, 2, "%s", "12:34");
    });
    poll->start(50);
}

void Application::printTestEvents()
{
    // Events of 14 March 2026 from 10:00:00, one a second, stored in the open
    // race; once the test's peers (ORVIX_TEST_PEERS, 1 without it) are on the
    // printer port their lines print one by one, then the last three again.
    namespace Flags = Dal::EventFlags;
    EventsListModelEx *events = m_runningRace ? m_runningRace->getEventsModel() : nullptr;
    if (!events || !m_printer)
        return;
    const QDate day(2026, 3, 14);
    const qint64 first = DateTime::qDateTimeToTicks(QDateTime(day, QTime(10, 0)));
    struct Stored
    {
        int bib;
        uint logical;
        uint physical;
        quint64 flags;
    };
    const Stored rows[] = {{1, 0, 1, 0},
                           {2, 0, 1, 0},
                           {2, 65535, 3, 0},
                           {1, 65535, 3, 0},
                           {2, 65535, 3, quint64(Flags::ANN_FLAG)},
                           {3, 1, 2, 0},
                           {0, 0, 1, quint64(Flags::MEMO_FLAG)},
                           {4, 65535, 3, quint64(Flags::NA_FLAG)}};
    auto stored = std::make_shared<QList<QSharedPointer<Entities::Event>>>();
    qint64 second = 0;
    for (const Stored &row : rows) {
        const auto event = events->store(boost::none, row.bib, 1, row.logical, row.physical, first + second * 50000,
                                         boost::none, boost::none, boost::none, boost::none, boost::none, row.flags);
        ++second;
        if (event)
            stored->append(event);
    }
    const int peers = qMax(1, qEnvironmentVariableIntValue("ORVIX_TEST_PEERS"));
    const QString date = day.toString(dateFormatString());
    auto *poll = new QTimer(this);
    auto waited = std::make_shared<int>(0);
    auto next = std::make_shared<int>(0);
    connect(poll, &QTimer::timeout, this, [this, poll, peers, waited, next, stored, date]() {
        const int clients = m_printer->port() ? m_printer->port()->clientCount() : 0;
        if (*next == 0 && clients < peers && ++*waited < 600)
            return;
        if (*next < stored->size()) {
            m_printer->printEventLine(stored->at((*next)++));
            return;
        }
        poll->deleteLater();
        m_printer->printLastEventsWithTimeLimits(3, QStringLiteral("10:00:00"), date, QStringLiteral("11:00:00"),
                                                 date);
        qDebug().noquote() << "Test action printEvents printed";
    });
    poll->start(100);
}

void Application::sendSerialTestEvents()
{
    // Events of 14 March 2026 from 10:00:00 on the emulator's channels,
    // stored in the open race and sent by the serial event output as the
    // programs send them, once the test's peers (ORVIX_TEST_PEERS, 1 without
    // it) are on the serial link.
    namespace Flags = Dal::EventFlags;
    EventsListModelEx *events = m_runningRace ? m_runningRace->getEventsModel() : nullptr;
    if (!events || !m_serial)
        return;
    const qint64 first = DateTime::qDateTimeToTicks(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
    struct Stored
    {
        int bib;
        uint logical;
        uint physical;
        qint64 offset;
        quint64 flags;
        char kind;
    };
    const Stored rows[] = {{1, 0, 560, 0, 0, '0'},
                           {2, 0, 560, 50000, 0, '0'},
                           {1, 65535, 561, 30 * 50000 + 6170, 0, '0'},
                           {2, 65535, 561, 45 * 50000, quint64(Flags::NA_FLAG), 'A'},
                           {3, 0, 560, 46 * 50000, quint64(Flags::ANN_FLAG), 'a'}};
    auto stored = std::make_shared<QList<QPair<QSharedPointer<Entities::Event>, char>>>();
    for (const Stored &row : rows) {
        const auto event = events->store(boost::none, row.bib, 1, row.logical, row.physical, first + row.offset,
                                         boost::none, boost::none, boost::none, boost::none, boost::none,
                                         quint64(Flags::withKindBits(qint64(row.flags), row.logical)));
        if (event)
            stored->append({event, row.kind});
    }
    const int peers = qMax(1, qEnvironmentVariableIntValue("ORVIX_TEST_PEERS"));
    auto *poll = new QTimer(this);
    auto waited = std::make_shared<int>(0);
    connect(poll, &QTimer::timeout, this, [this, poll, peers, waited, stored]() {
        if (m_serial->clientCount() < peers && ++*waited < 600)
            return;
        poll->deleteLater();
        for (const auto &entry : *stored)
            m_serial->serial_outEvent(true, true, entry.first, entry.second, false);
        qDebug().noquote() << QStringLiteral("Test action serialEvents sent %1 events").arg(stored->size());
    });
    poll->start(100);
}

namespace {

// A stopwatch step of a test: "prg:init" starts the program's workers when no
// screen has (a run without the stopwatch screen), "prg:<property>=<value>"
// sets one of its settings, "prg:<operation>(a;b)" runs one of its
// operations, or one of its worker's slots, with whole numbers.
bool applyTestProgramStep(RunningRace *race, const QString &step)
{
    PrgOStopwatch *program = race->getPrgOStopwatch();
    if (!program)
        return false;
    if (step == QLatin1String("init")) {
        if (!program->worker())
            program->init(nullptr);
        return true;
    }
    const int open = step.indexOf(QLatin1Char('('));
    if (open < 0) {
        const QString name = step.section(QLatin1Char('='), 0, 0);
        const QString text = step.section(QLatin1Char('='), 1);
        bool isNumber = false;
        const qlonglong number = text.toLongLong(&isNumber);
        const QVariant value = text == QLatin1String("true") ? QVariant(true)
            : text == QLatin1String("false")                 ? QVariant(false)
            : isNumber                                       ? QVariant(number)
                                                             : QVariant(text);
        return program->setProperty(name.toUtf8().constData(), value);
    }
    const QString name = step.left(open);
    QList<int> numbers;
    for (const QString &part : step.mid(open + 1).chopped(1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        numbers << part.trimmed().toInt();
    if (numbers.size() > 2)
        return false;
    QStringList types;
    for (int i = 0; i < numbers.size(); ++i)
        types << QStringLiteral("int");
    const QByteArray signature = (name + QLatin1Char('(') + types.join(QLatin1Char(',')) + QLatin1Char(')')).toUtf8();
    QObject *target = program;
    int index = program->metaObject()->indexOfMethod(signature.constData());
    if (index < 0 && program->worker()) {
        target = program->worker();
        index = target->metaObject()->indexOfMethod(signature.constData());
    }
    if (index < 0)
        return false;
    const QMetaMethod method = target->metaObject()->method(index);
    const auto how = target->thread() == QThread::currentThread() ? Qt::DirectConnection : Qt::QueuedConnection;
    switch (numbers.size()) {
    case 0:
        return method.invoke(target, how);
    case 1:
        return method.invoke(target, how, Q_ARG(int, numbers.at(0)));
    default:
        return method.invoke(target, how, Q_ARG(int, numbers.at(0)), Q_ARG(int, numbers.at(1)));
    }
}

// One race setting of a test: "set:<property>=<value>", "holdoff=<ms>", a
// stopwatch step ("prg:...") or "box:confirm" (every question answered yes).
bool applyTestRaceSetting(RunningRace *race, const QString &token)
{
    if (!race)
        return false;
    if (token == QLatin1String("box:confirm")) {
        // The operator says yes to every question from here on.
        if (!application || !application->messageBox())
            return false;
        application->messageBox()->setScript([](const QString &, const QStringList &, int, int confirmKey) {
            return confirmKey != 0 ? confirmKey : int(Qt::Key_Return);
        });
        return true;
    }
    if (token.startsWith(QLatin1String("prg:"))) {
        if (applyTestProgramStep(race, token.mid(4)))
            return true;
        qWarning().noquote() << "Test step not taken: " + token;
        return false;
    }
    // The modem's settings and phone numbers, and the weather probe's settings.
    if (token.startsWith(QLatin1String("modemPhone:"))) {
        if (!race->modem)
            return false;
        race->modem->setPhoneNumber(-1, token.mid(11));
        return true;
    }
    if (token.startsWith(QLatin1String("modem:")) || token.startsWith(QLatin1String("clima:"))) {
        const bool modem = token.startsWith(QLatin1String("modem:"));
        QObject *target = modem ? static_cast<QObject *>(race->modem)
                                : static_cast<QObject *>(application ? application->clima() : nullptr);
        const QString assignment = token.section(QLatin1Char(':'), 1);
        const QString name = assignment.section(QLatin1Char('='), 0, 0);
        const QString text = assignment.section(QLatin1Char('='), 1);
        const QVariant value = text == QLatin1String("true") ? QVariant(true)
            : text == QLatin1String("false")                 ? QVariant(false)
                                                             : QVariant(text.toLongLong());
        if (!target || !target->setProperty(name.toUtf8().constData(), value)) {
            qWarning().noquote() << "Test setting not taken: " + token;
            return false;
        }
        return true;
    }
    if (token.startsWith(QLatin1String("holdoff="))) {
        race->setHoldoffTimes(uint(Kov3Enum::QNO_LOGICAL_CHANNEL), token.mid(8).toLongLong());
        return true;
    }
    // "sema:<property>=<value>" sets a property of the race's start light.
    QObject *target = race;
    QString setting = token;
    if (token.startsWith(QLatin1String("sema:")) && race->getSema()) {
        target = race->getSema();
        setting = QStringLiteral("set:") + token.mid(5);
    }
    if (!setting.startsWith(QLatin1String("set:")) || !setting.contains(QLatin1Char('=')))
        return false;
    const QString name = setting.mid(4).section(QLatin1Char('='), 0, 0);
    const QString text = setting.section(QLatin1Char('='), 1);
    bool isNumber = false;
    const qlonglong number = text.toLongLong(&isNumber);
    const QVariant value = text == QLatin1String("true") ? QVariant(true)
        : text == QLatin1String("false")                 ? QVariant(false)
        : isNumber                                       ? QVariant(number)
                                                         : QVariant(text);
    if (!target->setProperty(name.toUtf8().constData(), value)) {
        qWarning().noquote() << "Test setting not taken: " + token;
        return false;
    }
    return true;
}

} // namespace

void Application::applyTestRaceSettings()
{
    const QStringList tokens = qEnvironmentVariable("ORVIX_TEST_RACE").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &token : tokens)
        applyTestRaceSetting(m_runningRace.data(), token.trimmed());
    qDebug().noquote() << "Test race settings applied";
}

void Application::generateTestImpulses()
{
    // "560F" and "561R" are a press and a release of that input through the
    // event generator, as the tool bar makes them; "every=<ms>" spaces them;
    // a setting ("set:<property>=<value>", "holdoff=<ms>") waits until the
    // intake has taken every impulse before it.
    struct Run
    {
        QStringList tokens;
        int next = 0;
        int sent = 0;
        int base = -1;
        int every = 0;
        QTimer timer;
    };
    auto run = std::make_shared<Run>();
    run->tokens = qEnvironmentVariable("ORVIX_TEST_IMPULSES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    const auto drained = [this, run]() {
        return !m_handleEventsThread || m_handleEventsThread->handledEventInputs() >= run->base + run->sent;
    };
    connect(&run->timer, &QTimer::timeout, this, [this, run, drained]() {
        // The test action may run before the workers are started.
        if (run->base < 0) {
            if (!m_handleEventsThread || !m_handleEventsThread->isReady())
                return;
            run->base = m_handleEventsThread->receivedEventInputs();
        }
        while (run->next < run->tokens.size()) {
            const QString token = run->tokens.at(run->next).trimmed();
            if (token.startsWith(QLatin1String("every="))) {
                run->every = token.mid(6).toInt();
                run->timer.setInterval(run->every);
                ++run->next;
                continue;
            }
            const QChar edge = token.isEmpty() ? QChar() : token.back();
            if (edge == QLatin1Char('F') || edge == QLatin1Char('R')) {
                if (m_eventGenerator)
                    m_eventGenerator->generateEvent(token.chopped(1).toInt(), edge == QLatin1Char('F'));
                ++run->sent;
                ++run->next;
                if (run->every > 0)
                    return;
                continue;
            }
            if (!drained())
                return;
            applyTestRaceSetting(m_runningRace.data(), token);
            ++run->next;
        }
        if (!drained())
            return;
        run->timer.stop();
        qDebug().noquote() << QStringLiteral("Test impulses done %1").arg(run->sent);
        // The last reference to the run goes with this connection.
        QTimer::singleShot(0, this, [run]() { run->timer.disconnect(); });
    });
    qDebug().noquote() << QStringLiteral("Test impulses started %1").arg(run->tokens.size());
    run->timer.start(0);
}

} // namespace Vq::Kov3::UI
