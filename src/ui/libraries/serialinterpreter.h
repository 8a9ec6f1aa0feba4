#pragma once

#include "climasample.h"
#include "lockeddeque.h"
#include "modemreplysource.h"
#include "serialenum.h"
#include "seriallists.h"
#include "serialrequest.h"

#include <boost/optional.hpp>

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QJsonArray>
#include <QSharedPointer>
#include <QString>

#include <functional>

namespace Vq::Kov3::UI {

class Serial;

// An event record of a peer, as the events model takes it.
struct SerialImportedEvent
{
    char selector = 0;
    uint bib = 0;
    uint run = 0;
    int logicalChannel = 0;
    qint64 ticks = 0;
    uint physicalChannel = 0;
    boost::optional<int> row;
    bool dated = false;         // a date came with the time (not the sign form)
    bool useCurrentRun = false; // the race's current run in place of run
};

// A settings record (DLE): its number, the four command characters and the ten value characters.
struct SerialSettingsCommand
{
    char id = 0;
    uint number = 0;
    QByteArray command;
    QByteArray value;
};

// An output or display command (DC3), its fields converted.
struct SerialOutputCommand
{
    char id = 0;
    char mode = 0;
    uint firstNumber = 0;
    uint firstChannel = 0;
    uint firstRun = 0;
    uint secondNumber = 0;
    uint secondChannel = 0;
    uint secondRun = 0;
    qint64 offset = 0;   // days and the signed time of day, in ticks
    qint64 interval = 0; // the refresh period, the peer's value times 10
    SerialPortInfo outputPort;
};

// What the interpreter needs beyond the link's byte queues: the open race,
// the program's state and the places its records go. The serial input
// worker gives the real one; tests and the fuzz target give their own.
class SerialInputTarget
{
public:
    virtual ~SerialInputTarget();

    // The application or the race is closing, or the worker is told to quit.
    virtual bool stopRequested() = 0;
    virtual bool hasRace() = 0;
    virtual bool weatherProbeInUse() { return false; }
    virtual void importEvent(const SerialImportedEvent &event) = 0;
    virtual void applySettings(const SerialSettingsCommand &command) = 0;
    // reply sends a field error reply of the record with that tag. True when
    // the pass over the port ends here.
    virtual bool outputCommand(const SerialOutputCommand &command, const SerialPortInfo &source,
                               const std::function<void(char tag)> &reply) = 0;
    virtual void queueRequest(const QSharedPointer<SerialRequest> &request) = 0;
    // A radio device's reply frame ('!' to CR); true when the device protocol took it.
    virtual bool btDeviceFrame(const QByteArray &frame, const QString &address)
    {
        Q_UNUSED(frame)
        Q_UNUSED(address)
        return false;
    }
    // The type of the race's modem (ModemEnum::ModemType) when it answers on
    // this port, else 0: there its reply keywords are recognised and go to
    // modemReply, beside the records of the port.
    virtual int modemTypeOn(const SerialPortInfo &port)
    {
        Q_UNUSED(port)
        return 0;
    }
    virtual void modemReply(const QByteArray &line, ModemReplySource &source)
    {
        Q_UNUSED(line)
        Q_UNUSED(source)
    }
    // The weather probe's samples.
    virtual void climaSample(const ClimaSample &sample) { Q_UNUSED(sample) }
    virtual void snowTemperatureSample(double value) { Q_UNUSED(value) }
    // Waits at most ms for more input of the port; false when no more can
    // come (the fuzz target never waits).
    virtual bool waitForInput(const SerialPortInfo &port, int ms);
    // The pause after a lead byte that lets the rest of a record arrive.
    virtual void pause(int ms);
    // A display clock message (Type "Sema", "SemaACK" or "SemaError") read on port.
    virtual void clockMessage(const QString &type, const QString &section, const QString &id,
                              const QJsonArray &data, const SerialPortInfo &port);
    // A JSON list frame of the open race, handed to its receiver; true when
    // it was applied (or is of a kind nobody takes), so that it may be
    // acknowledged. False leaves the peer to send it again.
    virtual bool jsonFrame(const QString &type, const QString &section, const QString &id, const QJsonArray &data,
                           const SerialPortInfo &port);

