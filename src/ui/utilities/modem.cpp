#include "modem.h"

#include "application.h"
#include "datetime.h"
#include "modemreplysource.h"
#include "printer.h"
#include "runningrace.h"
#include "serial.h"
#include "systemhw.h"
#include "timersoftware.h"
#include "utils.h"

#include <QDebug>
#include <QMetaObject>
#include <QRegularExpression>
#include <QThread>

#include <cstdio>

namespace Vq::Kov3::UI {

namespace {

using S = ModemEnum;

constexpr unsigned ModemCommandTicks = 1000; // 10 s
constexpr unsigned ModemBodyTicks = 2000;    // 20 s
constexpr unsigned ModemCallTicks = 6000;    // 60 s
constexpr int ModemNoSignal = 99;
constexpr int ModemUnknownSignalsTolerated = 3;
constexpr char ModemCtrlZ = 0x1A;

bool modemStartsWith(const QByteArray &line, const char *prefix)
{
    return line.startsWith(prefix);
}

// The characters between the first pair of double quotes at or after from.
QByteArray modemQuoted(const QByteArray &line, qsizetype from)
{
    const qsizetype open = line.indexOf('"', from);
    if (open < 0)
        return {};
    const qsizetype close = line.indexOf('"', open + 1);
    if (close < 0)
        return {};
    return line.mid(open + 1, close - open - 1);
}

} // namespace

Modem::Modem(RunningRace *race, QObject *parent)
    : QObject(parent)
    , m_race(race)
{
    m_replyTimer = application ? application->timer(3) : nullptr;
    m_pollTimer = application ? application->timer(2) : nullptr;
    if (!m_replyTimer) {
        m_ownReplyTimer = std::make_unique<TimerSoftware>();
        m_replyTimer = m_ownReplyTimer.get();
    }
    if (!m_pollTimer) {
        m_ownPollTimer = std::make_unique<TimerSoftware>();
        m_pollTimer = m_ownPollTimer.get();
    }
    m_replyTimer->stop();
    m_pollTimer->stop();
}

Modem::~Modem() = default;

void Modem::setSerial(Serial *serial)
{
    m_serial = serial;
}

void Modem::setPrinter(Printer *printer)
{
    m_printer = printer;
}

Printer *Modem::printer() const
{
    if (m_printer)
        return m_printer;
    return application ? application->printer() : nullptr;
}

Serial *Modem::serial() const
{
    if (m_serial)
        return m_serial;
    return application ? application->serial() : nullptr;
}

// ---- properties ----

void Modem::saveToRace()
{
    if (m_race)
        m_race->saveModemParameters();
}

void Modem::setModemType(int value)
{
    if (modemType == value)
        return;
    modemType = value;
    saveToRace();
    Q_EMIT modemTypeChanged();
}

void Modem::setModemSerialType(int value)
{
    if (modemSerialType == value)
        return;
    modemSerialType = value;
    saveToRace();
    Q_EMIT modemSerialTypeChanged();
}

void Modem::setModemStatus(int status)
{
    if (m_status.exchange(status) != status)
        Q_EMIT modemStatusChanged();
}

void Modem::setPrintNetTimeModem(bool value)
{
    if (printNetTimeModem == value)
        return;
    printNetTimeModem = value;
    saveToRace();
    Q_EMIT printNetTimeModemChanged();
}

void Modem::setForceDisplayboardOnStopModem(bool value)
{
    if (forceDisplayboardOnStopModem == value)
        return;
    forceDisplayboardOnStopModem = value;
    saveToRace();
    Q_EMIT forceDisplayboardOnStopModemChanged();
}

QString Modem::getSimNumber() const
{
    std::lock_guard<std::mutex> locker(m_infoLock);
    return m_simNumber;
}

QString Modem::getNetworkOperator() const
{
    std::lock_guard<std::mutex> locker(m_infoLock);
    return m_networkOperator;
}

void Modem::publishInfo(QString &field, const QString &value, void (Modem::*signal)())
{
    {
        std::lock_guard<std::mutex> locker(m_infoLock);
        field = value;
    }
    // The screens read these in the GUI thread: the signal is given there.
    if (QThread::currentThread() == thread())
        Q_EMIT(this->*signal)();
    else
        QMetaObject::invokeMethod(this, [this, signal] { Q_EMIT(this->*signal)(); }, Qt::QueuedConnection);
}

void Modem::setSimNumber(const QString &value)
{
    publishInfo(m_simNumber, value, &Modem::simNumberChanged);
}

void Modem::setNetworkOperator(const QString &value)
{
    publishInfo(m_networkOperator, value, &Modem::networkOperatorChanged);
}

void Modem::setNetworkSignal(int value)
{
    if (m_networkSignal.exchange(value) != value)
        Q_EMIT networkSignalChanged();
}

void Modem::setInMenuSetting(bool value)
{
    if (m_inMenuSetting.exchange(value) != value)
        Q_EMIT inMenuSettingChanged();
}

// ---- port ----

int Modem::toSerialType(int type)
{
    switch (type) {
    case S::SER_PCA:
        return SerialEnum::SER_PCA;
    case S::SER_PCB:
        return SerialEnum::SER_PCB;
    case S::MODEM_USB:
        return SerialEnum::MODEM;
    default:
        return SerialEnum::SER_NONE;
    }
}

uint Modem::toSerialChannel(int type)
{
    switch (type) {
    case S::SER_PCA:
        return SerialEnum::SERIAL_CHANNEL_PCA;
    case S::SER_PCB:
        return SerialEnum::SERIAL_CHANNEL_PCB;
    case S::MODEM_USB:
        return SerialEnum::SERIAL_CHANNEL_MODEM;
    default:
        return SerialEnum::SERIAL_CHANNEL_NONE;
    }
}

// ---- phone numbers ----

bool Modem::isValidPhoneNumber(const QString &number)
{
    static const QRegularExpression pattern(QStringLiteral("^\\+?[0-9]{1,20}$"));
    return pattern.match(number).hasMatch();
}

QString Modem::getPhoneNumber(int index) const
{
    std::lock_guard<std::mutex> locker(m_queueLock);
    return m_phoneNumbers.value(index);
}

void Modem::setPhoneNumber(int index, const QString &value)
{
    // An empty entry is kept (it sends nothing); anything else must be a number.
    if (!value.isEmpty() && !isValidPhoneNumber(value)) {
        qWarning().noquote() << QStringLiteral("Modem: '%1' is no phone number; not stored").arg(value.left(40));
        return;
    }
    std::lock_guard<std::mutex> locker(m_queueLock);
    if (index >= 0 && index < m_phoneNumbers.size())
        m_phoneNumbers[index] = value;
    else
        m_phoneNumbers.append(value);
}

void Modem::resetListPhoneNumber()
{
    std::lock_guard<std::mutex> locker(m_queueLock);
    m_phoneNumbers.clear();
}

QVariantList Modem::getListPhoneNumber() const
{
    QVariantList list;
    for (const QString &number : phoneNumbers())
        list << number;
    return list;
}

QStringList Modem::phoneNumbers() const
{
    std::lock_guard<std::mutex> locker(m_queueLock);
    return m_phoneNumbers;
}

QString Modem::phoneNumbersText() const
{
    return phoneNumbers().join(QLatin1Char(','));
}

void Modem::setPhoneNumbersText(const QString &text)
{
    QStringList numbers;
    for (const QString &entry : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (isValidPhoneNumber(entry))
            numbers << entry;
        else
            qWarning().noquote() << QStringLiteral("Modem: stored phone number '%1' is no phone number; dropped")
                                        .arg(entry.left(40));
    }
    std::lock_guard<std::mutex> locker(m_queueLock);
    m_phoneNumbers = numbers;
}

// ---- output ----

void Modem::write(const QByteArray &bytes)
{
    if (m_output) {
        m_output(bytes);
        return;
    }
    if (Serial *out = serial())
        out->serialOutBytes(toSerialChannel(), 0, bytes);
}

void Modem::startReplyTimer(unsigned ticks)
{
    m_replyTimer->setCount(ticks);
}

void Modem::stopReplyTimer()
{
    m_replyTimer->stop();
}

bool Modem::replyTimerStopped() const
{
    return m_replyTimer->count() == TimerSoftware::Stopped;
}

void Modem::printModemLine(const QString &word)
{
    if (Printer *out = printer())
        out->print(0, 0, "%s", (tr("MODEM: %1").arg(word) + QStringLiteral("\r\n")).toUtf8().constData());
}

void Modem::showInfo(const QString &text, const QString &color, int time)
{
    Utils::showInfoMessage(text, time, color);
}

void Modem::sendCommand(const QByteArray &text, int status)
{
    if (modemSerialType == S::SER_NONE)
        return;
    setModemStatus(status);
    write(text);
    startReplyTimer(status == S::MODEM_STATUS_SENDING_MSG                           ? ModemBodyTicks
                        : status == S::MODEM_STATUS_WAITING_ANSWER_INCOMING_CALL ? ModemCallTicks
                                                                                   : ModemCommandTicks);
    Q_EMIT atCommandEvent(QString::fromLatin1(text));
}

// ---- initialisation and service step ----

void Modem::initStep()
{
    if (modemType == S::MODEM_TYPE_DISABLED || modemSerialType == S::SER_NONE || !replyTimerStopped())
        return;
    const bool usb = modemSerialType == S::MODEM_USB;
    switch (getModemStatus()) {
    case S::MODEM_STATUS_RESET:
        sendCommand("AT\r", S::MODEM_STATUS_SENDING_AT);
        break;
    case S::MODEM_STATUS_SENT_AT:
        sendCommand(usb ? "AT^CURC=0\r" : "AT&F\r", S::MODEM_STATUS_SENDING_ATF);
        break;
    case S::MODEM_STATUS_SENT_ATF:
        sendCommand("ATE0\r", S::MODEM_STATUS_SENDING_ATE);
        break;
    case S::MODEM_STATUS_SENT_ATE:
        sendCommand("AT+CREG=1\r", S::MODEM_STATUS_SENDING_ATCREG);
        break;
    case S::MODEM_STATUS_SENT_ATCREG:
        if (usb)
            sendCommand("AT+CMGF=1\r", S::MODEM_STATUS_SENDING_ATCMGF);
        else
            sendCommand("AT+CNUM\r", S::MODEM_STATUS_SENDING_ATCNUM);
        break;
    case S::MODEM_STATUS_SENT_ATCNUM:
        sendCommand("AT+CMGF=1\r", S::MODEM_STATUS_SENDING_ATCMGF);
        break;
    case S::MODEM_STATUS_SENT_ATCMGF:
        sendCommand("AT+CSMS=1\r", S::MODEM_STATUS_SENDING_ATCSMS);
        break;
    case S::MODEM_STATUS_SENT_ATCSMS:
        sendCommand("AT+COPS?\r", S::MODEM_STATUS_SENDING_ATCOPS);
        break;
    case S::MODEM_STATUS_SENT_ATCOPS:
        sendCommand("AT+CSQ\r", S::MODEM_STATUS_SENDING_ATCSQ);
        break;
    default:
        break;
    }
}

void Modem::serviceStep()
{
    if (modemSerialType == S::SER_NONE)
        return;
    initStep();
    const bool sms = modemType == S::MODEM_TYPE_SMS;
    const bool calling = modemType == S::MODEM_TYPE_CALLING;
    const int status = getModemStatus();
    if (m_replyTimer->stopIfExpired()) {
        if (status == S::MODEM_STATUS_WAIT_AFTER_MESSAGE) {
            setModemStatus(S::MODEM_STATUS_READY);
        } else if (calling
                   && (status == S::MODEM_STATUS_IN_CALLING
                       || status == S::MODEM_STATUS_WAITING_ANSWER_INCOMING_CALL)) {
            write("ATH\r\n");
            printModemLine(tr("DISCONNECTED"));
            setModemStatus(S::MODEM_STATUS_RESET);
        } else if (status != S::MODEM_STATUS_RESET) {
            handleError(nullptr, false);
        }
    } else if (replyTimerStopped() && status == S::MODEM_STATUS_WAIT_AFTER_MESSAGE) {
        setModemStatus(S::MODEM_STATUS_READY);
    }
    if (sms && m_pollTimer->count() == 0) {
        if (getModemStatus() != S::MODEM_STATUS_READY)
            return;
        switch (m_pollIndex) {
        case 0:
            sendCommand("AT+CMGL=\"ALL\"\r", S::MODEM_STATUS_SENDING_ATCMGL);
            m_pollIndex = 1;
            break;
        case 1:
            sendCommand("AT+CSQ\r", S::MODEM_STATUS_SENDING_ATCSQ);
            m_pollIndex = 2;
            break;
        default:
            sendCommand("AT+CMGL=\"REC UNREAD\"\r", S::MODEM_STATUS_SENDING_ATCMGL);
            m_pollIndex = 1;
            break;
        }
        m_pollTimer->setCount(ModemCommandTicks);
    }
    if (sms && getModemStatus() == S::MODEM_STATUS_READY && replyTimerStopped()
        && getNetworkSignal() != ModemNoSignal)
        sendNextSms();
}

void Modem::handleError(const QByteArray *reply, bool report)
{
    if (!m_errorReported) {
        if (report && reply) {
            printModemLine(tr("ERROR"));
            QByteArray rest = *reply;
            while (!rest.isEmpty() && (rest.at(0) == ' ' || rest.at(0) == ':'))
                rest.remove(0, 1);
            rest = rest.trimmed();
            if (!rest.isEmpty()) {
                if (Printer *out = printer())
                    out->print(0, 0, "%s\r\n", rest.constData());
            }
        }
        m_errorReported = true;
    }
    setNetworkOperator(QString());
    m_networkSignal = ModemNoSignal;
    Q_EMIT networkSignalChanged();
    setModemStatus(S::MODEM_STATUS_RESET);
    stopReplyTimer();
}

void Modem::modemStatusReset()
{
    setModemStatus(S::MODEM_STATUS_RESET);
}

// ---- calls ----

bool Modem::modemInCalling() const
{
    if (modemType != S::MODEM_TYPE_CALLING)
        return false;
    switch (getModemStatus()) {
    case S::MODEM_STATUS_IN_CALLING:
    case S::MODEM_STATUS_CONNECTED_CALL:
    case S::MODEM_STATUS_CONNECTED_ANSWER:
    case S::MODEM_STATUS_INCOMING_CALL:
    case S::MODEM_STATUS_WAITING_ANSWER_INCOMING_CALL:
        return true;
    default:
        return false;
    }
}

void Modem::sendCallingModem()
{
    if (modemSerialType == S::SER_NONE)
        return;
    const QString number = getPhoneNumber(0);
    if (number.isEmpty())
        return;
    if (!isValidPhoneNumber(number)) {
        qWarning().noquote() << QStringLiteral("Modem: '%1' is no phone number; not dialled").arg(number.left(40));
        return;
    }
    write(QByteArray("ATD ") + number.toLatin1() + "\r\n");
    startReplyTimer(ModemCallTicks);
    setModemStatus(S::MODEM_STATUS_IN_CALLING);
}

void Modem::answerModem()
{
    if (modemSerialType == S::SER_NONE)
        return;
    setModemStatus(S::MODEM_STATUS_WAITING_ANSWER_INCOMING_CALL);
    write("ATA\r");
    startReplyTimer(ModemCallTicks);
    Q_EMIT atCommandEvent(QStringLiteral("ATA\r"));
}

void Modem::ringReceived()
{
    if (modemSerialType == S::SER_NONE)
        return;
    setModemStatus(S::MODEM_STATUS_INCOMING_CALL);
    if (application && application->systemHw())
        application->systemHw()->setSound(1000, 1000, false, true);
}

void Modem::disconnectingModem()
{
    if (modemSerialType == S::SER_NONE || modemType != S::MODEM_TYPE_CALLING)
        return;
    const int status = getModemStatus();
    if (status != S::MODEM_STATUS_IN_CALLING && status != S::MODEM_STATUS_CONNECTED_CALL
        && status != S::MODEM_STATUS_INCOMING_CALL && status != S::MODEM_STATUS_WAITING_ANSWER_INCOMING_CALL)
        return;
    stopReplyTimer();
    showInfo(tr("Wait please...."), QStringLiteral("#007743"), 6000);
    Utils::processEvents(20);
    if (status == S::MODEM_STATUS_CONNECTED_CALL) {
        // The modem leaves the data connection only after a guarded escape.
        write("+");
        QThread::msleep(500);
        write("+");
        QThread::msleep(500);
        write("+");
        QThread::msleep(5000);
    }
    write("ATH\r\n");
    printModemLine(tr("DISCONNECTED"));
    setModemStatus(S::MODEM_STATUS_READY);
}

// ---- reply rules ----

void Modem::signalReading(const QByteArray &line)
{
    const qsizetype colon = line.indexOf(':');
    const qsizetype comma = line.indexOf(',');
    bool ok = false;
    int value = ModemNoSignal;
    if (comma > colon && colon >= 0)
        value = line.mid(colon + 1, comma - colon - 1).trimmed().toInt(&ok);
    if (ok && value != ModemNoSignal && value >= 0 && value <= 31) {
        m_networkSignal = value;
        m_unknownSignal = 0;
    } else if (m_unknownSignal < ModemUnknownSignalsTolerated) {
        ++m_unknownSignal;
    } else {
        m_networkSignal = ModemNoSignal;
    }
    Q_EMIT networkSignalChanged();
}

void Modem::handleReply(const QByteArray &line, ModemReplySource &source)
{
    if (line.isEmpty())
        return;
    const char first = line.at(0);
    const bool calling = modemType == S::MODEM_TYPE_CALLING;
    const bool sms = modemType == S::MODEM_TYPE_SMS;
    const bool considered = first == '+' || first == 'E' || first == 'O'
        || (calling && (first == 'C' || first == 'N' || first == 'R')) || (sms && first == '>');
    if (!considered)
        return;
    const int status = getModemStatus();
    const auto emitLine = [this, &line] { Q_EMIT atCommandEvent(QString::fromLatin1(line)); };
    const auto drain = [this, &source] {
        const QByteArray rest = source.drain();
        if (!rest.isEmpty())
            Q_EMIT atCommandEvent(QString::fromLatin1(rest));
        return rest;
    };

    if (modemStartsWith(line, "OK")) {
        emitLine();
        stopReplyTimer();
        switch (status) {
        case S::MODEM_STATUS_SENDING_AT:
            setModemStatus(S::MODEM_STATUS_SENT_AT);
            break;
        case S::MODEM_STATUS_SENDING_ATF:
            setModemStatus(S::MODEM_STATUS_SENT_ATF);
            break;
        case S::MODEM_STATUS_SENDING_ATE:
            setModemStatus(S::MODEM_STATUS_SENT_ATE);
            break;
        case S::MODEM_STATUS_SENDING_ATCREG:
            source.pause(600);
            drain();
            setModemStatus(S::MODEM_STATUS_SENT_ATCREG);
            break;
        case S::MODEM_STATUS_SENDING_ATCNUM:
            setModemStatus(S::MODEM_STATUS_SENT_ATCNUM);
            break;
        case S::MODEM_STATUS_SENDING_ATCMGF:
            setModemStatus(S::MODEM_STATUS_SENT_ATCMGF);
            break;
        case S::MODEM_STATUS_SENDING_ATCNMI:
            setModemStatus(S::MODEM_STATUS_SENT_ATCNMI);
            break;
        case S::MODEM_STATUS_CHECK_ERROR:
            if (m_sendRetries < MaxSendRetries && !m_commandBuffer.isEmpty())
                sendCommand(m_commandBuffer, S::MODEM_STATUS_SENDING_HEADER_MSG);
            break;
        // A bare "OK" to these is an empty reading: the sequence moves on
        // rather than waiting for a line that will not come.
        case S::MODEM_STATUS_SENDING_ATCSMS:
            setModemStatus(S::MODEM_STATUS_SENT_ATCSMS);
            break;
        case S::MODEM_STATUS_SENDING_ATCOPS:
            setNetworkOperator(QString());
            setModemStatus(S::MODEM_STATUS_SENT_ATCOPS);
            break;
        case S::MODEM_STATUS_SENDING_ATCSQ:
            signalReading(QByteArray());
            m_pollTimer->setCount(ModemCommandTicks);
            setModemStatus(S::MODEM_STATUS_READY);
            break;
        case S::MODEM_STATUS_SENDING_ATCMGL:
        case S::MODEM_STATUS_SENDING_CMGD:
            deleteNextMessage();
            break;
        case S::MODEM_STATUS_SENDING_MSG:
            messageSent();
            break;
        default:
            break;
        }
        return;
    }
    if (modemStartsWith(line, "ERROR")) {
        emitLine();
        switch (status) {
        case S::MODEM_STATUS_SENDING_ATCNUM:
            stopReplyTimer();
            setSimNumber(QString());
            setModemStatus(S::MODEM_STATUS_SENT_ATCNUM);
            break;
        case S::MODEM_STATUS_SENDING_ATCSMS:
            stopReplyTimer();
            setModemStatus(S::MODEM_STATUS_SENT_ATCSMS);
            break;
        case S::MODEM_STATUS_SENDING_ATCNMI:
            stopReplyTimer();
            setModemStatus(S::MODEM_STATUS_SENT_ATCNMI);
            break;
        case S::MODEM_STATUS_SENDING_ATCMGL:
            stopReplyTimer();
            setModemStatus(S::MODEM_STATUS_READY);
            break;
        case S::MODEM_STATUS_SENDING_ATCOPS:
            stopReplyTimer();
            drain();
            setModemStatus(S::MODEM_STATUS_SENT_ATCOPS);
            break;
        case S::MODEM_STATUS_SENDING_MSG:
            sendRetry(line, source);
            break;
        default: {
            const QByteArray rest = drain();
            handleError(&rest, true);
            break;
        }
        }
        return;
    }
    if (modemStartsWith(line, "+CNUM: ")) {
        emitLine();
        stopReplyTimer();
        const qsizetype comma = line.indexOf(',');
        QString number = comma < 0 ? QString() : QString::fromLatin1(modemQuoted(line, comma));
        // Only a number is shown as the subscriber number.
        if (!number.isEmpty() && !isValidPhoneNumber(number)) {
            qWarning().noquote() << QStringLiteral("Modem: subscriber number '%1' refused").arg(number.left(40));
            number.clear();
        }
        setSimNumber(number);
        if (status == S::MODEM_STATUS_SENDING_ATCNUM)
            setModemStatus(S::MODEM_STATUS_SENT_ATCNUM);
        return;
    }
    if (modemStartsWith(line, "+CSMS: ")) {
        emitLine();
        stopReplyTimer();
        drain();
        setModemStatus(S::MODEM_STATUS_SENT_ATCSMS);
        return;
    }
    if (modemStartsWith(line, "+COPS: ")) {
        emitLine();
        stopReplyTimer();
        setNetworkOperator(QString::fromLatin1(modemQuoted(line, 0)));
        drain();
        setModemStatus(S::MODEM_STATUS_SENT_ATCOPS);
        return;
    }
    if (modemStartsWith(line, "+CSQ: ")) {
        emitLine();
        signalReading(line);
        m_pollTimer->setCount(ModemCommandTicks);
        stopReplyTimer();
        drain();
        setModemStatus(S::MODEM_STATUS_READY);
        return;
    }
    if (modemStartsWith(line, "+CREG: ")) {
        emitLine();
        return;
    }
    if (modemStartsWith(line, "+CMGL: ") || modemStartsWith(line, "+CMT: ") || modemStartsWith(line, "+CML: ")) {
        emitLine();
        receivedMessage(line, source);
        return;
    }
    if (first == '>') {
        emitLine();
        const QByteArray body = pendingBody();
        if (status == S::MODEM_STATUS_SENDING_HEADER_MSG && !body.isEmpty())
            sendCommand(body, S::MODEM_STATUS_SENDING_MSG);
        return;
    }
    if (!calling)
        return;
    if (modemStartsWith(line, "RING")) {
        emitLine();
        if (getInMenuSetting())
            ringReceived();
        else
            answerModem();
        printModemLine(tr("CALL"));
    } else if (modemStartsWith(line, "CONNECT")) {
        emitLine();
        stopReplyTimer();
        showInfo(tr("MODEM CONNECTED"), QStringLiteral("#007743"));
        setModemStatus(status == S::MODEM_STATUS_WAITING_ANSWER_INCOMING_CALL ? S::MODEM_STATUS_CONNECTED_ANSWER
                                                                              : S::MODEM_STATUS_CONNECTED_CALL);
        printModemLine(tr("CONNECTED"));
    } else if (modemStartsWith(line, "NO CARRIER")) {
        emitLine();
        stopReplyTimer();
        showInfo(tr("MODEM DISCONNECTED"), QStringLiteral("#d12f2f"));
        printModemLine(tr("DISCONNECTED"));
        if (status == S::MODEM_STATUS_CONNECTED_CALL && !getPhoneNumber(0).isEmpty()) {
            source.pause(1000);
            sendCallingModem();
            printModemLine(tr("RECALLED"));
        } else {
            setModemStatus(S::MODEM_STATUS_READY);
        }
    }
}

// ---- result messages: queue ----

void Modem::enqueueSms(char kind, uint bib, uint run, uint logicalChannel, uint physicalChannel, qint64 ticks,
                       qint64 flags)
{
    if (modemType != S::MODEM_TYPE_SMS)
        return;
    if (!(logicalChannel <= 240 || logicalChannel == StopChannel) || bib == 0)
        return;
    const bool keyboard = (flags & 0xFF & KeyboardFlag) != 0;
    if ((physicalChannel == RadioModemCode || physicalChannel == SmsCode) && !keyboard)
        return;
    // The record has five digits for the bib and three for the run.
    if (bib > 99999 || run > 999) {
        qWarning().noquote() << QStringLiteral("Modem: bib %1 run %2 does not fit a result message; not sent")
                                    .arg(bib)
                                    .arg(run);
        return;
    }
    std::lock_guard<std::mutex> locker(m_queueLock);
    for (const QString &number : std::as_const(m_phoneNumbers)) {
        if (number.isEmpty())
            continue;
        SmsResult sms;
        sms.bib = int(bib);
        sms.run = int(run);
        sms.logicalChannel = int(logicalChannel);
        sms.physicalChannel = int(physicalChannel);
        sms.kind = kind;
        sms.phoneNumber = number;
        sms.ticks = ticks;
        m_queue.append(sms);
        ++m_queueCount;
    }
}

bool Modem::takeNextSms(SmsResult &out)
{
    std::lock_guard<std::mutex> locker(m_queueLock);
    if (m_queue.isEmpty()) {
        m_queueCount = 0;
        return false;
    }
    out = m_queue.takeFirst();
    --m_queueCount;
    return true;
}

int Modem::smsCount() const
{
    std::lock_guard<std::mutex> locker(m_queueLock);
    return m_queueCount;
}

QByteArray Modem::pendingBody() const
{
    std::lock_guard<std::recursive_mutex> locker(m_bodyLock);
    return m_body;
}

// ---- result messages: record and encoding ----

QByteArray Modem::buildSmsRecord(const SmsResult &sms) const
{
    const uint channel = uint(sms.logicalChannel) == StopChannel ? 255u : uint(sms.logicalChannel);
    Serial *codes = serial();
    // A channel without a code is written as three blanks, as in the link's
    // own event records: the record keeps its length and the receiver, which
    // stores such events on its SMS channel, does not read the code.
    QByteArray code = codes ? codes->channelCode(uint(sms.physicalChannel)).toLatin1() : QByteArray();
    if (code.isEmpty())
        code = "   ";
    if (sms.bib <= 0 || sms.bib > 99999 || sms.run < 0 || sms.run > 999 || channel > 255 || code.size() != 3) {
        qWarning().noquote()
            << QStringLiteral("Modem: bib %1 run %2 channel %3 (physical %4) does not fit a result message; not sent")
                   .arg(sms.bib)
                   .arg(sms.run)
                   .arg(sms.logicalChannel)
                   .arg(sms.physicalChannel);
        return {};
    }
    DateTime::TimeParts time;
    DateTime::toTimeParts(sms.ticks, time, 0);
    DateTime::DateParts date;
    DateTime::toDateParts(sms.ticks, date);
    char buffer[64] = {};
    const char key = char('0' + (time.tenThousandths / 1000) % 10);
    const int n = std::snprintf(buffer, sizeof buffer, "R %c%05.5u%03.3u%3.3s%03u%02.2u%02.2u%02.2u%04.4u%02.2u%02.2u%04.4u%c",
                                sms.kind, uint(sms.bib), channel, code.constData(), uint(sms.run), time.hours % 100,
                                time.minutes % 100, time.seconds % 100, time.tenThousandths % 10000, date.day % 100,
                                date.month % 100, date.year % 10000, key);
    if (n != RecordLength)
        return {};
    return QByteArray(buffer, n);
}

void Modem::encodeSmsRecord(QByteArray record, QByteArray &out)
{
    const qsizetype n = record.size();
    if (n == 0)
        return;
    const char key = record.at(n - 1);
    for (qsizetype i = 0; i + 1 < n; ++i)
        record[i] = char(record.at(i) ^ key);
    for (qsizetype g = 0; g + 3 < n; g += 4) {
        std::swap(record[g], record[g + 3]);
        std::swap(record[g + 1], record[g + 2]);
    }
    out += record.toHex().toUpper();
}

QByteArray Modem::decodeSmsRecord(const QByteArray &hex)
{
    if (hex.size() < 2 * RecordLength)
        return {};
    for (int i = 0; i < 2 * RecordLength; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(hex.at(i))))
            return {};
    }
    QByteArray bytes = QByteArray::fromHex(hex.left(2 * RecordLength));
    if (bytes.size() != RecordLength)
        return {};
    for (int g = 0; g + 3 < RecordLength; g += 4) {
        std::swap(bytes[g], bytes[g + 3]);
        std::swap(bytes[g + 1], bytes[g + 2]);
    }
    const char key = bytes.at(RecordLength - 1);
    for (int i = 0; i < RecordLength; ++i)
        bytes[i] = char(bytes.at(i) ^ key);
    return bytes;
}

