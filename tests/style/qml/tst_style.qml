import QtQuick
import QtTest
import "qrc:/resources/styles"

Item {
    id: root
    width: 480
    height: 854

    // Builds a small component that reaches Style by the given import.
    function reader(importLine) {
        return Qt.createQmlObject("import QtQuick\n" + importLine + "\nQtObject { property var style: Style }",
                                  root, "reader")
    }

    function same(a, b) {
        return typeof a === "string" ? a === b : Qt.colorEqual(a, b)
    }

    function metrics(family, bold) {
        return Qt.createQmlObject("import QtQuick\nFontMetrics { font.family: \"" + family
                                  + "\"; font.bold: " + bold + "; font.pixelSize: 1000 }", root, "metrics")
    }

    readonly property var palette: [
        ["colorGreen", "#009906"], ["colorRed", "#E50000"], ["colorYellow", "#EEE230"], ["colorBlue", "#0056FE"],
        ["colorLevel0_Base", "#000000"], ["colorLevel1_Base", "#1C1C1C"], ["colorLevel2_Base", "#303030"],
        ["colorLevel4_Base", "#646464"], ["colorLevel5_Base", "#A4A4A4"], ["colorLevel6_Base", "#FFFFFF"],
        ["colorAccent_Base", "#EEE230"],
        ["colorLevel0_Over", "#1C1C1C"], ["colorLevel1_Over", "#303030"], ["colorLevel2_Over", "#454545"],
        ["colorLevel4_Over", "#646464"], ["colorLevel5_Over", "#A4A4A4"], ["colorLevel6_Over", "#FFFFFF"],
        ["colorAccent_Over", "#EEE230"],
        ["colorFocus0_Base", "#000000"], ["colorFocus1_Base", "#1C1C1C"], ["colorFocus2_Base", "#303030"],
        ["colorFocus4_Base", "#646464"], ["colorFocus5_Base", "#A4A4A4"], ["colorFocus6_Base", "#FFFFFF"],
        ["colorFocusA_Base", "#EEE230"],
        // The side buttons lie over the page: level 1 of the over series, not of the base one.
        ["colorSideButton", "#303030"], ["colorSideButtonDisabled", "#181818"]
    ]
    readonly property var fonts: [
        ["fontDefault", "Noto Sans Disp"], ["fontNumbers", "Noto Sans Disp Num"],
        ["fontSemiBold", "Noto Sans Disp SemBd"], ["fontMedium", "Noto Sans Disp Med"],
        ["fontNumbersMedium", "Noto Sans Disp Num Med"], ["fontZelk", "Zelk-Timing"]
    ]

    TestCase {
        name: "Style"

        function test_values_data() {
            var rows = []
            for (var i = 0; i < palette.length; ++i)
                rows.push({ tag: palette[i][0], name: palette[i][0], value: palette[i][1], isColor: true })
            for (var j = 0; j < fonts.length; ++j)
                rows.push({ tag: fonts[j][0], name: fonts[j][0], value: fonts[j][1], isColor: false })
            return rows
        }

        function test_values(row) {
            var value = Style[row.name]
            verify(value !== undefined, row.name + " is missing")
            if (row.isColor) {
                // A color, not a string: pages take its channels to build alpha variants.
                verify(value.r !== undefined && value.a === 1, row.name + " is not a color")
                verify(Qt.colorEqual(value, row.value), row.name + " is " + value + ", not " + row.value)
            } else {
                compare(typeof value, "string")
                compare(value, row.value)
            }
        }

        function test_everyPropertyListed() {
            // 27 colours and 6 families, and nothing else.
            compare(palette.length, 27)
            compare(fonts.length, 6)
            var own = setup.ownProperties(Style)
            own.sort()
            var expected = palette.concat(fonts).map(function (p) { return p[0] }).sort()
            compare(own, expected)
        }

        function test_focusFollowsLevel_data() {
            return [
                { tag: "0", focus: "colorFocus0_Base", level: "colorLevel0_Base" },
                { tag: "1", focus: "colorFocus1_Base", level: "colorLevel1_Base" },
                { tag: "2", focus: "colorFocus2_Base", level: "colorLevel2_Base" },
                { tag: "4", focus: "colorFocus4_Base", level: "colorLevel4_Base" },
                { tag: "5", focus: "colorFocus5_Base", level: "colorLevel5_Base" },
                { tag: "6", focus: "colorFocus6_Base", level: "colorLevel6_Base" },
                { tag: "A", focus: "colorFocusA_Base", level: "colorAccent_Base" },
                { tag: "side", focus: "colorSideButton", level: "colorLevel1_Over" }
            ]
        }

        function test_focusFollowsLevel(row) {
            verify(same(Style[row.focus], Style[row.level]))
        }

        function test_sharedValues() {
            // A message given the accent colour is drawn like one given the warning yellow.
            verify(same(Style.colorYellow, Style.colorAccent_Base))
            verify(same(Style.colorYellow, Style.colorAccent_Over))
            verify(same(Style.colorYellow, Style.colorFocusA_Base))
            verify(same(Style.colorLevel0_Over, Style.colorLevel1_Base))
            verify(same(Style.colorLevel4_Over, Style.colorLevel4_Base))
            verify(same(Style.colorLevel5_Over, Style.colorLevel5_Base))
            verify(same(Style.colorLevel6_Over, Style.colorLevel6_Base))
            verify(!same(Style.colorSideButton, Style.colorLevel1_Base))
        }

        function test_constant() {
            var refused = false
            try {
                Style.colorRed = "#123456"
            } catch (e) {
                refused = true
            }
            verify(refused)
            verify(Qt.colorEqual(Style.colorRed, "#E50000"))
        }

        function test_folderImportAlone() {
            compare(folderImportAlone, "#303030 Noto Sans Disp")
        }

        function test_bothRoutesReadOneValue() {
            var folder = reader("import \"qrc:/resources/styles\"")
            var module = reader("import veltrano.Orvix 1.0")
            verify(folder && folder.style, "folder import gave no Style")
            verify(module && module.style, "module import gave no Style")
            var names = palette.concat(fonts)
            for (var i = 0; i < names.length; ++i) {
                var name = names[i][0]
                verify(same(folder.style[name], module.style[name]), name + " differs between the two routes")
                verify(same(folder.style[name], Style[name]), name)
            }
            folder.destroy()
            module.destroy()
        }
    }

    TestCase {
        name: "Fonts"

        function test_allFamiliesLoaded() {
            compare(missingFonts, [])
            var available = Qt.fontFamilies()
            for (var i = 0; i < fonts.length; ++i)
                verify(available.indexOf(Style[fonts[i][0]]) >= 0, Style[fonts[i][0]] + " is not loaded")
            // The start-up's own list of what must be there is the palette's list.
            compare(requiredFonts.slice().sort(), fonts.map(function (f) { return f[1] }).sort())
        }

        function test_literalFamiliesResolve() {
            compare(unresolvedLiteralFonts, [])
        }

        function test_defaultFont() {
            compare(Qt.application.font.family, "Noto Sans Disp")
        }

        // Advances at 1000 px, that is in thousandths of an em: each family is the cut it names.
        function test_advances_data() {
            return [
                { tag: "regular digit", family: "Noto Sans Disp", bold: false, text: "0", width: 537 },
                { tag: "bold digit", family: "Noto Sans Disp", bold: true, text: "0", width: 544 },
                { tag: "medium digit", family: "Noto Sans Disp Med", bold: false, text: "0", width: 539 },
                { tag: "semibold digit", family: "Noto Sans Disp SemBd", bold: false, text: "0", width: 541 },
                { tag: "numbers digit", family: "Noto Sans Disp Num", bold: false, text: "7", width: 537 },
                { tag: "numbers space", family: "Noto Sans Disp Num", bold: false, text: " ", width: 537 },
                { tag: "numbers time", family: "Noto Sans Disp Num", bold: false, text: "12 45", width: 5 * 537 },
                { tag: "numbers medium digit", family: "Noto Sans Disp Num Med", bold: false, text: "1", width: 539 }
            ]
        }

        function test_advances(row) {
            var fm = metrics(row.family, row.bold)
            fuzzyCompare(fm.advanceWidth(row.text), row.width, 1.5)
            fm.destroy()
        }
    }
}
