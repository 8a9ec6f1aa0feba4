#pragma once

#include <QStringList>

namespace Vq::Kov3::UI {

// The family names the screens ask for.
QStringList requiredFontFamilies();

// Adds the bundled fonts in their fixed order, makes the first family the
// application font, and logs every family the screens ask for that is missing.
// Returns the missing families.
QStringList loadApplicationFonts();

} // namespace Vq::Kov3::UI
