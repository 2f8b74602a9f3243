import QtQuick
import QtQuick.Layouts
import Numerology

// One key/value row.
RowLayout {
    property string label
    property string value
    property bool strong: false

    width: parent ? parent.width : implicitWidth
    spacing: 8

    HudText {
        Layout.preferredWidth: 130
        Layout.alignment: Qt.AlignTop
        text: parent.label
        color: HudTheme.muted
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
    HudText {
        objectName: "kvValue"
        Layout.fillWidth: true
        text: parent.value
        color: HudTheme.text
        font.pixelSize: 14
        font.weight: parent.strong ? Font.Bold : Font.Medium
        wrapMode: Text.Wrap
    }
}
