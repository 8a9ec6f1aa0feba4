#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

namespace Vq::Kov3::UI {

class RunningRace;

// The groups in which the race parameters are loaded and saved, in the order
// the whole set is read and written.
enum class ParameterGroup {
    RunningRace,
    Printer,
    Serial,
    Displayboard,
    Clima,
    Sema,
    Modem,
    RealTimeRanking,
    Search,  // the stopwatch program's own parameters
    General, // the backup program's own parameters
    Application,
};

// How a value is stored as text and checked when read back.
enum class ParameterType {
    Bool,         // "0" / "1"
    Int,          // decimal, signed 32-bit
    UInt,         // decimal, unsigned 32-bit
    Int64,        // decimal, signed 64-bit
    Float,        // general format, 6 significant digits
    Text,         // as it is
    OptionalInt,  // decimal, or the empty text when unset
    OptionalUInt, // decimal, or the empty text when unset
    OptionalBool, // "0" / "1", or the empty text when unset
    OptionalInt64, // decimal, or the empty text when unset
    Json,         // compact JSON text of a map or list; an empty text leaves the value as it is
};

// Which stores a parameter travels to. The race's own database holds every
// parameter; settings files, JSON messages and other race files carry the
// parameters that describe how a race is run, not where one race stands.
enum class ParameterTransfer {
    Everywhere,
    OwnStore,  // the race's own database only
    FilesOnly, // written only into files and messages (the database keeps it elsewhere)
    NotInFiles, // a secret: never written into or taken from a file or message
};

// One race parameter: its key, type, default and range, and how it reaches the
// open race. Adding a parameter is adding one row to the table.
struct RaceParameter
{
    ParameterGroup group;
    QString key;
    ParameterType type;
    // The value a race has when the key is not stored: of the type's own kind
    // (bool, int, uint, qlonglong, float, QString; an invalid QVariant for an
    // unset optional; the empty text for Json).
    QVariant defaultValue;
    // Inclusive bounds of numbers; an invalid QVariant means no bound.
    QVariant minimum;
    QVariant maximum;
    // The race's current value, of the same kind as the default (Json: its text).
    std::function<QVariant(const RunningRace &)> read;
    // Applies a value that passed the checks; false when the race refuses it.
    std::function<bool(RunningRace &, const QVariant &)> write;
    // For Json values: whether the text is acceptable. Absent: any text.
    std::function<bool(const QString &)> checkText;
    ParameterTransfer transfer = ParameterTransfer::Everywhere;
    // When the key is absent: the value the race takes, in place of
    // defaultValue (a default that depends on the race or device).
    std::function<QVariant(const RunningRace &)> defaultFor = {};
    // Read in place of the key when the key is absent or empty (an older name).
    QString fallbackKey = {};
    // For an OwnStore parameter: the values that still travel to files and
    // messages (and are taken from them).
    std::function<bool(const QVariant &)> travelsWhen = {};

    QVariant defaultOf(const RunningRace &race) const { return defaultFor ? defaultFor(race) : defaultValue; }
};

// Where a frame reads and writes parameters.
class ParameterStore
{
public:
    virtual ~ParameterStore() = default;
    // The stored value; an invalid QVariant when there is none.
    virtual QVariant read(const QString &key) = 0;
    // Throws when the value could not be written.
    virtual void write(const QString &key, const QString &value) = 0;
    // True for a settings file, a JSON message or another race's file.
    virtual bool isForeign() const { return false; }
};

class RaceParameters
{
public:
    // Every parameter, in save order within its group.
    static const QVector<RaceParameter> &table();
    static const RaceParameter *find(const QString &key);
    static QVector<const RaceParameter *> group(ParameterGroup group);

    // A stored or received value turned into the parameter's kind. False when
    // it is not of the type or out of range; value is then left as it was.
    // A present empty text of an optional reads as unset.
    static bool parse(const RaceParameter &parameter, const QVariant &stored, QVariant &value);
    // The text under which a value of the parameter's kind is stored.
    static QString format(const RaceParameter &parameter, const QVariant &value);
    // Whether the parameter is written into / taken from a store of that kind.
    static bool travels(const RaceParameter &parameter, bool foreign, const QVariant &value);
};

} // namespace Vq::Kov3::UI
