#pragma once

#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QSharedPointer>
#include <QString>
#include <QTimer>

#include <boost/optional.hpp>

#include <atomic>
#include <cstdarg>
#include <memory>
#include <mutex>

namespace Vq::Kov3::Entities {
class Event;
}

namespace Vq::Kov3::UI {

class Clima;
class EventsListModelEx;
class GroupsListModelEx;
class Modem;
class PrinterPort;
class RankingsListModelEx;
class RunningRace;
struct Result;

// The device's 24-column thermal printer. Every printout leaves as text
// fragments through newText (the printout window and the printer port listen
// to it); a printout that must not be cut by another holds the printer's one
// recursive mutex from its first fragment to its last. Lives in the GUI
// thread; the event lines and result printouts are also called from the
// timing workers' threads.
class Printer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool isOutOfPaper READ isOutOfPaper WRITE setIsOutOfPaper NOTIFY isOutOfPaperChanged)
    Q_PROPERTY(bool isHeadUp READ isHeadUp WRITE setIsHeadUp NOTIFY isHeadUpChanged)
    Q_PROPERTY(bool isTempError READ isTempError WRITE setIsTempError NOTIFY isTempErrorChanged)
    Q_PROPERTY(bool isHwError READ isHwError WRITE setIsHwError NOTIFY isHwErrorChanged)
    Q_PROPERTY(bool isPrintCrono MEMBER isPrintCrono NOTIFY isPrintCronoChanged)
    Q_PROPERTY(bool isNamePrintoutEnabled MEMBER isNamePrintoutEnabled NOTIFY isNamePrintoutEnabledChanged)
    Q_PROPERTY(bool isNationPrintoutEnabled MEMBER isNationPrintoutEnabled NOTIFY isNationPrintoutEnabledChanged)
    Q_PROPERTY(bool isReducedPrintout MEMBER isReducedPrintout NOTIFY isReducedPrintoutChanged)
    Q_PROPERTY(bool isTotalPrintingEnabled MEMBER isTotalPrintingEnabled NOTIFY isTotalPrintingEnabledChanged)
    Q_PROPERTY(int sendPrintoutToSerial MEMBER sendPrintoutToSerial NOTIFY sendPrintoutToSerialChanged)
    Q_PROPERTY(bool isPrintGap MEMBER isPrintGap NOTIFY isPrintGapChanged)
    Q_PROPERTY(bool isPrintConfiguration READ isPrintConfiguration WRITE setIsPrintConfiguration NOTIFY isPrintConfigurationChanged)
    Q_PROPERTY(bool isPrintLogo READ isPrintLogo WRITE setIsPrintLogo NOTIFY isPrintLogoChanged)

