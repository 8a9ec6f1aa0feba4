#include "printer.h"

#include "application.h"
#include "clima.h"
#include "datetime.h"
#include "eventslistmodelex.h"
#include "groupslistmodelex.h"
#include "modem.h"
#include "rankingslistmodelex.h"
#include "printerport.h"
#include "runningrace.h"
#include "systemhw.h"
#include "utils.h"
#include "vqexception.h"

#include <QDebug>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <mutex>
#include <QPainter>

#include <cstdarg>
#include <cstring>

namespace Vq::Kov3::UI {

namespace {

const QString PrinterEnabledKey = QStringLiteral("IsPrinterEnabled");
const QString PrinterConfigurationKey = QStringLiteral("IsPrintConfiguration");
const QString PrinterLogoKey = QStringLiteral("IsPrintLogo");
const QString PrinterErrorColour = QStringLiteral("#d12f2f");
constexpr int PrinterMessageMs = 1500;

// The raster of a graphic printer: 384 dots a row, 31 rows a printed line.
constexpr int PrinterRasterWidth = 384;
constexpr int PrinterRasterLine = 31;
constexpr qint64 PrinterMinuteTicks = 3000000;

} // namespace

const QString Printer::PortKey = QStringLiteral("PrinterPort");

Printer::Printer(QObject *parent)
    : QObject(parent)
{
    m_paperBackTimer.setSingleShot(true);
    auto *owner = qobject_cast<Application *>(parent);
    if (!owner && application)
        owner = application.data();
    if (owner)
        connect(owner, &Application::resetModels, this, &Printer::onResetModels);
}

Printer::~Printer() = default;

// ---------------------------------------------------------------------------
// Settings and status

void Printer::loadGlobalSettings()
{
    if (!m_paperBackWired) {
        m_paperBackWired = true;
        m_paperBackTimer.setSingleShot(true);
        connect(&m_paperBackTimer, &QTimer::timeout, this, &Printer::timerPaperBackTick);
        connect(this, &Printer::signalStartTimerPaperBack, this, &Printer::startTimerPaperBack, Qt::QueuedConnection);
    }
    if (m_settings.contains(PrinterConfigurationKey)) {
        m_isPrintConfiguration = m_settings.value(PrinterConfigurationKey).toBool();
        Q_EMIT isPrintConfigurationChanged();
    }
    if (m_settings.contains(PrinterLogoKey)) {
        m_isPrintLogo = m_settings.value(PrinterLogoKey).toBool();
        Q_EMIT isPrintLogoChanged();
    }
    if (m_settings.contains(PrinterEnabledKey)) {
        m_isEnabled = m_settings.value(PrinterEnabledKey).toBool();
        Q_EMIT isEnabledChanged();
    }
}

bool Printer::openPort(boost::optional<quint16> port)
{
    if (!port) {
        // A stored port that is no port falls back to the usual one.
        bool ok = false;
        const uint stored = m_settings.value(PortKey, uint(DefaultPort)).toUInt(&ok);
        if (!ok || stored == 0 || stored > 65535) {
            qWarning().noquote() << QStringLiteral("The printer port setting %1 is no port; %2 is used")
                                        .arg(m_settings.value(PortKey).toString())
                                        .arg(DefaultPort);
            port = DefaultPort;
        } else {
            port = quint16(stored);
        }
    }
    if (!m_port)
        m_port = std::make_unique<PrinterPort>(this);
    return m_port->start(*port);
}

void Printer::resetToDefault()
{
    setIsEnabled(true);
    setIsPrintConfiguration(true);
    setIsPrintLogo(true);
}

void Printer::setIsEnabled(bool value)
{
    const bool old = m_isEnabled.load();
    if (old == value)
        return;
    qDebug() << "setIsEnabled " << old << value;
    m_isEnabled = value;
    m_settings.setValue(PrinterEnabledKey, value);
    Q_EMIT isEnabledChanged();
}

void Printer::setIsPrintConfiguration(bool value)
{
    if (m_isPrintConfiguration == value)
        return;
    m_isPrintConfiguration = value;
    m_settings.setValue(PrinterConfigurationKey, value);
    Q_EMIT isPrintConfigurationChanged();
}

void Printer::setIsPrintLogo(bool value)
{
    if (m_isPrintLogo == value)
        return;
    m_isPrintLogo = value;
    m_settings.setValue(PrinterLogoKey, value);
    Q_EMIT isPrintLogoChanged();
}

void Printer::setStatus(bool &member, bool value, const char *name, const QString &message, bool logAlways,
                        void (Printer::*changed)())
{
    if (logAlways)
        qDebug() << name << member << value;
    if (member == value)
        return;
    if (!logAlways)
        qDebug() << name << member << value;
    member = value;
    if (value)
        Utils::showInfoMessage(message, PrinterMessageMs, PrinterErrorColour);
    Q_EMIT(this->*changed)();
}

void Printer::setIsOutOfPaper(bool value)
{
    setStatus(m_isOutOfPaper, value, "setIsOutOfPaper ", tr("Printer is out of paper"), false,
              &Printer::isOutOfPaperChanged);
}

void Printer::setIsHeadUp(bool value)
{
    setStatus(m_isHeadUp, value, "setIsHeadUp ", tr("Printer has head up"), false, &Printer::isHeadUpChanged);
}

void Printer::setIsTempError(bool value)
{
    setStatus(m_isTempError, value, "setIsTempError ", tr("Printer temperature error"), true,
              &Printer::isTempErrorChanged);
}

void Printer::setIsHwError(bool value)
{
    setStatus(m_isHwError, value, "setIsHwError ", tr("Printer hardware error"), true, &Printer::isHwErrorChanged);
}

template<typename V>
void Printer::setSwitch(V &member, V value, void (Printer::*changed)())
{
    if (member == value)
        return;
    member = value;
    Q_EMIT(this->*changed)();
}

void Printer::setIsPrintCrono(bool value)
{
    setSwitch(isPrintCrono, value, &Printer::isPrintCronoChanged);
}

void Printer::setIsNamePrintoutEnabled(bool value)
{
    setSwitch(isNamePrintoutEnabled, value, &Printer::isNamePrintoutEnabledChanged);
}

void Printer::setIsNationPrintoutEnabled(bool value)
{
    setSwitch(isNationPrintoutEnabled, value, &Printer::isNationPrintoutEnabledChanged);
}

void Printer::setIsReducedPrintout(bool value)
{
    setSwitch(isReducedPrintout, value, &Printer::isReducedPrintoutChanged);
}

void Printer::setIsTotalPrintingEnabled(bool value)
{
    setSwitch(isTotalPrintingEnabled, value, &Printer::isTotalPrintingEnabledChanged);
}

void Printer::setSendPrintoutToSerial(int value)
{
    setSwitch(sendPrintoutToSerial, value, &Printer::sendPrintoutToSerialChanged);
}

void Printer::setIsPrintGap(bool value)
{
    setSwitch(isPrintGap, value, &Printer::isPrintGapChanged);
}

void Printer::setCurrentRace(RunningRace *race)
{
    m_currentRace = race;
    // Through the setters, so that the pages showing them follow.
    setIsNamePrintoutEnabled(false);
    setIsNationPrintoutEnabled(false);
    setIsReducedPrintout(true);
    setIsTotalPrintingEnabled(true);
    setIsPrintGap(false);
    setSendPrintoutToSerial(0);
    {
        std::lock_guard<std::recursive_mutex> locker(m_mutex);
        m_lastBibValid = false;
    }
    // The closed race's models are gone with it.
    if (!race) {
        m_eventsModel.clear();
        m_groupsModel.clear();
        m_rankingsModel.clear();
        m_modem.clear();
    }
}

void Printer::onResetModels()
{
    RunningRace *race = m_currentRace.load();
    if (!race)
        return;
    m_eventsModel = race->eventsModel;
    m_groupsModel = race->groupsModel;
    m_rankingsModel = race->rankingModel;
    m_modem = race->modem;
    m_clima = application ? application->clima() : nullptr;
}

EventsListModelEx *Printer::eventsListModel() const
{
    return m_eventsModel.data();
}

void Printer::printReferenceTimes()
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    m_lastBibValid = false;
}

