import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Numerology

// A text field with its label above and an optional icon or mark in front.
Column {
    id: box

    property string label
    property string iconName
    property string mark
    property alias field: input
    property alias text: input.text
    property alias inputMethodHints: input.inputMethodHints
    property alias hint: input.hint

    signal edited(string text)

    width: parent ? parent.width : 300
    spacing: 4

    HudText {
        visible: box.label.length > 0
        text: box.label
        color: HudTheme.muted
        font.pixelSize: 12
    }
    RowLayout {
        width: parent.width
        spacing: 8

        Icon {
            visible: box.iconName.length > 0
            name: box.iconName
            color: HudTheme.muted
        }
        HudText {
            visible: box.mark.length > 0
            text: box.mark
            font.pixelSize: 18
        }
        HudTextField {
            id: input

            objectName: "input"
            Layout.fillWidth: true
            selectByMouse: true
            onTextEdited: box.edited(text)
        }
    }
}
