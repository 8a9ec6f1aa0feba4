#pragma once

#include <boost/optional.hpp>

#include <QDateTime>
#include <QList>
#include <QString>

namespace Vq::Kov3::UI {

// The lists a peer uploads over the serial input. An upload is collected
// whole and handed over at its end marker, so that a cut or faulty upload
// changes nothing stored.

// One competitor of "$STARTL".
struct SerialUploadedAthlete
{
    uint bib = 0;
    QString nation;                   // empty: no nation
    boost::optional<QString> surname; // unset when the record had no first name of its own
    QString name;
};

// One bib range of "$STARTG": the group (index = group number - 1) of run 1.
struct SerialUploadedRange
{
    uint groupIndex = 0;
    uint subGroupIndex = 0; // the range's place within its group
    QString name;
    uint from = 0;
    uint to = 0;
};

// One start of "$STARTP" or "$STARTA", in upload order; its place in the run
// is given when the list is applied (after the run's last).
struct SerialUploadedStart
{
    uint run = 0;
    uint bib = 0;
    boost::optional<QDateTime> startTime;
};

struct SerialStartListUpload
{
    QList<SerialUploadedStart> entries;
    // Runs whose entries the upload replaces (the text-file import); on a
    // peer's port the uploaded entries come after the run's own.
    QList<uint> replacedRuns;
    bool autostart = false;
};

// A swimming heat line (CAN, or a record of the swimming start list).
struct SerialSwimmingHeat
{
    uint run = 0;
    uint heat = 0;
    uint totalLaps = 0;
    char event = 0;
    char sex = 0;
    char style = 0;
    uint laneBibs[10] = {};
};

// The fields of a swimming heat line; false when the line is not accepted
// (fewer than 16 fields or a field out of its range).
bool parseSwimmingHeatFields(const QByteArray &line, SerialSwimmingHeat &heat);

// Whether day, month and year name a day of the upload's calendar; the text
// of the field error when not (empty when they do).
QString serialUploadDateError(uint day, uint month, uint year);

// The start time of an autostart entry: the local clock shows the uploaded
// date (midnight ticks of 1/50000 s) plus the time of day in ticks.
QDateTime serialUploadStartTime(qint64 dateTicks, qint64 timeTicks);

} // namespace Vq::Kov3::UI
