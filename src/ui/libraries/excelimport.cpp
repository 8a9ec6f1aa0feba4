// The imports of Excel: athletes and starting lists read from a workbook
// into the open race. The whole sheet is read and checked first; then it is
// applied in one transaction, so a failure anywhere leaves the race's
// athletes and starting lists exactly as they were.
#include "excel.h"

#include "application.h"
#include "athlete.h"
#include "athletesbiz.h"
#include "athleteslistmodelex.h"
#include "datetime.h"
#include "dbsession.h"
#include "excelrun.h"
#include "modelsql.h"
#include "msgbox.h"
#include "rankingslistmodelex.h"
#include "resultslistmodel.h"
#include "runningrace.h"
#include "startinglist.h"
#include "startinglistsbiz.h"
#include "startinglistslistmodelex.h"
#include "workbook.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <boost/optional.hpp>

#include <cmath>

namespace Vq::Kov3::UI {

namespace {

using xlOptionalText = boost::optional<QString>;

// A header item's field and the sheet column it reads.
struct xlSheetColumn
{
    QString field;
    int column = 0;
};

struct xlImportedAthlete
{
    qint64 bib = 0;
    // Surname, Name, AuxiliaryName, Nation: those the page's header names.
    QHash<QString, xlOptionalText> fields;
};

struct xlImportedEntry
{
    qint64 bib = 0;
    qint64 run = 0;
    bool hasStartColumn = false;
    boost::optional<qint64> start; // ticks: wall clock since the local epoch
    bool hasNames = false;
    xlOptionalText surname;
    xlOptionalText name;
};

QString xlNewIdText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The text of a cell: a whole number without decimals, a text as it is.
QString xlCellText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return value.toString();
}

// The local date-time whose wall-clock reading the ticks give.
QDateTime xlWallClockOfTicks(qint64 ticks)
{
    const QDateTime reading = QDateTime::fromMSecsSinceEpoch(ticks / 50, Qt::UTC);
    return QDateTime(reading.date(), reading.time(), Qt::LocalTime);
}

// The page's columns: every header item takes one, in order.
QList<xlSheetColumn> xlSheetColumns(const QList<QObject *> &items)
{
    QList<xlSheetColumn> columns;
    for (int i = 0; i < items.size(); ++i) {
        QString field = items.at(i)->property("fieldName").toString();
        // The athletes page names its auxiliary-name column "Aux".
        if (field == QLatin1String("Aux"))
            field = QStringLiteral("AuxiliaryName");
        columns.append({field, i + 1});
    }
    return columns;
}

// The common start of both imports; false when it cannot go on.
bool xlOpenSheet(ExcelRun &run, QObject *form, const QString &headerName, const QString &path, Workbook &book,
               QList<xlSheetColumn> &columns, int &firstRow)
{
    if (!run.begin())
        return false;
    QList<QObject *> items;
    if (!Excel::headerItems(form, headerName, items)) {
        run.fail(QStringLiteral("no header object \"%1\"").arg(headerName));
        return false;
    }
    columns = xlSheetColumns(items);
    MsgBox *box = application ? application->messageBox() : nullptr;
    const int key = box ? box->show(QCoreApplication::translate("Excel", "Is header present?"),
                                    QCoreApplication::translate("Excel", "Yes"),
                                    QCoreApplication::translate("Excel", "No"))
                        : 0;
    firstRow = key == Qt::Key_F1 ? 2 : 1;
    run.showWait();
    // The question and the wait box let the event loop run: the race may be closed since.
    if (!run.pump())
        return false;
    QString error;
    if (!book.open(path, &error)) {
        run.fail(error);
        return false;
    }
    return true;
}

// Calls read for each row from firstRow up to the first whose column 1 holds
// nothing; false when the operation had to stop.
template <typename ReadRow>
bool xlForEachRow(ExcelRun &run, const Workbook &book, int firstRow, ReadRow read)
{
    for (int r = firstRow; r <= WorkbookReader::MaxRows; ++r) {
        const std::optional<Workbook::Cell> first = book.cellAt(r, 1);
        if (!first || !first->value.isValid())
            break;
        read(r);
        if ((r + 1) % 5 == 0 && !run.pump())
            return false;
    }
    return true;
}

// The athletes of the race with a bib, oldest first.
QList<QVariant> xlAthletesWithBib(QSqlDatabase &db, const QVariant &idRace, qint64 bib)
{
    QList<QVariant> ids;
    execSql(db,
            QStringLiteral("SELECT idAthlete FROM Athletes WHERE idRace = :idRace AND BibNumber = :bib ORDER BY rowid"),
            {{QStringLiteral(":idRace"), idRace}, {QStringLiteral(":bib"), bib}}, &ids);
    return ids;
}

void xlSetAthleteField(Entities::Athlete &athlete, const QString &field, const xlOptionalText &value)
{
    if (field == QLatin1String("Surname"))
        athlete.setSurname(value);
    else if (field == QLatin1String("Name"))
        athlete.setName(value);
    else if (field == QLatin1String("AuxiliaryName"))
        athlete.setAuxiliaryName(value);
    else if (field == QLatin1String("Nation"))
        athlete.setNation(value);
}

// Updates the athletes of the bib, or adds one; fields set as given.
void xlUpsertAthlete(QSqlDatabase &db, RunningRace &race, qint64 bib, const QHash<QString, xlOptionalText> &fields)
{
    Biz::AthletesBiz biz;
    const QList<QVariant> ids = xlAthletesWithBib(db, race.getIdRace(), bib);
    if (ids.isEmpty()) {
        auto athlete = QSharedPointer<Entities::Athlete>::create(QVariant(xlNewIdText()));
        athlete->setIdRace(race.getRace());
        athlete->setBibNumber(bib);
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            xlSetAthleteField(*athlete, it.key(), it.value());
        biz.add(athlete);
        return;
    }
    for (const QVariant &id : ids) {
        auto athlete = biz.getSingle(id, false);
        if (!athlete)
            throw Exceptions::VqException(QStringLiteral("The athlete %1 cannot be read").arg(id.toString()));
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            xlSetAthleteField(*athlete, it.key(), it.value());
        biz.update(athlete);
    }
}

// What the lists on screen show after an import.
void xlRefreshRaceLists(RunningRace &race)
{
    if (race.athletesModel)
        race.athletesModel->refresh();
    for (StartingListsListModelEx *model : {race.startingListModel, race.nextStartingListModel}) {
        if (model)
            model->refresh();
    }
    // The swimming program shows its own athlete columns.
    if (race.getProgramKind() != 5 && race.getRealTimeRankingModel())
        race.getRealTimeRankingModel()->redoRanking(true, false);
    if (race.resultsModel)
        race.resultsModel->refreshAthleteList();
}

qint64 xlHighestRowIndex(QSqlDatabase &db, const QVariant &idRace, qint64 run)
{
    QList<QVariant> highest;
    execSql(db, QStringLiteral("SELECT MAX(RowIndex) FROM StartingLists WHERE idRace = :idRace AND Run = :run"),
            {{QStringLiteral(":idRace"), idRace}, {QStringLiteral(":run"), run}}, &highest);
    return highest.isEmpty() ? 0 : highest.first().toLongLong();
}

} // namespace

