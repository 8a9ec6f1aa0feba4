#pragma once

#include <QList>
#include <QString>

namespace Vq::Kov3::UI {

class RunningRace;

// What the timing programs' presets and race headers have in common.
namespace ProgramPresets {

// The lines, keys and the radio and device code blocks mapped to their
// logical channels, entry by entry (the rest of the map stays as it is), and
// the logical channels each line kind carries.
void applyTimingChannels(RunningRace *race);

// The program's board rows: a new race gets exactly these catalogue ids
// (position i is board row i); a race that has its rows keeps them and only
// their functions are bound again.
void applyBoardPreset(RunningRace *race, const QList<int> &ids);

// The race entity takes the chosen stored configuration, unless it holds it
// already; an unknown code changes nothing.
void adoptConfiguration(RunningRace *race, const QString &idConfiguration);

// The program part of the race header: the preset's name, then, when the
// printer prints the configuration, the reference times, the net-time
// accuracy and the rounding. translate gives the texts in the program's own
// translation context.
using Translate = QString (*)(const char *text, const char *disambiguation, int n);
void printRaceHeader(RunningRace *race, const QString &configurationCode, bool printName, Translate translate);

} // namespace ProgramPresets

} // namespace Vq::Kov3::UI
