// Application settings: the write-through properties, their load at start-up,
// the reset to factory values and the configuration files in the documents folder.
#include "application.h"

#include "clima.h"
#include "gps.h"
#include "infobarmessage.h"
#include "msgbox.h"
#include "printer.h"
#include "runningrace.h"
#include "serial.h"
#include "systemhw.h"
#include "timecontext.h"
#include "utils.h"
#include "vqexception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace Vq::Kov3::UI {

const QString Application::QuickStartFileName = QStringLiteral("QuickStart.xml");

namespace {

const QString KeyVersionType = QStringLiteral("VersionType");
const QString KeyCurrentLanguage = QStringLiteral("CurrentLanguage");
const QString KeyRaceCorrectlyClosed = QStringLiteral("RaceCorrectlyClosed");
const QString KeyRaceOnceRecovered = QStringLiteral("RaceOnceRecovered");
const QString KeyLastRaceDB = QStringLiteral("LastRaceDB");
const QString KeyDateFormat = QStringLiteral("DateFormat");
const QString KeyTimeFormat = QStringLiteral("TimeFormat");
const QString KeySettingsExportDirectory = QStringLiteral("SettingsExportDirectory");
const QString KeyDisplayboardTypeName = QStringLiteral("DisplayboardTypeName");
const QString KeyDatabaseExportDirectory = QStringLiteral("DatabaseExportDirectory");
const QString KeyRadioChannel = QStringLiteral("RadioChannel");
const QString KeyIsRadioChannelEnabled = QStringLiteral("IsRadioChannelEnabled");
const QString KeyRadioFrequency = QStringLiteral("RadioFrequency");
const QString KeyIsTVMTriggerEnabled = QStringLiteral("IsTVMTriggerEnabled");
const QString KeyPin = QStringLiteral("PIN");
const QString KeyDefaultPin = QStringLiteral("DefaultPIN");
const QString KeyIsHighContrastTimingMenu = QStringLiteral("IsHighContrastTimingMenu");
const QString KeyIsTapHandlerEnabled = QStringLiteral("IsTapHandlerEnabled");
const QString KeyUseHDReadyResolution = QStringLiteral("UseHDReadyResolution");
const QString KeySecondsReferenceData = QStringLiteral("SecondsReferenceData");
const QString KeyAskToSynchronizeAtBegin = QStringLiteral("AskToSynchronizeAtBegin");
const QString KeyBeepEnabled = QStringLiteral("BeepEnabled");
const QString KeyBiboInversion = QStringLiteral("BiboInversion");
const QString KeyPdfResultType = QStringLiteral("PDFResultType");
const QString KeyIsInTimingMenu = QStringLiteral("IsInTimingMenu");

// Strict readers: a stored value is taken only when it really is of the
// setting's type. The text store keeps everything as text, so "true"/"false"
// and numbers written as text count; "yes", "1.5" or a list do not.
bool readValue(const QVariant &stored, bool &out)
{
    if (stored.typeId() == QMetaType::Bool) {
        out = stored.toBool();
        return true;
    }
    if (stored.typeId() == QMetaType::QString || stored.typeId() == QMetaType::QByteArray) {
        const QString text = stored.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1")) {
            out = true;
            return true;
        }
        if (text == QLatin1String("false") || text == QLatin1String("0")) {
            out = false;
            return true;
        }
        return false;
    }
    if (stored.typeId() == QMetaType::Int || stored.typeId() == QMetaType::UInt
        || stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::ULongLong) {
        const qlonglong number = stored.toLongLong();
        if (number != 0 && number != 1)
            return false;
        out = number == 1;
        return true;
    }
    return false;
}

bool isScalar(const QVariant &stored)
{
    switch (stored.typeId()) {
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return false;
    default:
        return stored.isValid();
    }
}

bool readValue(const QVariant &stored, int &out)
{
    if (!isScalar(stored))
        return false;
    bool ok = false;
    const int value = stored.toInt(&ok);
    if (ok)
        out = value;
    return ok;
}

bool readValue(const QVariant &stored, uint &out)
{
    if (!isScalar(stored))
        return false;
    bool ok = false;
    const uint value = stored.toUInt(&ok);
    if (ok)
        out = value;
    return ok;
}