bool Excel::importAthletesFromExcel(QObject *form, const QString &listViewHeaderObjectName, const QString &path)
{
    ExcelRun run("importAthletesFromExcel");
    try {
        Workbook book;
        QList<xlSheetColumn> columns;
        int firstRow = 1;
        if (!xlOpenSheet(run, form, listViewHeaderObjectName, path, book, columns, firstRow))
            return false;

        QList<xlImportedAthlete> athletes;
        const bool read = xlForEachRow(run, book, firstRow, [&](int r) {
            xlImportedAthlete athlete;
            bool hasBib = false;
            for (const xlSheetColumn &column : std::as_const(columns)) {
                const bool known = column.field == QLatin1String("Surname") || column.field == QLatin1String("Name")
                    || column.field == QLatin1String("AuxiliaryName") || column.field == QLatin1String("Nation");
                const std::optional<Workbook::Cell> cell = book.cellAt(r, column.column);
                const QString text = cell ? xlCellText(cell->value) : QString();
                if (column.field == QLatin1String("BibNumber")) {
                    if (cell && !text.isEmpty() && positiveWholeNumber(cell->value, athlete.bib))
                        hasBib = true;
                } else if (known) {
                    athlete.fields.insert(column.field, text.isEmpty() ? xlOptionalText() : xlOptionalText(text));
                }
            }
            // A row without a bib is dropped.
            if (hasBib)
                athletes.append(athlete);
        });
        if (!read)
            return false;

        RunningRace &race = run.race();
        {
            Dal_QxORM::DbSession session;
            QSqlDatabase &db = *session.database();
            for (const xlImportedAthlete &athlete : std::as_const(athletes))
                xlUpsertAthlete(db, race, athlete.bib, athlete.fields);
            session.commit();
        }
        xlRefreshRaceLists(race);
        return true;
    } catch (const std::exception &e) {
        run.report(e, __LINE__);
        return false;
    }
}