    // ---- list uploads: each list whole, applied in one transaction; false stores nothing ----
    virtual int programKind() { return 0; }
    virtual bool applyAthleteList(const QList<SerialUploadedAthlete> &athletes);
    virtual bool applyGroupList(const QList<SerialUploadedRange> &ranges);
    virtual bool applyStartList(const SerialStartListUpload &upload);
    // The start lists of one run, or all of them for run 0.
    virtual void clearStartLists(uint run) { Q_UNUSED(run) }
    virtual bool applySwimmingHeat(const SerialSwimmingHeat &heat);
    // A line for the printer, its own CR LF included.
    virtual void printLine(const QByteArray &line) { Q_UNUSED(line) }
    // The operator's one-line message and the info bar.
    virtual void formMessage(const QString &text) { Q_UNUSED(text) }
    virtual void infoMessage(const QString &text, int ms, const QString &color);
};

// The byte-level reader of what peers send on a serial-type port: lead
// bytes, record headers, fields and the error replies, and the records of
// events, settings, output commands and requests. It reads one port's queue
// of the serial link one byte at a time; a record whose bytes stop coming
// ends after a time-out, so no peer can hold the reader.
class SerialInterpreter
{
    // The list readers' messages keep the worker's context, where lupdate files them.
    Q_DECLARE_TR_FUNCTIONS(SerialPathFinder)

public:
    enum class Read { Ok, Restart, Failed, Stopped };
    // What a field may hold besides digits and blanks.
    enum class Chars { Digits, Letters, Signed };

    static constexpr int FieldSize = 256;
    // Single positions (headers, lines): the wait for a missing byte.
    static constexpr int PositionWaitMs = 300;
    // Fields: the wait for the next byte before the record ends with the field's error reply.
    static constexpr int FieldWaitMs = 1000;
    static constexpr int MaxLinePosition = 253;
    // A radio device's frame: the wait for each byte, and the longest frame kept.
    static constexpr int BtFrameWaitMs = 3000;
    static constexpr int MaxBtFrame = 254;

    SerialInterpreter(Serial &serial, SerialInputTarget &target);

    // One pass over the port's queue: every record that is there.
    void servePort(const SerialPortInfo &port);

    static bool isRestartByte(char byte);
    bool isLeadByte(char byte, const SerialPortInfo &port) const;
    // The next lead byte of the port's queue, dropping all others; 0 when the queue is empty.
    char readLeadByte(const SerialPortInfo &port);
    void dispatch(char lead, const SerialPortInfo &port);

    Read readHeader(const SerialPortInfo &port, char &id);
    Read readField(const SerialPortInfo &port, int length, Chars chars, char id, uint number, char tag);
    void replyRecord(const SerialPortInfo &port, char id, uint number, char tag);