void Printer::printForward()
{
    ++m_forwardFeeds;
}

void Printer::printBackward()
{
    ++m_backwardFeeds;
}

void Printer::stopPrinting()
{
}

// ---------------------------------------------------------------------------
// Paper-back timer

void Printer::startTimerPaperBack()
{
    m_paperBackTimer.start(PaperBackMs);
}

void Printer::timerPaperBackTick()
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    if (!m_paperBackPending)
        return;
    const QString language = application ? application->currentLanguage() : QString();
    if (language == QLatin1String("zh_CN") && !m_pendingUnicodeText.isEmpty()) {
        printUnicodeString(m_pendingUnicodeText);
        m_pendingUnicodeText.clear();
    }
    m_paperBackPending = false;
}

// ---------------------------------------------------------------------------
// Line output

bool Printer::isBatteryTooLow()
{
    const QSharedPointer<Application> app = application;
    return app && app->systemHw() && app->systemHw()->isBatteryTooLow();
}

bool Printer::canPrint() const
{
    if (isBatteryTooLow())
        return false;
    if (m_isEnabled.load())
        return true;
    // The forced depth belongs to the thread that holds the mutex.
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    return m_forcedDepth > 0;
}

void Printer::emitFragment(uint mode, const QString &text)
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    Q_EMIT newText(text, mode == 0);
    Q_EMIT signalStartTimerPaperBack();
}

