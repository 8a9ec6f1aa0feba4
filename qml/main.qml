import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtQuick.Dialogs
import QtQml
import Qt.labs.platform as Labs
import veltrano.Kov3 1.0
import "qrc:/menu"
import "qrc:/customcontrols"
import "qrc:/forms"
import "qrc:/resources/styles"

// The root of the interface. Everything the interface shows is made in this
// file's context, so pages, boxes and side windows reach the ids and the
// functions below by plain name.
QtObject {
    id: applicationQML
    objectName: "applicationQML"

    // ---- Global state ----

    property bool appSplash: appEmulator && !isDebug
    property int toolBarHeight: 32
    property int defaultWidth: 480
    property int defaultHeight: 854
    property int appWidth: 480
    property int appHeight: 854
    property int xPosition: 0
    property int yPosition: 0
    property real appXScale: 1
    property real appYScale: 1
    property bool isToShowOnlineRankingForm: appEmulator
    property bool isToShowOnlineStartingListForm: appEmulator
    property bool isToShowDisplayboardEmulatorForm: appEmulator
    property bool isToShowSerialoutForm: false
    property var winPrintout: undefined
    property var winOnlineRanking: undefined
    property var winOnlineStartingList: undefined
    property var winDisplayboardEmulator: undefined
    property var winMultiport: undefined
    property var prgForm: undefined
    // The race the operator opened; undefined while none is open.
    property var raceQML: undefined
    property var batteryPerc: isDebug ? 100 : undefined
    property bool isExtSupplyValid: false
    property bool isLowBattery: false
    property bool cpuDieTempOk: true
    property bool isShutDownRequired: false
    property bool initializing: true
    property bool isWaitPleaseVisible: false
    property color colorBusyIndicator: Style.colorAccent_Base
    property color colorDefaultBackground: "#363636"
    property color colorDefaultText: Style.colorLevel6_Base
    property alias mainForm: mainForm

    // ---- Global functions ----

    function qmltypeof(obj, className) {
        if (obj === undefined || obj === null)
            return false
        var text = String(obj)
        return text.indexOf(className + "(") === 0 || text.indexOf(className + "_QML") === 0
    }

    function qmlParentTypeof(obj, className) {
        var current = obj
        while (current !== undefined && current !== null && current.parent !== undefined && current.parent !== null) {
            if (qmltypeof(current, className))
                return true
            current = current.parent
        }
        return false
    }

    function isApplicationForm(formName) {
        return formName === "prgOStopwatchForm" || formName === "prgOBackupForm"
    }

    function getImage(path) {
        return path === undefined || path === null || path === "" ? "" : "qrc:/resources/" + path
    }

    function getIcon(path) {
        return path === undefined || path === null || path === "" ? "" : "qrc:/icons/" + path
    }

    // Both edges count as inside.
    function isInside(item, x, y) {
        var position = item.parent ? item.parent.mapToItem(mainItem, item.x, item.y) : Qt.point(item.x, item.y)
        return x >= position.x && x <= position.x + item.width && y >= position.y && y <= position.y + item.height
    }

    // A file URL becomes the local path it names. A drive-letter URL keeps its
    // "C:/..." form (and the device's leading "/"); text without "file:" is
    // returned unchanged.
    function resolvePath(filePath) {
        if (filePath === undefined || filePath === null)
            return filePath
        var text = String(filePath)
        var at = text.indexOf("file:")
        if (at < 0)
            return text
        var rest = text.substring(at + 5)
        var stripped = rest.replace(/^\/+/, "")
        if (/^[A-Za-z]:([\/\\]|$)/.test(stripped))
            return appEmulator ? stripped : "/" + stripped
        // As QUrl::toLocalFile gives it, with the presets folder's four
        // slashes read as one.
        try {
            return "/" + decodeURIComponent(stripped)
        } catch (error) {
            return "/" + stripped
        }
    }

    function findInListModel(model, criteria) {
        for (var i = 0; i < model.count; ++i) {
            if (criteria(model.get(i)))
                return i
        }
        return -1
    }

    function findInArray(array, criteria) {
        for (var i = 0; i < array.length; ++i) {
            if (criteria(array[i]))
                return i
        }
        return -1
    }

    // The cursor of a masked date or time field: just after the separator
    // left of the position.
    function setCursorPosition(cursorPosition, text, forceCursorToBegin) {
        if (forceCursorToBegin === undefined)
            forceCursorToBegin = true
        var position = Math.min(cursorPosition, text.length)
        while (position > 0) {
            var c = text.charAt(position - 1)
            if (c === "." || c === ":" || c === "," || c === "/")
                return position
            --position
        }
        return forceCursorToBegin ? 0 : cursorPosition
    }

    // ---- Desktop side windows, key routing and closing ----

    // The right edge of the rightmost screen: a side window placed beyond it
    // goes below the main window instead.
    function isBeyondScreens(x) {
        return x >= application.getMaxScreenWidth()
    }

    // The window that a new side window stands beside: the first open one,
    // else the main window.
    function firstOpenWindow(names) {
        for (var i = 0; i < names.length; ++i) {
            var win = applicationQML[names[i]]
            if (win !== undefined && win !== null)
                return win
        }
        return mainForm
    }

    // Creates the side window once; when it becomes invisible it is
    // destroyed and its property cleared, so the next call builds a new one.
    function openSideWindow(name, file, place) {
        if (applicationQML[name] !== undefined && applicationQML[name] !== null)
            return applicationQML[name]
        var component = Qt.createComponent(file)
        if (component.status === Component.Error) {
            console.error(component.errorString())
            return undefined
        }
        var win = component.createObject(applicationQML)
        if (win === null) {
            console.error(component.errorString())
            return undefined
        }
        place(win)
        applicationQML[name] = win
        win.visibleChanged.connect(function() {
            if (win.visible || !applicationQML)
                return
            if (applicationQML[name] === win)
                applicationQML[name] = undefined
            win.destroy()
            mainForm.requestActivate()
        })
        win.show()
        // The keys keep going to the main window.
        mainForm.requestActivate()
        return win
    }

    function showPrintoutForm() {
        return openSideWindow("winPrintout", "forms/Printout.qml", function(win) {
            win.height = mainForm.height
            win.x = mainForm.x + mainForm.width
            win.y = mainForm.y
        })
    }

    function showOnlineRankingForm() {
        return openSideWindow("winOnlineRanking", "forms/OnlineRanking.qml", function(win) {
            var beside = firstOpenWindow(["winPrintout"])
            win.defaultHeight = beside.height
            placeBesideOrBelow(win, beside, mainForm.x)
        })
    }

    function showOnlineStartingListForm() {
        return openSideWindow("winOnlineStartingList", "forms/OnlineStartingList.qml", function(win) {
            var beside = firstOpenWindow(["winOnlineRanking", "winPrintout"])
            win.defaultHeight = beside === winOnlineRanking ? beside.defaultHeight : beside.height
            placeBesideOrBelow(win, beside, mainForm.x)
        })
    }

    // Without a printout window (closed by the operator before the race
    // started) the emulator stands beside the main window.
    function showDisplayboardEmulatorForm() {
        return openSideWindow("winDisplayboardEmulator", "forms/DisplayboardEmulator.qml", function(win) {
            var beside = firstOpenWindow(["winPrintout"])
            win.height = beside.height
            var list = winOnlineStartingList
            placeBesideOrBelow(win, beside, list !== undefined && list !== null ? list.x + list.width : mainForm.x)
        })
    }

    function showMultiportForm() {
        return openSideWindow("winMultiport", "forms/Multiport.qml", function(win) {
            win.x = mainForm.x - win.width
            win.y = firstOpenWindow(["winPrintout"]).y
        })
    }

    function placeBesideOrBelow(win, beside, xBelow) {
        win.x = beside.x + beside.width
        win.y = beside.y
        if (isBeyondScreens(win.x)) {
            win.x = xBelow
            win.y = mainForm.y + mainForm.height
        }
    }

    function hidePrintoutForm() { hideSideWindow("winPrintout") }
    function hideOnlineRankingForm() { hideSideWindow("winOnlineRanking") }
    function hideOnlineStartingListForm() { hideSideWindow("winOnlineStartingList") }
    function hideDisplayboardEmulatorForm() { hideSideWindow("winDisplayboardEmulator") }
    function hideMultiportForm() { hideSideWindow("winMultiport") }
    function hideSideWindow(name) {
        if (applicationQML[name] !== undefined && applicationQML[name] !== null)
            applicationQML[name].visible = false
        applicationQML[name] = undefined
    }

    // The receiver of a synthetic key: the newest open box, else the
    // current page; during a calibration the emitter takes the focus object.
    function keyReceiver() {
        var box = mainItem.getLastMessageBox()
        if (box !== undefined && box !== null)
            return box
        if (systemHw.isInCalibration)
            return null
        return stack.currentItem
    }

    function emitKey(key, nativeScanCode) {
        keyEmitter.emitKey(key, keyReceiver(), false, false, false, nativeScanCode === undefined ? 0 : nativeScanCode)
    }

    function pressKey(key) {
        keyEmitter.pressKey(key, keyReceiver())
    }

    function releaseKey(key) {
        keyEmitter.releaseKey(key, keyReceiver())
    }

    // ---- Snapshot series ----

    readonly property var snapshotLanguages: ["en_EN", "de_DE", "it_IT", "es_ES", "fr_FR"]
    property url selectedFolder: defaultSnapshotFolder()
    property bool firstTimeSelectFolder: true
    property string snapshotPageName: ""
    property string snapshotTitle: ""
    property var snapshotBreadcrumb: []

    // The pictures folder, or the home folder where there is none.
    function defaultSnapshotFolder() {
        var pictures = Labs.StandardPaths.writableLocation(Labs.StandardPaths.PicturesLocation)
        if (utils.fileExists(resolvePath(pictures)))
            return pictures
        return Labs.StandardPaths.writableLocation(Labs.StandardPaths.HomeLocation)
    }

    function pageName(page) {
        if (!page)
            return ""
        if (page.title !== undefined && page.title !== null && String(page.title) !== "")
            return String(page.title)
        return page.objectName ? String(page.objectName) : ""
    }

    function startSnapshotSeries() {
        var stamp = Qt.formatDateTime(new Date(), "yyyy-MM-dd HH-mm-ss")
        var crumbs = []
        for (var i = 0; i < stack.depth; ++i) {
            var name = pageName(stack.get(i, StackView.DontLoad))
            if (name !== "")
                crumbs.push(name)
        }
        snapshotBreadcrumb = crumbs
        var top = pageName(stack.currentItem)
        snapshotTitle = top !== "" ? top : "snapshot"
        snapshotPageName = String(selectedFolder) + "/" + snapshotTitle + "_" + stamp
    }

    function snapshotFile(language) {
        return resolvePath(snapshotPageName + "_" + language + ".png")
    }

    function saveSnapshot() {
        if (stack.depth === 0)
            return
        if (application.currentLanguage === "en_EN")
            startSnapshotSeries()
        if (firstTimeSelectFolder) {
            firstTimeSelectFolder = false
            folderDialog.currentFolder = selectedFolder
            folderDialog.open()
            return
        }
        var current = application.currentLanguage
        utils.grabWindow(mainForm, snapshotFile(current))
        var index = snapshotLanguages.indexOf(current)
        var next = snapshotLanguages[(index + 1) % snapshotLanguages.length]
        application.currentLanguage = next
        if (next !== "en_EN") {
            saveSnapshotTimer.start()
            return
        }
        var order = ["fr_FR", "es_ES", "it_IT", "de_DE", "en_EN"]
        var frames = order.map(snapshotFile)
        utils.saveLayeredSvg(frames, order, snapshotTitle, snapshotBreadcrumb, resolvePath(snapshotPageName + ".svg"))
    }

    property Timer saveSnapshotTimer: Timer {
        interval: 1000
        onTriggered: saveSnapshot()
    }

    // The dialog of Qt Quick itself: the labs one needs Qt Widgets on Linux.
    property FolderDialog folderDialog: FolderDialog {
        parentWindow: mainForm
        title: qsTr("Select the destination folder")
        onAccepted: {
            applicationQML.selectedFolder = folderDialog.selectedFolder
            saveSnapshot()
        }
    }

    // ---- Closing ----

    function checkQuit() {
        if (typeof prgOStopwatch !== "undefined" && prgOStopwatch !== null && !prgOStopwatch.checkQuit())
            return false
        if (typeof prgOBackup !== "undefined" && prgOBackup !== null && !prgOBackup.checkQuit())
            return false
        return true
    }

    function queryCloseApp() {
        return messageBox.sure(qsTr("Quit from Orvix")) ? checkQuit() : false
    }

    // The closing order matters: isClosing ends the waits of open boxes
    // before the workers that may wait in them are stopped.
    function closeApp() {
        if (closeAppDone)
            return
        closeAppDone = true
        application.showWaitPlease(false)
        application.isClosing = true
        if (appEmulator) {
            hidePrintoutForm()
            hideMultiportForm()
            hideOnlineRankingForm()
            hideOnlineStartingListForm()
            hideDisplayboardEmulatorForm()
        }
        application.closeThreads()
        application.closeRaceThreads()
        timerTimeOfDay.stop()
        stack.visible = false
        stack.clear(StackView.Immediate)
        mainForm.destroyAllPrograms(true)
        application.closeRace()
        if (!appEmulator && !application.isClosingBySigterm)
            systemHw.linuxShutDown()
    }
    property bool closeAppDone: false

    // ---- The main window ----

    property Window controlWindow: ApplicationWindow {
        id: mainForm
        objectName: "MainForm"

        width: appWidth
        height: appHeight
        color: colorDefaultBackground
        title: "Orvix"
        visible: application.isCompleted

        property alias stack: stack
        property alias dropDown: dropDown
        property var editActiveControl: undefined
        property bool isInOnClosing: false

        signal cpuDieTempOkChanged(bool value)
        signal isLowBatteryChanged(bool value)
        signal isShutDownRequiredChanged(bool value)

        // The drawer slides down from the tool bar over the pages: the menu of
        // the global destinations and the race's heats. It is drawn at the
        // interface's own 480-wide size and scaled like the rest.
        Drawer {
            id: drawer
            objectName: "drawer"
            edge: Qt.TopEdge
            width: defaultWidth * appXScale
            height: drawerFocusScope.height * appYScale
            dragMargin: toolBarHeight * appYScale
            modal: true
            focus: true
            padding: 0
            background: Rectangle {
                color: Style.colorLevel0_Over
            }

            // The list takes the keys once the drawer is fully open; the page
            // gets them back a moment after it is fully closed.
            onPositionChanged: {
                if (position === 1)
                    dropDown.listView.forceActiveFocus()
                else if (position === 0)
                    timerFocusDrawer.start()
            }

            FocusScope {
                id: drawerFocusScope
                objectName: "drawerFocusScope"
                width: defaultWidth
                height: dropDown.height + 20
                focus: true

                transform: Scale {
                    origin.x: 0
                    origin.y: 0
                    xScale: appXScale
                    yScale: appYScale
                }

                Rectangle {
                    anchors.fill: parent
                    color: Style.colorLevel0_Over
                }

                DropDownMenu {
                    id: dropDown
                    isOpen: drawer.position !== 0
                    focus: true
                }

                SvgImage {
                    id: imgCloseDropDown
                    objectName: "imgCloseDropDown"
                    width: 20
                    height: 20
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    rotation: 180
                    source: getIcon("StatusBar_dropdown")
                    color: Style.colorLevel6_Base

                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -6
                        onClicked: drawer.close()
                    }
                }

                function logKey(label, event) {
                    if (!isDebug || event.isAutoRepeat)
                        return
                    var line = label + event.nativeScanCode + " " + objectName
                    if (mainForm.activeFocusControl)
                        line += " " + mainForm.activeFocusControl.objectName
                    console.log(line + " isAutoRepeat " + event.isAutoRepeat)
                }

                Keys.onPressed: (event) => logKey("**drawer Keys.onPressed** ", event)
                Keys.onReleased: (event) => logKey("**drawer Keys.onReleased** ", event)
            }
        }

        Timer {
            id: timerFocusDrawer
            objectName: "timerFocusDrawer"
            interval: 200
            onTriggered: {
                // A box opened meanwhile keeps the focus it took.
                if (drawer.position !== 0 || mainItem.messageBoxListCounter !== 0 || !stack.currentItem)
                    return
                if (stack.currentItem.defaultFocusItem)
                    stack.currentItem.defaultFocusItem.forceActiveFocus()
                else
                    stack.forceActiveFocus()
            }
        }

        // Presses on the tool bar would go to the drawer's drag area: this
        // strip above everything hands them to the tool bar's items first, in
        // the interface's own coordinates, and lets them go on.
        MouseArea {
            id: toolBarRelay
            objectName: "toolBarRelay"
            parent: Overlay.overlay
            x: 0
            y: 0
            z: 1
            width: defaultWidth * appXScale
            height: toolBarHeight * appYScale
            visible: drawer.position === 0
            onPressed: (mouse) => {
                mainItem.toolbarPressed(mouse.x / appXScale, mouse.y / appYScale)
                // A press that opened the drawer stays here: the drag area
                // would take it and close the drawer again at its release.
                mouse.accepted = drawer.visible
            }
        }

        Connections {
            target: mainItem
            function onToolbarPressed(x, y) {
                if (isInside(imgArrowDown, x, y))
                    drawer.open()
            }
        }

        onWidthChanged: appXScale = width / appWidth
        onHeightChanged: appYScale = height / appHeight

        onCpuDieTempOkChanged: function(value) {
            if (!value)
                infoBar.add(qsTr("!!Quesma internal temperature is high!!"), 10000, Style.colorRed)
        }
        onIsLowBatteryChanged: function(value) {
            if (value)
                infoBar.add(qsTr("!!Quesma is in low battery!!"), 10000, Style.colorRed)
        }
        // A shut-down request comes from a peer nobody checked: the operator
        // answers the quit question first.
        onIsShutDownRequiredChanged: function(value) {
            if (value)
                tmrCloseApp.start()
        }

        // The question first; a second close while it is open is refused.
        // A quit of the application itself (SIGTERM, SIGINT) closes every
        // window without asking; the application object then closes the
        // workers and the race in order. Nothing is destroyed here, as Qt is
        // still going through its list of windows.
        onClosing: function(close) {
            if (closeAppDone || application.isClosingBySigterm) {
                close.accepted = true
                return
            }
            if (isInOnClosing) {
                close.accepted = false
                return
            }
            isInOnClosing = true
            var quit = queryCloseApp()
            close.accepted = quit
            isInOnClosing = false
            if (quit) {
                closeApp()
                // The side windows are gone; the splash window may not be.
                Qt.callLater(Qt.quit)
            }
        }

        Component.onCompleted: {
            systemHw.touchListenerListenTo(mainForm)
            initializing = false
            // Without the splash nothing else completes start-up.
            if (!appSplash)
                application.isCompleted = true
        }

        // ---- Navigation ----

        function pushMenu(formPath, parameters) {
            if (mainItem.messageBoxListCounter !== 0 || systemHw.isInCalibration)
                return undefined
            return stack.push(Qt.resolvedUrl(formPath), parameters === undefined ? {} : parameters)
        }

        function checkHoldoff() {
            if (tmrHoldoff.running)
                return false
            tmrHoldoff.start()
            return true
        }

        function waitWhileStackBusy() {
            while (stack.busy)
                utils.processEvents(10)
        }

        function isEditOpen() {
            return editActiveControl !== undefined && editActiveControl !== null && editActiveControl.canLostFocus
        }

        function releaseFocus(page) {
            var window = page ? page.ApplicationWindow.window : null
            if (window && window.activeFocusControl)
                window.activeFocusControl.focus = false
        }

        function emitPopping(page) {
            if (page && typeof page.popping === "function")
                page.popping()
        }

        function canQuit(page) {
            return !(page && typeof page.checkToQuit === "function" && !page.checkToQuit())
        }

        function backPressed(quitFromTimingMenu, force) {
            if (quitFromTimingMenu === undefined)
                quitFromTimingMenu = false
            if (force === undefined)
                force = false
            if (!force) {
                if (busyGlobalContainer.visible || !checkHoldoff())
                    return
            }
            waitWhileStackBusy()
            if (stack.depth === 0 || stack.currentItem === initialPage)
                return
            if (isEditOpen()) {
                messageBox.show(qsTr("Please confirm the entered data"), 1500)
                return
            }
            var top = stack.currentItem
            if (!canQuit(top))
                return
            var topName = top.objectName
            releaseFocus(top)
            if (isApplicationForm(topName) || (quitFromTimingMenu && isTimingMenuVisible())) {
                // Leaving the timing screen closes the race, without a question.
                while (stack.depth > 1) {
                    emitPopping(stack.currentItem)
                    stack.pop(StackView.Immediate)
                }
                if (appEmulator) {
                    hideMultiportForm()
                    hideOnlineRankingForm()
                    hideOnlineStartingListForm()
                    hideDisplayboardEmulatorForm()
                }
                isWaitPleaseVisible = true
                application.showWaitPlease()
                application.closeThreads()
                application.closeRaceThreads()
                destroyAllPrograms(true)
                application.closeRace()
                application.startThreads()
                if (initialPage.defaultFocusItem)
                    initialPage.defaultFocusItem.forceActiveFocus()
            } else {
                emitPopping(top)
                stack.pop()
                if (stack.currentItem && stack.currentItem.objectName === "NewRunMenu") {
                    waitWhileStackBusy()
                    stack.pop()
                }
                if (topName === "StartingListConfigureMenu") {
                    waitWhileStackBusy()
                    pushMenu("menu/StartingList.qml", { "referenceRun": currentRace.maxRuns })
                }
            }
            if (isWaitPleaseVisible) {
                isWaitPleaseVisible = false
                application.hideWaitPlease()
            }
        }

        function goToTiming(hideWaitPleaseAtEnd) {
            if (hideWaitPleaseAtEnd === undefined)
                hideWaitPleaseAtEnd = true
            if (busyGlobalContainer.visible || !checkHoldoff())
                return
            if (stack.depth === 0)
                return
            waitWhileStackBusy()
            var top = stack.currentItem
            if (isApplicationForm(top.objectName))
                return
            if (isEditOpen()) {
                messageBox.show(qsTr("Please confirm the entered data"), 1500)
                return
            }
            releaseFocus(top)
            var i
            for (i = stack.depth - 1; i >= 0; --i) {
                var page = stack.get(i, StackView.ForceLoad)
                if (!canQuit(page))
                    return
                if (isApplicationForm(page.objectName))
                    break
            }
            var target = stack.get(0)
            for (i = stack.depth - 1; i >= 0; --i) {
                var item = stack.get(i, StackView.ForceLoad)
                if (isApplicationForm(item.objectName)) {
                    target = item
                    break
                }
                emitPopping(item)
            }
            if (stack.currentItem !== target)
                stack.pop(target)
            if (hideWaitPleaseAtEnd && isWaitPleaseVisible) {
                isWaitPleaseVisible = false
                application.hideWaitPlease()
            }
        }

        function newRace(idProgram, idConfiguration, configFile, printData) {
            if (idConfiguration === undefined || idConfiguration === null)
                idConfiguration = ""
            if (configFile === undefined || configFile === null)
                configFile = ""
            if (printData === undefined)
                printData = true
            application.showWaitPlease()
            var createdDatabase = false
            if (application.databaseFileName === "") {
                application.newDatabase()
                createdDatabase = true
            }
            var race = {
                "idProgram": idProgram,
                "idConfiguration": idConfiguration !== "" ? idConfiguration
                                                          : application.getDefaultRaceConfig(idProgram),
                "RaceName": application.getRaceName(idProgram),
                "RaceDate": new Date(),
                "idRace": application.generateGUID(),
                "Path": application.databaseFileName
            }
            raceQML = race
            var added = RacesModel ? RacesModel.addQmlObject(race, true, configFile, printData) : false
            if (!added) {
                // No race is open: nothing may take one as open, and a file
                // made for it alone goes again.
                raceQML = undefined
                if (createdDatabase)
                    application.deleteDatabase()
                application.hideWaitPlease()
                messageBox.show(qsTr("Failed to load database"), 1500)
                return
            }
            raceLoader.createQMLRace(race.idProgram, race.idConfiguration)
        }

        // A new race from a configuration (and a parameter file), opened but
        // not started: the editing page looks it over, then creates or
        // discards it.
        function editRace(idProgram, idConfiguration, configFile) {
            application.showWaitPlease()
            if (application.databaseFileName !== "" || !application.newDatabase()) {
                application.hideWaitPlease()
                messageBox.show(qsTr("Failed to load database"), 1500)
                return false
            }
            var race = {
                "idProgram": idProgram,
                "idConfiguration": idConfiguration,
                "RaceName": application.getRaceName(idProgram),
                "RaceDate": new Date(),
                "idRace": application.generateGUID(),
                "Path": application.databaseFileName
            }
            if (!RacesModel || !RacesModel.addQmlObject(race, true, configFile ? configFile : "", false)) {
                raceQML = undefined
                if (typeof currentRace !== "undefined" && currentRace !== null)
                    application.closeRace(true)
                else
                    application.deleteDatabase()
                application.recoveryOldLastRaceDB()
                application.checkLastRaceDB()
                application.hideWaitPlease()
                messageBox.show(qsTr("Failed to load database"), 1500)
                return false
            }
            raceQML = race
            if (!pushMenu("menuItems/EditingSettingsMenu.qml")) {
                // Nothing can look the race over: it goes again.
                application.closeRace(true)
                application.recoveryOldLastRaceDB()
                application.checkLastRaceDB()
                raceQML = undefined
                application.hideWaitPlease()
                return false
            }
            return true
        }

        // A stored race (the last one, or one of the race list) opened and
        // started on its timing screen. The race counts as open only once its
        // database and the race itself are open.
        function openStoredRace(race) {
            if (race === undefined || race === null || !race.Path || !race.idRace)
                return false
            application.showWaitPlease()
            if (!application.loadDatabase(race.Path) || typeof RacesModel === "undefined" || !RacesModel || !RacesModel.load(race)) {
                console.warn("Opening the race failed: " + race.Path)
                raceQML = undefined
                if (typeof currentRace !== "undefined" && currentRace !== null)
                    application.closeRace()
                application.hideWaitPlease()
                messageBox.show(qsTr("Failed to load database"), 1500)
                return false
            }
            raceQML = race
            return raceLoader.createQMLRace(race.idProgram, race.idConfiguration)
        }

        function destroyAllPrograms(resetRaceQML) {
            try {
                if (resetRaceQML)
                    raceQML = undefined
            } catch (error) {
                console.log("Error destroyAllPrograms : " + error)
            }
        }

        function hasPage(criteria) {
            for (var i = stack.depth - 1; i >= 0; --i) {
                var page = stack.get(i, StackView.DontLoad)
                if (page && criteria(page))
                    return true
            }
            return false
        }

        function isTimingMenuVisible() {
            return hasPage(function(page) { return isApplicationForm(page.objectName) })
        }
        function isShortcutsVisible() {
            return hasPage(function(page) { return page.objectName === "Shortcuts" })
        }
        function isSettingsVisible() {
            return hasPage(function(page) { return page.objectName === "SettingsMenu" })
        }
        function isRankingVisible() {
            return hasPage(function(page) { return page.objectName === "RankingMenu" })
        }

        // ---- Start-up ----

        function completeStartUp() {
            if (application.raceRecovery && application.lastRaceDB !== "") {
                var race = application.getLastRace()
                if (race !== undefined && race !== null) {
                    console.info("Start-up: reopening the race left open in " + application.lastRaceDB)
                    raceQML = race
                    application.showWaitPlease()
                    mainForm.visible = true
                    tmrRaceRecovery.start()
                    if (appEmulator)
                        showPrintoutForm()
                    return
                }
            }
            console.info("Start-up: no race to reopen")
            mainForm.visible = true
            application.raceRecovery = false
            if (appEmulator) {
                showPrintoutForm()
                printer.printReleaseVersion()
            }
        }

        // The race left open by a run that ended without closing it.
        function recoverRace() {
            if (!application.loadDatabase(application.lastRaceDB) || !RacesModel || !RacesModel.load(raceQML)) {
                console.warn("Race recovery failed: " + application.lastRaceDB)
                raceQML = undefined
                application.hideWaitPlease()
                return
            }
            raceLoader.createQMLRace(raceQML.idProgram, raceQML.idConfiguration)
            application.raceRecovery = false
        }

        Timer {
            id: tmrRaceRecovery
            interval: 100
            onTriggered: mainForm.recoverRace()
        }

        // Takes the closing out of the delivery of the request.
        Timer {
            id: tmrCloseApp
            interval: 100
            onTriggered: mainForm.close()
        }

        Timer {
            id: tmrHoldoff
            objectName: "tmrHoldoff"
            interval: 600
        }

        // ---- Status reactions ----

        Connections {
            target: systemHw
            function onBatteryPercChanged(value) { batteryPerc = value }
            function onIsExtSupplyValidChanged(value) { isExtSupplyValid = value }
            function onCpuDieTempOkChanged(value) {
                cpuDieTempOk = value
                mainForm.cpuDieTempOkChanged(value)
            }
            function onIsLowBatteryChanged(value) {
                isLowBattery = value
                mainForm.isLowBatteryChanged(value)
            }
            function onIsShutDownRequiredChanged(value) {
                isShutDownRequired = value
                mainForm.isShutDownRequiredChanged(value)
            }
            function onIsInCalibrationChanged() {
                if (systemHw.isInCalibration)
                    msgBoxCalibration.setVisibleWithCancel()
            }
        }

        Connections {
            target: infoBarMessage
            function onShowInfoMessage(message, time, color) { infoBar.add(message, time, color) }
        }

        Connections {
            target: application
            function onWaitPleaseChanged(show, showEsc, showGauge) {
                lblInfo1WaitPlease.text = ""
                lblInfo2WaitPlease.text = ""
                busyGlobal.visible = showGauge
                busyGlobal.running = showGauge && show
                busyGlobalContainer.visible = show
                lblWaitPlease.showEsc = showEsc
            }
            function onInfo1WaitPleaseChanged(message) { lblInfo1WaitPlease.text = message }
            function onInfo2WaitPleaseChanged(message) { lblInfo2WaitPlease.text = message }
            function onStatusLineEvent(physicalChannel, isFalling) {
                var channel = toolBar.channelForLine(physicalChannel)
                if (channel)
                    channel.isFalling = isFalling
            }
            function onIsCompletedChanged() {
                if (application.isCompleted)
                    mainForm.completeStartUp()
            }
            function onIsClosingBySigtermChanged() {
                if (application.isClosingBySigterm)
                    Qt.callLater(closeApp)
            }
        }

        // The battery calibration box; the desktop never calibrates. Its
        // Cancel ends the calibration.
        QtObject {
            id: msgBoxCalibration
            objectName: "msgBoxCalibration"

            function setVisibleWithCancel() {
                var box = typeof mainItem.addMessageBox === "function" ? mainItem.addMessageBox() : undefined
                if (!box || typeof box.setVisibleWithCancel !== "function") {
                    console.warn("No calibration box: calibration ended")
                    systemHw.disableCalibration()
                    return
                }
                box.setTitle(qsTr("Battery calibration"))
                box.visibleChanged.connect(function() {
                    if (!box.visible)
                        systemHw.disableCalibration()
                })
                box.setVisibleWithCancel()
            }
        }

        // ---- Shared service objects ----

        Utils {
            id: utils
        }
        Excel {
            id: excel
        }
        PDFPrinter {
            id: pdfPrinter
        }
        RaceLoader {
            id: raceLoader
        }
        DateTimeUtil {
            id: dateTimeUtil
        }
        Component {
            id: emptyListModel
            ListModel {}
        }

        // ---- Everything shown, laid out at 480 x 854 and scaled ----

        BaseForm {
            id: mainItem
            objectName: "mainItem"
            width: defaultWidth
            height: defaultHeight

            // The open modal boxes, oldest first; the newest holds the keys.
            property var messageBoxList: []
            property int messageBoxListCounter: 0

            signal toolbarPressed(real x, real y)

            // ---- The box host ----

            function getLastMessageBox() {
                return messageBoxListCounter > 0 ? messageBoxList[messageBoxListCounter - 1] : undefined
            }

            function checkLastMessageBox(messageBoxObjectName) {
                if (application.isClosing)
                    return false
                var last = getLastMessageBox()
                return last !== undefined && last !== null && last.objectName === messageBoxObjectName
            }

            function setFocusAfterClosingMessageBox() {
                var last = getLastMessageBox()
                if (last !== undefined && last !== null) {
                    last.setFocus()
                    return
                }
                stack.enabled = true
                stack.forceActiveFocus()
            }

            // The number in the name of a new box: the count of open boxes,
            // or the next one that no open box carries.
            function freeBoxNumber() {
                var taken = {}
                for (var i = 0; i < messageBoxListCounter; ++i) {
                    var match = /(\d+)$/.exec(String(messageBoxList[i].objectName))
                    if (match)
                        taken[match[1]] = true
                }
                var number = messageBoxListCounter
                while (taken[String(number)])
                    ++number
                return number
            }

            // Whichever box hides or goes leaves the list, which closes up;
            // a time-out under an open box thus never unlists the box above.
            function removeMessageBox(box) {
                var list = messageBoxList
                var index = list.indexOf(box)
                if (index < 0)
                    return
                list.splice(index, 1)
                messageBoxList = list
                messageBoxListCounter = list.length
            }

            function addBox(component, prefix) {
                if (typeof drawer !== "undefined" && drawer)
                    drawer.close()
                if (component.status === Component.Error) {
                    console.error(component.errorString())
                    return undefined
                }
                var box = component.createObject(rectBoxContainer, { "objectName": prefix + freeBoxNumber() })
                if (box === null) {
                    console.error(component.errorString())
                    return undefined
                }
                box.anchors.fill = rectBoxContainer
                box.visibleChanged.connect(function() {
                    // The host goes first when the window closes.
                    if (!box.visible && mainItem)
                        mainItem.removeMessageBox(box)
                })
                var list = messageBoxList
                list.push(box)
                messageBoxList = list
                messageBoxListCounter = list.length
                return box
            }

            function addMessageBox() {
                return addBox(compMessageBox, "messageBox")
            }

            function addInputBox() {
                return addBox(compInputBox, "inputBox")
            }

            function addInputComboBox() {
                return addBox(compInputComboBox, "inputComboBox")
            }

            function addRawEventsBox() {
                return addBox(compRawEventsBox, "rawEventsBox")
            }

            Component {
                id: compMessageBox
                MessageBox {
                    id: createdMessageBox
                    Component.onDestruction: if (mainItem) mainItem.removeMessageBox(createdMessageBox)
                }
            }

            Component {
                id: compInputBox
                InputBox {
                    id: createdInputBox
                    Component.onDestruction: if (mainItem) mainItem.removeMessageBox(createdInputBox)
                }
            }

            Component {
                id: compInputComboBox
                InputComboBox {
                    id: createdInputComboBox
                    Component.onDestruction: if (mainItem) mainItem.removeMessageBox(createdInputComboBox)
                }
            }

            Component {
                id: compRawEventsBox
                RawEventsBox {
                    id: createdRawEventsBox
                    Component.onDestruction: if (mainItem) mainItem.removeMessageBox(createdRawEventsBox)
                }
            }

            transform: Scale {
                origin.x: 0
                origin.y: 0
                xScale: appXScale
                yScale: appYScale
            }

            // The wait overlay covers the tool bar, the pages and the boxes.
            Rectangle {
                id: busyGlobalContainer
                objectName: "busyGlobalContainer"
                x: xPosition
                y: yPosition
                width: defaultWidth
                height: defaultHeight
                z: 100
                color: colorDefaultBackground
                visible: false

                // Presses stop here while the program is busy.
                MouseArea {
                    anchors.fill: parent
                }

                OrvixBusyIndicatorItem {
                    id: busyGlobal
                    objectName: "busyGlobal"
                    anchors.fill: parent
                    running: false
                }

                Text {
                    id: lblWaitPlease
                    objectName: "lblWaitPlease"
                    property bool showEsc: false
                    y: -200
                    width: parent.width
                    height: parent.height + 200
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    fontSizeMode: Text.HorizontalFit
                    font.family: Style.fontDefault
                    font.pixelSize: 48
                    color: colorDefaultText
                    text: (showEsc ? qsTr("WAIT PLEASE (ESC to quit)") : qsTr("WAIT PLEASE")) + application.languageChanged
                }

                Text {
                    id: lblInfo1WaitPlease
                    objectName: "lblInfo1WaitPlease"
                    // Under the busy indicator (100 px, centred), which would cover it.
                    y: parent.height / 2 + 50 + 20
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    fontSizeMode: Text.HorizontalFit
                    font.family: Style.fontDefault
                    font.pixelSize: 48
                    color: colorDefaultText
                }

                Text {
                    id: lblInfo2WaitPlease
                    objectName: "lblInfo2WaitPlease"
                    y: lblInfo1WaitPlease.y + lblInfo1WaitPlease.height + 20
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    fontSizeMode: Text.HorizontalFit
                    font.family: Style.fontDefault
                    font.pixelSize: 48
                    color: colorDefaultText
                }
            }

            Column {
                id: columnItem
                x: xPosition
                y: yPosition
                width: defaultWidth
                height: defaultHeight
                z: 1

                Rectangle {
                    id: toolBar
                    objectName: "toolBar"
                    width: defaultWidth
                    height: toolBarHeight
                    color: Style.colorLevel0_Over
                    clip: true

                    property int synchState: {
                        var origin = application.synchronizationOrigin
                        var gpsOrigin = origin === Kov3Enum.SYNC_GPS_CONTINUOUS_ORIGIN
                                || origin === Kov3Enum.SYNC_GPS_ONE_TIME_ORIGIN
                        if (gps.isEnabled && !gpsOrigin)
                            return OrvixEnum.STATE_SYNCH_GPS_NOT_SYNC
                        if (gps.isEnabled && gps.isSynchedByCountinuos && !gps.isValid)
                            return OrvixEnum.STATE_SYNCH_GPS_LOST
                        if (gpsOrigin)
                            return OrvixEnum.STATE_SYNCH_GPS
                        if (origin === Kov3Enum.SYNC_LINE_ORIGIN || origin === Kov3Enum.SYNC_BUTTON_ORIGIN)
                            return OrvixEnum.STATE_SYNCH_MANUAL
                        if (origin === Kov3Enum.SYNC_ZOR_ORIGIN)
                            return OrvixEnum.STATE_SYNCH_ZOR
                        return OrvixEnum.STATE_SYNCH_NOT
                    }
                    property int wifiState: {
                        if (!systemHw.isWifiEnabled)
                            return OrvixEnum.STATE_NO_WIFI
                        var level = systemHw.wifiSignalLevel
                        if (level < 40)
                            return OrvixEnum.STATE_WIFI_ERROR
                        if (level < 50)
                            return OrvixEnum.STATE_WIFI_SIGNAL_LOW
                        if (level < 90)
                            return OrvixEnum.STATE_WIFI_SIGNAL_MID
                        return OrvixEnum.STATE_WIFI_SIGNAL_HIGH
                    }
                    property int btState: !systemHw.isBluetoothEnabled ? OrvixEnum.STATE_NO_BT
                                        : systemHw.hasBluetoothProblem ? OrvixEnum.STATE_BT_ERROR
                                        : OrvixEnum.STATE_BT_CONNECTED
                    property int printerState: (isLowBattery || !printer.isEnabled) ? OrvixEnum.STATE_PRINTER_DISABLED
                                             : printer.isOutOfPaper ? OrvixEnum.STATE_PRINTER_MISSING_PAPER
                                             : printer.isHwError ? OrvixEnum.STATE_PRINTER_ERROR
                                             : printer.isTempError ? OrvixEnum.STATE_PRINTER_ERROR_ALT
                                             : OrvixEnum.STATE_PRINTER_OK
                    property int touchState: systemHw.touchEnabled ? OrvixEnum.STATE_TOUCH_ENABLE
                                                                   : OrvixEnum.STATE_TOUCH_DISABLED

                    function lineState(broken, locked, falling) {
                        if (broken)
                            return OrvixEnum.STATE_LINE_ERROR
                        if (locked)
                            return OrvixEnum.STATE_LINE_LOCKED
                        return falling ? OrvixEnum.STATE_LINE_FALLING : OrvixEnum.STATE_LINE_OK
                    }

                    // The channel box of a line: by the inputs' own codes
                    // (560 to 564) or by the line codes.
                    function channelForLine(physicalChannel) {
                        switch (physicalChannel) {
                        case EventGenerator.EVT_GEN_TYPE_C0:
                        case Kov3Enum.QSTART_LINE:
                            return channel0
                        case EventGenerator.EVT_GEN_TYPE_C1:
                        case Kov3Enum.QSTOP_LINE:
                            return channel1
                        case EventGenerator.EVT_GEN_TYPE_C3:
                        case Kov3Enum.QLAP_LINE:
                            return channel3
                        case EventGenerator.EVT_GEN_TYPE_C4:
                        case Kov3Enum.QAUX_LINE:
                            return channel4
                        }
                        return null
                    }

                    // The wall-clock time that the ticks hold, as local time.
                    function getCurrentTime() {
                        var milliseconds = dateTimeUtil.getDateTime() / DateTimeUtil.QMIL1
                        var date = new Date(milliseconds)
                        date = new Date(milliseconds + date.getTimezoneOffset() * 60000)
                        return Qt.formatTime(date, application.timeFormatString)
                    }

                    function getCenterPositionOfDrawerIcon() {
                        var x = (rectTime.width + rowShowToolBarStates.width + 10
                                 + (width - rowChannelsAndBattery.width - 5)) / 2 - 10
                        return Math.max(x, width / 2 - 10)
                    }

                    Item {
                        id: rectTime
                        x: 10
                        width: 114
                        height: parent.height

                        ShowToolBarState {
                            id: showToolBarStateSynch
                            objectName: "showToolBarStateSynch"
                            anchors.verticalCenter: parent.verticalCenter
                            type: OrvixEnum.SHOW_TOOL_BAR_TYPE_SYNCH
                            status: toolBar.synchState
                        }

                        Text {
                            id: timeOfDay
                            objectName: "timeOfDay"
                            x: showToolBarStateSynch.width + 10
                            width: 76
                            height: parent.height
                            verticalAlignment: Text.AlignVCenter
                            font.family: Style.fontSemiBold
                            font.pixelSize: 20
                            color: showToolBarStateSynch.color
                            text: toolBar.getCurrentTime()
                        }
                    }

                    Row {
                        id: rowShowToolBarStates
                        objectName: "rowShowToolBarStates"
                        x: rectTime.x + rectTime.width
                        anchors.verticalCenter: parent.verticalCenter
                        height: 18
                        spacing: 6

                        ShowToolBarState {
                            id: showToolBarStateWifi
                            objectName: "showToolBarStateWifi"
                            type: OrvixEnum.SHOW_TOOL_BAR_TYPE_WIFI
                            status: toolBar.wifiState
                        }
                        ShowToolBarState {
                            id: showToolBarStateBT
                            objectName: "showToolBarStateBT"
                            type: OrvixEnum.SHOW_TOOL_BAR_TYPE_BT
                            status: toolBar.btState
                        }
                        ShowToolBarState {
                            id: showToolBarStatePrinter
                            objectName: "showToolBarStatePrinter"
                            type: OrvixEnum.SHOW_TOOL_BAR_TYPE_PRINTER
                            status: toolBar.printerState
                        }
                        ShowToolBarState {
                            id: showToolBarStateTouch
                            objectName: "showToolBarStateTouch"
                            type: OrvixEnum.SHOW_TOOL_BAR_TYPE_TOUCH
                            status: toolBar.touchState
                        }
                    }

                    Row {
                        id: rowChannelsAndBattery
                        objectName: "rowChannelsAndBattery"
                        anchors.right: parent.right
                        anchors.rightMargin: 5
                        height: parent.height
                        spacing: 4
                        layoutDirection: Qt.RightToLeft

                        BatteryStatusItem {
                            id: batteryStatus
                            objectName: "batteryStatus"
                            percent: batteryPerc
                            isCharging: isExtSupplyValid
                        }
                        ChannelState {
                            id: channel4
                            objectName: "channel4"
                            channelNumber: 4
                            status: toolBar.lineState(systemHw.auxLineBreak, systemHw.lineStatusAuxLocked, isFalling)
                        }
                        ChannelState {
                            id: channel3
                            objectName: "channel3"
                            channelNumber: 3
                            status: toolBar.lineState(systemHw.lapLineBreak, systemHw.lineStatusLapLocked, isFalling)
                        }
                        ChannelState {
                            id: channel1
                            objectName: "channel1"
                            channelNumber: 1
                            status: toolBar.lineState(systemHw.stopLineBreak, systemHw.lineStatusStopLocked, isFalling)
                        }
                        ChannelState {
                            id: channel0
                            objectName: "channel0"
                            channelNumber: 0
                            status: toolBar.lineState(systemHw.startLineBreak, systemHw.lineStatusStartLocked, isFalling)
                        }
                    }

                    SvgImage {
                        id: imgArrowDown
                        objectName: "imgArrowDown"
                        width: 20
                        height: 20
                        x: toolBar.getCenterPositionOfDrawerIcon()
                        anchors.bottom: parent.bottom
                        source: getIcon("StatusBar_dropdown")
                        color: Style.colorLevel6_Base
                    }

                    Timer {
                        id: timerTimeOfDay
                        objectName: "timerTimeOfDay"
                        interval: 300
                        repeat: true
                        running: true
                        onTriggered: timeOfDay.text = toolBar.getCurrentTime()
                    }

                    // The information bar slides down over the tool bar.
                    Rectangle {
                        id: infoBar
                        objectName: "infoBar"
                        width: parent.width
                        height: 32
                        y: -32
                        z: 1
                        opacity: 0
                        color: "#0000FF"

                        property alias infos: infos

                        // Shows the message at once when nothing is showing or
                        // waiting; drops a repeat of what is about to be seen.
                        function add(message, time, color) {
                            var colorText = String(color)
                            if (infos.count === 0 && state === "" && !timerShowInfo.running) {
                                show(message, time, color)
                                return
                            }
                            if (infos.count > 0) {
                                if (isSame(infos.get(infos.count - 1), message, colorText))
                                    return
                                if (infos.count > 1 && isSame(infos.get(infos.count - 2), message, colorText))
                                    return
                            } else if (timerShowInfo.running && txtInfoBar.text === message
                                       && String(infoBar.color) === String(Qt.color(colorText))) {
                                return
                            }
                            infos.append({ "message": message, "time": time, "color": colorText })
                        }

                        function next() {
                            if (infos.count === 0)
                                return
                            var first = infos.get(0)
                            var message = first.message
                            var time = first.time
                            var color = first.color
                            infos.remove(0)
                            show(message, time, color)
                        }

                        function isSame(entry, message, colorText) {
                            return entry.message === message && entry.color === colorText
                        }

                        function show(message, time, color) {
                            txtInfoBar.text = message
                            timerShowInfo.interval = time
                            state = "showInfoBar"
                            infoBar.color = color
                        }

                        ListModel {
                            id: infos
                        }

                        Timer {
                            id: timerShowInfo
                            objectName: "timerShowInfo"
                            interval: 3000
                            onTriggered: infoBar.state = ""
                        }

                        Text {
                            id: txtInfoBar
                            objectName: "txtInfoBar"
                            anchors.fill: parent
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.family: Style.fontDefault
                            font.pixelSize: 18
                            minimumPixelSize: 10
                            fontSizeMode: Text.HorizontalFit
                            color: Qt.colorEqual(infoBar.color, Style.colorYellow) ? Style.colorLevel0_Base
                                                                                   : Style.colorLevel6_Base
                        }

                        function hideOnPress() {
                            if (timerShowInfo.running) {
                                timerShowInfo.stop()
                                infoBar.state = ""
                            }
                        }

                        MouseArea {
                            anchors.fill: parent
                            enabled: infoBar.state === "showInfoBar"
                            onPressed: infoBar.hideOnPress()
                        }

                        // The drawer's drag area lies over the tool bar: a
                        // tap on the bar reaches it through the relay.
                        Connections {
                            target: mainItem
                            function onToolbarPressed(x, y) {
                                if (infoBar.state === "showInfoBar" && isInside(infoBar, x, y))
                                    infoBar.hideOnPress()
                            }
                        }

                        states: State {
                            name: "showInfoBar"
                            PropertyChanges {
                                target: infoBar
                                y: 0
                                opacity: 1
                            }
                            PropertyChanges {
                                target: timerShowInfo
                                running: true
                            }
                        }

                        transitions: Transition {
                            SequentialAnimation {
                                NumberAnimation {
                                    properties: "x,y,width,height,font.pixelSize,opacity"
                                    duration: 600
                                    easing.type: Easing.OutCubic
                                }
                                ScriptAction {
                                    script: {
                                        if (infoBar.state === "")
                                            infoBar.next()
                                    }
                                }
                            }
                        }
                    }
                }

                StackView {
                    id: stack
                    objectName: "stack"
                    width: defaultWidth
                    height: defaultHeight - toolBarHeight
                    clip: true
                    focus: true

                    initialItem: FirstSelection {
                        id: initialPage
                        objectName: "initialPage"
                        focus: true
                    }

                    onCurrentItemChanged: {
                        if (currentItem)
                            console.info("Page: " + currentItem.objectName)
                        if (currentItem && currentItem.defaultFocusItem)
                            currentItem.defaultFocusItem.forceActiveFocus()
                    }
                    onActiveFocusChanged: {
                        if (!activeFocus && systemHw.isAltPressed)
                            systemHw.isAltPressed = false
                    }
                }
            }

            // The open boxes cover the page area and leave the tool bar shown.
            Rectangle {
                id: rectBoxContainer
                objectName: "rectBoxContainer"
                x: xPosition
                y: yPosition + toolBarHeight
                width: defaultWidth
                height: defaultHeight - toolBarHeight
                z: 10
                color: "transparent"
                visible: mainItem.messageBoxListCounter !== 0

                Behavior on y {
                    NumberAnimation {
                        duration: 200
                        easing.type: Easing.OutCubic
                    }
                }
            }
        }

        TapHandlerItem {
            visible: application.isTapHandlerEnabled
        }
    }

    // ---- The splash ----

    property Window splashWindow: Splash {
        isEnabled: appSplash
        onTimeout: application.isCompleted = true
    }
}
