import QtQuick
import QtTest
import veltrano.Kov3 1.0

TestCase {
    name: "Entities"

    Component {
        id: raceComponent
        Race {}
    }

    SignalSpy {
        id: spy
    }

    function test_enumerationValues_data() {
        return [
            { tag: "QSTOP", value: Kov3Enum.QSTOP, expected: 65535 },
            { tag: "QNO_PHYSICAL_CHANNEL", value: Kov3Enum.QNO_PHYSICAL_CHANNEL, expected: 65535 },
            { tag: "QMAX_LAP_NUMBER", value: Kov3Enum.QMAX_LAP_NUMBER, expected: 61440 },
            { tag: "QEMPTY_DATA", value: Kov3Enum.QEMPTY_DATA, expected: -1 },
            { tag: "TIME_PRECISION_SEC", value: Kov3Enum.TIME_PRECISION_SEC, expected: 5 },
            { tag: "QKEY_SPACE", value: Kov3Enum.QKEY_SPACE, expected: 160 },
            { tag: "QKEY_STOP", value: Kov3Enum.QKEY_STOP, expected: 16908289 },
            { tag: "QPISTA_B", value: Kov3Enum.QPISTA_B, expected: 1073741824 },
            { tag: "SYNC_MANUAL_SHIFT_ORIGIN", value: Kov3Enum.SYNC_MANUAL_SHIFT_ORIGIN, expected: 7 },
            { tag: "QBITF", value: Kov3Enum.QBITF, expected: 32768 }
        ]
    }

    function test_enumerationValues(data) {
        compare(data.value, data.expected)
    }

    function test_newRace() {
        const race = createTemporaryObject(raceComponent, this)
        verify(race !== null)
        compare(race.idRace, undefined)
        compare(race.Key, "")
        compare(race.RaceName, "")
        compare(race.Category_, "")
    }

    function test_raceSignalsOnlyOnChange() {
        const race = createTemporaryObject(raceComponent, this)
        spy.target = race
        spy.signalName = "RaceNameChanged"
        spy.clear()
        race.RaceName = "Giant slalom"
        race.RaceName = "Giant slalom"
        compare(spy.count, 1)
        compare(race.RaceName, "Giant slalom")

        race.idRace = "0c7f3a52-5cb5-4f41-9a53-3d6f0b1a7e11"
        compare(race.Key, "0c7f3a52-5cb5-4f41-9a53-3d6f0b1a7e11")

        spy.signalName = "PlaceChanged"
        spy.clear()
        race.Place_ = "Cortina"
        compare(spy.count, 1)
        compare(race.Place_, "Cortina")
    }

    function test_readOnlyKey() {
        const race = createTemporaryObject(raceComponent, this)
        race.idRace = "abc"
        let failed = false
        try {
            race.Key = "other"
        } catch (e) {
            failed = true
        }
        verify(failed)
        compare(race.Key, "abc")
    }

    function test_entityPropertiesByName() {
        compare(testEvent.Key, "e-1")
        compare(testEvent.idEvent, "e-1")
        compare(testEvent.BibNumber, 12)
        compare(testEvent.Ticks_, 250000)
        compare(testEvent.TicksAux_, 0)
        compare(testEvent.Penalty_, 0)
        compare(testEvent.Extra_, "{}")
        compare(testEvent.LogicalChannel, Kov3Enum.QSTART)
        verify(testEvent.idRace !== undefined)
    }
}
