#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QStringList>

#include <boost/optional.hpp>

namespace Vq::Kov3::Entities {
class Event;
}

namespace Vq::Kov3::UI {

struct Result;

// The thermal printer. The printouts come with the printing work; until then
// the application's calls only reach these entry points.
class Printer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isPrintCrono MEMBER isPrintCrono)
    Q_PROPERTY(bool isNamePrintoutEnabled MEMBER isNamePrintoutEnabled)
    Q_PROPERTY(bool isNationPrintoutEnabled MEMBER isNationPrintoutEnabled)
    Q_PROPERTY(bool isReducedPrintout MEMBER isReducedPrintout)
    Q_PROPERTY(bool isTotalPrintingEnabled MEMBER isTotalPrintingEnabled)
    Q_PROPERTY(int sendPrintoutToSerial MEMBER sendPrintoutToSerial)
    Q_PROPERTY(bool isPrintGap MEMBER isPrintGap)
    Q_PROPERTY(bool isPrinterEnabled MEMBER isPrinterEnabled)
    Q_PROPERTY(bool isPrintLogo MEMBER isPrintLogo)
    Q_PROPERTY(bool isOutOfPaper READ isOutOfPaper WRITE setIsOutOfPaper NOTIFY isOutOfPaperChanged)
    // The status flags the tool bar shows; kept as set until the printer reports them.
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool isHwError READ isHwError WRITE setIsHwError NOTIFY isHwErrorChanged)
    Q_PROPERTY(bool isTempError READ isTempError WRITE setIsTempError NOTIFY isTempErrorChanged)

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

    explicit Printer(QObject *parent = nullptr);

    // Event and result printouts; written with the printouts, until then the
    // calls are only noted.
    void printEventLine(const QSharedPointer<Entities::Event> &event, const boost::optional<EventLineKind> &kind,
                        uint options, bool forcePrintout);
    void printAllLaps(uint bibNumber, uint run, bool flag);
    void printNetTimes(uint bibNumber, bool isFinish, const Result &result);

    void loadGlobalSettings();
    void printReferenceTimes();
    Q_INVOKABLE void printReleaseVersion();
    void resetToDefault();

    // The race whose data the printouts use; null when no race is open.
    void setCurrentRace(QObject *race) { m_currentRace = race; }
    QObject *currentRace() const { return m_currentRace; }
    // Thermal printer output. Until the printer work lands, the texts are
    // kept in printedTexts so that what would be printed can be checked.
    void printText(int mode, int attribute, const QString &text, bool isUseUtf8 = false, bool forcePrintout = false);
    void printLineFeed(int numberOfLines);
    // The printer reports no paper; turning true tells the operator on the info bar.
    bool isOutOfPaper() const { return m_isOutOfPaper; }
    void setIsOutOfPaper(bool value);
    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool value);
    bool isHwError() const { return m_isHwError; }
    void setIsHwError(bool value);
    bool isTempError() const { return m_isTempError; }
    void setIsTempError(bool value);

    // Paper feed by the operator (Alt with the arrows). The desktop has no
    // paper to move, so the feeds are only counted there.
    Q_INVOKABLE void printForward();
    Q_INVOKABLE void printBackward();
    int forwardFeeds() const { return m_forwardFeeds; }
    int backwardFeeds() const { return m_backwardFeeds; }

    bool isPrintConfiguration() const { return m_isPrintConfiguration; }
    void setIsPrintConfiguration(bool value) { m_isPrintConfiguration = value; }
    QStringList printedTexts;

    // Printout switches of the open race.
    bool isPrintCrono = true;
    bool isNamePrintoutEnabled = false;
    bool isNationPrintoutEnabled = false;
    bool isReducedPrintout = true;
    bool isTotalPrintingEnabled = true;
    int sendPrintoutToSerial = 0;
    bool isPrintGap = true;
    bool isPrinterEnabled = true;
    bool isPrintLogo = true;

Q_SIGNALS:
    void isOutOfPaperChanged();
    void isEnabledChanged();
    void isHwErrorChanged();
    void isTempErrorChanged();

private:
    QObject *m_currentRace = nullptr;
    bool m_isOutOfPaper = false;
    bool m_isEnabled = true;
    bool m_isHwError = false;
    bool m_isTempError = false;
    int m_forwardFeeds = 0;
    int m_backwardFeeds = 0;
    bool m_isPrintConfiguration = true;
};

} // namespace Vq::Kov3::UI
