#include "excel.h"

#include "application.h"
#include "datetime.h"
#include "excelrun.h"
#include "runningrace.h"
#include "sortfilterproxymodel.h"
#include "utils.h"
#include "vqexception.h"
#include "workbook.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QQuickItem>
#include <QSet>

#include <cmath>
#include <functional>
#include <limits>

namespace Vq::Kov3::UI {

bool ExcelRun::s_running = false;

namespace {

// Program kinds whose objects the exports ask about.
constexpr int xlSimpleStopwatchKind = 2;
constexpr int xlParallelSlalomKind = 3;
constexpr int xlShowJumpingKind = 4;
constexpr int xlDualTimerKind = 6;
constexpr int xlPcOnlineKind = 7;
constexpr int xlVintageCarsTrainingKind = 9;

constexpr quint64 xlStopChannel = 65535;

// Rank flag bits of a ranking row.
constexpr qint64 xlRankDeleted = 8;
constexpr qint64 xlRankDisqualified = 16;
constexpr qint64 xlRankDidNotFinish = 32;
constexpr qint64 xlRankDidNotStart = 64;
constexpr qint64 xlRankOut = xlRankDeleted | xlRankDisqualified | xlRankDidNotFinish | xlRankDidNotStart;
constexpr qint64 xlRankMissedGate = 1024;
// Track bits of an event of the two-track programs.
constexpr quint64 xlTrackRed = 0x20000000;
constexpr quint64 xlTrackBlue = 0x40000000;

// Event flag bits.
constexpr quint64 xlAnnulledFlag = 0x20;
constexpr quint64 xlKeyboardFlag = 0x40;
constexpr quint64 xlDidNotStartFlag = 0x80;
constexpr quint64 xlDidNotFinishFlag = 0x100;
constexpr quint64 xlDisqualifiedFlag = 0x200;
constexpr quint64 xlSkipFlag = 0x8000;
constexpr quint64 xlForerunnerFlag = 0x80000;
constexpr quint64 xlSkipLapFlag = 0x400000;
constexpr quint64 xlMemoFlag = 0x1000000;

QString xlExcelText(const char *text, const char *comment = nullptr)
{
    return QCoreApplication::translate("Excel", text, comment);
}

// The operation body: fills the workbook from the model; false stops the
// export without saving (the reason is already logged).
using xlExportBody = std::function<bool(Workbook &, SortFilterProxyModel &, ExcelRun &)>;

bool xlRunExport(const char *operation, QObject *proxyModel, const QString &path, const xlExportBody &body)
{
    ExcelRun run(operation);
    try {
        if (!run.begin())
            return false;
        QPointer<SortFilterProxyModel> model = qobject_cast<SortFilterProxyModel *>(proxyModel);
        if (!model) {
            run.fail(QStringLiteral("the list is no sort/filter proxy model"));
            return false;
        }
        run.showWait();
        // The wait box lets the event loop run: the list may be gone since.
        if (!model || !run.pump(model)) {
            run.fail(QStringLiteral("the list went away"));
            return false;
        }
        Workbook book;
        book.writeString(1, 1, QString());
        if (!body(book, *model, run))
            return false;
        QString error;
        if (!book.saveAs(path, &error)) {
            run.fail(error);
            return false;
        }
        return true;
    } catch (const std::exception &e) {
        run.report(e, __LINE__);
        return false;
    }
}

// After the rows whose model index is a multiple of 10.
bool xlPumpAfterRow(ExcelRun &run, int index, const SortFilterProxyModel &model)
{
    return index % 10 != 0 || run.pump(&model);
}

// The display texts come right-aligned for the screen; a cell holds them
// without the padding.
QString xlNetTimeText(const QVariant &ticks)
{
    return DateTime::displayNetTime(ticks.toLongLong(), 0).trimmed();
}

QString xlFullName(const QVariant &surname, const QVariant &name)
{
    return (surname.toString() + QLatin1Char(' ') + name.toString()).trimmed();
}

// "m:ss" without the leading zeros and colons: 0:05 -> +5, 1:05 -> +1:05.
QString xlGapText(const QDateTime &gap)
{
    QString text = gap.toString(QStringLiteral("m:ss"));
    while (text.size() > 1 && (text.at(0) == QLatin1Char('0') || text.at(0) == QLatin1Char(':'))
           && text.at(1) != QLatin1Char('.'))
        text.remove(0, 1);
    return QLatin1Char('+') + text;
}

// Bib text of the PC online and printout lists: "?" before the bib of a
// skipped event, nothing for bib 0.
QString xlEventBibText(const QVariantMap &row, quint64 flag)
{
    const qint64 bib = excelValue(row, "BibNumber").toLongLong();
    const QString number = bib == 0 ? QString() : QString::number(bib);
    if (flag & xlSkipFlag)
        return bib == 0 ? QString() : QLatin1Char('?') + number;
    return number;
}

quint64 xlEventFlag(const QVariantMap &row)
{
    return excelValue(row, "Flag").toULongLong();
}

// The columns every event list shares: row index, time of day, channel
// label, channel name, date and run, each where its list puts it.
void xlWriteEventTime(Workbook &book, int row, int column, const QVariantMap &values)
{
    const QVariant ticks = excelValue(values, "Ticks");
    if (ticks.isValid())
        book.writeString(row, column, DateTime::displayCronoTime(ticks.toLongLong()).trimmed());
}

void xlWriteEventDate(Workbook &book, int row, int column, const QVariantMap &values)
{
    const QVariant ticks = excelValue(values, "Ticks");
    if (ticks.isValid())
        book.writeString(row, column, DateTime::displayDate(ticks.toLongLong()).trimmed());
}

void xlWriteEventChannel(Workbook &book, int row, int column, const QVariantMap &values)
{
    const QVariant channel = excelValue(values, "LogicalChannel");
    if (channel.isValid())
        book.writeString(row, column, Utils::getLogicalChannelString(channel.toUInt(), 0));
}

void xlWriteEventPhysicalChannel(Workbook &book, int row, int column, const QVariantMap &values)
{
    const QVariant channel = excelValue(values, "PhysicalChannel");
    if (channel.isValid())
        book.writeString(row, column, Utils::getPhysicalChannelString(channel.toInt()));
}

void xlWriteEventRun(Workbook &book, int row, int column, const QVariantMap &values)
{
    const QVariant run = excelValue(values, "Run");
    if (run.isValid())
        book.writeString(row, column, excelNumberText(run));
}

void xlWriteEventRowIndex(Workbook &book, int row, const QVariantMap &values)
{
    const QVariant index = excelValue(values, "RowIndex");
    if (index.isValid())
        book.writeString(row, 1, QString::number(index.toLongLong() + 1));
}

// Rule A of the edit-events list.
QString xlEditEventsStatus(const QVariantMap &values, quint64 flag)
{
    const QString bib = excelNumberText(excelValue(values, "BibNumber"));
    const QString prefix = (flag & xlForerunnerFlag) ? xlExcelText("F", "Forerunner") + QLatin1Char(' ') : QString();
    if (flag & xlAnnulledFlag)
        return prefix + xlExcelText("ANN", "ANNULLED");
    if (flag & xlDidNotFinishFlag)
        return prefix + xlExcelText("DNF", "DID NOT FINISHED") + QLatin1Char(' ') + bib;
    if (flag & xlDidNotStartFlag)
        return prefix + xlExcelText("DNS", "DID NOT STARTED") + QLatin1Char(' ') + bib;
    if (flag & xlDisqualifiedFlag)
        return prefix + xlExcelText("DSQ", "DISQUALIFIED") + QLatin1Char(' ') + bib;
    if (flag & xlSkipFlag)
        return prefix;
    if (flag & xlSkipLapFlag)
        return prefix + xlExcelText("SKL", "Skipped lap");
    if (flag & xlMemoFlag)
        return prefix + xlExcelText("MEM", "Memo");
    return prefix + bib;
}

// Rule B of the PC online list.
QString xlPcOnlineStatus(const QVariantMap &values, quint64 flag)
{
    const QString bib = xlEventBibText(values, flag);
    QString text = bib;
    if (flag & xlAnnulledFlag)
        text = xlExcelText("ANN", "ANNULLED") + QLatin1Char(' ') + bib;
    else if (flag & xlMemoFlag)
        text = xlExcelText("MEM", "MEMO") + QLatin1Char(' ') + bib;
    else if (flag & xlDidNotFinishFlag)
        text = xlExcelText("DNF", "DID NOT FINISHED") + QLatin1Char(' ') + bib;
    else if (flag & xlDidNotStartFlag)
        text = xlExcelText("DNS", "DID NOT STARTED") + QLatin1Char(' ') + bib;
    else if (flag & xlDisqualifiedFlag)
        text = xlExcelText("DSQ", "DISQUALIFIED") + QLatin1Char(' ') + bib;
    return text.trimmed();
}

// Rule C of the printout list.
QString xlPrintoutStatus(quint64 flag)
{
    if (flag & xlAnnulledFlag)
        return xlExcelText("ANN", "ANNULLED");
    if (flag & xlMemoFlag)
        return xlExcelText("MEM", "MEMO");
    if (flag & xlSkipFlag)
        return xlExcelText("SKIP");
    if (flag & xlDidNotFinishFlag)
        return xlExcelText("DNF", "DID NOT FINISHED");
    if (flag & xlDidNotStartFlag)
        return xlExcelText("DNS", "DID NOT STARTED");
    if (flag & xlDisqualifiedFlag)
        return xlExcelText("DSQ", "DISQUALIFIED");
    return QString();
}

// The status of a ranking row, empty when it is in the ranking.
QString xlRankingStatus(qint64 rankFlag)
{
    if (rankFlag & xlRankDisqualified)
        return xlExcelText("DSQ", "DISQUALIFIED");
    if (rankFlag & xlRankDeleted)
        return xlExcelText("DEL", "DELETED");
    if (rankFlag & xlRankDidNotFinish)
        return xlExcelText("DNF", "DID NOT FINISHED");
    if (rankFlag & xlRankDidNotStart)
        return xlExcelText("DNS", "DID NOT STARTED");
    return QString();
}

// The running two-track program, if any.
QObject *xlDualProgram(const RunningRace &race)
{
    if (QObject *dual = race.programObject(xlDualTimerKind))
        return dual;
    return race.programObject(xlParallelSlalomKind);
}

QString xlTrackColor(QObject *dual, int track)
{
    QString colour;
    QMetaObject::invokeMethod(dual, "getTrackColorString", Qt::DirectConnection, Q_RETURN_ARG(QString, colour),
                              Q_ARG(int, track));
    return colour;
}

} // namespace

// ---- the run of one operation ----

ExcelRun::ExcelRun(const char *operation)
    : m_operation(operation)
{
}

ExcelRun::~ExcelRun()
{
    if (m_waitShown && application)
        application->hideWaitPlease();
    if (m_owner)
        s_running = false;
}

bool ExcelRun::begin()
{
    if (s_running) {
        fail(QStringLiteral("another spreadsheet operation is under way"));
        return false;
    }
    m_race = application ? application->runningRace() : QSharedPointer<RunningRace>();
    if (!m_race) {
        fail(QStringLiteral("no race is open"));
        return false;
    }
    s_running = true;
    m_owner = true;
    return true;
}

void ExcelRun::showWait()
{
    if (application && !m_waitShown) {
        m_waitShown = true;
        application->showWaitPlease(false, true);
    }
}

bool ExcelRun::pump(const QObject *watched)
{
    QPointer<const QObject> guard(watched);
    Utils::processEvents(0, 0);
    if (watched && !guard) {
        fail(QStringLiteral("the list went away"));
        return false;
    }
    if (!application || application->runningRace() != m_race) {
        fail(QStringLiteral("the race was closed"));
        return false;
    }
    return true;
}

void ExcelRun::report(const std::exception &e, int line) const
{
    const QByteArray function = QByteArrayLiteral("Vq::Kov3::UI::Excel::") + m_operation;
    Exceptions::inlineExceptionHandler(e.what(), function.constData(), "LibExcel", quint64(line));
}

void ExcelRun::fail(const QString &why) const
{
    qWarning().noquote() << QStringLiteral("Excel::%1: %2").arg(QLatin1String(m_operation), why);
}

// ---- Excel ----

Excel::Excel(QObject *parent)
    : QObject(parent)
{
}

bool Excel::headerItems(QObject *form, const QString &listViewHeaderObjectName, QList<QObject *> &items)
{
    items.clear();
    if (!form || listViewHeaderObjectName.isEmpty())
        return false;
    // Declared items are children of their item in both trees; created ones
    // may only be child items, so both are searched.
    QObject *header = nullptr;
    QList<QObject *> queue{form};
    QSet<QObject *> seen{form};
    while (!queue.isEmpty() && !header) {
        QObject *object = queue.takeFirst();
        QList<QObject *> next = object->children();
        if (auto *item = qobject_cast<QQuickItem *>(object)) {
            const QList<QQuickItem *> childItems = item->childItems();
            for (QQuickItem *child : childItems)
                next.append(child);
        }
        for (QObject *child : std::as_const(next)) {
            if (!child || seen.contains(child))
                continue;
            seen.insert(child);
            if (child->objectName() == listViewHeaderObjectName) {
                header = child;
                break;
            }
            queue.append(child);
        }
    }
    if (!header)
        return false;
    QObject *row = nullptr;
    if (auto *item = qobject_cast<QQuickItem *>(header); item && !item->childItems().isEmpty())
        row = item->childItems().first();
    else if (!header->children().isEmpty())
        row = header->children().first();
    if (!row)
        return false;
    QList<QObject *> candidates;
    if (auto *item = qobject_cast<QQuickItem *>(row)) {
        const QList<QQuickItem *> childItems = item->childItems();
        for (QQuickItem *child : childItems)
            candidates.append(child);
    } else {
        candidates = row->children();
    }
    for (QObject *candidate : std::as_const(candidates)) {
        // Only header items take a column; a repeater or spacer does not.
        if (candidate && candidate->property("fieldName").isValid())
            items.append(candidate);
    }
    return true;
}

bool Excel::positiveWholeNumber(const QVariant &value, qint64 &number)
{
    constexpr qint64 Largest = std::numeric_limits<qint32>::max();
    switch (value.typeId()) {
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (!std::isfinite(d) || d != std::floor(d) || d < 1 || d > double(Largest))
            return false;
        number = qint64(d);
        return true;
    }
    case QMetaType::QString: {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (!ok || n < 1 || n > Largest)
            return false;
        number = n;
        return true;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const qint64 n = value.toLongLong();
        if (n < 1 || n > Largest)
            return false;
        number = n;
        return true;
    }
    default:
        return false;
    }
}

