// The list uploads of the serial input ('$' keywords), the lines to print (EM)
// and the swimming heat lines (CAN). Every upload is collected first and
// handed to the race at its end marker: a peer that stops half-way, or a
// field that is wrong, leaves the stored lists as they were.
#include "seriallists.h"

#include "datetime.h"
#include "serial.h"
#include "serialinterpreter.h"
#include "vqexception.h"

#include <QCoreApplication>
#include <QDebug>

#include <cstdio>

namespace Vq::Kov3::UI {

namespace {

const QString ListGreen = QStringLiteral("#007743");
const QString ListRed = QStringLiteral("#d12f2f");

bool listIsAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool listIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool listIsPrintable(char c)
{
    return c >= 0x20 && c <= 0x7E;
}

// The leading digits of the field cut to width ("%u"); 0 without digits.
uint listNumber(const QByteArray &token, int width)
{
    qulonglong value = 0;
    const QByteArray cut = token.left(width);
    for (char c : cut) {
        if (!listIsDigit(c))
            break;
        value = value * 10 + qulonglong(c - '0');
    }
    return uint(value);
}

QString listFormat(const char *format, uint a, uint b = 0)
{
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return QString::fromLatin1(text);
}

} // namespace

// ---- shared helpers ----

bool parseSwimmingHeatFields(const QByteArray &line, SerialSwimmingHeat &heat)
{
    const QList<QByteArray> fields = line.split(',');
    if (fields.size() < 16)
        return false;
    // A field that does not convert counts as 0; letters are their field's first character.
    const auto number = [&fields](int i) {
        const QByteArray text = fields.at(i).trimmed();
        bool ok = false;
        const qulonglong value = text.toULongLong(&ok, 10);
        return ok ? value : 0ULL;
    };
    const auto letter = [&fields](int i) { return fields.at(i).isEmpty() ? char(0) : fields.at(i).at(0); };
    const qulonglong run = number(0);
    const qulonglong heatNumber = number(1);
    const qulonglong laps = number(2);
    if (run < 1 || run > 999 || heatNumber >= 200 || laps > 61440)
        return false;
    bool anyBib = false;
    for (int lane = 0; lane < 10; ++lane) {
        const qulonglong bib = number(6 + lane);
        if (bib > 29999)
            return false;
        anyBib = anyBib || bib != 0;
        heat.laneBibs[lane] = uint(bib);
    }
    if (!anyBib)
        return false;
    heat.run = uint(run);
    heat.heat = uint(heatNumber);
    heat.totalLaps = uint(laps);
    heat.event = letter(3);
    heat.sex = letter(4);
    heat.style = letter(5);
    return true;
}

QString serialUploadDateError(uint day, uint month, uint year)
{
    static constexpr uint MonthDays[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day == 0 || day >= 32)
        return QStringLiteral(" Day not valid !");
    if (month == 0 || month >= 13)
        return QStringLiteral(" Month not valid !");
    if (year < 1999 || year > 2100)
        return QStringLiteral(" Year not valid !");
    if (day > MonthDays[month] || (month == 2 && year % 4 != 0 && day > 28))
        return QStringLiteral(" Day not valid !");
    return QString();
}

QDateTime serialUploadStartTime(qint64 dateTicks, qint64 timeTicks)
{
    const qint64 ms = (dateTicks + timeTicks) / 50;
    // The ticks count wall-clock time: the local clock must show them as they are.
    const QDateTime wall = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    return QDateTime(wall.date(), wall.time(), Qt::LocalTime);
}

void SerialInputTarget::infoMessage(const QString &, int, const QString &)
{
}

bool SerialInputTarget::jsonFrame(const QString &, const QString &, const QString &, const QJsonArray &,
                                  const SerialPortInfo &)
{
    return true;
}

bool SerialInputTarget::applyAthleteList(const QList<SerialUploadedAthlete> &)
{
    return false;
}

bool SerialInputTarget::applyGroupList(const QList<SerialUploadedRange> &)
{
    return false;
}

bool SerialInputTarget::applyStartList(const SerialStartListUpload &)
{
    return false;
}

bool SerialInputTarget::applySwimmingHeat(const SerialSwimmingHeat &)
{
    return true;
}

// ---- reading rules of the uploads ----

SerialInterpreter::ListRead SerialInterpreter::listByte(const SerialPortInfo &port, char &byte)
{
    switch (readTimed(port, &byte, 1, ListByteWaitMs / 10)) {
    case 0:
        break;
    case TimedOut:
        return ListRead::Empty;
    default:
        return ListRead::Stopped;
    }
    // A NUL is never part of anything.
    return byte == 0 ? ListRead::Empty : ListRead::Byte;
}

SerialInterpreter::ListRead SerialInterpreter::listItemStart(const SerialPortInfo &port,
                                                             const std::function<bool(char)> &starts, char &first)
{
    for (int reads = 0; reads < ListMaxEmptyReads; ++reads) {
        const ListRead read = listByte(port, first);
        if (read == ListRead::Stopped)
            return read;
        if (read == ListRead::Byte && starts(first))
            return read;
    }
    return ListRead::Empty;
}

SerialInterpreter::ListRead SerialInterpreter::listToken(const SerialPortInfo &port, char first, bool printable,
                                                         QByteArray &token, bool &cut)
{
    token = QByteArray(1, first);
    cut = false;
    int empty = 0;
    while (token.size() < ListMaxToken) {
        char byte = 0;
        const ListRead read = listByte(port, byte);
        if (read == ListRead::Stopped)
            return read;
        if (read == ListRead::Empty) {
            if (++empty >= ListMaxEmptyReads) {
                cut = true;
                break;
            }
            continue;
        }
        empty = 0;
        if (!(printable ? listIsPrintable(byte) : listIsAlnum(byte)))
            break; // the byte that ends a token is not kept
        token += byte;
    }
    return ListRead::Byte;
}

void SerialInterpreter::listFailure(const SerialPortInfo &port, const QString &text)
{
    m_target.infoMessage(text, 3000, ListRed);
    m_serial.clearInput(port.index);
}

void SerialInterpreter::listProgress(const SerialPortInfo &port, const QString &text, int ms)
{
    // The text-file import goes without the green reports.
    if (port.type != SerialEnum::SER_VIRTUAL)
        m_target.infoMessage(text, ms, ListGreen);
}

// ---- the '$' keywords ----

void SerialInterpreter::readDollar(const SerialPortInfo &port)
{
    QByteArray token;
    bool cut = false;
    if (listToken(port, '$', false, token, cut) == ListRead::Stopped)
        return;
    // Compared over each keyword's own length.
    const auto is = [&token](const char *keyword) { return token.startsWith(keyword); };
    bool (SerialInterpreter::*upload)(const SerialPortInfo &) = nullptr;
    const char *name = nullptr;
    const bool swimming = m_target.programKind() == 5;
    if (is("$STARTL")) {
        upload = &SerialInterpreter::receiveRunners;
        name = "Vq::Kov3::UI::SerialPathFinder::receiveRunners";
    } else if (is("$STARTG")) {
        if (swimming) {
            replyRecord(port, ' ', 0, 'M');
            return;
        }
        upload = &SerialInterpreter::receiveGroups;
        name = "Vq::Kov3::UI::SerialPathFinder::receiveGroups";
    } else if (is("$CLEAR")) {
        clearStartLists(port, token);
        return;
    } else if (is("$STARTA") || is("$STARTP")) {
        upload = swimming ? &SerialInterpreter::receiveListSwimmming : &SerialInterpreter::receiveList;
        name = swimming ? "Vq::Kov3::UI::SerialPathFinder::receiveListSwimmming"
                        : "Vq::Kov3::UI::SerialPathFinder::receiveList";
    } else {
        return;
    }
    // The upload reads its header itself: the keyword and the byte that ended it go back.
    m_serial.ungetBytes(port.index, m_log, 8);
    bool done = false;
    try {
        done = (this->*upload)(port);
    } catch (const std::exception &e) {
        Exceptions::inlineExceptionHandler(e.what(), name, __FILE__, __LINE__);
    }
    if (!done)
        replyRecord(port, ' ', 0, 'M');
}

void SerialInterpreter::clearStartLists(const SerialPortInfo &port, const QByteArray &token)
{
    if (m_target.programKind() == 5 || token.size() < 7 || token.at(6) != 'M') {
        replyRecord(port, ' ', 0, 'M');
        return;
    }
    // "$CLEAR", 'M', then the run's digits (none: every run).
    qulonglong run = 0;
    for (char c : token.mid(7)) {
        if (!listIsDigit(c))
            break;
        run = qMin<qulonglong>(run * 10 + qulonglong(c - '0'), 1000000);
    }
    if (run == 255) {
        replyRecord(port, ' ', 0, 'M');
        return;
    }
    m_target.clearStartLists(uint(run));
    if (port.type != SerialEnum::SER_VIRTUAL) {
        const QString text = run != 0 ? tr("Start list run %1 cleared!").arg(run).left(63)
                                      : tr("Start lists cleared!");
        m_target.infoMessage(text, 1500, ListGreen);
    }
}

// ---- competitor list ----

bool SerialInterpreter::receiveRunners(const SerialPortInfo &port)
{
    int phase = 1;
    int position = 0;
    uint counter = 0;
    SerialUploadedAthlete pending;
    QByteArray surname;
    QList<SerialUploadedAthlete> athletes;
    // A record without a first name of its own: its surname token may hold both.
    const auto storePending = [&] {
        const int blank = surname.indexOf(' ');
        SerialUploadedAthlete athlete = pending;
        if (blank >= 0) {
            const QString first = QString::fromLatin1(surname.mid(blank + 1));
            if (first.isEmpty()) {
                athlete.name = QString::fromLatin1(surname.left(blank));
            } else {
                athlete.surname = QString::fromLatin1(surname.left(blank));
                athlete.name = first;
            }
        } else {
            athlete.name = QString::fromLatin1(surname).replace(QLatin1Char('_'), QLatin1Char(' '));
        }
        athletes.append(athlete);
    };
    const auto starts = [](char c) { return c == '$' || listIsAlnum(c); };
    for (;;) {
        char first = 0;
        QByteArray token;
        bool cut = false;
        if (listItemStart(port, starts, first) != ListRead::Byte
            || listToken(port, first, true, token, cut) == ListRead::Stopped) {
            m_target.formMessage(tr("Serial communication Time Out"));
            listFailure(port, tr("UPLOAD COMPETITOR LIST ERROR"));
            return false;
        }
        if (first == '$') {
            if (phase == 1) {
                if (token.left(7) == "$STARTL") {
                    phase = 2;
                    counter = 0;
                    position = 0;
                    athletes.clear();
                    listProgress(port, tr("START COMPETITOR LIST UPLOAD"), 3000);
                }
                continue;
            }
            if (position == 3 && counter > 0) {
                storePending();
                position = 0;
            }
            if (token == "$STOPL") {
                if (!m_target.applyAthleteList(athletes)) {
                    listFailure(port, tr("UPLOAD COMPETITOR LIST ERROR"));
                    return false;
                }
                listProgress(port, tr("END COMPETITOR LIST UPLOAD"), 3000);
                listProgress(port, tr("%1 ATHLETES RECEIVED").arg(counter), 3000);
                return true;
            }
            continue;
        }
        if (phase == 1)
            continue;
        const bool digit = listIsDigit(first);
        if (position == 0 || (position == 3 && digit)) {
            if (position == 3 && counter != 0)
                storePending();
            position = 0;
            if (!digit)
                continue;
            ++counter;
            m_target.formMessage(listFormat("Record N.= %u", counter));
            pending = SerialUploadedAthlete();
            surname.clear();
            pending.bib = listNumber(token, 5);
            position = 1;
        } else if (position == 1) {
            const QByteArray nation = token.left(3);
            pending.nation = nation == "XXX" || nation == "xxx" ? QString() : QString::fromLatin1(nation);
            position = 2;
        } else if (position == 2) {
            surname = token;
            position = 3;
        } else {
            // A first name of its own; a record of bib 0 with one is dropped.
            if (pending.bib != 0) {
                SerialUploadedAthlete athlete = pending;
                athlete.surname = QString::fromLatin1(surname);
                athlete.name = QString::fromLatin1(token).replace(QLatin1Char('_'), QLatin1Char(' '));
                athletes.append(athlete);
            }
            position = 0;
        }
    }
}

// ---- group list ----

bool SerialInterpreter::receiveGroups(const SerialPortInfo &port)
{
    int phase = 1;
    int position = -1;
    uint group = 0;
    uint from = 0;
    int ranges = 0;
    QList<SerialUploadedRange> list;
    const auto fail = [&](const QString &form) {
        m_target.formMessage(form);
        listFailure(port, tr("UPLOAD GROUP ERROR"));
        return false;
    };
    // The ends that keep what was read so far.
    const auto finish = [&] {
        if (!m_target.applyGroupList(list)) {
            listFailure(port, tr("UPLOAD GROUP ERROR"));
            return false;
        }
        return true;
    };
    const auto starts = [](char c) { return c == '$' || c == 'D' || c == 'G' || c == 'M' || listIsDigit(c); };
    for (;;) {
        char first = 0;
        if (listItemStart(port, starts, first) != ListRead::Byte)
            return fail(tr("Serial reception Time Out"));
        if (first == 'G') {
            // A group item by itself: no token follows.
            if (phase == 2)
                position = 0;
            continue;
        }
        QByteArray token;
        bool cut = false;
        if (listToken(port, first, false, token, cut) == ListRead::Stopped)
            return fail(tr("Serial reception Time Out"));
        if (first == '$') {
            if (phase == 1) {
                if (token.left(7) != "$STARTG")
                    return fail(tr("Protocol error"));
                phase = 2;
                list.clear();
                listProgress(port, tr("START GROUP UPLOAD"), 1500);
                continue;
            }
            if (token.left(6) == "$STOPG") {
                if (!finish())
                    return false;
                listProgress(port, tr("END GROUP UPLOAD"), 1500);
                return true;
            }
            if (cut)
                return finish();
            continue;
        }
        if (phase == 1 || !listIsDigit(first))
            continue;
        switch (position) {
        case 0:
            group = listNumber(token, 3);
            ranges = 0;
            if (group == 0) {
                m_target.formMessage(tr("Group not valid!"));
                return finish();
            }
            position = 1;
            break;
        case 1:
            from = listNumber(token, 5);
            if (from == 0) {
                m_target.formMessage(tr("Group structure error") + QStringLiteral("\r\n")
                                     + tr("data not valid!") + QStringLiteral("\r\n"));
                return finish();
            }
            position = 2;
            break;
        case 2: {
            const uint to = listNumber(token, 5);
            if (to == 0)
                return fail(tr("Group structure error ") + tr("data not valid      !"));
            ++ranges;
            m_target.formMessage(QStringLiteral("Group N.%1 #%2 from %3 to %4").arg(group).arg(ranges).arg(from).arg(to));
            SerialUploadedRange range;
            range.groupIndex = group - 1;
            range.subGroupIndex = uint(ranges - 1);
            range.name = tr("Group") + QLatin1Char(' ') + QString::number(group);
            range.from = from;
            range.to = to;
            list.append(range);
            position = 1;
            break;
        }
        default:
            return fail(tr("Group not valid!"));
        }
    }
}

// ---- plain and autostart start lists ----

bool SerialInterpreter::receiveList(const SerialPortInfo &port)
{
    int phase = 1;
    SerialStartListUpload upload;
    bool runHeaderSeen = false;
    bool expectingRun = false;
    uint run = 0;
    int counter = 0;
    bool dateMode = false;
    int field = 0;
    uint day = 0, month = 0;
    qint64 date = 0;
    bool dateGiven = false;
    qint64 time = 0;
    bool hourGiven = false;
    uint bib = 0;
    bool bibGiven = false;
    const QString error = tr("UPLOAD START LIST ERROR");
    const auto fail = [&](const QString &form) {
        m_target.formMessage(form);
        listFailure(port, error);
        return false;
    };
    const auto fieldError = [&](const QString &text) {
        m_target.formMessage(text);
        listFailure(port, error);
        m_target.infoMessage(QStringLiteral("Record %1 not valid").arg(counter), 1500, ListRed);
        return false;
    };
    const auto store = [&](const boost::optional<QDateTime> &startTime) {
        ++counter;
        if (port.type == SerialEnum::SER_VIRTUAL && !upload.replacedRuns.contains(run))
            upload.replacedRuns.append(run);
        upload.entries.append(SerialUploadedStart {run, bib, startTime});
    };
    const auto starts = [](char c) { return c == '$' || c == 'D' || c == 'G' || c == 'M' || listIsDigit(c); };
    for (;;) {
        char first = 0;
        QByteArray token;
        bool cut = false;
        if (listItemStart(port, starts, first) != ListRead::Byte
            || listToken(port, first, false, token, cut) == ListRead::Stopped)
            return fail(tr("Serial reception Time Out"));
        if (phase == 1) {
            if (first != '$')
                continue;
            if (token.startsWith("$CLEAR")) {
                clearStartLists(port, token);
            } else if (token.left(7) == "$STARTP" || token.left(7) == "$STARTA") {
                phase = 2;
                upload.autostart = token.at(6) == 'A';
                listProgress(port, upload.autostart ? tr("START AUTOSTART LIST UPLOAD") : tr("START LIST UPLOAD"),
                             3000);
            } else {
                return fail(tr("Protocol error"));
            }
            continue;
        }
        if (first == '$') {
            if (token.left(6) == (upload.autostart ? "$STOPA" : "$STOPP")) {
                if (!m_target.applyStartList(upload)) {
                    listFailure(port, error);
                    return false;
                }
                listProgress(port,
                             upload.autostart ? tr("END AUTOSTART LIST UPLOAD") : tr("END START LIST UPLOAD"),
                             3000);
                return true;
            }
            continue;
        }
        if (first == 'M') {
            if (token.size() < 2 || (token.at(1) != 'S' && token.at(1) != 'G'))
                return fail(tr("Run number not valid!"));
            counter = 0;
            expectingRun = true;
            continue;
        }
        if (first == 'D') {
            if (!upload.autostart)
                continue;
            if (!token.startsWith("DATE"))
                return fieldError(QStringLiteral(" Day number noy valid !"));
            dateMode = true;
            field = 0;
            continue;
        }
        if (!listIsDigit(first))
            continue;
        const uint v = listNumber(token, 5);
        if (expectingRun) {
            m_target.formMessage(listFormat("Run    N.= %3u", v));
            if (v < 1 || v > 999)
                return fail(tr("Run number not valid!"));
            run = v;
            runHeaderSeen = true;
            expectingRun = false;
            continue;
        }
        if (!runHeaderSeen)
            return fail(tr("Run number not valid!"));
        if (dateMode) {
            if (field == 0) {
                if (v >= 32)
                    return fieldError(QStringLiteral(" Day number noy valid !"));
                day = v;
                field = 1;
            } else if (field == 1) {
                if (v >= 13)
                    return fieldError(QStringLiteral(" Month not valid !"));
                month = v;
                field = 2;
            } else {
                const QString wrong = serialUploadDateError(day, month, v);
                if (!wrong.isEmpty())
                    return fieldError(wrong);
                date = DateTime::fromDateParts({day, month, v});
                dateGiven = true;
                dateMode = false;
                field = 0;
            }
            continue;
        }
        switch (field) {
        case 0:
            if (v == 0)
                return fieldError(QStringLiteral("BibNumber not valid"));
            bib = v;
            if (!upload.autostart) {
                store(boost::none);
                m_target.formMessage(listFormat("Start = %d Number = %5u", uint(counter), bib));
            } else {
                bibGiven = true;
                field = 1;
            }
            break;
        case 1:
            if (v >= 24)
                return fieldError(QStringLiteral("Hour not valid !"));
            time = qint64(v) * 180000000LL;
            hourGiven = true;
            field = 2;
            break;
        case 2:
            if (v >= 60)
                return fieldError(QStringLiteral("Minutes not valid !"));
            time += qint64(v) * 3000000LL;
            field = 3;
            break;
        case 3:
            if (v >= 60)
                return fieldError(QStringLiteral("Seconds not valid  !"));
            time += qint64(v) * 50000LL;
            field = 4;
            break;
        default:
            if (v >= 10000 || !hourGiven || !dateGiven)
                return fieldError(QStringLiteral("1/10000 not valid !      "));
            if (!bibGiven)
                return fieldError(QStringLiteral("BibNumber not valid"));
            field = 0;
            store(serialUploadStartTime(date, time + qint64(v) * 5));
            m_target.formMessage(listFormat("Start = %d  Number = %5u", uint(counter), bib));
            hourGiven = false;
            bibGiven = false;
            break;
        }
    }
}

// ---- swimming start list ----

bool SerialInterpreter::receiveListSwimmming(const SerialPortInfo &port)
{
    int phase = 1;
    QList<SerialSwimmingHeat> heats;
    const QString error = tr("UPLOAD START LIST ERROR");
    const auto fail = [&](const QString &form) {
        m_target.formMessage(form);
        listFailure(port, error);
        return false;
    };
    const auto starts = [](char c) { return c == '$' || c == 'D' || c == 'G' || c == 'M' || listIsDigit(c); };
    for (;;) {
        char first = 0;
        if (listItemStart(port, starts, first) != ListRead::Byte)
            return fail(tr("Serial reception Time Out"));
        if (first == '$') {
            QByteArray token;
            bool cut = false;
            if (listToken(port, first, false, token, cut) == ListRead::Stopped)
                return fail(tr("Serial reception Time Out"));
            if (phase == 1) {
                if (token.left(7) != "$STARTP")
                    return fail(tr("Serial reception Time Out"));
                phase = 2;
                listProgress(port, tr("START LIST UPLOAD"), 1500);
            } else if (token.left(6) == "$STOPP") {
                for (const SerialSwimmingHeat &heat : std::as_const(heats)) {
                    if (!m_target.applySwimmingHeat(heat)) {
                        listFailure(port, error);
                        return false;
                    }
                }
                listProgress(port, tr("END START LIST UPLOAD"), 3000);
                return true;
            }
            continue;
        }
        if (phase == 1 || !listIsDigit(first))
            continue;
        // The record runs to CR; commas belong to it.
        QByteArray record(1, first);
        for (;;) {
            char byte = 0;
            const ListRead read = listByte(port, byte);
            if (read == ListRead::Stopped)
                return fail(tr("Serial reception Time Out"));
            if (read == ListRead::Empty || byte == '\r' || record.size() >= MaxSwimmingRecord)
                break;
            record += byte;
        }
        SerialSwimmingHeat heat;
        if (!parseSwimmingHeatFields(record, heat))
            return fail(tr("Error received data"));
        heats.append(heat);
    }
}

uint SerialInterpreter::parseSwimmingHeat(const QByteArray &text, bool live)
{
    Q_UNUSED(live)
    if (m_target.stopRequested())
        return 0;
    SerialSwimmingHeat heat;
    if (!parseSwimmingHeatFields(text, heat) || !m_target.applySwimmingHeat(heat))
        return 0;
    return heat.run;
}

// ---- print lines and swimming heat lines ----

void SerialInterpreter::readPrintLine(const SerialPortInfo &port)
{
    QByteArray line;
    for (int pos = 0; pos < MaxLinePosition; ++pos) {
        char byte = 0;
        if (readTimed(port, &byte, 1, PositionWaitMs / 10) != 0)
            return;
        if (!listIsPrintable(byte) && byte != '\r' && !(byte == '\n' && line.endsWith('\r'))) {
            if (isRestartByte(byte))
                m_serial.ungetChar(port.index, byte);
            return;
        }
        line += byte;
        if (line.endsWith("\r\n")) {
            m_target.printLine(line);
            return;
        }
    }
}

void SerialInterpreter::readSwimmingHeatLine(const SerialPortInfo &port)
{
    QByteArray line;
    bool interrupted = true;
    for (int pos = 1; pos < MaxLinePosition; ++pos) {
        char byte = 0;
        if (readTimed(port, &byte, 1, PositionWaitMs / 10) != 0)
            break;
        if (byte == '\r') {
            interrupted = false;
            break;
        }
        if (!listIsPrintable(byte)) {
            if (isRestartByte(byte))
                m_serial.ungetChar(port.index, byte);
            break;
        }
        line += byte;
    }
    if (interrupted || m_target.stopRequested()) {
        replyRecord(port, ' ', 0, '1');
        return;
    }
    const uint run = parseSwimmingHeat(line, true);
    if (run != 0)
        m_target.infoMessage(tr("UPLOAD RACE Nr.%1").arg(run), 1500, ListGreen);
    else
        m_target.infoMessage(tr("UPLOAD START LIST ERROR"), 1500, ListRed);
}

} // namespace Vq::Kov3::UI
