#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <boost/optional.hpp>

#include <array>

namespace protoKov3 {
class Athlete;
class GroupBib;
class Group;
class StartingListItem;
}

// The records in which athletes, starting lists, groups and their bib ranges
// travel between devices (JSON lists of the mirroring link and the serial
// line, protocol messages of the app link), read into plain values first.
//
// A list is read whole before anything is stored: a record that does not fit
// (wrong type, a bib outside the bib range, an unreadable time, an oversized
// text or list) throws VqException naming the record, so the caller refuses
// the list and the stored data stays as it was.
namespace Vq::Kov3::UI::Exchange {

constexpr qlonglong MinBib = 1;
constexpr qlonglong MaxBib = 59999;
// A whole message, a list and one text: far above any race, far below harm.
constexpr qsizetype MaxMessageBytes = 16 * 1024 * 1024;
constexpr qsizetype MaxRecords = 60000;
constexpr qsizetype MaxTextChars = 4096;

// "yyyy-MM-dd hh:mm:ss.zzz", local time.
QString dateTimeText(const QDateTime &dateTime);
QString newId();

struct AthleteRecord
{
    // Surname, Name, AuxiliaryName, Nation, Sex, BirthDate, Category,
    // GroupName, Club, Code, Notes: the JSON keys in this order.
    static constexpr int TextCount = 11;
    static const std::array<const char *, TextCount> TextKeys;

    QString id;
    boost::optional<qlonglong> bibNumber; // -1: the athlete has no bib
    std::array<boost::optional<QString>, TextCount> texts;
};

struct StartingListRecord
{
    QString id;
    boost::optional<QString> idAthlete;
    boost::optional<qlonglong> bibNumber;
    boost::optional<qlonglong> run;
    boost::optional<qlonglong> heat;
    boost::optional<qlonglong> lane;
    boost::optional<qlonglong> rowIndex;
    boost::optional<QString> notes;
    boost::optional<QDateTime> startTime;
};

struct GroupBibRecord
{
    QString id;
    boost::optional<QString> idGroup;
    qlonglong bibFrom = 0;
    qlonglong bibTo = 0;
};

struct GroupRecord
{
    QString id;
    qlonglong run = 0;
    qlonglong groupIndex = 0;
    boost::optional<QString> groupName;
    boost::optional<QDateTime> startTime;
    boost::optional<bool> isStartGroup;
    boost::optional<qlonglong> totalLaps;
    boost::optional<qlonglong> header;
    QList<GroupBibRecord> bibs;
};

// The "Data" array of a list message (framing TAB ... STX allowed) and its
// "Type"; throws for text that is too long, not JSON or without envelope.
QJsonArray readListMessage(const QByteArray &text, QString &type);

// Whole lists; a record that the format skips (a group without run or index,
// a range without both bounds) is left out and logged.
QList<AthleteRecord> readAthletes(const QJsonArray &data);
QList<StartingListRecord> readStartingLists(const QJsonArray &data);
QList<GroupRecord> readGroups(const QJsonArray &data);
QList<GroupBibRecord> readGroupBibs(const QJsonArray &data);

// One app-link message each (index names it in an error).
AthleteRecord readAthlete(const protoKov3::Athlete &message, int index);
StartingListRecord readStartingList(const protoKov3::StartingListItem &message, int index);
GroupRecord readGroup(const protoKov3::Group &message, int index);
GroupBibRecord readGroupBib(const protoKov3::GroupBib &message, int index);
void checkCount(qsizetype count);

// The JSON records of the values (what the writers send).
QJsonObject athleteJson(const AthleteRecord &record);
QJsonObject startingListJson(const StartingListRecord &record);
QJsonObject groupBibJson(const GroupBibRecord &record);
// Without "Bibs": the caller adds the group's ranges.
QJsonObject groupJson(const GroupRecord &record);

// One board row of a race: the board row address, the catalogue function it
// shows, and the board's address and the value asked for the function.
struct BoardRowRecord
{
    QString id;
    qlonglong rowIndex = 0;
    qlonglong displayboardIndex = 0;
    boost::optional<QString> ipAddress;
    boost::optional<qlonglong> data;
};
constexpr qlonglong MaxBoardRowIndex = 15;
constexpr qlonglong MaxCatalogueId = 328;
// Sixteen addresses; a few times that leaves room for rows sharing one.
constexpr qsizetype MaxBoardRows = 256;

// The board rows of a "Displayboards" list, read whole: an element that is
// no object, an address outside 0-15, a catalogue id outside 0-328, a text
// IP address or whole-number "Data" of another type, an "idDisplayboard"
// that is no UUID, or an id given twice refuses the whole list.
QList<BoardRowRecord> readBoardRows(const QJsonArray &data);
// The same from the whole document (framed or not); throws unless its
// "Type" is "Displayboards".
QList<BoardRowRecord> readBoardRowsMessage(const QByteArray &text);
QJsonObject boardRowJson(const BoardRowRecord &record);

// The app-link messages of the values.
void writeAthlete(const AthleteRecord &record, protoKov3::Athlete &message);
void writeStartingList(const StartingListRecord &record, protoKov3::StartingListItem &message);
void writeGroupBib(const GroupBibRecord &record, protoKov3::GroupBib &message);
void writeGroup(const GroupRecord &record, protoKov3::Group &message);

} // namespace Vq::Kov3::UI::Exchange
