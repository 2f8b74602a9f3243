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

    // The date a number of days from the shown one, kept inside the picker's range.
    function steppedIso(days) {
        const d = new Date((field.iso.length > 0 ? field.iso : field.startIso) + "T00:00:00Z")
        d.setUTCDate(d.getUTCDate() + days)
        const out = d.toISOString().slice(0, 10)
        return out < "1900-01-01" ? "1900-01-01" : (out > "2100-01-01" ? "2100-01-01" : out)
    }

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: field.label + ": " + (field.iso.length > 0 ? Engine.shownDate(field.iso) : field.placeholder)
    Accessible.onPressAction: picker.openAt(field.iso.length > 0 ? field.iso : field.startIso)
    // Space opens the picker, the arrows step the day, Enter is the form's own.
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space) {
            picker.openAt(field.iso.length > 0 ? field.iso : field.startIso)
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            field.accepted()
        } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Right) {
            field.picked(field.steppedIso(1))
        } else if (event.key === Qt.Key_Down || event.key === Qt.Key_Left) {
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
                text: field.iso.length > 0 ? Engine.shownDate(field.iso) : field.placeholder
                color: HudTheme.text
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
