#include "programpresets.h"

#include "application.h"
#include "configurationsbiz.h"
#include "eventflags.h"
#include "kov3enum.h"
#include "printer.h"
#include "race.h"
#include "runningdisplayboard.h"
#include "runningrace.h"
#include "utils.h"
#include "vqexception.h"

namespace Vq::Kov3::UI::ProgramPresets {

void adoptConfiguration(RunningRace *race, const QString &idConfiguration)
{
    if (!race)
        return;
    const auto raceEntity = race->getRace();
    const auto chosen = Biz::ConfigurationsBiz().getSingle(idConfiguration, false);
    if (!raceEntity || !chosen)
        return;
    const auto current = raceEntity->getIdConfiguration();
    if (!current || current->getIdConfiguration() != chosen->getIdConfiguration())
        raceEntity->setIdConfiguration(chosen);
}

void applyBoardPreset(RunningRace *race, const QList<int> &ids)
{
    if (RunningDisplayboard *board = race ? race->getDisplayboard() : nullptr)
        board->applyPreset(ids, race->isNewRace == 1);
}

void applyTimingChannels(RunningRace *race)
{
    if (!race)
        return;
    const uint stop = uint(Dal::EventFlags::QSTOP);
    const QList<QPair<int, uint>> fixed {{1, 0}, {5, 0}, {2, 1}, {6, 1}, {3, stop}, {7, stop}, {4, 2}, {8, 2}};
    for (const auto &entry : fixed)
        race->setPhysic2Logic(entry.first, entry.second);
    for (int base : {176, 272, 224, 240, 256, 544}) {
        race->setPhysic2Logic(base, 0);
        for (int i = 1; i <= 13; ++i)
            race->setPhysic2Logic(base + i, uint(i));
        race->setPhysic2Logic(base + 14, uint(Kov3Enum::QLAP_GENERIC));
        race->setPhysic2Logic(base + 15, stop);
    }
    race->resetAllLineStatus();
    race->setLineStatusStart(0, true);
    race->setLineStatusLap(1, true);
    race->setLineStatusStop(int(stop), true);
    race->setLineStatusAux(2, true);
}

void printRaceHeader(RunningRace *race, const QString &configurationCode, bool printName, Translate translate)
{
    try {
        Printer *printer = race ? race->printer : nullptr;
        if (!printer)
            return;
        if (printName)
            printer->printText(0, 0, Utils::getConfigurationName(configurationCode) + QStringLiteral("\r\n"));
        if (!printer->isPrintConfiguration())
            return;
        printer->printReferenceTimes();
        printer->printText(1, 2, translate("Net times accuracy", nullptr, -1) + QStringLiteral(":\r\n"));
        const qint64 unit = race->getPrecisionUnit();
        const qint64 threshold = race->getRoundingThreshold();
        const qint64 digit = unit > 0 ? threshold * 10 / unit : 0;
        if (race->timePrecision == 5)
            printer->print(1, 2, "1s\r\n");
        else if (unit == 5)
            printer->print(1, 2, "1/10000s\r\n");
        else
            printer->print(1, 2, "1/%us\r\n", unit > 0 ? unsigned(50000 / unit) : 0u);
        if (digit != 0) {
            // The translated text holds a printf-style place for the digit; it is
            // filled here and never used as a format, whatever a translation holds.
            QString line = translate("Round up >=.%1.1u", nullptr, -1);
            line.replace(QStringLiteral("%1.1u"), QString::number(digit));
            printer->print(1, 2, "%s", (line + QStringLiteral("\r\n")).toUtf8().constData());
        } else {
            printer->printText(1, 2, translate("Cut off approximation", nullptr, -1) + QStringLiteral("\r\n"));
        }
        printer->printMainLines();
    } catch (const std::exception &e) {
        VQ_REPORT_EXCEPTION(e);
    }
}

} // namespace Vq::Kov3::UI::ProgramPresets