void Excel::writeDecimalCell(Workbook &document, int row, int column, const QString &text, QList<int> &columns)
{
    columns.append(column);
    if (text.isEmpty())
        return;
    QString literal = text.trimmed();
    // Inside a formula's string literal a quote is written twice.
    literal.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const QString formula = QStringLiteral("=SUBSTITUTE(SUBSTITUTE(\"%1\",\",\",MID(1/2,2,1)),\".\",MID(1/2,2,1))")
                                .arg(literal);
    document.writeFormula(row, column, formula, Workbook::Style::RightAligned, 0);
}

bool Excel::exportToExcelAthlete(const QVariantList &header, QObject *proxyModel, const QString &path)
{
    return xlRunExport("exportToExcelAthlete", proxyModel, path,
                     [&](Workbook &book, SortFilterProxyModel &model, ExcelRun &run) {
                         for (int c = 0; c < header.size(); ++c)
                             book.writeString(1, c + 1, header.at(c).toString());
                         for (int i = 0; i < model.count(); ++i) {
                             const QVariantMap row = model.getData(i);
                             const int r = i + 2;
                             const QVariant bib = excelValue(row, "BibNumber");
                             if (excelNonZero(bib))
                                 book.writeString(r, 1, excelNumberText(bib));
                             int column = 2;
                             for (const char *role : {"Surname", "Name", "AuxiliaryName", "Nation"}) {
                                 const QVariant value = excelValue(row, role);
                                 if (value.isValid())
                                     book.writeString(r, column, value.toString());
                                 ++column;
                             }
                             if (!xlPumpAfterRow(run, i, model))
                                 return false;
                         }
                         return true;
                     });
}