// ---- result messages: sending ----

void Modem::sendNextSms()
{
    setModemStatus(S::MODEM_STATUS_CHECK_SENDING_MSG);
    if (!pendingBody().isEmpty() && !m_commandBuffer.isEmpty()) {
        sendCommand(m_commandBuffer, S::MODEM_STATUS_SENDING_HEADER_MSG);
    } else {
        SmsResult sms;
        if (takeNextSms(sms)) {
            const QByteArray record = buildSmsRecord(sms);
            if (!isValidPhoneNumber(sms.phoneNumber)) {
                qWarning().noquote() << QStringLiteral("Modem: '%1' is no phone number; message not sent")
                                            .arg(sms.phoneNumber.left(40));
            } else if (!record.isEmpty()) {
                if (Printer *out = printer()) {
                    std::lock_guard<std::recursive_mutex> printerLock(out->mutex());
                    out->print(1, 2, "%s",
                               (tr("Sending %1:").arg(sms.phoneNumber) + QStringLiteral("\r\n")).toUtf8().constData());
                    out->print(0, 0, "%s",
                               (tr("Num:%1 Event:%2")
                                    .arg(sms.bib)
                                    .arg(Utils::getLogicalChannelString(uint(sms.logicalChannel)))
                                + QStringLiteral("\r\n"))
                                   .toUtf8()
                                   .constData());
                }
                m_commandBuffer = QByteArray("AT+CMGS=\"") + sms.phoneNumber.toLatin1() + "\"\r";
                {
                    std::lock_guard<std::recursive_mutex> locker(m_bodyLock);
                    m_body.clear();
                    encodeSmsRecord(record, m_body);
                    m_body += ModemCtrlZ;
                }
                sendCommand(m_commandBuffer, S::MODEM_STATUS_SENDING_HEADER_MSG);
            }
        }
    }
    if (getModemStatus() == S::MODEM_STATUS_CHECK_SENDING_MSG)
        setModemStatus(S::MODEM_STATUS_READY);
}