bool readValue(const QVariant &stored, QString &out)
{
    if (!isScalar(stored) || !stored.canConvert<QString>())
        return false;
    out = stored.toString();
    return true;
}

QVariant storedValue(bool value)
{
    return QVariant(value);
}
QVariant storedValue(int value)
{
    return QVariant(value);
}
QVariant storedValue(uint value)
{
    return QVariant(value);
}
QVariant storedValue(const QString &value)
{
    return QVariant(value);
}

} // namespace

void Application::storeSetting(const QString &key, const QVariant &value)
{
    m_settings.setValue(key, value);
    m_settings.sync();
    if (m_settings.status() == QSettings::AccessError)
        qCritical().noquote() << "Cannot write the setting " + key + " to " + m_settings.fileName();
}

void Application::removeSetting(const QString &key)
{
    m_settings.remove(key);
    m_settings.sync();
    if (m_settings.status() == QSettings::AccessError)
        qCritical().noquote() << "Cannot remove the setting " + key + " from " + m_settings.fileName();
}

template<typename T>
bool Application::writeSetting(T &member, const T &value, const QString &key)
{
    if (member == value)
        return false;
    member = value;
    storeSetting(key, storedValue(value));
    return true;
}

template<typename T>
void Application::readSetting(const QString &key, T &member)
{
    if (!m_settings.contains(key))
        return;
    const QVariant stored = m_settings.value(key);
    T value {};
    if (readValue(stored, value)) {
        member = value;
        return;
    }
    // A value edited by hand or written by something else: the property keeps
    // its value for an empty store, and the stored text stays for inspection.
    qWarning().noquote() << QStringLiteral("Setting %1 holds an unreadable value (%2); the default is used")
                                .arg(key, stored.toString());
}

// ---------------------------------------------------------------------------
// Load, save, reset
// ---------------------------------------------------------------------------

bool Application::loadSettings()
{
    try {
        if (m_settings.status() == QSettings::AccessError)
            qWarning() << "The settings store could not be read in full:" << m_settings.status();
        readSetting(KeyVersionType, m_versionType);
        readSetting(KeyCurrentLanguage, m_currentLanguage);
        decideRaceRecovery();
        readSetting(KeyLastRaceDB, m_lastRaceDB);
        readSetting(KeyDateFormat, m_dateFormat);
        TimeContext::setDateFormat(m_dateFormat);
        readSetting(KeyTimeFormat, m_timeFormat);
        readSetting(KeySettingsExportDirectory, m_settingsExportDirectory);
        readSetting(KeyDisplayboardTypeName, m_displayboardTypeName);
        readSetting(KeyDatabaseExportDirectory, m_databaseExportDirectory);
        readSetting(KeyRadioChannel, m_radioChannel);
        readSetting(KeyIsRadioChannelEnabled, m_isRadioChannelEnabled);
        readSetting(KeyRadioFrequency, m_radioFrequency);
        readSetting(KeyIsTVMTriggerEnabled, m_isTVMTriggerEnabled);
        if (!m_settings.contains(KeyPin))
            m_pin = defaultPin();
        readSetting(KeyPin, m_pin);
        readSetting(KeyIsHighContrastTimingMenu, m_isHighContrastTimingMenu);
        readSetting(KeyIsTapHandlerEnabled, m_isTapHandlerEnabled);
        readSetting(KeyUseHDReadyResolution, m_useHDReadyResolution);
        readSetting(KeySecondsReferenceData, m_secondsReferenceData);
        readSetting(KeyAskToSynchronizeAtBegin, m_askToSynchronizeAtBegin);
        readSetting(KeyBeepEnabled, m_beepEnabled);
        if (m_settings.contains(KeyBiboInversion)) {
            int places = 0;
            if (readValue(m_settings.value(KeyBiboInversion), places)) {
                m_biboInversion = places;
            } else {
                qWarning() << "Setting BiboInversion holds an unreadable value; no value is used";
                m_biboInversion = QVariant();
            }
        }
        if (!m_lastRaceDB.isEmpty() && !QFile::exists(m_lastRaceDB)) {
            // The stored key keeps the path: the race file may come back.
            m_lastRaceDB.clear();
            Q_EMIT lastRaceDBChanged();
        }
        return true;
    } catch (std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Application::loadSettings", __FILE__, __LINE__);
    }
    return false;
}

