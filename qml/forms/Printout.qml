import QtQuick

// Everything the printer prints, drawn onto the strip 24 characters to the
// line. Texts that arrive in a burst are queued and drawn in one pass.
PrintoutForm {
    id: printout

    readonly property int lineLength: 24

    property ListModel textData: ListModel {}

    onWidthChanged: xScale = width / defaultWidth

    // The piece goes onto the current line; what does not fit is cut into
    // lines of their own, the breaks made by cutting always single.
    function appendLine(strip, piece) {
        for (;;) {
            var lastBreak = strip.lastIndexOf("\n")
            if (lastBreak < 0)
                return strip + piece
            var current = strip.length - lastBreak - 1
            if (current + piece.length <= lineLength)
                return strip + piece
            var fill = Math.max(lineLength - current, 0)
            strip += piece.substring(0, fill) + "\n"
            piece = piece.substring(fill)
        }
    }

    // The strip with one printer text added: LF is dropped, CR is the line
    // break, and a text without a line end is continued by the next one.
    function appendText(strip, text, largeLF) {
        var pieces = String(text).replace(/\n/g, "").split("\r")
        for (var i = 0; i < pieces.length; ++i) {
            if (i > 0)
                strip += largeLF ? "\n\n" : "\n"
            strip = appendLine(strip, pieces[i])
        }
        return strip
    }

    function addText(text, largeLF) {
        textArea.text = appendText(textArea.text, text, largeLF)
    }

    function addNexText() {
        while (textData.count > 0) {
            var first = textData.get(0)
            contentAnimation.enabled = false
            addText(first.text, first.largeLF)
            if (!flick.dragging && !flick.flicking && flick.height > 0) {
                contentAnimation.enabled = true
                if (flick.contentHeight > flick.height) {
                    flick.interactive = true
                    flick.contentY = flick.contentHeight - flick.height
                } else {
                    flick.interactive = false
                }
            }
            textData.remove(0)
        }
    }

    Connections {
        target: printer
        ignoreUnknownSignals: true
        function onNewText(text, largeLF) {
            printout.textData.append({ "text": String(text), "largeLF": !!largeLF })
            Qt.callLater(printout.addNexText)
        }
    }
}
