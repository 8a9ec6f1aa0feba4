#pragma once

#include "modemenum.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace Vq::Kov3::UI {

class ModemReplySource;
class Printer;
class RunningRace;
class Serial;
class TimerSoftware;

// One queued result message: an event for one destination.
struct SmsResult
{
    int bib = 0;
    int run = 0;
    int logicalChannel = 0;
    int physicalChannel = 0;
    char kind = '0';
    QString phoneNumber;
    qint64 ticks = 0;
};

// The GSM modem of the open race on serial port A, B or the USB modem port.
// In SMS mode it initialises the modem, polls it every 10 s, sends the
// race's events as result records and stores the records that other units
// send; in calling mode it dials, answers and hangs up.
//
// Threads: serviceStep runs in the service thread, the reply rules
// (handleReply, checkSms) in the serial input thread, enqueueSms in the
// thread that outputs an event, the invokables in the GUI thread. The queue,
// its count and the phone numbers live under m_queueLock; the subscriber
// number and the operator are written under m_infoLock and signalled in the
// GUI thread; the status and the counters are atomics.
class Modem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int modemType READ getModemType WRITE setModemType NOTIFY modemTypeChanged)
    Q_PROPERTY(int modemSerialType READ getModemSerialType WRITE setModemSerialType NOTIFY modemSerialTypeChanged)
    Q_PROPERTY(int modemStatus READ getModemStatus WRITE setModemStatus NOTIFY modemStatusChanged)
    Q_PROPERTY(bool printNetTimeModem READ getPrintNetTimeModem WRITE setPrintNetTimeModem NOTIFY printNetTimeModemChanged)
    Q_PROPERTY(bool forceDisplayboardOnStopModem READ getForceDisplayboardOnStopModem WRITE setForceDisplayboardOnStopModem NOTIFY forceDisplayboardOnStopModemChanged)
    Q_PROPERTY(QString simNumber READ getSimNumber WRITE setSimNumber NOTIFY simNumberChanged)
    Q_PROPERTY(QString networkOperator READ getNetworkOperator WRITE setNetworkOperator NOTIFY networkOperatorChanged)
    Q_PROPERTY(int networkSignal READ getNetworkSignal WRITE setNetworkSignal NOTIFY networkSignalChanged)
    Q_PROPERTY(bool inMenuSetting READ getInMenuSetting WRITE setInMenuSetting NOTIFY inMenuSettingChanged)

public:
    static constexpr uint StopChannel = 0xFFFF;
    static constexpr uint RadioModemCode = 216;
    static constexpr uint SmsCode = 218;
    static constexpr qint64 KeyboardFlag = 64;
    static constexpr int RecordLength = 36;
    static constexpr int MaxPhoneDigits = 20;
    static constexpr int MaxSendRetries = 5;
    // The longest reply text kept of a received message (header, line end, text).
    static constexpr int MessageBufferSize = 256;

    explicit Modem(RunningRace *race, QObject *parent = nullptr);
    ~Modem() override;

    RunningRace *race() const { return m_race; }

    // ---- properties ----
    int getModemType() const { return modemType; }
    void setModemType(int value);
    int getModemSerialType() const { return modemSerialType; }
    void setModemSerialType(int value);
    int getModemStatus() const { return m_status.load(); }
    void setModemStatus(int status);
    bool getPrintNetTimeModem() const { return printNetTimeModem; }
    void setPrintNetTimeModem(bool value);
    bool getForceDisplayboardOnStopModem() const { return forceDisplayboardOnStopModem; }
    void setForceDisplayboardOnStopModem(bool value);
    QString getSimNumber() const;
    void setSimNumber(const QString &value);
    QString getNetworkOperator() const;
    void setNetworkOperator(const QString &value);
    int getNetworkSignal() const { return m_networkSignal.load(); }
    void setNetworkSignal(int value);
    bool getInMenuSetting() const { return m_inMenuSetting.load(); }
    void setInMenuSetting(bool value);

    // ---- port ----
    static int toSerialType(int modemSerialType);
    static uint toSerialChannel(int modemSerialType);
    uint toSerialChannel() const { return toSerialChannel(modemSerialType); }

    // ---- phone numbers: an optional '+' and 1 to 20 digits ----
    static bool isValidPhoneNumber(const QString &number);
    Q_INVOKABLE QString getPhoneNumber(int index) const;
    Q_INVOKABLE void setPhoneNumber(int index, const QString &value);
    Q_INVOKABLE void resetListPhoneNumber();
    Q_INVOKABLE QVariantList getListPhoneNumber() const;
    QStringList phoneNumbers() const;
    // The race parameter's text: the numbers joined with ','; a number that is
    // no phone number is refused and logged.
    QString phoneNumbersText() const;
    void setPhoneNumbersText(const QString &text);

    // ---- calls and status ----
    Q_INVOKABLE void modemStatusReset();
    Q_INVOKABLE void getSignalQuality() {}
    Q_INVOKABLE void answerModem();
    Q_INVOKABLE void sendCallingModem();
    Q_INVOKABLE void disconnectingModem();
    Q_INVOKABLE void ringReceived();
    Q_INVOKABLE bool modemInCalling() const;

    // ---- service thread ----
    void serviceStep();
    void initStep();
    void sendCommand(const QByteArray &text, int status);
    void handleError(const QByteArray *reply, bool report);

    // ---- serial input thread: one reply line and the rules it starts ----
    void handleReply(const QByteArray &line, ModemReplySource &source);
    bool checkSms(QByteArray &buffer, uint &index, bool unread, ModemReplySource &source);

    // ---- result messages ----
    void enqueueSms(char kind, uint bib, uint run, uint logicalChannel, uint physicalChannel, qint64 ticks,
                    qint64 flags);
    bool takeNextSms(SmsResult &out);
    int smsCount() const;
    // The 36-character record of a message; empty when the event does not fit it.
    QByteArray buildSmsRecord(const SmsResult &sms) const;
    static void encodeSmsRecord(QByteArray record, QByteArray &out);
    // The record of 72 hexadecimal digits, or empty when the text is none.
    static QByteArray decodeSmsRecord(const QByteArray &hex);
    QByteArray pendingBody() const;

    // ---- collaborators (the application's unless set) ----
    void setSerial(Serial *serial);
    void setPrinter(Printer *printer);
    // Where commands go; tests and the fuzz target catch them here.
    void setOutput(std::function<void(const QByteArray &)> output) { m_output = std::move(output); }
    TimerSoftware *replyTimer() const { return m_replyTimer; }
    TimerSoftware *pollTimer() const { return m_pollTimer; }

    // Saved race parameters (written by the race's parameter table too).
    bool printNetTimeModem = false;
    bool forceDisplayboardOnStopModem = false;
    int modemType = 0;
    int modemSerialType = 0;