bool Excel::exportToExcelStartingList(QObject *form, const QString &listViewHeaderObjectName, QObject *proxyModel,
                                      const QString &path)
{
    return xlRunExport("exportToExcelStartingList", proxyModel, path,
                     [&](Workbook &book, SortFilterProxyModel &model, ExcelRun &run) {
                         QList<QObject *> items;
                         if (!headerItems(form, listViewHeaderObjectName, items)) {
                             run.fail(QStringLiteral("no header object \"%1\"").arg(listViewHeaderObjectName));
                             return false;
                         }
                         QSet<QString> fields;
                         for (int c = 0; c < items.size(); ++c) {
                             book.writeString(1, c + 1, items.at(c)->property("text").toString());
                             fields.insert(items.at(c)->property("fieldName").toString());
                         }
                         const bool pcOnline = run.race().programObject(xlPcOnlineKind) != nullptr;
                         const bool startColumns = fields.contains(QStringLiteral("StartTime")) && !pcOnline;
                         const bool surnames = fields.contains(QStringLiteral("Surname"));
                         const bool names = fields.contains(QStringLiteral("Name"));
                         const bool runs = fields.contains(QStringLiteral("Run"));
                         const bool gaps = fields.contains(QStringLiteral("Gap")) && !pcOnline;
                         const int runColumn = startColumns ? 7 : 5;
                         const QString dateFormat = application ? application->dateFormatString()
                                                                : QStringLiteral("dd/MM/yyyy");
                         for (int i = 0; i < model.count(); ++i) {
                             const QVariantMap row = model.getData(i);
                             const int r = i + 2;
                             book.writeString(r, 1, QString::number(i + 1));
                             const QVariant bib = excelValue(row, "BibNumber");
                             if (excelNonZero(bib))
                                 book.writeString(r, 2, excelNumberText(bib));
                             const QVariant surname = excelValue(row, "Surname");
                             if (surnames && surname.isValid())
                                 book.writeString(r, 3, surname.toString());
                             const QVariant name = excelValue(row, "Name");
                             if (names && name.isValid())
                                 book.writeString(r, 4, name.toString());
                             const QVariant start = excelValue(row, "StartTime");
                             if (startColumns && start.isValid()) {
                                 const QDateTime time = start.toDateTime();
                                 book.writeString(r, 5, time.toString(QStringLiteral("hh:mm:ss")));
                                 book.writeString(r, 6, time.toString(dateFormat));
                             }
                             const QVariant heat = excelValue(row, "Run");
                             if (runs && excelNonZero(heat))
                                 book.writeString(r, runColumn, excelNumberText(heat));
                             const QVariant gap = excelValue(row, "Gap");
                             if (gaps && gap.isValid()) {
                                 const QString text = xlGapText(gap.toDateTime());
                                 if (text.size() > 1)
                                     book.writeString(r, runColumn + 1, text);
                             }
                             if (!xlPumpAfterRow(run, i, model))
                                 return false;
                         }
                         return true;
                     });
}

