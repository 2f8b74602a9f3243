import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Numerology

// A labelled date box; a click opens the date picker. `iso` is yyyy-MM-dd, or empty for none.
Rectangle {
    id: field

    property string label
    property string iso
    property bool clearable: false
    /// Shown while there is no date.
    property string placeholder: "—"
    property string startIso: "1990-01-01"
    property alias picker: picker

    signal picked(string iso)
    signal cleared
    /// Enter or Return while the field has the keyboard.
    signal accepted

    /// Digits typed so far, day first (up to ddmmyyyy); the date is taken once all eight are in.
    property string typed
    /// Enter was pressed before the typed date was whole or real; cleared by the next digit.
    property bool unfinished: false
    onTypedChanged: unfinished = false
    readonly property string typedShown: typed.length > 4 ? typed.slice(0, 2) + "/" + typed.slice(2, 4) + "/" + typed.slice(4)
                                         : (typed.length > 2 ? typed.slice(0, 2) + "/" + typed.slice(2) : typed)

    // The yyyy-MM-dd of eight typed digits ddmmyyyy, or "" when that day does not exist or is
    // outside the picker's range.
    function typedIso(digits) {
        const day = Number(digits.slice(0, 2)), month = Number(digits.slice(2, 4)), year = Number(digits.slice(4))
        const d = new Date(Date.UTC(year, month - 1, day))
        if (d.getUTCFullYear() !== year || d.getUTCMonth() !== month - 1 || d.getUTCDate() !== day)
            return ""
        const out = d.toISOString().slice(0, 10)
        return out < "1900-01-01" || out > "2100-01-01" ? "" : out
    }
    function typeDigit(digit) {
        typed = (typed.length >= 8 ? "" : typed) + digit
        if (typed.length === 8) {
            const out = typedIso(typed)
            if (out.length > 0) {
                typed = ""
                field.picked(out)
            }
        }
    }

    // The date a number of days from the shown one, kept inside the picker's range.
    function steppedIso(days) {
        const d = new Date((field.iso.length > 0 ? field.iso : field.startIso) + "T00:00:00Z")
        d.setUTCDate(d.getUTCDate() + days)
        const out = d.toISOString().slice(0, 10)
        return out < "1900-01-01" ? "1900-01-01" : (out > "2100-01-01" ? "2100-01-01" : out)
    }

    activeFocusOnTab: true
    onActiveFocusChanged: typed = ""
    Accessible.role: Accessible.Button
    Accessible.name: field.label + ": " + (field.iso.length > 0 ? Engine.shownDate(field.iso) : field.placeholder)
    Accessible.onPressAction: picker.openAt(field.iso.length > 0 ? field.iso : field.startIso)
    // Space opens the picker, the arrows step the day, Enter is the form's own.
    Keys.onPressed: event => {
        if (event.key >= Qt.Key_0 && event.key <= Qt.Key_9 && !(event.modifiers & Qt.ControlModifier)) {
            field.typeDigit(String(event.key - Qt.Key_0))
        } else if (event.key === Qt.Key_Slash && field.typed.length > 0) {
            // A day or month typed with one digit: "5/9/1987".
            const parts = field.typedShown.split("/")
            const last = parts[parts.length - 1]
            if (parts.length <= 2 && last.length === 1)
                field.typed = field.typed.slice(0, -1) + "0" + last
        } else if (event.key === Qt.Key_Backspace && field.typed.length > 0) {
            field.typed = field.typed.slice(0, -1)
        } else if (event.key === Qt.Key_Space) {
            picker.openAt(field.iso.length > 0 ? field.iso : field.startIso)
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            // A date still being typed is never taken for the one shown before it.
            if (field.typed.length > 0)
                field.unfinished = true
            else
                field.accepted()
        } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Right) {
            field.typed = ""
            field.picked(field.steppedIso(1))
        } else if (event.key === Qt.Key_Down || event.key === Qt.Key_Left) {
            field.typed = ""
            field.picked(field.steppedIso(-1))
        } else {
            return
        }
        event.accepted = true
    }
    implicitWidth: 280
    // Grows when a language's label or placeholder wraps.
    implicitHeight: Math.max(56, texts.implicitHeight + 16)
    radius: HudTheme.radiusControl
    color: HudTheme.input
    border.width: field.activeFocus ? 2 : (mouse.containsMouse ? 1.5 : 1)
    border.color: field.activeFocus || mouse.containsMouse ? HudTheme.primary : HudTheme.line

    MouseArea {
        id: mouse

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: picker.openAt(field.iso.length > 0 ? field.iso : field.startIso)
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 6
        spacing: 8

        Column {
            id: texts

            Layout.fillWidth: true

            HudText {
                width: parent.width
                wrapMode: Text.Wrap
                text: field.label
                color: HudTheme.muted
                font.pixelSize: 11
            }
            HudText {
                objectName: "dateText"
                width: parent.width
                wrapMode: Text.Wrap
                text: field.typed.length > 0 ? field.typedShown
                                             : (field.iso.length > 0 ? Engine.shownDate(field.iso) : field.placeholder)
                // Eight digits that make no date stay on show, marked, until corrected.
                color: field.typed.length === 8 || field.unfinished ? HudTheme.bad : HudTheme.text
                font.pixelSize: 16
            }
        }
        IconButton {
            objectName: "clearDate"
            visible: field.clearable && field.iso.length > 0
            iconName: "close"
            tip: qsTr("Clear")
            onClicked: field.cleared()
        }
        Icon {
            visible: !(field.clearable && field.iso.length > 0)
            name: "event"
            color: HudTheme.accent
            Layout.rightMargin: 8
        }
    }
    DatePicker {
        id: picker

        onPicked: iso => field.picked(iso)
    }
}