void Modem::messageSent()
{
    m_errorReported = false;
    m_sendRetries = 0;
    {
        std::lock_guard<std::recursive_mutex> locker(m_bodyLock);
        m_body.clear();
    }
    setModemStatus(S::MODEM_STATUS_WAIT_AFTER_MESSAGE);
    if (Printer *out = printer())
        out->printText(0, 0, tr("Message sent") + QStringLiteral("\r\n"));
    startReplyTimer(ModemCommandTicks);
}

void Modem::sendRetry(const QByteArray &line, ModemReplySource &source)
{
    Q_UNUSED(source)
    ++m_sendRetries;
    // No message under way (a stray reply): nothing to send again.
    if (m_commandBuffer.isEmpty()) {
        m_sendRetries = 0;
        const QByteArray rest = line.mid(5);
        handleError(&rest, true);
        return;
    }
    if (m_sendRetries < MaxSendRetries) {
        sendCommand(m_commandBuffer, S::MODEM_STATUS_SENDING_HEADER_MSG);
        return;
    }
    m_sendRetries = 0;
    write(QByteArray(1, ModemCtrlZ));
    if (modemType == S::MODEM_TYPE_CALLING)
        showInfo(tr("MODEM DISCONNECTED"), QStringLiteral("#d12f2f"));
    else
        showInfo(tr("SMS NOT SENT"), QStringLiteral("#d29730"));
    const QByteArray rest = line.mid(5);
    handleError(&rest, true);
}