bool Excel::exportToExcelRankings(const QVariantList &header, QObject *proxyModel, bool runVisible,
                                  bool existSpeed, bool existSpeedBase, bool existGap, bool groupVisible,
                                  const QString &path)
{
    return xlRunExport("exportToExcelRankings", proxyModel, path,
                     [&](Workbook &book, SortFilterProxyModel &model, ExcelRun &run) {
                         RunningRace &race = run.race();
                         const bool penalties = race.programObject(xlShowJumpingKind) != nullptr
                             || race.programObject(xlVintageCarsTrainingKind) != nullptr;
                         QObject *dual = xlDualProgram(race);

                         // The page names rank, bib, [heat], result and [gap]; the
                         // columns only this export writes get their own texts, so
                         // every column has its header over it.
                         int given = 0;
                         auto nextHeader = [&]() {
                             return given < header.size() ? header.at(given++).toString() : QString();
                         };
                         QStringList titles{nextHeader(), nextHeader()};
                         if (runVisible)
                             titles << nextHeader();
                         if (penalties)
                             titles << xlExcelText("Penalty");
                         titles << nextHeader();
                         if (existGap)
                             titles << nextHeader();
                         if (dual)
                             titles << xlExcelText("Track");
                         titles << xlExcelText("Name");
                         if (groupVisible)
                             titles << xlExcelText("Group");
                         for (int c = 0; c < titles.size(); ++c)
                             book.writeString(1, c + 1, titles.at(c));

                         for (int i = 0; i < model.count(); ++i) {
                             const QVariantMap row = model.getData(i);
                             const int r = i + 2;
                             const qint64 rankFlag = excelValue(row, "RankingFlag").toLongLong();
                             const bool out = rankFlag & xlRankOut;
                             const QVariant position = excelValue(row, "RankingPosition");
                             if (position.isValid())
                                 book.writeString(r, 1, position.toString());
                             const QVariant bib = excelValue(row, "BibNumber");
                             if (excelNonZero(bib))
                                 book.writeString(r, 2, excelNumberText(bib));
                             int c = 3;
                             if (runVisible) {
                                 const QVariant heat = excelValue(row, "Run");
                                 if (heat.isValid())
                                     book.writeString(r, c, excelNumberText(heat));
                                 ++c;
                             }
                             const QVariant penalty = excelValue(row, "Penalty");
                             if (penalties) {
                                 if (penalty.isValid() && !out)
                                     book.writeString(r, c,
                                                      DateTime::displayPenalty(double(std::llround(penalty.toDouble())),
                                                                               0x2000));
                                 ++c;
                             }
                             const QVariant netTime = excelValue(row, "NetTime");
                             const QString status = xlRankingStatus(rankFlag);
                             if (existSpeed) {
                                 if (penalty.isValid()) {
                                     if (!status.isEmpty())
                                         book.writeString(r, c, status);
                                     else if (existSpeedBase)
                                         book.writeString(r, c, QString::number(penalty.toDouble(), 'f', 3));
                                     else if (netTime.isValid())
                                         book.writeString(r, c, xlNetTimeText(netTime));
                                 }
                             } else if (netTime.isValid()) {
                                 if (!status.isEmpty()) {
                                     book.writeString(r, c, status);
                                 } else {
                                     QString text = xlNetTimeText(netTime);
                                     if (rankFlag & xlRankMissedGate)
                                         text += QLatin1Char('*');
                                     book.writeString(r, c, text);
                                 }
                             }
                             ++c;
                             if (existGap) {
                                 const QVariant gap = excelValue(row, "TimeGap");
                                 if (gap.isValid() && !out)
                                     book.writeString(r, c, DateTime::displayTimeGap(gap.toLongLong(), 0).trimmed());
                                 ++c;
                             }
                             if (dual) {
                                 const quint64 flag = excelValue(row, "Flag").toULongLong();
                                 if (flag & xlTrackRed)
                                     book.writeString(r, c, xlTrackColor(dual, 0));
                                 else if (flag & xlTrackBlue)
                                     book.writeString(r, c, xlTrackColor(dual, 1));
                                 ++c;
                             }
                             const QVariant surname = excelValue(row, "Surname");
                             const QVariant name = excelValue(row, "Name");
                             if (surname.isValid() || name.isValid())
                                 book.writeString(r, c, xlFullName(surname, name));
                             const QVariant group = excelValue(row, "GroupName");
                             if (groupVisible && group.isValid())
                                 book.writeString(r, c + 1, group.toString());
                             if (!xlPumpAfterRow(run, i, model))
                                 return false;
                         }
                         return true;
                     });
}

