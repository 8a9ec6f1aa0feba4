.pragma library

// The foot of the message and input boxes: which of the four buttons show,
// how many quarters of the row each takes, which function keys answer to each
// and which key a touch on each posts.

function hasText(value) {
    return value !== undefined && value !== null && String(value) !== ""
}

// buttons: the four BottomButtonMessageBox items, F1 first; texts: their four
// texts; keyF1: the code of F1. Returns { texts, keyMap }, with the texts as
// strings ("" for none) and keyMap from a pressed key to the button's own key.
function layout(buttons, texts, keyF1) {
    var shown = []
    var result = { texts: [], keyMap: ({}) }
    for (var i = 0; i < 4; ++i) {
        var has = hasText(texts[i])
        result.texts.push(has ? String(texts[i]) : "")
        if (has)
            shown.push(i)
    }
    var n = shown.length
    var appearance = n === 1 ? 4 : n === 2 ? 2 : n === 3 ? 1 : n === 4 ? 1 : 0
    var code = keyF1
    for (i = 0; i < 4; ++i) {
        var button = buttons[i]
        // Three buttons share the row as one, two and one quarters, the
        // double slot being F2's whether or not F2 has a text.
        button.appearance = n === 3 && i === 1 ? 2 : appearance
        button.radiusBottomLeft = n > 0 && i === shown[0]
        button.radiusBottomRight = n > 0 && i === shown[n - 1]
        if (result.texts[i] === "" || button.appearance === 0)
            continue
        for (var k = 0; k < button.appearance; ++k)
            result.keyMap[code++] = keyF1 + i
    }
    return result
}

// Each shown button posts, when touched, the first key of its slots.
function tapKeys(buttons, keyF1) {
    var code = keyF1
    for (var i = 0; i < 4; ++i) {
        var button = buttons[i]
        if (!hasText(button.text) || button.appearance === 0) {
            button.key = 0
            continue
        }
        button.key = code
        code += button.appearance
    }
}

// The answer that the key map holds for key, 0 for none.
function mapped(keyMap, key) {
    var value = keyMap[key]
    return value === undefined || value === null ? 0 : value
}
