import QtQuick
import veltrano.Kov3 1.0
import "qrc:/menu"

// A settings page over the open race's values. A page describes its rows in
// rows(): id, text, get() and set(value), and `values` for a choice or
// `minValue`/`maxValue` for a number. A value goes into its property at once;
// the race stores its parameters when the page is left after a change.
SettingsPage {
    id: raceSettingsPage

    function rows() {
        return []
    }

    // Reads a flag as the choice 1 or 0, and writes the choice back as a flag.
    function flagRow(id, text, target, property, values) {
        return {
            "id": id, "text": text, "values": values,
            "get": function() { return target[property] ? 1 : 0 },
            "set": function(value) { target[property] = value === 1 }
        }
    }

    function choiceRow(id, text, target, property, values) {
        return {
            "id": id, "text": text, "values": values,
            "get": function() { return target[property] },
            "set": function(value) { target[property] = value }
        }
    }

    // A time held in ticks, shown and entered in whole seconds.
    function secondsRow(id, text, target, property, minValue, maxValue) {
        return {
            "id": id, "text": text, "minValue": minValue, "maxValue": maxValue,
            "get": function() { return target[property] / DateTimeUtil.QSEC1 },
            "set": function(value) { target[property] = value * DateTimeUtil.QSEC1 }
        }
    }

    function numberRow(id, text, target, property, minValue, maxValue) {
        return {
            "id": id, "text": text, "minValue": minValue, "maxValue": maxValue,
            "get": function() { return target[property] },
            "set": function(value) { target[property] = value }
        }
    }

    function loadSettings() {
        listModel.clear()
        var specs = rows()
        for (var n = 0; n < specs.length; ++n) {
            var spec = specs[n]
            var row = { "id": spec.id, "text": spec.text, "currentValue": spec.get() }
            if (spec.values !== undefined) {
                row.values = spec.values
            } else {
                row.minValue = spec.minValue
                row.maxValue = spec.maxValue
            }
            listModel.append(row)
        }
    }

    // When the time of day of a passage is printed (stopwatch start and intermediate).
    function printTimeOfDayList() {
        return [{ "value": STEnum.PRINT_TOD_AT_EVENT, "text": qsTr("At the event") },
                { "value": STEnum.PRINT_TOD_AT_FINISH, "text": qsTr("At the finish") },
                { "value": STEnum.PRINT_TOD_DISABLE, "text": qsTr("Disabled") }]
    }

    function saveSetting(newValue) {
        writeSetting(newValue)
    }

    // The selected row's value, shown and written to its property.
    function writeSetting(newValue) {
        if (!selectedItem)
            return
        selectedItem.currentValue = newValue
        var specs = rows()
        for (var n = 0; n < specs.length; ++n) {
            if (specs[n].id === selectedItem.id) {
                specs[n].set(newValue)
                return
            }
        }
    }

    // What leaving the page stores; pages with other rules replace it.
    function leave() {
        if (somethingChanged)
            currentRace.saveRaceParameters()
    }

    onPopping: leave()
}