bool Excel::exportToExcelSimpleStopwatch(QObject *proxyModel, const QString &path)
{
    return xlRunExport("exportToExcelSimpleStopwatch", proxyModel, path,
                     [&](Workbook &book, SortFilterProxyModel &model, ExcelRun &run) {
                         RunningRace &race = run.race();
                         const bool speeds = race.isExistAverageSpeedLength();
                         // Without the simple stopwatch program no bibs are handled.
                         QObject *program = race.programObject(xlSimpleStopwatchKind);
                         const bool bibs = program && program->property("isHandleBibNumber").toBool();
                         const int count = model.count();
                         for (int i = count - 1, r = 1; i >= 0; --i, ++r) {
                             if (i >= model.count())
                                 continue;
                             const QVariantMap row = model.getData(i);
                             const QVariant channel = excelValue(row, "LogicalChannel");
                             if (channel.isValid()) {
                                 QString label = Utils::getLogicalChannelString(
                                     channel.toUInt(), excelValue(row, "EventFlag").toLongLong());
                                 const QVariant index = excelValue(row, "Index");
                                 if (channel.toULongLong() == xlStopChannel && excelNonZero(index))
                                     label += QLatin1Char(' ') + excelNumberText(index);
                                 book.writeString(r, 1, label);
                             }
                             const QVariant runTime = excelValue(row, "RunTime");
                             if (excelNonZero(runTime))
                                 book.writeString(r, 2, xlNetTimeText(runTime));
                             const QVariant lapTime = excelValue(row, "LapTime");
                             if (excelNonZero(lapTime))
                                 book.writeString(r, 3, xlNetTimeText(lapTime));
                             const QVariant gap = excelValue(row, "Gap");
                             if (excelNonZero(gap))
                                 book.writeString(r, 4, QLatin1Char('+') + xlNetTimeText(gap));
                             int n = 5;
                             for (const char *role : {"AverageSpeedStSp", "AverageSpeed"}) {
                                 const QVariant speed = excelValue(row, role);
                                 if (speeds && speed.isValid())
                                     book.writeString(r, n++, QString::number(speed.toDouble(), 'f', 3));
                             }
                             if (bibs) {
                                 const QVariant bib = excelValue(row, "Aux2");
                                 if (excelNonZero(bib))
                                     book.writeString(r, n, excelNumberText(bib));
                                 const QVariant surname = excelValue(row, "Surname");
                                 const QVariant name = excelValue(row, "Name");
                                 if (surname.isValid() || name.isValid())
                                     book.writeString(r, n + 1, xlFullName(surname, name));
                             }
                             if (!xlPumpAfterRow(run, i, model))
                                 return false;
                         }
                         return true;
                     });
}