// ---- result messages: receiving ----

void Modem::receivedMessage(const QByteArray &line, ModemReplySource &source)
{
    m_replyTimer->setCount(ModemCommandTicks);
    QByteArray text;
    source.readLine(text, 1000);
    QByteArray buffer = line.left(MessageBufferSize);
    buffer += "\r\n";
    buffer += text;
    buffer = buffer.left(MessageBufferSize - 1);
    uint index = 0;
    checkSms(buffer, index, false, source);
    if (index > m_highestIndex)
        m_highestIndex = index;
    m_nextDelete = 1;
}

void Modem::deleteNextMessage()
{
    if (m_highestIndex > 0 && m_nextDelete <= m_highestIndex) {
        sendCommand(QByteArray("AT+CMGD=") + QByteArray::number(m_nextDelete) + "\r", S::MODEM_STATUS_SENDING_CMGD);
        ++m_nextDelete;
        return;
    }
    m_highestIndex = 0;
    m_nextDelete = 1;
    setModemStatus(S::MODEM_STATUS_READY);
}

bool Modem::checkSms(QByteArray &buffer, uint &index, bool unread, ModemReplySource &source)
{
    qsizetype pos = 0;
    while (pos < buffer.size() && (buffer.at(pos) == '\r' || buffer.at(pos) == '\n'))
        ++pos;
    qsizetype lineEnd = pos;
    while (lineEnd < buffer.size() && buffer.at(lineEnd) != '\r' && buffer.at(lineEnd) != '\n')
        ++lineEnd;
    const QByteArray header = buffer.mid(pos, lineEnd - pos);
    // The index stands before the first comma, after the reply's name.
    index = 0;
    {
        qsizetype i = header.indexOf(':');
        i = i < 0 ? 0 : i + 1;
        const qsizetype start = i;
        while (i < header.size() && header.at(i) != ',' && header.at(i) != '"')
            ++i;
        if (i < header.size() && header.at(i) == ',') {
            bool ok = false;
            const uint value = header.mid(start, i - start).trimmed().toUInt(&ok);
            index = ok ? value : 0;
        }
    }
    const auto consume = [&buffer](qsizetype from) {
        qsizetype end = from;
        while (end < buffer.size() && buffer.at(end) != '\r' && buffer.at(end) != '\n')
            ++end;
        while (end < buffer.size() && (buffer.at(end) == '\r' || buffer.at(end) == '\n'))
            ++end;
        buffer.remove(0, end);
        return !buffer.isEmpty();
    };
    const bool isUnread = unread || header.contains("UNRE");
    if (!isUnread)
        return false;
    qsizetype textStart = lineEnd;
    while (textStart < buffer.size() && (buffer.at(textStart) == '\r' || buffer.at(textStart) == '\n'))
        ++textStart;
    qsizetype textEnd = textStart;
    while (textEnd < buffer.size() && buffer.at(textEnd) != '\r' && buffer.at(textEnd) != '\n')
        ++textEnd;
    const QByteArray text = buffer.mid(textStart, textEnd - textStart);
    if (text.isEmpty())
        return false;

    // Only the units whose numbers are stored may put events into this race.
    QString sender;
    for (qsizetype from = 0;;) {
        const qsizetype open = header.indexOf('"', from);
        if (open < 0)
            break;
        const qsizetype close = header.indexOf('"', open + 1);
        if (close < 0)
            break;
        const QString candidate = QString::fromLatin1(header.mid(open + 1, close - open - 1));
        if (isValidPhoneNumber(candidate)) {
            sender = candidate;
            break;
        }
        from = close + 1;
    }
    if (sender.isEmpty() || !phoneNumbers().contains(sender)) {
        qWarning().noquote() << QStringLiteral("Modem: message %1 from '%2', no stored number; deleted unread")
                                    .arg(index)
                                    .arg(sender.isEmpty() ? QStringLiteral("?") : sender);
        return consume(textStart);
    }

    const QByteArray record = text.size() >= 2 * RecordLength ? decodeSmsRecord(text) : QByteArray();
    if (!record.isEmpty() && record.at(0) == 'R') {
        const bool force = forceDisplayboardOnStopModem && m_race && m_race->isSingleGroupStart();
        source.importRecord(record.left(RecordLength - 1), force);
    } else if (Printer *out = printer()) {
        out->print(0, 0, "%s\r\n", text.constData());
    }
    return consume(textStart);
}

} // namespace Vq::Kov3::UI
