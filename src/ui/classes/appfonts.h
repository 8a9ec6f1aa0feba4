#pragma once

#include <QStringList>

namespace Vq::Kov3::UI {

// The family names the screens ask for.
QStringList requiredFontFamilies();

// Adds the bundled fonts in their fixed order and makes the first family the
// application font. Logs nothing: the fonts load before the log file takes
// messages. Returns what went wrong (fonts not loaded, families the screens
// ask for that are missing), one text each.
QStringList loadApplicationFonts();

// Logs each problem that loadApplicationFonts returned as a warning.
void reportFontProblems(const QStringList &problems);

} // namespace Vq::Kov3::UI