void Application::decideRaceRecovery()
{
    if (!m_settings.contains(KeyRaceCorrectlyClosed))
        return;
    bool raceClosed = true;
    readSetting(KeyRaceCorrectlyClosed, raceClosed);
    if (raceClosed)
        return;
    bool onceRecovered = false;
    if (m_settings.contains(KeyRaceOnceRecovered))
        readSetting(KeyRaceOnceRecovered, onceRecovered);
    // The last race is reopened once after an abnormal end, never twice in a row.
    if (onceRecovered)
        return;
    storeSetting(KeyRaceOnceRecovered, true);
    m_raceRecovery = true;
    Q_EMIT raceRecoveryChanged();
}

void Application::saveSettings()
{
    try {
        m_settings.sync();
    } catch (std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Application::saveSettings", __FILE__, __LINE__);
    }
}

void Application::resetToDefault()
{
    setDisplayboardTypeName(QStringLiteral("ZELK"));
    setRadioChannel(0);
    setIsRadioChannelEnabled(true);
    setRadioFrequency(47);
    setIsTVMTriggerEnabled(false);
    setPin(defaultPin());
    setIsHighContrastTimingMenu(false);
    setIsTapHandlerEnabled(false);
    setSecondsReferenceData(5);
    setPdfResultType(0);
    setAskToSynchronizeAtBegin(true);
    setBeepEnabled(true);
    setBiboInversion(QVariant());
    if (m_gps)
        m_gps->resetToDefault();
    if (m_systemHw)
        m_systemHw->resetToDefault();
    if (m_clima)
        m_clima->resetToDefault();
    if (m_printer)
        m_printer->resetToDefault();
    if (m_serial)
        m_serial->resetToDefault();
    removeQuickStartFile();
}

void Application::loadDevicesSettings()
{
    Utils::processEvents(10);
    if (m_gps)
        m_gps->loadSettings();
    if (m_systemHw)
        m_systemHw->loadSettings();
    if (m_serial)
        m_serial->loadGlobalSettings();
    if (m_printer) {
        m_printer->loadGlobalSettings();
        // The desktop's printer: its lines go out on the printer port.
        m_printer->openPort();
    }
    if (m_clima)
        m_clima->loadSettings();
    Utils::processEvents(10);
    // A recovered race prints nothing new.
    if (!m_raceRecovery && m_printer) {
        m_printer->printReferenceTimes();
        m_printer->printReleaseVersion();
        Utils::processEvents(10);
    }
}

void Application::saveIsInTimingMenu(bool value)
{
    storeSetting(KeyIsInTimingMenu, value);
    if (value)
        storeSetting(KeyRaceOnceRecovered, false);
}

int Application::pdfResultType() const
{
    int type = 0;
    if (m_settings.contains(KeyPdfResultType) && !readValue(m_settings.value(KeyPdfResultType), type)) {
        qWarning() << "Setting PDFResultType holds an unreadable value; the default is used";
        type = 0;
    }
    return type;
}

void Application::setPdfResultType(int type)
{
    storeSetting(KeyPdfResultType, type);
}

int Application::defaultPin() const
{
    int pin = BuiltInDefaultPin;
    if (m_settings.contains(KeyDefaultPin) && !readValue(m_settings.value(KeyDefaultPin), pin)) {
        qWarning() << "Setting DefaultPIN holds an unreadable value; the built-in PIN is used";
        pin = BuiltInDefaultPin;
    }
    return pin;
}

// ---------------------------------------------------------------------------
// Setters
// ---------------------------------------------------------------------------

void Application::setVersionType(int value)
{
    if (!writeSetting(m_versionType, value, KeyVersionType))
        return;
    saveSettings();
    Q_EMIT versionTypeChanged();
}

void Application::setCurrentLanguage(const QString &value)
{
    if (!writeSetting(m_currentLanguage, value, KeyCurrentLanguage))
        return;
    loadLanguage();
    Q_EMIT currentLanguageChanged();
}

void Application::setDateFormat(int value)
{
    if (!writeSetting(m_dateFormat, value, KeyDateFormat))
        return;
    TimeContext::setDateFormat(value);
    Q_EMIT dateFormatChanged();
    Q_EMIT dateFormatStringChanged();
    Q_EMIT dateTimeFormatStringChanged();
}

