import QtQuick
import QtTest
import veltrano.Kov3 1.0

Item {
    // Registered as a creatable type beside Kov3Enum.
    OrvixEnum { id: holder }

    TestCase {
        name: "OrvixEnum"

        // The first, one middle and the last enumerator of each enumeration.
        function test_values_data() {
            return [
                { tag: "SHOW_TOOL_BAR_NO_TYPE", value: OrvixEnum.SHOW_TOOL_BAR_NO_TYPE, expected: 0 },
                { tag: "SHOW_TOOL_BAR_TYPE_WIFI", value: OrvixEnum.SHOW_TOOL_BAR_TYPE_WIFI, expected: 3 },
                { tag: "SHOW_TOOL_BAR_TYPE_TOUCH", value: OrvixEnum.SHOW_TOOL_BAR_TYPE_TOUCH, expected: 6 },
                { tag: "STATE_SYNCH_NOT", value: OrvixEnum.STATE_SYNCH_NOT, expected: 0 },
                { tag: "STATE_SYNCH_GPS_LOST", value: OrvixEnum.STATE_SYNCH_GPS_LOST, expected: 3 },
                { tag: "STATE_SYNCH_ZOR", value: OrvixEnum.STATE_SYNCH_ZOR, expected: 5 },
                { tag: "STATE_NO_WIFI", value: OrvixEnum.STATE_NO_WIFI, expected: 0 },
                { tag: "STATE_WIFI_SIGNAL_LOW", value: OrvixEnum.STATE_WIFI_SIGNAL_LOW, expected: 3 },
                { tag: "STATE_WIFI_SIGNAL_HIGH", value: OrvixEnum.STATE_WIFI_SIGNAL_HIGH, expected: 5 },
                { tag: "STATE_PRINTER_OK", value: OrvixEnum.STATE_PRINTER_OK, expected: 0 },
                { tag: "STATE_PRINTER_ENABLED", value: OrvixEnum.STATE_PRINTER_ENABLED, expected: 3 },
                { tag: "STATE_PRINTER_ERROR_ALT", value: OrvixEnum.STATE_PRINTER_ERROR_ALT, expected: 5 },
                { tag: "STATE_NO_LAN", value: OrvixEnum.STATE_NO_LAN, expected: 0 },
                { tag: "STATE_LAN_NOT_CONNECTED", value: OrvixEnum.STATE_LAN_NOT_CONNECTED, expected: 2 },
                { tag: "STATE_LAN_ERROR", value: OrvixEnum.STATE_LAN_ERROR, expected: 3 },
                { tag: "STATE_NO_BT", value: OrvixEnum.STATE_NO_BT, expected: 0 },
                { tag: "STATE_BT_ERROR", value: OrvixEnum.STATE_BT_ERROR, expected: 2 },
                { tag: "STATE_BT_SEARCHING", value: OrvixEnum.STATE_BT_SEARCHING, expected: 3 },
                { tag: "STATE_TOUCH_ENABLE", value: OrvixEnum.STATE_TOUCH_ENABLE, expected: 0 },
                { tag: "STATE_TOUCH_DISABLED", value: OrvixEnum.STATE_TOUCH_DISABLED, expected: 1 },
                { tag: "STATE_LINE_OK", value: OrvixEnum.STATE_LINE_OK, expected: 0 },
                { tag: "STATE_LINE_LOCKED", value: OrvixEnum.STATE_LINE_LOCKED, expected: 2 },
                { tag: "STATE_LINE_ERROR", value: OrvixEnum.STATE_LINE_ERROR, expected: 3 },
                { tag: "EXPORT_RACE_DB", value: OrvixEnum.EXPORT_RACE_DB, expected: 0 },
                { tag: "EXPORT_LOG", value: OrvixEnum.EXPORT_LOG, expected: 4 },
                { tag: "EXPORT_PDF", value: OrvixEnum.EXPORT_PDF, expected: 7 },
                { tag: "BUTTON_NEXT", value: OrvixEnum.BUTTON_NEXT, expected: 0 },
                { tag: "BUTTON_IMPORT_RACE", value: OrvixEnum.BUTTON_IMPORT_RACE, expected: 4 },
                { tag: "BUTTON_EDIT_TIME", value: OrvixEnum.BUTTON_EDIT_TIME, expected: 10 },
                { tag: "BUTTON_ANNUL_ALL", value: OrvixEnum.BUTTON_ANNUL_ALL, expected: 20 },
                { tag: "BUTTON_DNF", value: OrvixEnum.BUTTON_DNF, expected: 30 },
                { tag: "BUTTON_EXPORT_EXCEL_RESULTS", value: OrvixEnum.BUTTON_EXPORT_EXCEL_RESULTS, expected: 40 },
                { tag: "BUTTON_RESEND_EVENTS", value: OrvixEnum.BUTTON_RESEND_EVENTS, expected: 50 },
                { tag: "DISPLAYBOARD_TIME_FIXED", value: OrvixEnum.DISPLAYBOARD_TIME_FIXED, expected: 0 },
                { tag: "DISPLAYBOARD_TIME_AS_STOP", value: OrvixEnum.DISPLAYBOARD_TIME_AS_STOP, expected: 1 }
            ]
        }

        function test_values(row) {
            compare(typeof row.value, "number")
            compare(row.value, row.expected)
        }

        function test_creatable() {
            verify(holder !== null)
            // Beside the program-wide holder, in the same module.
            compare(Kov3Enum.QSTART, 0)
        }
    }
}
