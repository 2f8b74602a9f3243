import QtQuick
import Numerology

// Where the keyboard is, on a control it reached by key: the accent ring every control shares.
Rectangle {
    /// A circle the control's height wide, for the round icon buttons.
    property bool round: false

    anchors.centerIn: parent
    width: round ? Math.min(parent.width, parent.height) : parent.width
    height: round ? width : parent.height
    radius: round ? width / 2 : HudTheme.radiusControl
    visible: parent.visualFocus === true
    color: "transparent"
    border.width: 2
    border.color: HudTheme.accent
}