public:
    // What an event line says the event is; derived from the event's flags
    // when a caller names none.
    enum EventLineKind : uint {
        TimeOfDayLine = 0,
        AnnulledLine = 1,
        NotStartedLine = 2,
        NotFinishedLine = 3,
        SubstituteLine = 4,
        CorrectionLine = 5,
        SkippedLine = 6,
        MemoLine = 7,
        MemoLapLine = 8,
        DisqualifiedLine = 9,
        WithoutNumberLine = 10,
        AutoStartLine = 11,
        GroupStartLine = 12,
        ForerunnerLine = 13,
        SwimmingStartLine = 14,
        MissedGateLine = 15,
        AnnulledSkippedLine = 16,
        AnnulledMemoLine = 17,
        AutoTubeLine = 18
    };
    // Options of an event line: printed even when event printing is off, and with the date.
    static constexpr uint PrintEvenWhenOff = 0x1;
    static constexpr uint PrintWithDate = 0x2;
    // The paper width in characters.
    static constexpr int Columns = 24;
    // How long the paper waits after the last line before it is pulled back.
    static constexpr int PaperBackMs = 1200;
    // The printer port's application setting and its value for an empty store.
    static const QString PortKey;
    static constexpr quint16 DefaultPort = 21970;

    explicit Printer(QObject *parent = nullptr);
    ~Printer() override;

    // ---- Settings ----
    // Start-up: wires the paper-back timer and takes the stored switches.
    void loadGlobalSettings();
    void resetToDefault();
    // Opens the printer port on the port of the application setting (or on
    // the given one; 0 lets the system choose). False when it cannot listen.
    bool openPort(boost::optional<quint16> port = boost::none);
    // Null until the port is opened.
    PrinterPort *port() const { return m_port.get(); }

    // The open race, null when none is open. Opening a race resets the
    // printout switches of a race; its stored values follow through the setters.
    void setCurrentRace(RunningRace *race);
    RunningRace *currentRace() const { return m_currentRace.load(); }
    EventsListModelEx *eventsListModel() const;

    bool isEnabled() const { return m_isEnabled.load(); }
    void setIsEnabled(bool value);
    bool isOutOfPaper() const { return m_isOutOfPaper; }
    void setIsOutOfPaper(bool value);
    bool isHeadUp() const { return m_isHeadUp; }
    void setIsHeadUp(bool value);
    bool isTempError() const { return m_isTempError; }
    void setIsTempError(bool value);
    bool isHwError() const { return m_isHwError; }
    void setIsHwError(bool value);
    bool isPrintConfiguration() const { return m_isPrintConfiguration; }
    void setIsPrintConfiguration(bool value);
    bool isPrintLogo() const { return m_isPrintLogo; }
    void setIsPrintLogo(bool value);
    void setIsPrintCrono(bool value);
    void setIsNamePrintoutEnabled(bool value);
    void setIsNationPrintoutEnabled(bool value);
    void setIsReducedPrintout(bool value);
    void setIsTotalPrintingEnabled(bool value);
    void setSendPrintoutToSerial(int value);
    void setIsPrintGap(bool value);

    // Printout switches of the open race, read by the printouts.
    bool isPrintCrono = true;
    bool isNamePrintoutEnabled = false;
    bool isNationPrintoutEnabled = false;
    bool isReducedPrintout = true;
    bool isTotalPrintingEnabled = true;
    // Kept with the race; nothing prints differently for it.
    int sendPrintoutToSerial = 0;
    bool isPrintGap = true;

    // ---- Paper and mechanism ----
    // The desktop has no paper to move and nothing to stop; the feeds are
    // only counted, for the checks of the feed keys.
    Q_INVOKABLE void printForward();
    Q_INVOKABLE void printBackward();
    Q_INVOKABLE void stopPrinting();
    int forwardFeeds() const { return m_forwardFeeds; }
    int backwardFeeds() const { return m_backwardFeeds; }
    // Milliseconds until the paper is pulled back; -1 while no line waits for it.
    int paperBackRemainingMs() const { return m_paperBackTimer.remainingTime(); }
    // Forgets the remembered bib: the next event line shows its bib.
    Q_INVOKABLE void printReferenceTimes();
    Q_INVOKABLE void printReleaseVersion();

    // ---- configuration printouts ----
    // "Yes" or "No" (translated) with the line end that closes a label.
    QString getYesNoString(bool flag) const;
    Q_INVOKABLE void printSpeedBases(bool printRadioSpeed);
    Q_INVOKABLE void printAllSpeedBases();
    Q_INVOKABLE void printTimePrecision();
    Q_INVOKABLE void printTotalTimesShowMode();
    Q_INVOKABLE void printConfigSoftwarePseg();
    void printConfigSoftwareSimpleStopwatch();
    void printConfigSoftwareParallelSlalom();
    void printConfigSoftwareShowJumping();
    void printConfigSoftwareDualTimer();
    void printConfigSoftwarePcOnline();
    void printConfigSoftwareTrainingLight();
    Q_INVOKABLE void printConfigDisplayboard();
    Q_INVOKABLE void printEnableNamePrintout();
    Q_INVOKABLE void printRunForTotalTime();
    Q_INVOKABLE void printGlobalConfiguration();

    // ---- Line output ----
    // Whether a printout may print now: the printer is on (or the printout
    // under way is forced) and the battery holds.
    bool canPrint() const;
    // The lock that holds a printout together; others take it before printing.
    std::recursive_mutex &mutex() const { return m_mutex; }
    // Formats and emits one fragment when printing is possible.
    void print(uint mode, uint attribute, const char *format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(4, 5);
    // The same, for callers that hold the printout together.
    void printInternal(uint mode, uint attribute, const char *format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(4, 5);
    void printData(uint mode, uint attribute, const QString &text, bool isUseUtf8 = false);
    Q_INVOKABLE void printText(uint mode, uint attribute, const QString &text, bool isUseUtf8 = false,
                               bool forcePrintout = false);
    Q_INVOKABLE void printLineFeed(uint numberOfLines);
    Q_INVOKABLE void printMainLines();
    void printSkipLines(uint count);
    void printTime(uint mode, uint attribute, uint timeFormat, const boost::optional<qint64> &time, char signChar,
                   char suffixChar, bool addCrLf, const boost::optional<bool> &onlySeconds = boost::none);
    void printDate(uint mode, uint attribute, qint64 ticks, bool addCrLf);
    void printDays(const boost::optional<qint64> &time, uint lineEndMode);
    // Renders text as the raster a graphic printer prints (24 characters a
    // line, 31 pixel rows each, 48 bytes a row); the desktop sends it nowhere.
    QByteArray printUnicodeString(const QString &text);

    // ---- Event lines ----
    EventLineKind getEventLineKind(const Entities::Event &event) const;
    QString getEventAbbreviation(uint kind) const;
    QString getChannelAbbreviation(uint logicalChannel, uint physicalChannel, qint64 flags) const;
    QString getChannelName(uint logicalChannel) const;
    void printEventLine(const QSharedPointer<Entities::Event> &event,
                        const boost::optional<EventLineKind> &kind = boost::none, uint options = 0,
                        bool forcePrintout = false);
    // Reprints, on a pool thread, the event lines of the last count events
    // (all with count 0) whose time lies within the limits.
    Q_INVOKABLE void printLastEventsWithTimeLimits(int count, const QString &fromTimeString,
                                                   const QString &fromDateString, const QString &toTimeString,
                                                   const QString &toDateString);

    // ---- Synchronisation ----
    Q_INVOKABLE void printSync(uint physicalChannel, qlonglong time, const QString &text);
    Q_INVOKABLE void printSync(uint physicalChannel, qlonglong time);
    Q_INVOKABLE void printSync(uint physicalChannel, const QString &time, const QString &date);
    Q_INVOKABLE void printTestSync(uint physicalChannel, qlonglong time);

    // ---- Result printouts ----
    // The number line heading a block; false when nothing was printed.
    bool printNumber(uint bibNumber, uint run, bool isForerunner, int lineEndMode,
                     const QSharedPointer<Entities::Event> &infoEvent, bool withName);
    bool printName(uint bibNumber, uint run, int lineEndMode);
    // The lines of one result, full or reduced as isReducedPrintout says; a
    // bib of 0 prints no number line.
    bool printNetTimes(uint bibNumber, bool isStop, const Result &result);
    // The block of start, laps and stop of a bib and run.
    void printAllLaps(uint bibNumber, uint run, bool printNumberLine = true);
    // The event lines of a bib and run: bit 0 the start, 1 the laps, 2 the stop.
    Q_INVOKABLE void printAllEvents(uint bibNumber, uint run, uint kinds);

    // ---- List printouts ----
    // QML hands the page's proxies; anything else is refused with a log line.
    Q_INVOKABLE void printRanking(QObject *objRankingProxyModel, const QString &headerMessage, bool printALlLaps);
    // The ranking a peer asks for: from any thread, printed in the printer's
    // thread over the open race's rankings; dropped while one is printing.
    Q_INVOKABLE void requestRankingPrintout();
    Q_INVOKABLE void printGroups();
    Q_INVOKABLE void printStartingList(QObject *objStartingListProxyModel, bool printGap);
    Q_INVOKABLE void printRaceStatistics(int run, int group = 0, bool full = false);
    Q_INVOKABLE void printAutostart();
    Q_INVOKABLE void printEvents(QObject *objEventsProxyModel, const QString &title, bool reducedPrintout, int run);
    Q_INVOKABLE void printEventsNumbers(QObject *objEventsProxyModel, const QString &title, int run);

Q_SIGNALS:
    void newText(const QString &text, bool largeLF);
    // One event line goes to paper (bib, logical channel, line kind): for
    // whoever follows the printouts event by event rather than as text.
    void eventLinePrinted(qlonglong bibNumber, qlonglong logicalChannel, int kind);
    // The same for a competitor's result: the block of a bib and run, or the
    // lines of one result (its run time invalid when it has none).
    void resultBlockPrinted(qlonglong bibNumber, qlonglong run, bool printNumberLine);
    void netTimesPrinted(qlonglong bibNumber, bool isStop, const QVariant &runTime);
    void signalStartTimerPaperBack();
    void isEnabledChanged();
    void isOutOfPaperChanged();
    void isHeadUpChanged();
    void isTempErrorChanged();
    void isHwErrorChanged();
    void isPrintConfigurationChanged();
    void isPrintLogoChanged();
    void isPrintGapChanged();
    void isPrintCronoChanged();
    void isNamePrintoutEnabledChanged();
    void isNationPrintoutEnabledChanged();
    void isReducedPrintoutChanged();
    void isTotalPrintingEnabledChanged();
    void sendPrintoutToSerialChanged();

private Q_SLOTS:
    void timerPaperBackTick();
    void startTimerPaperBack();

private:
    // Held by a forced printout while it holds the mutex: its lines print
    // although the printer is off.
    class ForcedScope
    {
    public:
        ForcedScope(Printer &printer, bool forced)
            : m_printer(printer)
            , m_forced(forced)
        {
            if (m_forced)
                ++m_printer.m_forcedDepth;
        }
        ~ForcedScope()
        {
            if (m_forced)
                --m_printer.m_forcedDepth;
        }
        ForcedScope(const ForcedScope &) = delete;
        ForcedScope &operator=(const ForcedScope &) = delete;

    private:
        Printer &m_printer;
        bool m_forced;
    };
    friend class ForcedScope;

    void onResetModels();
    // Emits one fragment under the mutex.
    void emitFragment(uint mode, const QString &text);
    // Formats and emits one fragment when printing is possible.
    void emitFormatted(uint mode, const char *format, va_list arguments);
    // The time text of ticks in the formatter's form, ready to print; an
    // unset time gives the formatter's empty time.
    static QString timeText(const boost::optional<qint64> &ticks, uint format, bool onlySeconds, char sign = 0);
    static bool isBatteryTooLow();
    // The net-time precision as printed ("1/100s"), empty outside the table.
    static QString precisionText(int timePrecision);
    // "Run", "Total" or "Lap" (only withLap) with a line end; empty for other modes.
    QString displayModeText(int displayMode, bool withLap) const;
    // "Show net Times:" and the display mode's text.
    void printDisplayModeLine(int displayMode, bool withLap);
    void clearLastBib();
    // A carriage return and a line feed, when the printer prints.
    void printClosingFeed();
    static QString physicalChannelLabel(uint physicalChannel);
    int programKind() const;
    // The open race's program object of a kind; null unless that program runs.
    QObject *programObject(int kind) const;
    // A text fitted to width columns (cut with a final "." inside a word).
    static QString fitText(const QString &text, int width);
    // The nation right-aligned in 3 columns, a blank and the fitted name.
    static QString nationAndName(const QString &nation, const QString &name, int nameWidth);
    QString athleteName(uint bibNumber, uint run, QString *nation) const;
    // The race header of the list printouts: title, name, date, category, place.
    void printListHeader(const QString &title);
    // The date and hour lines, the banner and the end mark of the list printouts.
    void printListFooter(bool lineFeedsAfterBanner);
    // "Total: n" with its large line feed.
    void printListTotal(int total);
    // The report of a failed printout.
    void reportPrintoutError(const QString &message, const std::exception &e, const char *function, int line);
    bool raceOnlySeconds() const;
    uint racePrecision() const;
    // The lines of one result, without telling netTimesPrinted.
    bool printResultLines(uint bibNumber, bool isStop, const Result &result);
    void printReducedEventLine(const Entities::Event &event, EventLineKind kind);
    void printFullEventLine(const Entities::Event &event, const QString &abbreviation, uint options);
    void printSyncFrame(const QString &banner, uint physicalChannel, qint64 time, const QString &text);
    void setStatus(bool &member, bool value, const char *name, const QString &message, bool logAlways,
                   void (Printer::*changed)());
    template<typename V>
    void setSwitch(V &member, V value, void (Printer::*changed)());

    // A standard lock, so that the thread checker sees it.
    mutable std::recursive_mutex m_mutex;
    QString m_pendingUnicodeText;
    QSettings m_settings;
    // Remembered bib of the reduced event lines; read and written under m_mutex.
    bool m_lastBibValid = false;
    quint32 m_lastBib = 0;
    // Forced printouts under way in the thread that holds m_mutex.
    int m_forcedDepth = 0;
    std::atomic<bool> m_isEnabled {true};
    bool m_isOutOfPaper = false;
    bool m_isPrintConfiguration = true;
    bool m_isPrintLogo = true;
    std::atomic<RunningRace *> m_currentRace {nullptr};
    QPointer<EventsListModelEx> m_eventsModel;
    QPointer<GroupsListModelEx> m_groupsModel;
    QPointer<RankingsListModelEx> m_rankingsModel;
    QPointer<Modem> m_modem;
    QPointer<Clima> m_clima;
    bool m_paperBackPending = false;
    bool m_isHeadUp = false;
    bool m_isTempError = false;
    bool m_isHwError = false;
    QTimer m_paperBackTimer;
    bool m_paperBackWired = false;
    int m_forwardFeeds = 0;
    int m_backwardFeeds = 0;
    // A ranking printout asked for by a peer is under way.
    std::atomic<bool> m_rankingRequestBusy {false};
    std::unique_ptr<PrinterPort> m_port;
};

} // namespace Vq::Kov3::UI
