#include "exchangerecords.h"

#include "athletes.pb.h"
#include "vqexception.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QSet>
#include <QUuid>

#include <cmath>
#include <limits>

namespace Vq::Kov3::UI::Exchange {

namespace {

const QString JsonDateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");

[[noreturn]] void refuse(int index, const QString &why)
{
    throw Exceptions::VqException(QStringLiteral("Record %1: %2").arg(index + 1).arg(why));
}

bool present(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return !value.isNull() && !value.isUndefined();
}

// A 32-bit whole number; anything else refuses the record.
boost::optional<qlonglong> readInt(const QJsonObject &object, const char *key, int index)
{
    if (!present(object, key))
        return boost::none;
    const QJsonValue value = object.value(QLatin1String(key));
    const double number = value.toDouble(std::numeric_limits<double>::quiet_NaN());
    if (!value.isDouble() || !std::isfinite(number) || number != std::trunc(number)
        || number < double(std::numeric_limits<qint32>::min()) || number > double(std::numeric_limits<qint32>::max()))
        refuse(index, QStringLiteral("\"%1\" is not a whole number").arg(QLatin1String(key)));
    return qlonglong(number);
}

QString checkedText(const QString &text, const char *key, int index)
{
    if (text.size() > MaxTextChars)
        refuse(index, QStringLiteral("\"%1\" is longer than %2 characters").arg(QLatin1String(key)).arg(MaxTextChars));
    return text;
}

boost::optional<QString> readText(const QJsonObject &object, const char *key, int index)
{
    if (!present(object, key))
        return boost::none;
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        refuse(index, QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    return checkedText(value.toString(), key, index);
}

QDateTime parseDateTime(const QString &text, Qt::DateFormat format, const char *key, int index)
{
    const QDateTime dateTime = format == Qt::ISODateWithMs ? QDateTime::fromString(text, JsonDateTimeFormat)
                                                            : QDateTime::fromString(text, format);
    if (!dateTime.isValid())
        refuse(index, QStringLiteral("\"%1\" is not a date and time: %2").arg(QLatin1String(key), text.left(40)));
    return dateTime;
}

// The JSON lists use their own layout (marked here by ISODateWithMs).
boost::optional<QDateTime> readDateTime(const QJsonObject &object, const char *key, int index)
{
    const boost::optional<QString> text = readText(object, key, index);
    if (!text)
        return boost::none;
    return parseDateTime(*text, Qt::ISODateWithMs, key, index);
}

// A bib inside the program's bib range; athletes may have none (-1).
void checkBib(const boost::optional<qlonglong> &bib, const char *key, int index, bool noBibAllowed)
{
    if (!bib || (noBibAllowed && *bib == -1))
        return;
    if (*bib < MinBib || *bib > MaxBib)
        refuse(index, QStringLiteral("\"%1\" %2 is outside the bibs %3-%4")
                          .arg(QLatin1String(key))
                          .arg(*bib)
                          .arg(MinBib)
                          .arg(MaxBib));
}

void checkRun(const boost::optional<qlonglong> &run, int index)
{
    if (run && *run < 1)
        refuse(index, QStringLiteral("\"Run\" %1 is not a run").arg(*run));
}

QString idOrNew(const boost::optional<QString> &id, const char *key, int index)
{
    if (!id)
        return newId();
    if (id->trimmed().isEmpty())
        refuse(index, QStringLiteral("\"%1\" is empty").arg(QLatin1String(key)));
    return *id;
}

QJsonObject objectAt(const QJsonArray &data, int index)
{
    const QJsonValue value = data.at(index);
    if (!value.isObject())
        refuse(index, QStringLiteral("not an object"));
    return value.toObject();
}

boost::optional<QString> wrapped(bool has, const std::string &value, const char *key, int index)
{
    if (!has)
        return boost::none;
    return checkedText(QString::fromStdString(value), key, index);
}

GroupBibRecord groupBibFromJson(const QJsonObject &object, int index, bool &skipped)
{
    GroupBibRecord record;
    const boost::optional<qlonglong> from = readInt(object, "BibFrom", index);
    const boost::optional<qlonglong> to = readInt(object, "BibTo", index);
    skipped = !from || !to;
    if (skipped)
        return record;
    // A bound of -1 is one not entered yet on the sending device.
    checkBib(from, "BibFrom", index, true);
    checkBib(to, "BibTo", index, true);
    record.id = idOrNew(readText(object, "idGroupBib", index), "idGroupBib", index);
    record.idGroup = readText(object, "idGroup", index);
    record.bibFrom = *from;
    record.bibTo = *to;
    return record;
}

} // namespace

const std::array<const char *, AthleteRecord::TextCount> AthleteRecord::TextKeys = {
    "Surname", "Name", "AuxiliaryName", "Nation", "Sex", "BirthDate", "Category", "GroupName", "Club", "Code", "Notes"};

QString dateTimeText(const QDateTime &dateTime)
{
    return dateTime.toLocalTime().toString(JsonDateTimeFormat);
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

void checkCount(qsizetype count)
{
    if (count > MaxRecords)
        throw Exceptions::VqException(
            QStringLiteral("A list of %1 records is longer than %2").arg(count).arg(MaxRecords));
}

QJsonArray readListMessage(const QByteArray &text, QString &type)
{
    if (text.size() > MaxMessageBytes)
        throw Exceptions::VqException(QStringLiteral("A list message of %1 bytes is longer than %2")
                                          .arg(text.size())
                                          .arg(MaxMessageBytes));
    QByteArray json = text;
    if (json.startsWith('\t'))
        json.remove(0, 1);
    if (json.endsWith('\x02'))
        json.chop(1);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw Exceptions::VqException(
            QStringLiteral("A list message is not a JSON object: %1").arg(error.errorString()));
    const QJsonObject root = document.object();
    const QJsonObject header = root.value(QStringLiteral("Header")).toObject();
    if (!header.value(QStringLiteral("Type")).isString() || !root.value(QStringLiteral("Data")).isArray())
        throw Exceptions::VqException(QStringLiteral("A list message without \"Header\" type or \"Data\" array"));
    type = header.value(QStringLiteral("Type")).toString();
    const QJsonArray data = root.value(QStringLiteral("Data")).toArray();
    checkCount(data.size());
    return data;
}

QList<AthleteRecord> readAthletes(const QJsonArray &data)
{
    checkCount(data.size());
    QList<AthleteRecord> records;
    records.reserve(data.size());
    for (int i = 0; i < data.size(); ++i) {
        const QJsonObject object = objectAt(data, i);
        AthleteRecord record;
        record.id = idOrNew(readText(object, "idAthlete", i), "idAthlete", i);
        record.bibNumber = readInt(object, "BibNumber", i);
        checkBib(record.bibNumber, "BibNumber", i, true);
        for (int t = 0; t < AthleteRecord::TextCount; ++t)
            record.texts[t] = readText(object, AthleteRecord::TextKeys[t], i);
        records.append(record);
    }
    return records;
}

QList<StartingListRecord> readStartingLists(const QJsonArray &data)
{
    checkCount(data.size());
    QList<StartingListRecord> records;
    records.reserve(data.size());
    for (int i = 0; i < data.size(); ++i) {
        const QJsonObject object = objectAt(data, i);
        StartingListRecord record;
        record.id = idOrNew(readText(object, "idStartingList", i), "idStartingList", i);
        record.idAthlete = readText(object, "idAthlete", i);
        record.bibNumber = readInt(object, "BibNumber", i);
        checkBib(record.bibNumber, "BibNumber", i, false);
        record.run = readInt(object, "Run", i);
        checkRun(record.run, i);
        record.heat = readInt(object, "Heat", i);
        record.lane = readInt(object, "Lane", i);
        record.rowIndex = readInt(object, "RowIndex", i);
        record.notes = readText(object, "Notes", i);
        record.startTime = readDateTime(object, "StartTime", i);
        records.append(record);
    }
    return records;
}

QList<GroupBibRecord> readGroupBibs(const QJsonArray &data)
{
    checkCount(data.size());
    QList<GroupBibRecord> records;
    for (int i = 0; i < data.size(); ++i) {
        bool skipped = false;
        const GroupBibRecord record = groupBibFromJson(objectAt(data, i), i, skipped);
        if (skipped)
            qWarning().noquote() << QStringLiteral("Bib range record %1 without both bounds left out").arg(i + 1);
        else
            records.append(record);
    }
    return records;
}

QList<GroupRecord> readGroups(const QJsonArray &data)
{
    checkCount(data.size());
    QList<GroupRecord> records;
    qsizetype ranges = 0;
    for (int i = 0; i < data.size(); ++i) {
        const QJsonObject object = objectAt(data, i);
        const boost::optional<qlonglong> run = readInt(object, "Run", i);
        const boost::optional<qlonglong> groupIndex = readInt(object, "GroupIndex", i);
        if (!run || !groupIndex) {
            qWarning().noquote() << QStringLiteral("Group record %1 without run or index left out").arg(i + 1);
            continue;
        }
        checkRun(run, i);
        if (*groupIndex < 0)
            refuse(i, QStringLiteral("\"GroupIndex\" %1 is negative").arg(*groupIndex));
        GroupRecord record;
        record.id = idOrNew(readText(object, "idGroup", i), "idGroup", i);
        record.run = *run;
        record.groupIndex = *groupIndex;
        record.groupName = readText(object, "GroupName", i);
        record.startTime = readDateTime(object, "StartTime", i);
        if (present(object, "IsStartGroup")) {
            if (!object.value(QStringLiteral("IsStartGroup")).isBool())
                refuse(i, QStringLiteral("\"IsStartGroup\" is not true or false"));
            record.isStartGroup = object.value(QStringLiteral("IsStartGroup")).toBool();
        }
        record.totalLaps = readInt(object, "TotalLaps", i);
        record.header = readInt(object, "Header", i);
        if (present(object, "Bibs")) {
            if (!object.value(QStringLiteral("Bibs")).isArray())
                refuse(i, QStringLiteral("\"Bibs\" is not a list"));
            const QJsonArray bibs = object.value(QStringLiteral("Bibs")).toArray();
            ranges += bibs.size();
            checkCount(ranges);
            for (int b = 0; b < bibs.size(); ++b) {
                if (!bibs.at(b).isObject())
                    refuse(i, QStringLiteral("bib range %1 is not an object").arg(b + 1));
                bool skipped = false;
                GroupBibRecord range = groupBibFromJson(bibs.at(b).toObject(), i, skipped);
                if (skipped)
                    continue;
                // The ranges under a group belong to it, whatever they name.
                range.idGroup = record.id;
                record.bibs.append(range);
            }
        }
        records.append(record);
    }
    return records;
}

AthleteRecord readAthlete(const protoKov3::Athlete &message, int index)
{
    AthleteRecord record;
    record.id = idOrNew(wrapped(message.has_id_athlete(), message.id_athlete().value(), "id_athlete", index),
                        "id_athlete", index);
    // proto3 cannot tell a bib left at 0 from none: 0 is the athlete without bib.
    record.bibNumber = message.bib_number() == 0 ? qlonglong(-1) : qlonglong(message.bib_number());
    checkBib(record.bibNumber, "bib_number", index, true);
    const std::array<std::pair<bool, const std::string *>, AthleteRecord::TextCount> texts = {{
        {message.has_surname(), &message.surname().value()},
        {message.has_name(), &message.name().value()},
        {message.has_auxiliary_name(), &message.auxiliary_name().value()},
        {message.has_nation(), &message.nation().value()},
        {message.has_sex(), &message.sex().value()},
        {message.has_birth_date(), &message.birth_date().value()},
        {message.has_category(), &message.category().value()},
        {message.has_group_name(), &message.group_name().value()},
        {message.has_club(), &message.club().value()},
        {message.has_code(), &message.code().value()},
        {message.has_notes(), &message.notes().value()},
    }};
    for (int t = 0; t < AthleteRecord::TextCount; ++t)
        record.texts[t] = wrapped(texts[t].first, *texts[t].second, AthleteRecord::TextKeys[t], index);
    return record;
}

StartingListRecord readStartingList(const protoKov3::StartingListItem &message, int index)
{
    StartingListRecord record;
    record.id = idOrNew(wrapped(message.has_id_starting_list(), message.id_starting_list().value(),
                                "id_starting_list", index),
                        "id_starting_list", index);
    record.idAthlete = wrapped(message.has_id_athlete(), message.id_athlete().value(), "id_athlete", index);
    record.bibNumber = qlonglong(message.bib_number());
    checkBib(record.bibNumber, "bib_number", index, false);
    record.run = qlonglong(message.run());
    checkRun(record.run, index);
    if (message.has_heat())
        record.heat = qlonglong(message.heat().value());
    if (message.has_lane())
        record.lane = qlonglong(message.lane().value());
    if (message.has_row_index())
        record.rowIndex = qlonglong(message.row_index().value());
    record.notes = wrapped(message.has_notes(), message.notes().value(), "notes", index);
    if (message.has_start_time())
        record.startTime = parseDateTime(checkedText(QString::fromStdString(message.start_time().value()),
                                                     "start_time", index),
                                         Qt::TextDate, "start_time", index);
    return record;
}

GroupBibRecord readGroupBib(const protoKov3::GroupBib &message, int index)
{
    GroupBibRecord record;
    record.id = idOrNew(wrapped(message.has_id_group_bib(), message.id_group_bib().value(), "id_group_bib", index),
                        "id_group_bib", index);
    record.idGroup = wrapped(message.has_id_group(), message.id_group().value(), "id_group", index);
    record.bibFrom = message.bib_from();
    record.bibTo = message.bib_to();
    checkBib(record.bibFrom, "bib_from", index, true);
    checkBib(record.bibTo, "bib_to", index, true);
    return record;
}

GroupRecord readGroup(const protoKov3::Group &message, int index)
{
    GroupRecord record;
    record.id = idOrNew(wrapped(message.has_id_group(), message.id_group().value(), "id_group", index), "id_group",
                        index);
    record.run = message.run();
    checkRun(record.run, index);
    record.groupIndex = message.group_index();
    if (record.groupIndex < 0)
        refuse(index, QStringLiteral("group_index %1 is negative").arg(record.groupIndex));
    record.groupName = wrapped(message.has_group_name(), message.group_name().value(), "group_name", index);
    if (message.has_start_time())
        record.startTime = parseDateTime(checkedText(QString::fromStdString(message.start_time().value()),
                                                     "start_time", index),
                                         Qt::TextDate, "start_time", index);
    if (message.has_is_start_group())
        record.isStartGroup = message.is_start_group().value();
    if (message.has_total_laps())
        record.totalLaps = qlonglong(message.total_laps().value());
    if (message.has_header())
        record.header = qlonglong(message.header().value());
    checkCount(message.bibs_size());
    for (int b = 0; b < message.bibs_size(); ++b)
        record.bibs.append(readGroupBib(message.bibs(b), index));
    return record;
}

QJsonObject athleteJson(const AthleteRecord &record)
{
    QJsonObject object;
    object.insert(QStringLiteral("idAthlete"), record.id);
    if (record.bibNumber)
        object.insert(QStringLiteral("BibNumber"), *record.bibNumber);
    for (int t = 0; t < AthleteRecord::TextCount; ++t) {
        if (record.texts[t])
            object.insert(QLatin1String(AthleteRecord::TextKeys[t]), *record.texts[t]);
    }
    return object;
}

QJsonObject startingListJson(const StartingListRecord &record)
{
    QJsonObject object;
    object.insert(QStringLiteral("idStartingList"), record.id);
    if (record.idAthlete)
        object.insert(QStringLiteral("idAthlete"), *record.idAthlete);
    const std::array<std::pair<const char *, const boost::optional<qlonglong> *>, 5> numbers = {{
        {"BibNumber", &record.bibNumber},
        {"Run", &record.run},
        {"Heat", &record.heat},
        {"Lane", &record.lane},
        {"RowIndex", &record.rowIndex},
    }};
    for (const auto &number : numbers) {
        if (*number.second)
            object.insert(QLatin1String(number.first), **number.second);
    }
    if (record.notes)
        object.insert(QStringLiteral("Notes"), *record.notes);
    if (record.startTime)
        object.insert(QStringLiteral("StartTime"), dateTimeText(*record.startTime));
    return object;
}

QJsonObject groupBibJson(const GroupBibRecord &record)
{
    QJsonObject object;
    object.insert(QStringLiteral("idGroupBib"), record.id);
    object.insert(QStringLiteral("idGroup"), record.idGroup.value_or(QString()));
    object.insert(QStringLiteral("BibFrom"), record.bibFrom);
    object.insert(QStringLiteral("BibTo"), record.bibTo);
    return object;
}

QJsonObject groupJson(const GroupRecord &record)
{
    QJsonObject object;
    object.insert(QStringLiteral("idGroup"), record.id);
    object.insert(QStringLiteral("Run"), record.run);
    object.insert(QStringLiteral("GroupIndex"), record.groupIndex);
    if (record.groupName)
        object.insert(QStringLiteral("GroupName"), *record.groupName);
    if (record.startTime)
        object.insert(QStringLiteral("StartTime"), dateTimeText(*record.startTime));
    if (record.isStartGroup)
        object.insert(QStringLiteral("IsStartGroup"), *record.isStartGroup);
    if (record.totalLaps)
        object.insert(QStringLiteral("TotalLaps"), *record.totalLaps);
    if (record.header)
        object.insert(QStringLiteral("Header"), *record.header);
    return object;
}

void writeAthlete(const AthleteRecord &record, protoKov3::Athlete &message)
{
    message.mutable_id_athlete()->set_value(record.id.toStdString());
    if (record.bibNumber && *record.bibNumber > 0)
        message.set_bib_number(qint32(*record.bibNumber));
    using Setter = google::protobuf::StringValue *(protoKov3::Athlete::*)();
    static const std::array<Setter, AthleteRecord::TextCount> setters = {
        &protoKov3::Athlete::mutable_surname,    &protoKov3::Athlete::mutable_name,
        &protoKov3::Athlete::mutable_auxiliary_name, &protoKov3::Athlete::mutable_nation,
        &protoKov3::Athlete::mutable_sex,        &protoKov3::Athlete::mutable_birth_date,
        &protoKov3::Athlete::mutable_category,   &protoKov3::Athlete::mutable_group_name,
        &protoKov3::Athlete::mutable_club,       &protoKov3::Athlete::mutable_code,
        &protoKov3::Athlete::mutable_notes};
    for (int t = 0; t < AthleteRecord::TextCount; ++t) {
        if (record.texts[t])
            (message.*setters[t])()->set_value(record.texts[t]->toStdString());
    }
}

void writeStartingList(const StartingListRecord &record, protoKov3::StartingListItem &message)
{
    message.mutable_id_starting_list()->set_value(record.id.toStdString());
    if (record.idAthlete)
        message.mutable_id_athlete()->set_value(record.idAthlete->toStdString());
    message.set_bib_number(qint32(record.bibNumber.value_or(0)));
    message.set_run(qint32(record.run.value_or(0)));
    if (record.heat)
        message.mutable_heat()->set_value(qint32(*record.heat));
    if (record.lane)
        message.mutable_lane()->set_value(qint32(*record.lane));
    if (record.rowIndex)
        message.mutable_row_index()->set_value(qint32(*record.rowIndex));
    if (record.notes)
        message.mutable_notes()->set_value(record.notes->toStdString());
    if (record.startTime)
        message.mutable_start_time()->set_value(record.startTime->toString(Qt::TextDate).toStdString());
}

void writeGroupBib(const GroupBibRecord &record, protoKov3::GroupBib &message)
{
    message.mutable_id_group_bib()->set_value(record.id.toStdString());
    if (record.idGroup)
        message.mutable_id_group()->set_value(record.idGroup->toStdString());
    message.set_bib_from(qint32(record.bibFrom));
    message.set_bib_to(qint32(record.bibTo));
}

void writeGroup(const GroupRecord &record, protoKov3::Group &message)
{
    message.mutable_id_group()->set_value(record.id.toStdString());
    message.set_run(qint32(record.run));
    message.set_group_index(qint32(record.groupIndex));
    if (record.groupName)
        message.mutable_group_name()->set_value(record.groupName->toStdString());
    if (record.startTime)
        message.mutable_start_time()->set_value(record.startTime->toString(Qt::TextDate).toStdString());
    if (record.isStartGroup)
        message.mutable_is_start_group()->set_value(*record.isStartGroup);
    if (record.totalLaps)
        message.mutable_total_laps()->set_value(qint32(*record.totalLaps));
    if (record.header)
        message.mutable_header()->set_value(qint32(*record.header));
    for (const GroupBibRecord &range : record.bibs)
        writeGroupBib(range, *message.add_bibs());
}

QList<BoardRowRecord> readBoardRows(const QJsonArray &data)
{
    if (data.size() > MaxBoardRows)
        throw Exceptions::VqException(
            QStringLiteral("A list of %1 board rows is longer than %2").arg(data.size()).arg(MaxBoardRows));
    QList<BoardRowRecord> records;
    QSet<QString> ids;
    for (int i = 0; i < data.size(); ++i) {
        const QJsonObject object = objectAt(data, i);
        BoardRowRecord record;
        const boost::optional<qlonglong> row = readInt(object, "RowIndex", i);
        const boost::optional<qlonglong> function = readInt(object, "DisplayboardIndex", i);
        if (!row || *row < 0 || *row > MaxBoardRowIndex)
            refuse(i, QStringLiteral("\"RowIndex\" is no board row 0-%1").arg(MaxBoardRowIndex));
        if (!function || *function < 0 || *function > MaxCatalogueId)
            refuse(i, QStringLiteral("\"DisplayboardIndex\" is no catalogue id 0-%1").arg(MaxCatalogueId));
        record.rowIndex = *row;
        record.displayboardIndex = *function;
        record.ipAddress = readText(object, "IPAddress", i);
        record.data = readInt(object, "Data", i);
        if (const boost::optional<QString> id = readText(object, "idDisplayboard", i)) {
            const QUuid uuid = QUuid::fromString(*id);
            if (uuid.isNull())
                refuse(i, QStringLiteral("\"idDisplayboard\" is not a UUID"));
            // Kept as written, so that a row comes back with the id it left with.
            record.id = id->startsWith(QLatin1Char('{')) ? uuid.toString(QUuid::WithoutBraces) : *id;
        } else {
            record.id = newId();
        }
        if (ids.contains(record.id.toLower()))
            refuse(i, QStringLiteral("\"idDisplayboard\" %1 is given twice").arg(record.id));
        ids.insert(record.id.toLower());
        records.append(record);
    }
    return records;
}

QList<BoardRowRecord> readBoardRowsMessage(const QByteArray &text)
{
    QString type;
    const QJsonArray data = readListMessage(text, type);
    if (type != QLatin1String("Displayboards"))
        throw Exceptions::VqException(QStringLiteral("A list of type \"%1\" holds no board rows").arg(type.left(40)));
    return readBoardRows(data);
}

QJsonObject boardRowJson(const BoardRowRecord &record)
{
    QJsonObject object{{QStringLiteral("idDisplayboard"), record.id},
                       {QStringLiteral("RowIndex"), record.rowIndex},
                       {QStringLiteral("DisplayboardIndex"), record.displayboardIndex}};
    if (record.ipAddress)
        object.insert(QStringLiteral("IPAddress"), *record.ipAddress);
    if (record.data)
        object.insert(QStringLiteral("Data"), *record.data);
    return object;
}

} // namespace Vq::Kov3::UI::Exchange