    void parseEvent(const SerialPortInfo &port, uint physicalChannel, bool esc);
    void readZelkLine(const SerialPortInfo &port);
    void readSettings(const SerialPortInfo &port);
    void readOutputCommand(const SerialPortInfo &port);
    void readEventRequest(const SerialPortInfo &port);
    void readStatusRequest(const SerialPortInfo &port);
    void readGroupsRequest(const SerialPortInfo &port);
    void readCancelRequest(const SerialPortInfo &port);
    // A radio device's frame after its '!'; false when it did not end with CR.
    bool readBtFrame(const SerialPortInfo &port);
    // The weather station's line after STX and the snow probe's after 'V'.
    void readClimaLine(const SerialPortInfo &port);
    void readSnowProbeLine(const SerialPortInfo &port);
    // A probe line up to CR LF, read one position at a time; its comma-separated
    // fields, or none when the line did not end with CR LF.
    QList<QByteArray> readProbeFields(const SerialPortInfo &port);
    // Reads count bytes of the port into buffer, waiting at most ticks × 10 ms
    // for each one; every reader of the interpreter waits through it. 0 when all came; TimedOut when one did not come in time
    // (at once on the text-file port, whose bytes are all queued already);
    // -1 when the reader is told to stop, or in mode TimedFirstEmpty at the
    // first byte that is not there yet.
    static constexpr int TimedOut = 0x8000;
    static constexpr int TimedFirstEmpty = 2;
    int readTimed(const SerialPortInfo &port, char *buffer, int count, int ticks, int mode = 0);
    // A modem reply after its lead byte: the keyword is matched byte by byte;
    // a recognised one goes to the target with the rest of its line.
    void readModemReply(const SerialPortInfo &port, char lead);
    // The reply keywords, in the order they are matched.
    static const char *const ModemKeywords[];
    static constexpr int ModemMaxKeyword = 12;
    // One line of the modem (mode 0: up to its CR) or all it sends until it
    // is quiet (mode 1), each byte waited for at most 1 s; line ends before
    // the text are skipped.
    QByteArray readModemLine(const SerialPortInfo &port, int mode);
    static constexpr int ModemByteTicks = 100;
    static constexpr int ModemMaxLine = 255;
    // A JSON frame (TAB ... STX): handed on by its Type and acknowledged.
    void readJsonFrame(const SerialPortInfo &port);
    static constexpr int JsonByteWaitMs = 100;
    static constexpr int JsonBluetoothByteWaitMs = 300;
    static constexpr qsizetype DefaultMaximumJsonFrame = 8 * 1024 * 1024;
    void setMaximumJsonFrame(qsizetype bytes) { m_maximumJsonFrame = bytes; }

    // ---- list uploads, print lines and swimming heat lines ----
    // A list upload reads one byte at a time, waiting at most this for it;
    // this many reads in a row without what it waits for end it.
    static constexpr int ListByteWaitMs = 200;
    static constexpr int ListMaxEmptyReads = 199;
    static constexpr int ListMaxToken = 254;
    static constexpr int MaxSwimmingRecord = 254;
    // The '$' keywords: uploads and the start-list clearing.
    void readDollar(const SerialPortInfo &port);
    void clearStartLists(const SerialPortInfo &port, const QByteArray &token);
    bool receiveRunners(const SerialPortInfo &port);
    bool receiveGroups(const SerialPortInfo &port);
    bool receiveList(const SerialPortInfo &port);
    bool receiveListSwimmming(const SerialPortInfo &port);
    // Applies a swimming heat line; its run, or 0 when it is not accepted.
    uint parseSwimmingHeat(const QByteArray &text, bool live);
    void readPrintLine(const SerialPortInfo &port);
    void readSwimmingHeatLine(const SerialPortInfo &port);

    const char *field() const { return m_field; }
    const LockedDeque<char> &recordLog() const { return m_log; }
    bool passEnded() const { return m_passEnded; }

private:
    enum class ListRead { Byte, Empty, Stopped };
    ListRead listByte(const SerialPortInfo &port, char &byte);
    // Reads until a byte that starts an item; Empty after too many reads without one.
    ListRead listItemStart(const SerialPortInfo &port, const std::function<bool(char)> &starts, char &first);
    // The token that first starts; cut is set when empty reads ended it.
    ListRead listToken(const SerialPortInfo &port, char first, bool printable, QByteArray &token, bool &cut);
    void listFailure(const SerialPortInfo &port, const QString &text);
    void listProgress(const SerialPortInfo &port, const QString &text, int ms);

    friend class InterpreterModemSource;
    // A byte of the port, waiting at most waitMs for it; false when none came.
    // Readers go through readTimed, which also tells a time-out from a stop.
    bool nextByte(const SerialPortInfo &port, char &byte, int waitMs);
    // The field as an unsigned number ("%u" on digits and blanks); false without digits.
    bool fieldNumber(uint &value) const;
    bool fieldNumber(qulonglong &value) const;
    bool replyPortOf(char letter, const SerialPortInfo &source, SerialPortInfo &out) const;

    Serial &m_serial;
    SerialInputTarget &m_target;
    LockedDeque<char> m_log;
    char m_field[FieldSize] = {};
    bool m_passEnded = false;
    qsizetype m_maximumJsonFrame = DefaultMaximumJsonFrame;
};

} // namespace Vq::Kov3::UI
