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

    implicitWidth: 280
    // Grows when a language's label or placeholder wraps.
    implicitHeight: Math.max(56, texts.implicitHeight + 16)
    radius: HudTheme.radiusControl
    color: HudTheme.input
    border.width: mouse.containsMouse ? 1.5 : 1
    border.color: mouse.containsMouse ? HudTheme.primary : HudTheme.line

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