bool Excel::exportToExcelEditEvents(QObject *proxyModel, const QString &path)
{
    return xlRunExport("exportToExcelEditEvents", proxyModel, path,
                     [&](Workbook &book, SortFilterProxyModel &model, ExcelRun &run) {
                         const bool showJumping = run.race().programObject(xlShowJumpingKind) != nullptr;
                         for (int i = 0; i < model.count(); ++i) {
                             const QVariantMap row = model.getData(i);
                             const int r = i + 1;
                             const quint64 flag = xlEventFlag(row);
                             xlWriteEventRowIndex(book, r, row);
                             if (excelNonZero(excelValue(row, "BibNumber")))
                                 book.writeString(r, 2, xlEditEventsStatus(row, flag));
                             xlWriteEventTime(book, r, 3, row);
                             xlWriteEventChannel(book, r, 4, row);
                             xlWriteEventPhysicalChannel(book, r, 5, row);
                             xlWriteEventRun(book, r, 6, row);
                             const QString keyboard = (flag & xlKeyboardFlag) ? QStringLiteral("*") : QString();
                             if (showJumping) {
                                 const QVariant heat = excelValue(row, "Run");
                                 if (heat.isValid())
                                     book.writeString(r, 7, heat.toLongLong() > 99 ? QStringLiteral("2")
                                                                                    : QStringLiteral("1"));
                                 book.writeString(r, 8, keyboard);
                             } else {
                                 book.writeString(r, 7, keyboard);
                             }
                             if (!xlPumpAfterRow(run, i, model))
                                 return false;
                         }
                         return true;
                     });
}