void Printer::emitFormatted(uint mode, const char *format, va_list arguments)
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    // Nothing is formatted when nothing can print.
    if (!format || !canPrint())
        return;
    emitFragment(mode, QString::vasprintf(format, arguments));
}

void Printer::print(uint mode, uint attribute, const char *format, ...)
{
    Q_UNUSED(attribute)
    va_list arguments;
    va_start(arguments, format);
    emitFormatted(mode, format, arguments);
    va_end(arguments);
}

// The same test as print: a printer that is off leaves no text without its line ends.
void Printer::printInternal(uint mode, uint attribute, const char *format, ...)
{
    Q_UNUSED(attribute)
    va_list arguments;
    va_start(arguments, format);
    emitFormatted(mode, format, arguments);
    va_end(arguments);
}

void Printer::printData(uint mode, uint attribute, const QString &text, bool isUseUtf8)
{
    Q_UNUSED(attribute)
    Q_UNUSED(isUseUtf8)
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    if (!canPrint())
        return;
    emitFragment(mode, text);
}

void Printer::printText(uint mode, uint attribute, const QString &text, bool isUseUtf8, bool forcePrintout)
{
    if ((!m_isEnabled.load() && !forcePrintout) || isBatteryTooLow())
        return;
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    ForcedScope forced(*this, forcePrintout);
    printData(mode, attribute, text, isUseUtf8);
}

void Printer::printLineFeed(uint numberOfLines)
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    if (!canPrint())
        return;
    for (uint i = 0; i < numberOfLines; ++i)
        emitFragment(0, QStringLiteral("\r"));
    emitFragment(0, QStringLiteral("\n"));
}

void Printer::printMainLines()
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    m_lastBibValid = false;
    if (!canPrint())
        return;
    emitFragment(0, QStringLiteral("\r"));
    emitFragment(0, QStringLiteral("\r"));
    emitFragment(0, QStringLiteral("\n"));
}

void Printer::printSkipLines(uint count)
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    if (!canPrint())
        return;
    for (uint i = 0; i < count; ++i)
        emitFragment(1, QStringLiteral("\r\n"));
}