void Application::setTimeFormat(int value)
{
    if (!writeSetting(m_timeFormat, value, KeyTimeFormat))
        return;
    Q_EMIT timeFormatChanged();
    Q_EMIT timeFormatStringChanged();
    Q_EMIT dateTimeFormatStringChanged();
}

void Application::setRaceCorrectlyClosed(bool value)
{
    if (!writeSetting(m_raceCorrectlyClosed, value, KeyRaceCorrectlyClosed))
        return;
    if (value)
        storeSetting(KeyRaceOnceRecovered, false);
    Q_EMIT raceCorrectlyClosedChanged();
}

void Application::setLastRaceDBMember(const QString &value)
{
    if (m_lastRaceDB == value)
        return;
    m_lastRaceDB = value;
    Q_EMIT lastRaceDBChanged();
}

void Application::setSettingsExportDirectory(const QString &path)
{
    // The export page hands over the file it has just written; its folder is kept.
    const QString folder = path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
    writeSetting(m_settingsExportDirectory, folder, KeySettingsExportDirectory);
}

void Application::setDisplayboardTypeName(const QString &value)
{
    if (writeSetting(m_displayboardTypeName, value, KeyDisplayboardTypeName))
        Q_EMIT displayboardTypeNameChanged();
}

void Application::setRadioChannel(uint value)
{
    if (writeSetting(m_radioChannel, value, KeyRadioChannel))
        Q_EMIT radioChannelChanged();
}

void Application::setIsRadioChannelEnabled(bool value)
{
    if (writeSetting(m_isRadioChannelEnabled, value, KeyIsRadioChannelEnabled))
        Q_EMIT isRadioChannelEnabledChanged();
}

void Application::setRadioFrequency(uint value)
{
    if (writeSetting(m_radioFrequency, value, KeyRadioFrequency))
        Q_EMIT radioFrequencyChanged();
}

void Application::setIsTVMTriggerEnabled(bool value)
{
    if (writeSetting(m_isTVMTriggerEnabled, value, KeyIsTVMTriggerEnabled))
        Q_EMIT isTVMTriggerEnabledChanged();
}

void Application::setPin(int value)
{
    if (writeSetting(m_pin, value, KeyPin))
        Q_EMIT pinChanged();
}

void Application::setIsHighContrastTimingMenu(bool value)
{
    if (writeSetting(m_isHighContrastTimingMenu, value, KeyIsHighContrastTimingMenu))
        Q_EMIT isHighContrastTimingMenuChanged();
}

void Application::setIsTapHandlerEnabled(bool value)
{
    if (writeSetting(m_isTapHandlerEnabled, value, KeyIsTapHandlerEnabled))
        Q_EMIT isTapHandlerEnabledChanged();
}

void Application::setUseHDReadyResolution(bool value)
{
    if (writeSetting(m_useHDReadyResolution, value, KeyUseHDReadyResolution))
        Q_EMIT useHDReadyResolutionChanged();
}

void Application::setSecondsReferenceData(int value)
{
    if (writeSetting(m_secondsReferenceData, value, KeySecondsReferenceData))
        Q_EMIT secondsReferenceDataChanged();
}

void Application::setAskToSynchronizeAtBegin(bool value)
{
    if (writeSetting(m_askToSynchronizeAtBegin, value, KeyAskToSynchronizeAtBegin))
        Q_EMIT askToSynchronizeAtBeginChanged();
}

void Application::setBeepEnabled(bool value)
{
    if (writeSetting(m_beepEnabled, value, KeyBeepEnabled))
        Q_EMIT beepEnabledChanged();
}

void Application::setBiboInversion(const QVariant &value)
{
    // Only whole numbers are kept; anything else counts as "no value".
    QVariant normalized;
    int places = 0;
    if (value.isValid() && !value.isNull() && readValue(value, places))
        normalized = places;
    if (normalized == m_biboInversion)
        return;
    m_biboInversion = normalized;
    if (m_biboInversion.isValid())
        storeSetting(KeyBiboInversion, places);
    else
        removeSetting(KeyBiboInversion);
    Q_EMIT biboInversionChanged();
}

