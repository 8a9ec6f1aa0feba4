#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QStringList>

#include <boost/optional.hpp>

namespace Vq::Kov3::Entities {
class Event;
}

namespace Vq::Kov3::UI {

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

public:
    explicit Printer(QObject *parent = nullptr);

    void loadGlobalSettings();
    void printReferenceTimes();
    void printReleaseVersion();
    void resetToDefault();

    // The race whose data the printouts use; null when no race is open.
    void setCurrentRace(QObject *race) { m_currentRace = race; }
    QObject *currentRace() const { return m_currentRace; }
    // Thermal printer output. Until the printer work lands, the texts are
    // kept in printedTexts so that what would be printed can be checked.
    void printText(int mode, int attribute, const QString &text, bool isUseUtf8 = false, bool forcePrintout = false);
    void printLineFeed(int numberOfLines);
    // One line for the event; the print mode selects its mark. The event
    // lines come with the printing work; until then the call is only logged.
    void printEventLine(const QSharedPointer<Entities::Event> &event, const boost::optional<int> &printMode,
                        int options, bool force);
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

private:
    QObject *m_currentRace = nullptr;
    bool m_isPrintConfiguration = true;
};

} // namespace Vq::Kov3::UI