QString Printer::timeText(const boost::optional<qint64> &ticks, uint format, bool onlySeconds, char sign)
{
    char buffer[32] = {};
    const unsigned start =
        DateTime::formatOptionalTimeToBuffer(ticks, buffer, int(sizeof buffer), format, onlySeconds, false, sign);
    const size_t length = std::strlen(buffer);
    return start < length ? QString::fromLatin1(buffer + start) : QString();
}

void Printer::printTime(uint mode, uint attribute, uint timeFormat, const boost::optional<qint64> &time,
                        char signChar, char suffixChar, bool addCrLf, const boost::optional<bool> &onlySeconds)
{
    Q_UNUSED(attribute)
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    if (!canPrint())
        return;
    QString text = timeText(time, timeFormat, onlySeconds ? *onlySeconds : raceOnlySeconds(), signChar);
    if (suffixChar != 0)
        text += QLatin1Char(suffixChar);
    if (addCrLf)
        text += QStringLiteral("\r\n");
    emitFragment(mode, text);
}

void Printer::printDate(uint mode, uint attribute, qint64 ticks, bool addCrLf)
{
    Q_UNUSED(attribute)
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    if (!canPrint())
        return;
    DateTime::DateParts parts;
    DateTime::toDatePartsByFormat(ticks, parts, application ? application->dateFormat() : 0);
    emitFragment(mode, QString::asprintf(addCrLf ? "%02u/%02u/%04u\r\n" : "%02u/%02u/%04u", parts.day, parts.month,
                                         parts.year));
}

void Printer::printDays(const boost::optional<qint64> &time, uint lineEndMode)
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    if (time && canPrint()) {
        const qint64 days = DateTime::getDay(*time, false);
        if (days != 0)
            emitFragment(1, QString::asprintf(tr("               %+d dd", "Days").toUtf8().constData(), int(days)));
    }
    if (!canPrint())
        return;
    if (lineEndMode == 1) {
        emitFragment(0, QStringLiteral("\r"));
        emitFragment(0, QStringLiteral("\n"));
    } else if (lineEndMode == 2) {
        emitFragment(1, QStringLiteral("\r\n"));
    }
}

QByteArray Printer::printUnicodeString(const QString &text)
{
    try {
        QStringList parts;
        for (QString part : text.split(QLatin1Char('\n'))) {
            if (part.endsWith(QLatin1Char('\r')))
                part.chop(1);
            do {
                parts.append(part.left(Columns));
                part = part.mid(Columns);
            } while (!part.isEmpty());
        }
        if (parts.size() > 1 && parts.last().isEmpty())
            parts.removeLast();
        const int n = int(parts.size());
        QImage image(PrinterRasterWidth, PrinterRasterLine * n, QImage::Format_Mono);
        image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        image.fill(0);
        {
            QPainter painter(&image);
            QFont font(QStringLiteral("unifont"));
            font.setPixelSize(PrinterRasterLine);
            font.setStyleStrategy(QFont::NoAntialias);
            painter.setFont(font);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.setPen(QColor(0, 0, 0));
            const int lineHeight = QFontMetrics(font).height();
            std::lock_guard<std::recursive_mutex> locker(m_mutex);
            for (int k = 0; k < n; ++k)
                painter.drawText(QRect(0, PrinterRasterLine * k, PrinterRasterWidth, lineHeight),
                                 Qt::AlignLeft | Qt::AlignTop, parts.at(k));
        }
        const int rowBytes = PrinterRasterWidth / 8;
        QByteArray raster(image.height() * rowBytes, '\0');
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < PrinterRasterWidth; ++x) {
                if (image.pixelIndex(x, y) == 1)
                    raster[y * rowBytes + x / 8] = char(uchar(raster[y * rowBytes + x / 8]) | (1u << (x % 8)));
            }
        }
        // A graphic printer would take the raster here; the desktop has none.
        return raster;
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), "Vq::Kov3::UI::Printer::printUnicodeString", "LibPrinter",
                                           __LINE__);
    }
    return QByteArray();
}

// ---------------------------------------------------------------------------
// Race values the lines read

int Printer::programKind() const
{
    const RunningRace *race = m_currentRace.load();
    return race ? int(race->getProgramKind()) : 255;
}