bool Excel::importStartingListFromExcel(QObject *form, const QString &listViewHeaderObjectName, int run,
                                        const QString &path)
{
    ExcelRun operation("importStartingListFromExcel");
    try {
        Workbook book;
        QList<xlSheetColumn> columns;
        int firstRow = 1;
        if (!xlOpenSheet(operation, form, listViewHeaderObjectName, path, book, columns, firstRow))
            return false;
        const QString dateFormat = application ? application->dateFormatString() : QStringLiteral("dd/MM/yyyy");

        QList<xlImportedEntry> entries;
        const bool read = xlForEachRow(operation, book, firstRow, [&](int r) {
            xlImportedEntry entry;
            entry.run = run;
            bool hasBib = false;
            bool hasTime = false;
            qint64 start = 0;
            for (const xlSheetColumn &column : std::as_const(columns)) {
                const std::optional<Workbook::Cell> cell = book.cellAt(r, column.column);
                if (column.field == QLatin1String("StartTime") && hasBib)
                    entry.hasStartColumn = true;
                if (!cell)
                    continue;
                const QString &field = column.field;
                if (field == QLatin1String("BibNumber")) {
                    hasBib = positiveWholeNumber(cell->value, entry.bib) || hasBib;
                } else if (field == QLatin1String("Run")) {
                    qint64 heat = 0;
                    if (positiveWholeNumber(cell->value, heat))
                        entry.run = heat;
                } else if (!hasBib) {
                    // The other fields count only to the right of the bib.
                } else if (field == QLatin1String("Surname")) {
                    entry.surname = xlCellText(cell->value);
                    entry.hasNames = true;
                } else if (field == QLatin1String("Name")) {
                    entry.name = xlCellText(cell->value);
                    entry.hasNames = true;
                } else if (field == QLatin1String("StartTime")) {
                    const QString text = cell->isDateTime ? cell->dateTime.time().toString(QStringLiteral("HH:mm:ss"))
                                                          : xlCellText(cell->value);
                    qint64 ticks = 0;
                    if (DateTime::stringToTimeWithPoint(text, ticks, false, QLatin1Char(':'), QLatin1Char('.'))) {
                        start = ticks;
                        hasTime = true;
                    }
                } else if (field == QLatin1String("StartDate")) {
                    const QString text = cell->isDateTime ? cell->dateTime.date().toString(dateFormat)
                                                          : xlCellText(cell->value);
                    qint64 day = 0;
                    if (DateTime::stringToDateWithPoint(text, day) && hasTime)
                        start += day;
                }
            }
            if (!hasBib)
                return;
            if (hasTime) {
                // A time without a date starts today.
                if (start < DateTime::Day)
                    start += DateTime::getDate();
                entry.start = start;
            }
            entries.append(entry);
        });
        if (!read)
            return false;

        RunningRace &race = operation.race();
        const QVariant idRace = race.getIdRace();
        {
            Dal_QxORM::DbSession session;
            QSqlDatabase &db = *session.database();
            Biz::StartingListsBiz biz;
            // Each run is numbered on from its own highest row index.
            QHash<qint64, qint64> nextIndex;
            auto takeIndex = [&](qint64 entryRun) {
                if (!nextIndex.contains(entryRun))
                    nextIndex.insert(entryRun, xlHighestRowIndex(db, idRace, entryRun) + 1);
                return nextIndex[entryRun]++;
            };
            // The page's run is replaced: the entries the sheet names are kept
            // (a run holds a bib once), the others go.
            QList<QVariant> ownEntries;
            execSql(db, QStringLiteral("SELECT idStartingList FROM StartingLists WHERE idRace = :idRace AND Run = :run"),
                    {{QStringLiteral(":idRace"), idRace}, {QStringLiteral(":run"), run}}, &ownEntries);
            nextIndex.insert(run, xlHighestRowIndex(db, idRace, run) + 1);
            QSet<QString> kept;

            for (const xlImportedEntry &entry : std::as_const(entries)) {
                QVariant existing;
                QList<QVariant> found;
                execSql(db,
                        QStringLiteral("SELECT idStartingList FROM StartingLists WHERE idRace = :idRace AND Run = :run "
                                       "AND BibNumber = :bib ORDER BY RowIndex, rowid LIMIT 1"),
                        {{QStringLiteral(":idRace"), idRace},
                         {QStringLiteral(":run"), entry.run},
                         {QStringLiteral(":bib"), entry.bib}},
                        &found);
                if (!found.isEmpty())
                    existing = found.first();
                QSharedPointer<Entities::StartingList> stored;
                if (existing.isValid()) {
                    stored = biz.getSingle(existing, false);
                    if (!stored)
                        throw Exceptions::VqException(
                            QStringLiteral("The starting-list entry %1 cannot be read").arg(existing.toString()));
                    // The page's list takes the sheet's order (a bib listed twice
                    // keeps its first place); another run keeps its order.
                    if (entry.run == run && !kept.contains(existing.toString())) {
                        stored->setRowIndex(takeIndex(run));
                        kept.insert(existing.toString());
                    }
                } else {
                    stored = QSharedPointer<Entities::StartingList>::create(QVariant(xlNewIdText()));
                    stored->setIdRace(race.getRace());
                    stored->setBibNumber(entry.bib);
                    stored->setRun(entry.run);
                    stored->setRowIndex(takeIndex(entry.run));
                    if (entry.run == run)
                        kept.insert(stored->getKey());
                }
                if (entry.hasStartColumn || entry.start)
                    stored->setStartTime(entry.start ? boost::optional<QDateTime>(xlWallClockOfTicks(*entry.start))
                                                     : boost::optional<QDateTime>());
                if (existing.isValid())
                    biz.update(stored);
                else
                    biz.add(stored);

                if (entry.hasNames) {
                    QHash<QString, xlOptionalText> names;
                    names.insert(QStringLiteral("Surname"), entry.surname);
                    names.insert(QStringLiteral("Name"), entry.name);
                    xlUpsertAthlete(db, race, entry.bib, names);
                }
            }
            if (!entries.isEmpty()) {
                for (const QVariant &own : std::as_const(ownEntries)) {
                    if (!kept.contains(own.toString()))
                        execSql(db, QStringLiteral("DELETE FROM StartingLists WHERE idStartingList = :id"),
                                {{QStringLiteral(":id"), own}});
                }
            }
            session.commit();
        }
        xlRefreshRaceLists(race);
        return true;
    } catch (const std::exception &e) {
        operation.report(e, __LINE__);
        return false;
    }
}

} // namespace Vq::Kov3::UI
