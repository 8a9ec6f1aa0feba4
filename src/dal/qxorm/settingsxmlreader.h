#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

class QIODevice;

namespace Vq::Kov3::Dal_QxORM {

// The reader of the XML settings files (race parameters, presets): root
// element "SettingsMap", every key a chain of nested elements joined with
// "/", the value as the innermost element's text. Preset files come from
// folders the operator chooses, so the reader takes nothing for granted.
namespace SettingsXmlReader {

// Larger files are refused unread: a preset holds a few kilobytes.
constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

// Fills settings from the device; false with the reason in error when the
// data is too large, not well-formed XML or not a settings map. settings is
// changed only on success.
bool read(QIODevice &device, QMap<QString, QVariant> &settings, QString &error);

// The program of a configuration code: the part before the first "_".
QString programOfConfiguration(const QString &idConfiguration);

} // namespace SettingsXmlReader

} // namespace Vq::Kov3::Dal_QxORM