bool Printer::raceOnlySeconds() const
{
    const RunningRace *race = m_currentRace.load();
    return race && race->isOnlySeconds;
}

uint Printer::racePrecision() const
{
    const RunningRace *race = m_currentRace.load();
    return race ? uint(race->timePrecision) : 2u;
}

QString Printer::physicalChannelLabel(uint physicalChannel)
{
    const QSharedPointer<Application> app = application;
    return app ? app->physicalChannelString(int(physicalChannel)) : QString();
}

// ---------------------------------------------------------------------------
// Synchronisation printouts

void Printer::printSyncFrame(const QString &banner, uint physicalChannel, qint64 time, const QString &text)
{
    emitFragment(1, QStringLiteral("\r\n"));
    emitFragment(1, banner);
    emitFragment(1, QStringLiteral("\r\n"));
    emitFragment(1, tr("Line"));
    emitFragment(1, QStringLiteral(": "));
    emitFragment(1, physicalChannelLabel(physicalChannel));
    if (!text.isEmpty())
        emitFragment(1, text);
    emitFragment(1, QStringLiteral("\r\n"));
    emitFragment(1, tr("Date"));
    emitFragment(1, QStringLiteral(": "));
    printDate(1, 2, time, true);
    emitFragment(1, tr("Hour"));
    emitFragment(1, QStringLiteral(": "));
    printTime(0, 0, 0x4000, time, 0, 0, true, false);
}

void Printer::printSync(uint physicalChannel, qlonglong time, const QString &text)
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    m_lastBibValid = false;
    if (!canPrint())
        return;
    printSyncFrame(tr("    SYNCHRONIZED         "), physicalChannel, time, text);
}

void Printer::printSync(uint physicalChannel, qlonglong time)
{
    printSync(physicalChannel, time, QString());
}

void Printer::printSync(uint physicalChannel, const QString &time, const QString &date)
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    m_lastBibValid = false;
    if (!canPrint())
        return;
    emitFragment(1, QStringLiteral("\r\n"));
    emitFragment(1, tr("    SYNCHRONIZED         "));
    emitFragment(1, QStringLiteral("\r\n"));
    emitFragment(1, tr("Line"));
    emitFragment(1, QStringLiteral(": "));
    emitFragment(1, physicalChannelLabel(physicalChannel));
    emitFragment(1, QStringLiteral("\r\n"));
    emitFragment(1, tr("Date"));
    emitFragment(1, QStringLiteral(": "));
    printData(1, 2, date);
    printData(1, 2, QStringLiteral("\r\n"));
    emitFragment(1, tr("Hour"));
    emitFragment(1, QStringLiteral(": "));
    printData(1, 2, time);
    printData(0, 0, QStringLiteral("\r"));
    printData(0, 0, QStringLiteral("\n"));
}

void Printer::printTestSync(uint physicalChannel, qlonglong time)
{
    std::lock_guard<std::recursive_mutex> locker(m_mutex);
    m_lastBibValid = false;
    if (!canPrint())
        return;
    printSyncFrame(tr("  SYNCHRONIZATION TEST"), physicalChannel, time, QString());
    emitFragment(1, tr("Diff. full minute:") + QStringLiteral("\r\n"));
    // Within the minute whatever the sign of the time, so that the nearer full
    // minute decides the sign; exactly half a minute counts as late.
    qint64 rest = DateTime::roundTimeLowPrecision(time) % PrinterMinuteTicks;
    if (rest < 0)
        rest += PrinterMinuteTicks;
    const bool early = rest > PrinterMinuteTicks / 2;
    const qint64 deviation = early ? PrinterMinuteTicks - rest : rest;
    emitFragment(0, timeText(deviation, 0x2000, false, early ? '-' : '+') + QStringLiteral("\r\n"));
    emitFragment(0, QStringLiteral("\r"));
    emitFragment(0, QStringLiteral("\n"));
}

} // namespace Vq::Kov3::UI