bool Excel::exportToExcelPcOnline(QObject *proxyModel, const QString &path)
{
    return xlRunExport("exportToExcelPcOnline", proxyModel, path,
                     [&](Workbook &book, SortFilterProxyModel &model, ExcelRun &run) {
                         const int count = model.count();
                         for (int i = count - 1, r = 1; i >= 0; --i, ++r) {
                             if (i >= model.count())
                                 continue;
                             const QVariantMap row = model.getData(i);
                             const quint64 flag = xlEventFlag(row);
                             xlWriteEventRowIndex(book, r, row);
                             book.writeString(r, 2, xlPcOnlineStatus(row, flag));
                             xlWriteEventTime(book, r, 3, row);
                             xlWriteEventChannel(book, r, 4, row);
                             xlWriteEventPhysicalChannel(book, r, 5, row);
                             xlWriteEventDate(book, r, 6, row);
                             xlWriteEventRun(book, r, 7, row);
                             if (flag & xlKeyboardFlag)
                                 book.writeString(r, 8, QStringLiteral("*"));
                             if (!xlPumpAfterRow(run, i, model))
                                 return false;
                         }
                         book.autosizeColumns();
                         return true;
                     });
}

bool Excel::exportToExcelPrintoutLimits(QObject *proxyModel, const QString &path)
{
    return xlRunExport("exportToExcelPrintoutLimits", proxyModel, path,
                     [&](Workbook &book, SortFilterProxyModel &model, ExcelRun &run) {
                         for (int i = 0; i < model.count(); ++i) {
                             const QVariantMap row = model.getData(i);
                             const int r = i + 1;
                             const quint64 flag = xlEventFlag(row);
                             xlWriteEventRowIndex(book, r, row);
                             book.writeString(r, 2, xlEventBibText(row, flag));
                             xlWriteEventTime(book, r, 3, row);
                             xlWriteEventDate(book, r, 4, row);
                             xlWriteEventChannel(book, r, 5, row);
                             xlWriteEventRun(book, r, 6, row);
                             book.writeString(r, 7, xlPrintoutStatus(flag));
                             if (flag & xlKeyboardFlag)
                                 book.writeString(r, 8, QStringLiteral("*"));
                             if (!xlPumpAfterRow(run, i, model))
                                 return false;
                         }
                         return true;
                     });
}

} // namespace Vq::Kov3::UI