Q_SIGNALS:
    void modemTypeChanged();
    void modemSerialTypeChanged();
    void modemStatusChanged();
    void printNetTimeModemChanged();
    void forceDisplayboardOnStopModemChanged();
    void simNumberChanged();
    void networkOperatorChanged();
    void networkSignalChanged();
    void inMenuSettingChanged();
    void atCommandEvent(const QString &command);

private:
    void saveToRace();
    void write(const QByteArray &bytes);
    void startReplyTimer(unsigned ticks);
    void stopReplyTimer();
    bool replyTimerStopped() const;
    void printModemLine(const QString &word);
    void showInfo(const QString &text, const QString &color, int time = 3000);
    // Sets the value under the lock and signals it in the GUI thread.
    void publishInfo(QString &field, const QString &value, void (Modem::*signal)());
    void sendNextSms();
    void messageSent();
    void sendRetry(const QByteArray &line, ModemReplySource &source);
    void signalReading(const QByteArray &line);
    void receivedMessage(const QByteArray &line, ModemReplySource &source);
    void deleteNextMessage();
    Printer *printer() const;
    Serial *serial() const;

    RunningRace *m_race;
    QPointer<Serial> m_serial;
    QPointer<Printer> m_printer;
    std::function<void(const QByteArray &)> m_output;
    TimerSoftware *m_replyTimer = nullptr;
    TimerSoftware *m_pollTimer = nullptr;
    std::unique_ptr<TimerSoftware> m_ownReplyTimer;
    std::unique_ptr<TimerSoftware> m_ownPollTimer;

    std::atomic<int> m_status {ModemEnum::MODEM_STATUS_RESET};
    std::atomic<int> m_networkSignal {99};
    std::atomic<bool> m_inMenuSetting {false};
    mutable std::mutex m_infoLock;
    QString m_simNumber;
    QString m_networkOperator;

    mutable std::mutex m_queueLock;
    QStringList m_phoneNumbers;
    QList<SmsResult> m_queue;
    int m_queueCount = 0;

    mutable std::recursive_mutex m_bodyLock;
    QByteArray m_body;
    QByteArray m_commandBuffer;

    int m_pollIndex = 0;
    int m_sendRetries = 0;
    int m_unknownSignal = 0;
    bool m_errorReported = false;
    // The message listing: the highest index seen and the next to delete.
    uint m_highestIndex = 0;
    uint m_nextDelete = 1;
};

} // namespace Vq::Kov3::UI
