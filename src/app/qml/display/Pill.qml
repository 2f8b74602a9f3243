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
    implicitHeight: label.height + 8
    // Round ends on one line; a pill given less than its width wraps its text.
    radius: Math.min(height / 2, 13)
    color: HudTheme.alpha(tint, 0.14)
    border.width: outlined ? 1 : 0
    border.color: HudTheme.alpha(tint, 0.5)

    HudText {
        id: label

        anchors.centerIn: parent
        width: Math.min(implicitWidth, pill.width - 20)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: pill.text
        color: pill.tint
        font.pixelSize: pill.fontSize
        font.weight: Font.Bold
    }
}
