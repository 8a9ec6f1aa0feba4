// Any reply lines of a modem and any received message texts through the
// modem's reply rules: hex, descrambling and record fields, +CMGL, +CMT,
// +COPS, +CSQ, +CNUM. Records handed on are whole, numbers shown are phone
// numbers, the signal stays in its range, and nothing is sent that the
// modem did not build.
#include "fuzzsupport.h"
#include "modem.h"
#include "modemreplysource.h"

#include <QCoreApplication>

using namespace Vq::Kov3::UI;

namespace {

class FuzzModemReplies : public ModemReplySource
{
public:
    QList<QByteArray> lines;

    bool readLine(QByteArray &line, int) override
    {
        if (lines.isEmpty())
            return false;
        line = lines.takeFirst();
        return true;
    }
    QByteArray drain() override { return lines.isEmpty() ? QByteArray() : lines.takeFirst().left(255); }
    void pause(int) override {}
    void importRecord(const QByteArray &record, bool) override
    {
        FUZZ_CHECK(record.size() == Modem::RecordLength - 1);
        FUZZ_CHECK(record.at(0) == 'R');
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    silenceQtMessages();
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte picks the mode and the status the lines meet.
    if (size < 1 || size > 16 * 1024)
        return 0;
    Modem modem(nullptr);
    modem.setOutput([](const QByteArray &bytes) {
        // Only commands the modem builds: AT commands, a body, Ctrl-Z or the escape.
        FUZZ_CHECK(bytes.startsWith("AT") || bytes == "\x1A" || bytes == "+" || bytes.endsWith('\x1A'));
        FUZZ_CHECK(!bytes.startsWith("AT+CMGS") || bytes.size() <= 9 + 21 + 2);
    });
    modem.modemType = 1 + (data[0] & 1);
    modem.modemSerialType = ModemEnum::SER_PCA;
    modem.setPhoneNumbersText(QStringLiteral("+391,12345"));
    modem.setModemStatus(int(data[0] >> 1) % 34);
    FuzzModemReplies source;
    source.lines = QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)).split('\n');
    QByteArray line;
    while (source.readLine(line, 0)) {
        modem.handleReply(line.left(255), source);
        const int signal = modem.getNetworkSignal();
        FUZZ_CHECK(signal == 99 || (signal >= 0 && signal <= 31));
        const QString sim = modem.getSimNumber();
        FUZZ_CHECK(sim.isEmpty() || Modem::isValidPhoneNumber(sim));
        FUZZ_CHECK(modem.getModemStatus() >= 0 && modem.getModemStatus() <= 33);
    }
    // The same bytes as a message text.
    const QByteArray text(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QByteArray record = Modem::decodeSmsRecord(text);
    FUZZ_CHECK(record.isEmpty() || (record.size() == Modem::RecordLength && record.at(Modem::RecordLength - 1) == 0));
    QByteArray buffer = QByteArray("+CMGL: 1,\"REC UNREAD\",\"+391\"\r\n") + text.left(200);
    uint index = 0;
    modem.checkSms(buffer, index, false, source);
    return 0;
}
