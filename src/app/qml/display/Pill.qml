import QtQuick
import Numerology

// A small rounded label tinted with its colour.
Rectangle {
    id: pill

    property string text
    property color tint: HudTheme.accent
    property real fontSize: 12
    property bool outlined: false

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: HudTheme.alpha(tint, 0.14)
    border.width: outlined ? 1 : 0
    border.color: HudTheme.alpha(tint, 0.5)

    HudText {
        id: label

        anchors.centerIn: parent
        // Wraps when the pill is given less room than its one-line width.
        width: Math.min(implicitWidth, pill.width - 20)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: pill.text
        color: pill.tint
        font.pixelSize: pill.fontSize
        font.weight: Font.Bold
    }
}
