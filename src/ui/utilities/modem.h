#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

namespace Vq::Kov3::UI {

class RunningRace;

// The GSM modem of the open race. Stands in for the modem work: it keeps the
// modem's race settings and stores them when one changes.
class Modem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int modemType READ getModemType WRITE setModemType NOTIFY modemTypeChanged)
    Q_PROPERTY(int modemSerialType READ getModemSerialType WRITE setModemSerialType NOTIFY modemSerialTypeChanged)
    Q_PROPERTY(bool printNetTimeModem READ getPrintNetTimeModem WRITE setPrintNetTimeModem NOTIFY printNetTimeModemChanged)
    Q_PROPERTY(bool forceDisplayboardOnStopModem READ getForceDisplayboardOnStopModem WRITE setForceDisplayboardOnStopModem NOTIFY forceDisplayboardOnStopModemChanged)

public:
    explicit Modem(RunningRace *race, QObject *parent = nullptr);
    ~Modem() override;

    RunningRace *race() const { return m_race; }
    // ---- placeholder: the modem's periodic work of the service loop; no modem yet ----
    void serviceStep() {}

    int getModemType() const { return modemType; }
    void setModemType(int value);
    int getModemSerialType() const { return modemSerialType; }
    void setModemSerialType(int value);
    bool getPrintNetTimeModem() const { return printNetTimeModem; }
    void setPrintNetTimeModem(bool value);
    bool getForceDisplayboardOnStopModem() const { return forceDisplayboardOnStopModem; }
    void setForceDisplayboardOnStopModem(bool value);
    // The channel bit of the port the modem hangs on: 1 port 1, 2 port 2, 128 the modem port, else 0.
    uint toSerialChannel() const;
    // Queues the result SMS of an event; only in SMS mode (type 2). The SMS
    // sending comes with the modem work; until then nothing is queued.
    void enqueueSms(char kind, uint bib, uint run, uint logicalChannel, uint physicalChannel, qint64 ticks,
                    qint64 flags);
    Q_INVOKABLE QString getPhoneNumber(int index) const { return phoneNumbers.value(index); }
    Q_INVOKABLE QStringList getListPhoneNumber() const { return phoneNumbers; }

    bool printNetTimeModem = false;
    bool forceDisplayboardOnStopModem = false;
    int modemType = 0;
    int modemSerialType = 0;
    QStringList phoneNumbers;

Q_SIGNALS:
    void modemTypeChanged();
    void modemSerialTypeChanged();
    void printNetTimeModemChanged();
    void forceDisplayboardOnStopModemChanged();

private:
    void saveToRace();

    RunningRace *m_race;
};

} // namespace Vq::Kov3::UI
