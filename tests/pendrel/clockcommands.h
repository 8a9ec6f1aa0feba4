#pragma once
// The display clock's commands: how each is called, its Section, its
// parameter object as compact JSON with sorted keys, and its address kind
// ("dev" the selected device, "" none, anything else the address given).
#include "pendreldevice.h"
#include "serialinterpreter.h"

#include <QJsonArray>

#include <QTest>

#include <functional>

using ClockCall = std::function<void(Vq::Kov3::UI::PendrelDevice &)>;

namespace clocktest {

using Vq::Kov3::UI::PendrelDevice;
using Vq::Kov3::UI::SemaInterval;

inline void addClockCommandRows()
{
    QTest::addColumn<ClockCall>("call");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("address"); // "dev" selected device, "" none, else given

    const auto row = [](const char *section, ClockCall call, const char *data, const char *address) {
        QTest::addRow("%s %s", section, data) << call << QString::fromLatin1(section) << QString::fromLatin1(data)
                                             << QString::fromLatin1(address);
    };
    row("GetVersionNumber", [](PendrelDevice &c) { c.getVersionNumber(); }, "{}", "dev");
    row("GetSerialNumber", [](PendrelDevice &c) { c.getSerialNumber(); }, "{}", "dev");
    row("GetSettings", [](PendrelDevice &c) { c.getSettings(); }, "{}", "dev");
    row("SetSettings",
        [](PendrelDevice &c) { c.setSettings(1, 2, 3, 4, true, false, true, false, true, 2, false, true, 5, 60, 1, 7, 1, 80, 4); },
        "{\"Brightness\":80,\"BrightnessMode\":1,\"DateFormat\":2,\"DelayFalseStart\":5,\"DisplayboardMode\":1,"
        "\"DisplayboardTimeColor\":4,\"IsCheckFalseStart\":false,\"IsGenerateStart\":true,\"IsHighContrast\":true,"
        "\"IsRestartWithNextMinute\":true,\"IsShowTimeOfDay\":true,\"IsSkipOutOfWindow\":false,"
        "\"IsTapHandlerEnabled\":false,\"Language\":1,\"OffMode\":2,\"OutputSoundVolume\":60,\"PowerSaveTime\":7,"
        "\"TimeFormat\":3,\"VisualizationMode\":4}",
        "dev");
    row("GetGPSEnabled", [](PendrelDevice &c) { c.getGPSEnabled(); }, "{}", "dev");
    row("SetGPSEnabled", [](PendrelDevice &c) { c.setGPSEnabled(true); }, "{\"IsEnabled\":true}", "dev");
    row("GetGPSSyncMode", [](PendrelDevice &c) { c.getGPSSyncMode(); }, "{}", "dev");
    row("SetGPSSyncMode", [](PendrelDevice &c) { c.setGPSSyncMode(2); }, "{\"GPSSyncMode\":2}", "dev");
    row("GetGPSTimeZoneShift", [](PendrelDevice &c) { c.getGPSTimeZoneShift(); }, "{}", "dev");
    row("SetGPSTimeZoneShift", [](PendrelDevice &c) { c.setGPSTimeZoneShift(-570); }, "{\"GPSTimeZoneShift\":-570}",
        "dev");
    row("GetWifiEnabled", [](PendrelDevice &c) { c.getWifiEnabled(); }, "{}", "dev");
    row("SetEnableWifi", [](PendrelDevice &c) { c.enableWifi(true); }, "{}", "dev");
    row("SetDisableWifi", [](PendrelDevice &c) { c.enableWifi(false); }, "{}", "dev");
    row("GetNetworkList", [](PendrelDevice &c) { c.getNetworkList(); }, "{}", "dev");
    row("SetNetwork", [](PendrelDevice &c) { c.setNetwork(QStringLiteral("net"), QStringLiteral("p\"w")); },
        "{\"Password\":\"p\\\"w\",\"SSID\":\"net\"}", "dev");
    row("GetWifiSettings", [](PendrelDevice &c) { c.getWifiSettings(); }, "{}", "dev");
    row("SetWifiSettings",
        [](PendrelDevice &c) { c.setWifiSettings(QStringLiteral("10.0.0.2"), QStringLiteral("255.0.0.0"), QStringLiteral("DHCP")); },
        "{\"Address\":\"10.0.0.2\",\"Mode\":\"DHCP\",\"NetMask\":\"255.0.0.0\"}", "dev");
    row("GetEthernetSettings", [](PendrelDevice &c) { c.getEthernetSettings(); }, "{}", "dev");
    row("SetEthernetSettings",
        [](PendrelDevice &c) { c.setEthernetSettings(QStringLiteral("a"), QStringLiteral("m"), QStringLiteral("S")); },
        "{\"Address\":\"a\",\"Mode\":\"S\",\"NetMask\":\"m\"}", "dev");
    row("GetRepetitionTimes", [](PendrelDevice &c) { c.getRepetitionTimes(); }, "{}", "dev");
    row("SetRepetitionTimes",
        [](PendrelDevice &c) { c.setRepetitionTimes(QStringLiteral("00:30"), QString(), QStringLiteral("01:00"), QStringLiteral("2")); },
        "{\"RepetitionTime1\":\"00:30\",\"RepetitionTime3\":\"01:00\",\"RepetitionTimeIndex\":2}", "dev");
    row("SetRepetitionTimes", [](PendrelDevice &c) { c.setRepetitionTimes({}, {}, {}, {}); }, "{}", "dev");
    row("SetRepetitionTimes", [](PendrelDevice &c) { c.setRepetitionTimes({}, {}, {}, QStringLiteral("x")); },
        "{\"RepetitionTimeIndex\":0}", "dev");
    row("GetAllSequences", [](PendrelDevice &c) { c.getAllSequences(); }, "{}", "dev");
    row("SetEnableOutputStatus", [](PendrelDevice &c) { c.sendSetEnabledOutputStatus(); }, "{}", "dev");
    row("SetDisableOutputStatus", [](PendrelDevice &c) { c.sendSetDisableOutputStatus(); }, "{}", "dev");
    row("GetStatus", [](PendrelDevice &c) { c.getStatus(); }, "{}", "");
    row("GetStatus", [](PendrelDevice &c) { c.getStatus(QStringLiteral("AB:CD")); }, "{}", "AB:CD");
    row("SetStopSequence", [](PendrelDevice &c) { c.stopSequence(); }, "{}", "");
    row("SetPauseSequence", [](PendrelDevice &c) { c.pauseSequence(); }, "{}", "");
    row("SetRestartSequence", [](PendrelDevice &c) { c.restartSequence(); }, "{}", "");
    row("ClearOldStatus", [](PendrelDevice &c) { c.clearOldStatus(); }, "{}", "");
    row("SetCurrentSequenceId", [](PendrelDevice &c) { c.setCurrentSequenceId(QStringLiteral("5")); },
        "{\"SequenceId\":\"5\"}", "");
    row("GetCurrentSequenceId", [](PendrelDevice &c) { c.getCurrentSequenceId(); }, "{}", "");
    row("SetCurrentSequenceName", [](PendrelDevice &c) { c.setCurrentSequenceName(QStringLiteral("Up")); },
        "{\"SequenceName\":\"Up\"}", "");
    row("GetCurrentSequenceName", [](PendrelDevice &c) { c.getCurrentSequenceName(); }, "{}", "");
    row("DeleteSequenceById", [](PendrelDevice &c) { c.deleteSequenceById(QStringLiteral("9")); },
        "{\"SequenceId\":\"9\"}", "");
    row("DeleteSequenceByName", [](PendrelDevice &c) { c.deleteSequenceByName(QStringLiteral("N")); },
        "{\"SequenceName\":\"N\"}", "");
    row("SetSequence", [](PendrelDevice &c) { c.setTestSequence(QStringLiteral("7"), QStringLiteral("Test")); },
        "{\"Sequence\":[],\"SequenceId\":\"7\",\"SequenceName\":\"Test\"}", "");
    row("SetSequence",
        [](PendrelDevice &c) {
            c.setSequenceQML(QStringLiteral("1"), QStringLiteral("S"),
                             {QVariantMap{{QStringLiteral("time"), 10}, {QStringLiteral("color"), 2},
                                          {QStringLiteral("sound"), 1}, {QStringLiteral("isFalseStartWindow"), true}},
                              QVariantMap{}});
        },
        "{\"Sequence\":[{\"Color\":2,\"IsFalseStartWindow\":true,\"Sound\":1,\"Time\":10},"
        "{\"Color\":0,\"IsFalseStartWindow\":false,\"Sound\":0,\"Time\":0}],\"SequenceId\":\"1\",\"SequenceName\":\"S\"}",
        "");
    row("SetStartSequence",
        [](PendrelDevice &c) { c.setStartSequence(0, QStringLiteral("t"), QStringLiteral("d"), QStringLiteral("r"), {}, {}, {}, false, {}, false); },
        "{\"RepetitionTime\":\"r\",\"SequenceMode\":0,\"StartDate\":\"d\",\"StartTime\":\"t\"}", "");
    row("SetStartSequence",
        [](PendrelDevice &c) {
            c.setStartSequence(1, QStringLiteral("t"), QStringLiteral("d"), QStringLiteral("r"), QStringLiteral("i"),
                               QStringLiteral("n"), {SemaInterval{-50000, 1, 2, false}}, true, QStringLiteral("12"), true);
        },
        "{\"BibNumber\":\"12\",\"RepetitionTime\":\"r\",\"Sequence\":[{\"Color\":2,\"IsFalseStartWindow\":false,"
        "\"Sound\":1,\"Time\":-1}],\"SequenceId\":\"i\",\"SequenceMode\":1,\"SequenceName\":\"n\",\"StartDate\":\"d\","
        "\"StartTime\":\"t\"}",
        "");
    row("SetCurrentStartingListId", [](PendrelDevice &c) { c.setCurrentStartingListId(QStringLiteral("L")); },
        "{\"StartingListId\":\"L\"}", "");
    row("GetCurrentStartingListId", [](PendrelDevice &c) { c.getCurrentStartingListId(); }, "{}", "");
    row("SetCurrentStartingListName", [](PendrelDevice &c) { c.setCurrentStartingListName(QStringLiteral("M")); },
        "{\"StartingListName\":\"M\"}", "");
    row("GetCurrentStartingListName", [](PendrelDevice &c) { c.getCurrentStartingListName(); }, "{}", "");
    row("DeleteStartingListById", [](PendrelDevice &c) { c.deleteStartingListById(QStringLiteral("L")); },
        "{\"StartingListId\":\"L\"}", "");
    row("DeleteStartingListByName", [](PendrelDevice &c) { c.deleteStartingListByName(QStringLiteral("M")); },
        "{\"StartingListName\":\"M\"}", "");
    row("SetStartingList",
        [](PendrelDevice &c) {
            c.setStartingList(QStringLiteral("L"), QStringLiteral("M"),
                              {QVariantMap{{QStringLiteral("bibNumber"), 4}, {QStringLiteral("time"), QStringLiteral("10:00:00")},
                                           {QStringLiteral("date"), QStringLiteral("")}},
                               QVariantMap{{QStringLiteral("time"), QStringLiteral("10:01:00")},
                                           {QStringLiteral("date"), QStringLiteral("2026-12-17")}}});
        },
        "{\"StartingList\":[{\"BibNumber\":4,\"Time\":\"10:00:00\"},{\"BibNumber\":0,\"Date\":\"2026-12-17\","
        "\"Time\":\"10:01:00\"}],\"StartingListId\":\"L\",\"StartingListName\":\"M\"}",
        "");
    row("SetBibNumber", [](PendrelDevice &c) { c.setBibNumber(std::optional<uint>(7)); }, "{\"BibNumber\":\"7\"}", "");
    row("SetBibNumber", [](PendrelDevice &c) { c.setBibNumber(std::optional<uint>(0)); }, "{\"BibNumber\":\"0\"}", "");
    row("SetBibNumber", [](PendrelDevice &c) { c.setBibNumber(std::optional<uint>()); }, "{\"BibNumber\":\"\"}", "");
    row("SetBibNumber", [](PendrelDevice &c) { c.setBibNumber(QStringLiteral("012")); }, "{\"BibNumber\":\"012\"}", "");
    row("SetMessage", [](PendrelDevice &c) { c.setMessage(QStringLiteral("Identify")); }, "{\"Message\":\"Identify\"}", "");
    row("SetSema",
        [](PendrelDevice &c) { c.setSema(4, 3, QStringLiteral("GO"), QStringLiteral("1"), QStringLiteral("0")); },
        "{\"Color\":4,\"ShowDate\":\"0\",\"ShowTime\":\"1\",\"Sound\":3,\"Text\":\"GO\"}", "");
}

// The serial input's outside that hands the clock's messages to one clock.
class ClockInput : public Vq::Kov3::UI::SerialInputTarget
{
public:
    explicit ClockInput(PendrelDevice &clock) : m_clock(clock) {}
    bool stopRequested() override { return false; }
    bool hasRace() override { return false; }
    void importEvent(const Vq::Kov3::UI::SerialImportedEvent &) override {}
    void applySettings(const Vq::Kov3::UI::SerialSettingsCommand &) override {}
    bool outputCommand(const Vq::Kov3::UI::SerialOutputCommand &, const Vq::Kov3::UI::SerialPortInfo &,
                       const std::function<void(char)> &) override
    {
        return false;
    }
    void queueRequest(const QSharedPointer<Vq::Kov3::UI::SerialRequest> &) override {}
    bool waitForInput(const Vq::Kov3::UI::SerialPortInfo &, int) override { return false; }
    void pause(int) override {}
    void clockMessage(const QString &type, const QString &section, const QString &id, const QJsonArray &data,
                      const Vq::Kov3::UI::SerialPortInfo &) override
    {
        if (type == QLatin1String("Sema"))
            m_clock.convertJSonArray(section, data, QString());
        else if (type == QLatin1String("SemaACK"))
            m_clock.acknowledgeCommand(id, section, data);
        else
            m_clock.checkError(section, data);
    }

private:
    PendrelDevice &m_clock;
};

inline QByteArray clockFrame(const QString &type, const QString &section, const QString &id, const QByteArray &data)
{
    return "\t{\"Data\":" + data + ",\"Header\":{\"ID\":\"" + id.toUtf8() + "\",\"Section\":\"" + section.toUtf8()
        + "\",\"Type\":\"" + type.toUtf8() + "\"}}\x02";
}

} // namespace clocktest