void Application::setRaceRecoveryMember(bool value)
{
    if (m_raceRecovery == value)
        return;
    m_raceRecovery = value;
    Q_EMIT raceRecoveryChanged();
}

void Application::setIsCompleted(bool value)
{
    if (m_isCompleted == value)
        return;
    m_isCompleted = value;
    Q_EMIT isCompletedChanged();
}

// The run-time marks signal every write: the pages use the signal as a nudge.
void Application::setIsInStatusLine(bool value)
{
    m_isInStatusLine = value;
    Q_EMIT isInStatusLineChanged();
}

void Application::setIsInTestRadio(bool value)
{
    m_isInTestRadio = value;
    Q_EMIT isInTestRadioChanged();
}

void Application::setIsInSynchroMenu(bool value)
{
    m_isInSynchroMenu = value;
    Q_EMIT isInSynchroMenuChanged();
}

void Application::setIsCheckSynchro(bool value)
{
    m_isCheckSynchro = value;
    Q_EMIT isCheckSynchroChanged();
}

void Application::setIsTestSynchro(bool value)
{
    m_isTestSynchro = value;
    Q_EMIT isTestSynchroChanged();
}

// ---------------------------------------------------------------------------
// Configuration files in the documents folder
// ---------------------------------------------------------------------------

QString Application::workFolder(bool create)
{
    const QStringList documents = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
    const QString folder = (documents.isEmpty() ? QString() : documents.first()) + QLatin1Char('/')
        + QCoreApplication::organizationName() + QLatin1Char('/') + QCoreApplication::applicationName();
    if (!create || QDir(folder).exists())
        return folder;
    if (!QDir().mkpath(folder)) {
        qWarning().noquote() << "Failed to create Documents Location work directory. " + folder;
        return QString();
    }
    qDebug().noquote() << "Created Documents Location work directory. " + folder;
    return folder;
}

void Application::removeQuickStartFile()
{
    const QString folder = workFolder(false);
    if (!QDir(folder).exists())
        return;
    const QString path = folder + QLatin1Char('/') + m_quickStartFileName;
    if (QFile::exists(path))
        QFile::remove(path);
}

QString Application::getFileNameDefaultConfiguration()
{
    try {
        const QString folder = workFolder(true);
        if (folder.isEmpty())
            return QString();
        QFile file(folder + QLatin1Char('/') + m_quickStartFileName);
        if (!file.exists() || !file.open(QIODevice::ReadOnly))
            return QString();
        QXmlStreamReader reader(&file);
        while (!reader.atEnd())
            reader.readNext();
        if (reader.hasError()) {
            qDebug().noquote() << "getFileNameDefaultConfiguration " + file.fileName() + QLatin1Char(' ')
                    + QString::number(int(reader.error())) + QLatin1Char(' ') + reader.errorString();
            return QString();
        }
        return file.fileName();
    } catch (std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
    return QString();
}

QString Application::getSpecialConfigFileName()
{
    const QString folder = workFolder(true);
    if (folder.isEmpty())
        return QString();
    const QString path = folder + QStringLiteral("/DefaultConfig.") + QStringLiteral("qvi");
    return QFile::exists(path) ? path : QString();
}

void Application::saveDefaultConfiguration()
{
    try {
        const QSharedPointer<RunningRace> race = m_runningRace;
        if (!race)
            return;
        const QString folder = workFolder(true);
        if (folder.isEmpty())
            return;
        const QString path = folder + QLatin1Char('/') + m_quickStartFileName;
        // The save replaces the old file in one step; a failed save keeps it.
        if (QFile::exists(path) && !m_messageBox->sure(tr("File already exists. Overwrite")))
            return;
        Q_EMIT waitPleaseChanged(true, false, true);
        Utils::processEvents(50);
        const bool saved = race->saveRaceParameters(path, true);
        Q_EMIT waitPleaseChanged(false, false, false);
        Utils::processEvents(50);
        if (saved)
            Utils::showInfoMessage(tr("DONE!"), 3000, QStringLiteral("#007743"));
        else
            Utils::showInfoMessage(tr("Failed to save the file"), 3000, QStringLiteral("#d12f2f"));
    } catch (std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

} // namespace Vq::Kov3::UI
