import QtQuick
import QtTest
import veltrano.Kov3 1.0
// One page that binds every property and connects every signal of systemHw,
// gps and a SystemStatusItem, as the device and system pages do.
TestCase {
    id: testCase
    name: "HardwareBindings"
    readonly property var hwProperties: ["isAltPressed", "isInCalibration", "powerSaveTime", "ambientLightEnabled", "brightness", "virtualKeyboardEnabled", "touchEnabled", "isKeyBeepOn", "isInStandby", "connectedOrbelo", "allLineStatusLocked", "lineStatusStartLocked", "lineStatusLapLocked", "lineStatusStopLocked", "lineStatusAuxLocked", "lineStatusStartHoldoff", "lineStatusLapHoldoff", "lineStatusStopHoldoff", "lineStatusAuxHoldoff", "startLineBreak", "lapLineBreak", "stopLineBreak", "auxLineBreak", "orbelos", "orbelosLines", "batteryCalibrationMessage", "isWifiEnabled", "wifiStatus", "wifiStatusValue", "wifiSignalLevel", "isRechargeEnabled", "isNtpServerEnabled", "isBluetoothEnabled", "hasBluetoothProblem", "bluetoothBondingName", "isBluetoothBondingConnected", "isDorvelEnabled", "isBTMultiConnectionEnabled"]
    readonly property var hwSignals: ["addText", "brightnessChanged", "ambientLightEnabledChanged", "powerSaveTimeChanged", "isInCalibrationChanged", "batteryPercChanged", "isExtSupplyValidChanged", "isLowBatteryChanged", "cpuDieTempOkChanged", "isShutDownRequiredChanged", "virtualKeyboardEnabledChanged", "touchEnabledChanged", "isInStandbyChanged", "allLineStatusLockedChanged", "lineStatusStartLockedChanged", "lineStatusLapLockedChanged", "lineStatusStopLockedChanged", "lineStatusAuxLockedChanged", "allLineStatusLockedHandle", "lineStatusStartLockedHandle", "lineStatusLapLockedHandle", "lineStatusStopLockedHandle", "lineStatusAuxLockedHandle", "lineStatusStartHoldoffChanged", "lineStatusLapHoldoffChanged", "lineStatusStopHoldoffChanged", "lineStatusAuxHoldoffChanged", "isKeyBeepOnChanged", "connectedOrbeloChanged", "isAltPressedChanged", "devicesConnectedChanged", "orbelosChanged", "ipAddressModeChanged", "ipAddressChanged", "subnetMaskChanged", "batteryCalibrationMessageChanged", "isWifiEnabledChanged", "wifiScanResultsDone", "wifiStatusChanged", "wifiSignalLevelChanged", "isNtpServerEnabledChanged", "bluetoothBondingNameChanged", "isBluetoothBondingConnectedChanged", "isBluetoothEnabledChanged", "isBTMultiConnectionEnabledChanged", "hasBluetoothProblemChanged", "requestNewBTDevice", "hasBTDeviceListUpdated", "isRechargeEnabledChanged", "isDorvelEnabledChanged", "touchBegin", "touchEnd", "startTimerBTScanResultsDone", "startLineBreakChanged", "lapLineBreakChanged", "stopLineBreakChanged", "auxLineBreakChanged"]
    readonly property var gpsProperties: ["isSynchedByCountinuos", "isEnabled", "isValid", "isValidSignal", "syncMode", "timeZoneShift", "tuIsSynced", "tuStatusStr", "deviceGPSIsEnabled", "numSatellites", "locLat", "locLong", "altitude", "isExtAntenna", "isShowSatellites", "isInCalibrationMenu"]
    readonly property var gpsSignals: ["isSynchedByCountinuosChanged", "isEnabledChanged", "isValidChanged", "tuIsSyncedChanged", "tuStatusStrChanged", "deviceGPSIsEnabledChanged", "numSatellitesChanged", "locLatChanged", "locLongChanged", "altitudeChanged", "isExtAntennaChanged", "syncModeChanged", "timeZoneShiftChanged", "calibMessage", "calibMessage", "calibDuration", "satCountChanged", "usedChanged", "avgCNOChanged", "lastUpdateChanged", "isShowSatellitesChanged", "isInCalibrationMenuChanged"]
    property int received: 0

    Component {
        id: page
        Item {
            property var status: SystemStatusItem {}
            property var hw_isAltPressed: systemHw.isAltPressed
            property var hw_isInCalibration: systemHw.isInCalibration
            property var hw_powerSaveTime: systemHw.powerSaveTime
            property var hw_ambientLightEnabled: systemHw.ambientLightEnabled
            property var hw_brightness: systemHw.brightness
            property var hw_virtualKeyboardEnabled: systemHw.virtualKeyboardEnabled
            property var hw_touchEnabled: systemHw.touchEnabled
            property var hw_isKeyBeepOn: systemHw.isKeyBeepOn
            property var hw_isInStandby: systemHw.isInStandby
            property var hw_connectedOrbelo: systemHw.connectedOrbelo
            property var hw_allLineStatusLocked: systemHw.allLineStatusLocked
            property var hw_lineStatusStartLocked: systemHw.lineStatusStartLocked
            property var hw_lineStatusLapLocked: systemHw.lineStatusLapLocked
            property var hw_lineStatusStopLocked: systemHw.lineStatusStopLocked
            property var hw_lineStatusAuxLocked: systemHw.lineStatusAuxLocked
            property var hw_lineStatusStartHoldoff: systemHw.lineStatusStartHoldoff
            property var hw_lineStatusLapHoldoff: systemHw.lineStatusLapHoldoff
            property var hw_lineStatusStopHoldoff: systemHw.lineStatusStopHoldoff
            property var hw_lineStatusAuxHoldoff: systemHw.lineStatusAuxHoldoff
            property var hw_startLineBreak: systemHw.startLineBreak
            property var hw_lapLineBreak: systemHw.lapLineBreak
            property var hw_stopLineBreak: systemHw.stopLineBreak
            property var hw_auxLineBreak: systemHw.auxLineBreak
            property var hw_orbelos: systemHw.orbelos
            property var hw_orbelosLines: systemHw.orbelosLines
            property var hw_batteryCalibrationMessage: systemHw.batteryCalibrationMessage
            property var hw_isWifiEnabled: systemHw.isWifiEnabled
            property var hw_wifiStatus: systemHw.wifiStatus
            property var hw_wifiStatusValue: systemHw.wifiStatusValue
            property var hw_wifiSignalLevel: systemHw.wifiSignalLevel
            property var hw_isRechargeEnabled: systemHw.isRechargeEnabled
            property var hw_isNtpServerEnabled: systemHw.isNtpServerEnabled
            property var hw_isBluetoothEnabled: systemHw.isBluetoothEnabled
            property var hw_hasBluetoothProblem: systemHw.hasBluetoothProblem
            property var hw_bluetoothBondingName: systemHw.bluetoothBondingName
            property var hw_isBluetoothBondingConnected: systemHw.isBluetoothBondingConnected
            property var hw_isDorvelEnabled: systemHw.isDorvelEnabled
            property var hw_isBTMultiConnectionEnabled: systemHw.isBTMultiConnectionEnabled
            property var gps_isSynchedByCountinuos: gps.isSynchedByCountinuos
            property var gps_isEnabled: gps.isEnabled
            property var gps_isValid: gps.isValid
            property var gps_isValidSignal: gps.isValidSignal
            property var gps_syncMode: gps.syncMode
            property var gps_timeZoneShift: gps.timeZoneShift
            property var gps_tuIsSynced: gps.tuIsSynced
            property var gps_tuStatusStr: gps.tuStatusStr
            property var gps_deviceGPSIsEnabled: gps.deviceGPSIsEnabled
            property var gps_numSatellites: gps.numSatellites
            property var gps_locLat: gps.locLat
            property var gps_locLong: gps.locLong
            property var gps_altitude: gps.altitude
            property var gps_isExtAntenna: gps.isExtAntenna
            property var gps_isShowSatellites: gps.isShowSatellites
            property var gps_isInCalibrationMenu: gps.isInCalibrationMenu
            property string st_battVoltage: status.battVoltage
            property string st_battCurrent: status.battCurrent
            property string st_battChargeCurrent: status.battChargeCurrent
            property string st_battChargeCount: status.battChargeCount
            property string st_battCalibration: status.battCalibration
            property string st_pwrSupplyVoltage: status.pwrSupplyVoltage
            property string st_pwrSupplyCurrent: status.pwrSupplyCurrent
            property string st_tempCPU: status.tempCPU
            property string st_tempBattIC: status.tempBattIC
            property string st_tempBatt: status.tempBatt
            property string st_tempPrinter: status.tempPrinter
            property string st_calibDAC: status.calibDAC
            property string st_calibRTC: status.calibRTC
            Connections {
                target: systemHw
                function onAddText(text) { testCase.received++ }
                function onBrightnessChanged() { testCase.received++ }
                function onAmbientLightEnabledChanged() { testCase.received++ }
                function onPowerSaveTimeChanged() { testCase.received++ }
                function onIsInCalibrationChanged() { testCase.received++ }
                function onBatteryPercChanged(value) { testCase.received++ }
                function onIsExtSupplyValidChanged(value) { testCase.received++ }
                function onIsLowBatteryChanged(value) { testCase.received++ }
                function onCpuDieTempOkChanged(value) { testCase.received++ }
                function onIsShutDownRequiredChanged(value) { testCase.received++ }
                function onVirtualKeyboardEnabledChanged() { testCase.received++ }
                function onTouchEnabledChanged() { testCase.received++ }
                function onIsInStandbyChanged() { testCase.received++ }
                function onAllLineStatusLockedChanged(value) { testCase.received++ }
                function onLineStatusStartLockedChanged(value) { testCase.received++ }
                function onLineStatusLapLockedChanged(value) { testCase.received++ }
                function onLineStatusStopLockedChanged(value) { testCase.received++ }
                function onLineStatusAuxLockedChanged(value) { testCase.received++ }
                function onAllLineStatusLockedHandle() { testCase.received++ }
                function onLineStatusStartLockedHandle() { testCase.received++ }
                function onLineStatusLapLockedHandle() { testCase.received++ }
                function onLineStatusStopLockedHandle() { testCase.received++ }
                function onLineStatusAuxLockedHandle() { testCase.received++ }
                function onLineStatusStartHoldoffChanged(value) { testCase.received++ }
                function onLineStatusLapHoldoffChanged(value) { testCase.received++ }
                function onLineStatusStopHoldoffChanged(value) { testCase.received++ }
                function onLineStatusAuxHoldoffChanged(value) { testCase.received++ }
                function onIsKeyBeepOnChanged() { testCase.received++ }
                function onConnectedOrbeloChanged() { testCase.received++ }
                function onIsAltPressedChanged() { testCase.received++ }
                function onDevicesConnectedChanged() { testCase.received++ }
                function onOrbelosChanged() { testCase.received++ }
                function onIpAddressModeChanged() { testCase.received++ }
                function onIpAddressChanged() { testCase.received++ }
                function onSubnetMaskChanged() { testCase.received++ }
                function onBatteryCalibrationMessageChanged() { testCase.received++ }
                function onIsWifiEnabledChanged() { testCase.received++ }
                function onWifiScanResultsDone() { testCase.received++ }
                function onWifiStatusChanged() { testCase.received++ }
                function onWifiSignalLevelChanged() { testCase.received++ }
                function onIsNtpServerEnabledChanged() { testCase.received++ }
                function onBluetoothBondingNameChanged() { testCase.received++ }
                function onIsBluetoothBondingConnectedChanged() { testCase.received++ }
                function onIsBluetoothEnabledChanged() { testCase.received++ }
                function onIsBTMultiConnectionEnabledChanged() { testCase.received++ }
                function onHasBluetoothProblemChanged() { testCase.received++ }
                function onRequestNewBTDevice() { testCase.received++ }
                function onHasBTDeviceListUpdated() { testCase.received++ }
                function onIsRechargeEnabledChanged() { testCase.received++ }
                function onIsDorvelEnabledChanged() { testCase.received++ }
                function onTouchBegin() { testCase.received++ }
                function onTouchEnd() { testCase.received++ }
                function onStartTimerBTScanResultsDone() { testCase.received++ }
                function onStartLineBreakChanged() { testCase.received++ }
                function onLapLineBreakChanged() { testCase.received++ }
                function onStopLineBreakChanged() { testCase.received++ }
                function onAuxLineBreakChanged() { testCase.received++ }
            }
            Connections {
                target: gps
                function onIsSynchedByCountinuosChanged() { testCase.received++ }
                function onIsEnabledChanged() { testCase.received++ }
                function onIsValidChanged() { testCase.received++ }
                function onTuIsSyncedChanged() { testCase.received++ }
                function onTuStatusStrChanged() { testCase.received++ }
                function onDeviceGPSIsEnabledChanged() { testCase.received++ }
                function onNumSatellitesChanged() { testCase.received++ }
                function onLocLatChanged() { testCase.received++ }
                function onLocLongChanged() { testCase.received++ }
                function onAltitudeChanged() { testCase.received++ }
                function onIsExtAntennaChanged() { testCase.received++ }
                function onSyncModeChanged() { testCase.received++ }
                function onTimeZoneShiftChanged() { testCase.received++ }
                function onCalibMessage(message, data, offset) { testCase.received++ }
                function onCalibDuration(duration) { testCase.received++ }
                function onSatCountChanged(text) { testCase.received++ }
                function onUsedChanged(text) { testCase.received++ }
                function onAvgCNOChanged(text) { testCase.received++ }
                function onLastUpdateChanged(text) { testCase.received++ }
                function onIsShowSatellitesChanged() { testCase.received++ }
                function onIsInCalibrationMenuChanged() { testCase.received++ }
            }
        }
    }

    function test_orderOfTheInterface() {
        compare(setup.propertyNames(systemHw).slice(0, 38), hwProperties)
        compare(setup.signalNames(systemHw).slice(0, 57), hwSignals)
        compare(setup.propertyNames(gps), gpsProperties)
        compare(setup.signalNames(gps), gpsSignals)
    }

    function test_everythingBindsWithoutWarning() {
        setup.startCapture()
        var before = setup.messages().length
        var item = createTemporaryObject(page, testCase)
        verify(item !== null)
        compare(item.st_battVoltage, "8030")
        compare(item.st_calibRTC, "")
        compare(item.hw_wifiStatusValue, 0)
        compare(item.gps_tuStatusStr, "Disabled")
        verify(item.gps_locLat === undefined)
        // Writes from QML reach the bindings and the handlers.
        systemHw.powerSaveTime = 5
        compare(item.hw_powerSaveTime, 5)
        systemHw.brightness = 3
        compare(item.hw_brightness, 3)
        systemHw.lineStatusStartLocked = true
        compare(item.hw_lineStatusStartLocked, true)
        systemHw.lineStatusStartLocked = false
        gps.syncMode = GPSEnum.GPS_SYNC_CONTINUOUS
        compare(item.gps_isSynchedByCountinuos, true)
        gps.syncMode = GPSEnum.GPS_SYNC_NONE
        gps.isShowSatellites = true
        compare(gps.refreshSatellitesStatus(false).length, 10)
        gps.isShowSatellites = false
        verify(received > 10)
        compare(gps.secondsUntil15Min() > 0, true)
        compare(systemHw.getVoltageData().AdcTimingStart, "0.06")
        compare(setup.messages().slice(before), [])
    }
}
